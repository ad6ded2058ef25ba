/*
 * Drives the level manager through play states, payments, control switches, cut scenes and losses,
 * and checks what the player would see after each. Most tests build a small level with the shared
 * fixture, call the manager and then run the scene for a chosen time, because many changes take
 * effect only after a delay or behind a fade. Build comes first and RunToGameStart second; level
 * settings are changed between the two so that the start picks them up. Several tests look both
 * just before and just after a change, which pins its moment as well as its result.
 */
#include <string>
#include <vector>

#include "LevelSceneBuilder.h"
#include "activities/OnlineShop.h"
#include "characters/MyCarController.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "kit/CarDriverInput.h"
#include "kit/EngineSound.h"
#include "kit/FollowCamera.h"
#include "mission/GamePlayManager.h"
#include "mission/GenericActions.h"
#include "mission/LevelBasedParams.h"
#include "mission/TimeController.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "progress/PrefsHandler.h"
#include "render/Camera.h"
#include "screens/GamePlayUIManager.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

using game::GamePlayManager;
using game::PrefsHandler;
using platform::SceneObject;
using platform::Vec3;

// Dereferences the lookup's result, so the object must have a text child.
std::string FirstChildText(const SceneObject* object) {
    return game::GamePlayUIManager::FirstChildText(object)->text;
}

