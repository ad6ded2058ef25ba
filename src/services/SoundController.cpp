#include "services/SoundController.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"

namespace game {

SoundController* SoundController::instance(const platform::Engine& engine) {
    return engine.published().Get<SoundController>();
}

bool SoundController::SoundOn() {
    return PrefsHandler::GetBool(PrefsHandler::soundString);
}
bool SoundController::MusicOn() {
    return PrefsHandler::GetBool(PrefsHandler::musicString);
}

void SoundController::Awake() {
    // Only the first controller wakes: the engine keeps one survivor per type.
    engine().published().Publish(*this);
}

void SoundController::OnDestroy() {
    engine().published().Withdraw(*this);
}

void SoundController::PlayBtnClickSound() {
    if (!SoundOn() || !_soundAudioSource) return;
    // Playing with a missing clip plays nothing, and still cuts the effect in progress off.
    _soundAudioSource->clip = btnClickSound;
    _soundAudioSource->Play();
}

void SoundController::PlayEffect(const platform::AssetRef<platform::AudioClip>& clip) {
    if (!SoundOn() || !_soundAudioSource) return;
    // A running effect keeps its clip and starts over; this is how a jingle outlasts chimes.
    if (!_soundAudioSource->isPlaying()) _soundAudioSource->clip = clip;
    _soundAudioSource->Play();
}

void SoundController::PlayGameCompleteSound() {
    PlayEffect(gameCompleteSound);
}
void SoundController::PlayGameOverSound() {
    PlayEffect(gameOverSound);
}
void SoundController::PlayBuySound() {
    PlayEffect(buySound);
}
void SoundController::PlayPickUpSound() {
    PlayEffect(pickUpSound);
}

void SoundController::PlayMusic(platform::AudioSource* source,
                                const platform::AssetRef<platform::AudioClip>& clip) {
    if (!MusicOn() || !source) return;
    source->clip = clip;
    if (!source->isPlaying()) source->Play();
}

void SoundController::StopMusic(platform::AudioSource* source) {
    if (!source) return;
    source->clip = {};
    source->Stop();
}

void SoundController::PlayMainMenuBackgroundMusic() {
    PlayMusic(_bgAudioSource, mainMenuBackgroundMusic);
}
void SoundController::MuteMainMenuBackgroundMusic() {
    StopMusic(_bgAudioSource);
}
void SoundController::PlayGamePlayBackgroundMusic() {
    PlayMusic(_gamePlayBgAudioSource, gamePlayBackgroundMusic);
}
void SoundController::MuteGamePlayBackgroundMusic() {
    StopMusic(_gamePlayBgAudioSource);
}

void SoundController::MuteSound() {
    if (_soundAudioSource) _soundAudioSource->Stop();
}

void SoundController::SetSound(bool value) {
    PrefsHandler::SetBool(PrefsHandler::soundString, value);
}
void SoundController::SetMusic(bool value) {
    PrefsHandler::SetBool(PrefsHandler::musicString, value);
}

void SoundController::Describe(platform::TypeBuilder<SoundController>& t) {
    t.Field("btnClickSound", &SoundController::btnClickSound);
    t.Field("mainMenuBackgroundMusic", &SoundController::mainMenuBackgroundMusic);
    t.Field("gamePlayBackgroundMusic", &SoundController::gamePlayBackgroundMusic);
    t.Field("gameCompleteSound", &SoundController::gameCompleteSound);
    t.Field("gameOverSound", &SoundController::gameOverSound);
    t.Field("pickUpSound", &SoundController::pickUpSound);
    t.Field("buySound", &SoundController::buySound);
    t.Field("_soundAudioSource", &SoundController::_soundAudioSource);
    t.Field("_extraSoundAudioSource", &SoundController::_extraSoundAudioSource);
    t.Field("_bgAudioSource", &SoundController::_bgAudioSource);
    t.Field("_gamePlayBgAudioSource", &SoundController::_gamePlayBgAudioSource);
    t.Method<&SoundController::PlayBtnClickSound>("PlayBtnClickSound");
    t.Method<&SoundController::PlayGameCompleteSound>("PlayGameCompleteSound");
    t.Method<&SoundController::PlayGameOverSound>("PlayGameOverSound");
    t.Method<&SoundController::PlayBuySound>("PlayBuySound");
    t.Method<&SoundController::PlayPickUpSound>("PlayPickUpSound");
    t.Method<&SoundController::PlayMainMenuBackgroundMusic>("PlayMainMenuBackgroundMusic");
    t.Method<&SoundController::MuteMainMenuBackgroundMusic>("MuteMainMenuBackgroundMusic");
    t.Method<&SoundController::PlayGamePlayBackgroundMusic>("PlayGamePlayBackgroundMusic");
    t.Method<&SoundController::MuteGamePlayBackgroundMusic>("MuteGamePlayBackgroundMusic");
    t.Method<&SoundController::MuteSound>("MuteSound");
    t.Method<&SoundController::SetSound>("SetSound");
    t.Method<&SoundController::SetMusic>("SetMusic");
}

}  // namespace game
