/*
 * Plays an animator controller on a rig of scene objects and bends the result with inverse
 * kinematics. Binding resolves names once into flat arrays of bones in pre-order and into tracks
 * grouped by layer and clip, so the frame works on indices alone. Each frame Advance moves the
 * layers' clocks, fires clip events, starts transitions and then poses the rig from its rest pose
 * upward through the layers. RunIk comes after that, since it reads the local pose left in the
 * shared arrays and writes back the rotations it changes. Events and behaviours can swap the
 * controller midway, so loops compare it with the one they began with.
 */
#include "anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "anim/Animators.h"
#include "anim/ClipSampling.h"
#include "anim/PoseMath.h"
#include "anim/StateBehaviour.h"
#include "anim/TwoBoneSolver.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "reflect/Reflection.h"

namespace platform {

// The table must keep the order of HumanBone, because Bind turns its loop index straight into that
// enum. It holds pointers, so the reference returned is to the rig's own string and lives as long
// as the rig.
const std::string& HumanRig::NameOf(HumanBone bone) const {
    const std::string* names[kHumanBoneCount] = {
        &hips,         &spine,    &chest,         &neck,          &head,      &leftUpperArm,
        &leftLowerArm, &leftHand, &rightUpperArm, &rightLowerArm, &rightHand, &leftUpperLeg,
        &leftLowerLeg, &leftFoot, &rightUpperLeg, &rightLowerLeg, &rightFoot};
    return *names[static_cast<int>(bone)];
}

void HumanRig::Describe(TypeBuilder<HumanRig>& t) {
    t.Field("hips", &HumanRig::hips);
    t.Field("spine", &HumanRig::spine);
    t.Field("chest", &HumanRig::chest);
    t.Field("neck", &HumanRig::neck);
    t.Field("head", &HumanRig::head);
    t.Field("leftUpperArm", &HumanRig::leftUpperArm);
    t.Field("leftLowerArm", &HumanRig::leftLowerArm);
    t.Field("leftHand", &HumanRig::leftHand);
    t.Field("rightUpperArm", &HumanRig::rightUpperArm);
    t.Field("rightLowerArm", &HumanRig::rightLowerArm);
    t.Field("rightHand", &HumanRig::rightHand);
    t.Field("leftUpperLeg", &HumanRig::leftUpperLeg);
    t.Field("leftLowerLeg", &HumanRig::leftLowerLeg);
    t.Field("leftFoot", &HumanRig::leftFoot);
    t.Field("rightUpperLeg", &HumanRig::rightUpperLeg);
    t.Field("rightLowerLeg", &HumanRig::rightLowerLeg);
    t.Field("rightFoot", &HumanRig::rightFoot);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("rig", &Animator::rig);
    // Play is overloaded, so the cast picks the version that takes a state name.
    t.Method<static_cast<void (Animator::*)(const std::string&)>(&Animator::Play)>("Play");
    // The reflected name leads to the by-name version; the plain SetTrigger takes a parameter id.
    t.Method<&Animator::SetTriggerByName>("SetTrigger");
    t.Method<&Animator::SetBoolOn>("SetBoolOn");
    t.Method<&Animator::SetBoolOff>("SetBoolOff");
}

// Copies only the authored settings. Bones, tracks and layer states stay empty, because they point
// into the original's objects; the copy binds to its own children when it is enabled.
Animator::Animator(const Animator& other)
    : Component(other), controller(other.controller), speed(other.speed), rig(other.rig) {}

Animator::~Animator() = default;

// ---- binding ----------------------------------------------------------------------------------
namespace {

// Depth first, a child before its own descendants, so with duplicate names the first in pre-order
// wins. The object searched under is itself not a candidate.
SceneObject* FindByName(SceneObject& under, std::string_view name) {
    for (std::size_t i = 0; i < under.ChildCount(); ++i) {
        SceneObject& c = under.Child(i);
        if (c.name == name) return &c;
        if (SceneObject* deeper = FindByName(c, name)) return deeper;
    }
    return nullptr;
}

// A child's name anywhere under the rig, or a path from the rig's object when it has a '/'.
Transform* FindTarget(SceneObject& rig, std::string_view name) {
    // An empty name means the bone is not mapped, which is allowed and gives null without an
    // error.
    if (name.empty()) return nullptr;
    SceneObject* o = name.find('/') != std::string_view::npos ? rig.Find(name) : FindByName(rig, name);
    return o ? &o->transform() : nullptr;
}

// Pre-order, so a bone's parent always comes before it; keeps only the transforms that are wanted
// or lie above a wanted one.
struct Collector {
    const std::vector<Transform*>& wanted;
    std::vector<Transform*>& out;
    std::vector<int>& parents;
    bool Visit(SceneObject& o, int parent) {
        // The index stays valid for the children, because only entries after this one are removed
        // while they are visited.
        const int me = static_cast<int>(out.size());
        out.push_back(&o.transform());
        parents.push_back(parent);
        // Visit stands to the left of the || below, so every child is walked even once keep is
        // true. Example: A has children B and C and only C is wanted. B is pushed and popped
        // again, C stays, and the lists end as A, C with parents -1, 0.
        bool keep = std::find(wanted.begin(), wanted.end(), &o.transform()) != wanted.end();
        for (std::size_t i = 0; i < o.ChildCount(); ++i) {
            // A child's subtree that is dropped leaves the lists as they were before it.
            keep = Visit(o.Child(i), me) || keep;
        }
        if (!keep) {
            out.pop_back();
            parents.pop_back();
        }
        return keep;
    }
};

}  // namespace

// Tracks, parameters and layer states are all indices into the old controller, so a new one calls
// for a full rebind. The path is cleared because the data was handed in directly.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller.data = std::move(c);
    controller.path.clear();
    Rebind();
}

// An animator that is not live stays unbound here and binds later, in OnEnable or Advance.
void Animator::Rebind() {
    Unbind();
    if (IsLive()) Bind();
}

// Drops whatever points into the controller or the rig. The null c_ is what Advance and RunIk test
// before doing any work. Transforms keep the pose they last had.
void Animator::Unbind() {
    bound_ = false;
    entered_ = false;
    c_ = nullptr;
    bones_.clear();
    ikBones_.clear();
    tracks_.clear();
    spans_.clear();
    transforms_.clear();
    layers_.clear();
    params_.clear();
}

