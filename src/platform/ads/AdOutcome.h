#pragma once

namespace platform {

// What the local ad networks do with the next videos, set by a test or the runner.
enum class AdOutcome {
    Earned,             // the video loads and is watched to the end
    ClosedEarly,        // the video loads; the viewer closes (or skips) it before the reward
    NotReady,           // no video ever loads (no fill)
    Failed,             // the video loads but fails to play
    OfflineThenOnline,  // loads fail while offline, then videos load and are watched
};

}  // namespace platform
