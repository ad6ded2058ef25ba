#pragma once
// An animator controller: a data asset under content/animators/ with the parameters, clips and
// layered state machines an Animator plays. Authored by name; every name is turned into an index
// once, when the asset is read, so playing it never looks a name up.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "reflect/Authored.h"

namespace platform {

struct TypeInfo;

enum class ParameterType { Float, Int, Bool, Trigger };
template <>
inline const EnumNames EnumNamesOf<ParameterType> = {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}};

// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
template <>
inline const EnumNames EnumNamesOf<ConditionMode> = {{"If", 0},   {"IfNot", 1},  {"Greater", 2},
                                                     {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}};

enum class CurveProperty { Position, Rotation, Scale };
template <>
inline const EnumNames EnumNamesOf<CurveProperty> = {{"Position", 0}, {"Rotation", 1}, {"Scale", 2}};

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    static void Describe(TypeBuilder<AnimatorParameter>& t);
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int parameterId = -1;  // resolved at load
    static void Describe(TypeBuilder<TransitionCondition>& t);
};

struct StateTransition {
    std::string to;
    std::vector<TransitionCondition> conditions;
    // With an exit time the transition waits until the state has played that fraction of its
    // clip (1 = one full pass; 2.5 = halfway through the third pass of a looping clip).
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.1f;  // cross-fade, seconds
    int toState = -1;       // resolved at load
    static void Describe(TypeBuilder<StateTransition>& t);
};

// Calls the operation `function` on the components of the animator's object each time the clip
// passes `time` (seconds into the clip): with no argument, `arg` as a number, or `text`, as the
// operation takes.
struct ClipEvent {
    float time = 0;
    std::string function;
    float arg = 0;
    std::string text;
    static void Describe(TypeBuilder<ClipEvent>& t);
};

// A key of a curve: a position, a scale, or a rotation written as Euler angles in degrees.
struct CurveKey {
    float time = 0;
    Vec3 value{0.0f};
    static void Describe(TypeBuilder<CurveKey>& t);
};

// One property of one child transform of the rig over time: positions and scales interpolate
// linearly, rotations spherically. `target` is a child's name anywhere under the animator's object, or a
// path ("Hips/Torso").
struct ClipCurve {
    std::string target;
    CurveProperty property = CurveProperty::Rotation;
    std::vector<CurveKey> keys;
    // Filled at load: key times and values as sampled (rotations as quaternions).
    std::vector<float> times;
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    std::vector<Vec3> scales;
    static void Describe(TypeBuilder<ClipCurve>& t);
};

struct AnimationClip {
    std::string name;
    // The animation of this name in the controller's model plays as this clip's curves (after any
    // authored ones), and the clip lasts as long as it; empty: the clip is authored here.
    std::string animation;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // in time order after load
    static void Describe(TypeBuilder<AnimationClip>& t);
};

// One clip of a blend state, played fully where the blend's parameter is at `threshold`.
struct BlendMotion {
    std::string clip;
    float threshold = 0;
    int clipIndex = -1;  // resolved at load
    static void Describe(TypeBuilder<BlendMotion>& t);
};

struct AnimatorState {
    std::string name;
    std::string clip;  // empty: a state that poses nothing and lasts one second per pass
    // A blend state instead plays `motions` (in rising thresholds) by the float parameter
    // `blendParameter`: the two motions either side of its value, weighted by where it lies
    // between their thresholds, in step (each at the same fraction of its own clip), so a walk
    // blends into a run foot for foot. A pass lasts the blend of the two clips' lengths.
    std::string blendParameter;
    std::vector<BlendMotion> motions;
    float speed = 1;
    // Component types on the animator's object told when this state is entered and left (they
    // implement StateBehaviour).
    std::vector<std::string> behaviours;
    std::vector<StateTransition> transitions;
    int clipIndex = -1;                           // resolved at load
    int blendParameterId = -1;                    // resolved at load
    std::vector<const TypeInfo*> behaviourTypes;  // resolved at load
    static void Describe(TypeBuilder<AnimatorState>& t);
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    std::string defaultState;  // empty: the first state
    // The layer's OnAnimatorIK call goes to the components of the animator's object.
    bool ikPass = false;
    // Targets this layer may pose; empty: every one its clips name.
    std::vector<std::string> mask;
    std::vector<AnimatorState> states;
    // Taken from whichever state the layer is in, before that state's own transitions.
    std::vector<StateTransition> anyState;
    int defaultStateIndex = 0;  // resolved at load
    static void Describe(TypeBuilder<AnimatorLayer>& t);
};

struct AnimatorController {
    // The glTF model (.glb, a path under content/) whose animations the clips name, and whose
    // joints every curve and layer mask must name; empty: the clips are authored here.
    std::string model;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorLayer> layers;

    // -1 when there is none. Names are looked up here once; per-frame calls use the ids.
    int ParameterId(std::string_view name) const;
    int StateId(int layer, std::string_view name) const;

    static void Describe(TypeBuilder<AnimatorController>& t);
    // Resolves every name to its index and checks the whole asset; throws SceneError naming the
    // file and the JSON place of the first fault.
    static void AfterRead(AnimatorController& c, const AssetLocation& where);

  private:
    std::map<std::string, int, std::less<>> parameterIds_;
};

}  // namespace platform
