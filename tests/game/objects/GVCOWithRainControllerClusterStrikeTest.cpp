// The cluster strike with the stage's card hand: who fires its bombs, and
// what deaths in its zone take off the card's cooldown.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PowersTestSupport.h"
#include "engine/2d/ActionProgressTimer.h"
#include "game/bullets/GVBullet.h"
#include "game/objects/GVCOWithRainControllerClusterStrike.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

namespace {

using namespace powers_test;

// Puts one card in the stage's hand and starts a 60 s cooldown on it, so that a test can see what
// a strike takes off.
class ClusterStrikeTest : public HandStageTest {
protected:
    static constexpr const char* kCard = "card_tactic_cluster_strike";

    void SetUp() override {
        HandStageTest::SetUp();
        ValueMap settings = testCards();
        // The card joins the settings before the stage is entered, because the hand is built from
        // its id.
        settings["cards"].asValueMap()[kCard] = card(2, 10);
        CardManager::getInstance()->setSettings(settings);
        // A fatal failure inside enter() leaves only enter(); the wrapper makes SetUp stop as
        // well, before it uses a card that is not there.
        ASSERT_NO_FATAL_FAILURE(enter(ids({kCard})));
        setMoney(0, 100);
        card_ = cardOf(kCard);
        ASSERT_NE(card_, nullptr);
        card_->startCooldown(60.0f, 100.0f);
        // The cooldown first waits, so frames run until it has really begun, for at most a second.
        // The assertion below catches one that never does.
        for (int i = 0; i < 60 && card_->isCooldownWaiting(); ++i) run(1.0f / 60.0f);
        ASSERT_FALSE(card_->isCooldownWaiting());
    }
    void TearDown() override {
        // Gives back the reference taken in strikeAt(), while the stage still exists.
        for (GVGameObject* object : kept) object->release();
        HandStageTest::TearDown();
    }

    // A strike at `at` with 100-wide zone and `extra` on top; its drops
    // fall far apart in time so that the test decides when it leaves.
    GVCOWithRainControllerClusterStrike* strikeAt(const Vec2& at, ValueMap extra) {
        extra.emplace("key", Value("cluster_strike"));
        extra.emplace("width", Value(100));
        extra.emplace("max_effects", Value(1));
        auto* object = dynamic_cast<GVCOWithRainControllerClusterStrike*>(
            GVCommonObjectFactory::getInstance()->createObject(
                extra, at, GVTarget::createWithPosition(at, false), nullptr));
        // Returned before retain(), so `kept` never holds a null pointer and the release in
        // TearDown needs no check.
        if (object == nullptr) return nullptr;
        // The tests read a strike after it has left the stage. This extra reference keeps it alive
        // until TearDown.
        object->retain();
        kept.push_back(object);
        stage->getLayerEntities()->addChild(object);
        return object;
    }
    // Adds the unit to the entities layer, the same one that holds the strike.
    GVUnit* gruntAt(const Vec2& at) {
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            "grunt", ValueMap{{"health", Value(100)}, {"walk_type", Value(0)}}, nullptr, 0, 0, 0,
            1, at);
        stage->getLayerEntities()->addUnitToLayer(unit);
        return unit;
    }
    // Reads the length of the card's current cooldown action. The pointer must not be null, so a
    // test that makes the card wait again checks it first.
    float cooldownLeft() const { return card_->getCooldownAction()->getDuration(); }

    GVPowerCard* card_ = nullptr;
    std::vector<GVGameObject*> kept;
};

TEST_F(ClusterStrikeTest, DeathsInTheZoneShortenTheCooldownOnceWhenTheStrikeLeaves) {
    const Vec2 at(500, 300);
    auto* strike = strikeAt(at, ValueMap{{"60_seconds", Value(true)},
                                         {"time_to_deduct", Value(5.0f)}});
    ASSERT_NE(strike, nullptr);
    run(0.1f);
    const float before = cooldownLeft();
    // A width of 100 reaches 50 points to either side, so these three deaths count: 3 x 5 s = 15
    // s. The fourth, 51 points aside, is just out.
    for (const Vec2& offset : {Vec2(0, 0), Vec2(20, 10), Vec2(-40, 0)}) {
        // Killed by a direct call, so the result depends on the place of death and not on any
        // damage.
        gruntAt(at + offset)->die(false, false, false, false);
    }
    gruntAt(at + Vec2(51, 0))->die(false, false, false, false);
    EXPECT_FLOAT_EQ(strike->getDeductedTime(), 15.0f) << "the death just outside adds nothing";
    EXPECT_FLOAT_EQ(cooldownLeft(), before) << "nothing is taken before the strike leaves";

    // The strike adds up the seconds while it stands and hands them to the card here, in one go.
    strike->removeSelf();
    ASSERT_NE(card_->getFlashSprite(), nullptr);
    EXPECT_TRUE(card_->getFlashSprite()->isVisible()) << "the card flashes";
    // The shortened cooldown waits again before its action runs, so frames pass until there is a
    // new action to read.
    for (int i = 0; i < 60 && card_->isCooldownWaiting(); ++i) run(1.0f / 60.0f);
    ASSERT_NE(card_->getCooldownAction(), nullptr);
    // About a second of the 60 had run: 59 whole seconds were left.
    EXPECT_GE(cooldownLeft(), before - 16.0f);
    // From 60 s, 15 come off for the deaths and up to one for the time already run, which leaves
    // 44 to 45 s.
    EXPECT_LE(cooldownLeft(), before - 15.0f);
}