// Works in stages: find the wanted transforms, flatten them with their ancestors, derive the limb
// and IK data, then build the controller's tracks. bound_ is set even without a controller, so
// BoneTransform still answers for a bare rig. c_ is a plain pointer kept alive by the controller
// field.
void Animator::Bind() {
    bound_ = true;
    entered_ = false;
    c_ = controller.get();
    SceneObject& self = Owner();

    std::vector<Transform*> wanted;
    Transform* human[kHumanBoneCount] = {};
    for (int b = 0; b < kHumanBoneCount; ++b) {
        human[b] = FindTarget(self, rig.NameOf(static_cast<HumanBone>(b)));
        if (human[b]) wanted.push_back(human[b]);
    }
    if (c_) {
        for (const AnimationClip& clip : c_->clips) {
            for (const ClipCurve& curve : clip.curves) {
                if (Transform* t = FindTarget(self, curve.target)) wanted.push_back(t);
            }
        }
    }
    std::vector<Transform*> found;
    std::vector<int> parents;
    Collector collect{wanted, found, parents};
    // The animator's own object is not in the list; a parent of -1 stands for it, and the IK pass
    // then uses that object's world transform.
    for (std::size_t i = 0; i < self.ChildCount(); ++i) collect.Visit(self.Child(i), -1);

    // Gives -1 for null as well as for a transform that was not collected.
    const auto indexOf = [&](const Transform* t) {
        const auto it = std::find(found.begin(), found.end(), t);
        return it == found.end() ? -1 : static_cast<int>(it - found.begin());
    };
    bones_.assign(found.size(), Bone{});
    transforms_ = found;
    restPos_.resize(found.size());
    restRot_.resize(found.size());
    restScale_.resize(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        Bone& b = bones_[i];
        b.transform = found[i];
        b.parent = parents[i];
        // The IK pass multiplies with this scale, read once at bind time.
        b.scale = found[i]->localScale;
        b.subtreeEnd = i + 1;
        // The rest pose is whatever the transforms hold at this moment, so a rebind in the middle
        // of an animation takes the current pose as rest.
        restPos_[i] = found[i]->localPosition;
        restRot_[i] = found[i]->localRotation;
        restScale_[i] = found[i]->localScale;
    }
    // Backwards, so a bone has gathered its whole subtree before it passes its end to its parent.
    // For a chain 0, 1, 2 the ends start as 1, 2, 3; bone 2 raises bone 1 to 3, and bone 1 then
    // raises bone 0 to 3. A subtree is thus the run from the bone up to subtreeEnd, end excluded.
    for (std::size_t i = found.size(); i-- > 0;) {
        if (const int p = bones_[i].parent; p >= 0) {
            Bone& parent = bones_[static_cast<std::size_t>(p)];
            parent.subtreeEnd = std::max(parent.subtreeEnd, bones_[i].subtreeEnd);
        }
    }
    marks_.assign(found.size(), Marks{});
    mark_ = 0;
    for (int b = 0; b < kHumanBoneCount; ++b) humanBones_[b] = human[b] ? indexOf(human[b]) : -1;
    // The IK pass needs world poses only of the limbs, the head, the chest and what they hang from.
    for (int b = 0; b < kHumanBoneCount; ++b) {
        // Climbs from each human bone to the top of the rig, so every parent the world pose needs
        // is marked as well.
        for (int i = humanBones_[b]; i >= 0; i = bones_[static_cast<std::size_t>(i)].parent)
            bones_[static_cast<std::size_t>(i)].inIk = true;
    }

    const auto limb = [&](HumanBone u, HumanBone l, HumanBone e) {
        Limb out{humanBones_[static_cast<int>(u)], humanBones_[static_cast<int>(l)],
                 humanBones_[static_cast<int>(e)]};
        // A limb with an unmapped bone is left out quietly; only one mapped to a broken chain is
        // logged below.
        if (out.upper < 0 || out.lower < 0 || out.end < 0) return Limb{};
        // The links must be direct. SolveLimb gets the joint's local rotation by undoing the upper
        // bone's world rotation, which would be wrong with another bone between them.
        if (bones_[static_cast<std::size_t>(out.lower)].parent != out.upper ||
            bones_[static_cast<std::size_t>(out.end)].parent != out.lower) {
            Log::Error("Animator on " + self.name + ": " + rig.NameOf(e) + " does not hang from " +
                       rig.NameOf(l) + " and " + rig.NameOf(u) + "; that limb gets no IK");
            return Limb{};
        }
        return out;
    };
    limbs_[static_cast<int>(IkGoal::LeftHand)] =
        limb(HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand);
    limbs_[static_cast<int>(IkGoal::RightHand)] =
        limb(HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand);
    limbs_[static_cast<int>(IkGoal::LeftFoot)] =
        limb(HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot);
    limbs_[static_cast<int>(IkGoal::RightFoot)] =
        limb(HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot);

    // The IK bones in one list, so the pass walks them without skipping the rest of the rig.
    ikBones_.clear();
    unitScale_ = true;
    // Without a chest the spine takes its part, as in WorldPoseAndLookAt; the two choices must
    // stay alike. With neither, the value is -1 and the split below stays 0.
    const int chestBone = humanBones_[static_cast<int>(HumanBone::Chest)] >= 0
                              ? humanBones_[static_cast<int>(HumanBone::Chest)]
                              : humanBones_[static_cast<int>(HumanBone::Spine)];
    ikChestSplit_ = 0;
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Bone& b = bones_[i];
        if (!b.inIk) continue;
        bool carries = false;  // another IK bone hangs from it
        // Pre-order puts all that hangs from bone i in the run i + 1 to subtreeEnd, so this scan
        // is enough.
        for (std::size_t k = i + 1; k < b.subtreeEnd && !carries; ++k) carries = bones_[k].inIk;
        bool limbEnd = false;
        for (const Limb& l : limbs_) limbEnd = limbEnd || l.end == static_cast<int>(i);
        // The last value says whether the world rotation is needed. It is false only for a hand or
        // foot with no IK bone below it, whose rotation SolveLimb rebuilds itself when a goal asks
        // for one.
        ikBones_.push_back({static_cast<int>(i), b.parent, carries || !limbEnd});
        if (b.scale != Vec3(1.0f)) unitScale_ = false;
        // Counts the IK bones up to and including the chest. With IK bones 0, 2, 4, 5 and the
        // chest at 4 the split is 3, so the chest's ancestors and the chest itself fall in the
        // first run.
        if (static_cast<int>(i) <= chestBone) ikChestSplit_ = ikBones_.size();
    }

    const std::size_t n = bones_.size();
    for (auto* v : {&pos_, &layerPos_, &fromPos_, &worldPos_, &worldScale_}) v->assign(n, Vec3(0.0f));
    // Scales start at 1, the value that changes nothing; Pose refreshes them only for bones that
    // have a scale track.
    for (auto* v : {&scale_, &layerScale_, &fromScale_}) v->assign(n, Vec3(1.0f));
    scaledBones_.clear();
    for (auto* v : {&rot_, &layerRot_, &fromRot_, &worldRot_}) v->assign(n, Quat(1, 0, 0, 0));

    // The bone data above is complete without a controller; all that follows needs one.
    if (!c_) return;
    params_.resize(c_->parameters.size());
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const AnimatorParameter& p = c_->parameters[i];
        // Every bind puts the parameters back to their authored defaults, so values set before a
        // rebind are lost.
        params_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    layers_.resize(c_->layers.size());
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        layers_[l] = LayerState{};
        layers_[l].state = c_->layers[l].defaultStateIndex;
        layers_[l].weight = c_->layers[l].weight;
    }
    // Which bone each clip curve moves, found once.
    std::vector<std::vector<int>> curveBones(c_->clips.size());
    for (std::size_t k = 0; k < c_->clips.size(); ++k) {
        const AnimationClip& clip = c_->clips[k];
        for (const ClipCurve& curve : clip.curves) {
            const int bone = indexOf(FindTarget(self, curve.target));
            if (bone < 0) {
                Log::Error("Animator on " + self.name + ": clip \"" + clip.name + "\" moves \"" +
                           curve.target + "\", which the rig does not have");
            }
            // A missing bone is kept as -1 rather than skipped, so that entry i here still belongs
            // to curve i of the clip.
            curveBones[k].push_back(bone);
        }
    }
    tracks_.clear();
    // One span for each pair of layer and clip, at layer * clip count + clip. With 3 clips, layer
    // 1 and clip 2 use span 5.
    spans_.assign(c_->layers.size() * c_->clips.size(), TrackSpan{});
    std::vector<char> mask;
    for (std::size_t l = 0; l < c_->layers.size(); ++l) {
        const AnimatorLayer& authored = c_->layers[l];
        // An empty mask lets the layer move every bone. Otherwise only the bones named count;
        // their children are not included unless named too.
        mask.assign(n, authored.mask.empty() ? 1 : 0);
        for (const std::string& name : authored.mask) {
            const int i = indexOf(FindTarget(self, name));
            if (i >= 0) mask[static_cast<std::size_t>(i)] = 1;
        }
        for (std::size_t k = 0; k < c_->clips.size(); ++k) {
            const AnimationClip& clip = c_->clips[k];
            TrackSpan& span = spans_[l * c_->clips.size() + k];
            span.begin = static_cast<std::uint32_t>(tracks_.size());
            // Goes over the curves once per property, so a span holds its positions first, then
            // rotations, then scales, with rotations and scales marking where the later runs
            // begin. The samplers rely on that order to loop over one kind of value at a time.
            for (const CurveProperty property :
                 {CurveProperty::Position, CurveProperty::Rotation, CurveProperty::Scale}) {
                if (property == CurveProperty::Rotation)
                    span.rotations = static_cast<std::uint32_t>(tracks_.size());
                if (property == CurveProperty::Scale)
                    span.scales = static_cast<std::uint32_t>(tracks_.size());
                for (std::size_t i = 0; i < clip.curves.size(); ++i) {
                    const int bone = curveBones[k][i];
                    // Curves for missing or masked bones get no track, so playback needs no test
                    // for either.
                    if (bone < 0 || !mask[static_cast<std::size_t>(bone)]) continue;
                    if (clip.curves[i].property != property) continue;
                    tracks_.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(bone), 0});
                    const auto b = static_cast<std::uint32_t>(bone);
                    // Each scaled bone is listed once, however many clips and layers scale it.
                    if (property == CurveProperty::Scale &&
                        std::find(scaledBones_.begin(), scaledBones_.end(), b) == scaledBones_.end())
                        scaledBones_.push_back(b);
                }
            }
            span.end = static_cast<std::uint32_t>(tracks_.size());
        }
    }
}