TEST(LevelControllerPlayState, EachValueSetsExactlyOneFlag) {
    struct Case {
        int no;
        bool start, pause, over, complete;
    };
    // The play state numbers are not consecutive: 0 starts, 1 pauses, 2 is a loss and 7 is a
    // completion.
    const std::vector<Case> cases = {{0, true, false, false, false},
                                     {1, false, true, false, false},
                                     {2, false, false, true, false},
                                     {7, false, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        GamePlayManager manager;  // the flags need no scene; each case starts a fresh level
        manager.SetGameToPlay(0);
        // The call above has already set the start flag, so the cases 1, 2 and 7 also prove that a
        // new state clears the old one. Case 0 shows that starting twice changes nothing.
        manager.SetGameToPlay(c.no);
        EXPECT_EQ(manager.gameStartFlag, c.start);
        EXPECT_EQ(manager.gamePauseFlag, c.pause);
        EXPECT_EQ(manager.gameOverFlag, c.over);
        EXPECT_EQ(manager.gameCompleteFlag, c.complete);
        EXPECT_EQ(manager.IsGameReadyToPlay(), c.no == 0);
    }
}

class LevelControllerTest : public testing_support::LevelSceneFixture {};

TEST_F(LevelControllerTest, ModeNameMapsEveryModeFromThreeOnToSeniorYear) {
    // The mode is written to the stored preferences and the manager reads it from there, so no
    // scene is needed. Modes 3, 4 and 9 share one name, which shows there is no upper limit.
    const std::vector<std::pair<int, std::string>> cases = {{0, "Freshman"},   {1, "Sophomore"},
                                                            {2, "JuniorYear"}, {3, "SeniorYear"},
                                                            {4, "SeniorYear"}, {9, "SeniorYear"}};
    GamePlayManager manager;
    for (const auto& [mode, name] : cases) {
        PrefsHandler::CurrentMode(mode);
        EXPECT_EQ(manager.GetModeName(), name) << mode;
    }
}

// The boundary on the paying side: 300 coins against a price of 300 is enough and leaves 0.
TEST_F(LevelControllerTest, PaymentWithExactlyEnoughCoinsLeavesNone) {
    Build();
    Frame();
    SceneObject& payStep = engine().CreateObject("PayStep");
    SceneObject& nextStep = engine().CreateObject("NextStep");
    scene.manager->CurrentGenericAction(&payStep);
    scene.manager->NextGenericAction(&nextStep);
    PrefsHandler::Coins(300);

    scene.manager->DeductMoney(300);

    EXPECT_EQ(PrefsHandler::Coins(), 0);
    EXPECT_EQ(scene.CoinsText(), "0");
    EXPECT_TRUE(Active(scene.hud->_Notification));
    EXPECT_EQ(FirstChildText(scene.hud->_Notification), "你已经完成了你的付款 300 Coins!");
    EXPECT_FALSE(Active(scene.hud->_OnlinePurchasingScreen));
    // A successful payment leaves both step pointers as they were and switches the next step on;
    // only a failed payment clears them.
    EXPECT_EQ(scene.manager->CurrentGenericAction(), &payStep);
    EXPECT_EQ(scene.manager->NextGenericAction(), &nextStep);
    EXPECT_TRUE(Active(&nextStep));
}

// The boundary on the other side: a price of 301 against 300 coins takes nothing, so the balance
// stays at 300.
TEST_F(LevelControllerTest, PaymentOneCoinShortRewindsTheStepChainAndOpensTheShop) {
    Build();
    Frame();
    // The step before the payment is done (off); the step after it is on and waiting to fire.
    SceneObject& payStep = engine().CreateObject("PayStep");
    payStep.SetActive(false);
    SceneObject& nextStep = engine().CreateObject("NextStep");
    auto& waiting = nextStep.AddComponent<game::GenericActions>();
    int fired = 0;
    waiting.CustomEvent.AddListener([&] { ++fired; });
    // The launch is left pending on purpose, so that the failed payment has something to cancel.
    waiting.LaunchEvent(1);
    scene.manager->CurrentGenericAction(&payStep);
    scene.manager->NextGenericAction(&nextStep);
    PrefsHandler::Coins(300);
    auto& shop = scene.hud->_OnlinePurchasingScreen->AddComponent<game::OnlineShop>();
    shop._BuyCoinsPanel = &scene.hud->_OnlinePurchasingScreen->CreateChild("BuyCoinsPanel");
    // Switched off first, so finding it on later can only be the work of the failed payment.
    shop._BuyCoinsPanel->SetActive(false);

    scene.manager->DeductMoney(301);

    EXPECT_EQ(PrefsHandler::Coins(), 300);
    EXPECT_EQ(FirstChildText(scene.hud->_Notification), "你没有足够的钱，先弄点钱！");
    EXPECT_TRUE(Active(scene.hud->_OnlinePurchasingScreen));
    EXPECT_TRUE(Active(shop._BuyCoinsPanel)) << "the shop opens on its get-coins panel";
    // The chain goes back one step: the finished payment step is on again, the following one is
    // off, and both pointers are null until a step sets them anew.
    EXPECT_TRUE(Active(&payStep));
    EXPECT_FALSE(Active(&nextStep));
    EXPECT_EQ(scene.manager->CurrentGenericAction(), nullptr);
    EXPECT_EQ(scene.manager->NextGenericAction(), nullptr);
    // Time has to run here, because a launch that was not cancelled would only show in the counter
    // later.
    RunSeconds(2);
    EXPECT_EQ(fired, 0) << "the rewound step's pending launch is cancelled";
}

TEST_F(LevelControllerTest, LevelStartingInAVehicleShowsTheVehicleControlsNotTheWalker) {
    Build();
    // Must be set before RunToGameStart, since the level's start is what applies it.
    scene.Level(0, 0).levelStartControlsType = GamePlayManager::ControlsType::VehicleControls;
    RunToGameStart();
    EXPECT_EQ(scene.manager->currentControlsType, GamePlayManager::ControlsType::VehicleControls);
    EXPECT_TRUE(Active(scene.manager->_VehicleCamera));
    EXPECT_TRUE(Active(scene.hud->_VehicleControlsScreen));
    EXPECT_FALSE(Active(scene.hud->_HumanControlsScreen));
    EXPECT_FALSE(Active(&scene.player->Owner()));
    EXPECT_FALSE(Active(&scene.followCamera->Owner()));
}

TEST_F(LevelControllerTest, BicycleRideTakesThePlayerToTheStartPointAndBackWhereTheBicycleStands) {
    Build();
    RunToGameStart();
    GamePlayManager& manager = *scene.manager;
    const platform::Vec3 mountAt = scene.Level(0, 0).vehiclePos->position();

    manager.SwitchControls(2);
    // The checks at 1.4 and then 1.6 seconds bracket the moment of the switch: before it the
    // walker is still visible, after it the bicycle has taken over.
    RunSeconds(1.4);
    EXPECT_TRUE(Active(&scene.player->Owner())) << "nothing changes before the screen is black";
    RunSeconds(0.2);
    EXPECT_EQ(manager.currentControlsType, GamePlayManager::ControlsType::VehicleControls);
    EXPECT_TRUE(Active(manager._Bicycle));
    EXPECT_TRUE(Active(manager._BicycleCamera));
    EXPECT_EQ(manager._Bicycle->transform().position(), mountAt);
    EXPECT_TRUE(Active(scene.hud->_VehicleControlsScreen));
    EXPECT_FALSE(Active(scene.hud->_HumanControlsScreen));
    EXPECT_FALSE(Active(&scene.followCamera->Owner()));
    EXPECT_FALSE(Active(&scene.player->Owner()));

    // A spot away from the mounting point, so the walker can only end up there by being moved to
    // the bicycle.
    const platform::Vec3 rodeTo{40, 0, 12};
    manager._Bicycle->transform().SetPosition(rodeTo);
    manager.SwitchControls(3);
    RunSeconds(1.6);
    EXPECT_EQ(manager.currentControlsType, GamePlayManager::ControlsType::HumanControls);
    EXPECT_FALSE(Active(manager._Bicycle));
    EXPECT_TRUE(Active(manager._BicycleCamera)) << "the bicycle camera stays on";
    EXPECT_EQ(scene.player->Owner().transform().position(), rodeTo);
    EXPECT_TRUE(Active(&scene.player->Owner()));
    EXPECT_TRUE(Active(scene.hud->_HumanControlsScreen));
    EXPECT_FALSE(Active(scene.hud->_VehicleControlsScreen));
    EXPECT_TRUE(Active(&scene.followCamera->Owner()));
}

TEST_F(LevelControllerTest, GettingOutOfTheCarGivesTheWalkerBackSolidAndSeeing) {
    Build();
    RunToGameStart();
    GamePlayManager& manager = *scene.manager;
    manager.SwitchControls(1);
    RunSeconds(1.6);
    EXPECT_TRUE(Active(manager._VehicleCamera));
    EXPECT_FALSE(Active(&scene.player->Owner()));
    // What a hidden walker may have been left with.
    auto* capsule = scene.player->Owner().GetComponent<platform::CapsuleCollider>();
    // Each of these is put into the wrong state by hand: collider off and a trigger, camera off,
    // view shortened, movement stopped. Getting out has to restore them all, whatever the time in
    // the car left behind.
    capsule->SetEnabled(false);
    capsule->isTrigger = true;
    scene.camera->SetEnabled(false);
    manager.DisablePlayerCamera();
    scene.player->StopMovement(true);

    manager.SwitchControls(0);
    RunSeconds(1.6);
    EXPECT_EQ(manager.currentControlsType, GamePlayManager::ControlsType::HumanControls);
    EXPECT_FALSE(Active(manager._VehicleCamera));
    EXPECT_TRUE(Active(&scene.player->Owner()));
    EXPECT_TRUE(capsule->enabled());
    EXPECT_FALSE(capsule->isTrigger);
    EXPECT_TRUE(scene.camera->enabled());
    // 120 is the view distance while the walker is in play; the cut scene test below sees it drop
    // to 5 while the walker is hidden.
    EXPECT_FLOAT_EQ(scene.camera->farClipPlane, 120.0f);
    EXPECT_TRUE(Active(&scene.followCamera->Owner()));
    EXPECT_FALSE(scene.player->stopMovement);
    EXPECT_TRUE(Active(scene.hud->_HumanControlsScreen));
    EXPECT_FALSE(Active(scene.hud->_VehicleControlsScreen));
}

TEST_F(LevelControllerTest, CutSceneHidesTheWalkerBehindTheFadeAndEndCutSceneGivesControlsBack) {
    Build();
    RunToGameStart();
    SceneObject& cutScene = engine().CreateObject("CutScene");
    cutScene.SetActive(false);

    scene.manager->StartCutScene(&cutScene);
    // The cut scene must still be off at 1.9 seconds and on by 2.1. RunUntil stops at the first
    // frame that shows it, so the checks that follow see that very frame, with the walker still
    // there; one more frame hides the walker.
    RunSeconds(1.9);
    EXPECT_FALSE(Active(&cutScene));
    ASSERT_TRUE(RunUntil([&] { return Active(&cutScene); }, 0.2));
    EXPECT_TRUE(scene.player->stopMovement);
    EXPECT_FALSE(Active(scene.hud->_HumanControlsScreen));
    EXPECT_TRUE(Active(&scene.player->Owner()));
    Frame();  // the walker goes on the frame after
    EXPECT_FALSE(Active(&scene.player->Owner()));
    EXPECT_FLOAT_EQ(scene.camera->farClipPlane, 5.0f);

    scene.manager->EndCutScene(&cutScene);
    RunSeconds(2.1);
    EXPECT_FALSE(Active(&cutScene));
    EXPECT_FALSE(scene.player->stopMovement);
    EXPECT_TRUE(Active(scene.hud->_HumanControlsScreen));
    EXPECT_FALSE(Active(&scene.player->Owner())) << "EnablePlayer brings the walker back, not EndCutScene";
    // Ending a cut scene returns movement and the on-screen controls, but the walker and the full
    // view distance come back only with this separate call.
    scene.manager->EnablePlayer();
    EXPECT_TRUE(Active(&scene.player->Owner()));
    EXPECT_FLOAT_EQ(scene.camera->farClipPlane, 120.0f);
}

TEST_F(LevelControllerTest, CompletionSwingsTheFollowCameraToTheEndingState) {
    Build();
    scene.Level(0, 0).endingCameraStateName = "FrontView";
    RunToGameStart();
    scene.manager->GameComplete(0);
    // Just over one second, so the camera must have changed state by then.
    RunSeconds(1.02);
    EXPECT_EQ(scene.followCamera->currentStateName, "FrontView");
}

TEST_F(LevelControllerTest, CaughtSequenceHidesTheLevelAndPlaysTheFailCutScene) {
    Build({.timer = true});
    RunToGameStart();
    scene.manager->BabyCaught();
    EXPECT_TRUE(LogHas("BabyCaught"));
    // The timer stops in the call itself, with no frame run in between; hiding the level waits for
    // the two seconds that follow.
    EXPECT_FALSE(scene.timer->startTimer);
    RunSeconds(2.02);
    EXPECT_FALSE(Active(&scene.player->Owner()));
    EXPECT_FALSE(Active(scene.Level(0, 0).playArea));
    EXPECT_TRUE(Active(scene.manager->_LevelFailCutScene));
    EXPECT_FALSE(scene.manager->gameOverFlag) << "the fail cut scene's end fails the level";
}

// A level that leaves the fail cut scene unset is not left hanging in the dark: the caught
// sequence fails it.
TEST_F(LevelControllerTest, CaughtSequenceWithoutAFailCutSceneFailsTheLevel) {
    Build({.timer = true});
    // Cleared after Build, which supplies one, and before the level starts.
    scene.manager->_LevelFailCutScene = nullptr;
    RunToGameStart();
    scene.manager->BabyCaught();
    RunSeconds(2.02);
    EXPECT_TRUE(scene.manager->gameOverFlag);
    ASSERT_TRUE(RunUntil([&] { return Active(scene.hud->_GameOverScreen); }, 2));
    // The first catch has already been logged and has ended the level. Three more seconds are
    // longer than the whole sequence took, so a second one would have had time to run, and the log
    // count must still be 1.
    scene.manager->BabyCaught();  // caught again after the loss: nothing more
    RunSeconds(3);
    EXPECT_EQ(platform::Log::Count("BabyCaught"), 1u);
}

// ---- the car ------------------------------------------------------------------------------------

bool Driving(const game::MyCarController& car) {
    // Looks at the driver figure's own active flag, which can be on even if a parent object is
    // off.
    const bool shown = car._Drivers->Child(1).Owner().activeSelf();
    // Driving needs all three: a body moved by physics, input allowed and the engine sound on. If
    // only the sound were left off with the driver still shown, this would be false and the
    // comparison below would fail, even for a caller that expects a parked car.
    const bool driving = !car.rb->isKinematic && car.carUserControl->allowDrive && car.carAudio->enabled();
    EXPECT_EQ(shown, driving) << "the driver sits in the seat exactly while the car drives";
    return driving;
}

TEST_F(LevelControllerTest, LevelStartingInTheCarPutsItAtTheVehicleStartAndDrivesIt) {
    Build({.car = true});
    game::MyCarController& car = *scene.car;
    // Build leaves the car switched off, so its being on later is the work of the level's start.
    EXPECT_FALSE(Active(&car.Owner()));
    scene.Level(0, 0).levelStartControlsType = GamePlayManager::ControlsType::VehicleControls;
    RunToGameStart();
    EXPECT_TRUE(Active(&car.Owner()));
    EXPECT_EQ(car.transform().position(), scene.Level(0, 0).vehiclePos->position());
    EXPECT_TRUE(Driving(car));
}

// Every value SwitchControls takes, each from the state it is meant for.
struct SwitchCase {
    int value;
    int before;  // the switch that comes first (-1 none)
    // From here on the fields are what must hold once the screen has gone black, not what is set
    // up beforehand.
    GamePlayManager::ControlsType controls;
    bool carDriving, bicycleOn, walkerOn;
    // Where the walker must stand afterwards: where it was, at the car's get-out point, or at the
    // bicycle.
    enum class Place { Unchanged, GetOutPoint, Bicycle } walkerPlace;
};

// GoogleTest finds this by argument-dependent lookup and prints the switch value in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.value;
}

