#pragma once
#include "core/Component.h"

namespace platform {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Switches `_trigger` on 0.7 s after this is enabled, and off at once when it is disabled. The
// pending switch-on is not cancelled by disabling: it still comes due, as authored chains expect.
class DelayStart : public platform::Component {
  public:
    platform::SceneObject* _trigger = nullptr;

    static constexpr double kDelay = 0.7;

    void TriggerOn();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(platform::TypeBuilder<DelayStart>& t);
};

}  // namespace game
