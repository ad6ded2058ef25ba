/*
 * Runs a numeric multiple-choice quiz from its first question to the trophy payment. Start shows
 * the question at questionNo; each button press then goes through AnswerQuestion, which lets the
 * player try again, moves on to the next question or starts QuizEnd. Messages and the ending are
 * routines that wait without blocking the game. CheckAuthored refuses quiz data that could not be
 * played through.
 */
#include "activities/quiz/Quiz.h"

#include <stdexcept>

#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Wait.h"
#include "progress/GameTexts.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "screens/GamePlayUIManager.h"
#include "services/SoundController.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace game {

void Quiz::Start() {
    AskQuestion();
    for (std::size_t i = 0; i < optionsButtons.size() && i < kButtons; ++i) {
        if (optionsButtons[i]) optionsButtons[i]->SetActive(true);
    }
}

// questionNo counts from zero, while the log counts from one. An index out of range leaves the
// previous question on screen.
void Quiz::AskQuestion() {
    if (questionNo < 0 || static_cast<std::size_t>(questionNo) >= questions.size()) {
        platform::Log::Error("Quiz: no question " + std::to_string(questionNo + 1));
        return;
    }
    const Question& q = questions[static_cast<std::size_t>(questionNo)];
    // The quiz type alone picks picture or text: a picture quiz without a renderer does not fall
    // back to the text.
    if (quizType == QuizType::ThreeDimentional) {
        if (questionRenderer) questionRenderer->sprite = q.questionRender;
    } else if (questionText) {
        questionText->Show(q.questionString);
    }
    for (std::size_t i = 0; i < kButtons && i < optionsButtons.size() && i < q.options.size(); ++i) {
        if (platform::Text* label = GamePlayUIManager::FirstChildText(optionsButtons[i]))
            label->text = std::to_string(q.options[i]);
    }
}

void Quiz::AnswerQuestion(int no) {
    // QuizEnd sets this flag before its wait, so presses while the end pop-up is up cannot pay the
    // trophies again.
    if (quizEndFlag) return;
    if (questionNo < 0 || static_cast<std::size_t>(questionNo) >= questions.size()) return;
    const Question& q = questions[static_cast<std::size_t>(questionNo)];
    if (no < 0 || static_cast<std::size_t>(no) >= q.options.size()) {
        platform::Log::Error("Quiz: no answer button " + std::to_string(no));
        return;
    }
    // Values are compared, not button positions: with options 4, 7, 9 and answer 7, button 1 is
    // right. If two buttons carry the answer, either one passes. A wrong press leaves questionNo
    // alone, so the same question can be tried again.
    if (q.options[static_cast<std::size_t>(no)] != q.answer) {
        if (wrongAnswerBuzzer) wrongAnswerBuzzer->Play();
        StartRoutine(ShowMessage(std::string(texts::kQuizWrong)));
        return;
    }
    // With three questions, questionNo 2 is the last, as 2 + 1 reaches the size. It is not
    // advanced here, so it stays a valid index during the ending.
    if (static_cast<std::size_t>(questionNo) + 1 >= questions.size()) {
        StartRoutine(QuizEnd());
        return;
    }
    StartRoutine(ShowMessage(std::string(texts::kQuizRight)));
    ++questionNo;
    AskQuestion();
    if (SoundController* sound = SoundController::instance(engine())) sound->PlayPickUpSound();
}

// The message is taken by value so that the routine owns its text, even if the body runs after the
// caller's string is gone.
platform::Routine Quiz::ShowMessage(std::string message) {
    if (platform::Text* text = GamePlayUIManager::FirstChildText(notification)) text->Show(message);
    if (notification) notification->SetActive(true);
    co_await platform::Wait(kMessageTime);
    if (notification) notification->SetActive(false);
}

platform::Routine Quiz::QuizEnd() {
    quizEndFlag = true;
    if (quizEndPopUp) quizEndPopUp->SetActive(true);
    // The trophies are credited before the wait, so the payment does not depend on the routine
    // being resumed. OnQuizEnd comes last, when the pop-up and the quiz screen are already hidden.
    PrefsHandler::CurrentWallet().AddTrophies(rewardTrophies);
    co_await platform::Wait(kEndPopUpTime);
    if (quizEndPopUp) quizEndPopUp->SetActive(false);
    if (quizCanvas) quizCanvas->SetActive(false);
    OnQuizEnd.Invoke();
}

void Quiz::OnLevelResumed() {
    if (quizStartedFlag) LevelActivity::OnLevelResumed();
}

// Throws at the first problem found, counting questions from one in the message.
void Quiz::CheckAuthored(const Quiz& quiz) {
    if (quiz.questions.empty())
        throw std::runtime_error("a quiz needs at least one question in \"questions\"");
    if (quiz.optionsButtons.size() < kButtons)
        throw std::runtime_error("\"optionsButtons\" needs " + std::to_string(kButtons) + " answer buttons");
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const Question& q = quiz.questions[i];
        const std::string where = "question " + std::to_string(i + 1) + ": ";
        // This check must come before the search below, which reads the first kButtons options
        // without testing the size.
        if (q.options.size() < kButtons)
            throw std::runtime_error(where + "\"options\" needs a value for each of the " +
                                     std::to_string(kButtons) + " buttons");
        bool answerable = false;
        // Only values that reach a button count: options 1, 2, 3, 4 with answer 4 are refused,
        // because no button shows the fourth.
        for (std::size_t k = 0; k < kButtons; ++k) answerable = answerable || q.options[k] == q.answer;
        // Such a question could never be passed, and the level would not end.
        if (!answerable)
            throw std::runtime_error(where + "no button carries the answer " + std::to_string(q.answer));
    }
}

void Quiz::Question::Describe(platform::TypeBuilder<Question>& t) {
    t.Field("questionRender", &Question::questionRender);
    t.Field("questionString", &Question::questionString);
    t.Field("answer", &Question::answer);
    t.Field("options", &Question::options);
}

void Quiz::Describe(platform::TypeBuilder<Quiz>& t) {
    t.Field("quizStartedFlag", &Quiz::quizStartedFlag);
    t.Field("quizEndFlag", &Quiz::quizEndFlag);
    t.Field("questionNo", &Quiz::questionNo);
    t.Field("questions", &Quiz::questions);
    // The bound keeps the ending from taking trophies away.
    t.Field("rewardTrophies", &Quiz::rewardTrophies, platform::FieldBound::NotNegative);
    t.Field("questionRenderer", &Quiz::questionRenderer);
    t.Field("questionText", &Quiz::questionText);
    t.Field("notification", &Quiz::notification);
    t.Field("quizEndPopUp", &Quiz::quizEndPopUp);
    t.Field("optionsButtons", &Quiz::optionsButtons);
    t.Field("quizCanvas", &Quiz::quizCanvas);
    t.Field("wrongAnswerBuzzer", &Quiz::wrongAnswerBuzzer);
    t.Field("quizType", &Quiz::quizType);
    t.Field("OnQuizEnd", &Quiz::OnQuizEnd);
    // The cast picks the setter, since the getter has the same name.
    t.Method<static_cast<void (Quiz::*)(bool)>(&Quiz::QuizStartedFlag)>("QuizStartedFlag");
    t.Method<&Quiz::AskQuestion>("AskQuestion");
    t.Method<&Quiz::AnswerQuestion>("AnswerQuestion");
}

}  // namespace game