void Animator::OnEnable() {
    // Disabling does not unbind, so an animator enabled again goes on with the states, times and
    // parameters it had.
    if (!bound_) Bind();
    engine().animators().Add(*this);
}

void Animator::OnDisable() {
    engine().animators().Remove(*this);
}

// Null while unbound, and for a bone the rig does not name or have.
Transform* Animator::BoneTransform(HumanBone bone) const {
    const int i = bound_ ? humanBones_[static_cast<int>(bone)] : -1;
    return i < 0 ? nullptr : bones_[static_cast<std::size_t>(i)].transform;
}

// ---- parameters -------------------------------------------------------------------------------
int Animator::ParameterId(std::string_view name) const {
    // Asks the controller field and not c_, so ids can be looked up before binding. Setting a
    // value needs the bound parameter list and does nothing without it.
    const AnimatorController* c = controller.get();
    return c ? c->ParameterId(name) : -1;
}

// Turns a name into an id and logs a missing name or wrong type. The -1 it then returns is ignored
// by the setters, so a misspelt name changes nothing.
int Animator::Checked(std::string_view name, ParameterType type) const {
    const int id = ParameterId(name);
    if (id < 0 || controller->parameters[static_cast<std::size_t>(id)].type != type) {
        Log::Error("Animator on " + Owner().name + ": no parameter \"" + std::string(name) +
                   "\" of that type");
        return -1;
    }
    return id;
}

bool Animator::ValidParam(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < params_.size();
}

void Animator::SetFloat(int id, float value) {
    // The id's range is tested but not its type: each parameter has separate float, integer and
    // bool slots, and this writes the float one whatever the parameter was declared as.
    if (ValidParam(id)) params_[static_cast<std::size_t>(id)].f = value;
}
void Animator::SetInteger(int id, int value) {
    if (ValidParam(id)) params_[static_cast<std::size_t>(id)].i = value;
}
void Animator::SetBool(int id, bool value) {
    if (ValidParam(id)) params_[static_cast<std::size_t>(id)].b = value;
}
// A trigger is a bool that stays set until a transition testing it starts, or until ResetTrigger.
// It may therefore be set well before the state that waits for it is reached.
void Animator::SetTrigger(int id) {
    SetBool(id, true);
}
void Animator::ResetTrigger(int id) {
    SetBool(id, false);
}
float Animator::GetFloat(int id) const {
    return ValidParam(id) ? params_[static_cast<std::size_t>(id)].f : 0.0f;
}
int Animator::GetInteger(int id) const {
    return ValidParam(id) ? params_[static_cast<std::size_t>(id)].i : 0;
}
bool Animator::GetBool(int id) const {
    return ValidParam(id) && params_[static_cast<std::size_t>(id)].b;
}

// ---- layers and states ------------------------------------------------------------------------
int Animator::LayerIndex(std::string_view name) const {
    if (!c_) return -1;
    for (std::size_t l = 0; l < c_->layers.size(); ++l) {
        if (c_->layers[l].name == name) return static_cast<int>(l);
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount()) return;
    // Weights are held to 0 to 1. At 0 the layer adds nothing to the pose, though its states go on
    // advancing and firing events.
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

int Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return -1;
    return layers_[static_cast<std::size_t>(layer)].state;
}

// The view points into the controller's own data, so it must not be kept past a change of
// controller.
std::string_view Animator::CurrentStateName(int layer) const {
    const int s = CurrentState(layer);
    if (s < 0) return {};
    return c_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(s)].name;
}

float Animator::StateTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    return layers_[static_cast<std::size_t>(layer)].time;
}

// Counts passes and does not wrap: 5 seconds into a 2 second clip reads 2.5. A state without a
// clip of its own has length 1, so its time is returned as it stands.
float Animator::NormalizedTime(int layer) const {
    const int s = CurrentState(layer);
    if (s < 0) return 0;
    const int clip =
        c_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(s)].clipIndex;
    const float length = clip < 0 ? 1.0f : c_->clips[static_cast<std::size_t>(clip)].length;
    return layers_[static_cast<std::size_t>(layer)].time / length;
}

bool Animator::InTransition(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return false;
    return layers_[static_cast<std::size_t>(layer)].from >= 0;
}

void Animator::Play(const std::string& state) {
    // There are no layers until the animator is bound, so a live one binds here instead of failing
    // the search.
    if (!bound_ && IsLive()) Bind();
    for (int l = 0; l < LayerCount(); ++l) {
        // The lowest layer that has a state of this name plays it; the same name on a higher layer
        // is not reached.
        const int s = c_->StateId(l, state);
        if (s >= 0) {
            Play(l, s);
            return;
        }
    }
    Log::Error("Animator on " + Owner().name + ": no state \"" + state + "\" to play");
}

