#pragma once
// Engine-internal: the navigation mesh's own flags, shared by its builder and its queries.
#if !defined(CAMPUS_PLATFORM_INTERNAL)
#error "nav/NavFlags.h is internal to the engine; use nav/Navigation.h"
#endif

namespace platform {
// The one polygon flag the meshes use: ground a walker may cross.
inline constexpr unsigned short kNavWalkFlag = 1;
}  // namespace platform
