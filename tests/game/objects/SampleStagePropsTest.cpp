/*
 * Enters a sample stage with its real art and checks the scenery placed on it by stepping frames
 * and reading what each prop shows. The fixture loads sheets and animations and then enters the
 * stage, after which the tests pick the props out of its layers by class. One test walks grunts
 * along the road and measures when the light and the sign react; the other checks where the waves
 * and the cloud stand and how they move.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCOEruptionAndCloud.h"
#include "game/objects/GVCOPathSegmentDeco.h"
#include "game/objects/GVCOWaterWaves.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Vec2;

// The sample stage "testland" 1 with its props' art: the light and the
// sign of the road's lit stretch (nodes 60 to 85), the drifting cloud and
// the water waves.
class SampleStageProps : public gameplay_test::SampleStageTest {
protected:
    // Art comes first and the stage last, so that frames and animations are at hand when the stage
    // makes its props.
    void SetUp() override {
        SampleStageTest::SetUp();
        for (const char* sheet : {"GV4/Sprites/HD/testland-units.plist", "GV4/Sprites/HD/testland-props.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        for (const char* file : {"grunt_animations.plist", "road_sign_animations.plist",
                                 "water_wave_animations.plist"}) {
            GVUtils::loadAnimationFile(file);
        }
        // A fatal failure inside a helper only leaves that helper; this macro ends SetUp too, and
        // GoogleTest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
    }

    // Looks at direct children only and returns the first match, or null if there is none; a
    // subclass of T counts as a match.
    template <typename T>
    static T* find(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    // Builds names such as "road_sign_on_0001.png" from the prefix and tries numbers 1 and 2, so
    // an animation showing a higher-numbered frame would not be recognised.
    static bool showsFrame(engine::Sprite* sprite, const char* prefix) {
        for (const char* n : {"1", "2"}) {
            if (sprite->isFrameDisplayed(
                    engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                        std::string(prefix) + "000" + n + ".png"))) {
                return true;
            }
        }
        return false;
    }
};

// While grunts walk the lit stretch the light shows and the sign plays its
// "on" loop; the light is gone half a second after the last one left, and
// the sign is back to idle.
TEST_F(SampleStageProps, TheRoadLightsUpOnlyWhileGruntsWalkItsStretch) {
    GVLayerEntities* layer = stage->getLayerEntities();
    auto* glow = find<GVCOPathSegmentDecoGlow>(layer);
    auto* sign = find<GVCOPathSegmentDecoAnim>(layer);
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(glow->isVisible());

    std::vector<GVUnit*> grunts;
    // Both start short of node 60, by 8 and 14 nodes, so the unlit state is seen first and the
    // second grunt follows the first in.
    for (const int node : {52, 46}) {
        GVUnit* unit =
            stage->spawnUnit("grunt", 0, node, 0, 0, false, 0, 0.0f, 0.0f, true, "spawn");
        ASSERT_NE(unit, nullptr);
        // Keeps the unit alive for the reads below even if the stage drops it; matched by the
        // release at the end.
        unit->retain();
        grunts.push_back(unit);
    }
    // The value -1 means "not seen yet", so a light that never goes out fails the final range
    // check.
    int litFrames = 0, onFrames = 0, darkAfterLeaving = -1, onStretchFrames = 0;
    int lastOnStretch = -1;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        frames(1);
        bool onStretch = false;
        for (GVUnit* unit : grunts) {
            const int node = unit->getNodeIndex();
            // One grunt on the stretch is enough, so the leaving time counts from the last of
            // them; both end nodes belong to it.
            onStretch = onStretch || (node >= 60 && node <= 85);
        }
        if (onStretch) {
            ++onStretchFrames;
            lastOnStretch = frame;
            if (glow->isVisible()) ++litFrames;
            if (showsFrame(sign, "road_sign_on_")) ++onFrames;
        } else if (lastOnStretch < 0) {
            EXPECT_FALSE(glow->isVisible()) << "frame " << frame << ": nobody there yet";
            EXPECT_TRUE(showsFrame(sign, "road_sign_idle_")) << "frame " << frame;
        } else if (!glow->isVisible()) {
            darkAfterLeaving = frame - lastOnStretch;
            break;
        }
    }
    // Guards the next two checks, which would pass with no frames on the stretch at all.
    EXPECT_GT(onStretchFrames, 60);
    // Two frames of slack allow for the props noticing a grunt slightly late.
    EXPECT_GE(litFrames, onStretchFrames - 2);
    EXPECT_GE(onFrames, onStretchFrames - 2);
    // Half a second is 30 frames at 60 a second, give or take 3.
    EXPECT_NEAR(darkAfterLeaving, 30, 3) << "gone half a second after the last one left";
    frames(1);
    EXPECT_TRUE(showsFrame(sign, "road_sign_idle_"));
    for (GVUnit* unit : grunts) unit->release();
}

// The waves break in turn along their shore and the cloud drifts at its
// height over the first screen.
TEST_F(SampleStageProps, TheWavesAndTheCloudStandAtTheirPlaces) {
    GVCOWaterWaves* waves = nullptr;
    GVCOMovingCloud* cloud = nullptr;
    for (engine::Node* layer :
         {static_cast<engine::Node*>(stage->getLayerEntities()), GVUtils::getLayerByName("top")}) {
        if (layer == nullptr) continue;
        // Each prop may stand in either layer; the null test keeps a match from the first layer
        // from being overwritten.
        if (waves == nullptr) waves = find<GVCOWaterWaves>(layer);
        if (cloud == nullptr) cloud = find<GVCOMovingCloud>(layer);
    }
    ASSERT_NE(waves, nullptr);
    ASSERT_NE(cloud, nullptr);
    // Both points go through convertToWorldSpace, so any offset added by the layers above cancels
    // out and (529, 736) is the first wave's place within its parent.
    EXPECT_EQ(waves->getPosition(), Vec2(600, -280));
    EXPECT_EQ(waves->getWaves()[0]->convertToWorldSpace(Vec2::ZERO),
              waves->convertToWorldSpace(Vec2(529, 736)));
    const float startX = cloud->getPositionX();
    frames(3);
    EXPECT_TRUE(waves->getWaves()[0]->isVisible()) << "the first wave breaks first";
    EXPECT_FALSE(waves->getWaves()[1]->isVisible());
    frames(60);
    EXPECT_GT(cloud->getPositionX(), startX);
    EXPECT_FLOAT_EQ(cloud->getPositionY(), 540.0f);
}

}  // namespace
