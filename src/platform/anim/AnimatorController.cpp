/*
 * Describes the animator controller asset to the reflection layer and turns a freshly read one
 * into a form that works by index. The Describe functions bind the asset's keys to fields;
 * AfterRead then checks the whole tree and replaces names with indices, type pointers and
 * per-property key arrays. It works in dependency order: parameters, then clips, then the model's
 * animations, then layers with their states and transitions, since each step looks up what earlier
 * ones settled. A Place travels down alongside the data, so the first problem found throws a
 * SceneError naming the exact spot. Such a throw leaves the controller partly resolved.
 */
#include "anim/AnimatorController.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "anim/ModelAnimations.h"
#include "reflect/Reflection.h"
#include "scene/ParsedFiles.h"
#include "scene/SceneError.h"

namespace platform {

// All three defaults are registered whatever the parameter's type, so a reader has to pick the one
// that goes with `type`.
void AnimatorParameter::Describe(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name);
    t.Field("type", &AnimatorParameter::type);
    t.Field("defaultFloat", &AnimatorParameter::defaultFloat);
    t.Field("defaultInt", &AnimatorParameter::defaultInt);
    t.Field("defaultBool", &AnimatorParameter::defaultBool);
}

// Only the authored name is a registered field; parameterId is absent here because
// ResolveCondition works it out from the name.
void TransitionCondition::Describe(TypeBuilder<TransitionCondition>& t) {
    t.Field("parameter", &TransitionCondition::parameter);
    t.Field("mode", &TransitionCondition::mode);
    t.Field("threshold", &TransitionCondition::threshold);
}

// `to` is the target's name. Its index, toState, is not registered and is filled by
// ResolveTransition.
void StateTransition::Describe(TypeBuilder<StateTransition>& t) {
    t.Field("to", &StateTransition::to);
    t.Field("conditions", &StateTransition::conditions);
    t.Field("hasExitTime", &StateTransition::hasExitTime);
    t.Field("exitTime", &StateTransition::exitTime);
    t.Field("duration", &StateTransition::duration);
}

void ClipEvent::Describe(TypeBuilder<ClipEvent>& t) {
    t.Field("time", &ClipEvent::time);
    t.Field("function", &ClipEvent::function);
    t.Field("arg", &ClipEvent::arg);
    t.Field("text", &ClipEvent::text);
}

// The value has the same three-part form for every property; for a rotation curve it holds Euler
// angles, which ResolveClip converts to a quaternion.
void CurveKey::Describe(TypeBuilder<CurveKey>& t) {
    t.Field("time", &CurveKey::time);
    t.Field("value", &CurveKey::value);
}

// Just the authored keys are registered. The times, positions, rotations and scales arrays are
// rebuilt from them in ResolveClip, so a new property kind needs a case there as well.
void ClipCurve::Describe(TypeBuilder<ClipCurve>& t) {
    t.Field("target", &ClipCurve::target);
    t.Field("property", &ClipCurve::property);
    t.Field("keys", &ClipCurve::keys);
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& t) {
    t.Field("name", &AnimationClip::name);
    t.Field("animation", &AnimationClip::animation);
    t.Field("length", &AnimationClip::length);
    t.Field("loop", &AnimationClip::loop);
    t.Field("curves", &AnimationClip::curves);
    t.Field("events", &AnimationClip::events);
}

void BlendMotion::Describe(TypeBuilder<BlendMotion>& t) {
    t.Field("clip", &BlendMotion::clip);
    t.Field("threshold", &BlendMotion::threshold);
}

// A state names either one clip or a blend parameter with motions; the reader accepts both
// together, and AfterRead rejects the mix. The indices and behaviour types derived from these
// names are not registered.
void AnimatorState::Describe(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name);
    t.Field("clip", &AnimatorState::clip);
    t.Field("blendParameter", &AnimatorState::blendParameter);
    t.Field("motions", &AnimatorState::motions);
    t.Field("speed", &AnimatorState::speed);
    t.Field("behaviours", &AnimatorState::behaviours);
    t.Field("transitions", &AnimatorState::transitions);
}

void AnimatorLayer::Describe(TypeBuilder<AnimatorLayer>& t) {
    t.Field("name", &AnimatorLayer::name);
    t.Field("weight", &AnimatorLayer::weight);
    t.Field("defaultState", &AnimatorLayer::defaultState);
    t.Field("ikPass", &AnimatorLayer::ikPass);
    t.Field("mask", &AnimatorLayer::mask);
    t.Field("states", &AnimatorLayer::states);
    t.Field("anyState", &AnimatorLayer::anyState);
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& t) {
    t.Field("model", &AnimatorController::model);
    t.Field("parameters", &AnimatorController::parameters);
    t.Field("clips", &AnimatorController::clips);
    t.Field("layers", &AnimatorController::layers);
}

