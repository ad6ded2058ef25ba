#include "mission/DelayStart.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"

namespace game {
namespace {

// Owns the delayed calls of every DelayStart in the scene. A plain root of the world: it goes
// with the scene, and its calls with it.
class DelayedCallRunner : public platform::Component {};

constexpr const char* kRunnerName = "DelayStart calls";

platform::Component& Runner() {
    platform::Engine& engine = platform::Engine::Current();
    platform::SceneObject* object = engine.Find(kRunnerName);
    if (!object) object = &engine.CreateObject(kRunnerName);
    if (auto* runner = object->GetComponent<DelayedCallRunner>()) return *runner;
    return object->AddComponent<DelayedCallRunner>();
}

// True while this object or one above it is being destroyed. The world goes one root at a time,
// so the trigger may already be gone when this is switched off on the way out.
bool GoingAway(const platform::SceneObject& object) {
    for (const platform::SceneObject* o = &object; o; o = o->Parent()) {
        if (o->IsDestroyed()) return true;
    }
    return false;
}

platform::Routine TriggerOnAfter(DelayStart* self, double delay) {
    co_await platform::Wait(delay);
    self->TriggerOn();
}

}  // namespace

void DelayStart::TriggerOn() {
    if (_trigger) _trigger->SetActive(true);
}

void DelayStart::OnEnable() {
    auto& routines = platform::Engine::Current().routines();
    std::erase_if(pending_, [&](platform::RoutineHandle h) { return !routines.IsRunning(h); });
    pending_.push_back(Runner().StartRoutine(TriggerOnAfter(this, kDelay)));
}

void DelayStart::OnDisable() {
    if (_trigger && !GoingAway(Owner())) _trigger->SetActive(false);
}

void DelayStart::OnDestroy() {
    if (platform::Engine* engine = platform::Engine::CurrentOrNull()) {
        for (const platform::RoutineHandle h : pending_) engine->routines().Stop(h);
    }
    pending_.clear();
}

void DelayStart::Describe(platform::TypeBuilder<DelayStart>& t) {
    t.Field("_trigger", &DelayStart::_trigger);
    t.Method("TriggerOn", &DelayStart::TriggerOn);
}

}  // namespace game
