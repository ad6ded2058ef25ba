#pragma once
#include <vector>

#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
class Slider;
class Image;
class Text;
}  // namespace platform

namespace game {

// The settings screen: the master volume, the music and sound switches and the three graphics
// buttons. The screen picks engine quality levels 1 to 3 at once; the next scene's GraphicsSettings
// moves to 3 to 5 for the same choice. Opened, it marks the graphics level in force (the run's
// choice, which the splash makes from the device's memory) and shows each switch's state.
class SettingsScript : public platform::Component {
  public:
    platform::Slider* _VolumeSlider = nullptr;
    // Under the master volume: the music, the effects and the voices, each stored.
    platform::Slider* _MusicVolumeSlider = nullptr;
    platform::Slider* _EffectsVolumeSlider = nullptr;
    platform::Slider* _VoicesVolumeSlider = nullptr;
    // The selection marks of the low, medium and high buttons.
    std::vector<platform::Image*> graphicsBtnsImageObjects;
    // The music and sound switches show their stored state: the button blue and "开" when on,
    // grey and "关" when off.
    platform::Image* musicBtnImage = nullptr;
    platform::Image* soundBtnImage = nullptr;
    platform::Text* musicStateText = nullptr;
    platform::Text* soundStateText = nullptr;

    // Bound to every volume slider: the master volume for the run, the bus volumes stored.
    void UpdateVolume();
    void MusicBtnClicked();
    void SoundBtnClicked();
    void SetGraphicSettings(int no);
    void RefreshGraphicsUI(int no);
    void RefreshSwitches();
    void BackBtnClicked();

    void OnEnable() override;
    static void Describe(platform::TypeBuilder<SettingsScript>& t);
};

}  // namespace game
