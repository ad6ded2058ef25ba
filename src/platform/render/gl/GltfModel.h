#pragma once
#include <filesystem>
#include <vector>

#include "render/gl/Meshes.h"

namespace platform {

// One part of a model: its triangles (node transforms applied) and its material's base colour.
struct ModelPart {
    MeshData mesh;
    float color[4] = {1, 1, 1, 1};
};

// Reads a glTF 2.0 binary model (.glb) through tinygltf: every triangle primitive of the default
// scene's nodes. Throws std::runtime_error naming the file and the fault (missing, not glTF,
// damaged, no triangles).
std::vector<ModelPart> LoadGlbModel(const std::filesystem::path& file);

}  // namespace platform
