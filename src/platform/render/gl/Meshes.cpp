/*
 * Builds the vertex and index lists of the basic solids around the origin. Round shapes come from
 * Revolve, which sweeps a profile of rings round the y axis, with Disc adding flat ends to the
 * cylinder; box and plane are written out corner by corner. Vertices are five floats, x, y, z, u,
 * v, and each helper appends to the mesh, offsetting its indices by the vertices already there.
 */
#include "render/gl/Meshes.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

void Vertex(MeshData& m, float x, float y, float z, float u, float v) {
    m.vertices.insert(m.vertices.end(), {x, y, z, u, v});
}

std::uint32_t VertexCount(const MeshData& m) {
    return static_cast<std::uint32_t>(m.vertices.size() / 5);
}

// A surface of revolution round y: `ring(i)` gives radius and height of ring i of `rings`+1.
template <class Ring>
void Revolve(MeshData& m, int rings, int segments, Ring ring) {
    // Taken before anything is added, so the indices stay right in a mesh that already has
    // vertices.
    const std::uint32_t base = VertexCount(m);
    for (int i = 0; i <= rings; ++i) {
        const auto [r, y] = ring(i);
        // One column more than there are segments: the last repeats the first position with u = 1
        // instead of 0, so a picture closes at the seam without running backwards.
        for (int s = 0; s <= segments; ++s) {
            const float a =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
            Vertex(m, r * std::cos(a), y, r * std::sin(a),
                   static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(i) / static_cast<float>(rings));
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int i = 0; i < rings; ++i) {
        for (int s = 0; s < segments; ++s) {
            // With 8 segments a row holds 9 vertices, so the cell at ring 1, segment 2 has a =
            // base + 11 and b = base + 20. Profiles must climb from bottom to top, or these
            // triangles would face inwards.
            const std::uint32_t a =
                base + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + stride;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

// The rim gets vertices of its own rather than the wall's, because a cap maps the picture flat
// across the circle while the wall wraps it round.
void Disc(MeshData& m, int segments, float y) {
    const std::uint32_t centre = VertexCount(m);
    Vertex(m, 0, y, 0, 0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
        const float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
        Vertex(m, 0.5f * std::cos(a), y, 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a),
               0.5f + 0.5f * std::sin(a));
    }
    for (int s = 0; s < segments; ++s) {
        m.indices.insert(m.indices.end(), {centre, centre + 1 + static_cast<std::uint32_t>(s),
                                           centre + 2 + static_cast<std::uint32_t>(s)});
    }
}

}  // namespace

MeshData BoxMesh() {
    MeshData m;
    // Two faces on each axis, spanned by the other two axes.
    for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        const float sign = f % 2 == 0 ? 0.5f : -0.5f;
        // Taking the next two axes in cyclic order keeps u, v and the face's axis right-handed,
        // which the index order below relies on. Face 3 is the low y side, with u along z and v
        // along x.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const std::uint32_t base = VertexCount(m);
        for (int k = 0; k < 4; ++k) {
            float p[3];
            p[axis] = sign;
            p[u] = (k == 1 || k == 2) ? 0.5f : -0.5f;
            p[v] = (k >= 2) ? 0.5f : -0.5f;
            Vertex(m, p[0], p[1], p[2], p[u] + 0.5f, p[v] + 0.5f);
        }
        // Counter-clockwise seen from outside on every face, so the back faces can be culled.
        if (sign > 0)
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    return m;
}

MeshData SphereMesh(int rings, int segments) {
    MeshData m;
    Revolve(m, rings, segments, [&](int i) {
        // phi runs from the bottom pole to the top: with 4 rings, ring 0 has radius 0 at y = -0.5
        // and ring 2 radius 0.5 at y = 0.
        const float phi = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
        return std::pair{0.5f * std::sin(phi), -0.5f * std::cos(phi)};
    });
    return m;
}

MeshData CylinderMesh(int segments) {
    MeshData m;
    Revolve(m, 1, segments, [](int i) { return std::pair{0.5f, i == 0 ? -1.0f : 1.0f}; });
    Disc(m, segments, -1.0f);
    Disc(m, segments, 1.0f);
    return m;
}

MeshData CapsuleMesh(int rings, int segments) {
    MeshData m;
    // Half the rings for each round end; the straight middle joins them.
    const int half = rings / 2;
    // The equator is used twice, once for each end. With 8 rings half is 4, and rings 4 and 5 both
    // have k = 4 and radius 0.5 but lie at y = -0.5 and 0.5. An odd count is rounded down, and
    // `rings` must be at least 2 because half is a divisor.
    Revolve(m, 2 * half + 1, segments, [&](int i) {
        const bool lower = i <= half;
        const int k = lower ? i : i - 1;
        const float phi = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(2 * half);
        const float y = -0.5f * std::cos(phi) + (lower ? -0.5f : 0.5f);
        return std::pair{0.5f * std::sin(phi), y};
    });
    return m;
}

MeshData PlaneMesh() {
    MeshData m;
    Vertex(m, -0.5f, 0, -0.5f, 0, 0);
    Vertex(m, 0.5f, 0, -0.5f, 1, 0);
    Vertex(m, 0.5f, 0, 0.5f, 1, 1);
    Vertex(m, -0.5f, 0, 0.5f, 0, 1);
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

}  // namespace platform
