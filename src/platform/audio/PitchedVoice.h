#pragma once
// A clip of interleaved 16-bit samples played at a rate that may change while it plays: a pitch of
// 2 runs through it twice as fast (an octave up), 0.5 half as fast. Samples between two frames are
// interpolated linearly. The sound device's thread renders it while the game sets the pitch, so
// the pitch is the one value both sides touch.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {

class PitchedVoice {
  public:
    // `samples` holds `frames` frames of `channels` samples each and must outlive the voice.
    PitchedVoice(const std::int16_t* samples, std::size_t frames, int channels, bool loop);

    void SetPitch(float pitch) { pitch_.store(pitch > 0 ? pitch : 1.0f, std::memory_order_relaxed); }
    float pitch() const { return pitch_.load(std::memory_order_relaxed); }

    // Writes the next `frames` frames into `out`. A looping clip runs on from its start; one that
    // does not loop is silence once it is over.
    void Render(std::int16_t* out, std::size_t frames);
    // A clip that does not loop has been played to its end.
    bool finished() const { return finished_.load(std::memory_order_relaxed); }
    int channels() const { return channels_; }

  private:
    float SampleAt(std::size_t frame, int channel) const;

    const std::int16_t* samples_;
    std::size_t frames_;
    int channels_;
    bool loop_;
    double cursor_ = 0;  // in frames of the clip; touched by the rendering thread only
    std::atomic<float> pitch_{1.0f};
    std::atomic<bool> finished_{false};
};

}  // namespace platform
