#pragma once

namespace platform {

// The process-wide listener: pausing it silences every audio source; volume scales them all.
class AudioListener {
  public:
    static bool paused() { return State().paused; }
    static void SetPaused(bool value) { State().paused = value; }
    static float volume() { return State().volume; }
    static void SetVolume(float value) { State().volume = value < 0 ? 0 : (value > 1 ? 1 : value); }
    static void Reset() { State() = {}; }

  private:
    struct Values {
        bool paused = false;
        float volume = 1.0f;
    };
    static Values& State() {
        static Values v;
        return v;
    }
};

}  // namespace platform
