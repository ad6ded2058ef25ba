#pragma once
#include <array>

#include "audio/AudioSource.h"

namespace platform {

// The engine's listener: pausing it silences every audio source; volume scales them all, and each
// bus's volume scales the sources on it. How the sound device mixes (ducking, fades, how many
// voices at once) is set here too; none of it changes how long anything plays.
class AudioListener {
  public:
    bool paused() const { return paused_; }
    void SetPaused(bool value) { paused_ = value; }
    float volume() const { return volume_; }
    // Kept within 0..1; a value that is no number at all leaves full volume.
    void SetVolume(float value) { volume_ = Clamped(value); }
    float busVolume(AudioSource::Bus bus) const { return buses_[Index(bus)]; }
    void SetBusVolume(AudioSource::Bus bus, float value) { buses_[Index(bus)] = Clamped(value); }

    // While a voiced line plays, music and effects fall to `duckGain` over `duckSeconds` and
    // come back over `unduckSeconds` after it.
    float duckGain = 0.3f;
    float duckSeconds = 0.15f;
    float unduckSeconds = 0.8f;
    // Music fades in and out over this long when it starts, stops or changes piece.
    float musicFadeSeconds = 1.5f;
    // Sounds heard at once at most; past it the quietest are dropped.
    int maxVoices = 24;

  private:
    static float Clamped(float value) {
        return value != value ? 1.0f : (value < 0 ? 0 : (value > 1 ? 1 : value));
    }
    static std::size_t Index(AudioSource::Bus bus) { return static_cast<std::size_t>(bus); }

    bool paused_ = false;
    float volume_ = 1.0f;
    std::array<float, 3> buses_{1.0f, 1.0f, 1.0f};
};

}  // namespace platform
