/*
 * Checks how the player controller drives the character's motor and the level's car. The first
 * fixture has only a motor and a controller on one object, and shows that a movement lock set on
 * the controller reaches the motor when a frame runs and is written again on later frames. The
 * second builds a level scene, where the start of the level applies its walking option and the
 * door calls reach the car's animator after a delay. Options and references are put in place
 * before the level is started.
 */
#include <string>

#include "LevelSceneBuilder.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "characters/MyCarController.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "input/Input.h"
#include "kit/CharacterMotor.h"
#include "mission/LevelBasedParams.h"
#include "scene/AssetCache.h"

namespace {

using game::PlayerController;

class PlayerControllerTest : public testing_support::EngineFixture {
  protected:
    PlayerControllerTest() : character(engine().CreateObject("Student")) {
        // The motor goes on before the controller, which has to find it on the same object. The
        // first test checks that link without running a frame itself.
        motor = &character.AddComponent<platform::CharacterMotor>();
        player = &character.AddComponent<PlayerController>();  // finds the kit on its object
    }
    ~PlayerControllerTest() override = default;
    platform::SceneObject& character;
    platform::CharacterMotor* motor = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(PlayerControllerTest, FindsTheKitOnItsOwnObject) {
    EXPECT_EQ(player->_TPSController, motor);
}

TEST_F(PlayerControllerTest, StopMovementHoldsTheCharacterStillAndUnturnedUntilReleased) {
    // The axis stays at 1 for the whole test, so the character has a reason to move while held,
    // and the same input carries it off once released.
    platform::Engine::Current().input().SetAxis("Horizontal", 1);  // steering to the right
    player->StopMovement(true);
    Frame();  // the lock reaches the kit on this frame
    // The pose is read after the frame that applies the lock, so movement before that does not
    // count against it. From here on the comparison is exact, with no drift allowed.
    const platform::Vec3 heldAt = character.transform().position();
    const platform::Quat heldFacing = character.transform().rotation();
    Frames(20);
    EXPECT_TRUE(motor->stopMove);
    EXPECT_TRUE(motor->lockRotation);
    EXPECT_EQ(character.transform().position(), heldAt);
    EXPECT_EQ(character.transform().rotation(), heldFacing);

    player->StopMovement(false);
    Frames(20);
    EXPECT_FALSE(motor->stopMove);
    EXPECT_FALSE(motor->lockRotation);
    // Moving more than 0.5 along x with the input unchanged shows that the lock was what held the
    // character, not missing input.
    EXPECT_GT(character.transform().position().x, heldAt.x + 0.5f);
}

// The controller's own flag is the lasting state and the motor's switches are rewritten from it,
// so clearing them directly holds only until the next frame. Releasing the character takes
// StopMovement(false).
TEST_F(PlayerControllerTest, TheFlagWinsOverTheKitSwitchesEveryFrame) {
    player->StopMovement(true);
    Frame();
    motor->stopMove = false;  // something else released the kit
    motor->lockRotation = false;
    Frame();
    EXPECT_TRUE(motor->stopMove);
    EXPECT_TRUE(motor->lockRotation);
}

TEST_F(PlayerControllerTest, WalkByDefaultSetsBothSpeedSettings) {
    // Strafing makes CurrentSpeed use the strafe settings, so the test sees the speed in force as
    // well as the two flags.
    motor->strafing = true;
    player->PlayerWalksByDefault(true);
    EXPECT_TRUE(motor->freeSpeed.walkByDefault);
    EXPECT_TRUE(motor->strafeSpeed.walkByDefault);
    EXPECT_FLOAT_EQ(motor->CurrentSpeed(), motor->strafeSpeed.walkSpeed);
    player->PlayerWalksByDefault(false);
    EXPECT_FALSE(motor->freeSpeed.walkByDefault);
    EXPECT_FALSE(motor->strafeSpeed.walkByDefault);
}

class PlayerSettingsTest : public testing_support::LevelSceneFixture {};

TEST_F(PlayerSettingsTest, LevelStartAppliesTheLevelsWalkingOption) {
    Build({.levelsPerMode = 2});
    // Set between building the scene and starting the game, because the option is applied as the
    // level starts.
    scene.Level(0, 0).playerWalksByDefault = true;
    RunToGameStart();
    EXPECT_TRUE(scene.motor->freeSpeed.walkByDefault);
    EXPECT_TRUE(scene.motor->strafeSpeed.walkByDefault);
}

TEST_F(PlayerSettingsTest, WithoutARunningLevelSettingsChangeNothing) {
    platform::SceneObject& character = engine().CreateObject("Student");
    auto& motor = character.AddComponent<platform::CharacterMotor>();
    auto& player = character.AddComponent<PlayerController>();
    // Starting from true makes an unwanted write visible: falling back to false with no level
    // running would fail the check below.
    motor.freeSpeed.walkByDefault = true;
    player.PlayerSettings();
    EXPECT_TRUE(motor.freeSpeed.walkByDefault);
    EXPECT_TRUE(LogHas("PlayerSettings: no level is running"));
}

}  // namespace

namespace {

// The door operations reach the level's car: its door animator plays the state after the delay.
TEST_F(PlayerSettingsTest, TheCarDoorOpensAndClosesAfterItsDelay) {
    Build({.car = true});
    // The animator file is loaded by a path relative to the content root, so the root has to be
    // set before the load.
    engine().SetContentRoot(CAMPUS_CONTENT_DIR);
    platform::SceneObject& hinge = scene.car->Owner().CreateChild("DoorHinge");
    hinge.CreateChild("Door");
    auto& door = hinge.AddComponent<platform::Animator>();
    door.SetController(engine().assets().Load<platform::AnimatorController>("animators/car_door.json"));
    scene.car->carDoor = &door;
    RunToGameStart();
    const struct {
        const char* what;
        bool open;
        const char* state;
    } cases[] = {
        {"open", true, "CarDoorOpen"},
        {"close", false, "CarDoorClose"},
    };
    // The cases run in order on one door: closing starts from the open state the first case left.
    // The check that the state differs from the expected one keeps a case from passing when
    // nothing happens.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string was(door.CurrentStateName(0));
        ASSERT_NE(was, c.state);
        PlayerController& player = *scene.player;
        if (c.open) {
            player.OpenCarDoor(0.5f);
        } else {
            player.CloseCarDoor(0.5f);
        }
        // With a delay of 0.5 s, the first look at 0.4 s must still find the old state, and the
        // second at 0.4 + 0.2 = 0.6 s must find the new one.
        RunSeconds(0.4);
        EXPECT_EQ(door.CurrentStateName(0), was) << "not before the delay";
        RunSeconds(0.2);
        EXPECT_EQ(door.CurrentStateName(0), c.state);
    }
}

}  // namespace