void Animator::Play(int layer, int state, float normalizedTime) {
    CrossFade(layer, state, 0);
    // The switch may have been refused, or a behaviour told of it may have moved on to another
    // state. The start time belongs to the requested state only, so it is dropped in both cases.
    if (layer < 0 || layer >= LayerCount() || CurrentState(layer) != state) return;
    const int clip =
        c_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clipIndex;
    // Converts the fraction to the state's own time: 0.5 on a 2 second clip starts at 1 second.
    layers_[static_cast<std::size_t>(layer)].time =
        normalizedTime * (clip < 0 ? 1.0f : c_->clips[static_cast<std::size_t>(clip)].length);
}

// Switches the layer to a state, at once when the duration is 0 or less. Only one old state can
// fade out at a time. If A is fading into B and C is asked for with a duration, B becomes the
// fading state and A is dropped. A's exit is told here, while B's waits until AdvanceLayer sees
// the fade end.
void Animator::CrossFade(int layer, int state, float duration) {
    if (layer < 0 || layer >= LayerCount()) return;
    if (state < 0 || state >= static_cast<int>(c_->layers[static_cast<std::size_t>(layer)].states.size()))
        return;
    // The default states are entered first, so their exit is never told before their entry.
    if (!entered_) EnterDefaultStates();
    // Looked up after the default entries, because their behaviours may have switched states and
    // the values read next must be the current ones.
    LayerState& L = layers_[static_cast<std::size_t>(layer)];
    const int old = L.state;
    const int fading = L.from;
    if (duration > 0) {
        L.from = old;
        L.fromTime = L.time;
        L.fade = 0;
        L.fadeLength = duration;
    } else {
        L.from = -1;
    }
    L.state = state;
    L.time = 0;
    // The layer is settled before anyone is told, so a behaviour may switch state again.
    if (fading >= 0) NotifyExit(layer, fading);
    if (duration <= 0) NotifyExit(layer, old);
    NotifyEnter(layer, state);
}

void Animator::EnterDefaultStates() {
    // Set before anyone is told, so a behaviour that calls CrossFade from OnStateEnter does not
    // start the default entries over again.
    entered_ = true;
    for (int l = 0; l < LayerCount(); ++l) NotifyEnter(l, layers_[static_cast<std::size_t>(l)].state);
}

void Animator::NotifyEnter(int layer, int state) {
    NotifyBehaviours(layer, state, &StateBehaviour::OnStateEnter);
}

void Animator::NotifyExit(int layer, int state) {
    NotifyBehaviours(layer, state, &StateBehaviour::OnStateExit);
}

void Animator::NotifyBehaviours(int layer, int state, BehaviourCall call) {
    const AnimatorState& s =
        c_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    if (s.behaviourTypes.empty()) return;
    const StateInfo info{layer, state, s.name};
    const auto& registry = TypeRegistry::Instance();
    // Index loop: a behaviour may add components.
    for (std::size_t i = 0; i < Owner().Components().size(); ++i) {
        Component& c = *Owner().Components()[i];
        const TypeInfo* type = registry.Of(c);
        // Matches the registered type exactly, so a component of a derived type is not called for
        // a state that lists its base.
        if (std::find(s.behaviourTypes.begin(), s.behaviourTypes.end(), type) == s.behaviourTypes.end())
            continue;
        if (auto* b = dynamic_cast<StateBehaviour*>(&c)) (b->*call)(*this, info);
    }
}

// ---- the frame --------------------------------------------------------------------------------
void Animator::Advance(float dt) {
    if (!bound_) Bind();
    if (!c_) return;
    if (!entered_) EnterDefaultStates();
    // Kept to notice a controller swapped during the callbacks; the layer indices of this loop
    // would then belong to the wrong data.
    const AnimatorController* playing = c_;
    const float step = dt * speed;
    // The unscaled step, so an event's lateness is told in frame time and does not depend on the
    // playback speed.
    frameStep_ = dt;
    for (int l = 0; l < LayerCount(); ++l) {
        AdvanceLayer(l, step);
        // A clip event or a behaviour may have changed the controller under us.
        if (c_ != playing) return;
    }
    // Posed once after all layers have moved on, so the transforms show every layer at the same
    // moment.
    Pose();
}

// Moves one layer on by a step: the fading state, its events and the end of the fade first, then
// the current state and its events, then the transitions.
void Animator::AdvanceLayer(int layer, float dt) {
    const auto li = static_cast<std::size_t>(layer);
    const AnimatorLayer& authored = c_->layers[li];
    if (layers_[li].from >= 0) {
        LayerState& L = layers_[li];
        const int from = L.from;
        const float t0 = L.fromTime;
        const AnimatorState& fromState = authored.states[static_cast<std::size_t>(from)];
        // The old state keeps playing while it fades. A clip state's time is in seconds; a blend
        // state's counts passes, hence the division by the pass length.
        L.fromTime += dt * fromState.speed / (fromState.motions.empty() ? 1.0f : PassLength(fromState));
        L.fade += dt;
        // The end time and the done flag are copied out before the events fire, since an event may
        // start another fade and overwrite the layer's values.
        const float t1 = L.fromTime;
        const bool done = L.fade >= L.fadeLength;
        FireEvents(from, layer, t0, t1);
        // Ends the fade only if the same state is still fading out after the events. from is
        // cleared before the exit is told, so a behaviour sees a layer that is no longer in
        // transition.
        if (done && layers_[li].from == from) {
            layers_[li].from = -1;
            NotifyExit(layer, from);
        }
    }
    const int state = layers_[li].state;
    const float t0 = layers_[li].time;
    const AnimatorState& playing = authored.states[static_cast<std::size_t>(state)];
    // A blend state's time counts passes, each as long as the blend of its motions is now.
    layers_[li].time += dt * playing.speed / (playing.motions.empty() ? 1.0f : PassLength(playing));
    FireEvents(state, layer, t0, layers_[li].time);
    // No transition starts while a cross-fade runs; it waits for the fade to end.
    if (layers_[li].from >= 0 || layers_[li].state != state) return;
    // Transitions from any state come first; the state's own are tried only when none of those
    // started.
    if (!TryTransitions(layer, authored.anyState))
        TryTransitions(layer, authored.states[static_cast<std::size_t>(state)].transitions);
}

