#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Goes back to the menu scene `time` seconds after its first frame.
class SceneSwitch_Varnok : public platform::Component {
  public:
    int time = 0;
    int scene = 0;  // authored but not read: the switch always loads the menu

    void Switch();

    void Start() override;

    static void Describe(platform::TypeBuilder<SceneSwitch_Varnok>& t);
};

}  // namespace game
