/*
 * Tests a furnace tower's burn, which strikes repeatedly for a few seconds and holds the tower's
 * main mark until it ends or is cancelled. The fixture makes one tower with both the burn and a
 * regular attack, so the mark can be seen passing between them. Each test puts an enemy 30 units
 * from the tower, well within the range of 200, then starts the burn by hand and advances it with
 * tick.
 */
#include <gtest/gtest.h>

#include "TowerShotTestSupport.h"
#include "game/skills/tower/GVSkillTowerMeltingFurnaceBurningFuel.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// A furnace tower at (300, 500), away from the fixture's tower, with its
// regular area attack and its burn, both of range 200.
class TowerFurnace : public tower_test::TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        // Deals 1 where the burn deals 5, so a stray hit from this skill would spoil the exact
        // health values expected below.
        const ValueMap regular{{"key", Value("range_damage")}, {"id", Value("range_damage")},
                               {"main", Value(true)},          {"range", Value(200)},
                               {"cooldown", Value(100)},       {"stats_data", Value(ValueMap{{"damage", Value(1)}})}};
        const ValueMap burn{{"key", Value("melting_furnace_burning_fuel")},
                            {"id", Value("burn")},
                            {"range", Value(200)},
                            {"cooldown", Value(30)},
                            {"cooldown_shoot", Value(1.0f)},
                            {"duration", Value(5.0f)},
                            {"flames", Value(ValueMap{{"anchor", Value(ValueMap{{"x", Value(0.5f)},
                                                                                {"y", Value(0.1f)}})}})},
                            {"stats_data", Value(ValueMap{{"damage", Value(5)}})}};
        ValueMap definition{{"skills", Value(ValueVector{Value(regular), Value(burn)})}};
        furnace = GVTowerFactory::getInstance()->createTower("furnace", definition, 0, 1,
                                                             Vec2(300, 500), Vec2(300, 420));
        ASSERT_NE(furnace, nullptr);
        layer->addTowerUncounted(furnace);
        // Neither record has a "level", so both skills are given level 1 here.
        furnace->setSkillsLevel(1);
        burnSkill = dynamic_cast<GVSkillTowerMeltingFurnaceBurningFuel*>(furnace->getSkill("burn"));
        regularSkill = furnace->getSkill("range_damage");
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them.
        ASSERT_NE(burnSkill, nullptr);
        ASSERT_NE(regularSkill, nullptr);
    }

    GVTower* furnace = nullptr;
    GVSkillTowerMeltingFurnaceBurningFuel* burnSkill = nullptr;
    GVSkill* regularSkill = nullptr;
};

// Made once from the "flames" record, hidden, at (0, 9) on the tower;
// shown while burning.
TEST_F(TowerFurnace, TheFlamesAreMadeOnceOnTheTower) {
    GVGameObject* flames = burnSkill->getFlames();
    ASSERT_NE(flames, nullptr);
    EXPECT_EQ(flames->getParent(), furnace);
    EXPECT_EQ(flames->getPosition(), Vec2(0, 9));
    EXPECT_EQ(flames->getAnchorPoint(), Vec2(0.5f, 0.1f)) << "the record's own anchor";
    EXPECT_FALSE(flames->isVisible());
    enemyAt(Vec2(330, 500));
    burnSkill->start();
    tick(burnSkill, 0.1f);
    // The same pointer as before the start: burning shows the existing object and makes no second
    // one.
    EXPECT_EQ(burnSkill->getFlames(), flames);
    EXPECT_TRUE(flames->isVisible());
}

// A strike right after the intro, then about one a second for the burn;
// the regular attack gives up the main mark meanwhile.
TEST_F(TowerFurnace, TheBurnStrikesEverySecondAndHoldsTheMainMark) {
    GVUnit* enemy = enemyAt(Vec2(330, 500));
    EXPECT_TRUE(regularSkill->isMainSkill());
    burnSkill->start();
    // Checked before any tick, so the mark has to change hands inside start itself.
    EXPECT_TRUE(burnSkill->isMainSkill());
    EXPECT_FALSE(regularSkill->isMainSkill());
    EXPECT_EQ(furnace->getAttackSkill(), burnSkill);
    tick(burnSkill, 0.1f);
    EXPECT_EQ(enemy->getHealth(), 95) << "right after the intro";
    tick(burnSkill, 1.0f);
    EXPECT_EQ(enemy->getHealth(), 90);
    // Brings the total to 5.6 s, past the 5 s duration.
    tick(burnSkill, 4.5f);
    // Every strike takes 5 from a health of 100. Strikes at about 0, 1, 2, 3, 4 and 5 s make six,
    // or five when the last falls just after the end, hence the range.
    const int strikes = (100 - enemy->getHealth()) / 5;
    EXPECT_GE(strikes, 5);
    EXPECT_LE(strikes, 6);
    EXPECT_EQ(furnace->getActiveSkill(), nullptr) << "the burn is over";
    EXPECT_FALSE(burnSkill->isMainSkill());
    EXPECT_TRUE(regularSkill->isMainSkill());
    EXPECT_FALSE(burnSkill->isBurning());
}

// A cancel ends the burn too and returns the mark.
TEST_F(TowerFurnace, ACancelReturnsTheMainMark) {
    enemyAt(Vec2(330, 500));
    burnSkill->start();
    tick(burnSkill, 0.5f);
    // Half a second into a burn of 5 s, so the end seen below comes from the cancel and not from
    // time running out.
    ASSERT_TRUE(burnSkill->isBurning());
    burnSkill->cancel(true);
    EXPECT_FALSE(burnSkill->isBurning());
    EXPECT_TRUE(regularSkill->isMainSkill());
    EXPECT_FALSE(burnSkill->isMainSkill());
}

}  // namespace
