/*
 * Turns an ease code and a time fraction into eased progress. The code indexes one table of plain
 * functions, most of them thin wrappers over tweeny and three written here for elastic.
 * Constructing an Ease settles any fallback to linear once, so evaluation reports nothing; the
 * call operator then goes either to the stored curve or to the table lookup in standard(). Both
 * paths clamp the time first, but only standard() pins the two ends.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

// Only the equations: tweeny's full header does not build on this compiler (it misses <cstdint>)
// and its tween objects count whole milliseconds, while ours run on game time.
#include <tweeny/easing.h>

#include "engine/core/Log.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
namespace {

// The equation is bound by reference as a template argument, so each instantiation is an ordinary
// function whose address fits the table. Running it from 0 to 1 makes the result a bare progress
// factor.
template <auto& equation>
float viaTweeny(float t) {
    return equation.run(t, 0.0f, 1.0f);
}

// Penner's elastic with amplitude 1, period 0.3 (0.45 for in-out) and phase period / 4.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// At t = 1, u is 0 and the sine is sin(-pi/2) = -1, giving 1. At t = 0 a tail of about -0.0005 is
// left over, which standard() hides by returning 0 there.
float elasticIn(float t) {
    const double p = 0.3, s = p / 4, u = t - 1.0;
    return static_cast<float>(-(std::pow(2.0, 10.0 * u) * std::sin((u - s) * kTwoPi / p)));
}

// The mirror case: it starts at 0, but at t = 1 it gives about 1.0005, so the exact end comes from
// the guard in standard().
float elasticOut(float t) {
    const double p = 0.3, s = p / 4, u = t;
    return static_cast<float>(std::pow(2.0, -10.0 * u) * std::sin((u - s) * kTwoPi / p) + 1.0);
}

// Each half runs its own elastic at half height, and both reach 0.5 at t = 0.5. For t = 0.25, u
// becomes -0.5 and the result is about 0.012.
float elasticInOut(float t) {
    const double p = 0.45, s = p / 4;
    double u = 2.0 * t;
    if (u < 1) {
        u -= 1;
        return static_cast<float>(-0.5 * std::pow(2.0, 10.0 * u) * std::sin((u - s) * kTwoPi / p));
    }
    u -= 1;
    return static_cast<float>(0.5 * std::pow(2.0, -10.0 * u) * std::sin((u - s) * kTwoPi / p) + 1.0);
}

struct Entry {
    const char* name;
    float (*equation)(float);  // nullptr: the curve given with the tween
};

using tweeny::easing;
// Indexed directly by code, so the rows must stay in the order of ease::Code. A row out of place
// would silently give a code the wrong equation.
const std::array<Entry, ease::Count> kTable{{
    {"linear", viaTweeny<easing::linear>},
    {"sine in", viaTweeny<easing::sinusoidalIn>},
    {"sine out", viaTweeny<easing::sinusoidalOut>},
    {"sine in-out", viaTweeny<easing::sinusoidalInOut>},
    {"quadratic in", viaTweeny<easing::quadraticIn>},
    {"quadratic out", viaTweeny<easing::quadraticOut>},
    {"quadratic in-out", viaTweeny<easing::quadraticInOut>},
    {"cubic in", viaTweeny<easing::cubicIn>},
    {"cubic out", viaTweeny<easing::cubicOut>},
    {"cubic in-out", viaTweeny<easing::cubicInOut>},
    {"quartic in", viaTweeny<easing::quarticIn>},
    {"quartic out", viaTweeny<easing::quarticOut>},
    {"quartic in-out", viaTweeny<easing::quarticInOut>},
    {"quintic in", viaTweeny<easing::quinticIn>},
    {"quintic out", viaTweeny<easing::quinticOut>},
    {"quintic in-out", viaTweeny<easing::quinticInOut>},
    {"exponential in", viaTweeny<easing::exponentialIn>},
    {"exponential out", viaTweeny<easing::exponentialOut>},
    {"exponential in-out", viaTweeny<easing::exponentialInOut>},
    {"circular in", viaTweeny<easing::circularIn>},
    {"circular out", viaTweeny<easing::circularOut>},
    {"circular in-out", viaTweeny<easing::circularInOut>},
    {"elastic in", elasticIn},
    {"elastic out", elasticOut},
    {"elastic in-out", elasticInOut},
    {"back in", viaTweeny<easing::backIn>},
    {"back out", viaTweeny<easing::backOut>},
    {"back in-out", viaTweeny<easing::backInOut>},
    // tweeny's bounce-in mixes up start and change unless the start is 0, which it is here.
    {"bounce in", viaTweeny<easing::bounceIn>},
    {"bounce out", viaTweeny<easing::bounceOut>},
    {"bounce in-out", viaTweeny<easing::bounceInOut>},
    {"curve", nullptr},
    {"strong in", viaTweeny<easing::quinticIn>},
    {"strong out", viaTweeny<easing::quinticOut>},
    {"strong in-out", viaTweeny<easing::quinticInOut>},
}};

float clamp01(float t) {
    if (!(t > 0)) return 0;  // also NaN
    return t < 1 ? t : 1;
}

} // namespace

// An early return leaves the member defaults, linear and no curve, so code() reports what is
// really evaluated. A curve passed with a code other than 31 is ignored.
Ease::Ease(int code, const AnimationCurve* curve) {
    if (!isKnown(code)) {
        Log::warning(concat("ease code ", code, " is unknown; easing linearly"));
        return;
    }
    if (code == ease::Curve) {
        if (!curve) {
            Log::warning("ease code 31 needs a curve and none was given; easing linearly");
            return;
        }
        curve_ = std::make_shared<const AnimationCurve>(*curve);
    }
    code_ = code;
}

float Ease::operator()(float t) const {
    // The curve bypasses standard(), whose end guards would override the curve's own values at 0
    // and 1.
    if (curve_) return curve_->evaluate(clamp01(t));
    return standard(code_, t);
}

const char* Ease::name(int code) { return isKnown(code) ? kTable[static_cast<std::size_t>(code)].name : "unknown"; }

float Ease::standard(int code, float t) {
    t = clamp01(t);
    if (t == 0) return 0;
    if (t == 1) return 1;
    // Code 31 has no equation here and so comes out linear, like an unknown code.
    if (!isKnown(code) || !kTable[static_cast<std::size_t>(code)].equation) return t;
    return kTable[static_cast<std::size_t>(code)].equation(t);
}

} // namespace engine
