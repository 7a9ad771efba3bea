// The sample stage played headless with its moving enemies: the burrower
// out of the arrows' reach underground, the glider over the barracks'
// soldiers, and the charger running past the grunt ahead of it.
#include <gtest/gtest.h>

#include "SampleStageFixture.h"
#include "game/bullets/GVBulletServices.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/skills/movement/GVSkillUnitBuried.h"
#include "game/towers/GVTower.h"
#include "game/units/GVUnit.h"

namespace {

// Each test places enemies at chosen nodes of the sample stage's road and plays frames until the
// behaviour it looks for has shown or a frame limit runs out. Two of them first build a tower on a
// holder that has enough road before it, and place the enemy short of that tower's node. The flags
// gathered in the loop are checked after it, so running out of frames shows up as a failed
// expectation.
class SampleStageMovement : public sample_stage::StageTest {
protected:
    // The first holder whose `point` (its range centre or its rally point)
    // lies beside a node with at least 40 nodes of road before it; that
    // node.
    GVTower* holderWithRoadBefore(bool byRally, int& node) {
        for (GVTower* holder : layer->getTowers()) {
            const engine::Vec2 at = byRally ? holder->getRallyPoint() : holder->getRangeCenter();
            const gvDataPath place = stage->findNearestPathNode(at, 200, true, 1, false, false);
            // The 40 nodes leave room for the enemies' starts: at node 40 the burrower begins at
            // node 10 and the glider at node 15.
            if (place.isValid() && place.node >= 40) {
                node = place.node;
                return holder;
            }
        }
        return nullptr;
    }
};

TEST_F(SampleStageMovement, BurrowerTakesNoArrowsWhileUnderground) {
    int node = 0;
    GVTower* holder = holderWithRoadBefore(false, node);
    ASSERT_NE(holder, nullptr);
    GVTower* archer = sample_stage::buildOn(layer, holder, "archer_tower");
    ASSERT_NE(archer, nullptr);
    GVUnit* burrower = enemy("burrower", node - 30);
    ASSERT_NE(burrower, nullptr);
    auto* burrow = dynamic_cast<GVSkillUnitBuried*>(burrower->getSkillByKey("buried"));
    ASSERT_NE(burrow, nullptr);

    bool underground = false, wentUnder = false, cameOut = false;
    int hitsUnderground = 0, hitsAbove = 0;
    auto& services = GVBulletServices::get();
    // The real service is kept and called by the wrapper, so damage works as usual while it is
    // counted. It has to be put back before the test returns, since the wrapper refers to local
    // variables; for the same reason no ASSERT stands between the two assignments.
    const auto dealt = services.receiveDamage;
    services.receiveDamage = [&](GVUnit* unit, int amount, int type, int piercing,
                                 const GVBulletServices::DamageCallback& callback,
                                 GVGameObject* source, float penetration) {
        const int before = unit->getHealth();
        const bool hit = dealt(unit, amount, type, piercing, callback, source, penetration);
        // Only a hit by this archer that really lowers the burrower's health counts; one that
        // takes nothing is ignored.
        if (unit == burrower && source == archer && unit->getHealth() < before) {
            // Hits land inside frame(), when `underground` still holds what was seen after the
            // frame before.
            ++(underground ? hitsUnderground : hitsAbove);
        }
        return hit;
    };
    for (int i = 0; i < 60 * 40 && !cameOut; ++i) {
        frame();
        // Underground: from the end of "buriedIn" to the start of "buriedOut".
        const bool now = burrower->getActiveSkill() == burrow && !burrow->isInAnimation();
        if (now) wentUnder = true;
        // Coming up ends the loop only if the archer has already hit above ground; otherwise play
        // goes on, through another burrow if need be, up to 40 s.
        if (underground && !now && hitsAbove > 0) cameOut = true;
        underground = now;
    }
    services.receiveDamage = dealt;
    EXPECT_TRUE(wentUnder);
    // Guards the check below: no hits underground would prove nothing if the archer never reached
    // the burrower at all.
    EXPECT_GT(hitsAbove, 0) << "the archer does reach the burrower above ground";
    EXPECT_EQ(hitsUnderground, 0);
}

TEST_F(SampleStageMovement, GliderIsNeverBlockedInTheAir) {
    int node = 0;
    GVTower* holder = holderWithRoadBefore(true, node);
    ASSERT_NE(holder, nullptr);
    GVTower* barracks = sample_stage::buildOn(layer, holder, "barracks_tower");
    ASSERT_NE(barracks, nullptr);
    // However long the barracks takes, its soldiers are out before the
    // glider comes.
    const auto soldiersOut = [this] {
        int out = 0;
        for (const auto& list : layer->getAllyLists()) {
            for (GVUnit* unit : list) out += unit->isActive() && !unit->isDead();
        }
        return out;
    };
    for (int i = 0; i < 60 * 10 && soldiersOut() == 0; ++i) frame();
    ASSERT_GT(soldiersOut(), 0);

    GVUnit* glider = enemy("glider", node - 25);
    ASSERT_NE(glider, nullptr);
    bool flew = false, passed = false;
    for (int i = 0; i < 60 * 30 && !passed && !glider->isDead(); ++i) {
        frame();
        // Only frames in the air are judged; on the ground the glider may be blocked like other
        // walkers.
        if (!glider->isFlying()) continue;
        flew = true;
        EXPECT_EQ(glider->getPartner(), nullptr) << "blocked in the air at frame " << i;
        EXPECT_FALSE(glider->isBlockedByEnemy());
        // Passing means being in the air more than 5 nodes beyond the rally point's node: with
        // that node at 40, the glider starts at 15 and has passed at 46.
        passed = glider->getNodeIndex() > node + 5;
        // Stops at the first failure, which would otherwise be reported again for every further
        // frame.
        if (HasFailure()) break;
    }
    EXPECT_TRUE(flew);
    EXPECT_TRUE(passed) << "the glider flew past the soldiers";
}

TEST_F(SampleStageMovement, ChargerOvertakesTheGruntAheadOfIt) {
    GVUnit* grunt = enemy("grunt", 20);
    GVUnit* charger = enemy("charger", 12);
    ASSERT_NE(grunt, nullptr);
    ASSERT_NE(charger, nullptr);
    bool overtook = false;
    for (int i = 0; i < 60 * 20 && !overtook; ++i) {
        frame();
        // The charger starts 8 nodes behind and has to be at least 2 ahead, so drawing level with
        // the grunt is not enough.
        overtook = charger->getNodeIndex() > grunt->getNodeIndex() + 1;
    }
    EXPECT_TRUE(overtook);
}

}  // namespace
