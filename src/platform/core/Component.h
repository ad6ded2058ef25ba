#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>

#include "core/BlockPool.h"
#include "core/Routine.h"

namespace platform {

class SceneObject;
class Transform;
class Collider;
class Engine;

// Which per-frame hooks a component type overrides. The engine only calls the hooks a type has, so
// passive components cost nothing per frame.
enum HookBits : std::uint8_t {
    kHookStart = 1 << 0,
    kHookUpdate = 1 << 1,
    kHookFixedUpdate = 1 << 2,
    kHookLateUpdate = 1 << 3,
    // Not a hook: the type survives scene loads (one of it at a time).
    kTraitSurvivor = 1 << 4,
    // Not per frame: the type has an OnDestroy, so a scene unload must call it before any memory goes.
    kHookOnDestroy = 1 << 5,
};

// A behaviour attached to a scene object. Owned by its object; lives as long as it.
//
// A type whose object must outlive scene loads (a sound controller, an ad controller) says so once:
//     static constexpr bool kSurvivesSceneLoads = true;
// The engine keeps the first live one of each such type and marks its object to survive; a later
// one (the next scene's copy) stays inert: it never wakes, is never enabled and goes with its scene.
class Component : public PooledBlocks {
  public:
    Component() = default;
    // A copy (Instantiate) takes the authored state only: the engine bookkeeping starts fresh.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& Owner() const { return *owner_; }
    // The engine of the owner's world (the owner must have joined one).
    Engine& engine() const;
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Awake has run, the component is enabled and its object is active in the hierarchy.
    bool IsLive() const { return live_; }

    // Timed sequences. A sequence starts running at once, until its first wait. Starting one on a
    // component whose object is inactive logs an error and runs nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    // Ends the component's timed sequences (not its delayed calls).
    void StopAllRoutines();
    // Calls `call` after `delay` seconds of game time. Unlike a timed sequence it goes on while the
    // object is switched off, and ends only with the component. Stop it with StopRoutine.
    RoutineHandle InvokeAfter(double delay, std::function<void()> call);

    // Called each time the component goes live (enabled, its object active in a world), before
    // OnEnable: for what must hold from the moment it can be shown, however it was made.
    virtual void GoingLive() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnAnimatorIK(int /*layer*/) {}

    std::uint8_t hooks() const { return hooks_; }

  private:
    friend class SceneObject;
    friend class Engine;
    friend class Scheduler;
    friend class HookList;

    void RunAwakeIfNeeded();
    void RunOnDestroy();     // OnDestroy when it woke, and the survivor place given up
    void EndAllSequences();  // sequences and delayed calls, when the component goes
    void BecomeLive();
    void LeaveLive();

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool inert_ = false;           // a second survivor of its type
    bool destroyPending_ = false;  // waits in the engine's deferred-destroy list
    std::uint8_t hooks_ = 0;
    // Positions in the engine's hook lists (start, update, fixed, late); kNotListed when absent.
    static constexpr std::uint32_t kNotListed = 0xffffffffu;
    std::uint32_t listIndex_[4] = {kNotListed, kNotListed, kNotListed, kNotListed};
    // Head of this component's timed sequences in the scheduler (an intrusive list).
    std::uint32_t routineHead_ = kNotListed;
    // When it last went live: the hook lists call components in this order.
    std::uint64_t liveTicket_ = 0;
};

// The hooks that T overrides, read off the types of its member pointers: a type that declares its
// own Update has `&T::Update` of type `void (T::*)()` rather than `void (Component::*)()`.
template <class T>
constexpr std::uint8_t HookMaskOf() {
    std::uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>) m |= kHookOnDestroy;
    if constexpr (requires { T::kSurvivesSceneLoads; }) {
        if (T::kSurvivesSceneLoads) m |= kTraitSurvivor;
    }
    return m;
}

}  // namespace platform
