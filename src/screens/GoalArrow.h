#pragma once
#include <vector>

#include "core/Component.h"
#include "reflect/Authored.h"

namespace platform {
class Camera;
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class StepGoal;

// The HUD's arrow to the current step: while the player's view (the live camera of `cameras` with
// the highest priority) does not show the nearest live step goal under `goals`, `arrow` stands at
// the screen's edge pointing to it, drawn with the sprite of its direction; otherwise, and while
// none of those cameras is live (a cut scene's own camera), it is hidden.
class GoalArrow : public platform::Component {
  public:
    std::vector<platform::Camera*> cameras;
    platform::SceneObject* goals = nullptr;
    // A UI element with a UiLayout anchored at the screen's centre and an Image.
    platform::SceneObject* arrow = nullptr;
    // Eight pictures of the arrow, pointing right and then every 45° anticlockwise.
    std::vector<platform::AssetPath> sprites;
    // How far in from the screen's edge the arrow's centre stays, in reference pixels.
    float margin = 56;

    void LateUpdate() override;
    static void CheckAuthored(const GoalArrow& a);
    static void Describe(platform::TypeBuilder<GoalArrow>& t);

  private:
    void Hide();
};

}  // namespace game
