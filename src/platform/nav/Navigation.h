#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "nav/NavMeshBuild.h"

namespace platform {

class NavAgent;

// The navigation mesh of the running level and the crowd of agents walking it. The engine owns it
// and steps it at each fixed step, after physics: agents steer round each other on the mesh and
// their scene objects are moved to where the crowd put them. One mesh at a time: the level that
// built it last. Without a mesh (none built, or one that could not be built) agents stand still.
class Navigation {
  public:
    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Builds the mesh for `owner` (the object named `name`), replacing any other. A mesh that cannot
    // be built is logged as an error and leaves none. Returns whether a mesh exists now.
    bool Build(const NavGeometry& geometry, const NavBuildSettings& settings, const void* owner,
               std::string_view name);
    // Drops the mesh if `owner` built it; its agents stand still until another is built.
    void Clear(const void* owner);
    bool HasMesh() const;

    // The nearest point of the mesh within `reach` (horizontally; twice that vertically).
    std::optional<Vec3> NearestPoint(const Vec3& point, float reach = 2.0f) const;
    // The length of the shortest walk on the mesh between two points; none when either is off it.
    std::optional<float> PathLength(const Vec3& from, const Vec3& to) const;

    // One crowd step of `dt` seconds.
    void Step(float dt);

    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    std::size_t AgentCount() const { return agents_.size(); }

    struct Mesh;

  private:
    void ResetCrowd();
    void Place(NavAgent& a);
    void Request(NavAgent& a);
    void Halt(NavAgent& a);
    void Follow(NavAgent& a);

    std::unique_ptr<Mesh> mesh_;
    const void* owner_ = nullptr;
    std::vector<NavAgent*> agents_;  // registration order, swapped out on removal
};

}  // namespace platform
