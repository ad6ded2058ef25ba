/*
 * Checks and stores runtime pictures by name, and looks them up again.
 */
#include "render/RuntimePictures.h"

namespace platform {

bool RuntimePictures::Put(const std::string& name, PngImage image) {
    // The bare scheme with no name after it is refused too.
    if (!IsRuntimeName(name) || name.size() == kScheme.size()) return false;
    // Four bytes a pixel: a 2 by 3 picture must hold exactly 24.
    if (image.width <= 0 || image.height <= 0 || image.width > PngImage::kMaxSide ||
        image.height > PngImage::kMaxSide ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return false;
    pictures_[name] = Picture{std::move(image), nextRevision_++};
    return true;
}

const RuntimePictures::Picture* RuntimePictures::Find(const std::string& name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace platform
