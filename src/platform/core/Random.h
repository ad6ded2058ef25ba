#pragma once
#include <cstdint>
#include <random>

namespace platform {

// Seedable process-wide random source, so a run with the same seed plays the same way.
class Random {
  public:
    static void Seed(std::uint64_t seed) { Engine().seed(seed); }
    // Uniform in [min, max).
    static float Range(float min, float max) {
        return std::uniform_real_distribution<float>(min, max)(Engine());
    }
    // Uniform integer in [min, max), like an index pick; returns min when the range is empty.
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Engine());
    }
    static float Value() { return Range(0.0f, 1.0f); }

  private:
    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine{12345};
        return engine;
    }
};

}  // namespace platform
