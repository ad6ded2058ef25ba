#pragma once
#include "render/gl/Png.h"

namespace platform {

// An offscreen colour and depth target of a fixed size, in the current GL context; with `samples`
// above 1 it is multisampled (blit it into a plain target to see it).
class FrameBuffer {
  public:
    FrameBuffer(int width, int height, int samples = 0);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    void Bind();
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    unsigned id() const { return fbo_; }
    // What was drawn, rows top to bottom.
    RgbaImage Read() const;

  private:
    int width_, height_, samples_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
};

// What the bound framebuffer (a window's back buffer) holds now, rows top to bottom.
RgbaImage ReadBoundFramebuffer(int width, int height);
// Waits until the GL has drawn everything submitted (for timing whole frames).
void FinishDrawing();

}  // namespace platform
