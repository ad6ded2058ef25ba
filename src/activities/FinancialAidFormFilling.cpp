/*
 * Counts the rows of a form as they are submitted and, on the third, shows a message and hands
 * control back to the player. Submit locks the row's buttons, raises counter and starts
 * MessageThenClose through ShowNotificationMsg, the same path a binding can take directly with its
 * own text. WrongData only plays a sound and leaves rows and counter alone.
 */
#include "activities/FinancialAidFormFilling.h"

#include "activities/Notice.h"
#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Wait.h"
#include "mission/GamePlayManager.h"
#include "progress/GameTexts.h"
#include "reflect/Reflection.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace game {

void FinancialAidFormFilling::StartFilling() {
    isFillingStarted = true;
    if (formCanvas) formCanvas->SetActive(true);
}

void FinancialAidFormFilling::Submit(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dataFields.size()) {
        // A binding naming a row the form lacks: nothing is submitted.
        platform::Log::Error("FinancialAidFormFilling: no row " + std::to_string(index) + " to submit");
        return;
    }
    DataField& row = dataFields[static_cast<std::size_t>(index)];
    row.filledFlag = true;
    // counter counts calls and filledFlag is not consulted, so switching off the row's buttons is
    // what keeps a row from counting twice.
    for (platform::Button* button : row.buttons) {
        if (button) button->SetInteractable(false);
    }
    ++counter;
    // The first two submissions leave counter at 1 and 2 and show nothing; the third makes it 3.
    if (counter > 2) ShowNotificationMsg(std::string(texts::kFormSubmitted), false);
}

void FinancialAidFormFilling::WrongData() {
    if (wrongAnswerBuzzer) wrongAnswerBuzzer->Play();
}

void FinancialAidFormFilling::ShowNotificationMsg(const std::string& msg, bool /*gameOverFlag*/) {
    StartRoutine(MessageThenClose(msg));
}

// Holds its own copy of msg, because Submit passes a temporary that is gone when the routine
// resumes.
platform::Routine FinancialAidFormFilling::MessageThenClose(std::string msg) {
    ShowNotice(notification, msg);
    co_await platform::Wait(2);
    if (notification) notification->SetActive(false);
    // A canvas with no parent is left open; the player is enabled regardless.
    if (formCanvas && formCanvas->Parent()) formCanvas->Parent()->SetActive(false);
    if (GamePlayManager* level = Level()) level->EnablePlayer();
}

void FinancialAidFormFilling::DataField::Describe(platform::TypeBuilder<DataField>& t) {
    t.Field("buttons", &DataField::buttons);
    t.Field("filledFlag", &DataField::filledFlag);
}

void FinancialAidFormFilling::Describe(platform::TypeBuilder<FinancialAidFormFilling>& t) {
    t.Field("isFillingStarted", &FinancialAidFormFilling::isFillingStarted);
    t.Field("formCanvas", &FinancialAidFormFilling::formCanvas);
    t.Field("notification", &FinancialAidFormFilling::notification);
    t.Field("dataFields", &FinancialAidFormFilling::dataFields);
    t.Field("wrongAnswerBuzzer", &FinancialAidFormFilling::wrongAnswerBuzzer);
    t.Method<&FinancialAidFormFilling::StartFilling>("StartFilling");
    t.Method<&FinancialAidFormFilling::Submit>("Submit");
    t.Method<&FinancialAidFormFilling::WrongData>("WrongData");
    // Bindings pass one argument: the message (the flag has no effect anyway).
    t.Method<&FinancialAidFormFilling::ShowNotification>("ShowNotificationMsg");
}

}  // namespace game
