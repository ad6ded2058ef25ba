#pragma once

namespace platform {

// The engine's listener: pausing it silences every audio source; volume scales them all.
class AudioListener {
  public:
    bool paused() const { return paused_; }
    void SetPaused(bool value) { paused_ = value; }
    float volume() const { return volume_; }
    // Kept within 0..1; a value that is no number at all leaves full volume.
    void SetVolume(float value) {
        volume_ = value != value ? 1.0f : (value < 0 ? 0 : (value > 1 ? 1 : value));
    }

  private:
    bool paused_ = false;
    float volume_ = 1.0f;
};

}  // namespace platform
