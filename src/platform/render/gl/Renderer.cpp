/*
 * Draws one frame of an engine's world and UI with OpenGL. When the scene has changed, the object
 * tree is flattened into a sorted list and grouped into instanced batches; otherwise the old list
 * is reused and just the matrices and colours in `staging` are written again. A position in the
 * sorted list is also the slot in `staging` and in the instance buffer, so list, batches and slot
 * tables have to be rebuilt together. Within a frame the order is sky, shadow map, batches,
 * skinned parts, particles, then UI over the finished picture. A GL context must be current from
 * construction to destruction.
 */
#include "render/gl/Renderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <sstream>
#include <stdexcept>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "fx/ParticleEmitter.h"
#include "render/Camera.h"
#include "render/CameraView.h"
#include "render/JointMatrices.h"
#include "render/ModelRenderer.h"
#include "render/PostProcessVolume.h"
#include "render/RoomLight.h"
#include "render/ShapeRenderer.h"
#include "render/gl/GltfModel.h"
#include "render/gl/Meshes.h"
#include "render/gl/RendererImpl.h"
#include "ui/Button.h"

namespace platform {
namespace {

// A byte offset into the bound buffer, in the pointer the GL vertex-attribute calls take for it.
const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's own convention
}

// Read in binary, so the compiler gets the bytes as stored. An empty file gives an empty string
// and no exception here, and the failure then shows at compile or link time.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("shader " + file.string() + ": no such file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file is read before the shader object is made, so a missing file throws with nothing to
// release. On a compile error the shader is deleted before the throw.
GLuint Compile(GLenum kind, const std::filesystem::path& file) {
    const std::string source = ReadFile(file);
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + file.string() + ": " + log);
    }
    return shader;
}

// `fragment` lets two vertex shaders share one fragment shader: Program(dir, "skinned", "shape")
// links skinned.vert with shape.frag. Uniforms still belong to each linked program, so a value the
// shared shader reads has to be set on both.
GLuint Program(const std::filesystem::path& dir, const std::string& name, const std::string& fragment = {}) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, dir / (name + ".vert"));
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, dir / ((fragment.empty() ? name : fragment) + ".frag"));
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader just marks it; GL keeps it until the program that uses it goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        throw std::runtime_error("shader " + (dir / name).string() + ": " + log);
    }
    return program;
}

// Builds the vertex array that DrawBuckets and DrawSkinned bind later. `instances` must already be
// a buffer name, and the names in the result are freed by ~Impl once the mesh is in `meshes`.
GpuMesh Upload(const MeshData& data, GLuint instances) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Each vertex is five floats, 20 bytes: the position at byte 0 and the texture coordinates at
    // byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), BufferOffset(3 * sizeof(float)));
    glGenBuffers(1, &m.ibo);
    // The index buffer binding is stored in the vertex array, so this has to happen while m.vao is
    // bound, and the buffer must not be unbound before the vertex array is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    m.count = static_cast<GLsizei>(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // Attributes 2 to 5 are the columns of the instance's matrix and 6 is its colour; a divisor of
    // 1 advances them once per instance. Their pointers are not set here, so PointInstances has to
    // run before a draw.
    for (GLuint i = 2; i <= 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    return m;
}

// A skinned part: the mesh as Upload gives it, with each vertex's four joints (attribute 7) and
// weights (8) beside it.
GpuMesh UploadSkinned(const MeshData& data, const std::vector<float>& skin, GLuint instances) {
    // `skin` holds eight floats per vertex in the same vertex order as `data`: four joint indices,
    // then four weights from byte 16. The indices are passed as floats, so the shader has to
    // convert them.
    GpuMesh m = Upload(data, instances);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.skinVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.skinVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(float)), skin.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), BufferOffset(4 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    glBindVertexArray(0);
    return m;
}

// Searches depth first and returns the first match, so with two joints of one name the earlier
// branch wins. `under` itself is not tested; SkinPoseFor does that before calling.
SceneObject* FindJoint(SceneObject& under, std::string_view name) {
    for (std::size_t i = 0; i < under.ChildCount(); ++i) {
        SceneObject& c = under.Child(i);
        if (c.name == name) return &c;
        if (SceneObject* deeper = FindJoint(c, name)) return deeper;
    }
    return nullptr;
}

// Points the instance attributes of the bound mesh at `first` in the instance buffer.
void PointInstances(std::size_t first) {
    // Instanced draws count from instance zero, so a batch further along is reached by shifting
    // the pointers. Column c starts at base + 16c bytes: attribute 4 reads from base + 32. The
    // mesh's vertex array and the instance buffer must both be bound, as glVertexAttribPointer
    // records the current buffer.
    const auto stride = static_cast<GLsizei>(sizeof(ShapeInstance));
    const std::size_t base = first * sizeof(ShapeInstance);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(base + std::size_t{c} * 4 * sizeof(float)));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(base + offsetof(ShapeInstance, color)));
}

}  // namespace

