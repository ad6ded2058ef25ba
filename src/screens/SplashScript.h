#pragma once
#include <string>

#include "core/Component.h"
#include "core/Routine.h"

namespace platform {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace platform

namespace game {

// The first scene of every launch: asks for the menu music, picks the graphics quality from the
// machine's memory, runs the first-play set-up once per installation, asks for consent to the
// privacy policy until it is given, then loads the menu.
class SplashScript : public platform::Component {
  public:
    platform::SceneObject* privacyPolicyPanel = nullptr;
    std::string privacyPolicyLink;

    // Memory thresholds in megabytes: at least kHighMemoryMB gives High, more than kLowMemoryMB Medium.
    static constexpr int kHighMemoryMB = 5000;
    static constexpr int kLowMemoryMB = 4000;
    static constexpr double kSplashSeconds = 1.0;

    void SetGameGraphicsLevel();
    void AcceptBtnClicked();
    void DeclineBtnClicked();
    void OpenPrivacyPolicyLink();

    void Start() override;
    static void Describe(platform::TypeBuilder<SplashScript>& t);

  private:
    platform::Routine WaitForTheSplash();
    platform::Routine DelayToOpenScene();
    void Leave();
    bool leaving_ = false;
};

}  // namespace game
