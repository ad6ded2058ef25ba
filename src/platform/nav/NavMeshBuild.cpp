/*
 * Builds a one-tile Detour navigation mesh from triangles and carved-out obstacles, using Recast.
 * The ground is sampled into a height field, filtered for the walker's size, eroded, carved, split
 * into regions, outlined, and turned into polygons that Detour packs. Each stage reads the result
 * of the one before, so their order matters. A failing stage returns a null mesh with the reason
 * in the error text, and the owning pointers free whatever was built so far.
 */
#include "nav/NavMeshBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "nav/NavFlags.h"

namespace platform {

// Detour allocated the mesh with its own allocator, so Detour must free it.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

// Corner numbers work as three bits, one per box axis: corners whose numbers differ in one bit
// share an edge. Which axis has which bit does not matter, since the winding is corrected below.
// Boxes are appended, so one geometry can hold many.
void NavGeometry::AddBox(const Vec3 (&corners)[8]) {
    const int base = static_cast<int>(vertices.size());
    Vec3 middle(0.0f);
    for (const Vec3& c : corners) {
        vertices.push_back(c);
        middle += c * 0.125f;
    }
    // The faces by corner bits; each is turned so its normal points away from the middle, which
    // is what the slope test reads as "up" on the top face.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        const Vec3 a = corners[f[0]], b = corners[f[1]], c = corners[f[2]];
        const Vec3 normal = glm::cross(b - a, c - a);
        const bool outward = glm::dot(normal, (a + b + c) / 3.0f - middle) >= 0;
        const int q[4] = {f[0], f[1], f[2], f[3]};
        const int order[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        // Each face becomes two triangles along one diagonal: 0, 1, 3, 2 gives (0, 1, 3) and (0,
        // 3, 2). Swapping the last two indices reverses the winding when the normal points inward.
        for (const auto& t : order) {
            triangles.push_back(base + t[0]);
            triangles.push_back(base + (outward ? t[1] : t[2]));
            triangles.push_back(base + (outward ? t[2] : t[1]));
        }
    }
}

namespace {
// The grid is one tile; past this many cells a level is better split than built at load.
constexpr long long kMaxCells = 2'000'000;

// The free function is a template argument, so the deleter holds no state and each early return
// releases its Recast object.
template <class T, void (*Free)(T*)>
struct Freed {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freed<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freed<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freed<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freed<rcPolyMesh, rcFreePolyMesh>>;
using DetailMesh = std::unique_ptr<rcPolyMeshDetail, Freed<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void Carve(rcContext& ctx, const NavCarving& c, const NavBuildSettings& s, rcCompactHeightfield& chf) {
    // Lowered by the climb height so that floor slightly below the obstacle's base is marked too.
    const float minY = c.minY - s.maxClimb, maxY = c.maxY;
    if (c.cylinderRadius > 0) {
        const float base[3] = {c.cylinderBase.x, minY, c.cylinderBase.z};
        // Recast takes a height above the base here, not a top. A radius of 0.5 with a walker of
        // 0.4 blocks 0.9.
        rcMarkCylinderArea(&ctx, base, c.cylinderRadius + s.agentRadius, maxY - minY, RC_NULL_AREA, chf);
        return;
    }
    if (c.footprint.size() < 3) return;
    // Offsetting can add points at sharp corners, so there is room for eight per input point: a
    // four-corner footprint gets 32 points, or 96 floats.
    std::vector<float> verts, widened(c.footprint.size() * 3 * 8);
    for (const Vec2& p : c.footprint) verts.insert(verts.end(), {p.x, 0.0f, p.y});
    const int n = rcOffsetPoly(verts.data(), static_cast<int>(c.footprint.size()), s.agentRadius,
                               widened.data(), static_cast<int>(widened.size() / 3));
    // When the offset yields no polygon, the footprint is carved at its own size, so the obstacle
    // still blocks.
    if (n >= 3) {
        rcMarkConvexPolyArea(&ctx, widened.data(), n, minY, maxY, RC_NULL_AREA, chf);
    } else {
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(c.footprint.size()), minY, maxY,
                             RC_NULL_AREA, chf);
    }
}
}  // namespace

NavMeshPtr BuildNavMesh(const NavGeometry& g, const NavBuildSettings& s, std::string& error) {
    const auto fail = [&](std::string why) {
        error = std::move(why);
        return NavMeshPtr{};
    };
    if (g.triangles.empty() || g.vertices.empty()) return fail("there is no walkable ground");
    // The negated tests also refuse NaN. A radius of zero is accepted.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentRadius >= 0) || !(s.agentHeight > 0))
        return fail("the cell sizes and the walker's size must be above zero");
    // Recast does not check indices, so a bad one would read outside the vertices.
    for (int i : g.triangles) {
        if (i < 0 || static_cast<std::size_t>(i) >= g.vertices.size())
            return fail("a triangle names no vertex");
    }
    for (const Vec3& v : g.vertices) {
        if (!Finite(v)) return fail("the ground has a point that is not a number");
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so rounding never lets the walker through
    // a tighter gap or up a higher step. With cells 0.3 wide and 0.2 high, height 1.7 becomes 9,
    // climb 0.5 becomes 2 and radius 0.4 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Counted in cells: 12 units at a cell size of 0.25 is 48.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 400;
    // Detour accepts no more than six vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    // Recast reads the points as a flat float array, so Vec3 must stay three packed floats.
    const auto* verts = &g.vertices.front().x;
    const int nverts = static_cast<int>(g.vertices.size());
    const int ntris = static_cast<int>(g.triangles.size() / 3);
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied in 64 bits so a huge grid cannot overflow past the test. A square of 1414 by 1414
    // cells just fits, about 353 units a side at cell size 0.25.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells)
        return fail("the ground is too large for its cell size");

    rcContext ctx(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("the height field could not be made");
    // Recast sets only the triangles gentle enough to walk on, so the rest must already be zero,
    // its unwalkable area.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, g.triangles.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, g.triangles.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return fail("the ground could not be sampled");
    // This filter makes low obstacles such as kerbs walkable, so it runs first; after the other
    // two it could undo what they removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Compact chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("the height field could not be packed");
    // Later stages read only the compact field, so the larger one is dropped early to save memory.
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("the edges could not be kept clear");
    // Carved after the erosion, so each carving is widened by the radius itself.
    for (const NavCarving& c : g.carvings) Carve(ctx, c, s, *chf);
    // Region building needs this field, and it must come after carving because it measures
    // distance to the area borders.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field could not be built");
    // The border size is 0 because a single tile has no neighbours to join.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("the regions could not be built");

    Contours cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("the outlines could not be traced");
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail("the polygons could not be built");
    if (pmesh->npolys == 0) return fail("no walkable area is left after carving");
    DetailMesh dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("the surface detail could not be built");

    // The Recast area is read before it is overwritten. Walkability then rests on the flag: a
    // polygon with none is rejected by Detour's standard query filter.
    for (int i = 0; i < pmesh->npolys; ++i) {
        const bool walkable = pmesh->areas[i] == RC_WALKABLE_AREA;
        pmesh->areas[i] = 0;
        pmesh->flags[i] = walkable ? kNavWalkFlag : 0;
    }
    dtNavMeshCreateParams params{};
    // These are borrowed pointers, so both meshes must outlive the packing call below.
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in the Recast settings.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // On success the packed block is a copy that this function owns until the mesh accepts it.
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("the mesh has too many vertices");
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return fail("out of memory");
    }
    // The mesh owns the data from here (freed with it).
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        // A refused init has not taken the block, so it is freed here, while the mesh pointer
        // frees the empty mesh.
        dtFree(data);
        return fail("the mesh data was refused");
    }
    return mesh;
}

}  // namespace platform
