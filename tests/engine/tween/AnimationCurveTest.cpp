/*
 * Checks AnimationCurve against values worked out by hand or from closed formulas: between keys,
 * outside them, and with unsorted, stepped or coinciding keys. Keys are written as time, value, in
 * tangent, out tangent. The last test fills those same fields through reflection with a small
 * visitor and then evaluates the result, so loading and evaluation are checked together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/tween/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, HermiteBetweenKeysUsesTheTangents) {
    // Worked by hand: from (0, 0) leaving with slope 2 to (2, 1) arriving with slope -1, at t = 0.5:
    // s = 0.25, h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875, dt = 2
    // value = 0.140625 * 2 * 2 + 0.15625 * 1 + (-0.046875) * 2 * (-1) = 0.8125
    AnimationCurve c({{0, 0, 0, 2}, {2, 1, -1, 0}});
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 0.8125f);
    EXPECT_FLOAT_EQ(c.evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.evaluate(2.0f), 1.0f);
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideTheKeys) {
    AnimationCurve c({{1, 3, 5, 5}, {2, 7, 5, 5}});
    // The slopes of 5 are there to expose extrapolation: carried on from the first key, time -10
    // would give 3 + 5 * -11 = -52.
    EXPECT_FLOAT_EQ(c.evaluate(-10.0f), 3.0f);
    EXPECT_FLOAT_EQ(c.evaluate(0.999f), 3.0f);
    EXPECT_FLOAT_EQ(c.evaluate(2.5f), 7.0f);
    // NaN is neither before nor after a key, so its result is fixed here as the first key's value.
    EXPECT_FLOAT_EQ(c.evaluate(std::nanf("")), 3.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{0.3f, 4, 0, 0}}).evaluate(0.9f), 4.0f);
}

TEST(AnimationCurve, HelpersMakeALineAndASmoothStep) {
    const auto line = AnimationCurve::linear(1, 10, 3, 20);
    const auto smooth = AnimationCurve::easeInOut(1, 10, 3, 20);
    for (float t : {1.0f, 1.3f, 2.0f, 2.5f, 3.0f}) {
        // Maps times 1 to 3 onto 0 to 1: t = 1.3 gives s = 0.15, so 11.5 on the line and 10.6075
        // on the smooth step.
        const float s = (t - 1) / 2;
        EXPECT_NEAR(line.evaluate(t), 10 + 10 * s, 1e-5) << t;
        EXPECT_NEAR(smooth.evaluate(t), 10 + 10 * (3 * s * s - 2 * s * s * s), 1e-5) << t;
    }
}

TEST(AnimationCurve, KeysOutOfOrderAndStepsAndEqualTimes) {
    // Slopes of 1 through (0, 0) and (1, 1) make value equal time, but only once the keys are in
    // time order.
    AnimationCurve shuffled({{1, 1, 1, 1}, {0, 0, 1, 1}});
    EXPECT_NEAR(shuffled.evaluate(0.25f), 0.25f, 1e-6);

    AnimationCurve added;
    added.addKey({1, 1, 1, 1});
    added.addKey({0, 0, 1, 1});
    ASSERT_EQ(added.keys.size(), 2u);
    EXPECT_EQ(added.keys.front().time, 0.0f);

    // An infinite slope holds the left key's value until the next key.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({{0, 2, 0, inf}, {1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(step.evaluate(0.99f), 2.0f);
    EXPECT_FLOAT_EQ(step.evaluate(1.0f), 5.0f);

    // Two keys at one time: a jump, the later key's value from there on.
    AnimationCurve jump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {0.5f, 3, 0, 0}, {1, 3, 0, 0}});
    EXPECT_FLOAT_EQ(jump.evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(jump.evaluate(0.75f), 3.0f);
}

namespace {

// Fills records from a flat list of numbers, as a scene loader fills fields it reads.
class FillFromNumbers : public engine::FieldVisitor {
public:
    FillFromNumbers(std::size_t listSize, std::vector<float> numbers) : size_(listSize), numbers_(std::move(numbers)) {}
    // Takes the numbers in visiting order; at() throws when the record has more fields than
    // numbers were given.
    void value(std::string_view name, float& x) override {
        names.emplace_back(name);
        x = numbers_.at(next_++);
    }
    // The list must be resized before the base call, which visits the elements present; an empty
    // curve would otherwise offer none.
    void list(std::string_view name, engine::ListAccess& list) override {
        names.emplace_back(name);
        list.resize(size_);
        FieldVisitor::list(name, list);
    }
    std::vector<std::string> names;

private:
    std::size_t size_;
    std::vector<float> numbers_;
    std::size_t next_ = 0;
};

} // namespace

TEST(AnimationCurve, SceneFilesCanFillACurveThroughItsRecordFields) {
    AnimationCurve curve;
    // Two keys of four numbers each. The slopes facing each other are both 1, giving a straight
    // line; the outer zeros play no part between the keys.
    FillFromNumbers fill(2, {0, 0, 0, 1, 1, 1, 1, 0});
    engine::reflectField(fill, "curve", curve);
    EXPECT_EQ(fill.names, (std::vector<std::string>{"keys", "time", "value", "inTangent", "outTangent", "time", "value",
                                                    "inTangent", "outTangent"}));
    ASSERT_EQ(curve.keys.size(), 2u);
    EXPECT_EQ(curve.keys[1].time, 1.0f);
    EXPECT_EQ(curve.keys[1].inTangent, 1.0f);
    EXPECT_EQ(curve.keys[0].outTangent, 1.0f);
    EXPECT_NEAR(curve.evaluate(0.4f), 0.4f, 1e-6);
}