// Expects tightly packed RGBA, four bytes a pixel. No mipmaps are made, so the minifying filter
// must stay a plain one or the texture would be incomplete. Coordinates outside 0 to 1 repeat the
// picture, and the texture is left bound to the active unit.
GLuint MakeTexture(int width, int height, const void* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

// Needs a current GL context. Shaders are loaded first, and a missing or faulty one throws out of
// the constructor.
Renderer::Impl::Impl(std::filesystem::path contentRoot, std::vector<FontFace> faces)
    : root(std::move(contentRoot)), fonts(std::move(faces)) {
    shapeProgram = Program(root / "shaders", "shape");
    uiProgram = Program(root / "shaders", "ui");
    shadowProgram = Program(root / "shaders", "shadow");
    skinnedProgram = Program(root / "shaders", "skinned", "shape");
    skinnedShadowProgram = Program(root / "shaders", "skinned_shadow", "shadow");
    particleProgram = Program(root / "shaders", "particle");
    postProgram = Program(root / "shaders", "post");
    glGenVertexArrays(1, &postVao);
    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    glGenBuffers(1, &particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
    // Corners in triangle-strip order: lower left, lower right, upper left, upper right. They are
    // centred on zero, so scaling by a particle's size grows the square evenly round its position.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &particleVbo);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    const auto particleStride = static_cast<GLsizei>(sizeof(ParticleInstance));
    glEnableVertexAttribArray(1);
    // Four floats from the start of ParticleInstance: the position, then the size, as
    // DrawParticles fills them. Attributes 1 and 2 step per particle while the corner in attribute
    // 0 steps per vertex.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, particleStride, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, particleStride,
                          BufferOffset(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    // Has to exist before the uploads below, which bind it.
    glGenBuffers(1, &instanceVbo);
    // AddShape uses the numeric value of ShapeRenderer's `shape` as an index into `meshes`, so
    // these five must stay in the order of that enum. Model parts are appended after them and keep
    // their own indices.
    meshes.push_back(Upload(BoxMesh(), instanceVbo));
    meshes.push_back(Upload(SphereMesh(10, 16), instanceVbo));
    meshes.push_back(Upload(CapsuleMesh(8, 16), instanceVbo));
    meshes.push_back(Upload(CylinderMesh(16), instanceVbo));
    meshes.push_back(Upload(PlaneMesh(), instanceVbo));
    // This one white pixel takes the place of a picture when the path is empty, the file fails to
    // load or a runtime picture is not found.
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white = MakeTexture(1, 1, whitePixel);
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // A UiVertex is read as eight floats: position at byte 0, texture coordinates at byte 8,
    // colour at byte 16.
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(4 * sizeof(float)));
    glBindVertexArray(0);
    // The glyph atlas: one channel of coverage, read as white with that alpha.
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Zeros are uploaded because a null pointer would leave the contents undefined, and unused
    // parts of the atlas must read as no coverage. With one byte per pixel, the alignment of 1
    // keeps rows from being read as padded.
    std::vector<std::uint8_t> empty(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
}

// The context the names were made in must still be current. Failed pictures are stored in
// `textures` as 0 and not as `white`, so `white` is deleted once.
Renderer::Impl::~Impl() {
    for (GpuMesh& m : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        if (m.skinVbo) glDeleteBuffers(1, &m.skinVbo);
    }
    glDeleteBuffers(1, &instanceVbo);
    glDeleteBuffers(1, &particleCorners);
    glDeleteBuffers(1, &particleVbo);
    glDeleteVertexArrays(1, &particleVao);
    glDeleteProgram(particleProgram);
    glDeleteProgram(postProgram);
    glDeleteVertexArrays(1, &postVao);
    if (postFbo) glDeleteFramebuffers(1, &postFbo);
    if (postColor) glDeleteTextures(1, &postColor);
    if (postDepth) glDeleteTextures(1, &postDepth);
    glDeleteBuffers(1, &uiVbo);
    glDeleteVertexArrays(1, &uiVao);
    for (auto& [path, texture] : textures) {
        if (texture) glDeleteTextures(1, &texture);
    }
    for (auto& [name, slot] : runtimeTextures) glDeleteTextures(1, &slot.texture);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &atlas);
    glDeleteProgram(shapeProgram);
    glDeleteProgram(uiProgram);
    glDeleteProgram(shadowProgram);
    glDeleteProgram(skinnedProgram);
    glDeleteProgram(skinnedShadowProgram);
    if (shadowDepth) glDeleteTextures(1, &shadowDepth);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
}

// Gives a texture name that can be bound in any case, with `white` as the fallback. Names of
// runtime pictures are sent to RuntimeTexture before the file cache is looked at, so they are not
// tried as paths on disk.
unsigned Renderer::Impl::Texture(const std::string& path) {
    if (path.empty()) return white;
    if (RuntimePictures::IsRuntimeName(path)) return RuntimeTexture(path);
    auto it = textures.find(path);
    if (it != textures.end()) return it->second ? it->second : white;
    GLuint texture = 0;
    try {
        const RgbaImage image = LoadPng(root / path);
        texture = MakeTexture(image.width, image.height, image.pixels.data());
    } catch (const std::exception& e) {
        // Drawn in its plain colour; said once.
        Log::Error(e.what());
    }
    // A failure is stored too, as 0. The next request finds it and returns `white` without reading
    // the file or logging again.
    textures[path] = texture;
    return texture ? texture : white;
}

// Uploads a picture again just when its revision differs from the one in the slot. The old texture
// is deleted first, so a name returned earlier for this picture must not be used after a new
// upload.
GLuint Renderer::Impl::RuntimeTexture(const std::string& name) {
    const RuntimePictures::Picture* picture = runtimePictures ? runtimePictures->Find(name) : nullptr;
    if (!picture) return white;
    UploadedPicture& slot = runtimeTextures[name];
    if (slot.texture && slot.revision == picture->revision) return slot.texture;
    if (slot.texture) glDeleteTextures(1, &slot.texture);
    slot.texture = MakeTexture(picture->image.width, picture->image.height, picture->image.rgba.data());
    slot.revision = picture->revision;
    ++picturesUploaded;
    return slot.texture;
}

// Says whether the list from the last rebuild can be drawn again. Transforms and colours are not
// compared, since WriteInstances reads them anew each frame. The engine and its change counter are
// checked before the loops follow the renderer pointers kept in the list.
bool Renderer::Impl::DrawListIsCurrent(const Engine& engine) const {
    if (&engine != drawnEngine || engine.liveChanges() != drawnChanges) return false;
    if (uiStack.BandsChanged()) return false;
    // Meshes and pictures are plain fields, so a change shows only by looking.
    for (const DrawnShape& d : drawnShapes) {
        // The shape picks the mesh and the path picks the texture. Both decide which batch an
        // instance belongs to, so a change to either needs new sorting and not just new instance
        // data.
        if (d.mesh != static_cast<int>(d.renderer->shape) || d.texture != d.renderer->texture.path)
            return false;
    }
    for (const DrawnModel& d : drawnModels) {
        if (d.model != d.renderer->model.path || d.part != d.renderer->part ||
            d.skeleton != d.renderer->skeleton)
            return false;
    }
    return true;
}

// Works in steps that depend on each other: Collect fills `pending` and the drawn lists, rooms are
// assigned, the entries are sorted, and the sorted positions are written back as slots. Pointers
// and indices from the previous list are dropped first.
void Renderer::Impl::RebuildDrawList(Engine& engine) {
    drawnEngine = &engine;
    drawnChanges = engine.liveChanges();
    cameras.clear();
    emitters.clear();
    volume = nullptr;
    rooms.clear();
    drawnShapes.clear();
    drawnModels.clear();
    modelSlots.clear();
    skinPoses.clear();
    skinnedDraws.clear();
    pending.clear();
    for (const auto& root : engine.Roots()) Collect(*root);
    uiStack.Rebuild(engine);
    // Judged where they stand as the list is built: rooms and what furnishes them stay put.
    if (!rooms.empty()) {
        for (Pending& p : pending) {
            // For a model part `target` is an index into modelSlots and not into drawnShapes, so
            // the lookup below would be wrong for it.
            if (p.modelPart) continue;
            const ShapeRenderer& shape = *drawnShapes[p.target].renderer;
            // Without a margin a shape must lie wholly inside a room to belong to it. One that
            // sticks out by less than kRoomMargin gets room -1, so it is drawn at any distance,
            // but the second test still keeps it from casting.
            p.room = RoomOf(shape, 0.0f);
            // Floors and ceilings reaching into the walls throw no shadow either; the walls,
            // thicker than that, still do.
            p.casts = p.room < 0 && RoomOf(shape, kRoomMargin) < 0;
        }
    }
    // Same mesh and picture next to each other, casters first; tree order within a batch. Skinned
    // parts last, each on its own: two people of one model share a mesh but not a pose.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        // When one of the two is skinned, the unskinned one goes first. Room -1, meaning no room,
        // sorts ahead of room 0 and up. Whatever separates batches below has to be compared here
        // as well, or equal entries would end up scattered over several batches.
        if ((a.pose >= 0) != (b.pose >= 0)) return b.pose >= 0;
        if (a.room != b.room) return a.room < b.room;
        if (a.casts != b.casts) return a.casts;
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.texture < b.texture;
    });
    // DrawShadowMap compares this counter with the one it last drew for: after a rebuild the same
    // slot may hold another object, so equal matrices alone prove nothing.
    ++listChanges;
    batches.clear();
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        if (p.pose >= 0) {
            // Here `i` is the slot in `staging`. A skinned part becomes a draw of its own, and its
            // slot is noted so that WriteInstances can fill in its colour.
            skinnedDraws.push_back({p.mesh, i, p.pose});
            modelSlots[p.target] = i;
            continue;
        }
        // A new batch opens when any key differs from the one before. Four sorted entries with
        // meshes 0, 0, 0, 1 and all else equal give two batches: first 0 with count 3, and first 3
        // with count 1.
        if (batches.empty() || batches.back().mesh != p.mesh || batches.back().texture != p.texture ||
            batches.back().room != p.room || batches.back().casts != p.casts)
            batches.push_back({p.mesh, p.texture, i, 0, p.casts, p.room});
        ++batches.back().count;
        (p.modelPart ? modelSlots[p.target] : drawnShapes[p.target].slot) = i;
    }
    // One instance per pending entry. The contents need no reset, since WriteInstances fills the
    // slots before they are uploaded.
    staging.resize(pending.size());
    // Layouts of texts not drawn last frame belong to elements that went away.
    std::erase_if(layouts, [&](const auto& l) { return l.second.usedInFrame + 1 < frame; });
}

