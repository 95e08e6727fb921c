/*
 * Stores keyframes and computes a value between them. evaluate() puts the keys in time order if
 * needed, answers times outside the range from the end keys, and passes the two keys around any
 * other time to hermite(). The linear and easeInOut builders differ only in the tangents they give
 * their two keys.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace engine {
namespace {

bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Needs b later than a, or dt would be zero; evaluate() picks its keys so. Tangents are slopes, so
// dt scales them to the segment. For a line from 0 to 10 over 2 seconds, slope 5, time 1 gives s =
// 0.5 and 0 + 1.25 + 5 - 1.25 = 5.
float hermite(const Keyframe& a, const Keyframe& b, float time) {
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace

void Keyframe::describe(RecordBuilder<Keyframe>& r) {
    r.field("time", &Keyframe::time)
        .field("value", &Keyframe::value)
        .field("inTangent", &Keyframe::inTangent)
        .field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::describe(RecordBuilder<AnimationCurve>& r) { r.field("keys", &AnimationCurve::keys); }

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time have no slope, so 0 avoids a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::addKey(Keyframe key) {
    // The binary search expects keys already in time order.
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key, earlier), key);
}

float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0;
    // Curves have a handful of keys, so an unordered list is simply sorted on the way.
    std::vector<Keyframe> sorted;
    const std::vector<Keyframe>* k = &keys;
    if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
        sorted = keys;
        // Stable, so keys with equal times keep their listed order and the later one starts the
        // segment that follows.
        std::stable_sort(sorted.begin(), sorted.end(), earlier);
        k = &sorted;
    }
    // NaN compares false with everything and would slip past both range checks, so it gets the
    // first key's value.
    if (std::isnan(time) || time <= k->front().time) return k->front().value;
    if (time >= k->back().time) return k->back().value;
    Keyframe probe;
    probe.time = time;
    // The time is now strictly between the first and last keys, so next is neither the beginning
    // nor the end, and it is later than the key before it.
    const auto next = std::upper_bound(k->begin(), k->end(), probe, earlier);
    return hermite(*(next - 1), *next, time);
}

} // namespace engine
