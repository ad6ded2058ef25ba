/*
 * Checks how the level's car parks in trigger zones, in a full gameplay scene. Tests place a
 * tagged zone, move the car straight into it and count frames until the zone's parking event
 * fires, then read the car's flags, its frozen state and the HUD. A parked car stays parked until
 * it is reset or driving is enabled again, so tests that park repeatedly must do one of these in
 * between.
 */
#include <string>

#include "LevelSceneBuilder.h"
#include "characters/MyCarController.h"
#include "characters/ParkingPoint.h"
#include "core/SceneObject.h"
#include "kit/CarDriverInput.h"
#include "kit/EngineSound.h"
#include "mission/GamePlayManager.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "screens/GamePlayUIManager.h"

namespace {

using game::MyCarController;
using platform::SceneObject;
using platform::Vec3;

// The level's car in a built gameplay scene, driving from the level start, with parking zones
// made on demand along the X axis.
class MyCarControllerTest : public testing_support::LevelSceneFixture {
  protected:
    void SetUp() override {
        Build({.car = true});
        RunToGameStart();
        car().EnableDriving();
        // Shown by hand, so that finding the controls hidden later means that parking hid them.
        scene.hud->_VehicleControlsScreen->SetActive(true);
    }

    MyCarController& car() const { return *scene.car; }
    float Bar() const { return scene.hud->GetParkingProgress(); }

    // A 6 m parking box at (x, 0, 0) tagged as authored, counting its parkings.
    SceneObject& Zone(float x, int& parked, const std::string& tag = MyCarController::kParkingTag) {
        SceneObject& zone = engine().CreateObject("Zone" + std::to_string(static_cast<int>(x)));
        zone.tag = tag;
        zone.transform().localPosition = {x, 0, 0};
        auto& box = zone.AddComponent<platform::BoxCollider>();
        box.size = Vec3(6);
        box.isTrigger = true;
        // The counter is captured by reference, so it must still exist whenever this zone can
        // fire.
        zone.AddComponent<game::ParkingPoint>().OnParking.AddListener([&parked] { ++parked; });
        return zone;
    }
    void MoveCar(float x) { car().transform().SetPosition({x, 0, 0}); }
    // Frames until the car parks (at most `limit`), counted from the next one.
    int FramesToPark(int& parked, int limit = 400) {
        // Comparing with the count on entry lets a counter be reused after earlier parkings. The
        // result is the number of the frame that parked the car, or -1 at the limit, which callers
        // rule out by asking for more than zero.
        const int before = parked;
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (parked != before) return n;
        }
        return -1;
    }
    // Frozen needs both: physics no longer moves the body, and the driver's input is refused.
    bool Frozen() const { return car().rb->isKinematic && !car().carUserControl->allowDrive; }
};

// The bar grows by a frame count, so the time a parking takes halves when the frame rate doubles.
TEST_F(MyCarControllerTest, ParkingTakesAHundredFramesAtAnyFrameRateAndFreezesTheCarInTheZone) {
    struct Case {
        double fps;
        double minSeconds, maxSeconds;
    };
    // A hundred frames last 3.33 s at 30 fps and 1.67 s at 60; the windows allow from 99 to about
    // 103 frames.
    const Case cases[] = {{30, 3.3, 3.45}, {60, 1.65, 1.73}};
    float x = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        frameTime = 1.0 / c.fps;
        int parked = 0;
        SceneObject& zone = Zone(x, parked);
        MoveCar(x);
        // In the second case the car is still parked from the first and would ignore the new zone
        // without this.
        car().EnableCarDriving();
        const double start = clock().realTime;
        const int frames = FramesToPark(parked);
        ASSERT_GT(frames, 0) << "never parked";
        const double seconds = clock().realTime - start;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        EXPECT_TRUE(LogHas("ParkingPoint"));
        EXPECT_EQ(parked, 1);
        EXPECT_TRUE(car().parkedFlag);
        EXPECT_TRUE(Frozen());
        EXPECT_FALSE(car().carAudio->enabled());
        EXPECT_FALSE(scene.hud->_VehicleControlsScreen->activeSelf());
        EXPECT_FALSE(zone.activeSelf()) << "the zone is used up";
        EXPECT_FALSE(zone.GetComponent<platform::BoxCollider>()->enabled());
        EXPECT_FLOAT_EQ(Bar(), 1.0f);
        x += 20;
    }
}

