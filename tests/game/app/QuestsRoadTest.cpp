#include "engine/platform/FileUtils.h"
#include "game/meta/GameCurrencies.h"
#include "engine/text/Label.h"
#include "game/meta/QuestSystem.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/UIMapQuestItem.h"
#include "game/screens/map/UIMapQuests.h"
#include "game/uikit/GVButton.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using engine::ValueMap;
using engine::Vec2;
using test::countNear;

// The quests menu in the game on the sample bundle, opened by the map HUD's
// quests button on a saved game with four wasteland stages won, the grunt
// quest done and one more in the third column.
// The bundle's quests, whatever the suites before left in the quest system.
class QuestsRoadTest : public test::FrontEndRoadTest {
protected:
    void SetUp() override {
        saved = quests->getSettings();
        quests->setSettings(engine::FileUtils::getInstance()->getValueMapFromFile("quest_settings.plist"));
        quests->init();
    }
    void TearDown() override {
        quests->setSettings(saved);
        quests->init();
    }

    QuestSystem* quests = QuestSystem::getInstance();
    ValueMap saved;
};

// The middle of a card's box, where its colour shows (the card's title and
// texts stand above and right of it).
Vec2 boxPoint(UIMapQuestItem* card) { return card->convertToWorldSpace(Vec2(255, 0)); }

TEST_F(QuestsRoadTest, TheQuestsButtonShowsColumnsOfThreeCardsAndACardPaysItsReward) {
    ASSERT_TRUE(seasonSlotOne(4));
    ASSERT_FALSE(quests->getQuests().empty());
    Quest* grunts = quests->getQuests().front();
    ASSERT_EQ(grunts->title, "QUEST_GRUNT_HUNTER");
    grunts->progress = grunts->target;
    // And one out of sight, in the third column.
    ASSERT_GE(quests->getQuests().size(), 7u);
    Quest* hidden = quests->getQuests()[6];
    hidden->progress = hidden->target;
    MapScene* map = saveAndArriveAtMap();
    ASSERT_NE(map, nullptr) << "the saved slot leads to the map";
    MapLayerUI* hud = map->getMapLayerUI();
    auto* quests = openFromHud<UIMapQuests>(hud, MapLayerUI::Quests);
    ASSERT_NE(quests, nullptr) << "the quests button opens the quests menu";
    ASSERT_GE(quests->getCards().size(), 6u);
    launch_.host->runTurns(50);

    {
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        // The first two columns: three cards each, one above the other, the
        // grunt quest green (ready to claim), the others teal.
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE("card " + std::to_string(i));
            UIMapQuestItem* card = quests->getCards()[i];
            const Vec2 at = boxPoint(card);
            EXPECT_GT(at.y, 0);
            EXPECT_LT(at.y, 600);
            EXPECT_NEAR(at.x, boxPoint(quests->getCards()[i - i % 3]).x, 0.5) << "one column";
            if (i % 3 > 0) {
                EXPECT_LT(at.y, boxPoint(quests->getCards()[i - 1]).y - 100)
                    << "below the one above";
            }
            const bool claimable = i == 0;
            EXPECT_GT(countNear(frame, at, 10, claimable ? 60 : 40, claimable ? 140 : 110, claimable ? 60 : 120), 300);
        }
    }

    {
        // The right arrow counts the claimable quest out of sight, the
        // number on the arrow's light tail, which shows all round it.
        GVButton* arrow = quests->getRightArrow();
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(runUntil(2, [&] { return arrow->isEnabled() && arrow->getDisplayedOpacity() == 255; }));
        engine::Label* count = arrow->getTitleRenderer();
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), "1");
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        const Vec2 middle = worldCentre(count);
        int onTail = 0;
        for (const Vec2& around : {Vec2(-15, 0), Vec2(15, 0), Vec2(-11, -10), Vec2(11, -10), Vec2(-11, 10), Vec2(11, 10)}) {
            onTail += countNear(frame, middle + around, 1, 255, 170, 30) > 0 ? 1 : 0;
        }
        EXPECT_GE(onTail, 5) << "the count at " << middle.x << ", " << middle.y << " stands off the arrow";
    }

    const int plutonium = GameCurrencies::getInstance()->getPlutonium();
    UIMapQuestItem* first = quests->getCards()[0];
    // The slot's load made the quests anew.
    Quest* claimed = first->getQuest();
    ASSERT_EQ(claimed->title, "QUEST_GRUNT_HUNTER");
    tap(first->getTouchArea()->convertToWorldSpace(Vec2(150, 70)));
    EXPECT_TRUE(claimed->claimed);
    EXPECT_EQ(GameCurrencies::getInstance()->getPlutonium(), plutonium + claimed->rewardAmount)
        << "the plutonium the map's bar counts";
    launch_.host->runTurns(30);
    FrameCapture capture;
    launch_.host->runTurns(1);
    const CapturedFrame frame = capture.wait();
    ASSERT_FALSE(frame.empty());
    EXPECT_GT(countNear(frame, boxPoint(first), 10, 80, 86, 96), 300) << "the claimed card's slate box";
}

}  // namespace
