// Animating 200 characters (a 20-bone rig, two layers, IK on every limb and the head) in one
// engine frame, against sampling the same keyframe curves bare into a pose buffer: the ratio is
// what the state machines, the layer and cross-fade blending, the transform writes and the IK pass
// cost on top of the sampling itself. A steady frame allocates nothing.
//
//   ./build/bench/bench_anim --benchmark_min_time=2
#include <benchmark/benchmark.h>

#include "support/CountingNew.h"
#include "support/Paired.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "anim/Animator.h"
#include "anim/Animators.h"
#include "anim/ClipSampling.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "device/TempFolder.h"
#include "game/ComponentTypes.h"
#include "reflect/Reflection.h"
#include "scene/AssetCache.h"

using bench_support::CountingWindow;

namespace {
using bench_support::Compare;
using bench_support::Median;
using platform::Animator;
using platform::AnimatorController;
using platform::Engine;
using platform::IkGoal;
using platform::IkHint;
using platform::SceneObject;
using platform::Vec3;

constexpr int kCharacters = 200;
constexpr double kFrame = 1.0 / 60;

// ---- the characters ----------------------------------------------------------------------------
// Twenty bones: a spine of five, two arms and two legs of three, a toe on each foot and a head top.
void BuildRig(SceneObject& root) {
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
    head.CreateChild("HeadTop").transform().localPosition = Vec3(0, 0.2f, 0);
    for (const char* side : {"L", "R"}) {
        const float x = std::string(side) == "L" ? -0.2f : 0.2f;
        SceneObject& upper = chest.CreateChild(std::string("UpperArm") + side);
        upper.transform().localPosition = Vec3(x, 0.1f, 0);
        SceneObject& lower = upper.CreateChild(std::string("LowerArm") + side);
        lower.transform().localPosition = Vec3(0, -0.3f, 0);
        lower.CreateChild(std::string("Hand") + side).transform().localPosition = Vec3(0, -0.3f, 0);
        SceneObject& thigh = hips.CreateChild(std::string("UpperLeg") + side);
        thigh.transform().localPosition = Vec3(x * 0.5f, -0.05f, 0);
        SceneObject& shin = thigh.CreateChild(std::string("LowerLeg") + side);
        shin.transform().localPosition = Vec3(0, -0.45f, 0);
        SceneObject& foot = shin.CreateChild(std::string("Foot") + side);
        foot.transform().localPosition = Vec3(0, -0.45f, 0);
        foot.CreateChild(std::string("Toes") + side).transform().localPosition = Vec3(0, -0.05f, 0.1f);
    }
}

const char* kBones[] = {"Hips",      "Torso", "Chest",     "Neck",      "Head",  "HeadTop",   "UpperArmL",
                        "LowerArmL", "HandL", "UpperArmR", "LowerArmR", "HandR", "UpperLegL", "LowerLegL",
                        "FootL",     "ToesL", "UpperLegR", "LowerLegR", "FootR", "ToesR"};

// Five keys a second, each bone turning a little differently.
std::string Curve(const std::string& target, float amplitude, int phase) {
    std::string keys;
    for (int k = 0; k <= 4; ++k) {
        const float a = amplitude * static_cast<float>(((k + phase) % 4) - 1.5);
        keys += (k ? ", " : "") + std::string("{ \"time\": ") + std::to_string(k * 0.25) + ", \"value\": [" +
                std::to_string(a) + ", " + std::to_string(a * 0.5f) + ", 0] }";
    }
    return "{ \"target\": \"" + target + "\", \"keys\": [ " + keys + " ] }";
}

// Base: Walk (every bone turns, the hips also bob) and Run, cross-faded on Speed. Upper: a wave of
// the upper body at half weight, masked to it.
std::string ControllerJson() {
    std::string walk, run, wave;
    for (int i = 0; i < 20; ++i) {
        walk += (i ? ", " : "") + Curve(kBones[i], 10, i);
        run += (i ? ", " : "") + Curve(kBones[i], 20, i + 1);
    }
    walk += R"(, { "target": "Hips", "property": "Position", "keys": [ { "time": 0, "value": [0, 1, 0] },
        { "time": 0.5, "value": [0, 1.05, 0] }, { "time": 1, "value": [0, 1, 0] } ] })";
    // The overlay is an upper-body layer, as the characters' second layers are authored.
    const char* upper[] = {"Torso",     "Chest", "Neck",      "Head",      "UpperArmL",
                           "LowerArmL", "HandL", "UpperArmR", "LowerArmR", "HandR"};
    for (int i = 0; i < 10; ++i) wave += (i ? ", " : "") + Curve(upper[i], 30, i);
    return R"({ "parameters": [ { "name": "Speed", "type": "Float" } ],
      "clips": [ { "name": "Walk", "length": 1, "loop": true, "curves": [ )" +
           walk + R"( ] },
                 { "name": "Run", "length": 1, "loop": true, "curves": [ )" +
           run + R"( ] },
                 { "name": "Wave", "length": 1, "loop": true, "curves": [ )" +
           wave + R"( ] } ],
      "layers": [
        { "name": "Base", "ikPass": true, "states": [
          { "name": "Walk", "clip": "Walk", "transitions": [ { "to": "Run", "duration": 0.3,
            "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.5 } ] } ] },
          { "name": "Run", "clip": "Run", "transitions": [ { "to": "Walk", "duration": 0.3,
            "conditions": [ { "parameter": "Speed", "mode": "Less", "threshold": 0.5 } ] } ] } ] },
        { "name": "Upper", "weight": 0.5,
          "mask": ["Torso", "Chest", "Neck", "Head", "UpperArmL", "LowerArmL", "HandL", "UpperArmR", "LowerArmR", "HandR"],
          "states": [ { "name": "Wave", "clip": "Wave" } ] } ] })";
}

// Sets both hands, both feet with their hints, and the look-at, every IK pass.
struct Poser : platform::Component {
    Vec3 target{0.0f};
    void OnAnimatorIK(int) override {
        Animator& a = *animator;
        const Vec3 base = Owner().transform().position();
        a.SetGoalPosition(IkGoal::LeftHand, base + Vec3(-0.3f, 1.2f, 0.3f));
        a.SetGoalPositionWeight(IkGoal::LeftHand, 1);
        a.SetGoalPosition(IkGoal::RightHand, base + Vec3(0.3f, 1.2f, 0.3f));
        a.SetGoalPositionWeight(IkGoal::RightHand, 1);
        a.SetHintPosition(IkHint::LeftElbow, base + Vec3(-0.6f, 1.2f, -0.3f));
        a.SetHintWeight(IkHint::LeftElbow, 0.5f);
        a.SetGoalPosition(IkGoal::LeftFoot, base + Vec3(-0.1f, 0.1f, 0.1f));
        a.SetGoalPositionWeight(IkGoal::LeftFoot, 0.8f);
        a.SetGoalPosition(IkGoal::RightFoot, base + Vec3(0.1f, 0.1f, -0.1f));
        a.SetGoalPositionWeight(IkGoal::RightFoot, 0.8f);
        a.SetHintPosition(IkHint::RightKnee, base + Vec3(0.1f, 0.5f, 1));
        a.SetHintWeight(IkHint::RightKnee, 1);
        a.SetLookAtPosition(target);
        a.SetLookAtWeight(1, 0.3f);
    }
    Animator* animator = nullptr;
};

struct Crowd {
    Engine engine;
    platform::TempFolder folder{"campus-bench-anim"};
    std::shared_ptr<const AnimatorController> controller;
    std::vector<Animator*> animators;

    Crowd() {
        game::RegisterComponentTypes();
        std::filesystem::create_directory(folder.path() / "animators");
        std::ofstream(folder.path() / "animators/crowd.json") << ControllerJson();
        engine.SetContentRoot(folder.path().string());
        controller = engine.assets().Load<AnimatorController>("animators/crowd.json");
        for (int i = 0; i < kCharacters; ++i) {
            SceneObject& o = engine.CreateObject("Character" + std::to_string(i));
            o.transform().localPosition = Vec3(static_cast<float>(i % 20), 0, static_cast<float>(i / 20));
            BuildRig(o);
            Poser& p = o.AddComponent<Poser>();
            Animator& a = o.AddComponent<Animator>();
            a.SetController(controller);
            p.animator = &a;
            p.target = Vec3(10, 1.6f, 10);
            animators.push_back(&a);
        }
        // Half the crowd runs, so cross-fades run too; then into the steady state.
        for (int i = 0; i < kCharacters; i += 2)
            animators[static_cast<std::size_t>(i)]->SetFloat("Speed", 1.0f);
        for (int f = 0; f < 120; ++f) engine.Tick(kFrame);
    }
};

// The curves the animator samples in a frame: both base clips while fading, else one, plus the
// overlay's. In the steady state that is the playing base clip and the wave.
struct BareSampler {
    const AnimatorController& c;
    std::vector<Vec3> pos = std::vector<Vec3>(32, Vec3(0.0f));
    std::vector<platform::Quat> rot = std::vector<platform::Quat>(32, platform::Quat(1, 0, 0, 0));
    float time = 0;
    void Sample(const platform::AnimationClip& clip) {
        const float t = platform::ClipTime(clip, time);
        for (std::size_t i = 0; i < clip.curves.size(); ++i) {
            const platform::ClipCurve& curve = clip.curves[i];
            if (curve.property == platform::CurveProperty::Position) {
                pos[i] = platform::SamplePosition(curve, t);
            } else {
                rot[i] = platform::SampleRotation(curve, t);
            }
        }
    }
    void Frame() {
        time += static_cast<float>(kFrame);
        for (int i = 0; i < kCharacters; ++i) {
            Sample(c.clips[static_cast<std::size_t>(1 - i % 2)]);  // Run or Walk, as the crowd plays them
            Sample(c.clips[2]);
        }
        benchmark::DoNotOptimize(pos.data());
        benchmark::DoNotOptimize(rot.data());
    }
};

void BM_AnimateCrowd_vs_BareSampling(benchmark::State& state) {
    Crowd crowd;
    BareSampler bare{*crowd.controller};
    Compare(
        state, 10, [&] { crowd.engine.Tick(kFrame); }, [&] { bare.Frame(); });
    std::uint64_t allocations = 0;
    {
        CountingWindow window;
        for (int f = 0; f < 600; ++f) crowd.engine.Tick(kFrame);
        allocations = window.Count();
    }
    state.counters["allocations_in_600_frames"] = static_cast<double>(allocations);
    state.counters["characters"] = kCharacters;
}
BENCHMARK(BM_AnimateCrowd_vs_BareSampling)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