bool Animator::TryTransitions(int layer, const std::vector<StateTransition>& list) {
    // The first transition that passes wins, so the authored order is the order of priority.
    for (const StateTransition& t : list) {
        // A transition from any state never restarts the state it leads to.
        if (t.toState == CurrentState(layer) &&
            &list == &c_->layers[static_cast<std::size_t>(layer)].anyState)
            continue;
        // The normalized time does not wrap, so an exit time of 0.75 holds from three quarters of
        // the first pass onward, later passes included.
        if (t.hasExitTime && NormalizedTime(layer) < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        StartTransition(layer, t);
        return true;
    }
    return false;
}

// All conditions must hold. An empty list holds too, so a transition with neither conditions nor
// an exit time starts at the first chance.
bool Animator::ConditionsHold(const StateTransition& t) const {
    for (const TransitionCondition& c : t.conditions) {
        const Param& p = params_[static_cast<std::size_t>(c.parameterId)];
        const bool isInt = c_->parameters[static_cast<std::size_t>(c.parameterId)].type == ParameterType::Int;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                // Triggers come through here as well, since they share the bool slot.
                ok = p.b;
                break;
            case ConditionMode::IfNot:
                ok = !p.b;
                break;
            case ConditionMode::Greater:
                // Integers are compared as floats, because the threshold is stored as one.
                ok = isInt ? static_cast<float>(p.i) > c.threshold : p.f > c.threshold;
                break;
            case ConditionMode::Less:
                ok = isInt ? static_cast<float>(p.i) < c.threshold : p.f < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = static_cast<float>(p.i) == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = static_cast<float>(p.i) != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::StartTransition(int layer, const StateTransition& t) {
    // The triggers it tested are used up here, so no second transition takes the same one.
    for (const TransitionCondition& c : t.conditions) {
        if (c_->parameters[static_cast<std::size_t>(c.parameterId)].type == ParameterType::Trigger)
            params_[static_cast<std::size_t>(c.parameterId)].b = false;
    }
    // Comes after the triggers are cleared, so behaviours called from here can set one again
    // without losing it.
    CrossFade(layer, t.toState, t.duration);
}

void Animator::FireEvents(int state, int layer, float from, float to) {
    // A paused or backward step fires nothing, and the lateness division below never meets a zero
    // step.
    if (!(to > from)) return;
    const AnimatorState& s =
        c_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    int clipIndex = s.clipIndex;
    if (!s.motions.empty()) {
        // A blend's time counts passes: the events are the motion's that weighs most, at its own
        // fraction of the pass (a walk's steps while walking, a run's while running).
        const BlendPick p = PickMotions(s);
        // At an even share the second motion's events are taken. Only one motion is heard, so a
        // blend does not sound two sets of steps.
        clipIndex = p.b >= 0 && p.f >= 0.5f ? p.b : p.a;
        if (clipIndex < 0) return;
        const float length = c_->clips[static_cast<std::size_t>(clipIndex)].length;
        // From passes to the chosen clip's seconds: 0.9 to 1.1 passes of a 0.8 second clip becomes
        // 0.72 to 0.88.
        from *= length;
        to *= length;
    }
    if (clipIndex < 0) return;
    const AnimationClip& clip = c_->clips[static_cast<std::size_t>(clipIndex)];
    if (clip.events.empty()) return;
    const AnimatorController* playing = c_;
    // Each pass of the clip the step [from, to) covers fires the events whose time lies in it, so
    // an event fires once per pass however the frames fall.
    const double length = clip.length;
    // A looping clip visits each pass the step touches. With length 1, an event at 0.2 and a step
    // from 0.9 to 1.3, passes 0 and 1 are tried: 0.2 lies before the step and 1.2 inside it, so
    // the event fires once. A clip that does not loop has only pass 0.
    const double first = clip.loop ? std::floor(from / length) : 0;
    const double last = clip.loop ? std::floor(to / length) : 0;
    for (double pass = first; pass <= last; ++pass) {
        for (const ClipEvent& e : clip.events) {
            const double at = pass * length + e.time;
            if (at < from || at >= to) continue;
            // How long before the end of this frame the event was due. In a step from 0.9 to 1.3,
            // an event at 1.2 is a quarter of the step late, so a quarter of the frame time.
            eventLateness_ = static_cast<float>((to - at) / (to - from)) * frameStep_;
            SendAnimationEvent(Owner(), e.function, e.arg, e.text);
            eventLateness_ = 0;
            // The event changed the controller, so the clip and its event list may be gone.
            if (c_ != playing) return;
        }
    }
}

namespace {
// Blends of poses use a normalized lerp the short way round: as good as a spherical blend for
// the small angles between two poses of one bone, and it needs no trigonometry.
[[gnu::always_inline]] inline Quat Blend(const Quat& a, const Quat& b, float t) {
    // A quaternion and its negative are the same rotation. A negative dot product means the two
    // lie on opposite sides, so the second one's share is negated to take the shorter way.
    const float s = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0 ? -t : t;
    const float u = 1.0f - t;
    const Quat r(a.w * u + b.w * s, a.x * u + b.x * s, a.y * u + b.y * s, a.z * u + b.z * s);
    // Two unit quaternions the short way round never blend to near zero.
    const float k = 1.0f / std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
    return {r.w * k, r.x * k, r.y * k, r.z * k};
}
}  // namespace

const AnimationClip* Animator::ClipOf(int layer, int state) const {
    const int clip =
        c_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clipIndex;
    return clip < 0 ? nullptr : &c_->clips[static_cast<std::size_t>(clip)];
}

// Finds the two motions around the parameter's value and how far it lies between them. Thresholds
// must rise along the list. With 0, 2 and 6 and a value of 3 it gives the second and third motions
// and (3 - 2) / (6 - 2) = 0.25. At or beyond either end one motion plays alone, marked by a second
// index of -1.
Animator::BlendPick Animator::PickMotions(const AnimatorState& s) const {
    const float v = GetFloat(s.blendParameterId);
    const auto& m = s.motions;
    if (v <= m.front().threshold) return {m.front().clipIndex, -1, 0};
    if (v >= m.back().threshold) return {m.back().clipIndex, -1, 0};
    // The value lies strictly between the first and last thresholds here, so the search stops
    // inside the list and the gap divided by is above zero.
    std::size_t i = 1;
    while (m[i].threshold < v) ++i;
    const float f = (v - m[i - 1].threshold) / (m[i].threshold - m[i - 1].threshold);
    return {m[i - 1].clipIndex, m[i].clipIndex, f};
}

// The length of a blend's pass moves with the parameter: clips of 1.0 and 0.6 seconds at a share
// of 0.25 make a pass of 0.9. Walk and run cycles thus stay in step as one turns into the other.
float Animator::PassLength(const AnimatorState& s) const {
    if (s.motions.empty())
        return s.clipIndex < 0 ? 1.0f : c_->clips[static_cast<std::size_t>(s.clipIndex)].length;
    const BlendPick p = PickMotions(s);
    const float a = c_->clips[static_cast<std::size_t>(p.a)].length;
    return p.b < 0 ? a : a + (c_->clips[static_cast<std::size_t>(p.b)].length - a) * p.f;
}

void Animator::ApplyState(int layer, int state, float time, float weight) {
    if (IsBlend(layer, state)) {
        // Both motions at the same fraction of their clips: the time counts passes.
        const BlendPick p =
            PickMotions(c_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)]);
        // The first motion is laid down at the layer's weight and the second over it by its share,
        // so at full weight the result is the plain mix of the two.
        const AnimationClip& a = c_->clips[static_cast<std::size_t>(p.a)];
        ApplyClip(layer, a, time * a.length, weight);
        if (p.b >= 0 && p.f > 0) {
            const AnimationClip& b = c_->clips[static_cast<std::size_t>(p.b)];
            ApplyClip(layer, b, time * b.length, weight * p.f);
        }
        return;
    }
    const AnimationClip* clip = ClipOf(layer, state);
    if (clip) ApplyClip(layer, *clip, time, weight);
}

// Writes one clip into the pose arrays over what the lower layers left there. Each track hands the
// sampler its own cursor, kept per layer and clip.
void Animator::ApplyClip(int layer, const AnimationClip& clipRef, float time, float weight) {
    const AnimationClip* clip = &clipRef;
    const float t = ClipTime(*clip, time);
    const TrackSpan span = SpanOf(layer, *clip);
    const ClipCurve* curves = clip->curves.data();
    Track* tracks = tracks_.data();
    Vec3* pos = pos_.data();
    Quat* rot = rot_.data();
    Vec3* scale = scale_.data();
    // The weight is tested once, not per curve: a sampled value then goes straight to its bone.
    if (weight >= 1) {
        // At full weight the sample replaces the value, so whatever lower layers gave this bone is
        // lost.
        for (std::uint32_t k = span.begin; k < span.rotations; ++k)
            pos[tracks[k].bone] = SamplePositionFrom(curves[tracks[k].curve], t, tracks[k].cursor);
        for (std::uint32_t k = span.rotations; k < span.scales; ++k)
            rot[tracks[k].bone] = SampleRotationFrom(curves[tracks[k].curve], t, tracks[k].cursor);
        for (std::uint32_t k = span.scales; k < span.end; ++k)
            scale[tracks[k].bone] = SampleScaleFrom(curves[tracks[k].curve], t, tracks[k].cursor);
        return;
    }
    // Below full weight the sample is mixed in: at 0.25, three quarters of the lower layers' value
    // remain.
    for (std::uint32_t k = span.begin; k < span.rotations; ++k) {
        Vec3& p = pos[tracks[k].bone];
        p = glm::mix(p, SamplePositionFrom(curves[tracks[k].curve], t, tracks[k].cursor), weight);
    }
    for (std::uint32_t k = span.rotations; k < span.scales; ++k) {
        Quat& r = rot[tracks[k].bone];
        r = Blend(r, SampleRotationFrom(curves[tracks[k].curve], t, tracks[k].cursor), weight);
    }
    for (std::uint32_t k = span.scales; k < span.end; ++k) {
        Vec3& v = scale[tracks[k].bone];
        v = glm::mix(v, SampleScaleFrom(curves[tracks[k].curve], t, tracks[k].cursor), weight);
    }
}

// Samples a state's clip (or both motions of a blend) into the fade's arrays, stamping what it sets
// with the pass's mark.
void Animator::SampleMarked(int layer, int state, float time, bool from) {
    if (IsBlend(layer, state)) {
        const BlendPick p =
            PickMotions(c_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)]);
        const AnimationClip& a = c_->clips[static_cast<std::size_t>(p.a)];
        SampleClipMarked(layer, a, time * a.length, from, 1);
        // The second motion is skipped when its share is 0. Otherwise it is blended over the
        // first, which has just been stamped with this pass's mark.
        if (p.b >= 0 && p.f > 0) {
            const AnimationClip& b = c_->clips[static_cast<std::size_t>(p.b)];
            SampleClipMarked(layer, b, time * b.length, from, p.f);
        }
        return;
    }
    if (const AnimationClip* clip = ClipOf(layer, state)) SampleClipMarked(layer, *clip, time, from, 1);
}

