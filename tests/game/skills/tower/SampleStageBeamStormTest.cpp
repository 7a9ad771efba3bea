#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "game/bullets/GVBullet.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObject.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeLocked.h"
#include "game/skills/tower/GVSkillTowerThunderstorm.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

namespace {

// The bolts now on `node`.
std::set<engine::Node*> boltsOn(engine::Node* node) {
    std::set<engine::Node*> found;
    for (engine::Node* child : node->getChildren()) {
        auto* object = dynamic_cast<GVCommonObject*>(child);
        if (object && object->getData().count("single_frame") &&
            object->getData().at("single_frame").asString() == "storm_bolt.png") {
            found.insert(child);
        }
    }
    return found;
}

// The sample stage "testland" 2, whose campaign builds a beam tower above
// the road past the first screen and a storm tower below it.
class SampleStageBeamStorm : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("testland", 2, {});
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        frames(2);
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        for (GVTower* tower : layer->getTowers()) {
            if (tower->getName() == "ray_tower") beamTower = tower;
            if (tower->getName() == "storm_tower") stormTower = tower;
        }
        ASSERT_NE(beamTower, nullptr);
        ASSERT_NE(stormTower, nullptr);
    }

    GVLayerEntities* layer = nullptr;
    GVTower* beamTower = nullptr;
    GVTower* stormTower = nullptr;
};

// Over the first wave the beam holds a ray on each grunt it locked while
// the grunt stays inside its ellipse and lets it go as it leaves; the storm
// strikes up to three grunts a cast.
TEST_F(SampleStageBeamStorm, TheBeamHoldsItsGruntsAndTheStormStrikesUpToThree) {
    auto* beam = dynamic_cast<GVSkillTowerSimpleAnimationRangeLocked*>(beamTower->getSkill("range_locked"));
    auto* storm = dynamic_cast<GVSkillTowerThunderstorm*>(stormTower->getSkill("thunderstruck"));
    ASSERT_NE(beam, nullptr);
    ASSERT_NE(storm, nullptr);
    ASSERT_EQ(storm->getThunderCount(), 3);
    engine::Node* top = GVUtils::getLayerByName("top");
    ASSERT_NE(top, nullptr);
    // A grunt walks well under a point a step: one step of lag in either
    // direction stays within this margin of the ellipse.
    const int reach = beam->getRange() + 4;
    stage->launchNextWave();

    std::set<GVBullet*> held;  // the rays held after the last frame, retained
    int raysFired = 0;
    int raysDropped = 0;
    std::vector<int> strikesPerCast;
    int lastStrike = -1000;
    std::set<engine::Node*> bolts = boltsOn(top);
    for (int frame = 0; frame < 60 * 120; ++frame) {
        director->mainLoop(1.0f / 60.0f);

        std::set<GVBullet*> now(beam->getBeams().begin(), beam->getBeams().end());
        for (GVBullet* ray : now) {
            if (held.count(ray)) continue;
            ++raysFired;
            ray->retain();
        }
        for (GVBullet* ray : held) {
            if (!now.count(ray)) {
                ++raysDropped;
                GVUnit* grunt = ray->getTarget() ? ray->getTarget()->getObject() : nullptr;
                if (grunt != nullptr && !grunt->isDead()) {
                    EXPECT_FALSE(GVUtils::isInsideEllipse(beam->getRange() - 4, grunt->getAnchorWorldPosition(),
                                                          beamTower->getRangeCenter()))
                        << "a ray was dropped while its grunt was well inside, frame " << frame;
                }
                ray->release();
            }
        }
        for (GVBullet* ray : now) {
            GVUnit* grunt = ray->getTarget() ? ray->getTarget()->getObject() : nullptr;
            if (grunt == nullptr || grunt->isDead()) continue;
            EXPECT_TRUE(GVUtils::isInsideEllipse(reach, grunt->getAnchorWorldPosition(),
                                                 beamTower->getRangeCenter()))
                << "a ray is held on a grunt outside, frame " << frame;
        }
        EXPECT_LE(now.size(), 3u);
        held = now;

        // A cast's strikes fall within 0.8 s; the next cast comes 3 s on.
        const std::set<engine::Node*> current = boltsOn(top);
        for (engine::Node* bolt : current) {
            if (bolts.count(bolt)) continue;
            if (frame - lastStrike > 90) strikesPerCast.push_back(0);
            ++strikesPerCast.back();
            lastStrike = frame;
        }
        bolts = current;

        const bool beamDone = raysDropped >= 2 && held.empty();
        if (beamDone && strikesPerCast.size() >= 3 && frame - lastStrike > 90) break;
    }
    for (GVBullet* ray : held) ray->release();

    EXPECT_GE(raysFired, 2);
    EXPECT_EQ(raysDropped, raysFired) << "every ray was let go";
    ASSERT_GE(strikesPerCast.size(), 2u);
    int most = 0;
    for (int strikes : strikesPerCast) {
        EXPECT_GE(strikes, 1);
        EXPECT_LE(strikes, 3);
        most = std::max(most, strikes);
    }
    EXPECT_GE(most, 2) << "a cast with grunts close together strikes several";
}

}  // namespace
