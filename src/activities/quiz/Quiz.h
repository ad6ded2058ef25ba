#pragma once
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Routine.h"
#include "mission/LevelActivity.h"
#include "reflect/Authored.h"

namespace platform {
class AudioSource;
class Image;
class SceneObject;
class Text;
}  // namespace platform

namespace game {

// A multiple-choice quiz with numeric answers: one question at a time, as text or as a picture,
// with three answer buttons. A wrong answer buzzes and says so; the right answer to the last
// question pays trophies and raises OnQuizEnd. Sits on the level object, where the HUD and the
// level controller close and reopen its screen.
class Quiz : public LevelActivity {
  public:
    enum class QuizType { TwoDimentional = 0, ThreeDimentional = 1 };

    struct Question {
        platform::AssetPath questionRender;  // picture quizzes
        std::string questionString;          // text quizzes
        int answer = 0;                      // the right value, not a button index
        std::vector<int> options;            // the values on the buttons, in button order
        static void Describe(platform::TypeBuilder<Question>& t);
    };

    bool quizStartedFlag = false;  // the quiz is on screen; set by the level's steps
    bool quizEndFlag = false;
    int questionNo = 0;
    std::vector<Question> questions;
    int rewardTrophies = 2;
    // The quiz screen is UI, so the question picture is a UI image.
    platform::Image* questionRenderer = nullptr;
    platform::Text* questionText = nullptr;
    platform::SceneObject* notification = nullptr;  // first child carries the text
    platform::SceneObject* quizEndPopUp = nullptr;
    std::vector<platform::SceneObject*> optionsButtons;  // first child of each carries its value
    platform::SceneObject* quizCanvas = nullptr;
    platform::AudioSource* wrongAnswerBuzzer = nullptr;
    QuizType quizType = QuizType::TwoDimentional;
    platform::Event<> OnQuizEnd;

    bool QuizStartedFlag() const { return quizStartedFlag; }
    void QuizStartedFlag(bool value) { quizStartedFlag = value; }

    void AskQuestion();
    // Bound to the answer buttons with their index.
    void AnswerQuestion(int no);

    void Start() override;
    // The screen closes on failure and pause, and reopens on resume if the quiz has started and
    // its screen was open at the pause (not before it begins, nor after it has ended).
    platform::SceneObject* ActivityScreen() const override { return quizCanvas; }
    // Reopens the screen only for a quiz that has started.
    void OnLevelResumed() override;
    static void CheckAuthored(const Quiz& quiz);
    static void Describe(platform::TypeBuilder<Quiz>& t);

    static constexpr int kButtons = 3;
    static constexpr double kMessageTime = 2.0;
    static constexpr double kEndPopUpTime = 2.0;

  private:
    platform::Routine ShowMessage(std::string message);
    platform::Routine QuizEnd();
};

}  // namespace game

template <>
inline const platform::EnumNames platform::EnumNamesOf<game::Quiz::QuizType> = {{"TwoDimentional", 0},
                                                                                {"ThreeDimentional", 1}};
