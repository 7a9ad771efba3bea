#include "game/hud/EndStageStars.h"

namespace end_stage_stars {

Names forRewards(int stars, int entries) {
    Names names;
    if (entries <= 0) return names;
    // Three stars with rewards in the list show the star and its reward;
    // fewer stars show the reward alone.
    const bool withStar = stars == 3;
    const bool left = stars == entries;
    const bool mid = entries >= 2 || (entries == 1 && stars == 2);
    if (left) names.left = withStar ? "leftstarcards" : "leftstarcardsonly";
    if (mid) names.mid = withStar ? "midstarcards" : "midstarcardsonly";
    if (withStar) names.right = left || mid ? "rightstarplutonium" : "rightstarplutoniumonly";
    return names;
}

}  // namespace end_stage_stars