// `share` below 1 blends the sample over what this pass already set (else over the layers below).
void Animator::SampleClipMarked(int layer, const AnimationClip& clip, float time, bool from, float share) {
    const float t = ClipTime(clip, time);
    const TrackSpan span = SpanOf(layer, clip);
    const ClipCurve* curves = clip.curves.data();
    // The old and the new state write to separate arrays, so ApplyFade can still reach both, and
    // the lower layers' pose in pos_, rot_ and scale_ stays untouched while sampling.
    std::vector<Vec3>& pos = from ? fromPos_ : layerPos_;
    std::vector<Quat>& rot = from ? fromRot_ : layerRot_;
    std::vector<Vec3>& scale = from ? fromScale_ : layerScale_;
    const bool whole = share >= 1;
    for (std::uint32_t k = span.begin; k < span.rotations; ++k) {
        Track& tr = tracks_[k];
        Marks& m = marks_[tr.bone];
        std::uint32_t& mark = from ? m.fromPos : m.toPos;
        const Vec3 v = SamplePositionFrom(curves[tr.curve], t, tr.cursor);
        // With the first motion at 2 and the second at 4 with a share of 0.25, the mark is found
        // current and the result is 2.5. If the first motion has no curve for this bone, the mark
        // is old and the mix starts from the layers below.
        pos[tr.bone] = whole ? v : glm::mix(mark == mark_ ? pos[tr.bone] : pos_[tr.bone], v, share);
        mark = mark_;
    }
    for (std::uint32_t k = span.rotations; k < span.scales; ++k) {
        Track& tr = tracks_[k];
        Marks& m = marks_[tr.bone];
        std::uint32_t& mark = from ? m.fromRot : m.toRot;
        const Quat v = SampleRotationFrom(curves[tr.curve], t, tr.cursor);
        rot[tr.bone] = whole ? v : Blend(mark == mark_ ? rot[tr.bone] : rot_[tr.bone], v, share);
        mark = mark_;
    }
    for (std::uint32_t k = span.scales; k < span.end; ++k) {
        Track& tr = tracks_[k];
        Marks& m = marks_[tr.bone];
        std::uint32_t& mark = from ? m.fromScale : m.toScale;
        const Vec3 v = SampleScaleFrom(curves[tr.curve], t, tr.cursor);
        scale[tr.bone] = whole ? v : glm::mix(mark == mark_ ? scale[tr.bone] : scale_[tr.bone], v, share);
        mark = mark_;
    }
}

// A layer in a cross-fade: each value either state sets goes from the old state's (or, where it
// sets none, the layers below) to the new state's (likewise) by the fade's progress.
void Animator::ApplyFade(int layer, const LayerState& L, float weight) {
    // Raising the mark makes all stamps of earlier fades stale at once, so nothing has to be
    // cleared between passes.
    ++mark_;
    SampleMarked(layer, L.from, L.fromTime, true);
    SampleMarked(layer, L.state, L.time, false);
    // The last step of a fade can overshoot its length, hence the clamp. A fade 0.1 into 0.4
    // seconds gives 0.25.
    const float f = std::clamp(L.fade / L.fadeLength, 0.0f, 1.0f);
    for (std::size_t b = 0; b < marks_.size(); ++b) {
        const Marks& m = marks_[b];
        if (m.fromPos == mark_ || m.toPos == mark_) {
            const Vec3& a = m.fromPos == mark_ ? fromPos_[b] : pos_[b];
            const Vec3& z = m.toPos == mark_ ? layerPos_[b] : pos_[b];
            // If only the old state moves the bone, to 2 over a 0 from below, a fade of 0.25 gives
            // 1.5, and a layer weight of 0.5 makes that 0.75. a and z may refer to pos_[b] itself,
            // but the right side is worked out before it is stored.
            pos_[b] = glm::mix(pos_[b], glm::mix(a, z, f), weight);
        }
        if (m.fromRot == mark_ || m.toRot == mark_) {
            const Quat& a = m.fromRot == mark_ ? fromRot_[b] : rot_[b];
            const Quat& z = m.toRot == mark_ ? layerRot_[b] : rot_[b];
            const Quat v = Blend(a, z, f);
            rot_[b] = weight >= 1 ? v : Blend(rot_[b], v, weight);
        }
        if (m.fromScale == mark_ || m.toScale == mark_) {
            const Vec3& a = m.fromScale == mark_ ? fromScale_[b] : scale_[b];
            const Vec3& z = m.toScale == mark_ ? layerScale_[b] : scale_[b];
            scale_[b] = glm::mix(scale_[b], glm::mix(a, z, f), weight);
        }
    }
}

