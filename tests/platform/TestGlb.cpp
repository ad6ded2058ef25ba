/*
 * Turns the lists of joints, boxes and animations into one glTF model and saves it as a binary
 * file. Write builds the model in order: a node for each joint, one mesh with a primitive for each
 * box, the skin, the mesh's node, then the animations. Vertex, matrix and key data go through
 * Writer, which packs them into the model's single buffer and returns accessor indices. Joint
 * nodes are added first, so a joint's index is also its node index, and the skin and animation
 * channels rely on that.
 */
#include "TestGlb.h"

#include <tiny_gltf.h>

#include <cstring>
#include <stdexcept>

namespace testing_support {
namespace {

// Works on buffers[0], so the model must already have a buffer before the first Add.
struct Writer {
    tinygltf::Model& model;
    // Appends data as a new buffer view and an accessor over it; gives the accessor's index.
    int Add(const void* data, std::size_t bytes, std::size_t count, int type, int component, int target = 0) {
        // Padding comes before the offset is taken, because glTF wants each accessor aligned to
        // its component size: after 6 bytes, the next view starts at 8.
        auto& buffer = model.buffers[0].data;
        while (buffer.size() % 4) buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* b = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), b, b + bytes);
        model.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = static_cast<int>(model.bufferViews.size() - 1);
        a.count = count;
        a.type = type;
        a.componentType = component;
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size() - 1);
    }
};

}  // namespace

