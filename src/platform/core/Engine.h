#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneObject.h"
#include "core/Scheduler.h"

namespace platform {

class SettingsStore;

// The engine's clock. Game time follows the time scale; real time does not.
struct Clock {
    double realTime = 0;
    double time = 0;  // game time
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int maxFixedStepsPerFrame = 8;
    double fixedTime = 0;  // game time consumed by fixed steps
    std::uint64_t frameCount = 0;
};

// Owns the world (the root objects), drives frames and physics steps, and keeps the services the
// engine provides to components. Single-threaded; one engine is current at a time.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // One frame of `dt` real seconds, in the documented order.
    void Tick(double dt);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& routines() { return scheduler_; }

    // A new empty root object, active at once.
    SceneObject& CreateObject(std::string name);
    // Takes a tree built outside the world and activates it.
    SceneObject& AddRoot(std::unique_ptr<SceneObject> root);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    // A root or descendant by path from the world's roots ("HUD/Pause"); nullptr when absent.
    SceneObject* Find(std::string_view path) const;

    // Deferred to the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Destroys now every root not marked to survive (their sequences end with them).
    void DestroyAllButSurvivors();
    // Runs `load` at the end of the frame (after deferred destroys); a later request replaces it.
    void RequestSceneLoad(std::function<void()> load);
    bool SceneLoadPending() const { return static_cast<bool>(pendingLoad_); }

    // The settings store; an in-memory one unless the application sets a file store.
    SettingsStore& Settings();
    void SetSettings(std::unique_ptr<SettingsStore> store);

    // Engine systems (physics, animators) hook into the frame here.
    enum class Phase { FixedStep, AfterLateUpdate, FrameStart };
    void AddSystem(Phase phase, std::function<void()> step);

  private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;

    struct HookList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    void Register(Component& c);
    void Unregister(Component& c);
    void AddTo(int list, Component& c);
    void RemoveFrom(int list, Component& c);
    void Compact(int list);
    void RunDestroys();
    void RunSystems(Phase phase);
    void DestroyNow(SceneObject& object);
    void Release(SceneObject& object);
    void RunOnDestroy(SceneObject& object);

    Clock clock_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    HookList lists_[4];  // start, update, fixed, late
    std::vector<SceneObject*> destroyObjects_;
    std::vector<SceneObject*> unloadList_;  // scratch of DestroyAllButSurvivors, kept for its capacity
    std::vector<Component*> destroyComponents_;
    std::function<void()> pendingLoad_;
    std::unique_ptr<SettingsStore> settings_;
    std::vector<std::function<void()>> systems_[3];
    Engine* previous_ = nullptr;
};

}  // namespace platform
