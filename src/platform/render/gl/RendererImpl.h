#pragma once
// The renderer's insides, shared by its world and UI halves. Included only by their .cpp files.
#if !defined(CAMPUS_PLATFORM_INTERNAL)
#error "render/gl/RendererImpl.h is internal to the engine; use render/gl/Renderer.h"
#endif
#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/RuntimePictures.h"
#include "render/gl/FontBook.h"
#include "render/gl/FrameBuffer.h"
#include "render/gl/Png.h"
#include "render/gl/Renderer.h"
#include "ui/UiLayout.h"
#include "ui/UiStack.h"

namespace platform {

class Camera;
class Engine;
class ShapeRenderer;
class ModelRenderer;
class ParticleEmitter;
class PostProcessVolume;
class SceneObject;
class Slider;
class InputField;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint skinVbo = 0;  // joints and weights, for a skinned part
    GLsizei count = 0;
};

struct ModelSkin;
class Transform;

struct ShapeInstance {
    float model[16];
    float color[4];
};

// One particle as drawn: a camera-facing square of `size` at `position`.
struct ParticleInstance {
    float position[3];
    float size;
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

// A text's layout, kept from frame to frame while what it was laid out from stays the same.
struct CachedLayout {
    std::string text;
    int pixelSize = 0;
    float width = 0, height = 0;
    bool wrap = false;
    int align = 0, verticalAlign = 0;
    TextBlock block;
    std::uint64_t usedInFrame = 0;
};

GLuint MakeTexture(int width, int height, const void* rgba);

struct Renderer::Impl {
    static constexpr int kAtlasSize = 2048;

    Impl(std::filesystem::path contentRoot, std::vector<FontFace> faces);
    ~Impl();

    GLuint Texture(const std::string& path);
    // A "runtime:" picture: uploaded the first time it is drawn and again only once replaced;
    // white while the store has nothing under the name.
    GLuint RuntimeTexture(const std::string& name);
    // The draw list: rebuilt from the scene graph when the engine's live components changed or a
    // drawn renderer's mesh or picture did; otherwise only the instances are written again.
    bool DrawListIsCurrent(const Engine& engine) const;
    void RebuildDrawList(Engine& engine);
    void Collect(SceneObject& object);
    void AddShape(const ShapeRenderer& shape);
    void AddModel(const ModelRenderer& model);
    void WriteInstances();
    void DrawWorld(int width, int height, FrameStats& stats);
    // The world's own target when it is drawn scaled or multisampled: made (again) at this size,
    // and bound.
    void BindSceneTarget(int width, int height, int samples);
    // The world's target resolved and scaled into the framebuffer `target`, which is bound after.
    void PresentScene(GLuint target, int width, int height);
    // Whether the live post-processing volume asks for an effect this renderer draws.
    bool PostProcessing() const;
    // The world's target resolved into textures, then drawn into `target` (bound after) through
    // the volume's ambient occlusion and colour grading.
    void PresentPostProcessed(GLuint target, int width, int height);
    // Fills the shadow map from the sun; gives the sun's view-projection.
    glm::mat4 DrawShadowMap(const glm::vec3& toSun, float viewAspect, FrameStats& stats);
    void DrawBuckets(FrameStats& stats, bool count);
    // The live emitters' particles, blended over the world, facing the camera.
    void DrawParticles(const glm::mat4& viewProjection, FrameStats& stats);
    // The skinned parts with `program` (whose uJoints take each pose's matrices).
    void DrawSkinned(GLuint program, FrameStats& stats, bool count);
    void PoseSkins();
    int SkinPoseFor(const ModelRenderer& renderer, const ModelSkin& skin);

