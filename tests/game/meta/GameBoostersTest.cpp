// The booster inventory: units, switching on for a stage, the stage start,
// timers and their texts, per-card stage effects and the slot section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "engine/base/Value.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/MetaClock.h"
#include "game/save/GVSaveFiles.h"

namespace {

using engine::Value;
using engine::ValueMap;

// An arbitrary fixed start for the test clock, so that expected times can be computed exactly.
constexpr int64_t kStart = 1'700'000'000;

// Only the two per-card types carry a longest time, 7200 s or two hours. The gift lists "xp" with
// 0, which lets a test see that a zero entry adds nothing.
ValueMap boosterSettings() {
    return {{"types", Value(ValueMap{
                          {"power", Value(ValueMap{{"enemies_damage_multiplier", Value(0.8f)}})},
                          {"lives", Value(ValueMap{{"lives_multiplier", Value(1.5f)}})},
                          {"xp", Value(ValueMap{{"xp_multiplier", Value(2.0f)}})},
                          {"resources", Value(ValueMap{{"gold_multiplier", Value(1.25f)}})},
                          {"tactics_cooldown", Value(ValueMap{{"max_time", Value(7200)}})},
                          {"tower_extra_spawn", Value(ValueMap{{"max_time", Value(7200)}})},
                      })},
            {"tutorial_gift", Value(ValueMap{{"power", Value(2)}, {"xp", Value(0)}, {"lives", Value(1)}})}};
}

// Runs the GameBoosters singleton on a clock the test moves by hand through `now`, and catches the
// multipliers a stage start hands out in `stageXp` and `stageDamage`. The singleton outlives each
// test, so whatever is set up here has to be undone in TearDown.
class GameBoostersTest : public test::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // The lambda captures the fixture and reads `now` at each call, so changing that field
        // moves time for the timers at once.
        MetaClock::setSource([this] { return now; });
        boosters->setSettings(boosterSettings());
        // The order of the two setters counts: the first receives the XP multiplier, the second
        // the enemies' damage multiplier.
        GameBoosters::setStageTarget({[this](float value) { stageXp = value; },
                                      [this](float value) { stageDamage = value; }});
    }
    // The stage target and the clock hold lambdas that point into this fixture; left in place,
    // they would dangle once it is destroyed.
    void TearDown() override {
        GameBoosters::setStageTarget({});
        boosters->clearActiveBoosters(true);
        boosters->clearStageBoosters();
        boosters->setSettings({});
        MetaClock::setSource(nullptr);
        SaveTest::TearDown();
    }
    // The inventory entry under `key`, as the slot section holds it.
    ValueMap timer(const std::string& key) const {
        return boosters->save().at("boosters").asValueMap().at(key).asValueMap();
    }
    // Stored as a double in the section, so it is cast back to whole seconds for exact comparison.
    // A card's timer is found under the booster name with the card id appended directly, as in
    // "tactics_cooldowncard_a".
    int64_t interval(const std::string& key) const {
        return static_cast<int64_t>(timer(key).at("interval").asDouble());
    }

    GameBoosters* boosters = GameBoosters::getInstance();
    int64_t now = kStart;
    // 1 is the neutral multiplier, so any other value shows that a stage start has set it.
    float stageXp = 1.0f;
    float stageDamage = 1.0f;
};

