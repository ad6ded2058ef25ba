#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ads/AdOutcome.h"

namespace platform {
class Engine;
}

namespace campus {

// The runner's --ad-outcome: what both local ad networks do with every video of a run.
//   earned               videos load and are watched to the end
//   closed               videos load; the viewer closes (skips) them before the reward
//   none                 no video ever loads
//   failed               videos load but fail to play
//   offline-then-online  loads fail for the first seconds, then videos load and are watched
const std::vector<std::string>& AdOutcomeNames();
std::optional<platform::AdOutcome> ParseAdOutcome(const std::string& name);
void ApplyAdOutcome(platform::Engine& engine, platform::AdOutcome outcome);

}  // namespace campus
