// The gameplay scene as authored: whatever a level's screen shows, every button of the pause, fail
// and completion screens stays where a person's pointer reaches it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneObject.h"
#include "game/ComponentTypes.h"
#include "scene/Scenes.h"
#include "ui/Button.h"
#include "ui/UiLayout.h"
#include "ui/UiPointer.h"

namespace {

using platform::SceneObject;

// Switches an object and everything under it on, and back as it was.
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

class ScreenBandsTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        game::RegisterComponentTypes();
        engine().SetContentRoot(CAMPUS_CONTENT_DIR);
        engine().scenes().Load(2);
        Frame();
    }
};

TEST_F(ScreenBandsTest, NoLevelScreenCoversTheButtonsOfTheModalScreens) {
    // Each level screen with its level, and the HUD's own screens under the modal ones.
    const std::pair<const char*, const char*> screens[] = {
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
    const std::pair<const char*, std::vector<std::string>> modals[] = {
        {"HUD/PauseScreen", {"ResumeBtn", "RestartBtn", "MenuBtn"}},
        {"HUD/GameOverScreen", {"RetryBtn", "MenuBtn", "SkipLevelBtn"}},
        {"HUD/GameCompleteScreen", {"NextBtn", "ReplayBtn", "MenuBtn", "DoubleBtn"}},
        {"HUD/HintsScreen", {"OkBtn"}},
    };
    const platform::UiCanvas canvas{};
    for (const auto& [level, screen] : screens) {
        SceneObject* levelRoot = engine().Find(level);
        ASSERT_NE(levelRoot, nullptr) << level;
        SceneObject* shown = levelRoot->Find(screen);
        ASSERT_NE(shown, nullptr) << level << "/" << screen;
        const bool levelWas = levelRoot->activeSelf();
        levelRoot->SetActive(true);
        {
            const AllShown all(*shown);  // with every part of it at once: pieces, pop-ups, fields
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
        }
        levelRoot->SetActive(levelWas);
    }
}

}  // namespace
