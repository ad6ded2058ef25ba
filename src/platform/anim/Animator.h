#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "anim/AnimatorController.h"
#include "anim/AnimatorIk.h"
#include "anim/StateBehaviour.h"
#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Authored.h"

namespace platform {

class Transform;
struct TwoBoneTurn;

// Plays an animator controller on the rig under its object: each frame, after LateUpdate, its
// layers advance (clip events, transitions and cross-fades), the clips pose the rig's child
// transforms, and then the IK pass runs: OnAnimatorIK(layer) on the object's components for each
// layer that asks for it, whose goals, hints and look-at are recorded and solved onto the limbs.
class Animator : public Component {
  public:
    Animator() = default;
    // A copy starts unbound, with the authored fields only; it binds to its own rig.
    Animator(const Animator& other);
    ~Animator() override;

    AssetRef<AnimatorController> controller;
    float speed = 1;  // multiplies every state's speed
    HumanRig rig;

    static void Describe(TypeBuilder<Animator>& t);

    // While a clip event is being raised: how long ago, in game time, the event's moment passed
    // (the frame stepped over it). 0 outside events. Lets a receiver time things to the clip, not
    // to the frame.
    float eventLateness() const { return eventLateness_; }

    // Switches to a new controller (or none) and binds the rig again.
    void SetController(std::shared_ptr<const AnimatorController> c);
    // Finds the rig's transforms again (after children were added, removed or renamed).
    void Rebind();

    // ---- states ----
    // Switches at once to the state of that name in the first layer holding it, from its start.
    // An unknown name is logged and changes nothing.
    void Play(const std::string& state);
    void Play(int layer, int state, float normalizedTime = 0);
    // Moves to the state over `duration` seconds, blending from the one playing now.
    void CrossFade(int layer, int state, float duration);
    int CurrentState(int layer) const;
    std::string_view CurrentStateName(int layer) const;
    // Seconds in the current state (times its speeds), and the fraction of its clip played:
    // 1.5 is halfway through the second pass.
    float StateTime(int layer) const;
    float NormalizedTime(int layer) const;
    bool InTransition(int layer) const;

