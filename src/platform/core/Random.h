#pragma once
#include <cstdint>
#include <random>

namespace platform {

// The engine's seedable random source, so a run with the same seed plays the same way.
class Random {
  public:
    void Seed(std::uint64_t seed) {
        engine_.seed(seed);
        seed_ = seed;
        streams_ = 0;
    }
    // A seed for a stream of its own (a particle emitter's), drawn from the run's seed without
    // touching the numbers above, so what only shows (effects) never changes what plays.
    std::uint64_t StreamSeed() {
        std::uint64_t z = seed_ + 0x9E3779B97F4A7C15ull * ++streams_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [min, max).
    float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(engine_); }
    // Uniform integer in [min, max), like an index pick; returns min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    float Value() { return Range(0.0f, 1.0f); }

  private:
    std::mt19937_64 engine_{12345};
    std::uint64_t seed_ = 12345;
    std::uint64_t streams_ = 0;
};

}  // namespace platform
