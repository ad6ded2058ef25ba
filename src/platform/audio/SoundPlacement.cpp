/*
 * Works out a source's loudness from its distance and its left and right gains from its direction.
 * The two results are independent, and neither function keeps state.
 */
#include "audio/SoundPlacement.h"

#include <algorithm>
#include <cmath>

namespace platform {

float SoundPlacement::Attenuation(const std::vector<AudioSource::RolloffPoint>& curve, float distance) {
    if (curve.empty()) return 1.0f;
    if (distance <= curve.front().distance) return std::max(curve.front().gain, 0.0f);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const auto& a = curve[i - 1];
        const auto& b = curve[i];
        // Takes the first segment ending at or beyond the distance, so points must be in ascending
        // order. Between 10 m at 0.5 and 40 m at 0, 25 m gives 0.25.
        if (distance > b.distance) continue;
        const float span = b.distance - a.distance;
        const float t = span > 0 ? (distance - a.distance) / span : 1.0f;
        return std::max(a.gain + (b.gain - a.gain) * t, 0.0f);
    }
    return std::max(curve.back().gain, 0.0f);
}

SoundPlacement::Gains SoundPlacement::Pan(const Vec3& listener, const Vec3& listenerRight,
                                          const Vec3& source) {
    const Vec3 to = source - listener;
    const float length = glm::length(to);
    const float rightLength = glm::length(listenerRight);
    // Too short a vector has no usable direction, so both ears stay at full gain; the negated
    // tests also catch NaN.
    if (!(length > 1e-4f) || !(rightLength > 1e-4f)) return {};
    const float side = std::clamp(glm::dot(to / length, listenerRight / rightLength), -1.0f, 1.0f);
    Gains g;
    if (side > 0) g.left = 1.0f - (1.0f - kFarEar) * side;
    if (side < 0) g.right = 1.0f + (1.0f - kFarEar) * side;
    return g;
}

}  // namespace platform
