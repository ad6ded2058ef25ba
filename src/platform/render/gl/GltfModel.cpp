/*
 * Reads a .glb file into a flat list of drawable parts. LoadGlbModel loads it with tinygltf,
 * checks that the materials' pictures exist, then walks the scene's node tree, multiplying
 * transforms on the way down and turning each triangle primitive into a part. Skins are read once
 * and shared between the parts that use them. The helpers throw plain messages without the file's
 * name, and LoadGlbModel adds it at the end, so a caller sees one form of error.
 */
#include "render/gl/GltfModel.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <map>

#include <cstring>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <stdexcept>
#include <string>

#include "anim/GltfAccess.h"

namespace platform {
namespace {

using gltf_access::AccessorAt;
using gltf_access::Element;
using gltf_access::ReadFloats;

// The "model " prefix matters beyond the wording: LoadGlbModel looks for it to tell a finished
// message from one that still lacks the file's name.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error("model " + file.string() + ": " + what);
}

// Gives a node's transform relative to its parent, from either of the two forms glTF allows. A
// node with neither gets the identity.
glm::mat4 LocalOf(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        // Both glTF and glm store matrices column by column, so the 16 values copy straight
        // across.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[i]);
        return m;
    }
    glm::mat4 m(1.0f);
    // Multiplying in the order translation, rotation, scale means a point is scaled first and
    // moved last; another order would let the scale stretch the translation.
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first, hence
    // index 3 ahead of 0, 1 and 2.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// Joints are kept by node name, in the skin's own order, because the vertices refer to them by
// position in that list. The inverse bind matrices follow the same order.
std::shared_ptr<const ModelSkin> ReadSkin(const tinygltf::Model& model, int index) {
    if (index < 0 || index >= static_cast<int>(model.skins.size()))
        throw std::runtime_error("a node's skin is out of range");
    const tinygltf::Skin& skin = model.skins[static_cast<std::size_t>(index)];
    auto out = std::make_shared<ModelSkin>();
    const std::string name = "skin " + std::to_string(index);
    if (skin.joints.empty()) throw std::runtime_error(name + " has no joints");
    if (skin.joints.size() > ModelSkin::kMaxJoints)
        throw std::runtime_error(name + " has " + std::to_string(skin.joints.size()) + " joints (at most " +
                                 std::to_string(ModelSkin::kMaxJoints) + ")");
    for (const int j : skin.joints) {
        if (j < 0 || j >= static_cast<int>(model.nodes.size()))
            throw std::runtime_error(name + ": a joint is out of range");
        const std::string& joint = model.nodes[static_cast<std::size_t>(j)].name;
        // The name is all that is kept of a joint node, so an unnamed or repeated one could not be
        // told apart later and is refused.
        if (joint.empty())
            throw std::runtime_error(name + ": joint node " + std::to_string(j) + " has no name");
        if (std::find(out->joints.begin(), out->joints.end(), joint) != out->joints.end())
            throw std::runtime_error(name + ": a second joint \"" + std::string(joint) + "\"");
        out->joints.push_back(joint);
    }
    // The identity is glTF's default for a skin without bind matrices, so joints and inverseBind
    // have equal length either way.
    out->inverseBind.assign(skin.joints.size(), glm::mat4(1.0f));
    if (skin.inverseBindMatrices >= 0) {
        const tinygltf::Accessor& m = AccessorAt(model, skin.inverseBindMatrices);
        // More matrices than joints are accepted and the surplus is ignored; fewer would leave
        // joints without one.
        if (m.type != TINYGLTF_TYPE_MAT4 || m.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
            m.count < skin.joints.size())
            throw std::runtime_error(name + ": inverse bind matrices are not one 4x4 float matrix per joint");
        for (std::size_t j = 0; j < skin.joints.size(); ++j)
            ReadFloats(model, m, j, 16, glm::value_ptr(out->inverseBind[j]));
    }
    return out;
}

// The four joints and weights of each vertex; more than four with weight is refused.
std::vector<float> ReadWeights(const tinygltf::Model& model, const tinygltf::Primitive& p,
                               std::size_t vertices, const ModelSkin& skin) {
    const auto joints = p.attributes.find("JOINTS_0");
    const auto weights = p.attributes.find("WEIGHTS_0");
    if (joints == p.attributes.end() || weights == p.attributes.end())
        throw std::runtime_error("a skinned primitive without JOINTS_0 and WEIGHTS_0");
    const tinygltf::Accessor& j = AccessorAt(model, joints->second);
    const tinygltf::Accessor& w = AccessorAt(model, weights->second);
    if (j.type != TINYGLTF_TYPE_VEC4 || w.type != TINYGLTF_TYPE_VEC4 || j.count < vertices ||
        w.count < vertices)
        throw std::runtime_error("joints and weights are not four a vertex");
    // A second weight set is tolerated as long as it is all zeros, as some exporters write one
    // regardless; any weight above 0 there would be lost in drawing.
    if (const auto more = p.attributes.find("WEIGHTS_1"); more != p.attributes.end()) {
        const tinygltf::Accessor& extra = AccessorAt(model, more->second);
        for (std::size_t v = 0; v < extra.count; ++v) {
            float e[4];
            ReadFloats(model, extra, v, 4, e);
            if (e[0] > 0 || e[1] > 0 || e[2] > 0 || e[3] > 0)
                throw std::runtime_error(
                    "vertex " + std::to_string(v) +
                    " has more than four joint weights (WEIGHTS_1); four a vertex are drawn");
        }
    }
    // Eight floats a vertex, four joint indices and then four weights: vertex 2 has its indices at
    // 16 to 19 and its weights at 20 to 23.
    std::vector<float> out(vertices * 8);
    for (std::size_t v = 0; v < vertices; ++v) {
        float* o = &out[v * 8];
        ReadFloats(model, j, v, 4, o);
        ReadFloats(model, w, v, 4, o + 4);
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
            // Written as a negated >= so that NaN, which fails every comparison, is refused along
            // with negative weights.
            if (!(o[4 + k] >= 0))
                throw std::runtime_error("vertex " + std::to_string(v) + " has a weight below 0");
            // The index is checked only where the weight is above 0, since an unused slot has no
            // effect on the vertex.
            if (o[4 + k] > 0 && o[k] >= static_cast<float>(skin.joints.size()))
                throw std::runtime_error("vertex " + std::to_string(v) +
                                         " is weighted to a joint the skin lacks");
            sum += o[4 + k];
        }
        // The sum is only required to be above 0; the weights are passed on as stored, not scaled
        // to add up to 1.
        if (sum <= 0) throw std::runtime_error("vertex " + std::to_string(v) + " has no joint weight");
    }
    return out;
}

