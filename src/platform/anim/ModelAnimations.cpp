/*
 * Converts the animations of a binary glTF model into AnimationClips with their sampling arrays
 * already filled. Load and FromBytes differ only in where the bytes come from; both parse with
 * tinygltf and hand the model to FromModel, which copies the node names and builds one clip per
 * animation. ReadChannel does the detailed work, turning one channel and its sampler into a
 * ClipCurve. Faults found below FromModel carry only the animation and channel, and FromModel adds
 * the file on the way out. The first fault abandons the whole model, so no partial result is
 * returned.
 */
#include "anim/ModelAnimations.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <stdexcept>

#include "anim/GltfAccess.h"

namespace platform {

bool ModelAnimations::HasNode(const std::string& name) const {
    return std::find(nodes.begin(), nodes.end(), name) != nodes.end();
}

// The pointer leads into `clips`, so adding to or moving that vector can leave it dangling.
// FromModel uses it only as a yes or no.
const AnimationClip* ModelAnimations::Find(const std::string& name) const {
    for (const AnimationClip& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

namespace {

using gltf_access::AccessorAt;
using gltf_access::ComponentsOf;
using gltf_access::ReadFloats;

// Fills `times` and the one value array that fits the property, keeping them the same length
// because the samplers index both with one key number. The authored `keys` stay empty.
ClipCurve ReadChannel(const tinygltf::Model& model, const tinygltf::Animation& animation,
                      const tinygltf::AnimationChannel& channel, std::size_t index) {
    const std::string where = "animation \"" + animation.name + "\" channel " + std::to_string(index);
    if (channel.target_node < 0 || channel.target_node >= static_cast<int>(model.nodes.size()))
        throw std::runtime_error(where + " moves no node");
    ClipCurve curve;
    curve.target = model.nodes[static_cast<std::size_t>(channel.target_node)].name;
    // A curve finds its target by name, so a node without one could never be matched.
    if (curve.target.empty()) throw std::runtime_error(where + " moves a node without a name");
    int components = 3;
    if (channel.target_path == "translation") {
        curve.property = CurveProperty::Position;
    } else if (channel.target_path == "rotation") {
        curve.property = CurveProperty::Rotation;
        components = 4;
    } else if (channel.target_path == "scale") {
        curve.property = CurveProperty::Scale;
    } else {
        throw std::runtime_error(where + " animates \"" + channel.target_path +
                                 "\" (translation, rotation and scale play)");
    }
    if (channel.sampler < 0 || channel.sampler >= static_cast<int>(animation.samplers.size()))
        throw std::runtime_error(where + " has no sampler");
    const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<std::size_t>(channel.sampler)];
    const tinygltf::Accessor& input = AccessorAt(model, sampler.input);
    const tinygltf::Accessor& output = AccessorAt(model, sampler.output);
    if (ComponentsOf(input.type) != 1) throw std::runtime_error(where + ": key times are not numbers");
    // This match is what lets ReadFloats be asked for `components` values below without running
    // into the next element.
    if (ComponentsOf(output.type) != components)
        throw std::runtime_error(where + ": key values are not " + std::to_string(components) + "-vectors");
    const bool step = sampler.interpolation == "STEP";
    const bool cubic = sampler.interpolation == "CUBICSPLINE";
    // A cubic spline stores an in-tangent, the value and an out-tangent per key.
    const std::size_t perKey = cubic ? 3 : 1;
    // At least one key is required: FromModel reads the last time of every curve, and sampling
    // reads a value even for a single key. Surplus values are ignored.
    if (input.count == 0 || output.count < input.count * perKey)
        throw std::runtime_error(where + " has fewer values than key times");
    // Below any permitted time, so the first key passes the order test even at 0.
    float last = -1;
    for (std::size_t k = 0; k < input.count; ++k) {
        float time = 0;
        ReadFloats(model, input, k, 1, &time);
        // Written as a negation so that NaN fails too. Equal times pass; FindSpan steps over such
        // a pair to the later key.
        if (!(time >= 0) || time < last) throw std::runtime_error(where + ": key times go forward from 0");
        float v[4] = {0, 0, 0, 1};
        // For a cubic spline the keyed value is the middle of each group of three, so key 2 reads
        // element 2 * 3 + 1 = 7; otherwise it reads element 2.
        ReadFloats(model, output, k * perKey + (cubic ? 1 : 0), components, v);
        // A step holds the value before it until its own time.
        if (step && k > 0) {
            // Keys A at 0 and B at 1 become A at 0, A at 1, B at 1. Between 0 and 1 the blend runs
            // from A to A, and from 1 on it gives B. The first key has nothing before it to hold.
            curve.times.push_back(time);
            switch (curve.property) {
                case CurveProperty::Position:
                    curve.positions.push_back(curve.positions.back());
                    break;
                case CurveProperty::Rotation:
                    curve.rotations.push_back(curve.rotations.back());
                    break;
                case CurveProperty::Scale:
                    curve.scales.push_back(curve.scales.back());
                    break;
            }
        }
        curve.times.push_back(time);
        switch (curve.property) {
            case CurveProperty::Position:
                curve.positions.emplace_back(v[0], v[1], v[2]);
                break;
            // Normalised because Slerp takes the arc cosine of the dot product as the angle
            // between the two, which holds only for unit quaternions.
            case CurveProperty::Rotation:
                // glTF keeps x, y, z, w.
                curve.rotations.push_back(glm::normalize(Quat(v[3], v[0], v[1], v[2])));
                break;
            case CurveProperty::Scale:
                curve.scales.emplace_back(v[0], v[1], v[2]);
                break;
        }
        last = time;
    }
    return curve;
}

}  // namespace

ModelAnimations ModelAnimations::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // With the error code, a path that cannot be queried yields false instead of a filesystem
    // exception, so it gets the same message as a missing file.
    if (!std::filesystem::is_regular_file(file, ec))
        throw std::runtime_error("model " + file.string() + ": no such file");
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    if (!loader.LoadBinaryFromFile(&model, &error, &warning, file.string()))
        throw std::runtime_error("model " + file.string() + ": not a readable glTF binary model: " +
                                 (error.empty() ? std::string("unknown fault") : error));
    return FromModel(model, file);
}

ModelAnimations ModelAnimations::FromBytes(const std::string& bytes, const std::filesystem::path& file) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    // As loading from the file does: anything the model refers to lies beside it.
    if (!loader.LoadBinaryFromMemory(&model, &error, &warning,
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()), file.parent_path().string()))
        throw std::runtime_error("model " + file.string() + ": not a readable glTF binary model: " +
                                 (error.empty() ? std::string("unknown fault") : error));
    return FromModel(model, file);
}

