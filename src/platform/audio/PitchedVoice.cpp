/*
 * Resamples a clip by moving a fractional frame cursor on by the pitch for each output frame and
 * blending the two clip frames around it. Once `finished_` is set, the output is zeros.
 */
#include "audio/PitchedVoice.h"

#include <algorithm>
#include <cmath>

namespace platform {

PitchedVoice::PitchedVoice(const std::int16_t* samples, std::size_t frames, int channels, bool loop)
    : samples_(samples), frames_(frames), channels_(std::max(channels, 1)), loop_(loop) {
    // An empty clip starts out finished, which keeps Render from taking a remainder by zero.
    if (frames_ == 0) finished_.store(true, std::memory_order_relaxed);
}

// Past the end: the start again when looping, else silence.
float PitchedVoice::SampleAt(std::size_t frame, int channel) const {
    if (frame >= frames_) {
        if (!loop_) return 0.0f;
        frame %= frames_;
    }
    return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
}

void PitchedVoice::Render(std::int16_t* out, std::size_t frames) {
    const auto length = static_cast<double>(frames_);
    // Read once, so a new pitch takes effect from the next call.
    const double step = pitch();
    for (std::size_t f = 0; f < frames; ++f, out += channels_) {
        if (finished_.load(std::memory_order_relaxed)) {
            std::fill(out, out + channels_, std::int16_t{0});
            continue;
        }
        const auto at = static_cast<std::size_t>(cursor_);
        // At cursor 2.25, samples 100 and 200 blend to 125.
        const auto fraction = static_cast<float>(cursor_ - static_cast<double>(at));
        for (int c = 0; c < channels_; ++c) {
            const float a = SampleAt(at, c);
            const float b = SampleAt(at + 1, c);
            out[c] = static_cast<std::int16_t>(std::lround(a + (b - a) * fraction));
        }
        cursor_ += step;
        if (cursor_ >= length) {
            if (loop_) {
                // A remainder, not one subtraction, since a step may be longer than the whole
                // clip.
                cursor_ = std::fmod(cursor_, length);
            } else {
                finished_.store(true, std::memory_order_relaxed);
            }
        }
    }
}

}  // namespace platform