// A quantity of 0 means known but not owned, while -1 means there is no entry at all; callers must
// keep the two apart.
TEST_F(GameBoostersTest, AFreshInventoryHoldsEveryTypeAndNeverGoesBelowZero) {
    for (const char* name : {"power", "lives", "xp", "resources", "tactics_cooldown"}) {
        EXPECT_EQ(boosters->getBoosterQuantity(name), 0) << name;
    }
    EXPECT_EQ(boosters->getBoosterQuantity("shield"), -1);
    boosters->addBoosterQuantity("shield", 3);
    EXPECT_EQ(boosters->getBoosterQuantity("shield"), -1) << "an unknown key gets no entry";

    boosters->addBoosterQuantity("lives", 2);
    // Reads the slot file back instead of asking the singleton, which proves that the change
    // reached storage. The outer "boosters" is the section of the file, the inner one the map of
    // entries.
    const ValueMap written = GVSaveFiles::readSlotFile(save->getCurrentSlot());
    EXPECT_EQ(written.at("boosters").asValueMap().at("boosters").asValueMap().at("lives").asValueMap().at("qty").asInt(), 2)
        << "a change is saved at once";
    // 2 - 5 would be -3; the quantity stops at 0.
    boosters->addBoosterQuantity("lives", -5);
    EXPECT_EQ(boosters->getBoosterQuantity("lives"), 0);

    EXPECT_FALSE(boosters->hasMainBoosterAvailable());
    boosters->giveTutorialGift();
    EXPECT_EQ(boosters->getBoosterQuantity("power"), 2);
    EXPECT_EQ(boosters->getBoosterQuantity("lives"), 1);
    EXPECT_EQ(boosters->getBoosterQuantity("xp"), 0);
    EXPECT_TRUE(boosters->hasMainBoosterAvailable());
}

TEST_F(GameBoostersTest, ARestartOffersBoostersOnlyWithAnOwnedOrTimedMainOne) {
    EXPECT_FALSE(boosters->canOfferBoosters()) << "nothing owned";
    boosters->addBoosterQuantity("resources", 3);
    EXPECT_FALSE(boosters->canOfferBoosters()) << "resources are not offered on a restart";
    boosters->addBoosterQuantity("lives", 1);
    EXPECT_TRUE(boosters->canOfferBoosters());
    // Back to no main booster, so that in the loop below only a timer can make the offer appear.
    boosters->addBoosterQuantity("lives", -1);
    ASSERT_FALSE(boosters->canOfferBoosters());

    // A timer counts whatever its length: 12 minutes as well as 5 or 2 hours.
    ValueMap types = boosters->getTypes();
    // The settings above give "xp" no longest time, so this case swaps in a type entry that has
    // one.
    types["xp"] = Value(ValueMap{{"xp_multiplier", Value(2.0f)}, {"max_time", Value(7200)}});
    boosters->setTypes(types);
    for (int minutes : {5, 12, 120}) {
        SCOPED_TRACE(minutes);
        boosters->addBoosterTime("xp", minutes * 60);
        EXPECT_TRUE(boosters->canOfferBoosters());
        // 7200 s is the longest of the three timers, so each has run out by now; for 120 minutes
        // this is the exact end, which already counts as over. The next round therefore starts a
        // new timer instead of extending this one.
        now += 7200;
        EXPECT_FALSE(boosters->canOfferBoosters()) << "the timer ran out";
    }
}

TEST_F(GameBoostersTest, OnlyAnOwnedOrFreeBoosterSwitchesOnAndOffIsAlwaysAllowed) {
    // The return value is the state that results, not a success flag: 0 here means the request was
    // refused.
    EXPECT_EQ(boosters->setActiveBooster("power", 1), 0);
    EXPECT_TRUE(boosters->getActiveBoosters().empty());
    EXPECT_EQ(boosters->setActiveBooster("shield", 1), 0) << "unknown";

    boosters->markBoosterFree("power");
    EXPECT_EQ(boosters->setActiveBooster("power", 1), 1);
    EXPECT_EQ(boosters->getActiveBoosters(), std::vector<std::string>{"power"});
    boosters->applyActiveBoosters();
    EXPECT_EQ(boosters->getBoosterQuantity("power"), 0) << "a free booster consumes nothing";
    EXPECT_FLOAT_EQ(stageDamage, 0.8f);
    EXPECT_FALSE(boosters->isBoosterFree("power")) << "free marks last one stage start";

    // Not free any more and none owned: it can still be switched off.
    EXPECT_EQ(boosters->setActiveBooster("power", 0), 0);
    EXPECT_TRUE(boosters->getActiveBoosters().empty());
}

