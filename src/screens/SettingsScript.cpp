/*
 * Ties the volume sliders, the two switches and the graphics buttons to the stored preferences,
 * the audio listener and the engine's quality level. OnEnable loads the current state into the
 * controls, and from then on each handler passes its change on and updates the marks that depend
 * on it. The master volume is read from and written to the listener alone, while the music,
 * effects and voices volumes are stored under their keys and then applied to their buses.
 */
#include "screens/SettingsScript.h"

#include <string>

#include "audio/AudioListener.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "progress/GameTexts.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "render/Quality.h"
#include "screens/MenusManager.h"
#include "services/SoundController.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace game {

void SettingsScript::OnEnable() {
    auto& engine = Owner().engine();
    // The sliders are filled without notifying because UpdateVolume reads all of them at once. A
    // notification after the first one would write the values of sliders not yet filled over the
    // stored volumes.
    if (_VolumeSlider) _VolumeSlider->SetValueWithoutNotify(engine.audio().volume());
    if (_MusicVolumeSlider)
        _MusicVolumeSlider->SetValueWithoutNotify(PrefsHandler::GetVolume(PrefsHandler::musicVolumeString));
    if (_EffectsVolumeSlider)
        _EffectsVolumeSlider->SetValueWithoutNotify(
            PrefsHandler::GetVolume(PrefsHandler::effectsVolumeString));
    if (_VoicesVolumeSlider)
        _VoicesVolumeSlider->SetValueWithoutNotify(PrefsHandler::GetVolume(PrefsHandler::voicesVolumeString));
    // The quality's number doubles as the button index, the reverse of the cast in
    // SetGraphicSettings.
    RefreshGraphicsUI(static_cast<int>(PrefsHandler::QualityState(engine)));
    RefreshSwitches();
}

void SettingsScript::RefreshSwitches() {
    constexpr platform::Color kOn{0.18f, 0.435f, 0.729f, 1};
    constexpr platform::Color kOff{0.6f, 0.635f, 0.675f, 1};
    // Shows one switch from its stored flag. The picture and the text are each optional, so a
    // switch may have just one of them.
    const auto show = [&](const char* key, platform::Image* image, platform::Text* text,
                          std::string_view name) {
        const bool on = PrefsHandler::GetBool(key);
        if (image) image->color = on ? kOn : kOff;
        if (text) text->Show(on ? texts::kSwitchOn : texts::kSwitchOff, {{"name", std::string(name)}});
    };
    show(PrefsHandler::musicString, musicBtnImage, musicStateText, texts::kMusic);
    show(PrefsHandler::soundString, soundBtnImage, soundStateText, texts::kSound);
}

void SettingsScript::UpdateVolume() {
    auto& listener = engine().audio();
    if (_VolumeSlider) listener.SetVolume(_VolumeSlider->value);
    using Bus = platform::AudioSource::Bus;
    const auto bus = [&](platform::Slider* slider, const char* key, Bus b) {
        // A missing slider leaves both its stored volume and its bus untouched.
        if (!slider) return;
        PrefsHandler::SetVolume(key, slider->value);
        // The bus gets the value read back from the preferences rather than the slider's own, so
        // what is heard matches what is stored.
        listener.SetBusVolume(b, PrefsHandler::GetVolume(key));
    };
    bus(_MusicVolumeSlider, PrefsHandler::musicVolumeString, Bus::Music);
    bus(_EffectsVolumeSlider, PrefsHandler::effectsVolumeString, Bus::Effects);
    bus(_VoicesVolumeSlider, PrefsHandler::voicesVolumeString, Bus::Voices);
}

void SettingsScript::MusicBtnClicked() {
    MenusManager::ClickSound(engine());
    SoundController* sound = SoundController::instance(engine());
    if (PrefsHandler::GetBool(PrefsHandler::musicString)) {
        PrefsHandler::SetBool(PrefsHandler::musicString, false);
        platform::Log::Info("Music off");
        if (sound) sound->MuteMainMenuBackgroundMusic();
    } else {
        // Stored before the music is asked for, because the menu music stays silent while this
        // flag is off.
        PrefsHandler::SetBool(PrefsHandler::musicString, true);
        platform::Log::Info("Music on");
        // The menu music, in whichever scene the screen is opened.
        if (sound) sound->PlayMainMenuBackgroundMusic();
    }
    RefreshSwitches();
}

void SettingsScript::SoundBtnClicked() {
    // The click sounds before the switch flips: switching off is heard, switching on is not.
    MenusManager::ClickSound(engine());
    const bool on = !PrefsHandler::GetBool(PrefsHandler::soundString);
    PrefsHandler::SetBool(PrefsHandler::soundString, on);
    platform::Log::Info(on ? "Sound on" : "Sound off");
    RefreshSwitches();
}

void SettingsScript::SetGraphicSettings(int no) {
    MenusManager::ClickSound(engine());
    RefreshGraphicsUI(no);
    // Buttons count from 0 and the levels used here from 1, so button 2 sets level 3.
    engine().quality().SetLevel(no + 1, true);
    // Only 0 to 2 may become a GameQuality. QualityState gives access to the value itself, so this
    // assignment is what OnEnable reads when the screen is opened again.
    if (no >= 0 && no <= 2) PrefsHandler::QualityState(engine()) = static_cast<GameQuality>(no);
}

void SettingsScript::RefreshGraphicsUI(int no) {
    // Lights the mark whose index equals no and turns the others off; a number outside 0 to 2
    // turns off all three. The mark is an Image, so it is its owning object that gets switched.
    for (std::size_t i = 0; i < graphicsBtnsImageObjects.size() && i < 3; ++i) {
        if (auto* mark = graphicsBtnsImageObjects[i]) mark->Owner().SetActive(static_cast<int>(i) == no);
    }
}

// Hides just this screen and activates no other, so it can be opened over different screens or
// scenes.
void SettingsScript::BackBtnClicked() {
    MenusManager::ClickSound(engine());
    Owner().SetActive(false);
}

void SettingsScript::Describe(platform::TypeBuilder<SettingsScript>& t) {
    t.Field("_VolumeSlider", &SettingsScript::_VolumeSlider);
    t.Field("_MusicVolumeSlider", &SettingsScript::_MusicVolumeSlider);
    t.Field("_EffectsVolumeSlider", &SettingsScript::_EffectsVolumeSlider);
    t.Field("_VoicesVolumeSlider", &SettingsScript::_VoicesVolumeSlider);
    t.Field("graphicsBtnsImageObjects", &SettingsScript::graphicsBtnsImageObjects);
    t.Field("musicBtnImage", &SettingsScript::musicBtnImage);
    t.Field("soundBtnImage", &SettingsScript::soundBtnImage);
    t.Field("musicStateText", &SettingsScript::musicStateText);
    t.Field("soundStateText", &SettingsScript::soundStateText);
    t.Method<&SettingsScript::UpdateVolume>("UpdateVolume");
    t.Method<&SettingsScript::MusicBtnClicked>("MusicBtnClicked");
    t.Method<&SettingsScript::SoundBtnClicked>("SoundBtnClicked");
    t.Method<&SettingsScript::SetGraphicSettings>("SetGraphicSettings");
    t.Method<&SettingsScript::RefreshGraphicsUI>("RefreshGraphicsUI");
    t.Method<&SettingsScript::RefreshSwitches>("RefreshSwitches");
    t.Method<&SettingsScript::BackBtnClicked>("BackBtnClicked");
}

}  // namespace game
