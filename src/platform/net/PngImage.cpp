/*
 * Converts between PNG bytes and packed RGBA pixels through libpng's simplified API, which reports
 * failure by its return value and a message in the png_image.
 */
#include "net/PngImage.h"

#include <png.h>

namespace platform {

std::optional<PngImage> PngImage::Decode(std::string_view bytes, std::string* why) {
    auto fail = [&](const std::string& reason) -> std::optional<PngImage> {
        if (why) *why = reason;
        return std::nullopt;
    };
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return fail(std::string("not a PNG: ") + image.message);
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        static_cast<long>(image.width) * static_cast<long>(image.height) > kMaxPixels) {
        // A begun read holds libpng memory until it is finished or freed, so leaving early must
        // free it.
        png_image_free(&image);
        return fail("picture larger than the limit");
    }
    image.format = PNG_FORMAT_RGBA;
    PngImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        return fail("broken PNG: " + message);
    }
    return out;
}

std::string PngImage::Encode() const {
    // The buffer must hold exactly four bytes per pixel, since libpng reads that many from the
    // bare pointer: 3 by 2 needs 24.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer given, this call only works out the byte count for the allocation.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

}  // namespace platform
