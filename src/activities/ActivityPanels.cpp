/*
 * Hides the quiz and match canvases of a level and brings back those that were showing, pausing
 * and resuming the water-gun timer alongside. Close records what was showing and Reopen uses that
 * record up, so the two are called in pairs: a second Close in a row would find the canvases
 * hidden and record them as shut.
 */
#include "activities/ActivityPanels.h"

#include "activities/basketball/BasketBallMatch.h"
#include "activities/quiz/Quiz.h"
#include "activities/watergun/WaterGunPlay.h"
#include "core/SceneObject.h"

namespace game {
namespace {

bool Shown(const platform::SceneObject* panel) {
    return panel && panel->activeSelf();
}

}  // namespace

void ActivityPanels::Close(platform::SceneObject& level) {
    if (auto* quiz = level.GetComponent<Quiz>()) {
        // Must be read before the canvas is hidden on the next line.
        quizOpen_ = Shown(quiz->quizCanvas);
        if (quiz->quizCanvas) quiz->quizCanvas->SetActive(false);
    }
    if (auto* match = level.GetComponent<BasketBallMatch>()) {
        matchOpen_ = Shown(match->matchCanvas);
        if (match->matchCanvas) match->matchCanvas->SetActive(false);
    }
    if (auto* water = level.GetComponent<WaterGunPlay>(); water && water->isWaterGunPlayStarted)
        water->PauseTimer();
}

void ActivityPanels::Reopen(platform::SceneObject& level) {
    if (auto* quiz = level.GetComponent<Quiz>(); quiz && quiz->QuizStartedFlag() && quizOpen_) {
        if (quiz->quizCanvas) quiz->quizCanvas->SetActive(true);
    }
    if (auto* match = level.GetComponent<BasketBallMatch>(); match && matchOpen_) {
        if (match->matchCanvas) match->matchCanvas->SetActive(true);
    }
    if (auto* water = level.GetComponent<WaterGunPlay>(); water && water->isWaterGunPlayStarted)
        water->ResumeTimer();
    // Clears the record, so that another Reopen without a Close shows nothing.
    quizOpen_ = false;
    matchOpen_ = false;
}

}  // namespace game