// Walks the tree parent first and children in order, which sets the scene order that later ties
// rely on. An inactive object ends the walk for its whole subtree, while a component that is not
// live is skipped alone.
void Renderer::Impl::Collect(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        Component* p = c.get();
        if (!p->IsLive()) continue;
        if (auto* shape = dynamic_cast<ShapeRenderer*>(p)) {
            AddShape(*shape);
        } else if (auto* model = dynamic_cast<ModelRenderer*>(p)) {
            AddModel(*model);
        } else if (auto* cam = dynamic_cast<Camera*>(p)) {
            cameras.push_back(cam);
        } else if (auto* emitter = dynamic_cast<ParticleEmitter*>(p)) {
            emitters.push_back(emitter);
        } else if (auto* v = dynamic_cast<PostProcessVolume*>(p)) {
            // The first live volume in scene order is used, and later ones are ignored.
            if (!volume) volume = v;
        } else if (auto* room = dynamic_cast<RoomLight*>(p)) {
            // SetRoomUniforms copies rooms into arrays of kMaxRooms entries without a check of its
            // own, so this limit also keeps it within bounds. `roomsSaid` keeps the message from
            // returning with each rebuild.
            if (rooms.size() < kMaxRooms) {
                rooms.push_back(room);
            } else if (!roomsSaid) {
                roomsSaid = true;
                Log::Info("More than " + std::to_string(kMaxRooms) +
                          " rooms with their own light: the rest are sunlit");
            }
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i));
}

void Renderer::Impl::AddShape(const ShapeRenderer& shape) {
    const auto mesh = static_cast<int>(shape.shape);
    // The size before the push is the index the shape is about to get, so the two pushes must stay
    // together. The slot of 0 is a placeholder until the sorted position is known.
    pending.push_back({mesh, Texture(shape.texture.path), drawnShapes.size(), false});
    drawnShapes.push_back({&shape, mesh, shape.texture.path, 0});
}

