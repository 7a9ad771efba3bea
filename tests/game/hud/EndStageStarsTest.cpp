// The stars of a won stage that also stand for the rewards of its list.
#include <gtest/gtest.h>

#include "game/hud/EndStageStars.h"

namespace {

TEST(EndStageStarsTest, StarsCarryTheRewardsOfTheList) {
    // Rewards sit on the last stars won, counted back from the rightmost one earned: 2 stars with
    // 1 entry change the middle name, 3 stars with 2 entries the middle and right ones. With no
    // entries, all three names stay plain.
    const struct {
        int stars;
        int entries;
        const char* left;
        const char* mid;
        const char* right;
    } cases[] = {
        {3, 0, "leftstar", "midstar", "rightstar"},
        {1, 0, "leftstar", "midstar", "rightstar"},
        {1, 1, "leftstarcardsonly", "midstar", "rightstar"},
        {2, 1, "leftstar", "midstarcardsonly", "rightstar"},
        {3, 1, "leftstar", "midstar", "rightstarplutoniumonly"},
        {2, 2, "leftstarcardsonly", "midstarcardsonly", "rightstar"},
        {3, 2, "leftstar", "midstarcards", "rightstarplutonium"},
        {3, 3, "leftstarcards", "midstarcards", "rightstarplutonium"},
    };
    for (const auto& c : cases) {
        // Each row fails at the same lines below, so the trace tells which counts were tried.
        SCOPED_TRACE(testing::Message() << c.stars << " stars, " << c.entries << " entries");
        const end_stage_stars::Names names = end_stage_stars::forRewards(c.stars, c.entries);
        EXPECT_EQ(names.left, c.left);
        EXPECT_EQ(names.mid, c.mid);
        EXPECT_EQ(names.right, c.right);
    }
}

}  // namespace
