// Quests: the counting rules, completion and its announcement, the events a
// rule may read, claiming, and the "quests" section.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "SaveTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/QuestSystem.h"
#include "game/services/ServicesController.h"
#include "game/services/platform/GameCenterW.h"
#include "game/services/platform/GameKitWrapper.h"
#include "game/uikit/GVUtils.h"
#include "system/gamekit/AchievementStore.h"
#include "system/gamekit/LocalPlayer.h"
#include "tests/game/settings/SettingsTestSupport.h"
#include "tests/support/FixedTimeZone.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Each entry of vars is a target and yields a quest of its own, so three targets make three quests
// from one template. The four named keys are written last and win over the same keys in extra.
ValueMap questTemplate(const std::string& title, const std::string& description, const std::string& event,
                       std::vector<int> vars, ValueMap extra = {}) {
    ValueVector targets;
    for (int var : vars) targets.emplace_back(var);
    extra["title"] = Value(title);
    extra["description"] = Value(description);
    extra["event"] = Value(event);
    extra["vars"] = Value(targets);
    return extra;
}

// What a test posts: nothing, a unit, an int or a string.
using Payload = std::variant<std::monostate, QuestSystem::UnitFacts, int, std::string>;

// The event carries a pointer into this function's own copy of the payload, valid only until the
// dispatch returns, so a listener has to copy what it wants to keep. An empty payload is sent as
// an event without data.
void post(const std::string& event, Payload payload = {}) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (auto* unit = std::get_if<QuestSystem::UnitFacts>(&payload)) {
        dispatcher->dispatchCustomEvent(event, unit);
    } else if (auto* amount = std::get_if<int>(&payload)) {
        dispatcher->dispatchCustomEvent(event, amount);
    } else if (auto* text = std::get_if<std::string>(&payload)) {
        dispatcher->dispatchCustomEvent(event, text);
    } else {
        dispatcher->dispatchCustomEvent(event);
    }
}

// Runs the quest singleton on settings made by each test and records its three outward signs:
// stage notices, completion events and alert refreshes. Settings, hooks and the dispatcher's state
// are shared with other tests, so all are put back afterwards.
class QuestSystemTest : public test::SaveTest {
protected:
    void SetUp() override {
        test::SaveTest::SetUp();
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        wasEnabled = dispatcher->isEnabled();
        // Quests count only what the dispatcher delivers, so it must be on whatever state it was
        // found in.
        dispatcher->setEnabled(true);
        savedSettings = quests->getSettings();
        // Unit events carry the facts themselves here.
        QuestSystem::setUnitReader([](void* data) { return *static_cast<QuestSystem::UnitFacts*>(data); });
        // This hook and the listeners below capture the fixture, so they must not outlive it.
        QuestSystem::setStageNotice([this](const Quest& quest) { notices.push_back(quest.title); });
        listen("quest_completed", [this](engine::EventCustom* event) {
            announced.push_back(static_cast<Quest*>(event->getUserData())->title);
        });
        listen("ui_refresh_alerts", [this](engine::EventCustom*) { ++refreshes; });
    }
    void TearDown() override {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        // Listeners and hooks go first, so that rebuilding the quests below cannot call into a
        // fixture that is being taken down.
        for (auto* listener : listeners) dispatcher->removeEventListener(listener);
        QuestSystem::setUnitReader(nullptr);
        QuestSystem::setStageNotice(nullptr);
        quests->setSettings(savedSettings);
        // Quests are built from the settings in init(), so the restored settings take effect only
        // after this call.
        quests->init();
        dispatcher->setEnabled(wasEnabled);
        test::SaveTest::TearDown();
    }
    // Keeps the listener so that TearDown can remove it; one added past this helper would stay
    // behind with a dangling capture.
    void listen(const std::string& name, std::function<void(engine::EventCustom*)> callback) {
        listeners.push_back(
            engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(name, callback));
    }
    // The quests of these templates, built anew.
    std::vector<Quest*> build(std::vector<ValueMap> templates, int defaultReward = 0) {
        ValueVector list;
        for (ValueMap& entry : templates) list.emplace_back(entry);
        quests->setSettings({{"quests", Value(list)}, {"default_reward", Value(defaultReward)}});
        quests->init();
        return quests->getQuests();
    }

