/*
 * Drives the plutonium counter on a bare stage and checks the amounts it shows, their timing and
 * its looping sound. A test shows the counter with a starting amount, then changes the amount held
 * and announces it with an event, while a watcher records each new label text with its time. Gains
 * are expected to climb in steps, and other updates to appear at once without sound. The
 * currencies are process-wide, so they are saved before a test and loaded back after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndStageTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/text/Label.h"
#include "game/hud/UICurrenciesIngame.h"
#include "game/meta/GameCurrencies.h"

namespace {

// Seconds between two amounts of a count. A tenth amount is due at 9 * 0.133 = 1.197 s, inside the
// 2 s watched.
constexpr float kStep = 0.133f;
constexpr float kSlack = 0.035f;

// The counter over a bare stage, reading the player's plutonium, with the
// game's sound engine on the loopback device.
class UICurrenciesIngameTest : public end_stage_test::EndStageTest {
protected:
    // Saved before the sound engine starts, so TearDown has currencies to load even when the
    // assertion fails.
    void SetUp() override {
        EndStageTest::SetUp();
        savedCurrencies = GameCurrencies::getInstance()->save();
        ASSERT_TRUE(heard.start());
    }
    void TearDown() override {
        EndStageTest::TearDown();
        GameCurrencies::getInstance()->load(savedCurrencies);
    }
    // Reaches the wanted amount by adding the difference, which is negative for a spending: from
    // 80 to 30 it adds -50.
    static void hold(int plutonium) {
        GameCurrencies* currencies = GameCurrencies::getInstance();
        currencies->addPlutonium(plutonium - currencies->getPlutonium(), "");
    }
    // The amount is held before the counter is created, so the label starts from it without
    // counting.
    UICurrenciesIngame* show(int plutonium) {
        hold(plutonium);
        enter("testland", 4, 5);
        indicator = UICurrenciesIngame::create();
        stage->addToGuiLayer(indicator, 10);
        return indicator;
    }
    // The amounts shown, with the time each appeared, after the plutonium
    // held becomes `amount` and the screens are told.
    Changes countTo(int amount, float seconds) {
        hold(amount);
        // Makes the event go out once per watch; a repeat would begin a new count from the amount
        // on show.
        bool posted = false;
        return watch(
            seconds,
            [&] {
                if (!posted) {
                    director->getEventDispatcher()->dispatchCustomEvent("update_currencies");
                    posted = true;
                }
                return true;
            },
            {[this] {
                heard.poll();
                return indicator->getAmountLabel()->getString();
            }})[0];
    }
    UICurrenciesIngame* indicator = nullptr;
    test::HeardSounds heard;
    engine::ValueMap savedCurrencies;
};

// A step is a tenth of the gain rounded down, but at least 1, and the tenth step lands on the
// target. For 100 to 125 the step is 2, nine steps reach 118, and the last jumps to 125.
TEST_F(UICurrenciesIngameTest, AGainCountsUpInAtMostTenSteps) {
    struct Case {
        const char* name;
        int from;
        int to;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"a gain of 1", 50, 51, {51}},
        {"a gain of 7", 10, 17, {11, 12, 13, 14, 15, 16, 17}},
        {"a gain of 15 ends with a jump of 6", 0, 15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 15}},
        {"a gain of 25 goes by 2", 100, 125, {102, 104, 106, 108, 110, 112, 114, 116, 118, 125}},
        {"a gain of 1000 goes by 100",
         0,
         1000,
         {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(heard.start());
        show(c.from);
        EXPECT_EQ(indicator->getAmountLabel()->getString(), std::to_string(c.from));
        const Changes changes = countTo(c.to, 2.0f);
        // Fatal on a mismatch, because the loop below indexes both lists by k.
        ASSERT_EQ(changes.size(), c.shown.size());
        for (size_t k = 0; k < changes.size(); ++k) {
            EXPECT_EQ(changes[k].second, std::to_string(c.shown[k])) << "step " << k + 1;
            // The first amount is due at time 0, not after one step.
            EXPECT_NEAR(changes[k].first, k * kStep, kSlack) << "step " << k + 1;
        }
        // The loop sounds through the count, fades, and ends with its tail.
        EXPECT_EQ(heard.count(UICurrenciesIngame::kLoopSound), 1);
        EXPECT_EQ(heard.count(std::string(UICurrenciesIngame::kLoopSound) + "-end"), 1);
        EXPECT_EQ(indicator->getAmountLabel()->getTag(), -1);
        EXPECT_EQ(indicator->getFlashLabel()->getOpacity(), 0);
        EXPECT_EQ(indicator->getGlowIcon()->getOpacity(), 0);
        leave();
        test::stopCaseSounds();
    }
}

TEST_F(UICurrenciesIngameTest, ASpendingOrNoChangeIsShownAtOnceAndSilently) {
    show(80);
    // An empty list only says that no change was recorded, so the label is read separately for the
    // new amount.
    EXPECT_TRUE(countTo(30, 0.5f).empty());
    EXPECT_EQ(indicator->getAmountLabel()->getString(), "30");
    EXPECT_TRUE(countTo(30, 0.5f).empty());
    EXPECT_EQ(indicator->getAmountLabel()->getString(), "30");
    EXPECT_EQ(heard.count(UICurrenciesIngame::kLoopSound), 0);
    EXPECT_EQ(heard.count(std::string(UICurrenciesIngame::kLoopSound) + "-end"), 0);
}

TEST_F(UICurrenciesIngameTest, AnUpdateDuringACountGoesOnFromTheAmountShown) {
    show(0);
    // From 0 to 100 in steps of 10: 10, 20, 30 are shown by 0.3 s.
    const Changes first = countTo(100, 0.35f);
    // Changes fall at 0, 0.133 and 0.266 s; a fourth, at 0.399 s, lies past the 0.35 s watched.
    ASSERT_EQ(first.back().second, "30");
    ASSERT_EQ(heard.ids(UICurrenciesIngame::kLoopSound).size(), 1u);
    // The loop must still sound here, or finding it stopped later would prove nothing about the
    // second update.
    ASSERT_TRUE(test::HeardSounds::isPlaying(heard.ids(UICurrenciesIngame::kLoopSound)[0]));
    // From 30 to 200: steps of 17, the last one to 200.
    const Changes second = countTo(200, 2.0f);
    ASSERT_EQ(second.size(), 10u);
    // The 170 still to go gives steps of 17: 30 + 17 = 47, and nine steps reach 183 before the
    // tenth shows 200.
    EXPECT_EQ(second.front().second, "47");
    EXPECT_EQ(second.back().second, "200");
    // The first loop stopped at once and never played its tail.
    const std::vector<int> loops = heard.ids(UICurrenciesIngame::kLoopSound);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_FALSE(test::HeardSounds::isPlaying(loops[0]));
    EXPECT_EQ(heard.count(std::string(UICurrenciesIngame::kLoopSound) + "-end"), 1);
}

}  // namespace