// Reads the map that AfterRead fills, so names are found only once that step has run. The id is
// the parameter's position in `parameters`, and reordering that vector afterwards would make ids
// point at the wrong entry.
int AnimatorController::ParameterId(std::string_view name) const {
    const auto it = parameterIds_.find(name);
    return it == parameterIds_.end() ? -1 : it->second;
}

// Scans the layer's states in order and returns the first match. A layer index out of range gives
// -1, the same answer as an unknown name, so callers cannot tell the two apart.
int AnimatorController::StateId(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Builds "file: /layers/0/states/2/...: what" messages; the places follow the asset's own keys.
struct Place {
    // Held by reference and shared by every Place made from this one, so the string must outlive
    // them all; AfterRead passes the location's own file name, which lasts for the whole call.
    const std::string& file;
    std::string pointer;
    // Returns a longer copy and leaves this Place unchanged, so one parent can serve many
    // children. From the root, At("clips", 2).At("length") gives "/clips/2/length".
    Place At(std::string_view key) const { return {file, pointer + "/" + std::string(key)}; }
    Place At(std::string_view key, std::size_t i) const { return At(key).At(std::to_string(i)); }
    // Never returns, which lets callers use a looked-up index or pointer right after the check
    // without an else branch. The root's empty pointer is printed as "/".
    [[noreturn]] void Fail(const std::string& what) const {
        throw SceneError(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + what);
    }
};

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Searches every registered type, not the components of a particular object, because the asset
// does not know which rig will play it. Passing therefore means that some type can receive the
// event, not that the animated object has one. A method counts if it has at least one of the three
// send forms.
bool AnyTypeAnswers(std::string_view function) {
    for (const TypeInfo* type : TypeRegistry::Instance().All()) {
        const MethodInfo* m = type->FindMethod(function);
        if (m && (m->sendClipEvent || m->sendFloat || m->sendPlain)) return true;
    }
    return false;
}

void ResolveClip(AnimationClip& clip, const Place& at) {
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (!(clip.length > 0)) at.At("length").Fail("a clip lasts longer than 0 seconds");
    for (std::size_t c = 0; c < clip.curves.size(); ++c) {
        ClipCurve& curve = clip.curves[c];
        const Place place = at.At("curves", c);
        if (curve.target.empty()) place.At("target").Fail("a curve needs the name of the child it moves");
        if (curve.keys.empty()) place.At("keys").Fail("a curve needs at least one key");
        // Cleared first so that resolving a clip again does not append a second set of samples
        // after the first.
        curve.times.clear();
        curve.positions.clear();
        curve.rotations.clear();
        curve.scales.clear();
        for (std::size_t k = 0; k < curve.keys.size(); ++k) {
            const CurveKey& key = curve.keys[k];
            if (key.time < 0 || key.time > clip.length) {
                place.At("keys", k).At("time").Fail("key time " + std::to_string(key.time) +
                                                    " is outside the clip (0 to " +
                                                    std::to_string(clip.length) + ")");
            }
            // Equal times are allowed: keys at 0, 0.5, 0.5 pass, while 0, 0.5, 0.4 fails at the
            // third key.
            if (k > 0 && key.time < curve.keys[k - 1].time)
                place.At("keys", k).At("time").Fail("keys go in time order");
            // One time is pushed per key and the switch pushes one value to the array for the
            // curve's property, so index k means the same key in both. The other two arrays stay
            // empty.
            curve.times.push_back(key.time);
            switch (curve.property) {
                case CurveProperty::Position:
                    curve.positions.push_back(key.value);
                    break;
                case CurveProperty::Rotation:
                    // Converted once here, so the stored samples are quaternions and the Euler
                    // form stays behind in `keys`.
                    curve.rotations.push_back(QuatFromEuler(key.value));
                    break;
                case CurveProperty::Scale:
                    curve.scales.push_back(key.value);
                    break;
            }
        }
    }
    for (std::size_t e = 0; e < clip.events.size(); ++e) {
        const ClipEvent& ev = clip.events[e];
        const Place place = at.At("events", e);
        // A model's clip is as long as its animation; its events are checked once that is known.
        if (ev.time < 0 || (ev.time > clip.length && clip.animation.empty()))
            place.At("time").Fail("event time " + std::to_string(ev.time) + " is outside the clip");
        if (ev.function.empty()) place.At("function").Fail("an event needs the operation it calls");
        // Checked at load because the function is only a string: a misspelt name is reported with
        // its place in the asset.
        if (!AnyTypeAnswers(ev.function)) {
            place.At("function")
                .Fail("no component type has an operation " + Quoted(ev.function) +
                      " an animation event can call (no argument, a number or a text)");
        }
    }
    // The stable sort keeps events at the same moment in their authored order: times 0.5, 0.2, 0.5
    // become 0.2 followed by the two 0.5 events as written.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

// Needs the parameter map filled beforehand. It stores the id and then checks that the mode suits
// the parameter's type, so an accepted condition has a valid index and a comparison that makes
// sense for the value it reads.
void ResolveCondition(const AnimatorController& c, TransitionCondition& cond, const Place& at) {
    cond.parameterId = c.ParameterId(cond.parameter);
    if (cond.parameterId < 0) at.At("parameter").Fail("no parameter " + Quoted(cond.parameter));
    const ParameterType type = c.parameters[static_cast<std::size_t>(cond.parameterId)].type;
    const ConditionMode m = cond.mode;
    // Starts false so that a parameter type without a case below is refused instead of slipping
    // through.
    bool fits = false;
    switch (type) {
        case ParameterType::Trigger:
            fits = m == ConditionMode::If;
            break;
        case ParameterType::Bool:
            fits = m == ConditionMode::If || m == ConditionMode::IfNot;
            break;
        case ParameterType::Float:
            fits = m == ConditionMode::Greater || m == ConditionMode::Less;
            break;
        case ParameterType::Int:
            // Stated by exclusion: ints take every mode except the two boolean ones, so a mode
            // added to the enum would be accepted here without further change.
            fits = m != ConditionMode::If && m != ConditionMode::IfNot;
            break;
    }
    if (!fits) {
        at.At("mode").Fail("this mode does not test parameter " + Quoted(cond.parameter) +
                           " (triggers take If; bools If or IfNot; floats Greater or Less; ints Greater, "
                           "Less, Equals or NotEqual)");
    }
}

// The target is searched for in the given layer alone, so a transition cannot lead into another
// layer. `t` is itself part of `layer`; that is fine because only its resolved fields are written,
// while the loop reads state names.
void ResolveTransition(const AnimatorController& c, const AnimatorLayer& layer, StateTransition& t,
                       const Place& at) {
    t.toState = -1;
    for (std::size_t s = 0; s < layer.states.size(); ++s) {
        if (layer.states[s].name == t.to) t.toState = static_cast<int>(s);
    }
    if (t.toState < 0) at.At("to").Fail("no state " + Quoted(t.to) + " in layer " + Quoted(layer.name));
    if (t.conditions.empty() && !t.hasExitTime)
        at.Fail("a transition needs a condition or an exit time, or it would be taken every frame");
    // Zero is accepted as a duration. The exit time has only a lower bound and is checked only
    // when hasExitTime is set, so a leftover value on other transitions does no harm.
    if (t.duration < 0) at.At("duration").Fail("a cross-fade cannot last less than 0 seconds");
    if (t.hasExitTime && t.exitTime < 0) at.At("exitTime").Fail("an exit time cannot be below 0");
    for (std::size_t i = 0; i < t.conditions.size(); ++i)
        ResolveCondition(c, t.conditions[i], at.At("conditions", i));
}

// Throws on the first empty or repeated name, pointing at the later of two duplicates. `name` has
// to return a reference to the item's own string, which is why the callers' lambdas spell out
// their return type: the set keeps views into those strings, and a returned copy would leave them
// dangling.
template <class T, class Name>
void CheckUnique(const std::vector<T>& items, const Place& at, std::string_view list, std::string_view what,
                 Name name) {
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& n = name(items[i]);
        if (n.empty()) at.At(list, i).At("name").Fail(std::string(what) + " needs a name");
        if (!seen.insert(n).second)
            at.At(list, i).At("name").Fail("a second " + std::string(what) + " " + Quoted(n));
    }
}

// Takes the clips' animations from the model and checks that every joint the controller names is
// one of the model's.
void ResolveModel(AnimatorController& c, const AssetLocation& where, const Place& root) {
    if (c.model.empty()) {
        // Without a model there are no joints to compare with, so curve targets and layer masks go
        // unchecked; the one thing refused is a clip that asks for a model's animation.
        for (std::size_t i = 0; i < c.clips.size(); ++i) {
            if (!c.clips[i].animation.empty())
                root.At("clips", i)
                    .At("animation")
                    .Fail("a clip from a model needs the controller's \"model\"");
        }
        return;
    }
    // Runs of the same content share the model's reading (see ParsedFiles).
    std::shared_ptr<const ModelAnimations> shared;
    // Either route ends in a shared pointer to const data, so a reading held by others is never
    // altered here. A runtime_error from loading is reported again at "/model", which adds the
    // controller's file and place to the loader's message.
    try {
        const std::filesystem::path file = std::filesystem::path(where.contentRoot) / c.model;
        if (where.parsed) {
            shared = where.parsed->Kept<ModelAnimations>(
                file, [&](const std::string& bytes) { return ModelAnimations::FromBytes(bytes, file); },
                [](const std::filesystem::path& f) { return ModelAnimations::Load(f); });
        } else {
            shared = std::make_shared<const ModelAnimations>(ModelAnimations::Load(file));
        }
    } catch (const std::runtime_error& e) {
        root.At("model").Fail(e.what());
    }
    const ModelAnimations& model = *shared;
    // Builds the list of available animations for the error text; it runs only when a lookup has
    // failed.
    const auto names = [&] {
        std::string list;
        for (const AnimationClip& a : model.clips) list += (list.empty() ? "" : ", ") + a.name;
        return list.empty() ? std::string("none") : list;
    };
    for (std::size_t i = 0; i < c.clips.size(); ++i) {
        AnimationClip& clip = c.clips[i];
        const Place at = root.At("clips", i);
        // Done before the model's own curves are appended, so index k is the curve's position in
        // the authored list.
        for (std::size_t k = 0; k < clip.curves.size(); ++k) {
            if (!model.HasNode(clip.curves[k].target))
                at.At("curves", k)
                    .At("target")
                    .Fail(c.model + " has no joint " + Quoted(clip.curves[k].target));
        }
        if (clip.animation.empty()) continue;
        const AnimationClip* from = model.Find(clip.animation);
        if (!from) {
            at.At("animation")
                .Fail(c.model + " has no animation " + Quoted(clip.animation) + " (it has " + names() + ")");
        }
        // The model's curves are copied in after the authored ones, so the clip keeps no pointer
        // into the model. ResolveClip has already run by now, so these curves keep the arrays they
        // arrived with.
        clip.curves.insert(clip.curves.end(), from->curves.begin(), from->curves.end());
        // The animation's length replaces the authored one, so events can be judged only now. With
        // an authored length of 1 and an event at 1.8, the earlier check lets it by; a 2-second
        // animation accepts it and a 1.5-second one fails it.
        clip.length = from->length;
        for (std::size_t e = 0; e < clip.events.size(); ++e) {
            if (clip.events[e].time > clip.length)
                at.At("events", e)
                    .At("time")
                    .Fail("event time " + std::to_string(clip.events[e].time) + " is outside the clip (" +
                          std::to_string(clip.length) + " seconds in " + c.model + ")");
        }
    }
    for (std::size_t l = 0; l < c.layers.size(); ++l) {
        const auto& mask = c.layers[l].mask;
        for (std::size_t m = 0; m < mask.size(); ++m) {
            if (!model.HasNode(mask[m]))
                root.At("layers", l).At("mask", m).Fail(c.model + " has no joint " + Quoted(mask[m]));
        }
    }
}

}  // namespace

