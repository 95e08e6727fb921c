#pragma once
// Ease codes: how a tween's progress (0..1 in time) maps to its progress in value.
//
//   0 linear          1-3 sine         4-6 quadratic    7-9 cubic       10-12 quartic
//   13-15 quintic     16-18 exponential 19-21 circular  22-24 elastic   25-27 back
//   28-30 bounce      31 a curve given with the tween   32-34 strong
// Each family is in, out, in-out in that order. "Strong" is the classic name of the quintic
// family, so 32-34 evaluate exactly as 13-15.
//
// The equations are Robert Penner's. Most come from tweeny; elastic is written here because
// tweeny snaps to the end once progress passes 0.999, which the classic equation does not.
// Every code maps 0 to exactly 0 and 1 to exactly 1 (except a curve, which says its own ends):
// the classic exponential equations need that guard and tweeny's lack it.
#include <memory>

namespace engine {

class AnimationCurve;

namespace ease {
enum Code : int {
    Linear = 0,
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
    Curve,
    StrongIn, StrongOut, StrongInOut,
    Count
};
} // namespace ease

class Ease {
public:
    // Linear.
    Ease() = default;
    // An unknown code, or 31 without a curve, eases linearly and says so in one log line.
    // The curve is copied, so the caller's may go away.
    explicit Ease(int code, const AnimationCurve* curve = nullptr);

    // Eased progress at t, which is clamped to [0, 1].
    float operator()(float t) const;
    // The code this ease evaluates (0 when an unknown code fell back to linear).
    int code() const { return code_; }

    static bool isKnown(int code) { return code >= 0 && code < ease::Count; }
    // "quadratic in-out"; "unknown" for a code outside the table.
    static const char* name(int code);
    // The equation of a code other than 31, without the log line: unknown codes are linear.
    static float standard(int code, float t);

private:
    int code_ = ease::Linear;
    std::shared_ptr<const AnimationCurve> curve_;
};

} // namespace engine