// Appends at most one part to `parts`, and only after every check has passed, so a throw leaves
// the list as it was.
void AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& p, const glm::mat4& world,
                  const std::string& name, const std::shared_ptr<const ModelSkin>& skin,
                  std::vector<ModelPart>& parts) {
    // A mode of -1 is tinygltf's mark for an unset one, which glTF defines as triangles. Lines,
    // points, strips and fans are skipped without an error.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return;
    const auto pos = p.attributes.find("POSITION");
    if (pos == p.attributes.end() || pos->second < 0 ||
        pos->second >= static_cast<int>(model.accessors.size()))
        throw std::runtime_error("a primitive has no positions");
    const tinygltf::Accessor& positions = model.accessors[static_cast<std::size_t>(pos->second)];
    if (positions.type != TINYGLTF_TYPE_VEC3 || positions.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
        throw std::runtime_error("positions are not 3-vectors of floats");
    ModelPart part;
    part.name = name;
    // A skinned mesh lies in the model's space; its joints, not its node, place it.
    const glm::mat4 place = skin ? glm::mat4(1.0f) : world;
    for (std::size_t i = 0; i < positions.count; ++i) {
        float xyz[3];
        ReadFloats(model, positions, i, 3, xyz);
        const glm::vec4 w = place * glm::vec4(xyz[0], xyz[1], xyz[2], 1.0f);
        // Each vertex is x, y, z, u, v. Texture coordinates are not read from the model, so u and
        // v stay 0.
        part.mesh.vertices.insert(part.mesh.vertices.end(), {w.x, w.y, w.z, 0.0f, 0.0f});
    }
    if (p.indices >= 0) {
        const tinygltf::Accessor& ix = AccessorAt(model, p.indices);
        const int type = ix.componentType;
        const std::size_t size = type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT     ? 4
                                 : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                                 : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE  ? 1
                                                                                  : 0;
        if (size == 0) throw std::runtime_error("indices of an unknown type");
        for (std::size_t i = 0; i < ix.count; ++i) {
            const unsigned char* b = Element(model, ix, i, size);
            // Starting from zero lets one copy serve all three index sizes: the bytes 34 12 fill
            // the low half and give 0x1234.
            std::uint32_t v = 0;
            std::memcpy(&v, b, size);  // little-endian, as glTF stores it
            if (v >= positions.count) throw std::runtime_error("an index points past the vertices");
            part.mesh.indices.push_back(v);
        }
    } else {
        // A primitive without indices uses its vertices in stored order, three to a triangle, so
        // it gets the indices 0, 1, 2 and so on.
        for (std::uint32_t i = 0; i < positions.count; ++i) part.mesh.indices.push_back(i);
    }
    if (skin) {
        // Caught and thrown again to add the part's name, since ReadWeights knows only vertex
        // numbers.
        try {
            part.skinWeights = ReadWeights(model, p, positions.count, *skin);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("part \"" + name + "\": " + e.what());
        }
        part.skin = skin;
    }
    if (p.material >= 0 && p.material < static_cast<int>(model.materials.size())) {
        const auto& factor =
            model.materials[static_cast<std::size_t>(p.material)].pbrMetallicRoughness.baseColorFactor;
        // Only the base colour factor is taken; without a material the part keeps its default
        // white.
        for (std::size_t i = 0; i < 4 && i < factor.size(); ++i)
            part.color[i] = static_cast<float>(factor[i]);
    }
    // Fewer than three indices make no triangle, so such a part is dropped.
    if (part.mesh.indices.size() >= 3) parts.push_back(std::move(part));
}

// Every picture a material draws with must be in the model or beside it: a missing one would
// otherwise show only as a plain colour in the window, and nowhere headless.
void CheckMaterials(const tinygltf::Model& model, const std::filesystem::path& file) {
    for (std::size_t m = 0; m < model.materials.size(); ++m) {
        const tinygltf::Material& material = model.materials[m];
        const std::string name =
            "material \"" + (material.name.empty() ? std::to_string(m) : material.name) + "\"";
        const std::pair<const char*, int> uses[] = {
            {"colour", material.pbrMetallicRoughness.baseColorTexture.index},
            {"metal and roughness", material.pbrMetallicRoughness.metallicRoughnessTexture.index},
            {"normal", material.normalTexture.index},
            {"occlusion", material.occlusionTexture.index},
            {"emission", material.emissiveTexture.index}};
        for (const auto& [use, index] : uses) {
            // A negative index means the material does not have this kind of texture.
            if (index < 0) continue;
            if (index >= static_cast<int>(model.textures.size()))
                Fail(file, name + " names " + use + " texture " + std::to_string(index) +
                               ", which the model does not hold");
            const int source = model.textures[static_cast<std::size_t>(index)].source;
            if (source < 0 || source >= static_cast<int>(model.images.size()))
                Fail(file, name + ": its " + use + " texture has no picture");
            const tinygltf::Image& image = model.images[static_cast<std::size_t>(source)];
            // Pictures held in the model's own buffers or in a data URI need no file; the rest are
            // looked up relative to the model's folder.
            if (image.bufferView >= 0 || image.uri.starts_with("data:")) continue;
            std::error_code ec;
            if (image.uri.empty() || !std::filesystem::is_regular_file(file.parent_path() / image.uri, ec))
                Fail(file, name + ": its " + use + " picture \"" + image.uri + "\" is not there");
        }
    }
}

}  // namespace