    QuestSystem* quests = QuestSystem::getInstance();
    std::vector<std::string> notices;
    std::vector<std::string> announced;
    int refreshes = 0;
    std::vector<engine::EventListenerCustom*> listeners;
    ValueMap savedSettings;
    bool wasEnabled = false;
};

// Posts one event to a fresh quest for each rule. Some rules complete in the event that reaches
// the target, as QUEST_INFO_1 does with one kill of one. Others only reach it and wait for the
// next event, as QUEST_INFO_31 does with progress 1 of 1 and completed still false.
TEST_F(QuestSystemTest, EachRuleCountsItsPayloadAndCompletesAtOnceOrOnTheNextEvent) {
    const QuestSystem::UnitFacts enemy{"grunt", 0, ""};
    // A unit's side decides first: the same grunt with 1 as its second fact is an ally and never
    // counts. A name may carry an upgrade suffix, so grunt_lvl3 passes for grunt, but grunt_lvl4
    // does not. Amounts count by size, so -3 adds 3.
    struct Case {
        const char* name;
        const char* description;
        const char* event;
        int target;
        Payload payload;
        int wantProgress;
        bool wantCompleted;  // and shown in the running stage
    } cases[] = {
        {"any enemy killed", "QUEST_INFO_1", "gv_event_unit_death", 1, enemy, 1, true},
        {"an ally is no kill", "QUEST_INFO_1", "gv_event_unit_death", 1, QuestSystem::UnitFacts{"grunt", 1, ""},
         0, false},
        {"the named enemy upgraded twice", "QUEST_INFO_7", "gv_event_unit_death", 1,
         QuestSystem::UnitFacts{"grunt_lvl3", 0, ""}, 1, true},
        {"the named enemy, plain", "QUEST_INFO_87", "gv_event_unit_death", 2, enemy, 1, false},
        {"another suffix", "QUEST_INFO_8", "gv_event_unit_death", 1, QuestSystem::UnitFacts{"grunt_lvl4", 0, ""},
         0, false},
        {"an allied grunt", "QUEST_INFO_7", "gv_event_unit_death", 1, QuestSystem::UnitFacts{"grunt", 1, ""}, 0,
         false},
        {"a secondary kill with a killer", "QUEST_INFO_88", "gv_event_unit_death", 1,
         QuestSystem::UnitFacts{"grunt_brute", 0, "archer"}, 1, true},
        {"a secondary kill without a killer", "QUEST_INFO_88", "gv_event_unit_death", 1,
         QuestSystem::UnitFacts{"grunt_brute", 0, ""}, 0, false},
        {"a negative amount adds its size", "QUEST_INFO_3", "vl_event_spare_junk", 3, -3, 3, false},
        {"an amount without payload", "QUEST_INFO_3", "vl_event_spare_junk", 3, {}, 0, false},
        {"an event counted", "QUEST_INFO_31", "play_card", 1, {}, 1, false},
        {"an amount that completes", "QUEST_INFO_37", "win_mission", 2, 2, 2, true},
        {"an amount set", "QUEST_INFO_27", "vl_event_spare_oil", 9, 4, 4, false},
        {"the matching name", "QUEST_INFO_26", "level_up_card", 1, std::string("grunt"), 1, false},
        {"another name", "QUEST_INFO_32", "level_up_card", 1, std::string("brute"), 0, false},
        {"a five", "QUEST_INFO_62", "vl_event_spare_oil", 1, 5, 1, true},
        {"not a five", "QUEST_INFO_62", "vl_event_spare_oil", 1, 4, 0, false},
        {"a new name", "QUEST_INFO_90", "level_up_card", 1, std::string("card_a"), 1, true},
        {"any other key counts and completes", "QUEST_INFO_500", "quest_vernon_stages", 1, {}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        // Every template carries both unit_name and units_secondary, whichever of them its rule
        // reads, so one table can serve all rules.
        const auto built = build(
            {questTemplate("q", c.description, c.event, {c.target}, {{"unit_name", Value("grunt")},
                                                                      {"units_secondary",
                                                                       Value(ValueVector{Value("grunt_brute")})}})});
        ASSERT_EQ(built.size(), 1u);
        post(c.event, c.payload);
        EXPECT_EQ(built[0]->progress, c.wantProgress);
        EXPECT_EQ(built[0]->completed, c.wantCompleted);
        // The stage notice goes with completion in the same event; a quest that has only reached
        // its target shows none yet.
        EXPECT_EQ(notices.size(), c.wantCompleted ? 1u : 0u);
    }
}

// A rule reads its event's data as one fixed type, so a template that pairs it with an event
// carrying another type must yield no quest; reading an int as a name would be undefined.
// QUEST_INFO_31 only counts events and reads no data, so it accepts even an unknown event name.
TEST_F(QuestSystemTest, ARuleAndAnEventOfAnotherPayloadAreRefusedWhenBuilt) {
    struct Case {
        const char* description;
        const char* event;
        bool made;
    } cases[] = {
        {"QUEST_INFO_7", "gv_event_unit_death", true},   {"QUEST_INFO_7", "win_mission", false},
        {"QUEST_INFO_3", "level_up_card", false},        {"QUEST_INFO_90", "vl_event_spare_junk", false},
        {"QUEST_INFO_3", "not_an_event", false},         {"QUEST_INFO_39", "new_stars_swamp", true},
        {"QUEST_INFO_31", "not_an_event", true},         {"QUEST_INFO_26", "gv_event_unit_death", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.description) + " on " + c.event);
        EXPECT_EQ(build({questTemplate("q", c.description, c.event, {1})}).size(), c.made ? 1u : 0u);
    }
}

