// Every level plays in the one campus of the gameplay scene: its steps stand on the map, outside the
// buildings or on the floor of one of their rooms, never in a wall; its cameras do the same; and no
// level brings a place of its own (a ground, a building or a garden belongs to the campus, where
// every level sees it).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "characters/GroundSurface.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "game/ComponentTypes.h"
#include "nav/Navigation.h"
#include "nav/NavigationArea.h"
#include "nav/NavigationMesh.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/TriggerZone.h"
#include "render/Camera.h"
#include "render/RoomLight.h"
#include "render/ShapeRenderer.h"
#include "scene/Scenes.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

// A footprint on the ground: x and z extents.
struct Rect {
    float x0 = 1e9f, z0 = 1e9f, x1 = -1e9f, z1 = -1e9f;
    void Add(const Vec3& p) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    void Add(const Rect& r) {
        Add(Vec3(r.x0, 0, r.z0));
        Add(Vec3(r.x1, 0, r.z1));
    }
    bool Contains(const Vec3& p, float margin = 0) const {
        return p.x > x0 + margin && p.x < x1 - margin && p.z > z0 + margin && p.z < z1 - margin;
    }
    float Widest() const { return std::max(x1 - x0, z1 - z0); }
};

Rect Box(const platform::Transform& t, const Vec3& center, const Vec3& half) {
    Rect r;
    for (int i = 0; i < 8; ++i)
        r.Add(t.TransformPoint(center + Vec3(i & 1 ? half.x : -half.x, 0, i & 4 ? half.z : -half.z)));
    return r;
}

Rect ColliderFootprint(const platform::Collider& c) {
    Vec3 half(0.5f);
    if (const auto* b = dynamic_cast<const platform::BoxCollider*>(&c)) half = b->size * 0.5f;
    if (const auto* s = dynamic_cast<const platform::SphereCollider*>(&c)) half = Vec3(s->radius);
    if (const auto* k = dynamic_cast<const platform::CapsuleCollider*>(&c)) half = Vec3(k->radius);
    return Box(c.transform(), c.center, half);
}

void EachUnder(SceneObject& root, const std::function<void(SceneObject&)>& f) {
    f(root);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) EachUnder(root.Child(i), f);
}

using testing_support::PathOf;

class CampusMapTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        game::RegisterComponentTypes();
        engine().SetContentRoot(CAMPUS_CONTENT_DIR);
        engine().scenes().Load(2);
        Frame();
        campus = engine().Find("Campus");
        levels = engine().Find("Levels");
        ASSERT_NE(campus, nullptr);
        ASSERT_NE(levels, nullptr);
        // A building's walls are the campus's solid obstacles a storey high; the building is the
        // group they stand in, as wide as they reach. The map is what the campus draws, without
        // the grass that runs to the horizon.
        EachUnder(*campus, [&](SceneObject& o) {
            const auto* area = o.GetComponent<platform::NavigationArea>();
            const auto* box = o.GetComponent<platform::BoxCollider>();
            if (area && !area->walkable && box && !box->isTrigger && box->size.y >= 3.5f) {
                walls.push_back({PathOf(o), ColliderFootprint(*box)});
                const std::string building = PathOf(*o.Parent());
                auto it = std::find_if(buildings.begin(), buildings.end(),
                                       [&](const auto& b) { return b.first == building; });
                if (it == buildings.end()) it = buildings.insert(buildings.end(), {building, Rect{}});
                it->second.Add(walls.back().second);
            }
            if (const auto* light = o.GetComponent<platform::RoomLight>()) {
                const Vec3 middle = o.transform().position() + light->center;
                Rect floor;
                floor.Add(middle - light->size * 0.5f);
                floor.Add(middle + light->size * 0.5f);
                rooms.push_back({PathOf(o), floor});
            }
            if (const auto* shape = o.GetComponent<platform::ShapeRenderer>(); shape && o.name != "Ground")
                map.Add(Box(o.transform(), shape->center, shape->size * 0.5f));
        });
    }

    // What a point stands in: a wall, or a building off the floors of its rooms (doors are on the
    // wall line, so a step at a door is in neither); empty where it may stand.
    std::string Misplaced(const Vec3& p) const {
        for (const auto& [name, wall] : walls)
            if (wall.Contains(p)) return name;
        const bool onAFloor =
            std::any_of(rooms.begin(), rooms.end(), [&](const auto& r) { return r.second.Contains(p); });
        for (const auto& [name, building] : buildings)
            if (building.Contains(p, 0.6f) && !onAFloor) return name;
        return {};
    }

    SceneObject* campus = nullptr;
    SceneObject* levels = nullptr;
    std::vector<std::pair<std::string, Rect>> walls, buildings, rooms;
    Rect map;
};

TEST_F(CampusMapTest, TheCampusHasItsBuildingsAndRoads) {
    for (const char* place :
         {"Campus/Street", "Campus/RingRoad", "Campus/Gate", "Campus/FrontSquare", "Campus/FrontSquare/Stage",
          "Campus/FrontSquare/Flagpole", "Campus/Bookshop", "Campus/TeachingBuilding", "Campus/Canteen",
          "Campus/Library", "Campus/Dormitory", "Campus/SportsGround/Court", "Campus/SportsGround/Hoop",
          "Campus/CarPark", "Campus/Garden", "Campus/Lawn"})
        EXPECT_NE(engine().Find(place), nullptr) << place;
    EXPECT_EQ(buildings.size(), 5u);
    EXPECT_EQ(rooms.size(), 7u)
        << "the bookshop, three in the teaching building, canteen, library, dormitory";
    // The map reaches from the street in the south to the ring road behind the dormitory.
    EXPECT_LT(map.z0, 0.0f);
    EXPECT_GT(map.z1, 80.0f);
}