    // ---- parameters ----
    // The id of a parameter (-1 when the controller has none of that name). Per-frame callers
    // keep the id; the name forms look it up on each call.
    int ParameterId(std::string_view name) const;
    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    void SetBool(int id, bool value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    float GetFloat(int id) const;
    int GetInteger(int id) const;
    bool GetBool(int id) const;  // a trigger reads true while it waits to be used
    void SetFloat(std::string_view name, float value) {
        SetFloat(Checked(name, ParameterType::Float), value);
    }
    void SetInteger(std::string_view name, int value) {
        SetInteger(Checked(name, ParameterType::Int), value);
    }
    void SetBool(std::string_view name, bool value) { SetBool(Checked(name, ParameterType::Bool), value); }
    void SetTrigger(std::string_view name) { SetTrigger(Checked(name, ParameterType::Trigger)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(Checked(name, ParameterType::Trigger)); }
    // Bindable forms (an authored event names the parameter).
    void SetTriggerByName(const std::string& name) { SetTrigger(std::string_view(name)); }
    // A bool parameter switched on or off by an authored event (a cut scene's end pose).
    void SetBoolOn(const std::string& name) { SetBool(std::string_view(name), true); }
    void SetBoolOff(const std::string& name) { SetBool(std::string_view(name), false); }

    // ---- layers ----
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    int LayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // ---- rig ----
    // The transform playing a humanoid bone; nullptr when the rig has none of that name.
    Transform* BoneTransform(HumanBone bone) const;

    // ---- IK, set during OnAnimatorIK; weights go back to 0 before each IK pass ----
    // Inline: every posing component calls these for every character each frame.
    void SetGoalPosition(IkGoal goal, const Vec3& position) {
        ik_.goals[static_cast<int>(goal)].position = position;
    }
    void SetGoalRotation(IkGoal goal, const Quat& rotation) {
        ik_.goals[static_cast<int>(goal)].rotation = rotation;
    }
    void SetGoalPositionWeight(IkGoal goal, float weight) {
        ik_.goals[static_cast<int>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
    }
    void SetGoalRotationWeight(IkGoal goal, float weight) {
        ik_.goals[static_cast<int>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
    }
    void SetHintPosition(IkHint hint, const Vec3& position) {
        ik_.hints[static_cast<int>(hint)].position = position;
    }
    void SetHintWeight(IkHint hint, float weight) {
        ik_.hints[static_cast<int>(hint)].weight = std::clamp(weight, 0.0f, 1.0f);
    }
    void SetLookAtPosition(const Vec3& position) { ik_.lookAt.position = position; }
    void SetLookAtWeight(float weight, float body = 0, float head = 1, float eyes = 0, float clamp = 0.5f) {
        IkLookAtValues& l = ik_.lookAt;
        l.weight = std::clamp(weight, 0.0f, 1.0f);
        l.body = std::clamp(body, 0.0f, 1.0f);
        l.head = std::clamp(head, 0.0f, 1.0f);
        l.eyes = std::clamp(eyes, 0.0f, 1.0f);
        l.clamp = std::clamp(clamp, 0.0f, 1.0f);
    }
    // What the last IK pass was given (tests and the window read it).
    const IkFrame& Ik() const { return ik_; }

    // Called by the engine's animator pass.
    void Advance(float dt);
    void RunIk();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float frameStep_ = 0;  // game time of the current Advance
    float eventLateness_ = 0;
    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = 0;
        float time = 0;
        int from = -1;  // the state fading out, or -1
        float fromTime = 0;
        float fade = 0, fadeLength = 0;
        float weight = 1;
    };
    struct Bone {
        Transform* transform = nullptr;
        int parent = -1;             // index in bones_, or -1 for the animator's own object
        Vec3 scale{1.0f};            // the bone's own scale, read at bind
        std::size_t subtreeEnd = 0;  // one past its last descendant in bones_
        bool inIk = false;           // a humanoid bone, or above one
    };
    // A bone whose world pose the IK pass works out, in pre-order.
    struct IkBone {
        int bone = -1;
        int parent = -1;
        // Hands and feet hang from nothing the pass reads, so their world rotation is worked out
        // only when a goal turns them.
        bool needsRotation = true;
    };
    // Which values the current cross-fade's two states set this frame (equal to mark_).
    struct Marks {
        std::uint32_t fromPos = 0, fromRot = 0, toPos = 0, toRot = 0, fromScale = 0, toScale = 0;
    };
    // A clip curve that a layer plays onto a bone of this rig. Curves whose bone the rig lacks or the
    // layer masks out are left out at bind, so the per-frame loops run over what they write only.
    struct Track {
        std::uint32_t curve = 0;
        std::uint32_t bone = 0;
        std::uint32_t cursor = 0;  // the key the last sample of this curve found
    };
    // A layer's tracks for one clip in tracks_: positions first, then rotations, then scales.
    struct TrackSpan {
        std::uint32_t begin = 0, rotations = 0, scales = 0, end = 0;
    };
    struct Limb {
        int upper = -1, lower = -1, end = -1;
    };

    void Bind();
    void Unbind();
    int Checked(std::string_view name, ParameterType type) const;
    bool ValidParam(int id) const;
    void EnterDefaultStates();
    void AdvanceLayer(int layer, float dt);
    bool TryTransitions(int layer, const std::vector<StateTransition>& list);
    bool ConditionsHold(const StateTransition& t) const;
    void StartTransition(int layer, const StateTransition& t);
    void FireEvents(int state, int layer, float from, float to);
    void NotifyEnter(int layer, int state);
    void NotifyExit(int layer, int state);
    // Calls `call` on the components of the state's behaviour types.
    using BehaviourCall = void (StateBehaviour::*)(Animator&, const StateInfo&);
    void NotifyBehaviours(int layer, int state, BehaviourCall call);
    void Pose();
    const AnimationClip* ClipOf(int layer, int state) const;
    const TrackSpan& SpanOf(int layer, const AnimationClip& clip) const {
        return spans_[static_cast<std::size_t>(layer) * c_->clips.size() +
                      static_cast<std::size_t>(&clip - c_->clips.data())];
    }
    // The motions of a blend state that play now: all of clip a, and b over it by f.
    struct BlendPick {
        int a = -1, b = -1;
        float f = 0;
    };
    BlendPick PickMotions(const AnimatorState& s) const;
    // Seconds of a state's pass: its clip's length (1 without one); a blend's, by its motions.
    float PassLength(const AnimatorState& s) const;
    bool IsBlend(int layer, int state) const {
        return !c_->layers[static_cast<std::size_t>(layer)]
                    .states[static_cast<std::size_t>(state)]
                    .motions.empty();
    }
    void ApplyState(int layer, int state, float time, float weight);
    void ApplyClip(int layer, const AnimationClip& clip, float t, float weight);
    void SampleMarked(int layer, int state, float time, bool from);
    void SampleClipMarked(int layer, const AnimationClip& clip, float t, bool from, float share);
    void ApplyFade(int layer, const LayerState& L, float weight);
    // World poses of the IK bones from ikBones_[from] to before ikBones_[to].
    void ComputeWorld(std::size_t from, std::size_t to);
    void SolveLimbs();
    // Applies a limb's solved turn (none when it has no position goal) and its goal's rotation.
    void SolveLimb(IkGoal goal, const Limb& limb, const TwoBoneTurn* turned);
    // Works out the rig's world poses for IK, turning chest and head toward the look-at on the way.
    void WorldPoseAndLookAt();
    void WriteRotation(int bone);

    const AnimatorController* c_ = nullptr;
    bool bound_ = false;
    bool entered_ = false;
    std::vector<Param> params_;
    std::vector<LayerState> layers_;
    std::vector<Bone> bones_;
    std::vector<Track> tracks_;     // cursors change as clips play
    std::vector<TrackSpan> spans_;  // per layer, per clip
    // The bones' transforms on their own, for the pose write that runs over every bone each frame.
    std::vector<Transform*> transforms_;
    int humanBones_[kHumanBoneCount] = {};
    Limb limbs_[4];
    // The rig's pose when bound, where every frame starts from; apart from the rest of the bone
    // data so the copy runs over contiguous memory.
    std::vector<Vec3> restPos_;
    std::vector<Quat> restRot_;
    std::vector<Vec3> restScale_;
    // The bones some clip scales: only their scales are written each frame.
    std::vector<std::uint32_t> scaledBones_;
    // Pose scratch, sized at bind so a steady frame allocates nothing.
    std::vector<Vec3> pos_, layerPos_, fromPos_, scale_, layerScale_, fromScale_;
    std::vector<Quat> rot_, layerRot_, fromRot_;
    std::vector<Marks> marks_;
    std::uint32_t mark_ = 0;
    std::vector<Vec3> worldPos_, worldScale_;
    std::vector<Quat> worldRot_;
    std::vector<IkBone> ikBones_;
    std::size_t ikChestSplit_ = 0;  // ikBones_ up to and including the chest
    bool unitScale_ = false;        // every IK bone's own scale is 1
    IkFrame ik_;
    // cos of the look-at's turn limit, for the clamp it was worked out for.
    float cosLimitClamp_ = -1;
    float cosLimit_ = 0;
    std::size_t slot_ = static_cast<std::size_t>(-1);  // place in the engine's animator list
    friend class Animators;
};

}  // namespace platform
