/*
 * Puts the mine controller from the game settings on a loaded stage and checks that a wave sets it
 * off. SetUp builds the controller through the object factory, then gathers the mines it laid on
 * the entities layer. The test steps an idle second, launches the wave and steps on until the
 * controller has no parent. Controller and mines are retained from SetUp to TearDown, so their
 * parents and counters can still be read after they leave the scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCOMine.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/stage/COMineController.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;

// The sample stage "wasteland" 5 with the sample mine field laid on its road
// by hand, at node 40 of path 0, before the first wave.
class SampleStageMineField : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        addWastelandStages();
        sample_stage::loadStageArt();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "GV4/Sprites/HD/testland-effects.plist");
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("wasteland", 5, {});
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        frames(2);
        ValueMap record = GameSettings::getInstance()->getDefinition("mine_controller", 1);
        ASSERT_EQ(valueOf(record, "key"), "mine_controller");
        field = dynamic_cast<COMineController*>(GVCommonObjectFactory::getInstance()->createObject(
            record, stage->getPathNodePosition(0, 0, 40), nullptr, nullptr));
        ASSERT_NE(field, nullptr);
        field->retain();
        GVUtils::getLayerByName("top")->addChild(field);
        for (engine::Node* child : stage->getLayerEntities()->getChildren()) {
            auto* mine = dynamic_cast<GVCOMine*>(child);
            // Mines are matched by their caller, so one laid by anything else on the layer would
            // not be counted.
            if (mine == nullptr || mine->caller.get() != field) continue;
            mine->retain();
            mines.push_back(mine);
        }
    }
    void TearDown() override {
        for (GVCOMine* mine : mines) mine->release();
        if (field != nullptr) field->release();
        SampleStageTest::TearDown();
    }
    static std::string valueOf(const ValueMap& record, const char* key) {
        const auto found = record.find(key);
        return found == record.end() ? std::string() : found->second.asString();
    }
    int exploded() const {
        int count = 0;
        // A mine that has left its parent counts as exploded. The pointer stays readable because
        // SetUp retained it.
        for (GVCOMine* mine : mines) count += mine->getParent() == nullptr ? 1 : 0;
        return count;
    }

    COMineController* field = nullptr;
    std::vector<GVCOMine*> mines;
};

TEST_F(SampleStageMineField, TheFirstWaveSetsOffEveryMineAndTheFieldLeaves) {
    EXPECT_EQ(field->getAmount(), 4);
    ASSERT_EQ(static_cast<int>(mines.size()), field->getPlacedCount());
    ASSERT_EQ(mines.size(), 4u) << "node 40 and the rows 6 nodes on either side are free";
    frames(60);
    EXPECT_EQ(exploded(), 0) << "nothing walks before the wave";

    stage->launchNextWave();
    // Runs at most 3600 frames, a minute at 60 per second, and stops early once the field is gone.
    // If a mine stays unexploded, the loop still ends and the expectations below report it.
    for (int frame = 0; frame < 60 * 60 && field->getParent() != nullptr; ++frame) frames(1);
    EXPECT_EQ(exploded(), 4);
    EXPECT_EQ(field->getExplodedCount(), 4);
    EXPECT_EQ(field->getParent(), nullptr) << "the field left on its last mine's report";
}

}  // namespace