void TestGlb::Write(const std::filesystem::path& file) const {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.buffers.emplace_back();
    Writer w{model};
    tinygltf::Scene scene;
    std::vector<platform::Vec3> global(joints.size());
    for (std::size_t j = 0; j < joints.size(); ++j) {
        tinygltf::Node n;
        n.name = joints[j].name;
        n.translation = {joints[j].at.x, joints[j].at.y, joints[j].at.z};
        model.nodes.push_back(n);
        // A parent must come before its children in the list, since its global position is read
        // here. With no rotations, adding offsets is enough: a parent at (0, 1, 0) and a child
        // offset of (0, 2, 0) give (0, 3, 0).
        global[j] = joints[j].at + (joints[j].parent >= 0 ? global[static_cast<std::size_t>(joints[j].parent)]
                                                          : platform::Vec3(0.0f));
    }
    // Only joints without a parent go into the scene's list; the others are reached through their
    // parent's children.
    for (std::size_t j = 0; j < joints.size(); ++j) {
        if (joints[j].parent >= 0)
            model.nodes[static_cast<std::size_t>(joints[j].parent)].children.push_back(static_cast<int>(j));
        else
            scene.nodes.push_back(static_cast<int>(j));
    }
    tinygltf::Mesh mesh;
    mesh.name = "Body";
    for (const Box& box : boxes) {
        std::vector<float> positions;
        // The bits of c choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 (binary
        // 101) is max x, min y, max z.
        for (int c = 0; c < 8; ++c) {
            positions.push_back(c & 1 ? box.max.x : box.min.x);
            positions.push_back(c & 2 ? box.max.y : box.min.y);
            positions.push_back(c & 4 ? box.max.z : box.min.z);
        }
        // Two triangles a side, wound counter-clockwise seen from outside as long as min is below
        // max on each axis.
        const std::uint16_t faces[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        tinygltf::Primitive p;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        p.attributes["POSITION"] = w.Add(positions.data(), positions.size() * 4, 8, TINYGLTF_TYPE_VEC3,
                                         TINYGLTF_COMPONENT_TYPE_FLOAT);
        // This reference is good only until the next Add, which may move the accessors, so the
        // bounds glTF requires for POSITION are set before the indices are added.
        auto& pos = model.accessors.back();
        pos.minValues = {box.min.x, box.min.y, box.min.z};
        pos.maxValues = {box.max.x, box.max.y, box.max.z};
        p.indices =
            w.Add(faces, sizeof faces, 36, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
        if (skinned) {
            std::vector<std::uint16_t> js;
            std::vector<float> ws;
            for (int v = 0; v < 8; ++v) {
                // Each vertex has four joint slots; unused ones name joint 0 with weight 0.
                const bool two = box.secondJoint >= 0;
                js.insert(js.end(), {static_cast<std::uint16_t>(box.joint),
                                     static_cast<std::uint16_t>(two ? box.secondJoint : 0), 0, 0});
                ws.insert(ws.end(), {two ? 0.5f : 1.0f, two ? 0.5f : 0.0f, 0, 0});
            }
            p.attributes["JOINTS_0"] = w.Add(js.data(), js.size() * 2, 8, TINYGLTF_TYPE_VEC4,
                                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
            p.attributes["WEIGHTS_0"] =
                w.Add(ws.data(), ws.size() * 4, 8, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT);
            if (fifthWeight) {
                // Eight vertices of four weights. JOINTS_1 reuses js, so the extra 0.1 on vertex 0
                // goes to box.joint again.
                std::vector<float> extra(32, 0.0f);
                extra[0] = 0.1f;
                p.attributes["JOINTS_1"] = w.Add(js.data(), js.size() * 2, 8, TINYGLTF_TYPE_VEC4,
                                                 TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
                p.attributes["WEIGHTS_1"] = w.Add(extra.data(), extra.size() * 4, 8, TINYGLTF_TYPE_VEC4,
                                                  TINYGLTF_COMPONENT_TYPE_FLOAT);
            }
        }
        tinygltf::Material m;
        m.pbrMetallicRoughness.baseColorFactor = {box.color[0], box.color[1], box.color[2], box.color[3]};
        model.materials.push_back(m);
        p.material = static_cast<int>(model.materials.size() - 1);
        mesh.primitives.push_back(p);
    }
    model.meshes.push_back(mesh);
    tinygltf::Node body;
    body.name = "Body";
    body.mesh = 0;
    if (skinned && !joints.empty()) {
        tinygltf::Skin skin;
        std::vector<float> inverse;
        for (std::size_t j = 0; j < joints.size(); ++j) {
            skin.joints.push_back(static_cast<int>(j));
            // Column by column, so the translation comes last. The inverse of a pure translation
            // is its negative: a joint at (0, 3, 0) gets (0, -3, 0).
            const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -global[j].x, -global[j].y, -global[j].z,
                                 1};
            inverse.insert(inverse.end(), m, m + 16);
        }
        skin.inverseBindMatrices = w.Add(inverse.data(), inverse.size() * 4, joints.size(),
                                         TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT);
        model.skins.push_back(skin);
        body.skin = 0;
    }
    model.nodes.push_back(body);
    scene.nodes.push_back(static_cast<int>(model.nodes.size() - 1));
    for (const Animation& a : animations) {
        tinygltf::Animation anim;
        anim.name = a.name;
        for (const Channel& c : a.channels) {
            tinygltf::AnimationSampler s;
            s.interpolation = c.interpolation;
            s.input = w.Add(c.times.data(), c.times.size() * 4, c.times.size(), TINYGLTF_TYPE_SCALAR,
                            TINYGLTF_COMPONENT_TYPE_FLOAT);
            // Taken as the smallest and largest time, so a channel needs at least one key and its
            // times in ascending order.
            model.accessors.back().minValues = {c.times.front()};
            model.accessors.back().maxValues = {c.times.back()};
            // Floats in one value: eight floats make two rotation keys.
            const int n = c.path == "rotation" ? 4 : 3;
            s.output =
                w.Add(c.values.data(), c.values.size() * 4, c.values.size() / static_cast<std::size_t>(n),
                      n == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
            anim.samplers.push_back(s);
            tinygltf::AnimationChannel ch;
            ch.sampler = static_cast<int>(anim.samplers.size() - 1);
            ch.target_path = c.path;
            for (std::size_t j = 0; j < joints.size(); ++j) {
                // If names repeat, the last match wins.
                if (joints[j].name == c.joint) ch.target_node = static_cast<int>(j);
            }
            anim.channels.push_back(ch);
        }
        model.animations.push_back(anim);
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    tinygltf::TinyGLTF gltf;
    // The flags embed images and buffers, turn pretty printing off and choose the binary form.
    if (!gltf.WriteGltfSceneToFile(&model, file.string(), true, true, false, true))
        throw std::runtime_error("could not write " + file.string());
}

}  // namespace testing_support
