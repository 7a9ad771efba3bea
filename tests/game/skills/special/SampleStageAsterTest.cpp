// The flying hero of the sample bundle on the sample stage, played
// headless: placed by the road, it dives onto the first wave's grunts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/special/GVSkillHeroAsterBite.h"
#include "game/units/GVUnit.h"

namespace {

// The bite of the sample's flying hero, counting its casts and what its
// bites did.
class CountingBite : public GVSkillHeroAsterBite {
public:
    void execAction() override {
        ++bites;
        GVSkillHeroAsterBite::execAction();
    }
    void onDamageReceived(GVUnit* target, int damage) override {
        if (target != nullptr && target->isDead()) killed.insert(target);
        GVSkillHeroAsterBite::onDamageReceived(target, damage);
    }
    int bites = 0;
    std::set<GVUnit*> killed;
};

class SampleStageAster : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        GVSkillFactory::getInstance()->registerSkill("aster_bite", [] { return new CountingBite(); });
        sample_stage::loadStageArt();
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override {
        GVSkillFactory::getInstance()->unregisterSkill("aster_bite");
        SampleStageTest::TearDown();
    }

    GVLayerEntities* layer = nullptr;
};

TEST_F(SampleStageAster, TheFlyingHeroBitesTheFirstWave) {
    stage->launchNextWave();
    // The hero stands just ahead of the first grunt in play and beside the
    // road, inside the bite's reach (its range of 160 is 80 to each side).
    engine::Vec2 at;
    for (int frame = 0; frame < 60 * 30 && at == engine::Vec2::ZERO; ++frame) {
        director->mainLoop(1.0f / 60.0f);
        for (const auto& list : layer->getEnemyLists()) {
            for (GVUnit* unit : list) {
                if (unit->isActive() && !unit->isDead() && !unit->isInPathMargin()) {
                    at = unit->predictPosition(true, 8.0f, 1.0f) + engine::Vec2(0.0f, 20.0f);
                }
            }
        }
    }
    ASSERT_NE(at, engine::Vec2::ZERO) << "a grunt walks the road";
    GVUnit* hero = layer->spawnFreeUnit("hero_aster", 1, false, 0, "", 1, at.x, at.y);
    ASSERT_NE(hero, nullptr);
    auto* bite = dynamic_cast<CountingBite*>(hero->getSkill("aster_bite"));
    ASSERT_NE(bite, nullptr);

    // The body (the hero's own frames) drops 40 - 17 points and comes back
    // up; the stage stops as soon as two bites have killed or six landed.
    float lowest = hero->getPositionY();
    bool climbedBack = false;
    float start = 0.0f;
    for (int frame = 0; frame < 60 * 30 && (bite->killed.size() < 2 && bite->bites < 6); ++frame) {
        director->mainLoop(1.0f / 60.0f);
        if (bite->isStarted()) {
            start = bite->getStartPosition().y;
            lowest = std::min(lowest, hero->getPositionY());
        } else if (lowest < start - 20.0f && std::abs(hero->getPositionY() - start) < 0.01f) {
            climbedBack = true;
        }
    }
    EXPECT_GE(bite->bites, 2);
    EXPECT_GE(bite->killed.size(), 1u);
    EXPECT_NEAR(lowest, start - 23.0f, 0.5f) << "the body dives to 17 points above the ground";
    EXPECT_TRUE(climbedBack);
}

}  // namespace
