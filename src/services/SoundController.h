#pragma once
#include "audio/AudioClip.h"
#include "core/Component.h"
#include "reflect/Authored.h"

namespace platform {
class Engine;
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
    void MuteSound();

    void SetSound(bool value);
    void SetMusic(bool value);
    static bool SoundOn();
    static bool MusicOn();

    void Awake() override;
    void OnDestroy() override;

    static void Describe(platform::TypeBuilder<SoundController>& t);

  private:
    void PlayEffect(const platform::AssetRef<platform::AudioClip>& clip);
    static void PlayMusic(platform::AudioSource* source, const platform::AssetRef<platform::AudioClip>& clip);
    static void StopMusic(platform::AudioSource* source);
};

}  // namespace game
