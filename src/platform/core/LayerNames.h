#pragma once
#include <array>
#include <string>
#include <string_view>

namespace platform {

// The names of the 32 object layers. Layer 0 is "Default"; any other name gets the next free
// number the first time it is asked for, so scenes and code that speak of a layer by name agree
// within one engine without a table the engine would have to know the game's layers for.
class LayerNames {
  public:
    static constexpr int kCount = 32;

    LayerNames() { names_[0] = "Default"; }

    // The layer of that name, numbered on first use; -1 when all 32 are taken by other names.
    int NameToLayer(std::string_view name) {
        const int known = Find(name);
        if (known >= 0) return known;
        for (int i = 1; i < kCount; ++i) {
            if (names_[static_cast<std::size_t>(i)].empty()) {
                names_[static_cast<std::size_t>(i)] = std::string(name);
                return i;
            }
        }
        return -1;
    }
    // The layer of that name if it has one, else -1.
    int Find(std::string_view name) const {
        if (name.empty()) return -1;
        for (int i = 0; i < kCount; ++i)
            if (names_[static_cast<std::size_t>(i)] == name) return i;
        return -1;
    }
    const std::string& LayerToName(int layer) const {
        static const std::string none;
        return layer >= 0 && layer < kCount ? names_[static_cast<std::size_t>(layer)] : none;
    }

  private:
    std::array<std::string, kCount> names_;
};

}  // namespace platform
