/*
 * Assembles a playable gameplay scene in code for tests: a level manager, HUD, timer, cameras,
 * player and four modes of levels, with cut scenes and a car on request. Top-level objects gather
 * in a local list while their components are wired to each other by raw pointer, and the engine
 * takes them over at the end, in the order they were made. The returned LevelScene only points
 * into that tree, and its text readers look at the live components on each call. The fixture
 * methods build the scene into the test's engine, then run frames until the log shows the level
 * starting.
 */
#include "LevelSceneBuilder.h"

#include <memory>
#include <stdexcept>

#include "characters/MyCarController.h"
#include "characters/PlayerController.h"
#include "core/SceneObject.h"
#include "kit/CarDriverInput.h"
#include "kit/CharacterMotor.h"
#include "kit/EngineSound.h"
#include "kit/FollowCamera.h"
#include "mission/FPSCounter.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "mission/MissionObjectives.h"
#include "mission/TimeController.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "progress/PrefsHandler.h"
#include "render/Camera.h"
#include "screens/BalanceText.h"
#include "screens/GamePlayUIManager.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace testing_support {
namespace {

using platform::SceneObject;

// Indexed by mode, 0 to 3. The names serve both as the mode objects under Levels and as the first
// word of each level's statement.
const char* const kModeNames[] = {"Freshman", "Sophomore", "JuniorYear", "SeniorYear"};

// The switch is set before the child is returned, so components the caller adds to an inactive
// child join an object that is already off.
SceneObject& Child(SceneObject& parent, const std::string& name, bool active = true) {
    SceneObject& child = parent.CreateChild(name);
    child.SetActive(active);
    return child;
}

platform::Text& TextChild(SceneObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<platform::Text>();
}

// Reaches the four lists through an array of pointers, so one loop fills them all. With 5 levels,
// the list of mode 1 runs from "Sophomore 1" to "Sophomore 5"; with 0 the lists stay empty.
std::shared_ptr<game::MissionObjectives> LevelTexts(int levelsPerMode) {
    auto texts = std::make_shared<game::MissionObjectives>();
    std::vector<std::string>* statements[] = {&texts->mode0_LevelStatements, &texts->mode1_LevelStatements,
                                              &texts->mode2_LevelStatements, &texts->mode3_LevelStatements};
    for (int mode = 0; mode < 4; ++mode) {
        for (int level = 0; level < levelsPerMode; ++level)
            statements[mode]->push_back(StatementOf(mode, level));
    }
    return texts;
}

}  // namespace

// Levels count from 0 in the argument and from 1 in the text: (2, 0) gives "JuniorYear 1". The
// mode indexes kModeNames directly, so it must be 0 to 3.
std::string StatementOf(int mode, int level) {
    return std::string(kModeNames[mode]) + " " + std::to_string(level + 1);
}

// Throws with the path in the message when nothing is there, so a misspelt name is told apart from
// a wrong value.
SceneObject& LevelScene::Hud(const std::string& path) const {
    SceneObject* object = hud->Owner().Find(path);
    if (!object) throw std::out_of_range("no HUD object " + path);
    return *object;
}

std::string LevelScene::TaskText() const {
    return game::GamePlayUIManager::FirstChildText(hud->_CurrentTaskUI)->text;
}
std::string LevelScene::CoinsText() const {
    return Hud("CoinsCounter").GetComponent<platform::Text>()->text;
}
// Trophies show on the object named PacifiersCounter, whose BalanceText the builder points at the
// trophies key.
std::string LevelScene::TrophiesText() const {
    return Hud("PacifiersCounter").GetComponent<platform::Text>()->text;
}
std::string LevelScene::ObjectiveText() const {
    return hud->_ObjectiveText->text;
}
std::string LevelScene::ClockText() const {
    return timer->timeText->text;
}
// Goes by position: Fill must stay the first child of LifeBar, and must keep its image.
platform::Image& LevelScene::LifeBar() const {
    return *timer->_LifeBarParent->Child(0).Owner().GetComponent<platform::Image>();
}