TEST_F(GameBoostersTest, AStageStartTakesOneUnitAndSetsTheMultipliersWithoutMultiplyingThem) {
    boosters->addBoosterQuantity("xp", 1);
    boosters->addBoosterQuantity("power", 1);
    ASSERT_EQ(boosters->setActiveBooster("xp", 1), 1);
    ASSERT_EQ(boosters->setActiveBooster("power", 1), 1);
    stageXp = 3.0f;  // a value from an earlier stage is replaced, not scaled
    boosters->applyActiveBoosters();
    EXPECT_FLOAT_EQ(stageXp, 2.0f);
    EXPECT_FLOAT_EQ(stageDamage, 0.8f);
    EXPECT_EQ(boosters->getBoosterQuantity("xp"), 0);
    EXPECT_EQ(boosters->getBoosterQuantity("power"), 0);
    // Active boosters stay selected after the start has taken their units, which is why the second
    // start below tries to pay again.
    EXPECT_EQ(boosters->getActiveBoosters().size(), 2u) << "a restart consumes again";
    EXPECT_EQ(boosters->getActiveMainBoosters().size(), 2u);

    // Restarted with none left: nothing is taken and nothing is given.
    stageXp = 1.0f;
    stageDamage = 1.0f;
    boosters->applyActiveBoosters();
    EXPECT_FLOAT_EQ(stageXp, 1.0f);
    EXPECT_FLOAT_EQ(stageDamage, 1.0f);
    EXPECT_EQ(boosters->getBoosterQuantity("xp"), 0);
    EXPECT_TRUE(boosters->getActiveBoosterConfig("xp").empty()) << "an unpaid booster is off";
}

TEST_F(GameBoostersTest, TimersStartExtendAndStopAtTheirLongestTime) {
    boosters->addBoosterTime("tactics_cooldown", 3600, "card_a");
    EXPECT_EQ(interval("tactics_cooldowncard_a"), 3600);
    // The timer's entry is known but holds no units, hence 0 and not -1.
    EXPECT_EQ(boosters->getBoosterQuantity("tactics_cooldown", "card_a"), 0) << "a copy of the name's entry";
    now += 100;
    boosters->addBoosterTime("tactics_cooldown", 3600, "card_a");
    // An extension lengthens the interval and keeps the start: 3600 + 3600 = 7200 from `kStart`.
    // With 100 s gone, 7100 s are left, which reads as 1h 58m.
    EXPECT_EQ(interval("tactics_cooldowncard_a"), 7200);
    EXPECT_EQ(boosters->getRemainingTimeText("tactics_cooldown", "card_a"), "1h 58m");
    boosters->addBoosterTime("tactics_cooldown", 3600, "card_a");
    // The limit applies to the time left, not to the interval. A third hour would leave 10700 s,
    // so the interval stops at 7300: 100 s already gone plus the 7200 allowed.
    EXPECT_EQ(interval("tactics_cooldowncard_a") + kStart - now, 7200) << "exactly the longest time left";

    // A single grant above the limit is cut as well, from 10000 to 7200, and a new timer starts at
    // the current time.
    boosters->addBoosterTime("tower_extra_spawn", 10000, "card_b");
    EXPECT_EQ(interval("tower_extra_spawncard_b"), 7200);
    EXPECT_EQ(static_cast<int64_t>(timer("tower_extra_spawncard_b").at("startTime").asDouble()), now);

    boosters->addBoosterTime("shield", 3600, "card_a");
    EXPECT_EQ(boosters->getBoosterQuantity("shield", "card_a"), -1);
}

