#pragma once
// A curve of keyframes, evaluated by cubic Hermite interpolation between neighbouring keys and
// held at the first and last key's value outside them. Scene files hold curves as a list of keys.
#include <vector>

namespace engine {

template <typename R>
class RecordBuilder;

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per unit of time) arriving at and leaving the key. An infinite slope on
    // either side of a segment holds the left key's value across it (a step).
    float inTangent = 0;
    float outTangent = 0;

    static void describe(RecordBuilder<Keyframe>& record);
};

struct AnimationCurve {
    // In time order; keys a scene file gives out of order are still evaluated in time order.
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {}

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: a smooth start and stop.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    // Inserts a key after any key with the same time.
    void addKey(Keyframe key);
    // 0 for a curve without keys.
    float evaluate(float time) const;

    static void describe(RecordBuilder<AnimationCurve>& record);
};

} // namespace engine
