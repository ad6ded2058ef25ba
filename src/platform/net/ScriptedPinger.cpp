/*
 * Replays scripted ping answers: Send queues one if the address has a script, and Poll completes
 * it when due.
 */
#include "net/ScriptedPinger.h"

namespace platform {

std::shared_ptr<PingProbe> ScriptedPinger::Send(const std::string& ip) {
    ++sent_;
    auto probe = std::make_shared<PingProbe>();
    probe->ip = ip;
    // The delay counts from the time of the last Poll: after Poll(2.0), a delay of 0.5 falls due
    // at 2.5.
    if (auto it = replies_.find(ip); it != replies_.end())
        pending_.push_back({probe, now_ + it->second.afterSeconds, it->second.reportedMs});
    return probe;
}

void ScriptedPinger::Poll(double realTime) {
    now_ = realTime;
    std::erase_if(pending_, [&](Pending& p) {
        if (p.dueAt > now_) return false;
        p.probe->time = p.reportedMs;
        p.probe->isDone = true;
        return true;
    });
}

}  // namespace platform
