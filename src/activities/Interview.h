#pragma once
#include <string>

#include "core/Event.h"
#include "core/Routine.h"
#include "mission/LevelActivity.h"

namespace platform {
class InputField;
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The interview's login screen: the typed user name and password must equal the expected ones
// exactly (letter case included, the text taken as it stands); Help fills them in and locks them.
class Interview : public LevelActivity {
  public:
    bool isInterviewStarted = false;
    platform::SceneObject* interviewCanvas = nullptr;
    platform::SceneObject* notification = nullptr;
    std::string requiredUserNameString;
    // A puzzle value of the level, which the help control shows; not a secret.
    std::string requiredPasswordString;
    platform::InputField* userNameField = nullptr;
    platform::InputField* passwordField = nullptr;
    platform::Event<> OnLogin;

    void StartInterview();
    void LogIn();
    void Help();
    // Shows `msg` for 2 s.
    void ShowNotificationMsg(const std::string& msg);

    platform::SceneObject* ActivityScreen() const override { return interviewCanvas; }

    static void Describe(platform::TypeBuilder<Interview>& t);

  private:
    platform::Routine NoticeFor(std::string msg, double seconds);
};

}  // namespace game
