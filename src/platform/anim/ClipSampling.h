#pragma once
// Keyframe sampling of one clip curve. Always inlined: it is the innermost loop of every animator
// frame, and a quaternion returned from a call costs a stall (see Slerp).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "anim/AnimatorController.h"

namespace platform {

// Spherical interpolation the short way round. Always inlined into the sampling loops: a
// quaternion returned from a call comes back in two register halves put together through memory,
// and the load that reads it whole then waits for every store before it to reach the cache.
[[gnu::always_inline]] inline Quat Slerp(const Quat& x, const Quat& y, float a) {
    float c = x.w * y.w + x.x * y.x + x.y * y.y + x.z * y.z;
    const float sign = c < 0 ? -1.0f : 1.0f;
    c *= sign;
    float kx = 1.0f - a, ky = a * sign;
    // Nearly the same rotation: the straight blend, as the sines would divide by almost zero.
    if (c <= 1.0f - std::numeric_limits<float>::epsilon()) {
        // sin((1 - a)θ) = sin θ cos aθ - cos θ sin aθ, and sin θ = √((1 - c)(1 + c)) (1 - c is exact
        // here): one sine and cosine of one angle instead of three sines.
        const float angle = std::acos(c);
        const float inv = 1.0f / std::sqrt((1.0f - c) * (1.0f + c));
        const float sinPart = std::sin(a * angle);
        const float cosPart = std::cos(a * angle);
        kx = cosPart - c * sinPart * inv;
        ky = sinPart * inv * sign;
    }
    return {x.w * kx + y.w * ky, x.x * kx + y.x * ky, x.y * kx + y.y * ky, x.z * kx + y.z * ky};
}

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

// FindSpan starting from where the last search of this curve ended: an animator plays its clips
// forward, so the span is nearly always the one it was or the next, and the scan then stops at
// once instead of walking from the first key (a walk whose length differs from character to
// character, which the branch predictor cannot follow). Gives what FindSpan gives.
inline KeySpan FindSpanFrom(const std::vector<float>& times, float time, std::uint32_t& cursor) {
    const std::size_t n = times.size();
    if (n < 2 || time <= times[0]) return {0, 0};
    if (time >= times[n - 1]) return {n - 1, 0};
    std::size_t i = cursor;
    if (i < 1 || i >= n || times[i - 1] > time) i = 1;
    while (times[i] <= time) ++i;
    cursor = static_cast<std::uint32_t>(i);
    const float t0 = times[i - 1];
    const float span = times[i] - t0;
    return {i - 1, span > 0 ? (time - t0) / span : 0};
}

[[gnu::always_inline]] inline Vec3 SamplePosition(const ClipCurve& c, float time) {
    const KeySpan s = FindSpan(c.times, time);
    if (s.fraction == 0) return c.positions[s.at];
    return glm::mix(c.positions[s.at], c.positions[s.at + 1], s.fraction);
}

[[gnu::always_inline]] inline Vec3 SampleScale(const ClipCurve& c, float time) {
    const KeySpan s = FindSpan(c.times, time);
    if (s.fraction == 0) return c.scales[s.at];
    return glm::mix(c.scales[s.at], c.scales[s.at + 1], s.fraction);
}

[[gnu::always_inline]] inline Quat SampleRotation(const ClipCurve& c, float time) {
    const KeySpan s = FindSpan(c.times, time);
    if (s.fraction == 0) return c.rotations[s.at];
    return Slerp(c.rotations[s.at], c.rotations[s.at + 1], s.fraction);
}

[[gnu::always_inline]] inline Vec3 SamplePositionFrom(const ClipCurve& c, float time, std::uint32_t& cursor) {
    const KeySpan s = FindSpanFrom(c.times, time, cursor);
    if (s.fraction == 0) return c.positions[s.at];
    return glm::mix(c.positions[s.at], c.positions[s.at + 1], s.fraction);
}

[[gnu::always_inline]] inline Vec3 SampleScaleFrom(const ClipCurve& c, float time, std::uint32_t& cursor) {
    const KeySpan s = FindSpanFrom(c.times, time, cursor);
    if (s.fraction == 0) return c.scales[s.at];
    return glm::mix(c.scales[s.at], c.scales[s.at + 1], s.fraction);
}

[[gnu::always_inline]] inline Quat SampleRotationFrom(const ClipCurve& c, float time, std::uint32_t& cursor) {
    const KeySpan s = FindSpanFrom(c.times, time, cursor);
    if (s.fraction == 0) return c.rotations[s.at];
    return Slerp(c.rotations[s.at], c.rotations[s.at + 1], s.fraction);
}

// The time within the clip a state's time plays: looping clips wrap, others hold their end.
inline float ClipTime(const AnimationClip& clip, float stateTime) {
    if (!clip.loop) return std::min(stateTime, clip.length);
    const float t = std::fmod(stateTime, clip.length);
    return t < 0 ? t + clip.length : t;
}

}  // namespace platform
