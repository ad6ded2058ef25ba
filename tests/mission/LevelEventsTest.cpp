// The level controller's events: each raised once, after its transition; a refused transition
// raises nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelSceneBuilder.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "progress/PrefsHandler.h"
#include "screens/GamePlayUIManager.h"

namespace {

using game::LevelPhase;

// Records what the controller raises as plain text, so one list comparison catches a missing,
// doubled or misplaced event. Listen has to follow Build, which makes the manager it hooks, and
// come before RunToGameStart, or the start goes unheard.
class LevelEventsTest : public testing_support::LevelSceneFixture {
  protected:
    // Every event, as "name" (or "task N"), in the order raised, with the phase seen by the listener.
    void Listen() {
        game::GamePlayManager& m = *scene.manager;
        const auto add = [this, &m](platform::Event<>& e, const char* name) {
            e.AddListener([this, &m, name] {
                // The phase is read while the event is being raised, so "paused paused" shows the
                // state had already changed; an event raised too early would carry the old phase.
                heard.push_back(name + std::string(" ") +
                                std::string(game::LevelPhaseName(m.State().Phase())));
            });
        };
        add(m.onLevelStarted, "started");
        add(m.onLevelPaused, "paused");
        add(m.onLevelResumed, "resumed");
        add(m.onLevelFailed, "failed");
        add(m.onLevelCompleted, "completed");
        m.onTaskChanged.AddListener([this](int task) { heard.push_back("task " + std::to_string(task)); });
    }

    std::vector<std::string> heard;
};

TEST_F(LevelEventsTest, EachTransitionRaisesItsEventOnceAndARefusalNone) {
    Build();
    Listen();
    RunToGameStart();
    // The first task comes a frame after the start, so this frame puts "task 1" ahead of the
    // pause.
    Frame();
    scene.hud->PauseBtnClick();
    scene.hud->PauseBtnClick();  // refused
    scene.hud->PauseScreenBtnsClicked(0);
    scene.hud->PauseScreenBtnsClicked(0);  // refused
    scene.manager->GameOver();
    scene.manager->GameOver();       // refused
    scene.manager->GameComplete(0);  // refused
    // Gives a delayed event time to turn up, such as one from the refused completion.
    RunSeconds(3);
    const std::vector<std::string> expected = {"started playing", "task 1", "paused paused",
                                               "resumed playing", "failed failed"};
    EXPECT_EQ(heard, expected);
}

TEST_F(LevelEventsTest, ACompletionIsRaisedAsItsScreenShows) {
    Build();
    Listen();
    RunToGameStart();
    Frame();
    // Drops the start and the first task, leaving the list to the completion alone.
    heard.clear();
    scene.manager->GameComplete(0);
    RunSeconds(0.5);
    EXPECT_TRUE(heard.empty()) << "raised before the celebration was over";
    RunSeconds(2);
    EXPECT_EQ(heard, std::vector<std::string>{"completed completed"});
    EXPECT_TRUE(Active(scene.hud->_GameCompleteScreen));
    scene.hud->PauseBtnClick();
    EXPECT_FALSE(Active(scene.hud->_PauseScreen)) << "the pause covers the completion screen";
}

// Another scene asked for during the celebration: the won level still counts, nothing more shows.
TEST_F(LevelEventsTest, ALevelWonAsTheSceneIsLeftKeepsItsProgress) {
    Build();
    Listen();
    RunToGameStart();
    scene.manager->GameComplete(1);
    RunSeconds(1.5);
    scene.manager->LeaveLevel();
    RunSeconds(2);
    EXPECT_EQ(game::PrefsHandler::CurrentLevel(), 1);
    EXPECT_FALSE(Active(scene.hud->_GameCompleteScreen));
    // The listener notes the phase it finds, so a completion event raised after the leave would
    // read "completed leaving".
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "completed leaving"), 0);
}

}  // namespace
