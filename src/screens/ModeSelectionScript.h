#pragma once
#include <vector>

#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace platform

namespace game {

// The mode selection screen: the four school-year modes with their locks.
class ModeSelectionScript : public platform::Component {
  public:
    std::vector<platform::SceneObject*> lockImages;

    void ModeUnlocking();
    // A locked mode only clicks: its lock sits over the button and offers the unlock video.
    void ModeBtnClicked(int modeNo);
    void BackBtnClicked();

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(platform::TypeBuilder<ModeSelectionScript>& t);
};

}  // namespace game
