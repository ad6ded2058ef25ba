#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"

class dtNavMesh;

namespace platform {

// How finely the ground is sampled and what kind of walker the mesh is made for. World units.
struct NavBuildSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.02f;  // fine, as walkers stand on the sampled height
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;  // degrees
};

// A volume cut out of the walkable ground, widened by the walker's radius: an upright prism over a
// convex footprint (x, z), or a cylinder when `cylinderRadius` is above zero.
struct NavCarving {
    std::vector<Vec2> footprint;
    Vec3 cylinderBase{0.0f};
    float cylinderRadius = 0;
    float minY = 0, maxY = 0;
};

// World-space triangles a walker may stand on, and the volumes carved out of them.
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indices each, counter-clockwise seen from above
    std::vector<NavCarving> carvings;

    // The twelve triangles of a box given by its eight corners (bit 0 x, bit 1 y, bit 2 z).
    void AddBox(const Vec3 (&corners)[8]);
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Builds a single-tile navigation mesh. On failure returns nullptr and says why in `error`.
NavMeshPtr BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error);

}  // namespace platform