TEST_F(GameBoostersTest, TheRemainingTimeReadsInMinutesAndHours) {
    const struct {
        int64_t left;
        const char* text;
    } cases[] = {{30, "1m"}, {60, "1m"}, {750, "12m"}, {3599, "59m"}, {3600, "1h 0m"},
                 {7265, "2h 1m"}, {0, ""}, {-5, ""}};
    boosters->addBoosterTime("tactics_cooldown", 7200, "card_a");
    for (const auto& c : cases) {
        // Places the clock so that exactly `left` seconds remain of the 7200. For 7265 that is 65
        // s before the timer's own start, which still works as a plain difference.
        now = kStart + 7200 - c.left;
        EXPECT_EQ(boosters->getRemainingTimeText("tactics_cooldown", "card_a"), c.text) << c.left;
    }
    EXPECT_EQ(boosters->getRemainingTimeText("tactics_cooldown", "card_z"), "");
}

// Effects are fixed when a card is enabled, per card and per type; `isBoosterApplied` reports that
// result, so a running timer alone is not enough.
TEST_F(GameBoostersTest, AStageEnablesTheEffectsOfRunningCardTimers) {
    boosters->addBoosterTime("tower_extra_spawn", 600, "card_a");
    boosters->enableStageBoosters("card_a");
    boosters->enableStageBoosters("card_b");
    EXPECT_TRUE(boosters->isBoosterApplied("card_a", "tower_extra_spawn"));
    EXPECT_FALSE(boosters->isBoosterApplied("card_b", "tower_extra_spawn"));
    EXPECT_FALSE(boosters->isBoosterApplied("card_a", "tactics_cooldown"));
    // The timer still has its 600 s here, so the effect disappears through the clearing and not
    // through time.
    boosters->clearStageBoosters();
    EXPECT_FALSE(boosters->isBoosterApplied("card_a", "tower_extra_spawn"));
    // Exactly at the end of the interval the timer no longer counts as running.
    now += 600;
    boosters->enableStageBoosters("card_a");
    EXPECT_FALSE(boosters->isBoosterApplied("card_a", "tower_extra_spawn")) << "the timer ran out";
}

TEST_F(GameBoostersTest, TheSectionRoundTripsAndANewGameStopsEveryTimer) {
    boosters->addBoosterQuantity("lives", 4);
    boosters->addBoosterTime("tactics_cooldown", 3600, "card_a");
    ValueMap section = boosters->save();
    // A timer started past 2038 keeps its seconds.
    section["boosters"].asValueMap()["tower_extra_spawncard_c"] =
        ValueMap{{"qty", Value(0)}, {"startTime", Value(4'102'444'800.0)}, {"interval", Value(600)}};

    boosters->setSettings(boosterSettings());
    boosters->load(section);
    EXPECT_EQ(boosters->getBoosterQuantity("lives"), 4);
    EXPECT_EQ(static_cast<int64_t>(timer("tactics_cooldowncard_a").at("startTime").asDouble()), kStart);
    EXPECT_EQ(interval("tactics_cooldowncard_a"), 3600);
    // The start exceeds 2147483647, the largest 32-bit signed integer; a double holds whole
    // seconds of this size exactly.
    EXPECT_EQ(static_cast<int64_t>(timer("tower_extra_spawncard_c").at("startTime").asDouble()), 4'102'444'800);
    // 60 s into a 600 s timer leaves 540 s, or 9m.
    now = 4'102'444'800 + 60;
    EXPECT_EQ(boosters->getRemainingTimeText("tower_extra_spawn", "card_c"), "9m");

    boosters->reset();
    for (const char* key : {"lives", "tactics_cooldowncard_a", "tower_extra_spawncard_c"}) {
        // The reset zeroes entries and keeps their keys, so `timer` still finds them.
        EXPECT_EQ(timer(key).at("qty").asInt(), 0) << key;
        EXPECT_EQ(timer(key).at("interval").asInt(), 0) << key;
    }
    // The clock still stands inside the old timer's span, so the empty text comes from the reset
    // and not from expiry.
    EXPECT_EQ(boosters->getRemainingTimeText("tower_extra_spawn", "card_c"), "");
}

}  // namespace
