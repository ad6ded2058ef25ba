/*
 * Builds a complete fight match in code, without a scene file, and gives tests short ways to play
 * it. The constructor writes two small animator controllers into a temporary folder, and Build
 * loads them, creates screens, camera and fighters, wires them into the match object and wakes
 * that object last. After Build a test calls StartMatch and RunIntro, and then PlayRound takes the
 * match from one grab control to the next. The knock-outs and round ends are called directly, so a
 * test decides who wins without timing any button presses.
 */
#include "FightClubFixture.h"

#include <fstream>

#include "analytics/Analytics.h"
#include "progress/PrefsHandler.h"
#include "scene/AssetCache.h"
#include "store/SettingsStore.h"
#include "ui/Strings.h"

namespace fight_test {

namespace {

// The fighters' five triggers, each leading to a state of its name from any state.
const char* kFighterController = R"({
  "parameters": [ { "name": "Idle", "type": "Trigger" }, { "name": "Grab", "type": "Trigger" },
    { "name": "PushDown", "type": "Trigger" }, { "name": "GetDown", "type": "Trigger" },
    { "name": "KarateGreet", "type": "Trigger" } ],
  "layers": [ { "name": "Base", "states": [ { "name": "Greet" }, { "name": "Idle" }, { "name": "Grab" },
      { "name": "PushDown" }, { "name": "GetDown" }, { "name": "Happy" } ],
    "anyState": [ { "to": "Idle", "conditions": [ { "parameter": "Idle" } ], "duration": 0 },
      { "to": "Grab", "conditions": [ { "parameter": "Grab" } ], "duration": 0 },
      { "to": "PushDown", "conditions": [ { "parameter": "PushDown" } ], "duration": 0 },
      { "to": "GetDown", "conditions": [ { "parameter": "GetDown" } ], "duration": 0 },
      { "to": "Greet", "conditions": [ { "parameter": "KarateGreet" } ], "duration": 0 } ] },
    { "name": "Upper", "weight": 0, "states": [ { "name": "Arms" } ] } ] })";

// These states have no parameters and no transitions, so the camera changes state only when code
// plays one by name.
const char* kCameraController = R"({ "layers": [ { "name": "Base", "states": [ { "name": "Default" },
  { "name": "CameraShakeLoop" }, { "name": "karateCamAnim1" }, { "name": "KarateCamAnim2" },
  { "name": "BackToDefault1" }, { "name": "BackToDefault2" } ] } ] })";

}  // namespace

// Must run before Build, which loads both controllers by paths relative to the temporary folder.
// Each stream is a temporary that closes at the end of its statement, so the files are complete by
// then.
MatchFixture::MatchFixture() {
    engine().SetContentRoot(folder.path().string());
    engine().strings().SetContentRoot(CAMPUS_CONTENT_DIR);  // the game's words, with the folder's pictures
    std::filesystem::create_directory(folder.path() / "animators");
    std::ofstream(folder.path() / "animators/fighter.json") << kFighterController;
    std::ofstream(folder.path() / "animators/camera.json") << kCameraController;
}