TEST_F(ClusterStrikeTest, WithoutTheFlagDeathsChangeNothing) {
    const Vec2 at(500, 300);
    // The same seconds per death as above but no "60_seconds" key, and the death is at the very
    // centre of the zone. So the missing flag alone keeps the sum at zero.
    auto* strike = strikeAt(at, ValueMap{{"time_to_deduct", Value(5.0f)}});
    run(0.1f);
    const float before = cooldownLeft();
    gruntAt(at)->die(false, false, false, false);
    EXPECT_EQ(strike->getDeductedTime(), 0.0f);
    strike->removeSelf();
    EXPECT_FLOAT_EQ(cooldownLeft(), before);
}

TEST_F(ClusterStrikeTest, StatsDataTimeToDeductOverridesTheObjectsOwn) {
    // Three candidates: the strike's own 5, and 2 or 3 from the stats list. Level 2 takes the
    // second entry, 3.
    auto* strike = strikeAt(Vec2(500, 300),
                            ValueMap{{"time_to_deduct", Value(5.0f)},
                                     {"level", Value(2)},
                                     {"stats_data", Value(ValueMap{{"time_to_deduct",
                                                                    Value(ValueVector{Value(2.0f),
                                                                                      Value(3.0f)})}})}});
    EXPECT_FLOAT_EQ(strike->getTimeToDeduct(), 3.0f);
}

TEST_F(ClusterStrikeTest, EveryBombIsFiredByTheStrikeAndItsSkillEndsIt) {
    // The bomb's warn_skill carries the id of the spread skill below. That link is how a landing
    // reaches the skill that finally removes the strike.
    ValueMap bomb{{"type", Value("point_to_point")}, {"move_duration", Value(0.3f)},
                  {"damage", Value(1)}, {"warn_skill", Value("going_bananas")}};
    ValueMap spread{{"key", Value("cluster_spread")}, {"id", Value("going_bananas")}};
    auto* strike = strikeAt(Vec2(500, 300),
                            ValueMap{{"max_effects", Value(2)},
                                     {"delay", Value(0.2f)},
                                     {"from_sky", Value(true)},
                                     {"proyectile", Value(bomb)},
                                     {"skills", Value(ValueVector{Value(spread)})}});
    ASSERT_NE(strike, nullptr);
    std::vector<GVBullet*> bombs;
    // Looks at the layer after each frame, because a bomb flies for just 0.3 s and could be missed
    // by a single look at the end.
    for (int frame = 0; frame < 60 && bombs.size() < 2; ++frame) {
        run(1.0f / 60.0f);
        for (engine::Node* child : stage->getStageLayer("top")->getChildren()) {
            auto* bullet = dynamic_cast<GVBullet*>(child);
            // A bomb stays in the layer for several frames; one already in the list is not counted
            // again.
            if (bullet == nullptr || std::find(bombs.begin(), bombs.end(), bullet) != bombs.end())
                continue;
            bombs.push_back(bullet);
            EXPECT_EQ(bullet->getShooter(), strike);
        }
    }
    EXPECT_EQ(bombs.size(), 2u);
    // Both bombs are out and the strike is still on the stage, unlike a plain rain controller,
    // which leaves with its last drop.
    EXPECT_NE(strike->getParent(), nullptr) << "the rain does not count itself down";
    run(10.0f);
    // Reading the parent is valid even now, because strikeAt() retained the strike.
    EXPECT_EQ(strike->getParent(), nullptr) << "the spread skill removed it after the landings";
}

}  // namespace
