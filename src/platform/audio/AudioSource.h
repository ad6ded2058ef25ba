#pragma once
#include <string>

#include "audio/AudioClip.h"
#include "core/Component.h"
#include "reflect/Authored.h"

namespace platform {

// Plays a clip; it counts as playing while the clip's length of game time runs (forever when
// looping), so a time scale of 0 holds a sound where it is. One-shots play beside the clip.
class AudioSource : public Component {
  public:
    AssetRef<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void Play();
    void PlayOneShot(const AudioClip& oneShot);
    void Stop();
    void Pause();
    // Goes on from where Pause left the clip.
    void UnPause();
    bool isPlaying() const;
    // Seconds of the clip played so far (0 when stopped).
    float time() const;
    // The loudness heard: nothing when muted or the listener is paused.
    float EffectiveVolume() const;
    // The name of the last clip started by Play or PlayOneShot, for tests and the runner's log.
    const std::string& lastPlayedName() const { return lastPlayedName_; }

    void Awake() override;
    // A source on an object switched off falls silent.
    void OnDisable() override { Stop(); }
    static void Describe(TypeBuilder<AudioSource>& t);

  private:
    double startedAt_ = -1;  // game time of the last Play; < 0 when stopped
    float playingLength_ = 0;
    double pausedElapsed_ = -1;  // how far the clip had played when paused; < 0 when not paused
    double oneShotEndsAt_ = -1;
    std::string lastPlayedName_;
};

}  // namespace platform