// Loads a model file the first time its path is met, picks the parts this renderer shows and
// queues them. Parts from one file share their meshes between renderers; slots, and poses where
// the skeleton differs, are separate.
void Renderer::Impl::AddModel(const ModelRenderer& renderer) {
    auto it = models.find(renderer.model.path);
    if (it == models.end()) {
        ModelMeshes loaded;
        try {
            for (const ModelPart& part : LoadGlbModel(root / renderer.model.path)) {
                // The mesh index is taken before the push that creates it, so both statements must
                // keep this order.
                loaded.parts.push_back({static_cast<int>(meshes.size()),
                                        {part.color[0], part.color[1], part.color[2], part.color[3]},
                                        part.name,
                                        part.skin});
                meshes.push_back(part.skin ? UploadSkinned(part.mesh, part.skinWeights, instanceVbo)
                                           : Upload(part.mesh, instanceVbo));
            }
        } catch (const std::exception& e) {
            // Drawn as nothing; said once.
            Log::Error(e.what());
        }
        // The entry is stored even when loading failed, then with no parts. That keeps a broken
        // file from being read and reported at each rebuild.
        it = models.emplace(renderer.model.path, std::move(loaded)).first;
    }
    // Keeps a pointer to the entry in `models`, so entries must not be erased while a draw list
    // refers to them. firstSlot is where this renderer's run in modelSlots begins.
    DrawnModel drawn{&renderer, renderer.model.path, renderer.part, renderer.skeleton, &it->second,
                     {},        modelSlots.size()};
    const auto& parts = it->second.parts;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        // An empty part name selects all parts; otherwise each part of that name is taken, so one
        // name may select several.
        if (renderer.part.empty() || parts[p].name == renderer.part) drawn.parts.push_back(p);
    }
    // Reported just when the file did give parts. A failed load has already been logged and would
    // otherwise produce a second, misleading message.
    if (drawn.parts.empty() && !parts.empty()) {
        Log::Error("model " + renderer.model.path + " on " + renderer.Owner().name + ": no part \"" +
                   renderer.part + "\"");
    }
    // `drawn.parts` is replaced by the parts that were really queued. WriteInstances pairs
    // parts[k] with modelSlots[firstSlot + k], so a skipped part left in the list would shift the
    // ones after it onto wrong slots.
    std::vector<std::size_t> shown;
    for (const std::size_t p : drawn.parts) {
        int pose = -1;
        if (parts[p].skin) {
            pose = SkinPoseFor(renderer, *parts[p].skin);
            if (pose < 0) continue;  // its joints are missing: said, and not drawn
        }
        // Model parts use the white texture and take their look from the colours.
        // `modelSlots.size()` is the entry pushed on the next line, which the sort later fills
        // with the real slot.
        pending.push_back({parts[p].mesh, white, modelSlots.size(), true, pose});
        modelSlots.push_back(0);
        shown.push_back(p);
    }
    drawn.parts = std::move(shown);
    drawnModels.push_back(std::move(drawn));
}

// Returns the index of the pose for this skin on this skeleton, or -1 if a joint is missing. Parts
// and renderers with the same pair share one pose, so its matrices are computed once a frame.
int Renderer::Impl::SkinPoseFor(const ModelRenderer& renderer, const ModelSkin& skin) {
    SceneObject& skeleton = renderer.skeleton ? *renderer.skeleton : renderer.Owner();
    for (std::size_t i = 0; i < skinPoses.size(); ++i) {
        // A pose with no joints is a remembered failure: the next part with the same skin gets -1
        // at once, without another search or message.
        if (skinPoses[i].skin == &skin && skinPoses[i].skeleton == &skeleton)
            return skinPoses[i].joints.empty() ? -1 : static_cast<int>(i);
    }
    SkinPose pose{&skin, &skeleton, {}, {}};
    for (const std::string& name : skin.joints) {
        // The skeleton object may itself be a joint, which FindJoint would miss because it looks
        // at children alone. Joints are pushed in the skin's order, as the inverse bind matrices
        // are matched to them by index.
        SceneObject* joint = skeleton.name == name ? &skeleton : FindJoint(skeleton, name);
        if (!joint) {
            Log::Error("model " + renderer.model.path + ": joint \"" + name + "\" is not under " +
                       skeleton.name + "; its skinned parts are not drawn");
            pose.joints.clear();
            break;
        }
        pose.joints.push_back(&joint->transform());
    }
    // Gives the matrices their final size; PoseSkins overwrites the identities before they are
    // drawn.
    pose.matrices.assign(pose.joints.size(), glm::mat4(1.0f));
    skinPoses.push_back(std::move(pose));
    return skinPoses.back().joints.empty() ? -1 : static_cast<int>(skinPoses.size() - 1);
}

// Run once per frame before the shadow pass, so that shadow and figure are drawn from the same
// matrices. Poses that failed have no joints and are passed over.
void Renderer::Impl::PoseSkins() {
    for (SkinPose& p : skinPoses) {
        if (!p.joints.empty())
            ComputeJointMatrices(p.joints.data(), p.skin->inverseBind.data(), p.joints.size(),
                                 p.matrices.data());
    }
}

// Draws each skinned part on its own; `program` must already be in use, as glUniform calls write
// to the current program. The shadow pass gives `count` as false, so a figure is not added to
// shapesDrawn twice.
void Renderer::Impl::DrawSkinned(GLuint program, FrameStats& stats, bool count) {
    if (skinnedDraws.empty()) return;
    const GLint joints = glGetUniformLocation(program, "uJoints");
    int shown = -1;
    for (const SkinnedDraw& d : skinnedDraws) {
        const GpuMesh& mesh = meshes[static_cast<std::size_t>(d.mesh)];
        // Joint matrices are sent again just when the pose changes: draws with poses 0, 0, 1 cause
        // two uploads. `shown` starts afresh in each call because the other program holds its own
        // copy of the uniform.
        if (d.pose != shown) {
            const SkinPose& pose = skinPoses[static_cast<std::size_t>(d.pose)];
            glUniformMatrix4fv(joints, static_cast<GLsizei>(pose.matrices.size()), GL_FALSE,
                               glm::value_ptr(pose.matrices[0]));
            shown = d.pose;
        }
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        PointInstances(d.slot);
        glBindTexture(GL_TEXTURE_2D, white);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, 1);
        ++stats.drawCalls;
        if (count) ++stats.shapesDrawn;
    }
    glBindVertexArray(0);
}

