/*
 * Plays a quiz through AnswerQuestion, which takes the index of a button and compares the value on
 * that button with the question's answer. A wrong value buzzes and keeps the question; a right one
 * moves on at once, or ends the quiz after the last question. The end pays trophies immediately
 * but closes the screen and raises OnQuizEnd only when the pop-up's time is over. Make wires a
 * whole quiz and must be called first, because the other helpers read the objects it creates.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "activities/quiz/Quiz.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "progress/PrefsHandler.h"
#include "screens/GamePlayUIManager.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

using game::PrefsHandler;
using game::Quiz;
using platform::SceneObject;

// Returns the object it was given, so the call can wrap the creation of a box or button.
// FirstChildText later finds the text on that first child.
SceneObject& WithTextChild(SceneObject& o) {
    o.AddChild(std::make_unique<SceneObject>("Text")).AddComponent<platform::Text>();
    return o;
}

// A quiz screen: three answer buttons, the question text and picture, a message box and the end
// pop-up, all under the quiz canvas.
class QuizTest : public testing_support::EngineFixture {
  protected:
    // A start of 5 lets a test tell an unchanged count from a payment or a loss.
    QuizTest() { PrefsHandler::Trophies(5); }

    // The level stays inactive while the quiz is wired and is switched on last, so the quiz starts
    // with its questions, buttons and listener in place. Calling it again builds a second,
    // separate quiz and points the members at it, while ended goes on counting.
    Quiz& Make(std::vector<Quiz::Question> questions, Quiz::QuizType type = Quiz::QuizType::TwoDimentional) {
        SceneObject& level = engine().CreateObject("Level");
        level.SetActive(false);
        canvas = &engine().CreateObject("QuizCanvas");
        quiz = &level.AddComponent<Quiz>();
        quiz->questions = std::move(questions);
        quiz->quizType = type;
        quiz->quizCanvas = canvas;
        quiz->questionText =
            &canvas->AddChild(std::make_unique<SceneObject>("Question")).AddComponent<platform::Text>();
        quiz->questionRenderer =
            &canvas->AddChild(std::make_unique<SceneObject>("Picture")).AddComponent<platform::Image>();
        quiz->notification = &WithTextChild(canvas->AddChild(std::make_unique<SceneObject>("Notification")));
        quiz->notification->SetActive(false);
        quiz->quizEndPopUp = &canvas->AddChild(std::make_unique<SceneObject>("EndPopUp"));
        quiz->quizEndPopUp->SetActive(false);
        for (int i = 0; i < Quiz::kButtons; ++i) {
            SceneObject& b =
                WithTextChild(canvas->AddChild(std::make_unique<SceneObject>("Btn" + std::to_string(i))));
            // The buttons start hidden, so finding them active later proves that the quiz showed
            // them.
            b.SetActive(false);
            quiz->optionsButtons.push_back(&b);
        }
        clip = std::make_shared<platform::AudioClip>();
        clip->length = 0.5f;
        buzzer = &level.AddComponent<platform::AudioSource>();
        buzzer->clip = {clip, "audio/buzz.json"};
        quiz->wrongAnswerBuzzer = buzzer;
        quiz->OnQuizEnd.AddListener([this] { ++ended; });
        quiz->QuizStartedFlag(true);
        level.SetActive(true);
        Frame();
        return *quiz;
    }
    std::string Label(int i) const {
        return game::GamePlayUIManager::FirstChildText(quiz->optionsButtons[i])->text;
    }
    std::string Message() const { return game::GamePlayUIManager::FirstChildText(quiz->notification)->text; }

    Quiz* quiz = nullptr;
    SceneObject* canvas = nullptr;
    platform::AudioSource* buzzer = nullptr;
    std::shared_ptr<platform::AudioClip> clip;
    int ended = 0;
};

TEST_F(QuizTest, ShowsTheQuestionAndTheButtonValuesAtStart) {
    // A question lists its picture, its text, the right value and the values for the buttons. The
    // answer is a value and not an index: 4 is found on button 1.
    Make({{{}, "2 + 2 = ?", 4, {3, 4, 5}}});
    EXPECT_EQ(quiz->questionText->text, "2 + 2 = ?");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(quiz->optionsButtons[i]->activeSelf());
        EXPECT_EQ(Label(i), std::to_string(3 + i));
    }
}

// In this type the question is a picture, so the test follows the sprite path. Button 0 carries 1,
// the first answer, and the second picture appears without a frame in between.
TEST_F(QuizTest, PictureQuestionsGoToThePicture) {
    Make({{{"pictures/q1.png"}, "", 1, {1, 2, 3}}, {{"pictures/q2.png"}, "", 2, {1, 2, 3}}},
         Quiz::QuizType::ThreeDimentional);
    EXPECT_EQ(quiz->questionRenderer->sprite.path, "pictures/q1.png");
    quiz->AnswerQuestion(0);
    EXPECT_EQ(quiz->questionRenderer->sprite.path, "pictures/q2.png");
}

TEST_F(QuizTest, WrongAnswersBuzzKeepTheQuestionAndCostNothing) {
    Make({{{}, "7 x 8", 56, {54, 56, 58}}, {{}, "9 x 9", 81, {81, 80, 79}}});
    for (int tries = 0; tries < 5; ++tries) {
        // Alternates between buttons 0 and 2, which carry 54 and 58; the right 56 is on button 1.
        // The buzzer's count has to rise with each press, including presses made shortly after the
        // last one.
        quiz->AnswerQuestion(tries % 2 == 0 ? 0 : 2);
        EXPECT_EQ(Message(), "回答错误");
        EXPECT_TRUE(quiz->notification->activeSelf());
        EXPECT_EQ(buzzer->plays(), static_cast<std::uint32_t>(tries + 1));
        Frame();
    }
    EXPECT_EQ(quiz->questionNo, 0);
    EXPECT_EQ(PrefsHandler::Trophies(), 5);
    // The wait starts from the fifth wrong answer, and the message is gone once its own time has
    // passed.
    RunSeconds(Quiz::kMessageTime + 0.1);
    EXPECT_FALSE(quiz->notification->activeSelf());
    EXPECT_EQ(ended, 0);

    quiz->AnswerQuestion(1);
    EXPECT_EQ(Message(), "回答正确");
    EXPECT_EQ(quiz->questionNo, 1);
    EXPECT_EQ(Label(0), "81");
}

// Buttons 0 and 2 both carry 2, and either must do. The second question is there so that a right
// answer advances the quiz instead of ending it.
TEST_F(QuizTest, EveryButtonCarryingTheAnswerIsRight) {
    for (int button : {0, 2}) {
        SCOPED_TRACE(button);
        Make({{{}, "1 + 1", 2, {2, 3, 2}}, {{}, "last", 1, {1, 0, 0}}});
        quiz->AnswerQuestion(button);
        EXPECT_EQ(quiz->questionNo, 1);
        EXPECT_EQ(Message(), "回答正确");
    }
}

TEST_F(QuizTest, OneQuestionQuizPaysOnceAndIgnoresTapsDuringThePopUp) {
    Make({{{}, "10 - 3", 7, {7, 6, 5}}});
    quiz->AnswerQuestion(0);
    EXPECT_TRUE(quiz->quizEndFlag);
    EXPECT_TRUE(quiz->quizEndPopUp->activeSelf());
    EXPECT_FALSE(quiz->notification->activeSelf());  // no message for the last answer
    EXPECT_EQ(PrefsHandler::Trophies(), 5 + 2);
    // Button 0 is right and button 1 is wrong, so the taps would pay again or buzz if the quiz
    // still took answers.
    for (int no : {0, 1, 0}) {
        quiz->AnswerQuestion(no);
        Frame();
    }
    EXPECT_EQ(buzzer->plays(), 0u);
    EXPECT_EQ(PrefsHandler::Trophies(), 7);
    EXPECT_EQ(ended, 0);
    RunSeconds(Quiz::kEndPopUpTime + 0.1);
    EXPECT_FALSE(quiz->quizEndPopUp->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_EQ(ended, 1);
    // The same holds after the screen has closed: another right answer neither raises the end
    // again nor pays.
    quiz->AnswerQuestion(0);
    RunSeconds(Quiz::kEndPopUpTime + 0.1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(PrefsHandler::Trophies(), 7);
}

}  // namespace
