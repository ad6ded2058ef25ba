#pragma once
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "render/gl/FrameBuffer.h"
#include "render/gl/OffscreenContext.h"
#include "render/gl/Renderer.h"

namespace testing_support {

// Draws the fixture's engine offscreen (EGL surfaceless). Without such a context the tests skip.
class RenderFixture : public EngineFixture {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Draws one frame of the world as it is and reads it back.
    platform::RgbaImage Draw(int width, int height, const platform::Button* pressed = nullptr);
    platform::Renderer& renderer() { return *renderer_; }
    platform::FrameStats lastStats;

    // Pixels within the box whose colour differs clearly from `background`.
    static double InkShare(const platform::RgbaImage& image, int x0, int y0, int x1, int y1,
                           const unsigned char background[3]);

  private:
    static std::unique_ptr<platform::OffscreenContext>& Context();
    static std::string& Why();
    std::unique_ptr<platform::Renderer> renderer_;
};

}  // namespace testing_support
