#pragma once
#include <cstdint>
#include <memory>

namespace platform {
class PhysicsWorld;

// A component's place in the physics world it is registered in: the world (weak, so a component
// may outlive it) and its number there, given in registration order. A copy (Instantiate) starts
// unregistered.
struct PhysicsHandle {
    std::weak_ptr<PhysicsWorld> world;
    std::uint64_t id = 0;
    PhysicsHandle() = default;
    PhysicsHandle(const PhysicsHandle&) {}
    PhysicsHandle& operator=(const PhysicsHandle&) = delete;
};

}  // namespace platform
