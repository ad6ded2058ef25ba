#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "anim/AnimatorController.h"

namespace tinygltf {
class Model;
}

namespace platform {

// The named nodes (joints) and animations of a glTF 2.0 binary model (.glb), read headless so the
// animator plays a character's own clips wherever the game runs. Each animation becomes a clip
// whose curves move the nodes its channels name: translations and scales blend linearly,
// rotations spherically; a step channel holds each key until the next (a second key at the same
// time), and a cubic-spline channel is played through its keyed values. A clip lasts until its
// last key.
struct ModelAnimations {
    std::vector<std::string> nodes;  // every node's name, in the file's order
    std::vector<AnimationClip> clips;

    bool HasNode(const std::string& name) const;
    const AnimationClip* Find(const std::string& name) const;
    // Throws std::runtime_error "model FILE: what" (missing, not glTF, damaged, a channel on an
    // unnamed node or out of its buffers, keys out of time order).
    static ModelAnimations Load(const std::filesystem::path& file);
    // The same from the file's bytes, read already; `file` names it in faults.
    static ModelAnimations FromBytes(const std::string& bytes, const std::filesystem::path& file);

  private:
    static ModelAnimations FromModel(const tinygltf::Model& model, const std::filesystem::path& file);
};

}  // namespace platform
