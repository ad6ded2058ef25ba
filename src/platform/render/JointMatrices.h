#pragma once
#include <cstddef>
#include <glm/mat4x4.hpp>

namespace platform {

class Transform;

// The skinning matrices of one skin posed by scene transforms: for joint j, its transform's world
// matrix times its inverse bind matrix, which takes a vertex from where the mesh was bound to where
// the joint now carries it, in world space. A joint at its bind pose gives the identity's effect,
// so a mesh in bind pose lands where its model says. Worked out once a frame per skeleton.
void ComputeJointMatrices(const Transform* const* joints, const glm::mat4* inverseBind, std::size_t count,
                          glm::mat4* out);

}  // namespace platform
