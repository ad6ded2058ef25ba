/*
 * Plays effects through one audio source and music through two, one for the main menu and one for
 * gameplay. The play methods read the stored sound or music option at the call, so a request made
 * while it is off is dropped, not kept for later. Effects other than the button click share
 * PlayEffect. Menu and gameplay music start through PlayMusic, while later changes of the gameplay
 * piece go through ChangeGamePlayPiece, which decides by the clip the source holds at that moment.
 */
#include "services/SoundController.h"

#include "audio/AudioListener.h"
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
    ApplyStoredVolumes(engine().audio());
}

// Static and handed its listener, so it needs no live controller; calling it again rereads the
// stored values.
void SoundController::ApplyStoredVolumes(platform::AudioListener& listener) {
    using Bus = platform::AudioSource::Bus;
    listener.SetBusVolume(Bus::Music, PrefsHandler::GetVolume(PrefsHandler::musicVolumeString));
    listener.SetBusVolume(Bus::Effects, PrefsHandler::GetVolume(PrefsHandler::effectsVolumeString));
    listener.SetBusVolume(Bus::Voices, PrefsHandler::GetVolume(PrefsHandler::voicesVolumeString));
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
    // For example, PlayPickUpSound during the game complete jingle replays the jingle, and the
    // pick-up sound is not queued.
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

// The clip is assigned even to a source that is playing, but Play is called only on one that is
// not, so a repeated call does not start the music over. Unlike ChangeGamePlayPiece, this does not
// refuse an empty clip.
void SoundController::PlayMusic(platform::AudioSource* source,
                                const platform::AssetRef<platform::AudioClip>& clip) {
    if (!MusicOn() || !source) return;
    source->clip = clip;
    if (!source->isPlaying()) source->Play();
}

// Does not look at the music option, so music can still be stopped after the option has been
// turned off.
void SoundController::StopMusic(platform::AudioSource* source) {
    if (!source) return;
    // Emptying the clip also makes the source forget its piece, so a later EndMiniGameMusic finds
    // no match and does not bring the campus music back.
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

void SoundController::ChangeGamePlayPiece(const platform::AssetRef<platform::AudioClip>& clip) {
    platform::AudioSource* source = _gamePlayBgAudioSource;
    if (!MusicOn() || !source || !clip) return;
    // Both tests count: the same clip on a stopped source must still be started, and another clip
    // on a playing source must be replaced.
    if (source->clip.get() == clip.get() && source->isPlaying()) return;
    source->clip = clip;
    source->Play();
}

void SoundController::PlayFightClubBackgroundMusic() {
    ChangeGamePlayPiece(fightClubBackgroundMusic);
}
void SoundController::PlayMiniGameMusic() {
    // A timed level's last seconds keep their own piece.
    const platform::AudioSource* source = _gamePlayBgAudioSource;
    // The piece is checked for being set before the comparison, because an unset one would equal
    // the empty clip of a stopped source.
    if (source && tensionMusic && source->clip.get() == tensionMusic.get() && source->isPlaying()) return;
    ChangeGamePlayPiece(miniGameBackgroundMusic);
}
void SoundController::EndMiniGameMusic() {
    const platform::AudioSource* source = _gamePlayBgAudioSource;
    if (!source || !miniGameBackgroundMusic || !source->isPlaying()) return;
    // If the tension piece took over during the mini-game, the clips differ here and it plays on.
    if (source->clip.get() == miniGameBackgroundMusic.get()) ChangeGamePlayPiece(gamePlayBackgroundMusic);
}
void SoundController::PlayTensionMusic() {
    ChangeGamePlayPiece(tensionMusic);
}
void SoundController::PlayGraduationMusic() {
    ChangeGamePlayPiece(graduationMusic);
}
// Calls Play even when another piece is running on the source, which PlayGamePlayBackgroundMusic
// does not.
void SoundController::PlayCampusMusic() {
    ChangeGamePlayPiece(gamePlayBackgroundMusic);
}

// The clip stays on the source, unlike in StopMusic; the next effect finds the source idle and
// puts its own clip there.
void SoundController::MuteSound() {
    if (_soundAudioSource) _soundAudioSource->Stop();
}

void SoundController::SetSound(bool value) {
    PrefsHandler::SetBool(PrefsHandler::soundString, value);
}
// Only stores the option. Music already playing goes on until a mute method is called, and turning
// the option on starts nothing until the next play request.
void SoundController::SetMusic(bool value) {
    PrefsHandler::SetBool(PrefsHandler::musicString, value);
}

// The registered names are separate strings, so renaming a member in the code does not rename it
// here.
void SoundController::Describe(platform::TypeBuilder<SoundController>& t) {
    t.Field("btnClickSound", &SoundController::btnClickSound);
    t.Field("mainMenuBackgroundMusic", &SoundController::mainMenuBackgroundMusic);
    t.Field("gamePlayBackgroundMusic", &SoundController::gamePlayBackgroundMusic);
    t.Field("gameCompleteSound", &SoundController::gameCompleteSound);
    t.Field("gameOverSound", &SoundController::gameOverSound);
    t.Field("pickUpSound", &SoundController::pickUpSound);
    t.Field("buySound", &SoundController::buySound);
    t.Field("fightClubBackgroundMusic", &SoundController::fightClubBackgroundMusic);
    t.Field("miniGameBackgroundMusic", &SoundController::miniGameBackgroundMusic);
    t.Field("tensionMusic", &SoundController::tensionMusic);
    t.Field("graduationMusic", &SoundController::graduationMusic);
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
    t.Method<&SoundController::PlayFightClubBackgroundMusic>("PlayFightClubBackgroundMusic");
    t.Method<&SoundController::PlayMiniGameMusic>("PlayMiniGameMusic");
    t.Method<&SoundController::EndMiniGameMusic>("EndMiniGameMusic");
    t.Method<&SoundController::PlayTensionMusic>("PlayTensionMusic");
    t.Method<&SoundController::PlayGraduationMusic>("PlayGraduationMusic");
    t.Method<&SoundController::PlayCampusMusic>("PlayCampusMusic");
    t.Method<&SoundController::MuteSound>("MuteSound");
    t.Method<&SoundController::SetSound>("SetSound");
    t.Method<&SoundController::SetMusic>("SetMusic");
}

}  // namespace game