// Reaching the target and being completed are two states here. The first makes the quest claimable
// and announces it, the second comes with the next event.
TEST_F(QuestSystemTest, AnAmountQuestIsAnnouncedAtItsTargetAndAgainAtEachLaterEvent) {
    Quest* quest = build({questTemplate("saver", "QUEST_INFO_3", "vl_event_spare_junk", {10})})[0];
    // 12 passes the target of 10 in one step and is kept whole, not cut to 10.
    post("vl_event_spare_junk", 12);
    EXPECT_EQ(announced, std::vector<std::string>{"saver"});
    EXPECT_FALSE(quest->completed);
    EXPECT_TRUE(quests->hasClaimableQuest());
    // The next event only marks the quest completed. Its amount is not added, so progress stays 12
    // and does not become 13.
    post("vl_event_spare_junk", 1);
    post("vl_event_spare_junk", 1);
    EXPECT_TRUE(quest->completed);
    EXPECT_EQ(quest->progress, 12);
    EXPECT_EQ(announced, (std::vector<std::string>{"saver", "saver", "saver"}))
        << "announced at every event of its name once at its target";
    EXPECT_TRUE(notices.empty()) << "this rule shows no stage notice";
}

TEST_F(QuestSystemTest, ASpreadTargetIsDrawnAroundItsVarInStepsOfFive) {
    const ValueMap spread{{"spread", Value(0.5f)}};
    std::set<int> targets;
    // A fixed seed makes the forty draws the same in every run, so the check for more than two
    // different targets cannot fail by chance.
    GVUtils::seedRandom(11);
    for (int i = 0; i < 40; ++i) {
        targets.insert(build({questTemplate("q", "QUEST_INFO_31", "play_card", {20}, spread)})[0]->target);
    }
    // A spread of 0.5 around 20 allows 20 - 10 to 20 + 10, so the targets can be 10, 15, 20, 25 or
    // 30.
    for (int target : targets) {
        EXPECT_TRUE(target >= 10 && target <= 30 && target % 5 == 0) << target;
    }
    EXPECT_GT(targets.size(), 2u);
    // With a var of 1 the steps of five could bring the draw down to 0, a target met before
    // anything happens; 1 is the least allowed.
    const ValueMap wide{{"spread", Value(0.9f)}};
    for (int i = 0; i < 20; ++i) {
        EXPECT_GE(build({questTemplate("q", "QUEST_INFO_31", "play_card", {1}, wide)})[0]->target, 1);
    }
}

