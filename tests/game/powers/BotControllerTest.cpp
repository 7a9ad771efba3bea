#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/CardManager.h"
#include "game/powers/BotController.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/settings/GameSettings.h"

namespace {

using engine::Value;
using engine::ValueMap;

ValueMap botRecord() {
    return ValueMap{{"deal_card_cooldown_min", Value(2.0f)},
                    {"deal_card_cooldown_max", Value(4.0f)},
                    {"deal_retarget_card_cooldown", Value(1.0f)},
                    {"card_settings", Value(ValueMap{})},
                    {"future_position_multiplier", Value(1.0f)},
                    {"crowd_range", Value(160.0f)},
                    {"search_type", Value(0)}};
}

// The settings store's "bot" record replaced for the test, and put back.
class ScopedBotRecord {
public:
    explicit ScopedBotRecord(const Value& record) : saved_(store()) {
        if (record.getType() == Value::Type::NONE) {
            store().erase("bot");
        } else {
            store()["bot"] = record;
        }
    }
    ~ScopedBotRecord() { store() = saved_; }

private:
    static ValueMap& store() { return GameSettings::getInstance()->pvpSettings; }
    ValueMap saved_;
};

class BotControllerTest : public gameplay_test::GameplayTest {};

TEST_F(BotControllerTest, AMissingRecordOrKeyRefusesBotMode) {
    {
        ScopedBotRecord none{Value()};
        EXPECT_EQ(BotController::create({}), nullptr);
    }
    for (const auto& [key, value] : botRecord()) {
        SCOPED_TRACE(key);
        ValueMap record = botRecord();
        record.erase(key);
        ScopedBotRecord partial{Value(record)};
        EXPECT_EQ(BotController::create({}), nullptr);
    }
    ScopedBotRecord full{Value(botRecord())};
    BotController* bot = BotController::create({});
    ASSERT_NE(bot, nullptr);
    EXPECT_GE(bot->getDealTimer(), 2.0f);
    EXPECT_LE(bot->getDealTimer(), 4.0f);
}

TEST_F(BotControllerTest, TheDealTimerWaitsOutTheBuildPhase) {
    ScopedBotRecord full{Value(botRecord())};
    BotController* bot = BotController::create({});
    ASSERT_NE(bot, nullptr);
    bot->setDealTimer(1.0f);
    scene->setPreWave(true);
    bot->update(0.25f);
    EXPECT_FLOAT_EQ(bot->getDealTimer(), 1.0f);
    scene->setPreWave(false);
    bot->update(0.25f);
    EXPECT_FLOAT_EQ(bot->getDealTimer(), 0.75f);
}

TEST_F(BotControllerTest, TowerCardsAndPlaceholdersNeverEnterAndEventsFlagTheRest) {
    ScopedBotRecord full{Value(botRecord())};
    BotController* bot = BotController::create({});
    ASSERT_NE(bot, nullptr);
    scene->addChild(bot);
    bot->addCard("tower", 5, true);
    bot->addCard("tower_b", 7, true);
    bot->addCard("card_tactic_locked", 2, true);
    bot->addCard("b", 2, true);
    bot->addCard("a", 0, false);
    EXPECT_EQ(bot->getCardEnabled(), (std::map<std::string, bool>{{"a", false}, {"b", true}}));
    engine::EventDispatcher* events = director->getEventDispatcher();
    events->dispatchCustomEvent("on_enable_card", const_cast<char*>("a"));
    events->dispatchCustomEvent("on_disable_card", const_cast<char*>("b"));
    events->dispatchCustomEvent("on_enable_card", const_cast<char*>("tower"));
    EXPECT_EQ(bot->getCardEnabled(), (std::map<std::string, bool>{{"a", true}, {"b", false}}));
    bot->removeFromParent();
}

TEST_F(BotControllerTest, CloseTowerNodesComeFromTheMostCoveredStretch) {
    ScopedBotRecord full{Value(botRecord())};
    BotController* bot = BotController::create({});
    ASSERT_NE(bot, nullptr);
    struct Case {
        std::map<int, int> counts;
        int front, middle, back;
    };
    auto range = [](int from, int to, int count) {
        std::map<int, int> nodes;
        for (int node = from; node <= to; ++node) nodes[node] = count;
        return nodes;
    };
    std::map<int, int> twoTowers = range(0, 9, 1);
    for (auto& [node, count] : range(4, 7, 1)) twoTowers[node] += count;
    const Case cases[] = {
        {range(10, 17, 1), 12, 14, 16},
        // Only the overlap of two towers counts; with four nodes "back" is
        // the last of them.
        {twoTowers, 5, 6, 7},
        {range(3, 3, 1), 3, 3, 3},
    };
    for (const Case& c : cases) {
        bot->setTowerCoverage({{1, c.counts}});
        const auto& nodes = bot->getCloseTowersNodes().at(1);
        EXPECT_EQ(nodes.at("front"), c.front);
        EXPECT_EQ(nodes.at("middle"), c.middle);
        EXPECT_EQ(nodes.at("back"), c.back);
    }
    bot->setTowerCoverage({});
    EXPECT_TRUE(bot->getCloseTowersNodes().empty());
}

// The sample stage launched in bot mode with the bundle's deck: in the first
// wave the bot plays a tactic card of the hand, and never a tower card.
class SampleStageBotTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        CardManager* cards = CardManager::getInstance();
        savedSettings = cards->getSettings();
        savedSection = cards->save();
        cards->resetCollection();
        const ValueMap settings =
            engine::FileUtils::getInstance()->getValueMapFromFile("card_settings.plist");
        cards->setSettings(settings);
        cards->setDeck(settings.at("deck").asValueVector());
        cards->setEquippedHero("card_epic_mad_marc");
        useScreen();
    }
    void TearDown() override {
        if (consumed) director->getEventDispatcher()->removeEventListener(consumed);
        SampleStageTest::TearDown();
        CardManager::getInstance()->setSettings(savedSettings);
        CardManager::getInstance()->load(savedSection);
    }
    ValueMap savedSettings;
    ValueMap savedSection;
    engine::EventListenerCustom* consumed = nullptr;
};

