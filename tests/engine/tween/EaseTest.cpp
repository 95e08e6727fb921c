/*
 * Compares Ease with reference equations written here in double precision, and checks clamping,
 * names and the fallback to linear. The references function pairs each code except the curve one
 * with its equation, and the main test samples both sides over 0 to 1. Tests that count or search
 * log lines use the QuietLog fixture, which silences the sink and empties the log first, so that
 * only their own lines are found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

using engine::Ease;
namespace ease = engine::ease;

namespace {

// Robert Penner's equations with b = 0, c = 1, d = 1, written out independently of the engine.
constexpr double pi = std::numbers::pi;

// Four arcs of one parabola, where 7.5625 is 2.75 squared, so the first reaches 1 at t = 1/2.75.
// Each later arc is centred on its own lowest point and lifted so its ends touch 1 again: the
// second reaches 0.5/2.75 to either side, adding 0.25 to its 0.75.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
// The same bounce with time and value both reversed: at 0.5 it gives 1 - 0.765625 = 0.234375.
double bounceIn(double t) { return 1 - bounceOut(1 - t); }

// Plays the ease-in at double speed and half height, then the same turned about the point (0.5,
// 0.5). Any function with in(1) = 1 makes the halves meet at 0.5.
double inOut(double t, const std::function<double(double)>& in) {
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

// The shift of a quarter period puts the sine at -1 when t is 1, so the curve ends on a crest at
// 1. Without the early return, t = 0 would give about -0.0005, well outside the test's tolerance.
double elasticIn(double t, double p = 0.3) {
    if (t == 0 || t == 1) return t;
    const double s = p / 4;
    t -= 1;
    return -(std::pow(2, 10 * t) * std::sin((t - s) * 2 * pi / p));
}

// The period is 0.45 rather than 0.3, so passing elasticIn to inOut would not give this curve.
// Both branches give 0.5 at the middle, where the rescaled t is 0.
double elasticInOut(double t) {
    if (t == 0 || t == 1) return t;
    const double p = 0.45, s = p / 4;
    t = 2 * t - 1;
    if (t < 0) return -0.5 * std::pow(2, 10 * t) * std::sin((t - s) * 2 * pi / p);
    return 0.5 * std::pow(2, -10 * t) * std::sin((t - s) * 2 * pi / p) + 1;
}

// Dips below zero before rising, to about -0.1 near t = 0.42; s sets the depth and cancels out at
// t = 1.
double backIn(double t, double s = 1.70158) { return t * t * ((s + 1) * t - s); }
double backInOut(double t) {
    // The larger s deepens the dip to about -0.2, which halving brings back to about -0.1.
    const double s = 1.70158 * 1.525;
    t *= 2;
    if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5 * (t * t * ((s + 1) * t + s) + 2);
}

// 2^-10 is about 0.001, not 0, so the start needs its own case; expoOut has the same gap at its
// end.
double expoIn(double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double expoOut(double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }
double expoInOut(double t) {
    if (t == 0 || t == 1) return t;
    t *= 2;
    if (t < 1) return 0.5 * std::pow(2, 10 * (t - 1));
    return 0.5 * (2 - std::pow(2, -10 * (t - 1)));
}

double power(double t, int n) { return std::pow(t, n); }
double powerOut(double t, int n) { return 1 - std::pow(1 - t, n); }
// The factor 2^(n-1) makes the halves meet: for n = 5, 16 * 0.5^5 = 0.5.
double powerInOut(double t, int n) { return t < 0.5 ? std::pow(2, n - 1) * std::pow(t, n) : 1 - std::pow(-2 * t + 2, n) / 2; }

// Defined only up to t = 1, beyond which the root is of a negative number; 0.6 gives 1 - 0.8 =
// 0.2.
double circIn(double t) { return 1 - std::sqrt(1 - t * t); }
double circOut(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }

struct Reference {
    int code;
    std::function<double(double)> f;
};

std::vector<Reference> references() {
    std::vector<Reference> r = {
        {ease::Linear, [](double t) { return t; }},
        {ease::SineIn, [](double t) { return 1 - std::cos(t * pi / 2); }},
        {ease::SineOut, [](double t) { return std::sin(t * pi / 2); }},
        {ease::SineInOut, [](double t) { return -(std::cos(pi * t) - 1) / 2; }},
        {ease::ExpoIn, expoIn},
        {ease::ExpoOut, expoOut},
        {ease::ExpoInOut, expoInOut},
        {ease::CircIn, circIn},
        {ease::CircOut, circOut},
        {ease::CircInOut, [](double t) { return inOut(t, circIn); }},
        {ease::ElasticIn, [](double t) { return elasticIn(t); }},
        {ease::ElasticOut, [](double t) { return 1 - elasticIn(1 - t); }},
        {ease::ElasticInOut, elasticInOut},
        {ease::BackIn, [](double t) { return backIn(t); }},
        {ease::BackOut, [](double t) { return 1 - backIn(1 - t); }},
        {ease::BackInOut, backInOut},
        {ease::BounceIn, bounceIn},
        {ease::BounceOut, bounceOut},
        {ease::BounceInOut, [](double t) { return inOut(t, bounceIn); }},
    };
    // quadratic 4-6 … quintic 13-15, then "strong" 32-34, which is the quintic family.
    for (int n = 2; n <= 5; ++n) {
        // Each power takes three codes in a row, in, out and in-out, so n = 4 starts at 4 + 3 * 2
        // = 10.
        const int first = ease::QuadIn + 3 * (n - 2);
        // n is captured by value because the function is called long after the loop has ended.
        r.push_back({first, [n](double t) { return power(t, n); }});
        r.push_back({first + 1, [n](double t) { return powerOut(t, n); }});
        r.push_back({first + 2, [n](double t) { return powerInOut(t, n); }});
    }
    r.push_back({ease::StrongIn, [](double t) { return power(t, 5); }});
    r.push_back({ease::StrongOut, [](double t) { return powerOut(t, 5); }});
    r.push_back({ease::StrongInOut, [](double t) { return powerInOut(t, 5); }});
    return r;
}

class QuietLog : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setSink(nullptr);
        engine::Log::clear();
    }
    // gtest runs this even after a fatal failure in the test body, so later tests get their log
    // output back.
    void TearDown() override { engine::Log::restoreDefaultSink(); }
};

// Counts lines, not occurrences: a line holding the text twice counts once.
std::size_t linesWith(const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : engine::Log::lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace

TEST(Ease, EveryStandardCodeFollowsPennersEquation) {
    // 0.9995 sits past the point where tweeny's elastic snaps to its end; the classic one does not.
    const double ts[] = {0.0, 0.05, 0.1, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6, 0.7, 0.75, 0.8, 0.9, 0.95, 0.9995, 1.0};
    const auto refs = references();
    // 19 listed above, 12 powers and 3 strong ones make 34; a new code without a reference fails
    // here.
    ASSERT_EQ(refs.size(), static_cast<std::size_t>(ease::Count - 1));  // all codes but the curve
    for (const auto& ref : refs) {
        const Ease e(ref.code);
        // An unknown code turns into linear, so this stops the test before it compares the wrong
        // curve.
        ASSERT_EQ(e.code(), ref.code);
        for (double t : ts) {
            SCOPED_TRACE(std::string(Ease::name(ref.code)) + " at t=" + std::to_string(t));
            EXPECT_NEAR(e(static_cast<float>(t)), ref.f(t), 2e-5);
        }
        // The ends must be exact, which the tolerance above would not show.
        EXPECT_EQ(e(0.0f), 0.0f) << Ease::name(ref.code);
        EXPECT_EQ(e(1.0f), 1.0f) << Ease::name(ref.code);
    }
}

TEST(Ease, KnownValuesOfTheClassicEquations) {
    // Checks on the reference formulas themselves, at points worked out by hand.
    struct Case {
        int code;
        float t;
        float expected;
    } cases[] = {
        {ease::QuadInOut, 0.25f, 0.125f},
        {ease::QuadInOut, 0.75f, 0.875f},
        {ease::CubicIn, 0.5f, 0.125f},
        {ease::BackIn, 0.5f, -0.0876975f},      // 0.25 * (2.70158 * 0.5 - 1.70158)
        {ease::BounceOut, 0.5f, 0.765625f},     // 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75
        {ease::BounceOut, 1.0f / 2.75f, 1.0f},  // the first bounce touches the end
        {ease::ExpoIn, 0.5f, 0.03125f},         // 2^-5
        {ease::ElasticOut, 0.15f, 1.3535534f},  // 1 + 2^-1.5 at the first crest (sin = 1)
        {ease::StrongInOut, 0.25f, 0.015625f},  // 16 * 0.25^5
    };
    for (const auto& c : cases) EXPECT_NEAR(Ease(c.code)(c.t), c.expected, 2e-5) << Ease::name(c.code) << " at " << c.t;
}

TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
    // This ease passes 1 inside the range and would give about 1.76 at 1.5 if progress were not
    // clamped.
    const Ease back(ease::BackOut);
    EXPECT_EQ(back(-0.5f), 0.0f);
    EXPECT_EQ(back(1.5f), 1.0f);
    // NaN compares false with both limits, so its result is pinned separately: it counts as the
    // start.
    EXPECT_EQ(back(std::nanf("")), 0.0f);
}

TEST_F(QuietLog, UnknownCodeEasesLinearlyWithOneLogLine) {
    // -1 and 35 lie just outside the table, whose last code is 34.
    for (int code : {-1, 35, 99}) {
        engine::Log::clear();
        const Ease e(code);
        EXPECT_EQ(e.code(), ease::Linear);
        for (float t : {0.1f, 0.5f, 0.8f}) EXPECT_FLOAT_EQ(e(t), t);
        // Counted after three evaluations, so a line logged on each call rather than once per ease
        // would fail.
        EXPECT_EQ(linesWith("ease code " + std::to_string(code)), 1u);
        EXPECT_STREQ(Ease::name(code), "unknown");
    }
}

TEST_F(QuietLog, CurveCodeEvaluatesTheGivenCurveAndKeepsItsOwnCopy) {
    auto curve = std::make_unique<engine::AnimationCurve>(engine::AnimationCurve::easeInOut(0, 0, 1, 1));
    // The extra flat key lifts the middle from 0.5 to 0.8, so a fall back to linear or to a plain
    // smooth step would show.
    curve->addKey({0.5f, 0.8f, 0, 0});
    const Ease e(ease::Curve, curve.get());
    const engine::AnimationCurve copy = *curve;
    curve.reset();  // the ease must not depend on the caller's curve
    EXPECT_EQ(e.code(), ease::Curve);
    for (float t : {0.0f, 0.2f, 0.5f, 0.7f, 1.0f}) EXPECT_FLOAT_EQ(e(t), copy.evaluate(t));
    EXPECT_FLOAT_EQ(e(0.5f), 0.8f);
    EXPECT_FALSE(engine::Log::contains("ease code"));
}

TEST_F(QuietLog, CurveCodeWithoutACurveEasesLinearly) {
    const Ease e(ease::Curve);
    EXPECT_EQ(e.code(), ease::Linear);
    EXPECT_FLOAT_EQ(e(0.3f), 0.3f);
    // The line names the code asked for, although code() already reports linear.
    EXPECT_EQ(linesWith("ease code 31"), 1u);
}

TEST(Ease, NamesFollowTheTable) {
    // Plain numbers are used instead of the constants, so renumbering the codes fails here.
    EXPECT_STREQ(Ease::name(0), "linear");
    EXPECT_STREQ(Ease::name(6), "quadratic in-out");
    EXPECT_STREQ(Ease::name(27), "back in-out");
    EXPECT_STREQ(Ease::name(31), "curve");
    EXPECT_STREQ(Ease::name(34), "strong in-out");
}
