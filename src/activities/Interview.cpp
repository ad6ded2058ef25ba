/*
 * Checks typed login details against the level's expected ones. A match raises OnLogin and closes
 * the screen; a mismatch starts a routine that shows a notice for two seconds and leaves the
 * screen open. Help only fills in the fields, so LogIn still has to be called to pass.
 */
#include "activities/Interview.h"

#include "activities/Notice.h"
#include "core/SceneObject.h"
#include "core/Wait.h"
#include "progress/GameTexts.h"
#include "reflect/Reflection.h"
#include "ui/InputField.h"

namespace game {

void Interview::StartInterview() {
    isInterviewStarted = true;
    if (interviewCanvas) interviewCanvas->SetActive(true);
}

void Interview::LogIn() {
    // A missing field counts as a mismatch, so a screen without both fields cannot be passed.
    const bool userMatches = userNameField && userNameField->text == requiredUserNameString;
    const bool passwordMatches = passwordField && passwordField->text == requiredPasswordString;
    if (userMatches && passwordMatches) {
        // Listeners run while the login screen is still active; it closes after they return.
        OnLogin.Invoke();
        if (interviewCanvas) interviewCanvas->SetActive(false);
    } else {
        // The typed text stays, so the player can correct it.
        ShowNotificationMsg(std::string(texts::kLoginWrong));
    }
}

void Interview::Help() {
    // Pairs each field with the address of its value, which avoids copying the strings; a missing
    // field is skipped and the other still filled.
    for (auto [field, value] : {std::pair{userNameField, &requiredUserNameString},
                                std::pair{passwordField, &requiredPasswordString}}) {
        if (!field) continue;
        field->SetText(*value);
        field->interactable = false;
    }
}

void Interview::ShowNotificationMsg(const std::string& msg) {
    StartRoutine(NoticeFor(msg, 2));
}

platform::Routine Interview::NoticeFor(std::string msg, double seconds) {
    ShowNotice(notification, msg);
    co_await platform::Wait(seconds);
    if (notification) notification->SetActive(false);
}

void Interview::Describe(platform::TypeBuilder<Interview>& t) {
    t.Field("isInterviewStarted", &Interview::isInterviewStarted);
    t.Field("interviewCanvas", &Interview::interviewCanvas);
    t.Field("notification", &Interview::notification);
    t.Field("requiredUserNameString", &Interview::requiredUserNameString);
    t.Field("requiredPasswordString", &Interview::requiredPasswordString);
    t.Field("userNameField", &Interview::userNameField);
    t.Field("passwordField", &Interview::passwordField);
    t.Field("OnLogin", &Interview::OnLogin);
    t.Method<&Interview::StartInterview>("StartInterview");
    t.Method<&Interview::LogIn>("LogIn");
    t.Method<&Interview::Help>("Help");
    t.Method<&Interview::ShowNotificationMsg>("ShowNotificationMsg");
}

}  // namespace game
