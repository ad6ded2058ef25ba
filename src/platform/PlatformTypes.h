#pragma once

namespace platform {

// Registers the engine's own component types with the type registry.
void RegisterPlatformTypes();

}  // namespace platform
