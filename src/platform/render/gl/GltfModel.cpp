/*
 * Loads a binary glTF file into a flat list of triangle meshes, each with its own colour. The
 * scene's node tree is walked from its roots, multiplying transforms on the way down, and each
 * primitive's vertices are stored already transformed, so the result needs no node hierarchy.
 * Malformed data that the checks catch ends the load with an exception naming the file, and no
 * partial model is returned.
 */
#include "render/gl/GltfModel.h"

#include <tiny_gltf.h>

#include <cstring>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error("model " + file.string() + ": " + what);
}

glm::mat4 LocalOf(const tinygltf::Node& node) {
    // A node carries either a full matrix or separate parts. glTF and glm both store matrices by
    // column, so the 16 values copy over in order.
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[i]);
        return m;
    }
    // Builds translation * rotation * scale, so a point is scaled first and moved last. A missing
    // part leaves the identity.
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF stores quaternions as x, y, z, w, but glm's constructor takes w first.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// The bytes of an accessor's element i, checked against its buffer.
const unsigned char* Element(const tinygltf::Model& model, const tinygltf::Accessor& a, std::size_t i,
                             std::size_t elementSize, const std::filesystem::path& file) {
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
        Fail(file, "accessor without data");
    const tinygltf::BufferView& view = model.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        Fail(file, "buffer view without a buffer");
    const auto& data = model.buffers[view.buffer].data;
    // A stride of 0 means the elements are tightly packed.
    const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
    // With a view at 100, an accessor offset of 12 and a stride of 12, element 2 starts at byte
    // 136.
    const std::size_t at = view.byteOffset + a.byteOffset + i * stride;
    // The element must end inside both the buffer and its own view, so it cannot run into a
    // neighbouring view's data.
    if (at + elementSize > data.size() || at + elementSize > view.byteOffset + view.byteLength)
        Fail(file, "accessor reads past its buffer");
    return data.data() + at;
}

void AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& p, const glm::mat4& world,
                  const std::filesystem::path& file, std::vector<ModelPart>& parts) {
    // Points, lines, strips and fans are skipped without an error; -1 is a mode left unset, which
    // glTF treats as triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return;
    const auto pos = p.attributes.find("POSITION");
    if (pos == p.attributes.end() || pos->second < 0 ||
        pos->second >= static_cast<int>(model.accessors.size()))
        Fail(file, "a primitive has no positions");
    const tinygltf::Accessor& positions = model.accessors[pos->second];
    if (positions.type != TINYGLTF_TYPE_VEC3 || positions.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
        Fail(file, "positions are not 3-vectors of floats");
    ModelPart part;
    for (std::size_t i = 0; i < positions.count; ++i) {
        float xyz[3];
        std::memcpy(xyz, Element(model, positions, i, sizeof xyz, file), sizeof xyz);
        const glm::vec4 w = world * glm::vec4(xyz[0], xyz[1], xyz[2], 1.0f);
        // Five floats a vertex: the world position, then two zeros, as no texture coordinates are
        // read.
        part.mesh.vertices.insert(part.mesh.vertices.end(), {w.x, w.y, w.z, 0.0f, 0.0f});
    }
    if (p.indices >= 0) {
        if (p.indices >= static_cast<int>(model.accessors.size())) Fail(file, "indices out of range");
        const tinygltf::Accessor& ix = model.accessors[p.indices];
        const int type = ix.componentType;
        const std::size_t size = type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT     ? 4
                                 : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                                 : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE  ? 1
                                                                                  : 0;
        if (size == 0) Fail(file, "indices of an unknown type");
        for (std::size_t i = 0; i < ix.count; ++i) {
            const unsigned char* b = Element(model, ix, i, size, file);
            std::uint32_t v = 0;
            // Only the low bytes are filled, so v must start at 0: the two bytes 34 12 give
            // 0x1234.
            std::memcpy(&v, b, size);  // little-endian, as glTF stores it
            // Indices count within this primitive's own vertices, because each part has its own
            // vertex list.
            if (v >= positions.count) Fail(file, "an index points past the vertices");
            part.mesh.indices.push_back(v);
        }
    } else {
        // Without indices, each three vertices in turn form a triangle, so the numbers simply run
        // upwards.
        for (std::uint32_t i = 0; i < positions.count; ++i) part.mesh.indices.push_back(i);
    }
    // A primitive without a valid material keeps the part's default colour.
    if (p.material >= 0 && p.material < static_cast<int>(model.materials.size())) {
        const auto& factor = model.materials[p.material].pbrMetallicRoughness.baseColorFactor;
        for (std::size_t i = 0; i < 4 && i < factor.size(); ++i)
            part.color[i] = static_cast<float>(factor[i]);
    }
    // Fewer than three indices cannot form a triangle, so such a part is dropped.
    if (part.mesh.indices.size() >= 3) parts.push_back(std::move(part));
}

}  // namespace

std::vector<ModelPart> LoadGlbModel(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined is reported
    // through Fail as well.
    if (!std::filesystem::is_regular_file(file, ec)) Fail(file, "no such file");
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    if (!loader.LoadBinaryFromFile(&model, &error, &warning, file.string()))
        Fail(file,
             "not a readable glTF binary model: " + (error.empty() ? std::string("unknown fault") : error));
    std::vector<ModelPart> parts;
    const std::function<void(int, const glm::mat4&, int)> visit = [&](int index, const glm::mat4& parent,
                                                                      int depth) {
        // The depth limit stops a node that is its own descendant from recursing forever. Roots
        // are at depth 0, so 65 levels are allowed.
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64)
            Fail(file, "bad node tree");
        const tinygltf::Node& node = model.nodes[index];
        const glm::mat4 world = parent * LocalOf(node);
        if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size())) {
            // A mesh used by several nodes is added once for each, with that node's transform.
            for (const auto& p : model.meshes[node.mesh].primitives)
                AddPrimitive(model, p, world, file, parts);
        }
        for (int child : node.children) visit(child, world, depth + 1);
    };
    // A file that names no default scene uses its first one.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene < static_cast<int>(model.scenes.size())) {
        for (int n : model.scenes[scene].nodes) visit(n, glm::mat4(1.0f), 0);
    }
    // Also catches a file without scenes, or one whose primitives were all skipped.
    if (parts.empty()) Fail(file, "holds no triangles");
    return parts;
}

}  // namespace platform