// Call it once the fields are read and before anything uses ids or indices. Those indices are
// positions in the controller's vectors, so the vectors must keep their order afterwards.
void AnimatorController::AfterRead(AnimatorController& c, const AssetLocation& where) {
    const std::string& file = where.file;
    const Place root{file, ""};
    CheckUnique(c.parameters, root, "parameters", "parameter",
                [](const AnimatorParameter& p) -> const std::string& { return p.name; });
    // Must be filled before the layers are visited, since conditions and blend states look their
    // parameters up through it.
    c.parameterIds_.clear();
    for (std::size_t i = 0; i < c.parameters.size(); ++i)
        c.parameterIds_.emplace(c.parameters[i].name, static_cast<int>(i));

    CheckUnique(c.clips, root, "clips", "clip",
                [](const AnimationClip& a) -> const std::string& { return a.name; });
    for (std::size_t i = 0; i < c.clips.size(); ++i) ResolveClip(c.clips[i], root.At("clips", i));
    ResolveModel(c, where, root);

    if (c.layers.empty()) root.Fail("a controller needs at least one layer");
    CheckUnique(c.layers, root, "layers", "layer",
                [](const AnimatorLayer& l) -> const std::string& { return l.name; });
    for (std::size_t l = 0; l < c.layers.size(); ++l) {
        AnimatorLayer& layer = c.layers[l];
        const Place lp = root.At("layers", l);
        if (layer.states.empty()) lp.At("states").Fail("a layer needs at least one state");
        CheckUnique(layer.states, lp, "states", "state",
                    [](const AnimatorState& s) -> const std::string& { return s.name; });
        // An empty defaultState means the first state, which exists because a layer without states
        // was refused above.
        layer.defaultStateIndex = 0;
        if (!layer.defaultState.empty()) {
            layer.defaultStateIndex = c.StateId(static_cast<int>(l), layer.defaultState);
            if (layer.defaultStateIndex < 0)
                lp.At("defaultState").Fail("no state " + Quoted(layer.defaultState) + " in this layer");
        }
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            AnimatorState& state = layer.states[s];
            const Place sp = lp.At("states", s);
            // Stays -1 for a state that names no clip, which is valid, so users of clipIndex must
            // test for it.
            state.clipIndex = -1;
            if (!state.clip.empty()) {
                for (std::size_t k = 0; k < c.clips.size(); ++k) {
                    if (c.clips[k].name == state.clip) state.clipIndex = static_cast<int>(k);
                }
                if (state.clipIndex < 0) sp.At("clip").Fail("no clip " + Quoted(state.clip));
            }
            state.blendParameterId = -1;
            // Either field alone marks the state as a blend, so a half-authored one is reported
            // instead of being treated as a plain state without a clip.
            if (!state.motions.empty() || !state.blendParameter.empty()) {
                if (!state.clip.empty()) sp.At("clip").Fail("a blend state plays its motions, not a clip");
                if (state.motions.empty()) sp.At("motions").Fail("a blend state needs at least one motion");
                state.blendParameterId = c.ParameterId(state.blendParameter);
                if (state.blendParameterId < 0 ||
                    c.parameters[static_cast<std::size_t>(state.blendParameterId)].type !=
                        ParameterType::Float)
                    sp.At("blendParameter").Fail("no float parameter " + Quoted(state.blendParameter));
                for (std::size_t m = 0; m < state.motions.size(); ++m) {
                    BlendMotion& motion = state.motions[m];
                    const Place mp = sp.At("motions", m);
                    motion.clipIndex = -1;
                    for (std::size_t k = 0; k < c.clips.size(); ++k) {
                        if (c.clips[k].name == motion.clip) motion.clipIndex = static_cast<int>(k);
                    }
                    if (motion.clipIndex < 0) mp.At("clip").Fail("no clip " + Quoted(motion.clip));
                    // Thresholds must rise strictly, so neighbouring motions always have a gap
                    // between them: 0, 0.5, 1 passes, while 0, 0.5, 0.5 fails at the third motion.
                    // The negated test refuses NaN from the second motion on.
                    if (m > 0 && !(motion.threshold > state.motions[m - 1].threshold))
                        mp.At("threshold").Fail("thresholds rise from motion to motion");
                }
            }
            // A speed of 0 is allowed.
            if (state.speed < 0) sp.At("speed").Fail("a state cannot play backwards (speed below 0)");
            // Rebuilt in step with `behaviours`, so entry b of one belongs to entry b of the
            // other.
            state.behaviourTypes.clear();
            for (std::size_t b = 0; b < state.behaviours.size(); ++b) {
                const TypeInfo* type = TypeRegistry::Instance().Find(state.behaviours[b]);
                if (!type)
                    sp.At("behaviours", b).Fail("unknown component type " + Quoted(state.behaviours[b]));
                state.behaviourTypes.push_back(type);
            }
            for (std::size_t t = 0; t < state.transitions.size(); ++t)
                ResolveTransition(c, layer, state.transitions[t], sp.At("transitions", t));
        }
        // Any-state transitions follow the same rules as a state's own, including the need for a
        // condition or an exit time, and their targets are states of this layer.
        for (std::size_t t = 0; t < layer.anyState.size(); ++t)
            ResolveTransition(c, layer, layer.anyState[t], lp.At("anyState", t));
    }
}

}  // namespace platform
