#pragma once
#include <memory>
#include <string>

namespace platform {

// An OpenGL core context with no window and no display server: Mesa's surfaceless EGL platform.
// Drawing goes into a FrameBuffer. Tests and picture-taking runs use it.
class OffscreenContext {
  public:
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // A current context, or nullptr with the reason in `why`.
    static std::unique_ptr<OffscreenContext> Create(std::string& why);
    void MakeCurrent();
    // "OpenGL 4.5 (Core Profile) Mesa ..., llvmpipe ..."
    std::string Description() const;

  private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace platform