// Damaged numbers of the quest file: the target stays a count an int holds,
// whatever the draw, and the file and key are named.
TEST_F(QuestSystemTest, ADamagedTargetOrSpreadIsCutWithALineNamingFileAndKey) {
    // The key is the entry the log line has to blame: vars when the number itself is too large,
    // spread when the factor is out of range.
    struct Case {
        const char* what;
        Value var;
        Value spread;
        const char* key;
    };
    // Two billion fits an int, but spread by half it may reach 3000000000, past the largest int of
    // 2147483647. The largest int has no room to grow at all, and 1e30 fits no int even before the
    // draw.
    const Case cases[] = {
        {"two billion spread by half", Value(2000000000.0), Value(0.5f), "vars"},
        {"the largest int", Value(2147483647), Value(0.9f), "vars"},
        {"a target past every int", Value(1e30), Value(0.2f), "vars"},
        {"a spread of 1e30", Value(20), Value(1e30), "spread"},
        {"a negative spread", Value(20), Value(-3.0f), "spread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture for each case, so a line logged for an earlier one cannot satisfy this one.
        test::LogCapture log;
        ValueMap entry = questTemplate("damaged", "QUEST_INFO_31", "play_card", {});
        // The helper takes only ints, so the damaged number is put in afterwards as it would come
        // from the file.
        entry["vars"] = Value(ValueVector{c.var});
        entry["spread"] = c.spread;
        // The draw differs from seed to seed, and the limits have to hold for each, not just for a
        // lucky one.
        for (int seed = 1; seed <= 5; ++seed) {
            GVUtils::seedRandom(static_cast<unsigned>(seed));
            const std::vector<Quest*> built = build({entry});
            ASSERT_EQ(built.size(), 1u);
            EXPECT_GE(built[0]->target, 1);
            EXPECT_LE(built[0]->target, 200000000);
        }
        EXPECT_TRUE(log.hasLineWith({"quest_settings.plist", "\"damaged\"", std::string("\"") + c.key + "\""}));
    }
}

// An unknown reward type pays nothing, but the quest still counts as claimed and the slot is still
// written.
TEST_F(QuestSystemTest, ClaimingPaysTheRewardSavesAtOnceAndRefreshesTheAlerts) {
    struct Case {
        const char* rewardType;
        int wantCoins, wantPlutonium;
    } cases[] = {{"coins", 50, 0}, {"plutonium", 0, 50}, {"gems", 0, 0}};
    GameCurrencies* currencies = GameCurrencies::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardType);
        // Loading an empty section sets both balances to zero, so the amounts below are exactly
        // what the claim paid.
        currencies->load({});
        refreshes = 0;
        Quest* quest = build({questTemplate("q", "QUEST_INFO_31", "play_card", {1},
                                            {{"reward_type", Value(c.rewardType)}, {"reward_amount", Value(50)}})})[0];
        // One event reaches the target of 1. This rule would complete only on the next, so
        // claiming depends on the target and not on the completed flag.
        post("play_card");
        ASSERT_TRUE(quests->hasClaimableQuest());
        save->setSavePending(false);
        // With the old slot file gone and no save pending, a file found after the claim must have
        // been written by it.
        std::remove(slotPath().c_str());
        quests->claimQuest(quest);
        EXPECT_EQ(currencies->getCoins(), c.wantCoins);
        EXPECT_EQ(currencies->getPlutonium(), c.wantPlutonium);
        EXPECT_TRUE(quest->claimed);
        EXPECT_FALSE(quest->active);
        EXPECT_FALSE(save->isSavePending());
        EXPECT_TRUE(std::ifstream(slotPath()).good()) << "the slot is written at once";
        // Counted from before the build, so this also shows that neither building nor reaching the
        // target sends a refresh.
        EXPECT_EQ(refreshes, 1);
        EXPECT_FALSE(quests->hasClaimableQuest());
        post("play_card");
        EXPECT_EQ(quest->progress, 1) << "a claimed quest no longer listens";

        // The second claim has to be refused as a whole: no payment and no further refresh.
        quests->claimQuest(quest);
        EXPECT_EQ(currencies->getCoins(), c.wantCoins) << "a claimed quest pays once";
        EXPECT_EQ(currencies->getPlutonium(), c.wantPlutonium) << "a claimed quest pays once";
        EXPECT_EQ(refreshes, 1);
    }
}