// Fills `staging` from the live objects each frame, so moving, scaling or recolouring something
// needs no new draw list. The slots come from the last rebuild, so the list must be current.
void Renderer::Impl::WriteInstances() {
    static constexpr glm::mat4 kIdentity(1.0f);
    for (const DrawnShape& d : drawnShapes) {
        const ShapeRenderer& shape = *d.renderer;
        const Transform& t = shape.transform();
        // Read from right to left: size the unit mesh, shift it by `center`, then apply the
        // object's scale, rotation and position. A box of height 2 with center.y 1 on an unscaled
        // object at y = 5 runs from 5 to 7, so it stands on the object's position.
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
                                glm::scale(glm::mat4(1.0f), t.lossyScale()) *
                                glm::translate(glm::mat4(1.0f), shape.center) *
                                glm::scale(glm::mat4(1.0f), shape.size);
        ShapeInstance& instance = staging[d.slot];
        std::memcpy(instance.model, glm::value_ptr(model), sizeof instance.model);
        instance.color[0] = shape.color.r;
        instance.color[1] = shape.color.g;
        instance.color[2] = shape.color.b;
        instance.color[3] = shape.color.a;
    }
    for (const DrawnModel& d : drawnModels) {
        const ModelRenderer& renderer = *d.renderer;
        const Transform& t = renderer.transform();
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
                                glm::scale(glm::mat4(1.0f), t.lossyScale() * renderer.size);
        for (std::size_t k = 0; k < d.parts.size(); ++k) {
            const ModelMeshes::Part& part = d.meshes->parts[d.parts[k]];
            const auto& base = part.color;
            // Two steps: the renderer's k-th part leads to an entry in modelSlots, and that holds
            // the sorted slot. Sorting may place the parts of one model far apart.
            ShapeInstance& instance = staging[modelSlots[d.firstSlot + k]];
            // Skinned parts are placed by their joints alone.
            const glm::mat4& placed = part.skin ? kIdentity : model;
            std::memcpy(instance.model, glm::value_ptr(placed), sizeof instance.model);
            // The part's own colour is tinted by the renderer's: 0.8 in the file times 0.5 on the
            // renderer gives 0.4.
            instance.color[0] = base[0] * renderer.color.r;
            instance.color[1] = base[1] * renderer.color.g;
            instance.color[2] = base[2] * renderer.color.b;
            instance.color[3] = base[3] * renderer.color.a;
        }
    }
}

