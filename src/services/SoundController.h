#pragma once
#include "audio/AudioClip.h"
#include "core/Component.h"
#include "reflect/Authored.h"

namespace platform {
class Engine;
class AudioListener;
class AudioSource;
}  // namespace platform

namespace game {

// The one global player of music and sound effects. It obeys the stored "Sound" and "Music"
// options. Callers reach it through `instance` and skip the sound when there is none.
class SoundController : public platform::Component {
  public:
    static constexpr bool kSurvivesSceneLoads = true;
    // The live one in `engine`'s world; nullptr when there is none.
    static SoundController* instance(const platform::Engine& engine);

    platform::AssetRef<platform::AudioClip> btnClickSound;
    platform::AssetRef<platform::AudioClip> mainMenuBackgroundMusic;
    platform::AssetRef<platform::AudioClip> gamePlayBackgroundMusic;
    platform::AssetRef<platform::AudioClip> gameCompleteSound;
    platform::AssetRef<platform::AudioClip> gameOverSound;
    platform::AssetRef<platform::AudioClip> pickUpSound;
    platform::AssetRef<platform::AudioClip> buySound;
    // The pieces the gameplay music source changes to (each fades over the one before): the
    // Fight Club's, the mini-games', a timed level's last seconds, the graduation and credits.
    platform::AssetRef<platform::AudioClip> fightClubBackgroundMusic;
    platform::AssetRef<platform::AudioClip> miniGameBackgroundMusic;
    platform::AssetRef<platform::AudioClip> tensionMusic;
    platform::AssetRef<platform::AudioClip> graduationMusic;
    platform::AudioSource* _soundAudioSource = nullptr;
    platform::AudioSource* _extraSoundAudioSource = nullptr;  // authored, unused
    platform::AudioSource* _bgAudioSource = nullptr;
    platform::AudioSource* _gamePlayBgAudioSource = nullptr;

    // A click cuts off any effect in progress.
    void PlayBtnClickSound();
    // These never cut an effect off: while one plays, it restarts instead of changing clip.
    void PlayGameCompleteSound();
    void PlayGameOverSound();
    void PlayBuySound();
    void PlayPickUpSound();

    void PlayMainMenuBackgroundMusic();
    void MuteMainMenuBackgroundMusic();
    void PlayGamePlayBackgroundMusic();
    void MuteGamePlayBackgroundMusic();
    // The gameplay music source plays another piece (when "Music" is on): nothing changes when it
    // already plays that piece; a missing piece leaves the one playing. Back to the campus with
    // PlayGamePlayBackgroundMusic's piece by PlayCampusMusic.
    void PlayFightClubBackgroundMusic();
    void PlayMiniGameMusic();
    // The mini-games' piece gives way to the campus's; any other piece, or none, is left alone
    // (a level that ended has stopped its music, and a closing screen must not start it again).
    void EndMiniGameMusic();
    void PlayTensionMusic();
    void PlayGraduationMusic();
    void PlayCampusMusic();
    void MuteSound();

    void SetSound(bool value);
    void SetMusic(bool value);
    static bool SoundOn();
    static bool MusicOn();
    // The stored music, effects and voices volumes, onto the listener (the game's start).
    static void ApplyStoredVolumes(platform::AudioListener& listener);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(platform::TypeBuilder<SoundController>& t);

  private:
    void PlayEffect(const platform::AssetRef<platform::AudioClip>& clip);
    static void PlayMusic(platform::AudioSource* source, const platform::AssetRef<platform::AudioClip>& clip);
    void ChangeGamePlayPiece(const platform::AssetRef<platform::AudioClip>& clip);
    static void StopMusic(platform::AudioSource* source);
};

}  // namespace game