    void BeginUi();
    void Sky(float width, float height);
    void Quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const float rgba[4]);
    void Triangle(GLuint texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // Whether an element of the UI stack has something to draw (pointer events alone do not).
    static bool Draws(const SceneObject& object);
    void DrawElement(SceneObject& object, const UiCanvas& canvas, const Button* pressed, FrameStats& stats);
    void DrawSlider(const Slider& slider, const ScreenRect& rect, float scale);
    void DrawInputField(const InputField& field, const ScreenRect& rect, bool hasImage, float scale,
                        FrameStats& stats);
    // The layout of `text` for `owner` (the element showing it), laid out again only when an input
    // changed since the last frame it was asked for.
    const TextBlock& Layout(const void* owner, std::string_view text, int pixelSize, float width,
                            float height, bool wrap, int align, int verticalAlign);
    const GlyphSlot* Glyph(char32_t c, int pixelSize, FrameStats& stats);
    void FlushUi(int width, int height, FrameStats& stats);
    // Quads for laid-out glyphs; a glyph whose line ends below `bottom` (box-relative) is left out.
    void PlaceGlyphs(const TextBlock& block, const ScreenRect& box, int pixelSize, const float rgba[4],
                     float bottom, FrameStats& stats);
    // Text in a box on the canvas; lines that would fall below the box are left out.
    void DrawText(const std::string& text, int pixelSize, const ScreenRect& box, const float rgba[4],
                  int align, int verticalAlign, FrameStats& stats);

    std::filesystem::path root;
    FontBook fonts;
    RendererSettings settings;
    GLuint shapeProgram = 0, uiProgram = 0, shadowProgram = 0, particleProgram = 0;
    GLuint skinnedProgram = 0, skinnedShadowProgram = 0;
    // A unit square's corners, and the particles of a frame; the buffer grows and is then reused.
    GLuint particleVao = 0, particleCorners = 0, particleVbo = 0;
    std::size_t particleCapacity = 0;
    std::vector<ParticleInstance> particleStaging;
    std::vector<const ParticleEmitter*> emitters;  // the live ones, in scene order
    const PostProcessVolume* volume = nullptr;     // the first live one
    // The world's colour and depth as textures, read by the post-processing pass.
    GLuint postProgram = 0, postVao = 0, postFbo = 0, postColor = 0, postDepth = 0;
    int postWidth = 0, postHeight = 0;
    GLuint shadowFbo = 0, shadowDepth = 0;
    int shadowSize = 0;
    float shadowTexelWorld = 0.05f;  // metres a shadow-map texel covers, this frame
    // The shadow map as last drawn: the region it covers (in the sun's view) and the casters'
    // places then, so a frame where neither changed keeps it.
    bool shadowValid = false;
    glm::vec3 shadowCentre{0.0f};
    float shadowRadius = 0;
    glm::mat4 shadowMatrix{1.0f};
    std::uint64_t shadowListChanges = 0, listChanges = 0;  // draw lists built, when drawn / now
    std::vector<ShapeInstance> shadowCasters;
    // The five shapes first, then every model part loaded so far.
    std::vector<GpuMesh> meshes;
    struct ModelMeshes {
        struct Part {
            int mesh = 0;
            std::array<float, 4> color{};
            std::string name;
            std::shared_ptr<const ModelSkin> skin;  // null: not skinned
        };
        std::vector<Part> parts;
    };
    std::map<std::string, ModelMeshes> models;  // no parts: failed to load, said once
    GLuint instanceVbo = 0, uiVao = 0, uiVbo = 0, white = 0, atlas = 0;
    std::map<std::string, GLuint> textures;  // 0: failed to load, drawn white
    // Pictures of the engine's runtime store, by name, with the revision last uploaded.
    struct UploadedPicture {
        GLuint texture = 0;
        std::uint64_t revision = 0;
    };
    std::map<std::string, UploadedPicture> runtimeTextures;
    const RuntimePictures* runtimePictures = nullptr;  // the engine's, during Draw
    int picturesUploaded = 0;                          // in the frame being drawn

    // The atlas fills shelf by shelf; a glyph is rasterised the first time it is drawn at a size.
    std::map<std::pair<int, char32_t>, GlyphSlot> glyphs;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool atlasFullSaid = false;

    // The draw list, kept across frames. Each drawn shape (and each part of a drawn model) has its
    // slot in `staging`; slots of one mesh and picture lie together, drawn as one instanced batch.
    struct DrawnShape {
        const ShapeRenderer* renderer;
        int mesh;
        std::string texture;  // what the slot was sorted by, to notice a change
        std::size_t slot;
    };
    struct DrawnModel {
        const ModelRenderer* renderer;
        std::string model, part;
        const SceneObject* skeleton;
        const ModelMeshes* meshes;
        std::vector<std::size_t> parts;  // indices into meshes->parts of the parts drawn
        std::size_t firstSlot;           // into modelSlots, one per part drawn
        int pose = -1;                   // into skinPoses for skinned parts
    };
    // One skin posed by one skeleton: its joints' transforms, and their matrices this frame, shared
    // by every part of that skin drawn on that skeleton.
    struct SkinPose {
        const ModelSkin* skin;
        const SceneObject* skeleton;
        std::vector<const Transform*> joints;
        std::vector<glm::mat4> matrices;
    };
    // A skinned part, drawn on its own with its pose's joint matrices.
    struct SkinnedDraw {
        int mesh;
        std::size_t slot;
        int pose;
    };
    struct DrawBatch {
        int mesh;
        GLuint texture;
        std::size_t first, count;
    };
    struct Pending {
        int mesh;
        GLuint texture;
        std::size_t target;  // a drawnShapes index, or a modelSlots index for a model's part
        bool modelPart;
        int pose = -1;  // a skinned part's: drawn alone, after the batches
    };
    const Engine* drawnEngine = nullptr;
    std::uint64_t drawnChanges = 0;
    std::vector<const Camera*> cameras;  // the live ones, in scene order
    const Camera* camera = nullptr;      // the one looked through this frame
    std::vector<DrawnShape> drawnShapes;
    std::vector<DrawnModel> drawnModels;
    std::vector<std::size_t> modelSlots;
    std::vector<DrawBatch> batches;
    std::vector<SkinPose> skinPoses;
    std::vector<SkinnedDraw> skinnedDraws;
    std::vector<Pending> pending;
    std::vector<ShapeInstance> staging;
    std::size_t uploadedInstances = 0;
    std::unique_ptr<FrameBuffer> sceneTarget, resolveTarget;
    int sceneSamples = 0;  // as asked for (the target may have fewer)
    UiStack uiStack;       // the UI in the order it draws and takes the pointer
    std::vector<UiVertex> uiVertices;
    std::vector<UiBatch> uiBatches;
    std::unordered_map<const void*, CachedLayout> layouts;
    std::string shownText;  // an input field's text as shown, rebuilt in place
    std::uint64_t frame = 0;
};

}  // namespace platform
