#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// Vertices as x, y, z, u, v; triangles as index triples. One unit across, centred on the origin.
struct MeshData {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
};

MeshData BoxMesh();
MeshData SphereMesh(int rings, int segments);
MeshData CylinderMesh(int segments);            // two tall
MeshData CapsuleMesh(int rings, int segments);  // two tall, ends round
MeshData PlaneMesh();                           // flat on y = 0

}  // namespace platform