ModelAnimations ModelAnimations::FromModel(const tinygltf::Model& model, const std::filesystem::path& file) {
    const auto fail = [&](const std::string& what) -> std::runtime_error {
        return std::runtime_error("model " + file.string() + ": " + what);
    };
    ModelAnimations out;
    // Unnamed nodes are kept as empty strings, so positions here match the node indices of the
    // file.
    for (const tinygltf::Node& n : model.nodes) out.nodes.push_back(n.name);
    try {
        for (const tinygltf::Animation& a : model.animations) {
            if (a.name.empty()) throw std::runtime_error("an animation without a name");
            // Find returns the first match, so a second clip of the same name could never be
            // reached.
            if (out.Find(a.name)) throw std::runtime_error("a second animation \"" + a.name + "\"");
            AnimationClip clip;
            clip.name = a.name;
            float end = 0;
            for (std::size_t c = 0; c < a.channels.size(); ++c) {
                clip.curves.push_back(ReadChannel(model, a, a.channels[c], c));
                // The clip ends with its longest channel: curves ending at 0.8 and 1.2 give 1.2,
                // and the shorter one holds its last key meanwhile. ReadChannel never returns a
                // curve without times, so back() has an element.
                end = std::max(end, clip.curves.back().times.back());
            }
            // A clip of one moment still lasts a frame, so its state has a length to play.
            clip.length = std::max(end, 1.0f / 30.0f);
            out.clips.push_back(std::move(clip));
        }
    } catch (const std::runtime_error& e) {
        // Rethrown with the file's name in front, giving the form "model FILE: what" for faults
        // from ReadChannel and the accessor helpers alike.
        throw fail(e.what());
    }
    return out;
}

}  // namespace platform
