/*
 * Maps the words of the ad option to outcomes and sets the chosen one on the engine's ad
 * simulators. The listing and the parser read the same table, so a name that is listed is also
 * accepted.
 */
#include "AdOptions.h"

#include <utility>

#include "ads/RewardedVideoSimulator.h"
#include "ads/SecondVideoSimulator.h"
#include "core/Engine.h"

namespace campus {

namespace {
const std::pair<const char*, platform::AdOutcome> kOutcomes[] = {
    {"earned", platform::AdOutcome::Earned},
    {"closed", platform::AdOutcome::ClosedEarly},
    {"none", platform::AdOutcome::NotReady},
    {"failed", platform::AdOutcome::Failed},
    {"offline-then-online", platform::AdOutcome::OfflineThenOnline},
};
}  // namespace

const std::vector<std::string>& AdOutcomeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, outcome] : kOutcomes) out.emplace_back(name);
        return out;
    }();
    return names;
}

// The match is exact and case-sensitive: "Earned" or an empty name gives nullopt.
std::optional<platform::AdOutcome> ParseAdOutcome(const std::string& name) {
    for (const auto& [n, outcome] : kOutcomes) {
        if (name == n) return outcome;
    }
    return std::nullopt;
}

void ApplyAdOutcome(platform::Engine& engine, platform::AdOutcome outcome) {
    // Either simulator may be null and is then skipped.
    if (auto* primary = engine.adSimulator()) primary->SetOutcome(outcome);
    if (auto* second = engine.secondAdSimulator()) second->SetOutcome(outcome);
}

}  // namespace campus
