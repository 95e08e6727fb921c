/*
 * Checks that info and error lines are both kept for contains and count when no sink is set,
 * starting from a cleared log.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(Log, KeepsLinesForLaterChecks) {
    engine::Log::setSink(nullptr);
    engine::Log::clear();
    engine::Log::info(engine::concat("loaded ", 3, " objects"));
    engine::Log::error("broken");
    EXPECT_TRUE(engine::Log::contains("loaded 3 objects"));
    EXPECT_TRUE(engine::Log::contains("broken"));
    EXPECT_FALSE(engine::Log::contains("absent"));
    EXPECT_EQ(engine::Log::count(), 2u);
    engine::Log::restoreDefaultSink();
}
