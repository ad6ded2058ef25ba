#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/Quality.h"
#include "render/gl/FontBook.h"

namespace platform {

class Engine;
class Button;

// How the renderer draws; the graphics quality chooses these.
struct RendererSettings {
    // The sun casts shadows from a depth map of the world around the camera.
    bool shadows = false;
    int shadowMapSize = 2048;  // texels a side
    ShadowFilter shadowFilter = ShadowFilter::Soft;
    // The shadow map covers the camera's view out to this many metres, fitted round it.
    float shadowDistance = 50.0f;
    // The world is drawn at this share of the target's size and scaled up to it (the UI is always
    // drawn at full size), 0.25..1.
    float renderScale = 1.0f;
    // Samples per pixel of the world, resolved into the target; 0 or 1: none.
    int antiAliasing = 0;
};

// What one frame cost.
struct FrameStats {
    int drawCalls = 0;
    int shapesDrawn = 0;
    int uiElementsDrawn = 0;
    int particlesDrawn = 0;
    int glyphsRasterised = 0;  // new glyphs put into the atlas this frame
    int picturesUploaded = 0;  // runtime pictures sent to the GPU this frame (new or replaced)
    bool shadowPass = false;
    // The shadow map of an earlier frame was used again: neither the casters nor the region it
    // covers had changed.
    bool shadowMapKept = false;
    // The list of what is drawn was built again (something was switched on or off, added or
    // removed, or changed its mesh or picture); a steady frame reuses it.
    bool drawListRebuilt = false;
};

// Draws what the engine's scene graph holds into the bound framebuffer of the current GL context:
// the live shape renderers through the live camera (instanced, one draw per mesh and texture), then
// the live UI elements on the canvas, in tree order. Game components never know it exists. What is
// drawn is kept from frame to frame and looked for again only when the world changed; positions,
// colours and texts are read every frame.
class Renderer {
  public:
    // Shaders come from `contentRoot`/shaders; pictures are paths under `contentRoot`.
    explicit Renderer(std::filesystem::path contentRoot, std::vector<FontFace> faces = DefaultFontFaces());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // `pressed`: the button a pointer holds down, shown pressed.
    FrameStats Draw(Engine& engine, int width, int height, const Button* pressed = nullptr);
    // Clears to the sky's colour (a frame with nothing to draw).
    void Clear(int width, int height);
    // A panel over what is drawn, dimming it: a header with `title` and the wrapped `message` (as
    // much as fits). The window shows content errors this way.
    void DrawMessage(int width, int height, const std::string& title, const std::string& message);
    FontBook& fonts();
    // Read at every frame; change them at any time.
    RendererSettings& settings();
    // Takes what a quality level says the renderer draws: shadows, their map size and filter, the
    // render scale and anti-aliasing.
    void ApplyQuality(const QualityLevel& level);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
