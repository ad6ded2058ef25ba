#pragma once

namespace game {

// Registers every component type of the game (and the engine's own) with the type registry.
// Safe to call more than once.
void RegisterComponentTypes();

}  // namespace game
