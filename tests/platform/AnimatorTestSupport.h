#pragma once
// Shared by the animator tests: controllers written as JSON text into a scratch content folder and
// read through the asset loader, a probe component that records what the animator calls on it,
// and a small humanoid rig of nested children.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "anim/StateBehaviour.h"
#include "device/TempFolder.h"
#include "reflect/Reflection.h"
#include "scene/AssetCache.h"

namespace animator_test {

using platform::Animator;
using platform::AnimatorController;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

// Records clip events, state entries and exits, and IK calls; sets IK goals through `ik`.
class Probe : public platform::Component, public platform::StateBehaviour {
  public:
    struct Call {
        std::string what;  // "Step", "enter Cheer", "exit Cheer", "ik 0"
        float arg = 0;
        std::uint64_t frame = 0;
    };
    std::vector<Call> calls;
    std::function<void(Animator&, int)> ik;

    void Step(float v) { Record("Step", v); }
    void Other(float v) { Record("Other", v); }
    void OnStateEnter(Animator&, const platform::StateInfo& s) override {
        Record("enter " + std::string(s.name), 0);
    }
    void OnStateExit(Animator&, const platform::StateInfo& s) override {
        Record("exit " + std::string(s.name), 0);
    }
    void OnAnimatorIK(int layer) override {
        Record("ik " + std::to_string(layer), 0);
        if (ik) ik(*Owner().GetComponent<Animator>(), layer);
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what ? 1 : 0;
        return n;
    }
    std::vector<std::uint64_t> FramesOf(const std::string& what) const {
        std::vector<std::uint64_t> out;
        for (const Call& c : calls) {
            if (c.what == what) out.push_back(c.frame);
        }
        return out;
    }
    static void Describe(platform::TypeBuilder<Probe>& t) {
        t.Method<&Probe::Step>("Step");
        t.Method<&Probe::Other>("Other");
    }

  private:
    void Record(std::string what, float arg) {
        calls.push_back({std::move(what), arg, platform::Engine::Current().clock().frameCount});
    }
};

inline void RegisterProbe() {
    // Once per process: controllers keep pointers to the registered type.
    static const bool once = [] {
        platform::TypeRegistry::Instance().Register<Probe>("AnimatorProbe");
        return true;
    }();
    (void)once;
}

// Hips > Torso > Chest > (Neck > Head, UpperArmL > LowerArmL > HandL, UpperArmR > ...), and
// Hips > UpperLegL > LowerLegL > FootL, ... Arms hang down 0.3 m a bone, legs 0.45 m.
inline void BuildRig(SceneObject& root) {
    SceneObject& hips = root.CreateChild("Hips");
    hips.transform().localPosition = Vec3(0, 1, 0);
    SceneObject& torso = hips.CreateChild("Torso");
    torso.transform().localPosition = Vec3(0, 0.2f, 0);
    SceneObject& chest = torso.CreateChild("Chest");
    chest.transform().localPosition = Vec3(0, 0.2f, 0);
    SceneObject& neck = chest.CreateChild("Neck");
    neck.transform().localPosition = Vec3(0, 0.15f, 0);
    SceneObject& head = neck.CreateChild("Head");
    head.transform().localPosition = Vec3(0, 0.1f, 0);
    for (const char* side : {"L", "R"}) {
        const float x = std::string(side) == "L" ? -0.2f : 0.2f;
        SceneObject& upper = chest.CreateChild(std::string("UpperArm") + side);
        upper.transform().localPosition = Vec3(x, 0.1f, 0);
        SceneObject& lower = upper.CreateChild(std::string("LowerArm") + side);
        lower.transform().localPosition = Vec3(0, -0.3f, 0);
        SceneObject& hand = lower.CreateChild(std::string("Hand") + side);
        hand.transform().localPosition = Vec3(0, -0.3f, 0);
        SceneObject& thigh = hips.CreateChild(std::string("UpperLeg") + side);
        thigh.transform().localPosition = Vec3(x * 0.5f, -0.05f, 0);
        SceneObject& shin = thigh.CreateChild(std::string("LowerLeg") + side);
        shin.transform().localPosition = Vec3(0, -0.45f, 0);
        SceneObject& foot = shin.CreateChild(std::string("Foot") + side);
        foot.transform().localPosition = Vec3(0, -0.45f, 0);
    }
}

class AnimatorFixture : public testing_support::EngineFixture {
  protected:
    AnimatorFixture() {
        RegisterProbe();
        std::filesystem::create_directory(folder_.path() / "animators");
        engine().SetContentRoot(folder_.path().string());
        frameTime = 1.0 / 64;  // exact in binary, so state times land on authored times
    }

    // Writes `json` as animators/<name>.json and reads it through the loader.
    std::shared_ptr<const AnimatorController> Controller(const std::string& json,
                                                         const std::string& name = "test") {
        const std::string path = "animators/" + name + ".json";
        std::ofstream(folder_.path() / path) << json;
        engine().assets().Clear();
        return engine().assets().Load<AnimatorController>(path);
    }

    // A character with the rig, a probe and an animator playing `json`.
    Animator& Character(const std::string& json, const std::string& name = "Player") {
        SceneObject& o = engine().CreateObject(name);
        BuildRig(o);
        probe = &o.AddComponent<Probe>();
        Animator& a = o.AddComponent<Animator>();
        a.SetController(Controller(json));
        return a;
    }

    Probe* probe = nullptr;
    platform::TempFolder folder_{"campus-animator"};
};

}  // namespace animator_test
