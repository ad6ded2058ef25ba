#pragma once
// Quaternion products for the animator's per-bone loops, always inlined: a quaternion or vector
// returned from a call comes back in two register halves that are put together through memory,
// and the whole-value load that follows stalls on it. These run for every bone of every character.
#include "core/Math.h"

namespace platform::pose_math {

[[gnu::always_inline]] inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

[[gnu::always_inline]] inline float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// q · v · q⁻¹ for a unit q, in the cross-product form.
[[gnu::always_inline]] inline Vec3 Rotate(const Quat& q, const Vec3& v) {
    const Vec3 u(q.x, q.y, q.z);
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

[[gnu::always_inline]] inline Quat Mul(const Quat& a, const Quat& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z, a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x};
}

// conjugate(a) · b: the turn from frame a to frame b, for unit a.
[[gnu::always_inline]] inline Quat MulConj(const Quat& a, const Quat& b) {
    return Mul(Quat(a.w, -a.x, -a.y, -a.z), b);
}

}  // namespace platform::pose_math
