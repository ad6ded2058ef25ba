#pragma once
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "render/gl/Meshes.h"

namespace platform {

// A skin: the joints (named nodes) its parts are weighted to, and each joint's inverse bind
// matrix (from the model's space to the joint's as the mesh was bound).
struct ModelSkin {
    static constexpr std::size_t kMaxJoints = 32;  // what the skinning shader holds
    std::vector<std::string> joints;
    std::vector<glm::mat4> inverseBind;
};

// One part of a model: its triangles (node transforms applied, unless skinned) and its
// material's base colour; `name` is its node's (else its mesh's) name.
struct ModelPart {
    MeshData mesh;
    float color[4] = {1, 1, 1, 1};
    std::string name;
    // Skinned parts: per vertex four joint indices then their four weights, and the skin.
    std::vector<float> skinWeights;
    std::shared_ptr<const ModelSkin> skin;
};

// Reads a glTF 2.0 binary model (.glb) through tinygltf: every triangle primitive of the default
// scene's nodes, with joints and weights where a node is skinned. Throws std::runtime_error naming
// the file and the fault (missing, not glTF, damaged, no triangles, a skin with unnamed or too many
// joints, a vertex with more than four joint weights).
std::vector<ModelPart> LoadGlbModel(const std::filesystem::path& file);

}  // namespace platform
