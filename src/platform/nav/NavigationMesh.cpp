/*
 * Gathers marked colliders into triangles and carvings and hands them to the engine's navigation
 * to build a mesh. Collect walks the owner's subtree and then the shared places; Walk turns a
 * walkable area into a box of ground and any other into a carved volume. Rebuild passes that
 * geometry on with the settings, and runs on enabling. The geometry is a snapshot, so colliders
 * moved afterwards count only after another Rebuild. Disabling or destroying the component gives
 * the mesh up.
 */
#include "nav/NavigationMesh.h"

#include <algorithm>
#include <vector>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "nav/Navigation.h"
#include "nav/NavigationArea.h"
#include "physics/Collider.h"
#include "reflect/Reflection.h"

namespace platform {
namespace {
// The eight corners of a collider's volume in world space: a box's own, or the box round a ball
// or capsule in its object's frame.
void Corners(const Collider& c, Vec3 (&out)[8]) {
    Vec3 half(0.5f);
    switch (c.shape()) {
        case Collider::Shape::Box:
            half = static_cast<const BoxCollider&>(c).size * 0.5f;
            break;
        case Collider::Shape::Sphere:
            half = Vec3(static_cast<const SphereCollider&>(c).radius);
            break;
        case Collider::Shape::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            // Half the height is never taken as less than the radius, so a short capsule is boxed
            // as a ball.
            half = Vec3(k.radius, std::max(k.height * 0.5f, k.radius), k.radius);
            break;
        }
    }
    const Transform& t = c.transform();
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the x, y and z side, the corner order AddBox expects: 5 is +x,
        // -y, +z.
        const Vec3 local(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        out[i] = t.TransformPoint(c.center + local);
    }
}

float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    // Positive when o, a, b turn left, negative when they turn right, 0 when they are in line or
    // two coincide.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of points on the ground plane, counter-clockwise (monotone chain).
std::vector<Vec2> Hull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> h(p.size() * 2);
    std::size_t k = 0;
    // Builds the lower chain, popping points that do not make a left turn. An upright box lands on
    // four places twice each; a repeat gives a cross of 0 and is popped too.
    for (const Vec2& v : p) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], v) <= 0) --k;
        h[k++] = v;
    }
    // Goes back for the upper chain from the second-last point, as the last is already in h. The
    // bound `lower` keeps the pops out of the finished lower chain.
    for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The way back ends on the starting point, so that repeat is cut off.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

void AddCarving(const Collider& c, NavGeometry& g) {
    Vec3 corners[8];
    Corners(c, corners);
    NavCarving carving;
    carving.minY = corners[0].y;
    carving.maxY = corners[0].y;
    for (const Vec3& v : corners) {
        carving.minY = std::min(carving.minY, v.y);
        carving.maxY = std::max(carving.maxY, v.y);
    }
    if (c.shape() == Collider::Shape::Box) {
        std::vector<Vec2> flat;
        for (const Vec3& v : corners) flat.emplace_back(v.x, v.z);
        carving.footprint = Hull(std::move(flat));
    } else {
        // Balls and capsules stand upright: a round footprint of their radius.
        const Vec3 middle = c.WorldCenter();
        carving.cylinderBase = Vec3(middle.x, carving.minY, middle.z);
        const Vec3 s = glm::abs(c.transform().lossyScale());
        const float r = c.shape() == Collider::Shape::Sphere ? static_cast<const SphereCollider&>(c).radius
                                                             : static_cast<const CapsuleCollider&>(c).radius;
        // Uses the wider horizontal scale: radius 0.5 with scales 1 and 2 gives 1. The floor keeps
        // the radius above zero, since zero would mark the carving as a footprint prism.
        carving.cylinderRadius = std::max(r * std::max(s.x, s.z), 1e-3f);
    }
    g.carvings.push_back(std::move(carving));
}

void Walk(const SceneObject& o, NavGeometry& g) {
    // An inactive object drops its whole subtree, whereas a disabled area drops only itself and
    // its children are still walked.
    if (!o.activeSelf()) return;
    if (const auto* area = o.GetComponent<NavigationArea>(); area && area->enabled()) {
        if (const auto* collider = o.GetComponent<Collider>()) {
            if (area->walkable) {
                Vec3 corners[8];
                Corners(*collider, corners);
                // A walkable ball or capsule also becomes ground as the box around it.
                g.AddBox(corners);
            } else {
                AddCarving(*collider, g);
            }
        } else {
            Log::Error("NavigationArea on " + o.name + ": no collider to take the shape from");
        }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Walk(o.Child(i), g);
}
}  // namespace

NavGeometry NavigationMesh::Collect() const {
    NavGeometry g;
    Walk(Owner(), g);
    // Walk checks an object's own switch only, so a shared place, whose parents are not walked, is
    // tested through its hierarchy first.
    for (const SceneObject* place : sharedAreas)
        if (place && place->ActiveInHierarchy()) Walk(*place, g);
    return g;
}

bool NavigationMesh::Rebuild() {
    NavBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.maxClimb = maxClimb;
    s.maxSlope = maxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    // Passing this as the owner lets a later Clear leave alone a mesh that another component has
    // built since.
    built_ = engine().navigation().Build(Collect(), s, this, Owner().name);
    return built_;
}

void NavigationMesh::OnEnable() {
    Rebuild();
}

void NavigationMesh::OnDisable() {
    engine().navigation().Clear(this);
    built_ = false;
}

NavigationMesh::~NavigationMesh() {
    // The owner may have no engine by now, in which case there is no navigation to clear.
    if (auto* e = Owner().engineOrNull()) e->navigation().Clear(this);
}

void NavigationMesh::Describe(TypeBuilder<NavigationMesh>& t) {
    t.Field("sharedAreas", &NavigationMesh::sharedAreas);
    t.Field("agentRadius", &NavigationMesh::agentRadius, FieldBound::NotNegative);
    t.Field("agentHeight", &NavigationMesh::agentHeight, FieldBound::Positive);
    t.Field("maxClimb", &NavigationMesh::maxClimb);
    t.Field("maxSlope", &NavigationMesh::maxSlope);
    t.Field("cellSize", &NavigationMesh::cellSize, FieldBound::Positive);
    t.Field("cellHeight", &NavigationMesh::cellHeight, FieldBound::Positive);
}

void NavigationArea::Describe(TypeBuilder<NavigationArea>& t) {
    // Walk reads this flag to choose between ground and carving.
    t.Field("walkable", &NavigationArea::walkable);
}

}  // namespace platform
