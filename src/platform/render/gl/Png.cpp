/*
 * Reads and writes PNG files through libpng's simplified API, with pixels as packed 8-bit RGBA in
 * both directions. Faults come out as exceptions that name the file.
 */
#include "render/gl/Png.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

std::runtime_error PictureError(const std::filesystem::path& file, const std::string& what) {
    return std::runtime_error("picture " + file.string() + ": " + what);
}

}  // namespace

RgbaImage LoadPng(const std::filesystem::path& file) {
    std::error_code ec;
    // The error code form keeps a file system fault from throwing its own exception; it counts as
    // no such file.
    if (!std::filesystem::is_regular_file(file, ec)) throw PictureError(file, "no such file");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        const std::string message = image.message;
        png_image_free(&image);
        throw PictureError(file, "not a readable PNG (" + message + ")");
    }
    // Only the header has been read here, so an outsized picture is refused before its memory is
    // taken. At the limit, 8192 x 8192 x 4 is 268,435,456 bytes.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide ||
        image.height > kMaxPictureSide) {
        png_image_free(&image);
        throw PictureError(file, std::to_string(image.width) + "x" + std::to_string(image.height) +
                                     " is outside 1.." + std::to_string(kMaxPictureSide) + " a side");
    }
    // libpng converts grey, palette and 16-bit pictures to this format, so there are four bytes a
    // pixel whatever the file holds.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, top row first.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw PictureError(file, "damaged PNG data (" + message + ")");
    }
    return out;
}

void SavePng(const std::filesystem::path& file, const RgbaImage& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, picture.pixels.data(), 0, nullptr)) {
        throw PictureError(file, std::string("cannot be written (") + image.message + ")");
    }
}

}  // namespace platform