// Footsteps ask what the ground straight under the feet is made of: a room's floor, the square's
// paving, the lawn's grass.
TEST_F(CampusMapTest, TheGroundUnderfootIsTheRoomsFloorIndoorsAndTheCampusOutside) {
    using Kind = game::GroundSurface::Kind;
    const auto under = [&](Vec3 at) {
        const auto hit = engine().physics().SphereCastStatic(at + Vec3(0, 0.3f, 0), 0.05f, Vec3(0, -1, 0),
                                                             0.6f, platform::kAllLayers, nullptr);
        return hit && hit->collider ? game::GroundSurface::Of(hit->collider->Owner(), Kind::Paving)
                                    : Kind::Paving;
    };
    ASSERT_EQ(rooms.size(), 7u);
    for (const auto& [name, floor] : rooms) {
        const Vec3 middle((floor.x0 + floor.x1) / 2, 0, (floor.z0 + floor.z1) / 2);
        // Beside the furniture: a metre in from the south wall, by the door's side.
        EXPECT_EQ(under(Vec3(middle.x, 0, floor.z0 + 1)), Kind::Indoor) << name;
    }
    EXPECT_EQ(under(Vec3(30, 0, 30)), Kind::Grass) << "open grass east of the canteen";
}

TEST_F(CampusMapTest, StepsAndCamerasStandOnTheMapOutsideTheBuildingsOrInTheirRooms) {
    int steps = 0;
    EachUnder(*levels, [&](SceneObject& o) {
        const auto* zone = o.GetComponent<platform::TriggerZone>();
        const bool isStep = zone && zone->requiredTag == "Player";
        if (!isStep && !o.GetComponent<platform::Camera>()) return;
        steps += isStep;
        const Vec3 p = o.transform().position();
        EXPECT_TRUE(map.Contains(p)) << PathOf(o) << " is off the map";
        const std::string misplaced = Misplaced(p);
        EXPECT_TRUE(misplaced.empty()) << PathOf(o) << " stands in " << misplaced;
    });
    EXPECT_GT(steps, 17);
}

// A level's own things are people and props; anything wider than a parking bay is a place, and
// places belong to the campus.
TEST_F(CampusMapTest, LevelsBringNoPlacesOfTheirOwn) {
    constexpr float kWidestProp = 7.0f;
    EachUnder(*levels, [&](SceneObject& o) {
        if (const auto* shape = o.GetComponent<platform::ShapeRenderer>()) {
            const Rect r = Box(o.transform(), shape->center, shape->size * 0.5f);
            EXPECT_LE(r.Widest(), kWidestProp) << PathOf(o) << " draws a place of its own";
        }
        if (const auto* c = o.GetComponent<platform::Collider>(); c && !c->isTrigger) {
            EXPECT_LE(ColliderFootprint(*c).Widest(), kWidestProp) << PathOf(o) << " is a place of its own";
        }
    });
}

// The levels that need a navigation mesh walk the campus as it stands: the ride goes round the
// teaching building and the garden's chase round its fountain, with nothing of the school copied
// into the level.
TEST_F(CampusMapTest, LevelsNavigateTheSharedCampus) {
    int meshes = 0;
    EachUnder(*levels, [&](SceneObject& o) {
        if (auto* mesh = o.GetComponent<platform::NavigationMesh>()) {
            ++meshes;
            EXPECT_FALSE(mesh->sharedAreas.empty()) << PathOf(o) << " navigates a place of its own";
            EXPECT_TRUE(mesh->Rebuild()) << PathOf(o);
        }
    });
    EXPECT_GE(meshes, 2);
    auto& nav = engine().navigation();

    SceneObject* ride = engine().Find("Levels/Sophomore/Level2");
    ASSERT_NE(ride, nullptr);
    ASSERT_TRUE(ride->GetComponent<platform::NavigationMesh>()->Rebuild());
    const Vec3 square(0, 0, 14), libraryDoor(-16, 0, 45);
    const auto ridden = nav.PathLength(square, libraryDoor);
    ASSERT_TRUE(ridden.has_value());
    // Round the building's east end, not through it: longer than the straight line.
    EXPECT_GT(*ridden, glm::distance(square, libraryDoor) + 1.0f);

    SceneObject* garden = engine().Find("Levels/Sophomore/Level3");
    SceneObject* fountain = engine().Find("Campus/Garden/Fountain");
    ASSERT_NE(garden, nullptr);
    ASSERT_NE(fountain, nullptr);
    ASSERT_TRUE(garden->GetComponent<platform::NavigationMesh>()->Rebuild());
    const Vec3 middle = fountain->transform().position();
    const auto nearest = nav.NearestPoint(middle, 4.0f);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_GT(glm::distance(Vec3(nearest->x, 0, nearest->z), Vec3(middle.x, 0, middle.z)), 1.5f);
    EXPECT_TRUE(nav.PathLength(Vec3(0, 0, 42.5f), Vec3(0, 0, 66.5f)).has_value());
}

}  // namespace
