#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace platform {
template <class T>
class TypeBuilder;

// A burst of specks (dust, sparks): each time its object is switched on, its children fly out from
// where they were authored along their own direction from the object's origin, rising and slowing,
// and shrink away over `lifetime`. The children are any visuals (small shapes); a headless run
// logs "ParticleBurst <object>" for each burst.
class ParticleBurst : public Component {
  public:
    float speed = 1.5f;     // metres per second at the start
    float rise = 0.6f;      // metres per second upward
    float lifetime = 0.8f;  // seconds of game time

    int bursts() const { return bursts_; }
    // 0 at the burst, 1 when the specks are gone.
    float progress() const { return lifetime > 0 ? age_ / lifetime : 1.0f; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Describe(TypeBuilder<ParticleBurst>& t);

  private:
    struct Speck {
        Vec3 start{0.0f};
        Vec3 scale{1.0f};
    };
    void Place();

    std::vector<Speck> specks_;
    float age_ = 0;
    int bursts_ = 0;
};

}  // namespace platform
