#pragma once
#include <string>
#include <string_view>

#include "ui/Strings.h"

#include "mission/LevelPart.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace game {

// The level's heads-up display as the layers under the screens know it: the panels the level
// controller, the conversations and the vehicles switch, and the few texts and bars they fill.
// The gameplay scene's screen layer implements it; the level controller holds it in _UIManager
// and hands it itself, so the display reaches its level without a global.
class LevelHud : public LevelPart {
  public:
    enum class Panel {
        HumanControls,
        VehicleControls,
        CutSceneSkip,
        Shoot,
        Dialogues,
        OnlinePurchasing,
        GameOver,
        GameComplete,
        CurrentTask
    };

    // The authored object of that panel (null where the scene has none).
    virtual platform::SceneObject* PanelObject(Panel panel) const = 0;
    // Timed: types the stored level's statement out, then starts the level.
    virtual void ShowObjectives() = 0;
    virtual void FadeImage(bool fadeAway) = 0;
    virtual void SetCurrentTaskText(const std::string& taskString) = 0;
    virtual void ShowNotificationMsg(const std::string& msg) = 0;
    // A text or key of the string tables with its slots filled (a payment's coins).
    virtual void ShowNotification(std::string_view msg, const platform::Strings::Args& args) {
        ShowNotificationMsg(platform::Strings::Fill(msg, args));
    }
    virtual void SetParkingProgress(float value) = 0;
    virtual float GetParkingProgress() const = 0;
    // Leaves the level for the menu behind the loading screen.
    virtual void LeaveToMenu() = 0;
};

}  // namespace game