// Starts from the rest pose each frame, so a bone no clip moves any more returns to rest and
// nothing builds up. Layers are then laid on in order, later ones over earlier ones.
void Animator::Pose() {
    const std::size_t n = bones_.size();
    if (n == 0) return;
    std::copy(restPos_.begin(), restPos_.end(), pos_.begin());
    std::copy(restRot_.begin(), restRot_.end(), rot_.begin());
    for (const std::uint32_t b : scaledBones_) scale_[b] = restScale_[b];
    for (int l = 0; l < LayerCount(); ++l) {
        const LayerState& L = layers_[static_cast<std::size_t>(l)];
        if (L.weight <= 0) continue;
        // The length is tested as well, because ApplyFade divides by it.
        if (L.from >= 0 && L.fadeLength > 0) {
            ApplyFade(l, L, L.weight);
        } else {
            ApplyState(l, L.state, L.time, L.weight);
        }
    }
    // Every collected bone is written, even one kept only as an ancestor, so a position or
    // rotation set on it by other code lasts until the next pose.
    for (std::size_t i = 0; i < n; ++i) {
        Transform& t = *transforms_[i];
        t.localPosition = pos_[i];
        t.localRotation = rot_[i];
    }
    // Only bones with a scale track are written; the scale of the others is left to whoever set
    // it.
    for (const std::uint32_t b : scaledBones_) transforms_[b]->localScale = scale_[b];
}

// Copies from rot_, so the new local rotation must be stored there first.
void Animator::WriteRotation(int bone) {
    const auto i = static_cast<std::size_t>(bone);
    transforms_[i]->localRotation = rot_[i];
}

// ---- IK ---------------------------------------------------------------------------------------
void Animator::RunIk() {
    if (!c_ || bones_.empty()) return;
    // Goals are set afresh by each pass: a component that stops setting one lets the limb go.
    for (IkGoalValues& g : ik_.goals) g.positionWeight = g.rotationWeight = 0;
    for (IkHintValues& h : ik_.hints) h.weight = 0;
    ik_.lookAt.weight = 0;
    const AnimatorController* playing = c_;
    for (int l = 0; l < LayerCount(); ++l) {
        // Components are asked for goals only on behalf of layers that have an IK pass. The goals
        // are shared by all layers, so one set later replaces an earlier one.
        if (!c_->layers[static_cast<std::size_t>(l)].ikPass) continue;
        for (std::size_t i = 0; i < Owner().Components().size(); ++i) {
            Component& c = *Owner().Components()[i];
            if (c.enabled()) c.OnAnimatorIK(l);
        }
        if (c_ != playing) return;
    }
    // Without a look-at or goal weight the pass ends before the world pose is worked out. A hint
    // alone does not count, since it only steers a limb that has a goal.
    bool any = ik_.lookAt.weight > 0;
    for (const IkGoalValues& g : ik_.goals) any = any || g.positionWeight > 0 || g.rotationWeight > 0;
    if (!any) return;
    // Every animator posed its rig before any IK pass ran, so the transforms this pass turns have
    // long left the cache: ask for them now, while the world pose is worked out.
    for (const Limb& l : limbs_) {
        if (l.upper < 0) continue;
        __builtin_prefetch(transforms_[static_cast<std::size_t>(l.upper)], 1);
        __builtin_prefetch(transforms_[static_cast<std::size_t>(l.lower)], 1);
    }
    // The look-at first: turning the chest carries the arms, which then reach from there.
    WorldPoseAndLookAt();
    SolveLimbs();
}

// Works out world poses for a run of the IK list. Parents come before their children there, so the
// runs must be computed in order: everything before `from` has to be done already.
void Animator::ComputeWorld(std::size_t from, std::size_t to) {
    const Transform& root = Owner().transform();
    const Vec3 rootPos = root.position();
    const Quat rootRot = root.rotation();
    const Vec3 rootScale = root.lossyScale();
    if (unitScale_ && rootScale == Vec3(1.0f)) {
        // Scales of 1 all the way down: the products with them are exact, so they are left out.
        for (std::size_t k = from; k < to; ++k) {
            const IkBone& ib = ikBones_[k];
            const auto i = static_cast<std::size_t>(ib.bone);
            const Vec3& pp = ib.parent < 0 ? rootPos : worldPos_[static_cast<std::size_t>(ib.parent)];
            const Quat& pr = ib.parent < 0 ? rootRot : worldRot_[static_cast<std::size_t>(ib.parent)];
            worldPos_[i] = pp + pose_math::Rotate(pr, pos_[i]);
            if (ib.needsRotation) worldRot_[i] = pose_math::Mul(pr, rot_[i]);
        }
        return;
    }
    for (std::size_t k = from; k < to; ++k) {
        const IkBone& ib = ikBones_[k];
        const auto i = static_cast<std::size_t>(ib.bone);
        const int p = ib.parent;
        const Vec3& pp = p < 0 ? rootPos : worldPos_[static_cast<std::size_t>(p)];
        const Quat& pr = p < 0 ? rootRot : worldRot_[static_cast<std::size_t>(p)];
        const Vec3& ps = p < 0 ? rootScale : worldScale_[static_cast<std::size_t>(p)];
        // The parent's scale stretches the offset before its rotation turns it. An unturned parent
        // at height 1 with scale 2 puts a child whose local height is 0.5 at 1 + 2 * 0.5 = 2.
        worldPos_[i] = pp + pose_math::Rotate(pr, ps * pos_[i]);
        if (!ib.needsRotation) continue;
        worldRot_[i] = pose_math::Mul(pr, rot_[i]);
        worldScale_[i] = ps * bones_[i].scale;
    }
}

namespace {
// Indexed by goal number, so the order must follow IkGoal; a swap would bend one limb toward
// another's hint.
constexpr IkHint kHintOf[4] = {IkHint::LeftElbow, IkHint::RightElbow, IkHint::LeftKnee, IkHint::RightKnee};
}

void Animator::SolveLimbs() {
    // The four limbs hang from bones none of them moves, so their chains are solved together.
    TwoBoneProblem problems[4];
    // Problems are packed without gaps, and this remembers which limb each belongs to.
    int solved[4] = {};
    int n = 0;
    for (int g = 0; g < 4; ++g) {
        const Limb& limb = limbs_[g];
        const IkGoalValues& goal = ik_.goals[g];
        // A limb with only a rotation goal needs no solving and is left to SolveLimb.
        if (limb.upper < 0 || goal.positionWeight <= 0) continue;
        TwoBoneProblem& p = problems[n];
        p.chain = {worldPos_[static_cast<std::size_t>(limb.upper)],
                   worldPos_[static_cast<std::size_t>(limb.lower)],
                   worldPos_[static_cast<std::size_t>(limb.end)]};
        // The weight moves the goal rather than the result: an end at 1 with a goal at 3 and a
        // weight of 0.25 reaches for 1.5.
        p.goal = p.chain.end * (1.0f - goal.positionWeight) + goal.position * goal.positionWeight;
        const IkHintValues& hint = ik_.hints[static_cast<int>(kHintOf[g])];
        p.hint = hint.position;
        p.hintWeight = hint.weight;
        solved[n++] = g;
    }
    TwoBoneTurn turns[4];
    SolveTwoBones(problems, n, turns);
    for (int g = 0, k = 0; g < 4; ++g) {
        // Walks the limbs and the packed answers side by side. If limbs 0 and 2 were solved, limb
        // 1 gets null and k stays on the answer for limb 2.
        const bool turned = k < n && solved[k] == g;
        SolveLimb(static_cast<IkGoal>(g), limbs_[g], turned ? &turns[k] : nullptr);
        if (turned) ++k;
    }
}

