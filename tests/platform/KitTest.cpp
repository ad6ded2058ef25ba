/*
 * Drives the character motor, the follow camera and the input component that joins them through
 * engine frames, and checks where things end up. A test sets input axes, camera states or
 * transforms, advances the engine with Frame, Frames or RunSeconds, and then reads positions,
 * headings and speeds. An axis keeps its value until it is set again, so one left at 1 acts as a
 * key held down across calls. Headings are in degrees about the vertical, with 0 along +z (north)
 * and 90 along +x (east).
 */
#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "input/Input.h"
#include "kit/CharacterMotor.h"
#include "kit/FollowCamera.h"
#include "kit/ThirdPersonInput.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "render/Camera.h"

namespace {
using platform::Camera;
using platform::CharacterMotor;
using platform::FollowCamera;
using platform::Input;
using platform::SceneObject;
using platform::Vec3;
using testing_support::EngineFixture;

// Takes x before z in atan2, so that forward (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The result
// lies in -180..180, which is why comparisons go through HeadingGap.
float HeadingOf(const platform::Transform& t) {
    const Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Difference of two headings, wrapped to -180..180, so 179 and -179 are 2 degrees apart.
float HeadingGap(float a, float b) {
    // fmod keeps the sign of its first argument, so 540 (180 plus a full turn) is added to keep
    // that positive for any two headings in -180..180. For 179 and -179: 358 + 540 = 898, the
    // remainder is 178, less 180 is -2, and the gap is 2.
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], tolerance) << what << " axis " << axis;
}

class KitTest : public EngineFixture {
  protected:
    SceneObject& player = engine().CreateObject("Player");
    CharacterMotor& motor = player.AddComponent<CharacterMotor>();
};

TEST_F(KitTest, MotorMovesAlongTheAxesAtTheActiveSpeed) {
    struct Case {
        const char* what;
        float h, v;
        bool walkByDefault, strafing, stopMove;
        Vec3 moved;  // in one second
    };
    // At full speed 4 the move is split evenly over two axes, about 2.83 on each, so its length is
    // still 4.
    const float diagonal = 4.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {"run along x", 1, 0, false, false, false, {4, 0, 0}},
        {"walk along z", 0, 1, true, false, false, {0, 0, 1.5f}},
        {"half stick runs at half speed", 0, -0.5f, false, false, false, {0, 0, -2}},
        {"diagonal is no faster", 1, 1, false, false, false, {diagonal, 0, diagonal}},
        {"strafe settings walk", 0, 1, false, true, false, {0, 0, 1}},
        {"held in place", 1, 0, false, false, true, {0, 0, 0}},
    };
    // The strafe settings differ from the free ones in both mode and speed, so the strafing case's
    // 1 m can only come from them.
    motor.strafeSpeed.walkByDefault = true;
    motor.strafeSpeed.walkSpeed = 1.0f;
    for (const Case& c : cases) {
        // Each case measures from the origin, so the position reached is the distance moved in the
        // one second.
        player.transform().localPosition = Vec3(0);
        motor.freeSpeed.walkByDefault = c.walkByDefault;
        motor.strafing = c.strafing;
        motor.stopMove = c.stopMove;
        platform::Engine::Current().input().SetAxis("Horizontal", c.h);
        platform::Engine::Current().input().SetAxis("Vertical", c.v);
        RunSeconds(1.0);
        ExpectNear(player.transform().position(), c.moved, 1e-3f, c.what);
        // Every case has some input, so only stopMove can make the motor report that it is not
        // moving.
        EXPECT_EQ(motor.IsMoving(), !c.stopMove) << c.what;
    }
}

