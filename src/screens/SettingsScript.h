#pragma once
#include <vector>

#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
class Slider;
class Image;
}  // namespace platform

namespace game {

// The settings screen: the master volume, the music and sound switches and the three graphics
// buttons. The screen picks engine quality levels 1 to 3 at once; the next scene's GraphicsSettings
// moves to 3 to 5 for the same choice.
class SettingsScript : public platform::Component {
  public:
    platform::Slider* _VolumeSlider = nullptr;
    // The selection marks of the low, medium and high buttons.
    std::vector<platform::Image*> graphicsBtnsImageObjects;

    void UpdateVolume();
    void MusicBtnClicked();
    void SoundBtnClicked();
    void SetGraphicSettings(int no);
    void RefreshGraphicsUI(int no);
    void BackBtnClicked();

    void OnEnable() override;
    static void Describe(platform::TypeBuilder<SettingsScript>& t);
};

}  // namespace game
