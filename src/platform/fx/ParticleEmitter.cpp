/*
 * Keeps a pool of world-space particles whose first live_ entries are the ones in flight. Update
 * hands the clock's step to Simulate, which ages and moves those entries, then works out which
 * bursts and how much of the steady rate are due and passes the counts to Emit, which calls Spawn
 * for each particle. Only Prepare sizes the pool, from Awake and Play, so an Emit before either of
 * them finds no room and does nothing.
 */
#include "fx/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "reflect/Reflection.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265f;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleBurstAt::Describe(TypeBuilder<ParticleBurstAt>& t) {
    t.Field("time", &ParticleBurstAt::time, FieldBound::NotNegative);
    t.Field("count", &ParticleBurstAt::count, FieldBound::NotNegative);
}

float ParticleEmitter::Random01() {
    // splitmix64: small, fast, and the same on every machine.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift leaves 24 bits, which a float holds exactly, so the result reaches 0 but stays
    // below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEmitter::Awake() {
    Prepare();
}

void ParticleEmitter::Prepare() {
    // The room for the budget is taken here, never while particles fly, so a change of budget
    // counts from the next Play.
    const auto budget = static_cast<std::size_t>(std::max(maxParticles, 0));
    if (particles_.size() != budget) {
        particles_.resize(budget);
        // Shrinking the pool cuts off its tail, so live_ must come down with it or it would count
        // entries that no longer exist.
        live_ = std::min(live_, budget);
    }
}

// Spawn calls this once; seeded_ is not reset, so a later Play carries on the random sequence
// instead of repeating it.
void ParticleEmitter::Seed() {
    seeded_ = true;
    if (seed != 0) {
        state_ = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
    } else {
        state_ = engine().random().StreamSeed();
    }
}

void ParticleEmitter::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
    emitting_ = false;
    Clear();
}

void ParticleEmitter::Update() {
    Simulate(engine().clock().deltaTime);
}

// Particles already in flight are kept; only the cycle and the owed fraction start over.
void ParticleEmitter::Play() {
    Prepare();
    emitting_ = true;
    cycleTime_ = 0;
    owed_ = 0;
}

void ParticleEmitter::Stop() {
    emitting_ = false;
    owed_ = 0;
}

void ParticleEmitter::Clear() {
    live_ = 0;
}

void ParticleEmitter::Emit(int count) {
    // Spawn writes at live_ without checking, so this bound is what keeps it inside the pool. With
    // room for 200 and 150 live, Emit(80) lets out 50.
    for (int i = 0; i < count && live_ < particles_.size(); ++i) Spawn();
}

void ParticleEmitter::Spawn() {
    if (!seeded_) Seed();
    // Where in the shape, in the object's space.
    Vec3 local(0.0f);
    switch (shape) {
        case Shape::Point:
            break;
        case Shape::Sphere: {
            const float z = Random01() * 2 - 1, a = Random01() * 2 * kPi;
            // The cube root spreads points evenly through the volume: half of them must lie beyond
            // 0.79 of the radius, where a plain draw would crowd the centre.
            const float r = radius * std::cbrt(Random01()), s = std::sqrt(1 - z * z);
            local = Vec3(s * std::cos(a), z, s * std::sin(a)) * r;
            break;
        }
        case Shape::Box:
            local = Vec3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f) * boxSize;
            break;
        case Shape::Disc: {
            // The square root does the same for an area, putting half the points beyond 0.71 of
            // the radius.
            const float a = Random01() * 2 * kPi, r = radius * std::sqrt(Random01());
            local = Vec3(r * std::cos(a), 0, r * std::sin(a));
            break;
        }
    }
    // Which way: evenly over the cap of the cone of half-angle `spread` round `direction`.
    const Vec3 axis = glm::length(direction) > 0 ? glm::normalize(direction) : Vec3(0, 1, 0);
    // A helper nearly parallel to the axis would make the cross product vanish and its normalizing
    // fail, so an upright axis takes X instead.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 u = glm::normalize(glm::cross(helper, axis)), v = glm::cross(axis, u);
    const float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * kPi / 180);
    // Drawing the cosine evenly, not the angle, covers the cap evenly. A spread of 0 gives c = 1
    // and the axis itself; 180 gives cosMax = -1 and the whole sphere. The max keeps rounding from
    // putting a negative under the root.
    const float c = 1 - Random01() * (1 - cosMax), s = std::sqrt(std::max(0.0f, 1 - c * c));
    const float a = Random01() * 2 * kPi;
    const Vec3 dir = axis * c + (u * std::cos(a) + v * std::sin(a)) * s;

    const Transform& t = Owner().transform();
    const Quat rotation = t.rotation();
    Particle& p = particles_[live_++];
    // The shape turns and moves with the object but ignores its scale.
    p.position = t.position() + rotation * local;
    const float pace = speed * (1 + speedVariation * (Random01() * 2 - 1));
    p.velocity = rotation * dir * pace;
    p.age = 0;
    // The floor keeps the lifetime above zero, since SizeOf and ColorOf divide by it.
    p.lifetime = std::max(0.01f, lifetime * (1 + lifetimeVariation * (Random01() * 2 - 1)));
    // The product can round up to the size itself, hence the cap at the last index.
    p.tint = tints.empty()
                 ? Color{}
                 : tints[std::min(tints.size() - 1,
                                  static_cast<std::size_t>(Random01() * static_cast<float>(tints.size())))];
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the live ones; a finished one takes the last one's place.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (std::size_t i = 0; i < live_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put because the entry moved here has not been stepped yet. Order in
            // the pool is therefore not kept.
            p = particles_[--live_];
            continue;
        }
        // Velocity changes before position, so the move uses the new velocity. The kept share is
        // floored at 0, so strong drag over a long step stops a particle rather than reversing it.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) return;
    // Bursts whose time falls in this step's stretch of the cycle, then the steady rate.
    const float length = std::max(duration, 0.001f);
    float from = cycleTime_, left = dt;
    // Bounded, so a step of many short cycles (or rounding at a cycle's end) cannot spin.
    for (int pass = 0; left > 1e-6f && emitting_ && pass < 64; ++pass) {
        // Each pass covers one stretch within a single cycle. With a duration of 1, a cycle time
        // of 0.9 and a step of 0.3, a looping emitter covers 0.9 to 1, then 0 to 0.2.
        const float to = std::min(length, from + left);
        for (const ParticleBurstAt& b : bursts) {
            // The end is left out, so a burst on the border of two steps fires once, in the later
            // one.
            if (b.time >= from && b.time < to) Emit(b.count);
        }
        left -= to - from;
        from = to;
        if (from >= length) {
            if (looping) {
                from = 0;
            } else {
                emitting_ = false;
            }
        }
    }
    cycleTime_ = from;
    // Time left after a non-looping cycle ended earns nothing. At rate 10, steps of 0.016 add 0.16
    // each, so the seventh reaches 1.12, lets one out and carries 0.12.
    owed_ += rate * (dt - std::max(0.0f, left));
    const int due = static_cast<int>(owed_);
    owed_ -= static_cast<float>(due);
    // The count is already deducted, so particles refused for lack of room are dropped, not owed.
    Emit(due);
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    return startSize + (endSize - startSize) * std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
    const Color c = Mix(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
    return {c.r * p.tint.r, c.g * p.tint.g, c.b * p.tint.b, c.a * p.tint.a};
}

