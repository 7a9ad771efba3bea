// The sample stage's first wave, headless, with the bundle's quests: killed
// grunts advance the grunt quest, and its completion drops the quest banner
// in once.
#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "engine/text/Label.h"
#include "game/hud/UIGameAchivements.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/QuestSystem.h"
#include "game/units/GVUnit.h"

namespace {

// Runs the stage with quests initialised from the bundle's settings and with the event dispatcher
// switched on. The quest system and the dispatcher are shared, so their former settings and state
// are kept in members and put back after each test.
class SampleStageQuestTest : public gameplay_test::SampleStageTest {
protected:
    // The old settings are read before they are replaced, and init() follows setSettings() here as
    // it does in TearDown(), so the quests are set up anew on the settings just given.
    void SetUp() override {
        SampleStageTest::SetUp();
        useScreen();
        dispatcherWasEnabled = director->getEventDispatcher()->isEnabled();
        director->getEventDispatcher()->setEnabled(true);
        savedSettings = quests->getSettings();
        quests->setSettings(engine::FileUtils::getInstance()->getValueMapFromFile("quest_settings.plist"));
        quests->init();
    }
    // The base fixture tears down first, so the quests change back only after that. The
    // dispatcher's former state comes last.
    void TearDown() override {
        SampleStageTest::TearDown();
        quests->setSettings(savedSettings);
        quests->init();
        director->getEventDispatcher()->setEnabled(dispatcherWasEnabled);
    }
    // Returns the first quest with this title, or nullptr when there is none; the caller has to
    // check.
    Quest* questTitled(const std::string& title) const {
        for (Quest* quest : quests->getQuests()) {
            if (quest->title == title) return quest;
        }
        return nullptr;
    }
    // The list is a snapshot: a grunt killed later stays in a list already taken but is left out
    // of the next one.
    std::vector<GVUnit*> liveGrunts() const {
        std::vector<GVUnit*> grunts;
        for (GVUnit* unit : stage->getLayerEntities()->getUnitsOfArmy(0)) {
            if (unit->getName() == "grunt" && unit->getHealth() > 0) grunts.push_back(unit);
        }
        return grunts;
    }

    QuestSystem* quests = QuestSystem::getInstance();
    engine::ValueMap savedSettings;
    bool dispatcherWasEnabled = false;
};

// Four grunts die for a target of three. The fourth kill shows that progress stops at the target
// and that no second notice joins the queue.
TEST_F(SampleStageQuestTest, KilledGruntsAdvanceTheGruntQuestAndItsCompletionShowsTheBannerOnce) {
    Quest* quest = questTitled("QUEST_GRUNT_HUNTER");
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quest->target, 3);
    ASSERT_NO_FATAL_FAILURE(enterStage(2));
    stage->launchNextWave();
    // Waits at most 720 frames, 12 seconds at 60 frames a second, and stops as soon as four grunts
    // are alive together. Running out of frames is reported by the size check below.
    for (int frame = 0; frame < 60 * 12 && liveGrunts().size() < 4; ++frame) frames(1);
    const std::vector<GVUnit*> grunts = liveGrunts();
    ASSERT_GE(grunts.size(), 4u) << "the first wave's grunts walk in";
    UIGameAchivements* banner = stage->getLayerGUI()->getQuestBanner();
    for (int kill = 1; kill <= 4; ++kill) {
        grunts[kill - 1]->receiveDamage(100000, 3, 0, nullptr, nullptr, 0.0f);
        // Kills 1 and 2 give progress 1 and 2 with no banner; kill 3 gives 3 and the banner; kill
        // 4 leaves both as they were.
        EXPECT_EQ(quest->progress, std::min(kill, 3)) << "after kill " << kill;
        EXPECT_EQ(banner->isShowing(), kill >= 3) << "after kill " << kill;
    }
    EXPECT_TRUE(quest->completed);
    EXPECT_EQ(banner->getQueueSize(), 1u) << "one notice";

    // Once dropped in, the banner's box holds the quest's icon, title and
    // description: none of them stands bare over the stage.
    frames(90);
    auto* body = banner->getBackground()->getExoSkeleton();
    ASSERT_NE(body, nullptr);
    body->updateVertices();
    const engine::Rect local = body->getBounds();
    // Two opposite corners are enough to span the box in world space, as long as the body is
    // neither rotated nor mirrored.
    const engine::Vec2 low = body->convertToWorldSpace(engine::Vec2(local.getMinX(), local.getMinY()));
    const engine::Vec2 high = body->convertToWorldSpace(engine::Vec2(local.getMaxX(), local.getMaxY()));
    const engine::Rect box(low.x, low.y, high.x - low.x, high.y - low.y);
    for (engine::Node* part : {static_cast<engine::Node*>(banner->getQuestIcon()),
                               static_cast<engine::Node*>(banner->getTitleLabel()),
                               static_cast<engine::Node*>(banner->getTextLabel())}) {
        ASSERT_NE(part, nullptr);
        const engine::Size size = part->getContentSize();
        EXPECT_TRUE(box.containsPoint(part->convertToWorldSpace(engine::Vec2::ZERO)) &&
                    box.containsPoint(part->convertToWorldSpace(engine::Vec2(size.width, size.height))))
            << part->getDescription() << " lies outside the banner";
    }
    // The title is centred in the height of its box.
    EXPECT_EQ(banner->getTitleLabel()->getVerticalAlignment(), engine::TextVAlignment::CENTER);
}

}  // namespace
