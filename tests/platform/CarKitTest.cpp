/*
 * Drives a simulated car and a bicycle by setting input axes and running frames, then checks where
 * they went and how they sound. MakeCar builds the ground and a complete car in a given engine;
 * the car fixture does this anew for each test, while the replay test does it in two engines of
 * its own. An axis keeps its value until it is set again, so a phase of a drive is one axis change
 * followed by some simulated time. The checks are mostly ranges, since the physics settles near
 * its values; the replay alone demands exact equality.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "audio/AudioSource.h"
#include "core/SceneObject.h"
#include "fx/ParticleEmitter.h"
#include "input/Input.h"
#include "kit/Bicycle.h"
#include "kit/CarDriverInput.h"
#include "kit/EngineSound.h"
#include "kit/PhysicsCar.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "store/SettingsStore.h"

namespace {
using platform::Bicycle;
using platform::BoxCollider;
using platform::CarDriverInput;
using platform::EngineSound;
using platform::PhysicsCar;
using platform::RigidBody;
using platform::SceneObject;
using platform::Vec3;
using testing_support::EngineFixture;

// Degrees from +Z towards +X, with height ignored: facing +X gives 90 and facing -X gives -90. The
// result wraps at 180, so a turn of 200 degrees reads as -160.
float HeadingOf(const platform::Transform& t) {
    const Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// A flat ground and a small car standing above it at the origin, facing +Z.
struct CarRig {
    // Borrowed pointers into the engine that built the car; they must not be used once that engine
    // is gone.
    SceneObject* car = nullptr;
    RigidBody* body = nullptr;
    PhysicsCar* kit = nullptr;
    CarDriverInput* input = nullptr;
    EngineSound* sound = nullptr;
};

CarRig MakeCar(platform::Engine& engine) {
    auto& ground = engine.CreateObject("Ground");
    // Half the box's height down, which puts the ground's top at y = 0; the heights checked in the
    // tests count from there.
    ground.transform().localPosition = Vec3(0, -0.5f, 0);
    ground.AddComponent<BoxCollider>().size = Vec3(400, 1, 400);

    CarRig rig;
    rig.car = &engine.CreateObject("Car");
    rig.car->transform().localPosition = Vec3(0, 0.8f, 0);
    auto& box = rig.car->AddComponent<BoxCollider>();
    box.size = Vec3(1.8f, 0.8f, 4.0f);
    box.center = Vec3(0, 0.3f, 0);
    rig.body = &rig.car->AddComponent<RigidBody>();
    rig.body->mass = 800;
    rig.body->useGravity = true;
    rig.kit = &rig.car->AddComponent<PhysicsCar>();
    // Fixes the wheel indices the tests use: 0 and 1 are front and rear at x = -0.8, 2 and 3 front
    // and rear at x = 0.8. The front pair, at z = 1.3, steers.
    for (const float x : {-0.8f, 0.8f}) {
        for (const float z : {1.3f, -1.3f}) {
            platform::WheelSetup w;
            w.position = Vec3(x, 0.0f, z);
            w.steers = z > 0;
            rig.kit->wheels.push_back(w);
        }
    }
    // A clip made in memory with a name and no sound file, enough for the source to report whether
    // it is playing.
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = "Engine";
    rig.car->AddComponent<platform::AudioSource>().clip.data = clip;
    rig.input = &rig.car->AddComponent<CarDriverInput>();
    rig.sound = &rig.car->AddComponent<EngineSound>();
    return rig;
}

class CarKitTest : public EngineFixture {
  protected:
    void Axes(float horizontal, float vertical) {
        engine().input().SetAxis("Horizontal", horizontal);
        engine().input().SetAxis("Vertical", vertical);
    }
    Vec3 Position() const { return car.car->transform().position(); }
    // The size of the final heading, from 0 to 180, not the total turned: after 270 degrees it
    // reads 90.
    float HeadingGapFromStart() const { return std::abs(HeadingOf(car.car->transform())); }

    CarRig car = MakeCar(engine());
};

TEST_F(CarKitTest, CarSettlesOnItsSpringsAndStaysWhereItIsWithoutInput) {
    // Driving is allowed with the axes left alone, so the car has to stand still by itself and not
    // because its input is shut off.
    car.input->allowDrive = true;
    RunSeconds(3);
    const platform::PhysicsWorld& world = engine().physics();
    for (std::size_t i = 0; i < 4; ++i) {
        const auto pose = world.WheelPoseOf(*car.body, i);
        // Empty when there is no pose for this wheel; the assertion ends the test before the value
        // is read.
        ASSERT_TRUE(pose.has_value());
        EXPECT_TRUE(pose->touching) << "wheel " << i;
        EXPECT_NEAR(pose->position.y, 0.35f, 0.1f) << "wheel " << i << " rests on the ground";
    }
    EXPECT_GT(Position().y, 0.2f) << "the springs hold the body up";
    // Below the 0.8 it was created at, so it did drop onto its springs.
    EXPECT_LT(Position().y, 0.8f);
    EXPECT_NEAR(Position().x, 0.0f, 0.05f);
    EXPECT_NEAR(Position().z, 0.0f, 0.05f);
    EXPECT_LT(std::abs(car.kit->ForwardSpeed()), 0.05f);
}

// A car parked by a level is frozen (kinematic) until the player gets in: it must not move, and
// its wheels are drawn on the ground under it, the same in every run.
TEST_F(CarKitTest, FrozenCarKeepsItsPlaceWithItsWheelsOnTheGround) {
    car.body->isKinematic = true;
    // A kinematic body does not fall, so the height is set by hand. A simulated minute gives even
    // a slow drift time to exceed the tolerance.
    car.car->transform().localPosition = Vec3(0, 0.5f, 0);
    RunSeconds(60);
    EXPECT_NEAR(Position().y, 0.5f, 1e-4f);
    const platform::PhysicsWorld& world = engine().physics();
    for (std::size_t i = 0; i < 4; ++i) {
        const auto pose = world.WheelPoseOf(*car.body, i);
        ASSERT_TRUE(pose.has_value());
        EXPECT_NEAR(pose->position.y, 0.35f, 0.1f) << "wheel " << i << " stands on the ground";
    }
}

TEST_F(CarKitTest, ThrottleDrivesForwardSteeringTurnsAndPressingBackBrakesBeforeReversing) {
    car.input->allowDrive = true;
    // Lets the car drop onto its wheels before the throttle opens.
    RunSeconds(1);
    Axes(0, 1);
    RunSeconds(3);
    const float speed = car.kit->ForwardSpeed();
    EXPECT_GT(speed, 5.0f);
    EXPECT_GT(Position().z, 5.0f);
    EXPECT_NEAR(Position().x, 0.0f, 0.3f) << "straight wheels drive straight";

    Axes(1, 1);
    RunSeconds(1.5);
    EXPECT_GT(HeadingOf(car.car->transform()), 20.0f) << "positive steering turns towards +X";
    EXPECT_GT(Position().x, 0.5f);

    // Full back while still moving forward. The stick then stays there through braking and
    // reversing, so the change of direction is the car's own doing.
    Axes(0, -1);
    Frames(5);
    EXPECT_GT(car.kit->ForwardSpeed(), 0.0f) << "still rolling forward, braking";
    ASSERT_TRUE(RunUntil([&] { return car.kit->ForwardSpeed() < 0.5f; }, 5)) << "the brakes stop it";
    RunSeconds(3);
    EXPECT_LT(car.kit->ForwardSpeed(), -1.0f) << "stopped, the same stick reverses";
    // The extra 0.5 allows for a slight overshoot of the reverse limit.
    EXPECT_GE(car.kit->ForwardSpeed(), -car.kit->reverseSpeed - 0.5f);
}

// Dust under the wheels only while braking hard from speed: not while driving, not once stopped,
// and not while reversing.
TEST_F(CarKitTest, BrakingFromSpeedRaisesDustUnderTheWheels) {
    auto& dust = car.car->CreateChild("BrakeDust").AddComponent<platform::ParticleEmitter>();
    // Kept off from the start, so that any dust seen later was started by the brakes.
    dust.playOnEnable = false;
    dust.Stop();
    // Short against the 1.5 s run at the end, so particles raised while braking have died by the
    // time the live count must be 0.
    dust.lifetime = 0.3f;
    dust.rate = 100;
    car.kit->brakeDust = &dust;
    car.input->allowDrive = true;
    Axes(0, 1);
    RunSeconds(3);
    EXPECT_FALSE(dust.emitting()) << "driving";
    EXPECT_EQ(dust.liveCount(), 0);
    Axes(0, -1);
    Frames(5);
    EXPECT_TRUE(dust.emitting()) << "braking at " << car.kit->ForwardSpeed();
    EXPECT_GT(dust.liveCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return car.kit->ForwardSpeed() < 0.5f; }, 5));
    RunSeconds(1.5);
    EXPECT_FALSE(dust.emitting()) << "stopped, then reversing";
    EXPECT_EQ(dust.liveCount(), 0);
}

TEST_F(CarKitTest, AllowDriveGatesTheAxesAndTheEnginePitchFollowsSpeed) {
    RunSeconds(1);
    // Set while driving is still forbidden and never set again: once driving is allowed below,
    // these same values must move the car.
    Axes(0.5f, 1);
    RunSeconds(2);
    EXPECT_LT(std::abs(car.kit->ForwardSpeed()), 0.05f) << "not allowed: the stick does nothing";
    EXPECT_NEAR(car.sound->pitch(), car.sound->idlePitch, 0.01f);
    EXPECT_TRUE(car.car->GetComponent<platform::AudioSource>()->isPlaying());

    car.input->SetAllowDrive(true);
    RunSeconds(1);
    const float early = car.sound->pitch();
    EXPECT_GT(early, car.sound->idlePitch);
    RunSeconds(2);
    EXPECT_GT(car.sound->pitch(), early) << "faster, higher";
    EXPECT_LE(car.sound->pitch(), car.sound->topPitch);
    EXPECT_EQ(car.car->GetComponent<platform::AudioSource>()->pitch, car.sound->pitch())
        << "the engine's source plays at its pitch";

    // No frame runs before the check, so disabling has to stop the source at once.
    car.sound->SetEnabled(false);
    EXPECT_FALSE(car.car->GetComponent<platform::AudioSource>()->isPlaying())
        << "a disabled engine is silent";
}

TEST_F(CarKitTest, WheelsComeBackWhenTheBodyIsSwitchedOffAndOn) {
    car.input->allowDrive = true;
    RunSeconds(1);
    car.body->SetEnabled(false);
    // Checked without a frame in between: the wheels go during the call that disables the body.
    EXPECT_FALSE(engine().physics().HasWheels(*car.body)) << "the wheels leave with the body";
    car.body->SetEnabled(true);
    Axes(0, 1);
    RunSeconds(2);
    EXPECT_TRUE(engine().physics().HasWheels(*car.body));
    EXPECT_GT(car.kit->ForwardSpeed(), 2.0f);
}

// The wheels' rays start inside the car's own box; the car must stand on the ground, not on itself,
// however it leans in a long turn with the brakes on and off.
TEST_F(CarKitTest, LongTurnWithBrakingKeepsTheCarUprightOnTheGround) {
    car.input->allowDrive = true;
    RunSeconds(1);
    Axes(0, 1);
    RunSeconds(3);
    float lowestUp = 1, lowestY = 1;
    for (int i = 0; i < 300; ++i) {
        const float v = car.kit->ForwardSpeed();
        // Holds a moderate speed with the wheel hard over: full throttle below 2, half brake above
        // 3.5, coasting between. At 4 the stick is -0.5, at 3 it is 0, at 1.5 it is 1. Since
        // throttle returns below 2, braking does not turn into reversing.
        Axes(1, v < 2 ? 1.0f : (v > 3.5f ? -0.5f : 0.0f));
        Frame();
        lowestUp = std::min(lowestUp, car.car->transform().up().y);
        lowestY = std::min(lowestY, Position().y);
    }
    // The up vector's y is the cosine of the lean, so 0.95 allows about 18 degrees.
    EXPECT_GT(lowestUp, 0.95f) << "it never tips";
    EXPECT_GT(lowestY, 0.0f) << "it never sinks into the ground";
    EXPECT_GT(HeadingGapFromStart(), 90.0f) << "it did turn";
}

// The same drive in two fresh engines ends in the same place, to the bit.
TEST(CarKitReplay, SameInputsGiveTheSameDrive) {
    const auto drive = [] {
        auto engine = std::make_unique<platform::Engine>();
        // Settings kept in memory, so nothing saved on disk can make the two runs differ.
        engine->SetSettings(platform::SettingsStore::InMemory());
        CarRig car = MakeCar(*engine);
        car.input->allowDrive = true;
        for (int frame = 0; frame < 300; ++frame) {
            // Five seconds in 300 steps: standing up to frame 30, straight ahead up to 150, then
            // steering towards -X.
            engine->input().SetAxis("Vertical", frame > 30 ? 1.0f : 0.0f);
            engine->input().SetAxis("Horizontal", frame > 150 ? -0.7f : 0.0f);
            engine->Tick(1.0 / 60);
        }
        const Vec3 p = car.car->transform().position();
        const platform::Quat q = car.car->transform().rotation();
        // Copied out as plain numbers, because the engine and its car are destroyed when the
        // lambda returns.
        return std::array<float, 7>{p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    };
    const auto first = drive();
    EXPECT_EQ(first, drive());
    // Two cars that never moved would also compare equal, so this rules out an empty match.
    EXPECT_GT(std::abs(first[0]), 1.0f) << "the drive went somewhere";
}

class BicycleTest : public EngineFixture {
  protected:
    SceneObject& bike = engine().CreateObject("Bicycle");
    // Initialised from bike, so it must stay declared after it.
    Bicycle& cycle = bike.AddComponent<Bicycle>();
};

TEST_F(BicycleTest, PedalsUpToTopSpeedTurnsWhileRollingAndCarriesTheRearRider) {
    auto& seat = engine().CreateObject("RearSeat");
    seat.transform().SetParent(&bike.transform(), false);
    seat.transform().localPosition = Vec3(0, 1.0f, -0.5f);
    cycle.rearSeat = &seat.transform();
    auto& friendRider = engine().CreateObject("Friend");
    // Far from the bicycle, so being found on the seat later proves the rider was carried there.
    friendRider.transform().localPosition = Vec3(30, 0, 30);
    cycle.SeatRider(&friendRider);

    engine().input().SetAxis("Horizontal", 1);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(HeadingOf(bike.transform()), 0.0f) << "standing, it does not turn";

    engine().input().SetAxis("Horizontal", 0);
    engine().input().SetAxis("Vertical", 1);
    RunSeconds(1);
    EXPECT_NEAR(cycle.speed(), cycle.acceleration * 1.0f, 0.1f);
    RunSeconds(3);
    // Compared almost exactly: the speed must be held at the limit, not just come near it.
    EXPECT_FLOAT_EQ(cycle.speed(), cycle.topSpeed);
    const float z = bike.transform().position().z;
    EXPECT_GT(z, 10.0f);

    engine().input().SetAxis("Horizontal", 1);
    RunSeconds(0.5);
    // Half a second at the full turn rate, starting from a heading of 0.
    EXPECT_NEAR(HeadingOf(bike.transform()), cycle.turnRate * 0.5f, 2.0f);
    const Vec3 seatAt = seat.transform().position();
    const Vec3 riderAt = friendRider.transform().position();
    EXPECT_NEAR(glm::length(seatAt - riderAt), 0.0f, 1e-4f) << "the friend rides on the seat";

    // The forward axis is still 1 here, so the stop comes from the withdrawn permission and not
    // from a released stick.
    cycle.SetAllowRide(false);
    RunSeconds(3);
    EXPECT_FLOAT_EQ(cycle.speed(), 0.0f) << "not allowed: it rolls to a stop";
}

}  // namespace