// Draws the world into the framebuffer bound by the caller. Emitters alone are enough to go on,
// but without a camera nothing is drawn. Opaque things come first, particles last, and the depth
// test is off again at the end for the UI.
void Renderer::Impl::DrawWorld(int width, int height, FrameStats& stats) {
    if ((batches.empty() && skinnedDraws.empty() && emitters.empty()) || !camera) return;
    WriteInstances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const auto bytes = static_cast<GLsizeiptr>(staging.size() * sizeof(ShapeInstance));
    // With an unchanged number of instances the storage is overwritten in place; any other number
    // allocates it anew.
    if (staging.size() == uploadedInstances) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, bytes, staging.data(), GL_DYNAMIC_DRAW);
        uploadedInstances = staging.size();
    }

    // The sun stands in the south-west, 50 degrees up, slightly warm; ambient is a share of it.
    const float elevation = glm::radians(50.0f);
    // With cos 50° = 0.643 and sin 50° = 0.766 this is about (-0.455, 0.766, -0.455). It points
    // from the ground to the sun, so light travels along its negative.
    const glm::vec3 toSun = glm::normalize(
        glm::vec3(-std::cos(elevation) * 0.7071f, std::sin(elevation), -std::cos(elevation) * 0.7071f));
    // Has to come before DrawShadowMap, which already draws the skinned parts with these matrices.
    PoseSkins();
    glm::mat4 lightViewProjection(1.0f);
    if (settings.shadows) {
        lightViewProjection =
            DrawShadowMap(toSun, static_cast<float>(width) / static_cast<float>(std::max(height, 1)), stats);
        // DrawShadowMap puts the framebuffer back but leaves the viewport at the map's size, so
        // the view's own is set again.
        glViewport(0, 0, width, height);
    }
    // Taking a height of at least 1 avoids a division by zero for a target without height.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const glm::mat4 viewProjection = ProjectionOf(*camera, aspect) * ViewOf(*camera);
    const glm::vec3 eye = camera->transform().position();
    // Chosen after the shadow pass, which switches programs; the uniform calls below write to
    // whichever program is in use.
    glUseProgram(shapeProgram);
    glUniformMatrix4fv(glGetUniformLocation(shapeProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniformMatrix4fv(glGetUniformLocation(shapeProgram, "uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    glUniform1i(glGetUniformLocation(shapeProgram, "uShadows"), settings.shadows ? 1 : 0);
    glUniform1i(glGetUniformLocation(shapeProgram, "uShadowFilter"), static_cast<int>(settings.shadowFilter));
    glUniform1f(glGetUniformLocation(shapeProgram, "uShadowTexelWorld"), shadowTexelWorld);
    glUniform3fv(glGetUniformLocation(shapeProgram, "uToSun"), 1, glm::value_ptr(toSun));
    glUniform3f(glGetUniformLocation(shapeProgram, "uSunColor"), 1.0f, 0.957f, 0.878f);
    glUniform1f(glGetUniformLocation(shapeProgram, "uAmbient"), 0.45f);
    glUniform3fv(glGetUniformLocation(shapeProgram, "uEye"), 1, glm::value_ptr(eye));
    SetRoomUniforms(shapeProgram);
    // Depends on where the eye is, so it is done each frame. It must precede DrawBuckets, which
    // reads the marks when drawing the view.
    MarkFarRooms(eye);
    glUniform1i(glGetUniformLocation(shapeProgram, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(shapeProgram, "uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, settings.shadows ? shadowDepth : 0);
    if (settings.shadows) {
        // Hard shadows compare one texel; soft ones blend the comparisons of the four nearest.
        const GLint filter = settings.shadowFilter == ShadowFilter::Hard ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    // DrawBuckets and DrawSkinned bind their pictures to the active unit. If unit 1 stayed active
    // they would replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    DrawBuckets(stats, true);
    if (!skinnedDraws.empty()) {
        // The skinned program keeps its own uniform values, so all of them are set again. A
        // uniform added for shape.frag above has to be added here too, or skinned figures are lit
        // differently.
        glUseProgram(skinnedProgram);
        const GLuint p = skinnedProgram;
        glUniformMatrix4fv(glGetUniformLocation(p, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniformMatrix4fv(glGetUniformLocation(p, "uLightViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(lightViewProjection));
        glUniform1i(glGetUniformLocation(p, "uShadows"), settings.shadows ? 1 : 0);
        glUniform1i(glGetUniformLocation(p, "uShadowFilter"), static_cast<int>(settings.shadowFilter));
        glUniform1f(glGetUniformLocation(p, "uShadowTexelWorld"), shadowTexelWorld);
        glUniform3fv(glGetUniformLocation(p, "uToSun"), 1, glm::value_ptr(toSun));
        glUniform3f(glGetUniformLocation(p, "uSunColor"), 1.0f, 0.957f, 0.878f);
        glUniform1f(glGetUniformLocation(p, "uAmbient"), 0.45f);
        glUniform3fv(glGetUniformLocation(p, "uEye"), 1, glm::value_ptr(eye));
        SetRoomUniforms(p);
        glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
        glUniform1i(glGetUniformLocation(p, "uShadowMap"), 1);
        DrawSkinned(p, stats, true);
    }
    // Drawn after everything opaque, because particles are blended with the colours and tested
    // against the depth already there.
    DrawParticles(viewProjection, stats);
    glDisable(GL_DEPTH_TEST);
}

// `program` must be the one in use. Rooms are boxes along the world's axes: position and centre
// count, while the object's rotation and scale do not. The fourth component of the low corner
// carries the brightness.
void Renderer::Impl::SetRoomUniforms(GLuint program) const {
    std::array<glm::vec4, kMaxRooms> low{}, high{};
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const RoomLight& r = *rooms[i];
        const glm::vec3 middle = r.transform().position() + r.center;
        // Grown into the walls, so a floor or ceiling whose corners reach into them is lit as the
        // room is; the walls' outer faces, further out, stay in the sun.
        low[i] = glm::vec4(middle - r.size * 0.5f - kRoomMargin, r.brightness);
        high[i] = glm::vec4(middle + r.size * 0.5f + kRoomMargin, 0.0f);
    }
    const auto count = static_cast<GLsizei>(rooms.size());
    // The count is sent even when it is zero; otherwise the program would keep the count from an
    // earlier frame and go on lighting rooms that are gone.
    glUniform1i(glGetUniformLocation(program, "uRoomCount"), count);
    if (count == 0) return;
    glUniform4fv(glGetUniformLocation(program, "uRoomLow"), count, glm::value_ptr(low[0]));
    glUniform4fv(glGetUniformLocation(program, "uRoomHigh"), count, glm::value_ptr(high[0]));
}

void Renderer::Impl::DrawParticles(const glm::mat4& viewProjection, FrameStats& stats) {
    // Clearing keeps the vector's memory. Particles of all emitters are gathered here and drawn
    // with a single call.
    particleStaging.clear();
    for (const ParticleEmitter* e : emitters) {
        for (const Particle& p : e->particles()) {
            const Color c = e->ColorOf(p);
            particleStaging.push_back(
                {{p.position.x, p.position.y, p.position.z}, e->SizeOf(p), {c.r, c.g, c.b, c.a}});
        }
    }
    if (particleStaging.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    const auto bytes = static_cast<GLsizeiptr>(particleStaging.size() * sizeof(ParticleInstance));
    // The buffer is sized to the vector's capacity and not its present length, so a slowly growing
    // number of particles seldom allocates. With a capacity of 128, any frame of up to 128
    // particles reuses the storage.
    if (particleStaging.size() > particleCapacity) {
        particleCapacity = particleStaging.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity * sizeof(ParticleInstance)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, particleStaging.data());
    // The camera's right and up in the world, so each square faces it.
    const glm::mat4 view = ViewOf(*camera);
    // glm indexes by column and then row, so [0][0], [1][0], [2][0] is the first row of the view
    // matrix. The rows of its rotation are the camera's axes in world space.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    glUseProgram(particleProgram);
    glUniformMatrix4fv(glGetUniformLocation(particleProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(glGetUniformLocation(particleProgram, "uRight"), 1, glm::value_ptr(right));
    glUniform3fv(glGetUniformLocation(particleProgram, "uUp"), 1, glm::value_ptr(up));
    // Over what is drawn, hidden behind it, and never hiding each other.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleStaging.size()));
    glBindVertexArray(0);
    // glClear obeys the depth mask, so with writing left off the next frame could not clear its
    // depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    stats.particlesDrawn = static_cast<int>(particleStaging.size());
}

// Gives the index of the first room that holds the shape's whole box, or -1. Touching the boundary
// counts as inside. A positive `margin` widens the rooms on all sides, not the shape.
int Renderer::Impl::RoomOf(const ShapeRenderer& shape, float margin) const {
    const Transform& t = shape.transform();
    const glm::vec3 scale = t.lossyScale();
    // The shape's centre is scaled and turned with its object before the position is added, the
    // same order WriteInstances uses.
    const glm::vec3 middle = t.position() + t.rotation() * (scale * shape.center);
    const glm::mat3 turn = glm::mat3_cast(t.rotation());
    // The shape's box turned with it, as half extents along the world's axes.
    glm::vec3 half(0.0f);
    // Each column of `turn` is a local axis in world directions, and summing absolute values gives
    // the upright box round the turned one. Half extents of 1 and 1 turned 45 degrees about y
    // become 0.707 + 0.707 = 1.414 along x and z. The outer abs allows for negative, mirrored
    // scales.
    for (int axis = 0; axis < 3; ++axis)
        half += glm::abs(turn[axis]) * std::abs(scale[axis] * shape.size[axis] * 0.5f);
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const glm::vec3 c = rooms[i]->transform().position() + rooms[i]->center;
        const glm::vec3 low = c - rooms[i]->size * 0.5f - margin, high = c + rooms[i]->size * 0.5f + margin;
        if (glm::all(glm::greaterThanEqual(middle - half, low)) &&
            glm::all(glm::lessThanEqual(middle + half, high)))
            return static_cast<int>(i);
    }
    return -1;
}

// Measures from the eye to the nearest point of each room's box. For a room from x = 0 to 4 and an
// eye level with it at x = 10 the nearest point is at 4, so the distance is 6; with
// furnishingsDistance 5 it is marked far. From inside the distance is 0.
void Renderer::Impl::MarkFarRooms(const glm::vec3& eye) {
    roomFar.assign(rooms.size(), 0);
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const glm::vec3 c = rooms[i]->transform().position() + rooms[i]->center;
        const glm::vec3 nearest = glm::clamp(eye, c - rooms[i]->size * 0.5f, c + rooms[i]->size * 0.5f);
        roomFar[i] = glm::length(eye - nearest) > rooms[i]->furnishingsDistance ? 1 : 0;
    }
}

// Serves both passes. With `count` true it draws the view, which culls boxes, leaves out the
// contents of far rooms and counts shapes; the shadow pass uses false together with castersOnly.
void Renderer::Impl::DrawBuckets(FrameStats& stats, bool count, bool castersOnly) {
    for (const DrawBatch& batch : batches) {
        // A box is closed and wound one way, so in the view its far faces are left out; the shadow
        // map keeps both sides, as its depth bias was set for. The view looks down +z, which turns
        // the outside faces clockwise on the screen.
        if (count && batch.mesh == kBoxMesh) {
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        if (castersOnly && !batch.casts) continue;
        // Batches with room -1 belong to no room and are drawn at any distance, which also keeps
        // -1 from being used as an index.
        if (count && batch.room >= 0 && roomFar[static_cast<std::size_t>(batch.room)]) continue;
        const GpuMesh& mesh = meshes[static_cast<std::size_t>(batch.mesh)];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        PointInstances(batch.first);
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
        if (count) stats.shapesDrawn += static_cast<int>(batch.count);
    }
    // Back to GL's defaults, so the skinned parts, particles and UI drawn next are not culled by a
    // setting meant for boxes.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// Returns the matrix that takes world positions into the shadow map, drawing the map again just
// when the old one no longer serves. Needs `staging` and the skin poses filled for this frame.
glm::mat4 Renderer::Impl::DrawShadowMap(const glm::vec3& toSun, float viewAspect, FrameStats& stats) {
    const int size = std::clamp(settings.shadowMapSize, 256, 8192);
    // A new texture is made when the size changes. It holds no depths yet, so shadowValid is
    // cleared to force a new fit and a new drawing.
    if (size != shadowSize) {
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        if (shadowDepth) glDeleteTextures(1, &shadowDepth);
        glGenTextures(1, &shadowDepth);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With this mode a lookup returns the result of comparing a reference depth with the
        // stored one, not the depth itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        shadowSize = size;
        shadowValid = false;
    }
    // The sun's view fitted round the camera's view out to the shadow distance: a sphere round that
    // stretch of the view, so its size stays the same however the camera turns, and its centre moved
    // only in whole texels, so the shadows' edges stay put while the camera moves.
    const Transform& t = camera->transform();
    const float tanY = std::tan(glm::radians(camera->fieldOfView) / 2), tanX = tanY * viewAspect;
    const float nearZ = std::max(camera->nearClipPlane, 0.01f);
    // Both bounds use nearZ + 1, so the upper one cannot fall below the lower, which std::clamp
    // requires. With near 0.3, far 1000 and a shadow distance of 60 the result is 60; a far plane
    // at 0.5 would give 1.3.
    const float farZ =
        std::clamp(settings.shadowDistance, nearZ + 1.0f, std::max(camera->farClipPlane, nearZ + 1.0f));
    glm::vec3 centre(0.0f);
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const float z = i < 4 ? nearZ : farZ;
        // Bit 0 of i picks left or right, bit 1 bottom or top, and i below 4 the near plane. Depth
        // is +z, as the view looks that way.
        corners[i] = glm::vec3((i & 1 ? 1.0f : -1.0f) * tanX * z, (i & 2 ? 1.0f : -1.0f) * tanY * z, z);
        centre += corners[i] / 8.0f;
    }
    float radius = 0;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Rounding up, 37.2 to 38 for example, hides tiny differences in the sum, so the exact
    // comparison of radii below does not fail from rounding noise.
    radius = std::ceil(radius);
    const glm::vec3 worldCentre = t.position() + t.rotation() * centre;
    // The eye is fixed at the origin, so this matrix depends on the sun alone and positions in it
    // can be compared between frames. It looks down -z, which is why depths enter the ortho call
    // below with their sign turned.
    const glm::mat4 sunView = glm::lookAt(glm::vec3(0.0f), -toSun, glm::vec3(0, 1, 0));
    const glm::vec3 c = glm::vec3(sunView * glm::vec4(worldCentre, 1));
    // The map reaches a fifth further than the view needs, so a drifting camera keeps using it until
    // it leaves that margin; while it does and nothing that casts has moved, the map is kept as it is.
    const float margin = radius * 0.2f;
    const bool regionKept = shadowValid && shadowSize == size && shadowRadius == radius &&
                            std::abs(c.x - shadowCentre.x) <= margin &&
                            std::abs(c.y - shadowCentre.y) <= margin &&
                            std::abs(c.z - shadowCentre.z) <= margin;
    if (!regionKept) {
        const float reach = radius + margin;
        // World width of one texel. With radius 50 the margin is 10 and the reach 60, so at 2048
        // texels it is 120 / 2048, about 0.059.
        const float texel = 2 * reach / static_cast<float>(size);
        // Moved only in whole texels, so the shadows' edges stay put while the camera moves.
        shadowCentre = glm::floor(c / texel) * texel;
        shadowRadius = radius;
        // Everything up to 100 m towards the sun from the fitted sphere still casts into it.
        shadowMatrix =
            glm::ortho(shadowCentre.x - reach, shadowCentre.x + reach, shadowCentre.y - reach,
                       shadowCentre.y + reach, -shadowCentre.z - reach - 100.0f, -shadowCentre.z + reach) *
            sunView;
        shadowTexelWorld = texel;
    }
    // People's poses change every frame they are drawn: with any in view the map is drawn again.
    const bool castersKept =
        regionKept && skinnedDraws.empty() && shadowListChanges == listChanges &&
        shadowCasters.size() == staging.size() &&
        std::equal(staging.begin(), staging.end(), shadowCasters.begin(),
                   [](const ShapeInstance& a, const ShapeInstance& b) {
                       // Just the matrices are compared, since colour has no effect on a depth
                       // map. `staging` also holds shapes that do not cast, so one of those moving
                       // redraws the map as well.
                       return std::equal(std::begin(a.model), std::end(a.model), std::begin(b.model));
                   });
    if (castersKept) {
        // The matrix returned is the one the kept map was drawn with. One fitted to the present
        // camera would look up the wrong texels.
        stats.shadowMapKept = true;
        return shadowMatrix;  // the framebuffer and viewport are as they were
    }
    shadowValid = true;
    shadowListChanges = listChanges;
    shadowCasters.assign(staging.begin(), staging.end());
    const glm::mat4 lightViewProjection = shadowMatrix;
    // The binding may be the caller's framebuffer or sceneTarget, so it is read here and put back
    // at the end.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    // Attached again on each drawing, because a change of size replaces the texture while the
    // framebuffer object stays. With depth alone attached, the draw and read buffers are set to
    // none so that no colour is expected.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(glGetUniformLocation(shadowProgram, "uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);  // slope-scaled depth bias; the normal offset does the rest
    DrawBuckets(stats, false, true);
    if (!skinnedDraws.empty()) {
        glUseProgram(skinnedShadowProgram);
        glUniformMatrix4fv(glGetUniformLocation(skinnedShadowProgram, "uLightViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(lightViewProjection));
        DrawSkinned(skinnedShadowProgram, stats, false);
    }
    // Switched off again, or the view's own depths would be shifted too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    stats.shadowPass = true;
    return lightViewProjection;
}

Renderer::Renderer(std::filesystem::path contentRoot, std::vector<FontFace> faces)
    : impl_(std::make_unique<Impl>(std::move(contentRoot), std::move(faces))) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

FontBook& Renderer::fonts() {
    return impl_->fonts;
}

void Renderer::ApplyQuality(const QualityLevel& level) {
    RendererSettings& s = settings();
    // A level with resolution 0 turns shadows off and leaves shadowMapSize as it was, so the map
    // need not be made again if they return at the same size. The settings are read at the next
    // Draw.
    s.shadows = level.shadows && level.shadowResolution > 0;
    if (s.shadows) s.shadowMapSize = level.shadowResolution;
    s.shadowFilter = level.shadowFilter;
    s.renderScale = level.renderScale;
    s.antiAliasing = level.antiAliasing;
}

// Keeps the target between frames and replaces it when size or samples differ. The comparison uses
// the sample count asked for, not the one the FrameBuffer reports, so a different report would not
// cause a new target each frame.
void Renderer::Impl::BindSceneTarget(int width, int height, int samples) {
    if (!sceneTarget || sceneTarget->width() != width || sceneTarget->height() != height ||
        sceneSamples != samples) {
        // The old targets are released before the new ones are made, so both sets do not take
        // memory at once.
        sceneTarget.reset();
        resolveTarget.reset();
        sceneTarget = std::make_unique<FrameBuffer>(width, height, samples);
        sceneSamples = samples;
        if (sceneTarget->samples()) resolveTarget = std::make_unique<FrameBuffer>(width, height);
    }
    sceneTarget->Bind();
}

void Renderer::Impl::PresentScene(GLuint target, int width, int height) {
    const int w = sceneTarget->width(), h = sceneTarget->height();
    GLuint from = sceneTarget->id();
    // A multisampled picture is resolved at its own size first: only a plain one can be scaled,
    // or copied into a target of another format (a window's).
    if (resolveTarget) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTarget->id());
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = resolveTarget->id();
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Equal sizes are copied exactly; a scene of 960 by 540 shown at 1920 by 1080 is smoothed with
    // linear filtering.
    glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      w == width && h == height ? GL_NEAREST : GL_LINEAR);
    // Binds both reading and drawing to the target, where the UI is drawn next.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

RendererSettings& Renderer::settings() {
    return impl_->settings;
}

void Renderer::Clear(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.612f, 0.796f, 0.941f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws into whatever framebuffer is bound at the call and leaves the finished picture there.
// `pressed` is handed on to the UI elements as they are drawn.
FrameStats Renderer::Draw(Engine& engine, int width, int height, const Button* pressed) {
    Impl& r = *impl_;
    FrameStats stats;
    // Counted before any rebuild, which drops text layouts not used since the previous frame: in
    // frame 10 a layout last used in frame 9 stays and one from frame 8 goes.
    ++r.frame;
    // Set before the rebuild, because collecting shapes already asks for runtime pictures through
    // this pointer.
    r.runtimePictures = &engine.pictures();
    r.picturesUploaded = 0;
    if (!r.DrawListIsCurrent(engine)) {
        r.RebuildDrawList(engine);
        stats.drawListRebuilt = true;
    }
    // Priorities are plain fields, so the view is chosen every frame, as Camera::InView chooses:
    // the highest priority, the first in scene order among equals.
    r.camera = nullptr;
    for (const Camera* cam : r.cameras) {
        // The strict comparison lets the earlier camera win between equal priorities.
        if (!r.camera || cam->priority > r.camera->priority) r.camera = cam;
    }

    // The world at the render scale, multisampled as asked, into a target of its own when either
    // differs from drawing straight into the target; the UI always straight in, at full size.
    const float scale = std::clamp(r.settings.renderScale, 0.25f, 1.0f);
    // One sample is the same as none, so 1 becomes 0 and needs no target of its own.
    const int samples = r.settings.antiAliasing > 1 ? r.settings.antiAliasing : 0;
    // At a scale of 0.5 a width of 1920 gives 960. The lower limit of 1 keeps a tiny target from
    // being rounded to nothing.
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // The post pass reads the camera's field of view and clip planes, so it is left out when there
    // is no camera.
    const bool post = r.camera && r.PostProcessing();
    const bool ownTarget = sw != width || sh != height || samples > 0 || post;
    GLint target = 0;
    // Read before BindSceneTarget changes the binding. The caller may be drawing into a
    // FrameBuffer, so 0 cannot be assumed.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (ownTarget) r.BindSceneTarget(sw, sh, samples);
    glViewport(0, 0, sw, sh);
    glClearColor(0.612f, 0.796f, 0.941f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    r.BeginUi();
    // The sky goes through the UI's path and is flushed before DrawWorld, so the world is drawn
    // over it.
    if (r.camera) r.Sky(static_cast<float>(sw), static_cast<float>(sh));
    r.FlushUi(sw, sh, stats);
    r.DrawWorld(sw, sh, stats);
    if (post) {
        r.PresentPostProcessed(static_cast<GLuint>(target), width, height);
    } else if (ownTarget) {
        r.PresentScene(static_cast<GLuint>(target), width, height);
    }
    // The world was drawn at the render scale; the UI needs the viewport of the full target.
    glViewport(0, 0, width, height);
    r.BeginUi();
    const UiCanvas canvas{static_cast<float>(width), static_cast<float>(height)};
    for (const UiStack::Entry& e : r.uiStack.Entries()) {
        if (Renderer::Impl::Draws(*e.object)) r.DrawElement(*e.object, canvas, pressed, stats);
    }
    r.FlushUi(width, height, stats);
    // Copied at the end, since pictures may be uploaded during the rebuild and also later in the
    // frame.
    stats.picturesUploaded = r.picturesUploaded;
    return stats;
}

}  // namespace platform
