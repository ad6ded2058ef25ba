#pragma once
#include <cstdint>
#include <random>

namespace platform {

// The engine's seedable random source, so a run with the same seed plays the same way.
class Random {
  public:
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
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
};

}  // namespace platform
