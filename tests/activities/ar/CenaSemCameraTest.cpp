// The hand-over from a camera scene to its twin: taken once, by the twin it names, and only when
// it fits the twin's rounds (a damaged one starts the twin afresh rather than skipping rounds).
#include <gtest/gtest.h>

#include "activities/ar/CenaSemCamera.h"

namespace cs = meadow::CenaSemCamera;

TEST(CenaSemCamera, TheTwinTakesTheHandOverOnceAndOnlyWhenItFits) {
    cs::guarda({"Game6_RA_SemRA", {2, 0, 1}, 2});
    EXPECT_FALSE(cs::retoma("Game10_RA_SemRA", 3, "teste"));  // another twin's: left for its own
    const auto a = cs::retoma("Game6_RA_SemRA", 3, "teste");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ordem, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(a->rodada, 2);
    EXPECT_FALSE(cs::retoma("Game6_RA_SemRA", 3, "teste"));  // taken

    const struct {
        std::vector<int> ordem;
        int rodada;
    } ruins[] = {{{0, 1}, 0}, {{0, 1, 1}, 0}, {{0, 1, 3}, 0}, {{0, 1, 2}, 4}, {{0, 1, 2}, -1}};
    for (const auto& r : ruins) {
        cs::guarda({"Game6_RA_SemRA", r.ordem, r.rodada});
        EXPECT_FALSE(cs::retoma("Game6_RA_SemRA", 3, "teste"));
        EXPECT_FALSE(cs::retoma("Game6_RA_SemRA", 3, "teste"));  // dropped, not kept for later
    }
}
