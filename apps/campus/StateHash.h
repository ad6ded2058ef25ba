#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace campus {

// A fingerprint of a run: what the player was shown along the way (each line as printed), and
// where it ended: every saved key and value, every object's place in the world (name, active
// flag, position, rotation, scale), every text on screen, and the log. Two runs that played the
// same way give the same value; the engine is deterministic, so a replay must.
class StateHash {
  public:
    void AddSeen(std::string_view line) { seen_.Text(line); }
    std::uint64_t Finish(platform::Engine& engine) const;

    // FNV-1a, 64 bits: small, stable across runs and builds, and enough to tell two states apart.
    class Fnv {
      public:
        void Bytes(const void* data, std::size_t n);
        // Length first, so "ab"+"c" and "a"+"bc" differ.
        void Text(std::string_view s);
        std::uint64_t value() const { return h_; }

      private:
        std::uint64_t h_ = 0xcbf29ce484222325ull;
    };

  private:
    Fnv seen_;
};
std::string HashText(std::uint64_t hash);

}  // namespace campus
