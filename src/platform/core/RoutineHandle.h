#pragma once
#include <cstdint>

namespace platform {

// Names one running timed sequence; stale once the sequence has ended.
struct RoutineHandle {
    std::uint32_t index = 0xffffffffu;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0xffffffffu; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace platform