// All the wiring is done before the first root reaches the engine, so components wake with their
// references already set.
LevelScene BuildLevelScene(platform::Engine& engine, const LevelSceneOptions& options) {
    LevelScene scene;
    std::vector<std::unique_ptr<SceneObject>> roots;
    // Makes a top-level object and keeps it in the list. The reference stays good while the vector
    // grows, because the vector holds pointers and not the objects themselves.
    auto root = [&](const std::string& name, bool active = true) -> SceneObject& {
        roots.push_back(std::make_unique<SceneObject>(name));
        roots.back()->SetActive(active);
        return *roots.back();
    };

    // The level controller comes first, so it is published before anything else wakes.
    SceneObject& gameManager = root("GameManager");
    auto& manager = gameManager.AddComponent<game::GamePlayManager>();
    scene.manager = &manager;
    scene.fps = &gameManager.AddComponent<game::FPSCounter>();
    manager._FPSCounter = scene.fps;
    manager._LevelsData = {LevelTexts(options.levelsPerMode), "assets/mission_objectives.json"};

    SceneObject& hudObject = root("HUD");
    auto& hud = hudObject.AddComponent<game::GamePlayUIManager>();
    scene.hud = &hud;
    // The counters as the HUD authors them: texts that follow their stored balance.
    TextChild(hudObject, "CoinsCounter").Owner().AddComponent<game::BalanceText>();
    // The coin counter above keeps the key its component starts with; this one is switched to the
    // trophies.
    TextChild(hudObject, "PacifiersCounter").Owner().AddComponent<game::BalanceText>().key =
        game::PrefsHandler::trophies;
    SceneObject& objective = Child(hudObject, "ObjectiveScreen", false);
    hud._ObjectiveScreen = &objective;
    hud._ObjectiveText = &TextChild(objective, "ObjectiveText");
    SceneObject& hints = Child(hudObject, "HintsScreen", false);
    hud._HintsScreen = &hints;
    hud._HintsText = &TextChild(hints, "HintsText");
    hud._Notification = &Child(hudObject, "Notification", false);
    TextChild(*hud._Notification, "Text");
    // The task panel, the parking bar and the fade panel start on, while the other screens from
    // here to the loading screen start off.
    hud._CurrentTaskUI = &Child(hudObject, "CurrentTaskUI");
    TextChild(*hud._CurrentTaskUI, "Text");
    hud._ActionBtn = &Child(hudObject, "ActionBtn", false);
    hud._CutSceneSkipBtn = &Child(hudObject, "CutSceneSkipBtn", false);
    hud._ShootBtn = &Child(hudObject, "ShootBtn", false);
    hud._HumanControlsScreen = &Child(hudObject, "HumanControlsScreen", false);
    hud._VehicleControlsScreen = &Child(hudObject, "VehicleControlsScreen", false);
    hud._DialoguesScreen = &Child(hudObject, "DialoguesScreen", false);
    hud._OnlinePurchasingScreen = &Child(hudObject, "OnlinePurchasingScreen", false);
    hud._PauseScreen = &Child(hudObject, "PauseScreen", false);
    hud._GameOverScreen = &Child(hudObject, "GameOverScreen", false);
    hud._GameCompleteScreen = &Child(hudObject, "GameCompleteScreen", false);
    hud._LoadingScreen = &Child(hudObject, "LoadingScreen", false);
    hud._ParkingImage = &Child(hudObject, "ParkingBar").AddComponent<platform::Image>();
    hud._FadePanel = &Child(hudObject, "FadePanel").AddComponent<platform::Image>();
    manager._UIManager = &hud;

    SceneObject& timerObject = root("TimeController");
    auto& timer = timerObject.AddComponent<game::TimeController>();
    scene.timer = &timer;
    // The life bar, the video button and the clock panel start off. Whether a level uses hunger or
    // a clock is set per level further down, by haveHunger and haveTimer.
    SceneObject& lifeBar = Child(timerObject, "LifeBar", false);
    Child(lifeBar, "Fill").AddComponent<platform::Image>();  // full, as authored
    timer._LifeBarParent = &lifeBar.transform();
    timer._HungerWatchVideoBtn = &Child(timerObject, "HungerWatchVideoBtn", false);
    timer.timerUI = &Child(timerObject, "ClockPanel", false);
    timer.timeText = &TextChild(*timer.timerUI, "ClockText");
    manager._TimeController = &timer;

    SceneObject& cameraObject = root("PlayerCamera", false);
    scene.followCamera = &cameraObject.AddComponent<platform::FollowCamera>();
    scene.camera = &cameraObject.AddComponent<platform::Camera>();
    // The only camera state in the scene, so a lookup by any other name has nothing to find.
    scene.followCamera->states.push_back(
        {.name = "FrontView", .height = 1.2f, .distance = 2.5f, .yawOffset = 180});
    manager._PlayerCamera = scene.followCamera;
    manager._VehicleCamera = &root("VehicleCamera", false);
    manager._Bicycle = &root("Bicycle", false);
    manager._BicycleCamera = &root("BicycleCamera", false);

    SceneObject& playerObject = root("Player", false);
    playerObject.tag = "Player";
    scene.motor = &playerObject.AddComponent<platform::CharacterMotor>();
    scene.player = &playerObject.AddComponent<game::PlayerController>();
    playerObject.AddComponent<platform::CapsuleCollider>();
    scene.player->_TPSController = scene.motor;
    // The camera object is made before the player, so its target can only be set here.
    scene.followCamera->target = &playerObject.transform();
    manager._Characters = {scene.player};

    SceneObject& levels = root("Levels");
    // Mode objects are on and level objects off, so switching on one level object is enough to
    // bring up that level.
    for (int mode = 0; mode < 4; ++mode) {
        SceneObject& modeRoot = Child(levels, kModeNames[mode]);
        manager._Modes.push_back(&modeRoot.transform());
        // The row is added even when a mode gets no levels, so scene.levels has four rows in any
        // case.
        scene.levels.emplace_back();
        for (int level = 0; level < options.levelsPerMode; ++level) {
            SceneObject& levelObject = Child(modeRoot, "Level" + std::to_string(level + 1), false);
            auto& params = levelObject.AddComponent<game::LevelBasedParams>();
            params.playArea = &Child(levelObject, "PlayArea");
            params.haveTimer = options.timer;
            params.time = options.time;
            params.haveHunger = options.hunger;
            params.tasks = options.tasks;
            params._Player = scene.player;
            // Each level its own start point, so a test can tell which level placed the player.
            SceneObject& start = Child(levelObject, "PlayerStart");
            // Mode 2, level index 3 starts at x 23. The values are distinct up to 10 levels a
            // mode; with 11, mode 0 level 10 and mode 1 level 0 would both stand at x 10.
            start.transform().localPosition = {static_cast<float>(mode * 10 + level), 0, 5};
            params.playerPos = &start.transform();
            SceneObject& vehicleStart = Child(levelObject, "VehicleStart");
            // Same x as the player's start but z -5 instead of 5, so the two starts of a level are
            // 10 units apart.
            vehicleStart.transform().localPosition = {static_cast<float>(mode * 10 + level), 0, -5};
            params.vehiclePos = &vehicleStart.transform();
            if (options.levelStartCutScene)
                params.levelStartCutScene = &Child(levelObject, "StartCutScene", false);
            if (options.levelEndCutScene) params.levelEndCutScene = &Child(levelObject, "EndCutScene", false);
            scene.levels.back().push_back(&params);
        }
    }

    // Without the option the returned pointer stays null and the manager is given no opening cut
    // scene.
    if (options.openingCutScene) {
        scene.openingCutScene = &root("OpeningCutScene", false);
        manager._StartingCutScene = scene.openingCutScene;
    }
    if (options.car) {
        SceneObject& carObject = root("Car", false);
        // Well away from the starts of the levels, which lie at z 5 and -5.
        carObject.transform().localPosition = {0, 0, -40};
        auto& car = carObject.AddComponent<game::MyCarController>();
        car.rb = &carObject.AddComponent<platform::RigidBody>();
        // A kinematic body does not fall or get pushed, which matters for a car with no wheels to
        // stand on.
        car.rb->isKinematic = true;
        carObject.AddComponent<platform::BoxCollider>().size = {1.8f, 1.2f, 4.0f};
        car.carUserControl = &carObject.AddComponent<platform::CarDriverInput>();
        car.carAudio = &carObject.AddComponent<platform::EngineSound>();
        car.carAudio->SetEnabled(false);
        SceneObject& drivers = Child(carObject, "Drivers");
        Child(drivers, "DriverA", false);
        Child(drivers, "DriverB", false);
        car._Drivers = &drivers.transform();
        // Counts from 0, so this is DriverB. Both drivers start off, which lets a test see which
        // one gets shown.
        car.driverIndex = 1;
        SceneObject& getOut = Child(carObject, "GetOutPos");
        // The collider is 1.8 wide, so its side is 0.9 from the middle and this point lies 1.1
        // outside it.
        getOut.transform().localPosition = {-2, 0, 0};
        car.playerGetOutPos = &getOut.transform();
        manager._Vehicle = &car;
        scene.car = &car;
        // The option holds for the whole scene, so each level is marked. This has to come after
        // the loop that fills scene.levels.
        for (auto& levelsOfMode : scene.levels) {
            for (auto* params : levelsOfMode) params->levelHaveVehicle = true;
        }
    }
    manager._LevelFailCutScene = &root("LevelFailCutScene", false);
    manager._WinCelebration = &root("WinCelebration", false);

    // Ownership passes to the engine in creation order, GameManager first. Only the unique_ptrs
    // move, so the raw pointers in the returned scene stay good for as long as the engine keeps
    // the objects.
    for (auto& r : roots) engine.AddRoot(std::move(r));
    return scene;
}

// Meant for one call per test: a second call would add another set of roots to the same engine and
// point scene at the new one.
LevelScene& LevelSceneFixture::Build(const LevelSceneOptions& options) {
    scene = BuildLevelScene(engine(), options);
    return scene;
}

// Needs Build first. Counting the earlier GameStart lines keeps an old one from ending the wait at
// once. The wait gives up after 30 seconds on the engine's clock, and a failed ASSERT leaves only
// this method, so the calling test goes on.
void LevelSceneFixture::RunToGameStart() {
    const std::size_t before = platform::Log::Count("GameStart");
    ASSERT_TRUE(RunUntil([&] { return platform::Log::Count("GameStart") > before; }, 30))
        << "the level never started";
}

// Null counts as not active. Only the object's own switch is read, not those of its parents.
bool LevelSceneFixture::Active(const platform::SceneObject* object) {
    return object && object->activeSelf();
}

}  // namespace testing_support
