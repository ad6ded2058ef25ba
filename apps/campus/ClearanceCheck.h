#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/Math.h"
#include "kit/CapsuleMover.h"

namespace platform {
class Camera;
class Collider;
class Engine;
class SceneObject;
}  // namespace platform

namespace campus {

// Someone or something where a player should never see it: the walking player's body inside a
// wall, a fence or a bench, or the camera inside a collider or inside a solid drawn in the world
// (a tree's crown, a roof), where the picture would show the inside of things.
struct ClearanceFault {
    enum class Kind { PlayerInCollider, CameraInCollider, CameraInMesh };
    Kind kind;
    std::string who;       // the player's or the camera's path
    std::string what;      // the collider's or the drawn solid's path
    double time = 0;       // game seconds
    float depth = 0;       // how far in, metres (the player only)
    bool walking = false;  // the player was walking by the controls then, not placed by the level
    platform::Vec3 where{0.0f};

    // "player in collider Campus/Bookshop/Walls by 0.12 m at (12.0, 0.0, 15.9)"
    std::string Line() const;
};

// Checks every frame it is shown: the walking player's capsule (above its step height, a
// centimetre of grace) against the static colliders, and the camera in view against the static
// colliders and the static solids drawn (those under no rigid body and no animator, off the
// player; gathered again each second of game time, as levels switch their parts on and off).
// Each fault is reported once, the first time it shows.
class ClearanceCheck {
  public:
    // Without `camera` only the player's body is checked (the camera's check walks the scene).
    explicit ClearanceCheck(bool camera = true) : camera_(camera) {}
    std::vector<ClearanceFault> Observe(platform::Engine& engine);

  private:
    struct Solid {
        int shape = 0;           // ShapeRenderer::Shape
        glm::mat4 toUnit{1.0f};  // world to the unit shape's space
        std::string path;
    };
    void CheckPlayer(platform::Engine& engine, std::vector<ClearanceFault>& out);
    void CheckCamera(platform::Engine& engine, std::vector<ClearanceFault>& out);
    void Gather(platform::Engine& engine);
    void Report(ClearanceFault fault, std::vector<ClearanceFault>& out);

    platform::CapsuleMover body_;
    std::vector<platform::Collider*> near_;  // a search's, kept for its capacity
    std::vector<Solid> solids_;
    std::vector<const platform::Camera*> cameras_;
    std::uint64_t camerasAtChange_ = 0;
    bool camerasFound_ = false;
    double gatheredAt_ = -1;
    int gatheredScene_ = -1;
    std::set<std::string> seen_;
    bool camera_ = true;
    bool checkedOnce_ = false;
    platform::Vec3 checkedAt_{0.0f};
};

}  // namespace campus