TEST_F(MyCarControllerTest, LeavingTheZoneEarlyEmptiesTheBarAtOnceAndComingBackStartsAgain) {
    int parked = 0;
    Zone(20, parked);
    MoveCar(20);
    Frames(50);
    // Half of the hundred frames, with two frames of tolerance.
    EXPECT_NEAR(Bar(), 0.5f, 0.02f);
    MoveCar(0);
    Frame();
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
    EXPECT_FLOAT_EQ(car().progressValue, 0.0f);
    EXPECT_FALSE(car().parkingFlag);
    Frames(200);
    EXPECT_EQ(parked, 0);

    MoveCar(20);
    const int frames = FramesToPark(parked);
    // Had the bar kept its half, about 50 frames would have been enough.
    EXPECT_GE(frames, 100) << "the second visit fills the bar from empty";
    EXPECT_LE(frames, 103);
}

TEST_F(MyCarControllerTest, AParkedCarIgnoresOtherZonesAndOtherTagsNeverPark) {
    int parkedA = 0, parkedB = 0, untagged = 0;
    Zone(20, parkedA);
    Zone(40, parkedB);
    Zone(60, untagged, "Untagged");

    MoveCar(60);
    // Half as long again as a parking needs, so a zone that counted would have fired.
    Frames(150);
    EXPECT_EQ(untagged, 0);
    EXPECT_FLOAT_EQ(Bar(), 0.0f);

    MoveCar(20);
    ASSERT_GT(FramesToPark(parkedA), 0);
    // The log already holds the first parking's entry, so the later check compares counts instead
    // of looking for the text.
    const std::size_t logged = platform::Log::Count("ParkingPoint");
    MoveCar(40);
    Frames(300);
    EXPECT_EQ(parkedB, 0);
    EXPECT_EQ(platform::Log::Count("ParkingPoint"), logged) << "a parked car does not see the zone";
    // An unparked car's bar empties on leaving the zone; a parked car's does not, even though it
    // has been moved away.
    EXPECT_FLOAT_EQ(Bar(), 1.0f) << "the full bar stays while parked";
}

// Both let the car park again; only EnableCarDriving also lets it drive.
TEST_F(MyCarControllerTest, ResetParkingKeepsTheCarFrozenWhereEnableCarDrivingFreesIt) {
    struct Case {
        bool enableDriving;
        bool frozen, controlsShown, engineOn;
    };
    // After ResetParking the car stays frozen with controls hidden and engine sound off;
    // EnableCarDriving reverses all three.
    const Case cases[] = {{false, true, false, false}, {true, false, true, true}};
    float x = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enableDriving ? "EnableCarDriving" : "ResetParking");
        int parked = 0, again = 0;
        Zone(x, parked);
        MoveCar(x);
        car().EnableCarDriving();
        ASSERT_GT(FramesToPark(parked), 0);

        if (c.enableDriving) {
            car().EnableCarDriving();
        } else {
            car().ResetParking();
            EXPECT_TRUE(LogHas("ResetParking"));
        }
        EXPECT_FALSE(car().parkedFlag);
        EXPECT_FALSE(car().parkingFlag);
        EXPECT_FLOAT_EQ(Bar(), 0.0f);
        EXPECT_FLOAT_EQ(car().progressValue, 0.0f);
        EXPECT_EQ(Frozen(), c.frozen);
        EXPECT_EQ(scene.hud->_VehicleControlsScreen->activeSelf(), c.controlsShown);
        EXPECT_EQ(car().carAudio->enabled(), c.engineOn);

        // The boxes reach 3 m either side of their centres, so zones 10 m apart do not overlap. In
        // the ResetParking case the car parks here while still frozen, since filling the bar does
        // not depend on driving.
        Zone(x + 10, again);
        MoveCar(x + 10);
        EXPECT_GT(FramesToPark(again), 0) << "parking works again";
        // Moves past both zones of this case: 20 and 30 first, then 60 and 70.
        x += 40;
    }
}

}  // namespace
