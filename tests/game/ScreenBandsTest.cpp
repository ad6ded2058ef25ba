// The gameplay scene as authored: whatever a level's screen shows, every button of the pause, fail
// and completion screens stays where a person's pointer reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObject.h"
#include "game/ComponentTypes.h"
#include "scene/Scenes.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/PointerTrigger.h"
#include "ui/UiLayout.h"
#include "ui/UiPointer.h"

namespace {

using platform::SceneObject;

// Switches an object and everything under it on, and back as it was.
void EachUnder(SceneObject& o, const std::function<void(SceneObject&)>& f) {
    f(o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) EachUnder(o.Child(i), f);
}

class AllShown {
  public:
    explicit AllShown(SceneObject& root) { Show(root); }
    ~AllShown() {
        for (auto it = was_.rbegin(); it != was_.rend(); ++it) it->first->SetActive(it->second);
    }
    AllShown(const AllShown&) = delete;
    AllShown& operator=(const AllShown&) = delete;

  private:
    void Show(SceneObject& o) {
        was_.emplace_back(&o, o.activeSelf());
        o.SetActive(true);
        for (std::size_t i = 0; i < o.ChildCount(); ++i) Show(o.Child(i));
    }
    std::vector<std::pair<SceneObject*, bool>> was_;
};

// Each level screen with its level, and the HUD's own screens under the modal ones.
const std::pair<const char*, const char*> kScreens[] = {
    {"Levels/JuniorYear/Level1", "QuizCanvas"},
    {"Levels/JuniorYear/Level2", "DragBoard"},
    {"Levels/JuniorYear/Level3", "AssignmentCanvas"},
    {"Levels/JuniorYear/Level4", "FormFrame"},
    {"Levels/JuniorYear/Level5", "LoginCanvas"},
    {"Levels/SeniorYear/Level1", "PosterCanvas"},
    {"Levels/SeniorYear/Level3", "MatchCanvas"},
    {"Levels/SeniorYear/Level4", "SpeechCanvas"},
    {"Levels/SeniorYear/Level5", "PackBoard"},
    {"Levels/Sophomore/Level4", "MatchCanvas"},
    {"Levels/Sophomore/Level5", "WaterGunUI"},
    {"HUD", "OnlinePurchasing"},
    {"HUD", "Dialogues"},
};

class ScreenBandsTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        game::RegisterComponentTypes();
        engine().SetContentRoot(CAMPUS_CONTENT_DIR);
        engine().scenes().Load(2);
        Frame();
    }
    // Shows the level of a screen and the screen with every part of it at once (pieces, pop-ups,
    // fields), runs `look`, and puts it all back.
    template <class Look>
    void WithScreenShown(const char* level, const char* screen, Look look) {
        SceneObject* levelRoot = engine().Find(level);
        ASSERT_NE(levelRoot, nullptr) << level;
        SceneObject* shown = levelRoot->Find(screen);
        ASSERT_NE(shown, nullptr) << level << "/" << screen;
        const bool levelWas = levelRoot->activeSelf();
        levelRoot->SetActive(true);
        {
            const AllShown all(*shown);
            look(*shown);
        }
        levelRoot->SetActive(levelWas);
    }
    const platform::UiCanvas canvas{};
};

TEST_F(ScreenBandsTest, NoLevelScreenCoversTheButtonsOfTheModalScreens) {
    const std::pair<const char*, std::vector<std::string>> modals[] = {
        {"HUD/PauseScreen", {"HistoryBtn", "ResumeBtn", "RestartBtn", "MenuBtn"}},
        {"HUD/GameOverScreen", {"RetryBtn", "MenuBtn", "SkipLevelBtn"}},
        {"HUD/GameCompleteScreen", {"NextBtn", "ReplayBtn", "MenuBtn", "DoubleBtn"}},
        {"HUD/HintsScreen", {"OkBtn"}},
    };
    for (const auto& [level, screen] : kScreens) {
        WithScreenShown(level, screen, [&](SceneObject&) {
            for (const auto& [modal, buttons] : modals) {
                SceneObject* m = engine().Find(modal);
                ASSERT_NE(m, nullptr) << modal;
                m->SetActive(true);
                const platform::ModalScreen top = platform::TopModalScreen(engine(), canvas);
                EXPECT_EQ(top.screen, m) << modal << " over " << level << "/" << screen;
                std::vector<std::string> reachable;
                for (const platform::Button* b : top.buttons) reachable.push_back(b->Owner().name);
                EXPECT_EQ(reachable, buttons) << modal << " over " << level << "/" << screen;
                m->SetActive(false);
            }
        });
    }
}

