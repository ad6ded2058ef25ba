#include "RenderFixture.h"

#include <cstdlib>

namespace testing_support {

std::unique_ptr<platform::OffscreenContext>& RenderFixture::Context() {
    // One per test binary: contexts are slow to make. Kept to the very end of the process on
    // purpose: ending it unloads the GL driver, whose few blocks still held would then show up in
    // the leak checker as leaks from a module it can no longer name.
    static auto* context = new std::unique_ptr<platform::OffscreenContext>();
    return *context;
}

std::string& RenderFixture::Why() {
    static std::string why;
    return why;
}

void RenderFixture::SetUpTestSuite() {
    if (!Context()) Context() = platform::OffscreenContext::Create(Why());
}

void RenderFixture::TearDownTestSuite() {}

void RenderFixture::SetUp() {
    if (!Context()) GTEST_SKIP() << "no offscreen OpenGL context: " << Why();
    Context()->MakeCurrent();
    renderer_ = std::make_unique<platform::Renderer>(CAMPUS_CONTENT_DIR);
}

platform::RgbaImage RenderFixture::Draw(int width, int height, const platform::Button* pressed) {
    platform::FrameBuffer target(width, height);
    target.Bind();
    lastStats = renderer_->Draw(engine(), width, height, pressed);
    return target.Read();
}

double RenderFixture::InkShare(const platform::RgbaImage& image, int x0, int y0, int x1, int y1,
                               const unsigned char background[3]) {
    int ink = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto* p = image.At(x, y);
            const int d = std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) +
                          std::abs(p[2] - background[2]);
            ink += d > 60 ? 1 : 0;
            ++all;
        }
    }
    return all ? static_cast<double>(ink) / all : 0.0;
}

}  // namespace testing_support