TEST_F(QuestSystemTest, TheQuestsOfOneTemplateEachKeepTheirOwnStateAcrossASaveAndLoad) {
    // The three targets of the first template become quests 0 to 2, and the finder follows as
    // quest 3.
    auto built = build({questTemplate("winner", "QUEST_INFO_37", "win_mission", {10, 50, 100}),
                        questTemplate("finder", "QUEST_INFO_90", "level_up_card", {5})});
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(built[1]->target, 50);
    // Progress is set directly and differs in every quest, so a load that mixed up quests of the
    // same title would show.
    built[0]->progress = 10;
    built[0]->completed = true;
    built[1]->progress = 7;
    built[2]->progress = 11;
    quests->claimQuest(built[0]);
    post("level_up_card", std::string("card_a"));
    announced.clear();

    quests->load(quests->save());
    // The quests are fetched again after the load, and the checks below use these pointers, not
    // the ones from before it.
    built = quests->getQuests();
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(built[0]->progress, 10);
    EXPECT_TRUE(built[0]->claimed);
    EXPECT_TRUE(built[0]->active) << "the active flag is not saved";
    EXPECT_EQ(built[1]->progress, 7);
    EXPECT_FALSE(built[1]->claimed);
    EXPECT_EQ(built[2]->progress, 11);
    EXPECT_EQ(built[3]->progress, 1);

    // Quest 1 goes from 7 to 8 of 50, and quest 2 stays below 100 as well, so the single
    // announcement can only be that of the claimed quest 0.
    post("win_mission", 1);
    EXPECT_EQ(built[0]->progress, 10);
    EXPECT_EQ(built[1]->progress, 8);
    EXPECT_EQ(announced, std::vector<std::string>{"winner"})
        << "the claimed quest still listens and is announced again";
    EXPECT_FALSE(quests->hasClaimableQuest()) << "but it cannot be claimed again";
    // The finder counts different names, so the names themselves must be in the save and not just
    // their number; otherwise card_a would count a second time.
    post("level_up_card", std::string("card_a"));
    EXPECT_EQ(built[3]->progress, 1) << "a name found before the save counts once";
    post("level_up_card", std::string("card_b"));
    EXPECT_EQ(built[3]->progress, 2);
}

