/*
 * Checks a return type that holds either a value or a failure's text, with half and check giving
 * one side or the other and quarter chaining them through early-return macros, so that a failed
 * step skips the rest.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Result.h"

using engine::Failure;
using engine::Result;

namespace {

Result<std::unique_ptr<int>> half(int n) {
    if (n % 2) return Failure{"odd: " + std::to_string(n)};
    return std::make_unique<int>(n / 2);
}

Result<> check(bool good) {
    if (!good) return Failure{"not good"};
    return {};
}

// Halves twice through the early-return helpers; the first failure is the one that comes out.
Result<int> quarter(int n, bool good) {
    MEADOW_TRY(check(good));
    MEADOW_TRY_VALUE(h, half(n));
    MEADOW_TRY_VALUE(q, half(*h));
    return *q;
}

} // namespace

// 12 halves to 6, then 3; 5 fails at the first halving, while 6 fails at the second, on 3.
TEST(Result, TheHelpersPassTheFirstFailureUp) {
    EXPECT_EQ(quarter(12, true).value(), 3);
    EXPECT_EQ(quarter(12, false).error(), "not good");
    EXPECT_EQ(quarter(5, true).error(), "odd: 5");
    EXPECT_EQ(quarter(6, true).error(), "odd: 3");
}

TEST(Result, CarriesAMoveOnlyValueOrTheReason) {
    auto good = half(8);
    ASSERT_TRUE(good);
    EXPECT_EQ(**good, 4);
    // The move is needed: a unique_ptr can't be copied out.
    std::unique_ptr<int> taken = std::move(good).value();
    EXPECT_EQ(*taken, 4);

    auto bad = half(3);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "odd: 3");
}

TEST(Result, ReadingTheWrongSideIsAFaultNotUndefined) {
    EXPECT_THROW((void)half(3).value(), std::logic_error);
    EXPECT_THROW((void)half(2).error(), std::logic_error);
    EXPECT_TRUE(check(true).ok());
    EXPECT_EQ(check(false).error(), "not good");
    EXPECT_THROW((void)check(true).error(), std::logic_error);
}
