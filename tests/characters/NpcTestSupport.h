#pragma once
// A floor with a navigation mesh, and non-player characters on it with an animator whose "Idle"
// and "Run" bools the tests read.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "device/TempFolder.h"
#include "nav/NavAgent.h"
#include "nav/NavigationArea.h"
#include "nav/NavigationMesh.h"
#include "physics/Collider.h"
#include "scene/AssetCache.h"

namespace npc_test {

using platform::Vec3;

inline constexpr const char* kController = R"({
  "parameters": [ { "name": "Idle", "type": "Bool" }, { "name": "Run", "type": "Bool" }, { "name": "Speed", "type": "Float" } ],
  "clips": [ { "name": "Stand", "length": 1 } ],
  "layers": [ { "name": "Base", "ikPass": true, "states": [ { "name": "Stand", "clip": "Stand" } ] } ] })";

// A rider on a bicycle: the rider's "speed" and the bicycle's two states in one controller.
inline constexpr const char* kCycleController = R"({
  "parameters": [ { "name": "speed", "type": "Float" } ],
  "clips": [ { "name": "Still", "length": 1 }, { "name": "Pedal", "length": 1 } ],
  "layers": [ { "name": "Base", "ikPass": true,
    "states": [ { "name": "CycleIdle", "clip": "Still" }, { "name": "CycleMove", "clip": "Pedal" } ] } ] })";

class NpcWorld {
  public:
    explicit NpcWorld(platform::Engine& engine) : engine_(engine) {
        std::filesystem::create_directory(folder_.path() / "animators");
        std::ofstream(folder_.path() / "animators/npc.json") << kController;
        std::ofstream(folder_.path() / "animators/cycle.json") << kCycleController;
        engine.SetContentRoot(folder_.path().string());
        platform::SceneObject& level = engine.CreateObject("Level");
        platform::SceneObject& floor = level.CreateChild("Floor");
        floor.transform().localPosition = Vec3(0, -0.1f, 0);
        floor.AddComponent<platform::BoxCollider>().size = Vec3(40, 0.2f, 40);
        floor.AddComponent<platform::NavigationArea>();
        level.AddComponent<platform::NavigationMesh>();
        level_ = &level;
    }

    // A box the mesh is carved round, centred at `at` on the floor; the mesh is built again.
    void Obstacle(Vec3 at, Vec3 size) {
        platform::SceneObject& o = level_->CreateChild("Obstacle");
        o.transform().localPosition = at + Vec3(0, size.y / 2, 0);
        o.AddComponent<platform::BoxCollider>().size = size;
        o.AddComponent<platform::NavigationArea>().walkable = false;
        level_->GetComponent<platform::NavigationMesh>()->Rebuild();
    }

    // A character at `at` with an agent and an animator, the behaviour T added last.
    template <class T>
    T& Character(const std::string& name, Vec3 at) {
        platform::SceneObject& o = engine_.CreateObject(name);
        o.transform().localPosition = at;
        o.AddComponent<platform::NavAgent>();
        auto& animator = o.AddComponent<platform::Animator>();
        animator.SetController(engine_.assets().Load<platform::AnimatorController>("animators/npc.json"));
        return o.AddComponent<T>();
    }

    static bool Bool(const platform::Animator& a, const char* name) { return a.GetBool(a.ParameterId(name)); }

  private:
    platform::Engine& engine_;
    platform::TempFolder folder_;
    platform::SceneObject* level_ = nullptr;
};

}  // namespace npc_test
