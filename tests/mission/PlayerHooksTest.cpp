/*
 * Checks what GamePlayManager's player calls do to the characters, the camera and the HUD. The
 * fixture builds a one-level scene, gives the scene's player and two spare characters the same
 * equipment, and runs to the game start, so a test begins with the first character in play. Some
 * calls act at once and are checked straight away; those behind a fade act a second later, so
 * their tests run the clock to either side of that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelSceneBuilder.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "characters/PlayerController.h"
#include "characters/PlayerCustomization.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "kit/FollowCamera.h"
#include "kit/ThirdPersonInput.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "progress/PrefsHandler.h"
#include "screens/GamePlayUIManager.h"
#include "ui/Image.h"

namespace {

using game::GamePlayManager;
using game::PlayerController;
using platform::SceneObject;
using platform::Vec3;

// An animator controller with an idle state and the cheer, made in code.
std::shared_ptr<const platform::AnimatorController> CheerController() {
    auto c = std::make_shared<platform::AnimatorController>();
    platform::AnimatorLayer base;
    base.name = "Base";
    // The front view test starts from Idle and expects Happy, so both names must stay as they are.
    for (const char* name : {"Idle", "Happy"}) base.states.emplace_back().name = name;
    c->layers.push_back(base);
    // AfterRead is called by hand because this controller is not read from a file; it comes last,
    // once the layer and its states are in place.
    platform::AnimatorController::AfterRead(*c, {"", "animators/cheer.json"});
    return c;
}

// The gameplay scene with two more characters to swap to, each with the kit's input and an
// animator, and a "Selfie" camera state.
class PlayerHooksTest : public testing_support::LevelSceneFixture {
  protected:
    // The order matters: Build makes the scene that the next lines extend, and the camera state,
    // equipment and spare characters must be there before the game starts.
    void SetUp() override {
        Build({.levelsPerMode = 1});
        scene.followCamera->states.push_back(
            {.name = "Selfie", .height = 1.6f, .distance = 1, .yawOffset = 180});
        Equip(*scene.player);
        for (const char* name : {"Friend", "Rival"}) {
            SceneObject& o = engine().CreateObject(name);
            // The spare characters start switched off, so the scene's player is the only one of
            // the three in play until a test swaps.
            o.SetActive(false);
            auto& p = o.AddComponent<PlayerController>();
            Equip(p);
            // Appended after the scene's own player, which is index 0, so Friend is index 1 and
            // Rival index 2. The list holds plain pointers to components of objects made through
            // the engine.
            manager()._Characters.push_back(&p);
        }
        RunToGameStart();
    }

    // Needs scene.followCamera, so it can only be called after Build.
    void Equip(PlayerController& p) {
        auto& input = p.Owner().AddComponent<platform::ThirdPersonInput>();
        input.cameraRig = scene.followCamera;
        auto& animator = p.Owner().AddComponent<platform::Animator>();
        animator.SetController(CheerController());
        p.animator = &animator;
        p.Owner().AddComponent<game::PlayerCustomization>();
    }

    GamePlayManager& manager() { return *scene.manager; }
    // A bad index throws from at(), and a negative one turns into a huge index and throws too. An
    // entry that is not a PlayerController throws from the cast.
    PlayerController& Character(int i) {
        return dynamic_cast<PlayerController&>(*manager()._Characters.at(static_cast<std::size_t>(i)));
    }
};

TEST_F(PlayerHooksTest, ChangePlayerPutsTheNextCharacterInTheCurrentOnesPlace) {
    scene.player->transform().SetPosition(Vec3(4, 0, 7));
    scene.player->transform().SetEulerAngles(Vec3(0, 30, 0));
    manager().ChangePlayer(1);
    EXPECT_FALSE(scene.player->Owner().activeSelf());
    EXPECT_TRUE(Character(1).Owner().activeSelf());
    EXPECT_EQ(manager()._CurrentPlayer, &Character(1));
    EXPECT_EQ(Character(1).transform().position(), Vec3(4, 0, 7));
    EXPECT_NEAR(Character(1).transform().eulerAngles().y, 30, 1e-3f);
    EXPECT_EQ(scene.followCamera->target, &Character(1).transform());  // its kit took the camera
}

TEST_F(PlayerHooksTest, ChangePlayerToTheCurrentIndexSwitchesItOffAndOnInPlace) {
    scene.player->transform().SetPosition(Vec3(1, 0, 2));
    // The target is cleared so that finding it set again below proves the character was really
    // switched off and on; otherwise it could simply have been left over.
    scene.followCamera->target = nullptr;
    manager().ChangePlayer(0);
    EXPECT_TRUE(scene.player->Owner().activeSelf());
    EXPECT_EQ(manager()._CurrentPlayer, scene.player);
    EXPECT_EQ(scene.player->transform().position(), Vec3(1, 0, 2));
    EXPECT_EQ(scene.followCamera->target, &scene.player->transform());  // enabled again

    // Indexes 0 to 2 exist here, so 3 is the first one past the end: it is logged and the current
    // character stays.
    manager().ChangePlayer(3);  // no such character
    EXPECT_EQ(manager()._CurrentPlayer, scene.player);
    EXPECT_TRUE(LogHas("ChangePlayer: no character 3"));
}

TEST_F(PlayerHooksTest, TwoSpecificLooksWithinASecondBothSwapBehindTheirFadesAndTheLastWins) {
    // Each look swaps one second after its own call. With calls at 0 s and 0.5 s the swaps come at
    // 1 s and 1.5 s, and the checks at 1.05 s and 1.55 s fall just after each of them. The second
    // call does not cancel the first.
    manager().SetPlayerSpecificLook(1);
    RunSeconds(0.5);
    manager().SetPlayerSpecificLook(2);
    EXPECT_EQ(manager()._CurrentPlayer, scene.player);  // behind the fade, a second later
    RunSeconds(0.55);
    EXPECT_EQ(manager()._CurrentPlayer, &Character(1));
    RunSeconds(0.5);
    EXPECT_EQ(manager()._CurrentPlayer, &Character(2));
    EXPECT_FALSE(Character(1).Owner().activeSelf());
    EXPECT_TRUE(Character(2).Owner().activeSelf());
    RunSeconds(1.5);
    EXPECT_NEAR(scene.hud->_FadePanel->color.a, 0, 1e-3f);  // both fades came back in
}

TEST_F(PlayerHooksTest, PlayerGetFreshReturnsToTheFirstCharacter) {
    manager().ChangePlayer(2);
    manager().PlayerGetFresh();
    // The return is behind a fade as well, so the run goes just past its one second.
    RunSeconds(1.05);
    EXPECT_EQ(manager()._CurrentPlayer, scene.player);
}

TEST_F(PlayerHooksTest, SelfieAsksTheKitForASmoothChangeThatKeepsTheHeading) {
    manager().TakeSelfie();
    auto* input = scene.player->Owner().GetComponent<platform::ThirdPersonInput>();
    // The request waits in the input's fields until the input's next frame takes it, so these
    // checks have to come before Frame().
    EXPECT_TRUE(input->changeCameraState);
    EXPECT_EQ(input->customCameraState, "Selfie");
    EXPECT_TRUE(input->smoothCameraState);
    EXPECT_TRUE(input->keepDirection);
    Frame();
    EXPECT_FALSE(input->changeCameraState);  // taken
    EXPECT_EQ(scene.followCamera->currentStateName, "Selfie");
    // Progress below 1 after one frame shows the camera is still blending towards the new state
    // and did not cut to it.
    EXPECT_LT(scene.followCamera->BlendProgress(), 1);
}

TEST_F(PlayerHooksTest, FrontViewSwingsTheCameraWhenTheLevelNamesOneAndAlwaysCheers) {
    for (const std::string name : {"FrontView", ""}) {
        SCOPED_TRACE(name);
        // The camera state and the animator are put back on each pass. Without this the second
        // pass would start with what the first one left, and its checks would prove nothing.
        scene.followCamera->currentStateName = "Default";
        scene.Level(0, 0).endingCameraStateName = name;
        scene.player->animator->Play("Idle");
        manager().SetPlayerFrontCameraView();
        Frame();
        EXPECT_EQ(scene.followCamera->currentStateName, name.empty() ? "Default" : name);
        EXPECT_EQ(scene.player->animator->CurrentStateName(0), "Happy");
    }
}

TEST_F(PlayerHooksTest, ForwardsGoToTheCharacterCurrentAtTheCall) {
    SceneObject& box = engine().CreateObject("Box");
    // Set before the swap, so the right hand target stays with the first character and is not
    // carried over to the next one.
    manager().SetRightHandIk(&box.transform());
    manager().ChangePlayer(1);
    manager().SetLeftHandIk(&box.transform());
    manager().SetLookAtIk(&box.transform());
    manager().SetObjectInHand(&box);
    // Point 2 is the look-at target: it is null afterwards, while the left hand target set just
    // before is kept.
    manager().SetIkPointNull(2);
    manager().AnimateViaIk(true);
    EXPECT_EQ(scene.player->_IKPoints.rightHandObj, &box.transform());
    EXPECT_EQ(scene.player->_IKPoints.leftHandObj, nullptr);
    EXPECT_FALSE(scene.player->animateFlag);
    EXPECT_EQ(Character(1)._IKPoints.rightHandObj, nullptr);
    EXPECT_EQ(Character(1)._IKPoints.leftHandObj, &box.transform());
    EXPECT_EQ(Character(1)._IKPoints.lookAtObject, nullptr);
    EXPECT_EQ(Character(1).ObjectInHand(), &box);
    EXPECT_TRUE(Character(1).animateFlag);
    manager().StopMovement(true);
    EXPECT_TRUE(Character(1).stopMovement);
    EXPECT_FALSE(scene.player->stopMovement);
}

TEST_F(PlayerHooksTest, ShootingSettingsArmTheCharacterBehindAFade) {
    SceneObject& gun = engine().CreateObject("Gun");
    // The gun and the shoot button start switched off, so that finding them on can only come from
    // the call under test.
    gun.SetActive(false);
    scene.player->gun = &gun;
    SceneObject& shoot = engine().CreateObject("ShootBtn");
    shoot.SetActive(false);
    scene.hud->_ShootBtn = &shoot;
    manager().ApplyPlayerShootingSettings();
    // The change comes one second after the call: nothing at 0.9 s, everything at 1.05 s.
    RunSeconds(0.9);
    EXPECT_FALSE(gun.activeSelf());
    RunSeconds(0.15);
    EXPECT_TRUE(gun.activeSelf());
    EXPECT_TRUE(shoot.activeSelf());
    EXPECT_TRUE(scene.player->animateFlag);
    EXPECT_TRUE(scene.player->ikActive);
}

TEST_F(PlayerHooksTest, OutfitHooksDressTheCurrentCharacter) {
    auto& look = *Character(1).Owner().GetComponent<game::PlayerCustomization>();
    // Each category gets four items, so both the bought index 2 and the default index 0 exist.
    for (auto* category : {&look.pent, &look.shirt, &look.hairs, &look.feet})
        for (int i = 0; i < 4; ++i)
            category->push_back(&Character(1).Owner().CreateChild("Item" + std::to_string(i)));
    // The outfit calls dress whoever is current, so the swap has to come first for the items to be
    // those of Character(1).
    manager().ChangePlayer(1);
    // Purchased item 1 ends up as shirt 2: that number is stored in the prefs and shirt[2] is the
    // one switched on.
    manager().currentPurchasedItemNo = 1;
    manager().OnlineLookPurchased();
    EXPECT_EQ(game::PrefsHandler::PlayerShirtNo(), 2);
    EXPECT_TRUE(look.shirt[2]->activeSelf());
    EXPECT_FALSE(look.shirt[0]->activeSelf());
    manager().SetPlayerDefaultLook();
    EXPECT_TRUE(look.shirt[0]->activeSelf());
    EXPECT_FALSE(look.shirt[2]->activeSelf());
}

}  // namespace