void MatchFixture::Build(const MatchOptions& options) {
    // Stored before any game component exists, so the match finds the test's variant in place when
    // it wakes.
    game::PrefsHandler::CurrentLevel(options.variant);
    const auto fighterController =
        engine().assets().Load<platform::AnimatorController>("animators/fighter.json");
    // The fighter models share one controller asset, but each gets its own Animator and with it
    // its own current state.
    const auto model = [&](SceneObject& parent, const std::string& name) {
        auto& a = parent.CreateChild(name).AddComponent<platform::Animator>();
        a.SetController(fighterController);
        return &a;
    };

    SceneObject& screens = engine().CreateObject("UI");
    ui = &screens.AddComponent<game::FightClubUIManager>();
    // Screens start hidden, so a test that finds one shown knows that the game code opened it.
    const auto screen = [&](const char* name) {
        SceneObject& s = screens.CreateChild(name);
        s.SetActive(false);
        return &s;
    };
    pause = ui->pauseScreen = screen("PauseScreen");
    gameOverScreen = ui->gameOverScreen = screen("GameOverScreen");
    ui->loadingScreen = screen("LoadingScreen");
    completeScreen = ui->gameCompleteScreen = screen("GameCompleteScreen");
    complete = &completeScreen->AddComponent<game::KarateMatchCompleteScript>();
    complete->_CoinsRewardText = &completeScreen->CreateChild("Coins").AddComponent<platform::Text>();
    complete->_TrophiesRewardText = &completeScreen->CreateChild("Trophies").AddComponent<platform::Text>();
    complete->vsModeBtn = &completeScreen->CreateChild("VsModeBtn");
    complete->survivalModeBtn = &completeScreen->CreateChild("SurvivalModeBtn");
    complete->vsModeBtn->SetActive(false);
    complete->survivalModeBtn->SetActive(false);

    SceneObject& barObject = screens.CreateChild("Bar");
    bar = &barObject.AddComponent<platform::Slider>();
    bar->value = 0.5f;
    barObject.SetActive(false);
    grab = &screens.CreateChild("GrabBtn");
    grab->SetActive(false);
    portrait = &screens.CreateChild("Portrait").AddComponent<platform::Image>();
    blur = &screens.CreateChild("Blur");
    blur->SetActive(false);

    SceneObject& rig = engine().CreateObject("CameraRig");
    cameraAnimator = &rig.AddComponent<platform::Animator>();
    cameraAnimator->SetController(
        engine().assets().Load<platform::AnimatorController>("animators/camera.json"));

    // Both containers are filled while inactive and are not turned on here; that is left to the
    // game code that wakes at the end.
    playerContainer = &engine().CreateObject("Player");
    playerContainer->SetActive(false);
    playerContainer->AddComponent<game::KarateKid>().isPlayer = true;
    playerModel = model(*playerContainer, "Girl");
    opponentContainer = &engine().CreateObject("Opponent");
    opponentContainer->SetActive(false);
    opponentContainer->AddComponent<game::KarateKid>();
    // Drops the pointers of an earlier Build, so the indices below start at 0 again.
    opponentModels.clear();
    for (int i = 0; i < options.opponentModels; ++i)
        opponentModels.push_back(model(*opponentContainer, "Model" + std::to_string(i)));

    SceneObject& manager = engine().CreateObject("GameManager");
    // Kept inactive while its references are filled in; the SetActive(true) at the end then wakes
    // a match that is fully wired. A new field of the match belongs between the two calls.
    manager.SetActive(false);
    match = &manager.AddComponent<game::KarateManager>();
    match->uiManager = ui;
    match->player.playerParent = playerContainer;
    match->player.playerAnimator = playerModel;
    match->player.winsCounter = &screens.CreateChild("PlayerWins").AddComponent<platform::Text>();
    match->player.winnerImage = &screens.CreateChild("PlayerWinner");
    match->opponent.playerParent = opponentContainer;
    // The first model is the opponent until the match picks another; with no models there is none.
    match->opponent.playerAnimator = opponentModels.empty() ? nullptr : opponentModels.front();
    match->opponent.winsCounter = &screens.CreateChild("OpponentWins").AddComponent<platform::Text>();
    match->opponent.winnerImage = &screens.CreateChild("OpponentWinner");
    match->player.winnerImage->SetActive(false);
    match->opponent.winnerImage->SetActive(false);
    // Portraits and models go by the same index: model 2 belongs with pictures/opponent_2.png.
    // Tests rely on this pairing to check that picture and fighter change together.
    for (int i = 0; i < options.opponentModels; ++i)
        match->opponentRenders.push_back({"pictures/opponent_" + std::to_string(i) + ".png"});
    match->opponentImage = portrait;
    match->cameraAnimator = cameraAnimator;
    match->grabBtn = grab;
    match->blurEffect = blur;
    match->progressBar = bar;
    for (std::size_t i = 0; i < options.difficulties.size(); ++i) {
        game::KarateManager::FightRound round;
        round.difficultyValue = options.difficulties[i];
        // Picture names count from 1 while the list counts from 0, so entry 0 gets round_1.png.
        round.roundNoSprite = {"pictures/round_" + std::to_string(i + 1) + ".png"};
        match->fightingRounds.push_back(round);
    }
    match->defaultDecValue = options.defaultDecValue;
    // As a scene load does: hidden texts get the string tables too.
    for (const auto& root : engine().Roots()) engine().strings().Localize(*root);
    manager.SetActive(true);
    // One frame lets the start-up work finish before the test looks at anything.
    Frame();
}

void MatchFixture::RunIntro() {
    // Stops as soon as the grab control shows; the 10 bounds the wait should it not appear.
    RunUntil([&] { return Shown(grab); }, 10);
}

// Needs the grab control of the current round to be up, so RunIntro comes first. Any letter other
// than 'W' counts as a loss.
void MatchFixture::PlayRound(char outcome) {
    match->GrabBtnClicked();
    if (outcome == 'W') {
        match->PauseProgression();
        match->KnockOutTheOpponent();
    } else {
        match->CloseProgression();  // the player's knock-out
    }
    // The states in the small controller carry no clips, so no animation event reports the end of
    // the round and it is reported by hand.
    match->RoundEnd();
    RunSeconds(2.1);
    // Read only after the 2.1 s, which give the match time to act on the round's end. An ended
    // match brings up no further grab control, so RunIntro would wait for it in vain.
    if (match->isMatchEnded) return;
    match->StartRound();
    RunIntro();
}

void MatchFixture::PlayRounds(const std::string& outcomes) {
    // Does not stop when the match ends, so pass no more letters than the match has rounds left.
    for (const char c : outcomes) PlayRound(c);
}

std::vector<std::string> MatchFixture::ProgressionEvents() {
    std::vector<std::string> out;
    for (const auto& r : engine().analytics().Records())
        if (r.kind == "progression") out.push_back(std::to_string(r.status) + " " + r.name);
    // Entries keep the order of the analytics records, so back() is the latest event.
    return out;
}

}  // namespace fight_test
