/*
 * Takes a component through waking, going live, leaving and destruction, keeping the engine's hook
 * lists, survivor record and routine scheduler in step with its flags. Enabling wakes it once,
 * then makes it live if its object is still active; disabling undoes only the live part. Timed
 * sequences and delayed calls both run as routines started in its name.
 */
#include "core/Component.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace platform {

Component::~Component() {
    // Most go with nothing to undo (a scene unload has switched them off already).
    if (!live_ && !(hooks_ & kTraitSurvivor) && routineHead_ == kNotListed && !destroyPending_) return;
    if (Engine* e = owner_ ? owner_->engineOrNull() : nullptr) {
        if (live_) e->Unregister(*this);
        if (hooks_ & kTraitSurvivor) e->ForgetSurvivor(*this);
        if (routineHead_ != kNotListed) e->routines().StopAllOf(*this);
        // The deferred-destroy list holds raw pointers, so an entry left here would dangle.
        if (destroyPending_) std::erase(e->destroyComponents_, this);
    }
}

Engine& Component::engine() const {
    return owner_->engine();
}

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (value) {
        if (owner_ && owner_->ActiveInHierarchy() && !destroyed_) {
            RunAwakeIfNeeded();
            // Awake is user code: it may disable this component, switch its object off, or toggle
            // it live already, which would otherwise register it twice.
            if (enabled_ && !live_ && owner_->ActiveInHierarchy()) BecomeLive();
        }
    } else if (live_) {
        LeaveLive();
    }
}

void Component::RunAwakeIfNeeded() {
    if (awake_) return;
    // Set before Awake runs, so a SetEnabled call from inside it cannot wake the component again.
    awake_ = true;
    if ((hooks_ & kTraitSurvivor) && !engine().AdmitSurvivor(*this)) {
        inert_ = true;
        return;
    }
    Awake();
}

void Component::RunOnDestroy() {
    if (!awake_ || inert_) return;
    OnDestroy();
    if (hooks_ & kTraitSurvivor) engine().ForgetSurvivor(*this);
}

void Component::BecomeLive() {
    if (inert_) return;
    // Flag and registration come before OnEnable, so a SetEnabled(false) inside it finds a live
    // component and unregisters it.
    live_ = true;
    engine().Register(*this);
    OnEnable();
}

void Component::LeaveLive() {
    live_ = false;
    engine().Unregister(*this);
    OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->ActiveInHierarchy() || destroyed_) {
        Log::Error("Timed sequence not started: " + (owner_ ? owner_->name : std::string("?")) +
                   " is inactive");
        return {};  // the routine's frame is destroyed with the argument, never having run
    }
    return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (routineHead_ != kNotListed) engine().routines().StopAllOf(*this, false);
}

void Component::EndAllSequences() {
    if (routineHead_ != kNotListed) engine().routines().StopAllOf(*this, true);
}

namespace {
// Both parameters are by value: the coroutine frame keeps them across the wait, after the caller
// has returned.
Routine CallAfter(double delay, std::function<void()> call) {
    co_await Wait(delay);
    call();
}
}  // namespace

RoutineHandle Component::InvokeAfter(double delay, std::function<void()> call) {
    if (!owner_ || destroyed_) return {};
    return engine().routines().Start(*this, CallAfter(delay, std::move(call)), false);
}

}  // namespace platform
