#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

// Pixels as 8-bit RGBA, rows top to bottom.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    const std::uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// The largest picture the game accepts, checked before any pixel memory is taken.
constexpr int kMaxPictureSide = 8192;

// Both throw std::runtime_error naming the file and the fault (missing, not a PNG, too large).
RgbaImage LoadPng(const std::filesystem::path& file);
void SavePng(const std::filesystem::path& file, const RgbaImage& image);

}  // namespace platform
