#pragma once
// Mixes a fixed number of playing clips into one stereo stream. Every voice is made when the mixer
// is, so starting, changing and mixing voices never allocates: the sound device's thread may call
// Mix while the game's thread, holding the device's lock, starts and steers voices between calls.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class VoiceMixer {
  public:
    // What a voice plays: `frames` frames of `channels` interleaved 16-bit samples (1 or 2), which
    // must outlive the voice.
    struct Clip {
        const std::int16_t* samples = nullptr;
        std::size_t frames = 0;
        int channels = 1;
    };
    // How a voice is heard: a gain per output channel, how fast it runs through its clip (2 is an
    // octave up), and whether it is held where it is.
    struct Steer {
        float left = 0;
        float right = 0;
        float pitch = 1;
        bool paused = false;
    };

    explicit VoiceMixer(int voices);

    int capacity() const { return static_cast<int>(voices_.size()); }
    // A free voice playing `clip` from frame `from` (taken up partway, it rises from silence over
    // the next mix); -1 when every voice is taken.
    int Start(const Clip& clip, bool loop, const Steer& steer, double from = 0);
    // Gains move to the new values across the next mix, so a change never clicks.
    void Set(int voice, const Steer& steer);
    void Stop(int voice);
    // The voice plays (it may be paused); a clip that does not loop frees its voice at its end.
    bool Playing(int voice) const;
    Steer Heard(int voice) const;
    // Frames of the clip played so far.
    double Cursor(int voice) const;

    // Writes `frames` stereo frames (left, right) into `out`, which holds 2 × frames floats.
    void Mix(float* out, std::size_t frames);

  private:
    struct Voice {
        Clip clip;
        bool loop = false;
        bool playing = false;
        double cursor = 0;
        Steer target;
        float left = 0;  // the gains reached at the end of the last mix
        float right = 0;
    };
    // Adds `frames` frames of `v` into `out`, its gains moving by `dl`, `dr` a frame.
    static void MixVoice(Voice& v, float* out, std::size_t frames, float dl, float dr);

    std::vector<Voice> voices_;
};

}  // namespace platform
