#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "net/PngImage.h"

namespace platform {

// Pictures the game makes or downloads while it runs, which no content file holds (a promotion
// panel's icon). A UI image shows one by naming it in its sprite: "runtime:" followed by the name
// it was put under. Each put gets a new revision, so the renderer uploads a picture once and again
// only when it is replaced.
class RuntimePictures {
  public:
    static constexpr std::string_view kScheme = "runtime:";

    struct Picture {
        PngImage image;
        std::uint64_t revision = 0;
    };

    static bool IsRuntimeName(std::string_view sprite) { return sprite.starts_with(kScheme); }

    // Keeps `image` under `name` (a "runtime:" name), replacing what was there; false, keeping
    // nothing, for a name without the scheme or a picture whose size does not match its pixels.
    bool Put(const std::string& name, PngImage image);
    void Remove(const std::string& name) { pictures_.erase(name); }
    // The picture under `name`, or nullptr.
    const Picture* Find(const std::string& name) const;

  private:
    std::map<std::string, Picture, std::less<>> pictures_;
    std::uint64_t nextRevision_ = 1;
};

}  // namespace platform
