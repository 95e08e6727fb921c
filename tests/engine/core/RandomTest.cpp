/*
 * Checks random ranges by drawing many values and by replaying a seed: the integer range leaves
 * out its upper bound.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

TEST(Random, IntegerRangeExcludesTheUpperBoundAndRepeatsWithTheSeed) {
    engine::Random::seed(42);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const int v = engine::Random::range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        seen.insert(v);
        if (i < 20) first.push_back(v);
    }
    // All of 3, 4, 5, 6 and 7 must turn up.
    EXPECT_EQ(seen.size(), 5u);
    engine::Random::seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(engine::Random::range(3, 8), first[i]);
    // An empty or reversed range gives its lower bound, so range(5, 2) is 5.
    EXPECT_EQ(engine::Random::range(5, 5), 5);
    EXPECT_EQ(engine::Random::range(5, 2), 5);
    EXPECT_EQ(engine::Random::range(-3, -2), -3);
}

TEST(Random, FloatRangeStaysInside) {
    engine::Random::seed(1);
    for (int i = 0; i < 1000; ++i) {
        const float v = engine::Random::range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
}