TEST_F(SampleStageBotTest, TheBotPlaysATacticInTheFirstWave) {
    const ValueMap pvp = engine::FileUtils::getInstance()->getValueMapFromFile("pvp_settings.plist");
    ScopedBotRecord bundled{pvp.at("bot")};
    GVUtils::seedRandom(7);
    stage = GVGameplayScene::createForStage("testland", 1, {});
    ASSERT_NE(stage, nullptr);
    stage->retain();
    stage->setBotMode(true);
    director->replaceScene(stage);
    frames(2);
    ASSERT_TRUE(stage->isBotMode());

    BotController* bot = nullptr;
    for (engine::Node* child : stage->getLayerEntities()->getChildren()) {
        if (auto* found = dynamic_cast<BotController*>(child)) bot = found;
    }
    ASSERT_NE(bot, nullptr);
    std::vector<int> playedTypes;
    std::vector<std::string> playedIds;
    consumed = director->getEventDispatcher()->addCustomEventListener(
        "consumed_card", [&](engine::EventCustom* event) {
            auto* card = static_cast<GVPowerCard*>(event->getUserData());
            playedTypes.push_back(card ? card->getType() : -1);
            playedIds.push_back(card ? card->getPowerId() : "");
        });
    stage->launchNextWave();
    // The card the bot drags is the first playable one by name, whatever
    // else is playable.
    std::string chosen;
    for (int frame = 0; frame < 60 * 20 && playedTypes.empty(); ++frame) {
        frames(1);
        if (!chosen.empty() ||
            director->getActionManager()->getNumberOfRunningActionsInTarget(bot) == 0) {
            continue;
        }
        for (const auto& [id, playable] : bot->getCardEnabled()) {
            if (playable) {
                chosen = id;
                break;
            }
        }
    }
    ASSERT_FALSE(playedTypes.empty()) << "the bot played nothing in 20 s of the first wave";
    EXPECT_EQ(playedIds.front(), chosen);
    for (int type : playedTypes) EXPECT_FALSE(CardManager::isTowerType(type)) << type;
    EXPECT_EQ(stage->getCurrentWaveNumber(), 1);
}

}  // namespace
