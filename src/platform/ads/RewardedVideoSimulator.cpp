#include "ads/RewardedVideoSimulator.h"

namespace platform {
namespace {
struct SimulatorState {
    RewardedVideoSimulator::Outcome outcome = RewardedVideoSimulator::Outcome::Earned;
    bool initialized = false;
    bool loaded = false;
    int shown = 0;
};

SimulatorState& State() {
    static SimulatorState state;
    return state;
}
}  // namespace

void RewardedVideoSimulator::SetOutcome(Outcome outcome) {
    State().outcome = outcome;
}
RewardedVideoSimulator::Outcome RewardedVideoSimulator::outcome() {
    return State().outcome;
}
void RewardedVideoSimulator::Initialize(const std::string& /*appId*/) {
    State().initialized = true;
}
bool RewardedVideoSimulator::initialized() {
    return State().initialized;
}

void RewardedVideoSimulator::Load(const std::string& /*adUnitId*/) {
    if (State().outcome != Outcome::NotReady) State().loaded = true;
}

bool RewardedVideoSimulator::IsLoaded() {
    return State().loaded;
}

bool RewardedVideoSimulator::Show(const Callbacks& callbacks) {
    SimulatorState& s = State();
    if (!s.loaded) return false;
    s.loaded = false;
    ++s.shown;
    // Copies: a callback may load the next video or drop the caller's callbacks.
    const Callbacks run = callbacks;
    if (s.outcome == Outcome::Earned && run.onEarned) run.onEarned();
    if (run.onClosed) run.onClosed();
    return true;
}

int RewardedVideoSimulator::shownCount() {
    return State().shown;
}

void RewardedVideoSimulator::Reset() {
    State() = {};
}

}  // namespace platform
