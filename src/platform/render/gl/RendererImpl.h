#pragma once
// The renderer's insides, shared by its world and UI halves. Included only by their .cpp files.
#include <epoxy/gl.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "render/gl/FontBook.h"
#include "render/gl/Png.h"
#include "render/gl/Renderer.h"
#include "ui/UiLayout.h"

namespace platform {

class Camera;
class ShapeRenderer;
class SceneObject;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

struct ShapeInstance {
    float model[16];
    float color[4];
};

struct UiVertex {
    float x, y, u, v, r, g, b, a;
};

struct UiBatch {
    GLuint texture;
    std::size_t first, count;
};

struct GlyphSlot {
    int x = 0, y = 0, width = 0, height = 0;
};

GLuint MakeTexture(int width, int height, const void* rgba);

struct Renderer::Impl {
    static constexpr int kAtlasSize = 2048;

    Impl(std::filesystem::path contentRoot, std::vector<FontFace> faces);
    ~Impl();

    GLuint Texture(const std::string& path);
    void Collect(SceneObject& object);
    void AddShape(const ShapeRenderer& shape);
    void DrawWorld(int width, int height, FrameStats& stats);

    void BeginUi();
    void Sky(float width, float height);
    void Quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const float rgba[4]);
    void Triangle(GLuint texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void DrawElement(SceneObject& object, const UiCanvas& canvas, const Button* pressed, FrameStats& stats);
    const GlyphSlot* Glyph(char32_t c, int pixelSize, FrameStats& stats);
    void FlushUi(int width, int height, FrameStats& stats);

    std::filesystem::path root;
    FontBook fonts;
    GLuint shapeProgram = 0, uiProgram = 0;
    GpuMesh meshes[5];
    GLuint instanceVbo = 0, uiVao = 0, uiVbo = 0, white = 0, atlas = 0;
    std::map<std::string, GLuint> textures;  // 0: failed to load, drawn white

    // The atlas fills shelf by shelf; a glyph is rasterised the first time it is drawn at a size.
    std::map<std::pair<int, char32_t>, GlyphSlot> glyphs;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool atlasFullSaid = false;

    // This frame.
    const Camera* camera = nullptr;
    std::map<std::pair<int, GLuint>, std::vector<ShapeInstance>> buckets;
    std::vector<ShapeInstance> staging;
    std::vector<SceneObject*> uiObjects;
    std::vector<UiVertex> uiVertices;
    std::vector<UiBatch> uiBatches;
};

}  // namespace platform
