#pragma once
#include <vector>

#include "core/Component.h"
#include "nav/NavMeshBuild.h"

namespace platform {
template <class T>
class TypeBuilder;

// The navigation mesh of a level, built when its object is switched on from the colliders marked
// by navigation areas under it and under the shared places it names (inactive ones do not count),
// and dropped when it is switched off.
class NavigationMesh : public Component {
  public:
    // Places the scene keeps for every level (the campus's grounds and buildings), so a level
    // walks the school as it stands instead of carrying its own copy of it.
    std::vector<SceneObject*> sharedAreas;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.02f;

    // Builds the mesh again from the areas as they are now. Returns whether it was built.
    bool Rebuild();
    // The ground and carvings the areas under this object and the shared places give.
    NavGeometry Collect() const;

    void OnEnable() override;
    void OnDisable() override;
    ~NavigationMesh() override;
    static void Describe(TypeBuilder<NavigationMesh>& t);

  private:
    bool built_ = false;
};

}  // namespace platform
