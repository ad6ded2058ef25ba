/*
 * Creates an offscreen colour and depth target and reads framebuffers back as images. All calls
 * need the GL context that owns the objects to be current, including the destructor.
 */
#include "render/gl/FrameBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace platform {

FrameBuffer::FrameBuffer(int width, int height, int samples)
    : width_(width), height_(height), samples_(samples > 1 ? samples : 0) {
    if (samples_) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // Asking for more samples than the driver supports is a GL error, so the count is capped:
        // 8 with a limit of 4 gives 4. A result below 2 becomes 0, which allocates plain storage.
        samples_ = std::min(samples_, std::max(static_cast<int>(most), 1));
        if (samples_ < 2) samples_ = 0;
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

FrameBuffer::~FrameBuffer() {
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &fbo_);
}

void FrameBuffer::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// GL cannot read pixels straight from a multisampled framebuffer, so this needs a target whose
// samples() is 0. It leaves the read binding on this target.
RgbaImage FrameBuffer::Read() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    return ReadBoundFramebuffer(width_, height_);
}

void FinishDrawing() {
    glFinish();
}

RgbaImage ReadBoundFramebuffer(int width_, int height_) {
    RgbaImage out;
    out.width = width_;
    out.height = height_;
    out.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
    // Rows are packed without padding, matching the buffer's size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL's rows go bottom to top.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from both ends inwards; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
    // stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &out.pixels[y * row];
        std::uint8_t* b = &out.pixels[(height_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return out;
}

}  // namespace platform
