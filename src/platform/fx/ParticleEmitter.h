#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "reflect/Authored.h"

namespace platform {
template <class T>
class TypeBuilder;

// A number of particles let out at once, `time` seconds into each cycle of an emitter.
struct ParticleBurstAt {
    float time = 0;
    int count = 10;
    static void Describe(TypeBuilder<ParticleBurstAt>& t);
};

// One live particle, in world space.
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    Color tint;  // the colour picked at birth, multiplied by the colour over life
};

// Lets out small camera-facing sprites (water, dust, confetti, sparkles) from a shape around its
// object: a steady `rate` per second and timed bursts, each particle flying at `speed` within
// `spread` degrees of `direction`, pulled by `gravity`, growing or shrinking from `startSize` to
// `endSize` and fading from `startColor` to `endColor` over its lifetime. At most `maxParticles` live
// at once (what would go over is not let out); their room is taken as the emitter wakes or plays, so
// a running emitter never allocates. It runs on the game clock and draws its randomness from a
// generator seeded from the engine's random service (or `seed` when set), so a headless run with the
// same seed makes the same particles.
class ParticleEmitter : public Component {
  public:
    enum class Shape { Point, Sphere, Box, Disc };
    Shape shape = Shape::Point;
    float radius = 0.5f;      // Sphere and Disc
    Vec3 boxSize{1.0f};       // Box, metres along the object's axes
    Vec3 direction{0, 1, 0};  // in the object's space
    float spread = 15;        // degrees either side of `direction`; 180 all round
    float rate = 10;          // particles per second while emitting
    std::vector<ParticleBurstAt> bursts;
    float duration = 1;   // seconds of one cycle
    bool looping = true;  // cycles again after `duration`; else stops emitting
    bool playOnEnable = true;
    float lifetime = 1;           // seconds
    float lifetimeVariation = 0;  // share of `lifetime` either way
    float speed = 2;              // metres per second at birth
    float speedVariation = 0;     // share of `speed` either way
    Vec3 gravity{0, -9.81f, 0};
    float drag = 0;                          // share of the velocity lost per second
    float startSize = 0.1f, endSize = 0.1f;  // metres across
    Color startColor, endColor;
    std::vector<Color> tints;  // one picked at random for each particle; white when empty
    int maxParticles = 200;
    int seed = 0;  // 0: drawn from the engine's random service

    // Starts a cycle from its beginning; Stop lets no more out (the live ones live out their time).
    void Play();
    void Stop();
    bool emitting() const { return emitting_; }
    // Lets out `count` now (within the budget).
    void Emit(int count);
    // Every live particle gone at once.
    void Clear();
    // Advances by `dt` seconds: ages and moves the live ones, then lets out what is due.
    void Simulate(float dt);

    std::span<const Particle> particles() const { return {particles_.data(), live_}; }
    int liveCount() const { return static_cast<int>(live_); }
    // The particle's size and colour at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Describe(TypeBuilder<ParticleEmitter>& t);
    static void CheckAuthored(const ParticleEmitter& e);

  private:
    float Random01();
    void Spawn();
    // Takes the budget's room.
    void Prepare();
    // Seeds the generator as the first particle is let out (from `seed` as it is then).
    void Seed();

    std::vector<Particle> particles_;  // sized to the budget; the first live_ are alive
    std::size_t live_ = 0;
    std::uint64_t state_ = 0;
    float cycleTime_ = 0;
    float owed_ = 0;  // particles due from the rate but not let out yet (a fraction)
    bool emitting_ = false;
    bool seeded_ = false;
};

template <>
inline const EnumNames EnumNamesOf<ParticleEmitter::Shape> = {
    {"Point", 0}, {"Sphere", 1}, {"Box", 2}, {"Disc", 3}};

}  // namespace platform
