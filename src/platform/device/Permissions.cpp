/*
 * Answers permission requests from a map of preset answers, granting whatever has no entry, and
 * logs each result.
 */
#include "device/Permissions.h"

#include "core/Log.h"

namespace platform {

Permissions::State Permissions::Request(const std::string& permission) {
    const auto it = answers_.find(permission);
    const State state = it == answers_.end() ? State::Granted : it->second;
    Log::Info("Permission " + permission + ": " + Name(state));
    return state;
}

const char* Permissions::Name(State state) {
    switch (state) {
        case State::Denied:
            return "Denied";
        case State::Granted:
            return "Granted";
        case State::ShouldAsk:
            return "ShouldAsk";
    }
    // Reached only for a value outside the three enumerators, which a cast can produce.
    return "Denied";
}

}  // namespace platform