// The lines naming one text, logged from any thread (the achievements'
// answers come on the store's own).
class LinesNaming {
public:
    explicit LinesNaming(std::string text) {
        // Text and count are set before the forwarder is installed, so no line is compared with
        // the text of an earlier instance.
        naming() = std::move(text);
        count() = 0;
        engine::setLogForwarder([](const char* line) {
            std::lock_guard<std::mutex> lock(mutex());
            if (std::string(line).find(naming()) != std::string::npos) ++count();
        });
    }
    ~LinesNaming() { engine::setLogForwarder(nullptr); }
    // Returns the lines counted since the last call and starts again from zero.
    int take() {
        // The wait lets the store's late answers be counted. It must come before the lock: the
        // store's thread takes the same lock when it logs, and waiting for it while holding the
        // lock would never end.
        GameCenterW::shared()->achievementStore().waitUntilIdle();
        std::lock_guard<std::mutex> lock(mutex());
        return std::exchange(count(), 0);
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::string& naming() {
        static std::string text;
        return text;
    }
    static int& count() {
        static int n = 0;
        return n;
    }
};

// A completed quest is announced at every later kill; its achievement is
// reported and logged once (call, report, answer), and not again in a later
// run whose store holds it complete, until the player's achievements are reset.
TEST_F(QuestSystemTest, ACompletedKillQuestReportsItsAchievementOnceHoweverManyKillsFollow) {
    // Clears what earlier tests left in the achievement services and signs the player in before
    // the services are created.
    GameCenterW::shared()->resetForTesting();
    gk::LocalPlayer::local().resetForTesting(gk::SignInSetting::SignedIn);
    ServicesController::getInstance()->createServices();
    const std::vector<Quest*> built =
        build({questTemplate("QUEST_GRUNT_SLAYER", "QUEST_INFO_1", "gv_event_unit_death", {3})});
    ASSERT_EQ(built.size(), 1u);
    const QuestSystem::UnitFacts grunt{"grunt", 0, ""};
    auto kills = [&grunt](int n) {
        for (int i = 0; i < n; ++i) post("gv_event_unit_death", grunt);
    };
    LinesNaming lines("QUEST_GRUNT_SLAYER");

    // Two kills of three: nothing is reported below the target.
    kills(2);
    EXPECT_EQ(lines.take(), 0);
    // The first of these is the third kill and reaches the target, so all 40 are announced, while
    // the achievement is reported for only one.
    kills(40);
    EXPECT_EQ(announced.size(), 40u) << "the quest is still announced at every kill";
    EXPECT_EQ(lines.take(), 3);
    const auto stored = GameCenterW::shared()->achievementStore().storedAchievements();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].percentComplete, 100);

    GameCenterW::shared()->resetForTesting();  // the next run, on the same store
    // The quest itself was not rebuilt and is still completed, so each kill announces it again;
    // only the state held by the store keeps it from being reported.
    kills(5);
    EXPECT_EQ(lines.take(), 0) << "already complete in the store";

    gkw_ach_reset_all();
    // The reset is finished on the store's side first, so that the kills below do not meet the
    // old, complete achievement.
    GameCenterW::shared()->achievementStore().waitUntilIdle();
    kills(5);
    EXPECT_EQ(lines.take(), 3) << "reported again after a reset";
    ServicesController::destroyInstance();
}

// A quest never claimed has the time -1, and that value is saved as an ordinary date, so it must
// survive the way to text and back.
TEST_F(QuestSystemTest, AClaimedTimeOfMinusOneIsSavedAsTheSecondBeforeTheEpochAndReadBack) {
    // The date is written in local time, so the zone is fixed. In this notation the sign counts
    // hours west of Greenwich: one second before the epoch is 23:59:59 UTC, which is 20:59:59
    // here.
    test::FixedTimeZone zone("UTC+03");
    build({questTemplate("q", "QUEST_INFO_31", "play_card", {1})});
    const ValueMap section = quests->save();
    EXPECT_EQ(section.at("quests_version").asInt(), 7);
    const ValueMap& record = section.at("quests").asValueVector().at(0).asValueMap();
    EXPECT_EQ(record.at("claimed_time_stamp").asString(), "1969-12-31_20:59:59");
    // Another value is put in first, so the -1 found after the load must have been read from the
    // section.
    quests->getQuests()[0]->claimedTime = 5;
    quests->load(section);
    EXPECT_EQ(quests->getQuests()[0]->claimedTime, -1);
}

}  // namespace
