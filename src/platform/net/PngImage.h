#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A decoded picture in 8-bit RGBA rows, top row first.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Largest side and pixel count a downloaded picture may have; the header is checked against
    // them before any pixel memory is taken.
    static constexpr int kMaxSide = 2048;
    static constexpr long kMaxPixels = 2048L * 2048L;

    // Decodes PNG bytes; nullopt (and `why`) when they are not a whole PNG within the bounds.
    static std::optional<PngImage> Decode(std::string_view bytes, std::string* why = nullptr);
    // The PNG bytes of this picture; empty when it cannot be written.
    std::string Encode() const;
};

}  // namespace platform
