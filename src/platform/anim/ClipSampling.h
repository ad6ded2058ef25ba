#pragma once
// Keyframe sampling of one clip curve. Inline: it is the innermost loop of every animator frame.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "anim/AnimatorController.h"

namespace platform {

// Where a curve is at `time`: the index of the key at or before it and the fraction toward the
// next. Before the first key and after the last the end keys hold.
struct KeySpan {
    std::size_t at = 0;
    float fraction = 0;
};

inline KeySpan FindSpan(const std::vector<float>& times, float time) {
    const std::size_t n = times.size();
    if (n < 2 || time <= times[0]) return {0, 0};
    if (time >= times[n - 1]) return {n - 1, 0};
    // Few keys per curve: a linear scan beats a binary search here.
    std::size_t i = 1;
    while (times[i] <= time) ++i;
    const float t0 = times[i - 1];
    const float span = times[i] - t0;
    return {i - 1, span > 0 ? (time - t0) / span : 0};
}

inline Vec3 SamplePosition(const ClipCurve& c, float time) {
    const KeySpan s = FindSpan(c.times, time);
    if (s.fraction == 0) return c.positions[s.at];
    return glm::mix(c.positions[s.at], c.positions[s.at + 1], s.fraction);
}

inline Quat SampleRotation(const ClipCurve& c, float time) {
    const KeySpan s = FindSpan(c.times, time);
    if (s.fraction == 0) return c.rotations[s.at];
    return glm::slerp(c.rotations[s.at], c.rotations[s.at + 1], s.fraction);
}

// The time within the clip a state's time plays: looping clips wrap, others hold their end.
inline float ClipTime(const AnimationClip& clip, float stateTime) {
    if (!clip.loop) return std::min(stateTime, clip.length);
    const float t = std::fmod(stateTime, clip.length);
    return t < 0 ? t + clip.length : t;
}

}  // namespace platform
