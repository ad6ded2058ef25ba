#pragma once
#include "core/Component.h"
#include "reflect/Authored.h"

namespace platform {
template <class T>
class TypeBuilder;

// The band of the UI an element and everything under it belongs to, until an element further
// down names another. The UI draws band by band from the bottom, in tree order within a band, and
// the pointer tries the same order from the top (UiStack), so what shows on top is what a tap
// reaches. An element with no band anywhere above it is a Screen element.
class UiLayer : public Component {
  public:
    enum class Band {
        Screen,  // world-space UI and the screens of a level or a scene (boards, forms, the menu)
        Hud,     // the gameplay HUD: counters, task line, controls, clock
        Modal,   // screens over play: pause, fail, completion, hint, loading; pop-ups such as consent
        Banner,  // banners and notifications over everything
        Fade,    // the fade panel, over everything else
    };
    static constexpr int kBandCount = 5;

    Band layer = Band::Screen;

    // Banners and the fade show over everything but let every tap through: a message can never
    // cover the buttons of the screen under it.
    static constexpr bool TakesPointer(Band band) { return band <= Band::Modal; }

    static void Describe(TypeBuilder<UiLayer>& t);
};

template <>
inline const EnumNames EnumNamesOf<UiLayer::Band> = {
    {"Screen", 0}, {"Hud", 1}, {"Modal", 2}, {"Banner", 3}, {"Fade", 4}};

}  // namespace platform
