#pragma once

namespace platform {
// The one polygon flag the meshes use: ground a walker may cross.
inline constexpr unsigned short kNavWalkFlag = 1;
}  // namespace platform