void Animator::SolveLimb(IkGoal goal, const Limb& limb, const TwoBoneTurn* turned) {
    const IkGoalValues& g = ik_.goals[static_cast<int>(goal)];
    if (limb.upper < 0 || (g.positionWeight <= 0 && g.rotationWeight <= 0)) return;
    const auto u = static_cast<std::size_t>(limb.upper);
    const auto m = static_cast<std::size_t>(limb.lower);
    const auto e = static_cast<std::size_t>(limb.end);
    if (turned) {
        const int parent = bones_[u].parent;
        const Quat parentRot =
            parent < 0 ? Owner().transform().rotation() : worldRot_[static_cast<std::size_t>(parent)];
        const TwoBoneTurn& turn = *turned;
        // Unit rotations stay unit here: each frame starts again from the clips, so no error builds up.
        // Nothing after the limb reads its joint and end positions, so they are not stored back.
        worldRot_[u] = pose_math::Mul(turn.root, worldRot_[u]);
        // The joint is first carried along by the upper bone's turn and then bent by its own, both
        // in world space, so the order of the factors matters.
        worldRot_[m] = pose_math::Mul(pose_math::Mul(turn.mid, turn.root), worldRot_[m]);
        // A local rotation is the world one with the parent's undone. The joint's line below uses
        // the upper bone's new world rotation, so it must come after the upper bone is turned.
        rot_[u] = pose_math::MulConj(parentRot, worldRot_[u]);
        rot_[m] = pose_math::MulConj(worldRot_[u], worldRot_[m]);
        // IK turns bones, it never moves them: the positions Pose wrote stand.
        WriteRotation(limb.upper);
        WriteRotation(limb.lower);
    }
    // The hand or foot turns with the bone it hangs from, so its own local rotation changes only
    // when its goal has a rotation.
    if (g.rotationWeight > 0) {
        // The end's world rotation was left out of the world pose; it follows the (turned) joint.
        worldRot_[e] = glm::slerp(worldRot_[m] * rot_[e], g.rotation, g.rotationWeight);
        // The conjugate of a unit quaternion is its inverse, so this takes the joint's world
        // rotation off again.
        rot_[e] = glm::conjugate(worldRot_[m]) * worldRot_[e];
        WriteRotation(limb.end);
    }
}

void Animator::WorldPoseAndLookAt() {
    const IkLookAtValues& look = ik_.lookAt;
    // Never more than half a turn; a clamp of 1 holds the head still.
    const float limit = (1.0f - look.clamp) * glm::pi<float>();
    // The cosine is worked out again only when the clamp changes. A clamp of 0.5 gives a limit of
    // a quarter turn, whose cosine is 0.
    if (look.clamp != cosLimitClamp_) {
        cosLimitClamp_ = look.clamp;
        cosLimit_ = std::cos(limit);
    }
    const auto turn = [&](int bone, float weight) {
        if (bone < 0 || weight <= 0) return;
        const auto b = static_cast<std::size_t>(bone);
        const Vec3 toTarget = look.position - worldPos_[b];
        const float distance = std::sqrt(pose_math::Dot(toTarget, toTarget));
        // A target on the bone itself gives no direction, and dividing by the distance would fail.
        if (distance < 1e-5f) return;
        const Vec3 facing = pose_math::Rotate(worldRot_[b], Vec3(0, 0, 1));
        const Vec3 dir = toTarget / distance;
        // Rounding can push the product of two unit vectors just past 1, where the inverse cosine
        // has no value.
        const float d = std::clamp(pose_math::Dot(facing, dir), -1.0f, 1.0f);
        Quat delta;
        const float share = look.weight * weight;
        // Directions almost opposite are left to the other branch, because they define no single
        // axis to turn about.
        if (d >= cosLimit_ && d > -1.0f + 1e-6f) {
            // Within the clamp: the turn between the two directions, with no angle to work out; a
            // share of it is the normalized blend from no turn (exact at a half, within a degree or
            // so elsewhere, and free of the inverse cosine and the sines).
            delta = two_bone_detail::TurnBetweenEqual(facing, dir, 1.0f);
            if (share < 1) {
                const float u = 1.0f - share;
                const Quat r(u + delta.w * share, delta.x * share, delta.y * share, delta.z * share);
                const float k = 1.0f / std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
                delta = Quat(r.w * k, r.x * k, r.y * k, r.z * k);
            }
        } else {
            const float full = std::acos(d);
            Vec3 axis = pose_math::Cross(facing, dir);
            const float axisLength = std::sqrt(pose_math::Dot(axis, axis));
            // Straight behind: turn about the bone's own up.
            axis = axisLength > 1e-6f ? axis / axisLength : worldRot_[b] * Vec3(0, 1, 0);
            // Past the clamp the turn stops at the limit before the weights apply: a target 120
            // degrees off with a limit of 90 and a share of 0.5 turns the bone by 45.
            const float angle = std::min(full, limit) * look.weight * weight;
            if (angle <= 0) return;
            const float half = 0.5f * angle;
            const float sine = std::sin(half);
            delta = Quat(std::cos(half), axis.x * sine, axis.y * sine, axis.z * sine);
        }
        const int p = bones_[b].parent;
        const Quat parentRot =
            p < 0 ? Owner().transform().rotation() : worldRot_[static_cast<std::size_t>(p)];
        // The world rotation is updated along with the local one, because the bones computed later
        // and the limbs start from it.
        worldRot_[b] = pose_math::Mul(delta, worldRot_[b]);
        rot_[b] = pose_math::MulConj(parentRot, worldRot_[b]);
        WriteRotation(bone);
    };
    // The chest turns part of the way first; the head then turns toward the target from where it
    // was carried.
    const int chest = humanBones_[static_cast<int>(HumanBone::Chest)] >= 0
                          ? humanBones_[static_cast<int>(HumanBone::Chest)]
                          : humanBones_[static_cast<int>(HumanBone::Spine)];
    // World poses are worked out once: in pre-order the chest's ancestors come before it and
    // what hangs from it after, so the chest turns between the two runs and its children follow.
    if (look.weight > 0 && look.body > 0 && chest >= 0) {
        // The first run ends with the chest, so its world pose is known before it turns; the
        // second run then starts from the turned chest.
        ComputeWorld(0, ikChestSplit_);
        // The chest gets half the body weight, so even a full look-at leaves part of the way to
        // the head.
        turn(chest, look.body * 0.5f);
        ComputeWorld(ikChestSplit_, ikBones_.size());
    } else {
        ComputeWorld(0, ikBones_.size());
    }
    // Comes last, so the head's share is measured from where the chest has carried it.
    if (look.weight > 0) turn(humanBones_[static_cast<int>(HumanBone::Head)], look.head);
}

}  // namespace platform