TEST_F(KitTest, MotorTurnsTowardTheMoveTheShortWayAtItsRotationSpeed) {
    struct Case {
        const char* what;
        float startHeading, moveHeading;
        bool lockRotation;
        int frames;
        float heading;
    };
    // 720 degrees per second over 0.02 s frames: 14.4 degrees a frame.
    const Case cases[] = {
        {"one frame of turning", 0, 90, false, 1, 14.4f},
        {"turned fully, no overshoot", 0, 90, false, 10, 90},
        {"turns left when that is shorter", 90, 0, false, 1, 75.6f},
        {"across the back", -170, 170, false, 1, 175.6f},
        {"locked", 0, 90, true, 10, 0},
    };
    // The expected headings follow from 14.4 degrees a frame: 90 - 14.4 = 75.6 when turning left,
    // and -170 - 14.4 = -184.4, which is 175.6, when the short way to 170 leads across the back.
    // Ten frames would allow 144 degrees, so stopping at 90 shows that the turn is clamped to its
    // goal.
    for (const Case& c : cases) {
        player.transform().SetEulerAngles(Vec3(0, c.startHeading, 0));
        motor.lockRotation = c.lockRotation;
        const float r = glm::radians(c.moveHeading);
        // Sine on the horizontal axis and cosine on the vertical one match HeadingOf, so a move
        // heading of 90 is pure +x.
        platform::Engine::Current().input().SetAxis("Horizontal", std::sin(r));
        platform::Engine::Current().input().SetAxis("Vertical", std::cos(r));
        Frames(c.frames);
        EXPECT_LT(HeadingGap(HeadingOf(player.transform()), c.heading), 0.01f)
            << c.what << ": heading " << HeadingOf(player.transform());
    }
}

TEST_F(KitTest, MotorStandsStillWithoutInputOrGameTime) {
    player.transform().localPosition = Vec3(0);
    Frames(5);
    EXPECT_FALSE(motor.IsMoving());
    platform::Engine::Current().input().SetAxis("Horizontal", 1);
    // Input is on from here, so only the stopped game time can hold the player; the frames
    // themselves still run. The tolerance of 0 below asks for no drift at all.
    clock().timeScale = 0;
    Frames(5);
    ExpectNear(player.transform().position(), Vec3(0), 0, "frozen time");
}

class FollowCameraTest : public EngineFixture {
  protected:
    // Runs after the members below are initialized, so target and rig exist. The new state goes in
    // behind the rig's own Default state, which has to stay first because it is the fallback.
    FollowCameraTest() {
        rig.target = &target.transform();
        FollowCamera::CameraState front;
        front.name = "FrontView";
        front.height = 1.0f;
        front.distance = 2.0f;
        front.yawOffset = 180.0f;
        rig.states.push_back(front);
    }
    SceneObject& target = engine().CreateObject("Player");
    SceneObject& rigObject = engine().CreateObject("CameraRig");
    FollowCamera& rig = rigObject.AddComponent<FollowCamera>();
};

TEST_F(FollowCameraTest, RigSitsBehindTheTargetByTheCurrentState) {
    struct Case {
        const char* state;
        float targetHeading;
        Vec3 place;
        float heading;
    };
    // The camera sits at the state's distance behind its own heading, which is the target's plus
    // the yaw offset. For FrontView at 90 that is 270, or -90: it looks along -x and so stands 2 m
    // away on the +x side.
    const Case cases[] = {
        {"Default", 0, {0, 1.5f, -3}, 0},
        {"Default", 90, {-3, 1.5f, 0}, 90},
        {"FrontView", 0, {0, 1, 2}, 180},
        {"FrontView", 90, {2, 1, 0}, -90},
    };
    target.transform().localPosition = Vec3(0);
    for (const Case& c : cases) {
        rig.ChangeState(c.state);
        target.transform().SetEulerAngles(Vec3(0, c.targetHeading, 0));
        // One frame is enough to arrive, as a plain ChangeState is a cut and not a blend.
        Frame();
        const std::string what = std::string(c.state) + " at " + std::to_string(c.targetHeading);
        ExpectNear(rigObject.transform().position(), c.place, 1e-4f, what);
        EXPECT_LT(HeadingGap(HeadingOf(rigObject.transform()), c.heading), 0.01f) << what;
    }
}

TEST_F(FollowCameraTest, UnknownStateIsLoggedAndChangesNothing) {
    rig.ChangeState("FrontView");
    rig.ChangeState("Overhead");
    EXPECT_TRUE(LogHas("Camera state not found: Overhead"));
    EXPECT_EQ(rig.currentStateName, "FrontView");
    EXPECT_EQ(rig.CurrentState().name, "FrontView");

    // Writing the field directly skips the check in ChangeState, so CurrentState has to cope with
    // a name that matches no state.
    rig.currentStateName = "Missing";  // as authored data may name it
    EXPECT_EQ(rig.CurrentState().name, "Default") << "an unknown current name falls back to the first state";
}

