/*
 * Pings an address and reports through a callback whether the reply was quick enough. Both public
 * calls start the StartPing routine, which waits frame by frame and passes the probe to
 * PingFinished for the verdict. Only CheckInternetConnection takes the busy flag, so CheckPing
 * calls may overlap it and each other.
 */
#include "services/CheckInternetPing_Varnok.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "reflect/Reflection.h"

namespace game {

CheckInternetPing_Varnok* CheckInternetPing_Varnok::_instance(const platform::Engine& engine) {
    return engine.published().Get<CheckInternetPing_Varnok>();
}

void CheckInternetPing_Varnok::Awake() {
    engine().published().Publish(*this, true);
}

void CheckInternetPing_Varnok::OnDestroy() {
    engine().published().Withdraw(*this);
}

void CheckInternetPing_Varnok::CheckInternetConnection(Action action) {
    if (busy) return;
    busy = true;
    StartRoutine(StartPing(connectionCheckAddress, std::move(action), true));
}

void CheckInternetPing_Varnok::CheckPing(const std::string& ip, Action action) {
    StartRoutine(StartPing(ip, std::move(action), false));
}

// The address and callback are taken by value because the routine outlives the call that started
// it.
platform::Routine CheckInternetPing_Varnok::StartPing(std::string ip, Action action, bool connectionCheck) {
    platform::Engine& engine = Owner().engine();
    const std::shared_ptr<platform::PingProbe> probe = engine.pinger().Send(ip);
    if (probe->unavailable) platform::Log::Error(probe->error);
    double waited = 0;
    while (!probe->isDone && waited < timeOut) {
        // Frame time unscaled: a paused game still gives up on a silent network.
        waited += engine.clock().unscaledDeltaTime;
        tempTime = static_cast<float>(waited);
        co_await platform::EndOfFrame();
    }
    PingFinished(*probe, waited, action, connectionCheck);
}

void CheckInternetPing_Varnok::PingFinished(const platform::PingProbe& p, double waited, const Action& action,
                                            bool connectionCheck) {
    // Both limits are exclusive: a 119 ms reply passes, 120 ms fails. With timeOut 1, a last frame
    // that lifts waited from 0.98 to 1.03 fails even if the reply arrived in it.
    const bool result = p.isDone && p.time >= 0 && waited < timeOut && p.time < kMaxReplyMs;
    // Only the connection check's own end frees it; a CheckPing ending meanwhile does not.
    if (connectionCheck) busy = false;
    tempTime = 0;
    // Called last, with busy already cleared, so the callback of a connection check can start the
    // next one.
    if (action) action(result, p);
}

void CheckInternetPing_Varnok::Describe(platform::TypeBuilder<CheckInternetPing_Varnok>& t) {
    t.Field("timeOut", &CheckInternetPing_Varnok::timeOut);
    t.Field("connectionCheckAddress", &CheckInternetPing_Varnok::connectionCheckAddress);
}

}  // namespace game