void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& t) {
    t.Field("shape", &ParticleEmitter::shape);
    t.Field("radius", &ParticleEmitter::radius, FieldBound::NotNegative);
    t.Field("boxSize", &ParticleEmitter::boxSize, FieldBound::NotNegative);
    t.Field("direction", &ParticleEmitter::direction);
    t.Field("spread", &ParticleEmitter::spread, FieldBound::NotNegative);
    t.Field("rate", &ParticleEmitter::rate, FieldBound::NotNegative);
    t.Field("bursts", &ParticleEmitter::bursts);
    t.Field("duration", &ParticleEmitter::duration, FieldBound::Positive);
    t.Field("looping", &ParticleEmitter::looping);
    t.Field("playOnEnable", &ParticleEmitter::playOnEnable);
    t.Field("lifetime", &ParticleEmitter::lifetime, FieldBound::Positive);
    t.Field("lifetimeVariation", &ParticleEmitter::lifetimeVariation, FieldBound::NotNegative);
    t.Field("speed", &ParticleEmitter::speed, FieldBound::NotNegative);
    t.Field("speedVariation", &ParticleEmitter::speedVariation, FieldBound::NotNegative);
    t.Field("gravity", &ParticleEmitter::gravity);
    t.Field("drag", &ParticleEmitter::drag, FieldBound::NotNegative);
    t.Field("startSize", &ParticleEmitter::startSize, FieldBound::NotNegative);
    t.Field("endSize", &ParticleEmitter::endSize, FieldBound::NotNegative);
    t.Field("startColor", &ParticleEmitter::startColor);
    t.Field("endColor", &ParticleEmitter::endColor);
    t.Field("tints", &ParticleEmitter::tints);
    t.Field("maxParticles", &ParticleEmitter::maxParticles, FieldBound::Positive);
    t.Field("seed", &ParticleEmitter::seed, FieldBound::NotNegative);
    t.Method<&ParticleEmitter::Play>("Play");
    t.Method<&ParticleEmitter::Stop>("Stop");
    t.Method<&ParticleEmitter::Emit>("Emit");
    t.Method<&ParticleEmitter::Clear>("Clear");
}

// Checks rules that tie values together or set an upper limit, throwing at the first one broken.
void ParticleEmitter::CheckAuthored(const ParticleEmitter& e) {
    // A variation of a whole share or more would let a particle live no time or fly backwards.
    if (e.lifetimeVariation >= 1) throw std::runtime_error("lifetimeVariation must be below 1");
    // Exactly 1 is allowed, as the slowest particle then merely stands still.
    if (e.speedVariation > 1) throw std::runtime_error("speedVariation must be at most 1");
    for (std::size_t i = 0; i < e.bursts.size(); ++i) {
        // A burst at exactly the duration is refused too, because Simulate leaves out the end of
        // the cycle.
        if (e.bursts[i].time >= e.duration)
            throw std::runtime_error("bursts/" + std::to_string(i) + " comes after the cycle's duration " +
                                     std::to_string(e.duration));
    }
}

}  // namespace platform
