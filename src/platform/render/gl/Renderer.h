#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "render/gl/FontBook.h"

namespace platform {

class Engine;
class Button;

// What one frame cost.
struct FrameStats {
    int drawCalls = 0;
    int shapesDrawn = 0;
    int uiElementsDrawn = 0;
    int glyphsRasterised = 0;  // new glyphs put into the atlas this frame
};

// Draws what the engine's scene graph holds into the bound framebuffer of the current GL context:
// the live shape renderers through the live camera (instanced, one draw per mesh and texture), then
// the live UI elements on the canvas, in tree order. Game components never know it exists.
class Renderer {
  public:
    // Shaders come from `contentRoot`/shaders; pictures are paths under `contentRoot`.
    explicit Renderer(std::filesystem::path contentRoot, std::vector<FontFace> faces = DefaultFontFaces());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // `pressed`: the button a pointer holds down, shown pressed.
    FrameStats Draw(Engine& engine, int width, int height, const Button* pressed = nullptr);
    FontBook& fonts();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