// The scene fixture already brings the GoogleTest base class, so only the parameter interface is
// added.
class SwitchControlsTest : public testing_support::LevelSceneFixture,
                           public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchControlsTest, SwitchesBehindTheFade) {
    const SwitchCase& c = GetParam();
    Build({.car = true});
    RunToGameStart();
    GamePlayManager& manager = *scene.manager;
    game::MyCarController& car = *scene.car;
    EXPECT_EQ(car.transform().position(), scene.Level(0, 0).vehiclePos->position()) << "placed at set-up";
    EXPECT_FALSE(Driving(car)) << "a walking start leaves the car parked";
    // Brings the scene into the state the tested value is meant for, and runs 1.6 seconds so that
    // this first switch is complete before the next begins.
    if (c.before >= 0) {
        manager.SwitchControls(c.before);
        RunSeconds(1.6);
    }
    // Where the car and bicycle were taken to meanwhile.
    car.transform().SetPosition({30, 0, 30});
    // The car and the bicycle are sent to different places, so the walker's final position tells
    // which of them was used.
    if (manager._Bicycle) manager._Bicycle->transform().SetPosition({-20, 0, 8});
    // Read after the first switch and just before the tested one, so that Unchanged means not
    // moved by the tested switch.
    const Vec3 walkerAt = scene.player->transform().position();

    manager.SwitchControls(c.value);
    RunSeconds(1.4);
    // The state from before must still hold at 1.4 seconds: vehicle controls if the car (1) or the
    // bicycle (2) came first, otherwise human controls.
    EXPECT_EQ(manager.currentControlsType, c.before == 1 || c.before == 2
                                               ? GamePlayManager::ControlsType::VehicleControls
                                               : GamePlayManager::ControlsType::HumanControls)
        << "nothing changes before the screen is black";
    RunSeconds(0.2);
    EXPECT_EQ(manager.currentControlsType, c.controls);
    EXPECT_EQ(Driving(car), c.carDriving);
    EXPECT_TRUE(Active(&car.Owner())) << "the car stays where it stands";
    EXPECT_EQ(Active(manager._Bicycle), c.bicycleOn);
    EXPECT_EQ(Active(&scene.player->Owner()), c.walkerOn);
    const Vec3 at = scene.player->transform().position();
    switch (c.walkerPlace) {
        case SwitchCase::Place::Unchanged:
            EXPECT_EQ(at, walkerAt);
            break;
        case SwitchCase::Place::GetOutPoint:
            EXPECT_EQ(at, car.playerGetOutPos->position());
            // Guards the check above: had the walker already been standing at the get-out point,
            // equality would prove nothing.
            EXPECT_NE(at, walkerAt);
            break;
        case SwitchCase::Place::Bicycle:
            EXPECT_EQ(at, manager._Bicycle->transform().position());
            break;
    }
    // That makes 2.8 seconds since the call, by which time the black panel must be almost fully
    // transparent.
    RunSeconds(1.2);
    EXPECT_LT(scene.hud->_FadePanel->color.a, 0.05f) << "the fade comes back in";
}

using Place = SwitchCase::Place;
using CT = GamePlayManager::ControlsType;
// Leaving the car and leaving the bicycle differ only in where the walker ends up. The last row
// uses the bicycle's place, so an unlisted value acts like 3 and not like 0.
const SwitchCase kSwitchCases[] = {
    {1, -1, CT::VehicleControls, true, false, false, Place::Unchanged},  // into the car
    {0, 1, CT::HumanControls, false, false, true, Place::GetOutPoint},   // out of it
    {2, -1, CT::VehicleControls, false, true, false, Place::Unchanged},  // onto the bicycle
    {3, 2, CT::HumanControls, false, false, true, Place::Bicycle},       // off it
    {-4, 2, CT::HumanControls, false, false, true, Place::Bicycle},      // any other value too
};

INSTANTIATE_TEST_SUITE_P(Table, SwitchControlsTest, ::testing::ValuesIn(kSwitchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                             // Named by row index because a test name may not contain the minus
                             // sign of -4. The number is therefore not the switch value: Value0 is
                             // the row for 1, and Value4 is the row for -4.
                             return "Value" + std::to_string(info.index);
                         });

}  // namespace
