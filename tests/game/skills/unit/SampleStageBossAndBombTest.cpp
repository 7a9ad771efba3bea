// The sample stage's boss and bomb grunt, played headless: the stage waits
// for the boss that ends its third wave, and a bomb grunt held by soldiers
// blows up among them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameplayTestSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

class SampleStageBossAndBomb : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        // A fatal assertion inside a helper only leaves that helper; the wrapper ends SetUp too,
        // before the stage is used.
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        wins = director->getEventDispatcher()->addCustomEventListener(
            "vl_win_stage", [this](engine::EventCustom*) { ++winCount; });
    }
    // The listener captures this fixture, so it is taken off before the fixture goes away.
    void TearDown() override {
        director->getEventDispatcher()->removeEventListener(wins);
        SampleStageTest::TearDown();
    }
    // An enemy of the sample's units walking the road from `node`.
    GVUnit* enemy(const std::string& type, int node) {
        return layer->spawnUnit(type, 0, node, 0, 0, false, 0, 0.0f, 0.0f, false, "");
    }
    // Runs at 60 frames a second. Adding 0.5 rounds to the nearest frame, so 1.9 s gives 114 even
    // if the float product falls just below it.
    void seconds(float duration) { frames(static_cast<int>(duration * 60.0f + 0.5f)); }

    GVLayerEntities* layer = nullptr;
    engine::EventListenerCustom* wins = nullptr;
    // A count rather than a flag, so a stage won twice would show.
    int winCount = 0;
};

TEST_F(SampleStageBossAndBomb, TheThirdWaveEndsWithTheBossWhoseDeathWinsTwoSecondsLater) {
    const ValueMap campaign =
        engine::FileUtils::getInstance()->getValueMapFromFile("testland_level1_campaign.plist");
    const engine::ValueVector& waves = campaign.at("waves").asValueVector();
    ASSERT_EQ(waves.size(), 3u);
    const engine::ValueVector& spawns = waves[2]
                                            .asValueMap()
                                            .at("subwaves")
                                            .asValueVector()
                                            .back()
                                            .asValueMap()
                                            .at("spawns")
                                            .asValueVector();
    EXPECT_EQ(spawns.back().asValueMap().at("enemy").asString(), "warlord_boss");

    GVUnit* boss = enemy("warlord_boss", 5);
    ASSERT_NE(boss, nullptr);
    GVUnit* grunts[] = {enemy("grunt", 20), enemy("grunt", 25)};
    // The enemies were spawned by hand, so the stage has to be told that no more are coming before
    // it can be won.
    stage->onAllWavesSpawned();
    seconds(0.5f);
    for (GVUnit* grunt : grunts) grunt->die(true, true, true, true);
    // Longer than the 2 s win delay, so a win wrongly started by the grunts' deaths would have
    // shown.
    seconds(3.0f);
    EXPECT_EQ(winCount, 0) << "the grunts before the boss are cleared, the boss lives";
    EXPECT_FALSE(stage->isGameOver());

    boss->die(true, true, true, true);
    // 1.9 s and then 0.2 s put the two checks on either side of the 2 s delay.
    seconds(1.9f);
    EXPECT_EQ(winCount, 0);
    seconds(0.2f);
    EXPECT_EQ(winCount, 1);
    EXPECT_TRUE(stage->isGameOver());
}

TEST_F(SampleStageBossAndBomb, HeldBombGruntBlowsUpAmongTheSoldiersHoldingIt) {
    GVUnit* bomber = enemy("grunt_bomber", 10);
    ASSERT_NE(bomber, nullptr);
    // Keeps the bomber readable after it leaves the game; the soldiers are retained for the same
    // reason, and all are released at the end.
    bomber->retain();
    // Node 30 lies further along the road than the bomber's node 10, so it walks into the soldiers
    // placed 12 units to either side.
    const Vec2 ahead = stage->getPathNodePosition(0, 0, 30);
    std::map<GVUnit*, int> health;
    for (float dy : {-12.0f, 12.0f}) {
        GVUnit* soldier =
            layer->spawnFreeUnit("soldier", 1, false, 0, "", 1, ahead.x, ahead.y + dy);
        ASSERT_NE(soldier, nullptr);
        soldier->retain();
        health[soldier] = soldier->getHealth();
    }
    int heldFrames = 0;
    bool blastSeen = false;
    for (int frame = 0; frame < 60 * 20 && !bomber->hasLeftGame(); ++frame) {
        // Health is noted before every frame, so the loss measured is that of the bomber's last
        // frame alone and earlier melee blows do not add up to a blast. A drop from 80 to 65
        // counts, one to 66 does not.
        for (auto& [soldier, last] : health) last = soldier->getHealth();
        frames(1);
        if (bomber->isInMelee(true)) ++heldFrames;
        if (!bomber->hasLeftGame()) continue;
        for (auto& [soldier, last] : health) {
            if (last - soldier->getHealth() >= 15) blastSeen = true;
        }
    }
    EXPECT_TRUE(bomber->hasLeftGame()) << "the bomb never went off";
    EXPECT_FALSE(bomber->isDeathAnnounced()) << "it blew up, it was not killed";
    // 1.5 s is 90 frames; 85 leaves a few frames of slack.
    EXPECT_GE(heldFrames, 85) << "it went off before its 1.5 s in melee";
    EXPECT_TRUE(blastSeen) << "no soldier near it was hurt by the blast";
    for (auto& [soldier, last] : health) soldier->release();
    bomber->release();
}

}  // namespace