TEST_F(FollowCameraTest, CameraIsTheChosenOneElseTheOneOnTheRig) {
    EXPECT_EQ(rig.camera(), nullptr);
    // The camera is on a child of the rig, so the lookup has to reach below the rig object itself.
    auto& lens = rigObject.CreateChild("Lens").AddComponent<Camera>();
    EXPECT_EQ(rig.camera(), &lens);
    auto& other = engine().CreateObject("Other").AddComponent<Camera>();
    rig.targetCamera = &other;
    EXPECT_EQ(rig.camera(), &other);
}

}  // namespace

namespace {

class KitCameraRequestTest : public testing_support::EngineFixture {
  protected:
    KitCameraRequestTest()
        : character(engine().CreateObject("Student")), rigObject(engine().CreateObject("Rig")) {
        rig = &rigObject.AddComponent<platform::FollowCamera>();
        platform::FollowCamera::CameraState selfie;
        selfie.name = "Selfie";
        selfie.distance = 1;
        selfie.yawOffset = 180;
        rig->states.push_back(selfie);
        // Kept inactive while the component is added, so that it wakes with cameraRig already set.
        character.SetActive(false);
        input = &character.AddComponent<platform::ThirdPersonInput>();
        input->cameraRig = rig;
        character.SetActive(true);  // takes the camera over
    }
    ~KitCameraRequestTest() override = default;
    platform::SceneObject& character;
    platform::SceneObject& rigObject;
    platform::FollowCamera* rig = nullptr;
    platform::ThirdPersonInput* input = nullptr;
};

TEST_F(KitCameraRequestTest, ASmoothRequestBlendsToTheStateAndLandsOnIt) {
    // The fixture never sets the target; the input component did so when the character was
    // activated.
    EXPECT_EQ(rig->target, &character.transform());
    Frame();
    const platform::Vec3 behind = rigObject.transform().position();
    input->RequestCameraState("Selfie", true, false);
    Frame();
    // The state's name changes as soon as the request is taken up, and the request flag is cleared
    // with it; only the position takes the blend time to follow.
    EXPECT_EQ(rig->currentStateName, "Selfie");
    EXPECT_FALSE(input->changeCameraState);
    const platform::Vec3 early = rigObject.transform().position();
    EXPECT_GT(glm::distance(early, behind), 0.0f);
    EXPECT_LT(glm::distance(early, behind), 0.5f);  // a blend, not a cut
    // The extra 0.1 s goes past the end of the blend, so the position can be checked as final.
    RunSeconds(rig->blendTime + 0.1);
    EXPECT_NEAR(rigObject.transform().position().z, 1, 1e-4f);  // in front at the state's distance
}

TEST_F(KitCameraRequestTest, KeepDirectionHoldsTheHeadingWhileTheCharacterTurns) {
    struct Case {
        bool keep;
        float expectedZ;
    };
    // The request is made at heading 0, where the 180 degree offset puts the camera at z = 1.
    // After the character turns by 180, a kept direction leaves it there, while a following one
    // turns on to 360 and ends up at z = -1.
    for (const Case c : {Case{true, 1}, Case{false, -1}}) {
        SCOPED_TRACE(c.keep);
        character.transform().SetEulerAngles(platform::Vec3(0));
        input->RequestCameraState("Selfie", false, c.keep);
        // The request has to be taken up before the character turns, or the direction kept would
        // be the new one.
        Frame();
        character.transform().SetEulerAngles(platform::Vec3(0, 180, 0));
        Frame();
        EXPECT_NEAR(rigObject.transform().position().z, c.expectedZ, 1e-4f);
    }
}

TEST_F(KitCameraRequestTest, AnEmptyNameRequestsNothing) {
    input->RequestCameraState("", true, true);
    EXPECT_FALSE(input->changeCameraState);
    Frame();
    EXPECT_EQ(rig->currentStateName, "Default");
}

// A character walking in its follow camera's frame, as a person at the keyboard sees it.
class CameraRelativeTest : public EngineFixture {
  protected:
    CameraRelativeTest() {
        rig.states.push_back({"FrontView", 1.5f, 3.0f, 0.0f, 180.0f});
        // As in the fixture above, the rig must be known before the input component wakes.
        player.SetActive(false);
        player.AddComponent<platform::ThirdPersonInput>().cameraRig = &rig;
        // Walking is 1.5 m/s, which the distances and speeds checked below count on.
        motor.freeSpeed.walkByDefault = true;
        player.SetActive(true);
    }
    // Where W held for `seconds` moves the player, as a unit direction on the ground.
    Vec3 Walk(double seconds) {
        // Leaves the vertical axis at 1 on return, which is how the test keeps W held across a
        // camera cut. The player has to have moved on the ground, since a zero vector cannot be
        // normalized.
        const Vec3 from = player.transform().position();
        engine().input().SetAxis("Vertical", 1);
        RunSeconds(seconds);
        const Vec3 d = player.transform().position() - from;
        return glm::normalize(Vec3(d.x, 0, d.z));
    }
    SceneObject& player = engine().CreateObject("Player");
    CharacterMotor& motor = player.AddComponent<CharacterMotor>();
    SceneObject& rigObject = engine().CreateObject("CameraRig");
    FollowCamera& rig = rigObject.AddComponent<FollowCamera>();
};

TEST_F(CameraRelativeTest, ForwardIsAwayFromTheCameraAndAHeldKeyKeepsItsWayAcrossACut) {
    const Vec3 northEast = glm::normalize(Vec3(1, 0, 1));
    player.transform().SetEulerAngles(Vec3(0, 45, 0));  // the camera behind looks north-east
    Frame();
    // The motor was given the rig's transform as its frame by the input component, and reads its
    // axes relative to it.
    EXPECT_EQ(motor.cameraFrame, &rigObject.transform());
    ExpectNear(Walk(0.5), northEast, 1e-3f, "W with the camera looking north-east");
    // A cut to the front view while W stays down: the walk goes on the way it went.
    rig.ChangeState("FrontView");
    // The axis is still 1 from Walk, so the motor sees the cut with the key down and keeps the
    // direction it had.
    Frame();
    ExpectNear(Walk(0.5), northEast, 1e-3f, "W held across the cut");
    // Let go and press again: now away from the camera, which looks south-west at the player.
    engine().input().SetAxis("Vertical", 0);
    // A frame with the axis at 0 lets the motor see the release; without it the next Walk would go
    // on as the same hold.
    Frame();
    const Vec3 w = Walk(0.3);
    ExpectNear(w, -northEast, 1e-3f, "W pressed again after the cut");
    // Right is the camera's right.
    engine().input().SetAxis("Vertical", 0);
    Frame();
    player.transform().SetEulerAngles(Vec3(0, 0, 0));
    rig.ChangeState("Default");
    Frame();
    const Vec3 from = player.transform().position();
    engine().input().SetAxis("Horizontal", 1);
    RunSeconds(0.2);
    const Vec3 d = player.transform().position() - from;
    // Walking at 1.5 m/s for 0.2 s covers about 0.3 m, so 0.2 leaves a margin.
    EXPECT_GT(d.x, 0.2f) << "D walks east while the camera looks north";
    EXPECT_NEAR(d.z, 0, 1e-3f);
}

TEST_F(CameraRelativeTest, TheMotorTellsTheAnimatorHowFastItReallyMoved) {
    auto controller = std::make_shared<platform::AnimatorController>();
    // Speed is the only parameter, so it has index 0, which the GetFloat calls below read.
    controller->parameters.push_back({"Speed", platform::ParameterType::Float});
    controller->layers.push_back({});
    controller->layers[0].name = "Base";
    controller->layers[0].states.push_back({});
    controller->layers[0].states[0].name = "Idle";
    platform::AnimatorController::AfterRead(*controller, {"", "test"});
    auto& animator = player.AddComponent<platform::Animator>();
    animator.SetController(controller);
    struct Case {
        const char* what;
        bool running;
        float speed;
    } cases[] = {{"walking", false, 1.5f}, {"running", true, 4.0f}};
    for (const Case& c : cases) {
        motor.freeSpeed.walkByDefault = !c.running;
        engine().input().SetAxis("Vertical", 1);
        RunSeconds(0.5);
        EXPECT_NEAR(animator.GetFloat(0), c.speed, 1e-3f) << c.what;
        EXPECT_NEAR(motor.ActualSpeed(), c.speed, 1e-3f) << c.what;
    }
    // Moved by something else (a glide onto a spot): the speed is what it moved.
    engine().input().SetAxis("Vertical", 0);
    // The position is moved by hand with no input, 0.02 m before each frame, so the speed has to
    // come from the change in position and not from the axes.
    for (int i = 0; i < 10; ++i) {
        player.transform().SetPosition(player.transform().position() + Vec3(0.02f, 0, 0));
        Frame();
    }
    EXPECT_NEAR(animator.GetFloat(0), 0.02f / static_cast<float>(frameTime), 1e-2f);
    Frame();
    EXPECT_EQ(animator.GetFloat(0), 0.0f) << "standing";
    // Put somewhere far off at once: a placement, not a sprint.
    player.transform().SetPosition(Vec3(100, 0, 0));
    Frame();
    EXPECT_EQ(animator.GetFloat(0), 0.0f);
}

// The follow camera's spring arm against what stands behind the player.
TEST_F(FollowCameraTest, TheArmComesInBeforeAStaticWallAndEasesBackOutOnceItIsGone) {
    // In metres per second; it limits the way back out, while coming in before a wall takes a
    // single frame.
    rig.armReturnSpeed = 2;
    target.AddComponent<platform::CapsuleCollider>();  // the player's own body is passed through
    Frame();
    EXPECT_NEAR(rigObject.transform().position().z, -3, 1e-4f) << "the default state's 3 m behind";
    struct Case {
        const char* what;
        bool moving;  // on a rigid body: not a wall
        float z;      // where the camera stands
    } cases[] = {{"a wall 2 m behind", false, -2 + 0.25f + 0.05f}, {"a ball rolling by", true, -3}};
    // The wall is 1 m deep and centred at -2.5, so its near face is at -2 and the camera is
    // expected at -1.7, in front of it. With a rigid body on the same box the arm stays at its
    // full 3 m.
    for (const Case& c : cases) {
        SceneObject& wall = engine().CreateObject("Wall");
        wall.transform().localPosition = Vec3(0, 1.5f, -2.5f);  // its near face at z = -2
        wall.AddComponent<platform::BoxCollider>().size = Vec3(4, 4, 1);
        if (c.moving) wall.AddComponent<platform::RigidBody>().isKinematic = true;
        Frame();
        EXPECT_NEAR(rigObject.transform().position().z, c.z, 0.02f) << c.what;
        engine().Destroy(wall);
        // Up to 2 m can be regained in this second, more than the 1.3 m from -1.7 to -3, so the
        // next case starts with the arm fully out.
        RunSeconds(1);  // back out
    }
    // Out again, at the return speed: 0.2 s gain 0.4 m.
    rig.ChangeState("Default");
    SceneObject& wall = engine().CreateObject("Wall");
    wall.transform().localPosition = Vec3(0, 1.5f, -2.5f);
    wall.AddComponent<platform::BoxCollider>().size = Vec3(4, 4, 1);
    Frame();
    const float in = rigObject.transform().position().z;
    engine().Destroy(wall);
    Frame();
    // Together with the frame before it this makes 0.2 s. The 0.05 tolerance has room for one
    // frame's 0.04 m of return.
    RunSeconds(0.2 - frameTime);
    EXPECT_NEAR(rigObject.transform().position().z, in - 0.4f, 0.05f);
    // About 0.9 m is left and 4 m would be possible, so ending at -3 shows that the arm stops at
    // the state's distance.
    RunSeconds(2);
    EXPECT_NEAR(rigObject.transform().position().z, -3, 1e-4f);
}

}  // namespace
