#include "audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr float kSampleScale = 1.0f / 32768.0f;

// Adds `run` stereo frames of `p` into `o` at steady gains (already on the float scale). In blocks
// of a fixed length, which the compiler turns into vector code at any optimisation level.
void AddStereo(float* o, const std::int16_t* p, std::size_t run, float left, float right) {
    constexpr std::size_t kBlock = 8;
    std::size_t i = 0;
    for (; i + kBlock <= run; i += kBlock) {
        float* ob = o + 2 * i;
        const std::int16_t* pb = p + 2 * i;
        for (std::size_t k = 0; k < 2 * kBlock; k += 2) {
            ob[k] += static_cast<float>(pb[k]) * left;
            ob[k + 1] += static_cast<float>(pb[k + 1]) * right;
        }
    }
    for (; i < run; ++i) {
        o[2 * i] += static_cast<float>(p[2 * i]) * left;
        o[2 * i + 1] += static_cast<float>(p[2 * i + 1]) * right;
    }
}

// The same with gains moving by `dl`, `dr` a frame (a fade, a duck, a turn of the listener): in
// steps of 32 frames (under a millisecond), each at the gain of its middle, too short to be heard
// as steps and each as fast as a steady run.
void AddStereoRamp(float* o, const std::int16_t* p, std::size_t run, float left, float right, float dl,
                   float dr) {
    constexpr std::size_t kStep = 32;
    for (std::size_t i = 0; i < run; i += kStep) {
        const std::size_t n = std::min(kStep, run - i);
        const float middle = static_cast<float>(i) + static_cast<float>(n) * 0.5f;
        AddStereo(o + 2 * i, p + 2 * i, n, left + dl * middle, right + dr * middle);
    }
}

// Not a pitch (0, negative, not a number) plays the clip as recorded.
VoiceMixer::Steer Checked(VoiceMixer::Steer steer) {
    if (!(steer.pitch > 0)) steer.pitch = 1.0f;
    return steer;
}

bool Valid(const VoiceMixer::Clip& clip) {
    return clip.samples && clip.frames > 0 && (clip.channels == 1 || clip.channels == 2);
}
}  // namespace

VoiceMixer::VoiceMixer(int voices) : voices_(static_cast<std::size_t>(std::max(voices, 0))) {}

int VoiceMixer::Start(const Clip& clip, bool loop, const Steer& steer, double from) {
    if (!Valid(clip)) return -1;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.playing) continue;
        v.clip = clip;
        v.loop = loop;
        v.playing = true;
        const auto frames = static_cast<double>(clip.frames);
        v.cursor = loop ? std::fmod(std::max(from, 0.0), frames) : std::clamp(from, 0.0, frames);
        v.target = Checked(steer);
        // A clip heard from its start starts at once; one taken up partway rises over the first
        // mix, so it does not click in.
        v.left = v.cursor > 0 ? 0.0f : steer.left;
        v.right = v.cursor > 0 ? 0.0f : steer.right;
        return static_cast<int>(i);
    }
    return -1;
}

void VoiceMixer::Set(int voice, const Steer& steer) {
    if (voice < 0 || voice >= capacity()) return;
    voices_[static_cast<std::size_t>(voice)].target = Checked(steer);
}

void VoiceMixer::Stop(int voice) {
    if (voice < 0 || voice >= capacity()) return;
    voices_[static_cast<std::size_t>(voice)].playing = false;
}

bool VoiceMixer::Playing(int voice) const {
    return voice >= 0 && voice < capacity() && voices_[static_cast<std::size_t>(voice)].playing;
}

VoiceMixer::Steer VoiceMixer::Heard(int voice) const {
    if (!Playing(voice)) return {};
    return voices_[static_cast<std::size_t>(voice)].target;
}

double VoiceMixer::Cursor(int voice) const {
    return Playing(voice) ? voices_[static_cast<std::size_t>(voice)].cursor : 0.0;
}

void VoiceMixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    if (frames == 0) return;
    const float perFrame = 1.0f / static_cast<float>(frames);
    for (Voice& v : voices_) {
        if (!v.playing || v.target.paused) continue;
        const float dl = (v.target.left - v.left) * perFrame;
        const float dr = (v.target.right - v.right) * perFrame;
        MixVoice(v, out, frames, dl, dr);
        v.left = v.target.left;
        v.right = v.target.right;
    }
}

void VoiceMixer::MixVoice(Voice& v, float* out, std::size_t frames, float dl, float dr) {
    const std::int16_t* s = v.clip.samples;
    const std::size_t length = v.clip.frames;
    const bool stereo = v.clip.channels == 2;
    float gl = v.left;
    float gr = v.right;
    std::size_t done = 0;
    if (v.target.pitch == 1.0f && v.cursor == std::floor(v.cursor)) {
        // As recorded: straight runs of frames up to the clip's end, where a loop wraps.
        auto at = static_cast<std::size_t>(v.cursor);
        while (done < frames) {
            if (at >= length) {
                if (!v.loop) break;
                at = 0;
            }
            const std::size_t run = std::min(frames - done, length - at);
            float* o = out + done * 2;
            // Gains as a start plus a step times the frame, not a running sum, so the loops vectorise.
            const float l0 = gl * kSampleScale, r0 = gr * kSampleScale;
            const float sl = dl * kSampleScale, sr = dr * kSampleScale;
            if (stereo) {
                const std::int16_t* p = s + at * 2;
                if (sl == 0.0f && sr == 0.0f) {
                    AddStereo(o, p, run, l0, r0);
                } else {
                    AddStereoRamp(o, p, run, l0, r0, sl, sr);
                }
            } else {
                const std::int16_t* p = s + at;
                for (std::size_t i = 0; i < run; ++i) {
                    const auto f = static_cast<float>(i);
                    const auto x = static_cast<float>(p[i]);
                    o[2 * i] += x * (l0 + sl * f);
                    o[2 * i + 1] += x * (r0 + sr * f);
                }
            }
            gl += dl * static_cast<float>(run);
            gr += dr * static_cast<float>(run);
            at += run;
            done += run;
        }
        v.cursor = static_cast<double>(at);
    } else {
        // Faster or slower: each frame is read between two of the clip's, linearly.
        const double step = v.target.pitch;
        const auto last = static_cast<double>(length);
        double c = v.cursor;
        const int ch = v.clip.channels;
        for (; done < frames; ++done) {
            if (c >= last) {
                if (!v.loop) break;
                c = std::fmod(c, last);
            }
            const auto i0 = static_cast<std::size_t>(c);
            // Past the last frame a loop reads its first again; a clip that ends, silence.
            const bool wraps = i0 + 1 >= length;
            const std::size_t i1 = wraps ? 0 : i0 + 1;
            const float past = wraps && !v.loop ? 0.0f : 1.0f;
            const auto t = static_cast<float>(c - static_cast<double>(i0));
            const auto a0 = static_cast<float>(s[i0 * ch]);
            const auto a1 = static_cast<float>(s[i1 * ch]) * past;
            const float l = (a0 + (a1 - a0) * t) * kSampleScale;
            float r = l;
            if (stereo) {
                const auto b0 = static_cast<float>(s[i0 * 2 + 1]);
                const auto b1 = static_cast<float>(s[i1 * 2 + 1]) * past;
                r = (b0 + (b1 - b0) * t) * kSampleScale;
            }
            out[done * 2] += l * gl;
            out[done * 2 + 1] += r * gr;
            gl += dl;
            gr += dr;
            c += step;
        }
        v.cursor = c;
    }
    // A clip that does not loop gives its voice back at its end.
    if (done < frames) v.playing = false;
}

}  // namespace platform