std::vector<ModelPart> LoadGlbModel(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) Fail(file, "no such file");
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    if (!loader.LoadBinaryFromFile(&model, &error, &warning, file.string()))
        Fail(file,
             "not a readable glTF binary model: " + (error.empty() ? std::string("unknown fault") : error));
    CheckMaterials(model, file);
    std::vector<ModelPart> parts;
    std::map<int, std::shared_ptr<const ModelSkin>> skins;  // parts of one skin share it
    // Held in a std::function so that the lambda can call itself for the children. Parts are
    // appended parent first, in the order the nodes are listed.
    const std::function<void(int, const glm::mat4&, int)> visit = [&](int index, const glm::mat4& parent,
                                                                      int depth) {
        // The depth limit ends the walk on a node tree that loops back on itself, which would
        // otherwise recurse without end.
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64)
            Fail(file, "bad node tree");
        const tinygltf::Node& node = model.nodes[index];
        const glm::mat4 world = parent * LocalOf(node);
        if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size())) {
            const tinygltf::Mesh& mesh = model.meshes[static_cast<std::size_t>(node.mesh)];
            std::shared_ptr<const ModelSkin> skin;
            if (node.skin >= 0) {
                // The first part to use a skin finds an empty pointer here and reads it; later
                // ones receive the same object.
                auto& s = skins[node.skin];
                if (!s) s = ReadSkin(model, node.skin);
                skin = s;
            }
            for (const auto& p : mesh.primitives)
                AddPrimitive(model, p, world, node.name.empty() ? mesh.name : node.name, skin, parts);
        }
        for (int child : node.children) visit(child, world, depth + 1);
    };
    // A file that names no default scene uses its first. With no scenes at all nothing is visited,
    // and the load ends in the "holds no triangles" error.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    try {
        if (scene < static_cast<int>(model.scenes.size())) {
            for (int n : model.scenes[static_cast<std::size_t>(scene)].nodes) visit(n, glm::mat4(1.0f), 0);
        }
    } catch (const std::runtime_error& e) {
        // Errors from Fail already name the file and pass through unchanged; the others get the
        // name added here.
        if (std::string_view(e.what()).starts_with("model ")) throw;
        Fail(file, e.what());
    }
    if (parts.empty()) Fail(file, "holds no triangles");
    return parts;
}

}  // namespace platform