// The HUD draws over the level screens, so none of its parts may lie on a screen's controls.
TEST_F(ScreenBandsTest, NoPartOfTheHudCoversTheControlsOfALevelScreen) {
    for (const char* part :
         {"HUD/TopBar", "HUD/CurrentTask", "HUD/HumanControls", "HUD/VehicleControls", "HUD/Timer/Clock",
          "HUD/Timer/HungerBar", "HUD/Timer/HungerVideoBtn", "HUD/ActionBtn", "HUD/ShootBtn", "HUD/SkipBtn",
          "HUD/Dialogues", "HUD/ParkingBar", "HUD/TestProgress"}) {
        SceneObject* o = engine().Find(part);
        ASSERT_NE(o, nullptr) << part;
        o->SetActive(true);
    }
    for (const auto& [level, screen] : kScreens) {
        WithScreenShown(level, screen, [&](SceneObject& shown) {
            const std::string own = shown.Path() + "/";
            std::vector<SceneObject*> controls;  // the shoot-out boards have none: the HUD fires
            EachUnder(shown, [&](SceneObject& o) {
                if (o.GetComponent<platform::Button>() || o.GetComponent<platform::PointerTrigger>() ||
                    o.GetComponent<platform::InputField>())
                    controls.push_back(&o);
            });
            for (SceneObject* c : controls) {
                const platform::ScreenRect r = platform::RectOf(*c, canvas);
                const SceneObject* top =
                    platform::UiElementAt(engine(), canvas, r.x + r.w / 2, r.y + r.h / 2);
                // Shown all at once, a screen's own parts may lie over each other; nothing else may.
                const std::string at = top ? top->Path() + "/" : std::string("nothing");
                EXPECT_EQ(at.rfind(own, 0), 0u) << c->Path() << " is covered by " << at;
            }
        });
    }
}
// The Fight Club's round and result banners and its hit flash show over its screens and never
// take the pointer from them.
TEST_F(ScreenBandsTest, TheFightClubsBannersAndFlashLeaveItsModalScreensButtonsReachable) {
    engine().scenes().Load(3);
    Frame();
    for (const char* part :
         {"FightClubUI/RoundNoText", "FightClubUI/FightText", "FightClubUI/KOText", "FightClubUI/ResultText",
          "FightClubUI/PlayerWinner", "FightClubUI/OpponentWinner", "FightClubUI/ProgressBar",
          "FightClubUI/Controls/GrabBtn", "FightClubUI/Controls/PowerUpBtn", "FightClubUI/Blur"}) {
        SceneObject* o = engine().Find(part);
        ASSERT_NE(o, nullptr) << part;
        o->SetActive(true);
    }
    const std::pair<const char*, std::vector<std::string>> modals[] = {
        {"FightClubUI/PauseScreen", {"ResumeBtn", "RestartBtn", "HomeBtn"}},
        {"FightClubUI/GameCompleteScreen", {"DoubleBtn", "PlayAgainBtn", "HomeBtn"}},
        {"FightClubUI/GameOverScreen", {"PlayAgainBtn", "HomeBtn"}},
    };
    for (const auto& [modal, buttons] : modals) {
        SceneObject* m = engine().Find(modal);
        ASSERT_NE(m, nullptr) << modal;
        m->SetActive(true);
        const platform::ModalScreen top = platform::TopModalScreen(engine(), canvas);
        EXPECT_EQ(top.screen, m) << modal;
        std::vector<std::string> reachable;
        for (const platform::Button* b : top.buttons) reachable.push_back(b->Owner().name);
        EXPECT_EQ(reachable, buttons) << modal;
        m->SetActive(false);
    }
}

}  // namespace
