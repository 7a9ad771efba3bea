#include <gtest/gtest.h>

#include <map>
#include <memory>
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
#include "game/uikit/GVUtils.h"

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

// The bot's cards are the equipped deck's, each playable from the start;
// tower cards and the locked-slot placeholders never enter, and the cards'
// events flag the rest.
TEST_F(BotControllerTest, TheDecksCardsEnterPlayableAndEventsFlagThem) {
    CardManager* cards = CardManager::getInstance();
    const ValueMap savedSettings = cards->getSettings();
    const ValueMap savedSection = cards->save();
    auto card = [](int type) { return Value(ValueMap{{"type", Value(type)}}); };
    cards->setSettings(ValueMap{{"cards", Value(ValueMap{{"tower", card(5)},
                                                         {"tower_b", card(7)},
                                                         {"b", card(2)},
                                                         {"a", card(0)}})}});
    cards->setDeck({Value("tower"), Value("tower_b"), Value("card_tactic_locked"), Value("b"),
                    Value("a")});
    ScopedBotRecord full{Value(botRecord())};
    BotController* bot = BotController::create({});
    cards->setSettings(savedSettings);
    cards->load(savedSection);
    ASSERT_NE(bot, nullptr);
    scene->addChild(bot);
    EXPECT_EQ(bot->getCardEnabled(), (std::map<std::string, bool>{{"a", true}, {"b", true}}));
    engine::EventDispatcher* events = director->getEventDispatcher();
    events->dispatchCustomEvent("on_disable_card", const_cast<char*>("a"));
    events->dispatchCustomEvent("on_disable_card", const_cast<char*>("b"));
    events->dispatchCustomEvent("on_enable_card", const_cast<char*>("a"));
    events->dispatchCustomEvent("on_enable_card", const_cast<char*>("tower"));
    events->dispatchCustomEvent("on_enable_card", const_cast<char*>("not_in_the_deck"));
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

// The sample stage launched in bot mode with the bundle's deck equipped.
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
        bundledRecord.reset();
        SampleStageTest::TearDown();
        CardManager::getInstance()->setSettings(savedSettings);
        CardManager::getInstance()->load(savedSection);
    }
    // Starts "testland" 1 in bot mode with `challenge` as its challenge
    // data, with the bundle's bot record; the stage's bot, or null. From
    // then on every card played is recorded.
    BotController* startInBotMode(const ValueMap& challenge = {}) {
        const ValueMap pvp =
            engine::FileUtils::getInstance()->getValueMapFromFile("pvp_settings.plist");
        bundledRecord = std::make_unique<ScopedBotRecord>(pvp.at("bot"));
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("testland", 1, challenge);
        if (stage == nullptr) return nullptr;
        stage->retain();
        stage->setBotMode(true);
        director->replaceScene(stage);
        frames(2);
        if (!stage->isBotMode()) return nullptr;
        BotController* bot = nullptr;
        for (engine::Node* child : stage->getLayerEntities()->getChildren()) {
            if (auto* found = dynamic_cast<BotController*>(child)) bot = found;
        }
        consumed = director->getEventDispatcher()->addCustomEventListener(
            "consumed_card", [this](engine::EventCustom* event) {
                auto* card = static_cast<GVPowerCard*>(event->getUserData());
                playedTypes.push_back(card ? card->getType() : -1);
                playedIds.push_back(card ? card->getPowerId() : "");
            });
        return bot;
    }
    // Launches the first wave and runs frames until a card has been played
    // or 20 s have passed, calling `eachFrame` after every frame.
    template <typename EachFrame>
    void playFirstWaveUntilACard(EachFrame eachFrame) {
        stage->launchNextWave();
        for (int frame = 0; frame < 60 * 20 && playedTypes.empty(); ++frame) {
            frames(1);
            eachFrame();
        }
    }

    std::unique_ptr<ScopedBotRecord> bundledRecord;
    ValueMap savedSettings;
    ValueMap savedSection;
    engine::EventListenerCustom* consumed = nullptr;
    std::vector<int> playedTypes;
    std::vector<std::string> playedIds;
};

// In the first wave the bot plays a tactic card of the hand, and never a
// tower card.
TEST_F(SampleStageBotTest, TheBotPlaysATacticInTheFirstWave) {
    BotController* bot = startInBotMode();
    ASSERT_NE(bot, nullptr);
    // The card the bot drags is the first playable one by name, whatever
    // else is playable.
    std::string chosen;
    playFirstWaveUntilACard([&] {
        if (!chosen.empty() ||
            director->getActionManager()->getNumberOfRunningActionsInTarget(bot) == 0) {
            return;
        }
        for (const auto& [id, playable] : bot->getCardEnabled()) {
            if (playable) {
                chosen = id;
                break;
            }
        }
    });
    ASSERT_FALSE(playedTypes.empty()) << "the bot played nothing in 20 s of the first wave";
    EXPECT_EQ(playedIds.front(), chosen);
    for (int type : playedTypes) EXPECT_FALSE(CardManager::isTowerType(type)) << type;
    EXPECT_EQ(stage->getCurrentWaveNumber(), 1);
}

// The bot plays the equipped deck, every card of it counted playable from
// the start, whatever deck the hand was dealt from. Here the hand is a
// challenge's deck: one equipped tactic and three the player has not
// equipped, all first by name and some ready before it. The bot passes
// over the equipped cards the hand lacks and plays the one it holds.
TEST_F(SampleStageBotTest, TheBotPlaysTheEquippedDeckNotTheDealtHand) {
    const ValueMap challenge{
        {"challenge_deck",
         Value(engine::ValueVector{Value("card_tower_archer"), Value("card_reinforcement_melee"),
                                   Value("card_squad_veterans"), Value("card_tactic_explosivekeg"),
                                   Value("card_unit_soldier")})}};
    BotController* bot = startInBotMode(challenge);
    ASSERT_NE(bot, nullptr);
    ASSERT_NE(stage->getPowerController()->findCard("card_reinforcement_melee"), nullptr);
    EXPECT_EQ(bot->getCardEnabled(), (std::map<std::string, bool>{{"card_rain_of_fire", true},
                                                                  {"card_squad_guards", true},
                                                                  {"card_tactic_cluster_strike", true},
                                                                  {"card_unit_soldier", true}}));
    playFirstWaveUntilACard([] {});
    ASSERT_FALSE(playedIds.empty()) << "the bot played nothing in 20 s of the first wave";
    EXPECT_EQ(playedIds.front(), "card_unit_soldier");
}

}  // namespace
