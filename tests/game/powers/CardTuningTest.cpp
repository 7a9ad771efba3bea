// The card settings' tuning of the hand and of the stage economy, as the
// hand, the stage and its waves read it.
#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "engine/base/Value.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/meta/CardManager.h"
#include "system/uikit/HeadlessHost.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;

// A 1068 x 600 screen whose bottom 20 points are outside the safe area.
class InsetView : public test::CountingView {
public:
    // The view is handed back autoreleased, so a caller that needs it beyond the current pool must
    // pass it to an owner, as the zone test does with the director.
    static InsetView* create() {
        auto* view = new InsetView();
        view->setFrameSize(1068, 600);
        view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::SHOW_ALL);
        view->autorelease();
        return view;
    }
    // The rect runs from y 20 to y 580 of 600, so the top loses 20 points as well; only the bottom
    // inset shows up in the zone's expected height.
    engine::Rect getSafeAreaRect() const override { return engine::Rect(0, 20, 1068, 560); }
};

// The card manager and the director are shared by the whole process, so each test's settings,
// saved levels and view are put back afterwards; otherwise later tests would read them.
class CardTuningTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        savedSettings = cards->getSettings();
        savedSection = cards->save();
        savedView = director->getOpenGLView();
        // This reference keeps the original view alive while a test has another one installed in
        // the director.
        if (savedView != nullptr) savedView->retain();
    }
    void TearDown() override {
        // The view goes back to the director before the reference from SetUp is dropped, so it is
        // never left without an owner in between.
        director->setOpenGLView(savedView);
        if (savedView != nullptr) savedView->release();
        cards->setSettings(savedSettings);
        cards->load(savedSection);
        GameplayTest::TearDown();
    }

    CardManager* cards = CardManager::getInstance();
    ValueMap savedSettings;
    ValueMap savedSection;
    engine::GLView* savedView = nullptr;
};

TEST_F(CardTuningTest, ExclusionZoneSitsBottomCentreAboveTheSafeInset) {
    director->setOpenGLView(InsetView::create());
    cards->setSettings(ValueMap{});
    // With no exclusion_zone setting the zone is an empty rect, not a default size.
    EXPECT_TRUE(cards->getExclusionZone().equals(engine::Rect()));
    cards->setSettings(ValueMap{
        {"exclusion_zone", Value(ValueMap{{"width", Value(400)}, {"height", Value(120)}})}});
    const engine::Rect zone = cards->getExclusionZone();
    // Centred across the screen: (1068 - 400) / 2 = 334.
    EXPECT_FLOAT_EQ(zone.origin.x, 334.0f);
    EXPECT_FLOAT_EQ(zone.origin.y, 0.0f);
    EXPECT_FLOAT_EQ(zone.size.width, 400.0f);
    // The zone still starts at the screen's bottom edge and grows by the inset instead of moving
    // up: 120 + 20 = 140.
    EXPECT_FLOAT_EQ(zone.size.height, 140.0f);

    // A device with rounded corners measures from the whole frame: no inset.
    uik::HostDescription tablet;
    tablet.deviceModel = "iPad8,3";
    uik::HeadlessHost host(tablet);
    const engine::Rect rounded = cards->getExclusionZone();
    EXPECT_FLOAT_EQ(rounded.origin.x, 334.0f);
    EXPECT_FLOAT_EQ(rounded.size.width, 400.0f);
    EXPECT_FLOAT_EQ(rounded.size.height, 120.0f);
}

// Play reads a card's level through the stage that runs: a mission that caps
// levels caps them while it is the running scene, and only then.
TEST_F(CardTuningTest, ARunningMissionThatCapsLevelsCapsWhatPlayReads) {
    cards->setSettings(ValueMap{{"cards", Value(ValueMap{{"veteran", Value(ValueMap{{"type", Value(0)}})}})}});
    cards->setCardLevel("veteran", 4);
    struct Case {
        const char* name;
        ValueMap challenge;
        int read;
    };
    // A cap needs both a nonzero challenge_id and a cap_level: level 4 then reads as 2, while id 0
    // ignores the same cap.
    const Case cases[] = {
        {"mission with a cap", {{"challenge_id", Value(7)}, {"cap_level", Value(2)}}, 2},
        {"campaign stage", {{"challenge_id", Value(0)}, {"cap_level", Value(2)}}, 4},
        {"mission without a cap", {{"challenge_id", Value(7)}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGameplayScene* stage = GVGameplayScene::createForStage("", 0, c.challenge);
        ASSERT_NE(stage, nullptr);
        stage->retain();
        EXPECT_EQ(cards->getCardLevel("veteran"), 4) << "made, not yet running";
        director->replaceScene(stage);
        // The replacement takes effect in a frame, so one is run before the running scene is
        // checked.
        director->mainLoop(1.0f / 60.0f);
        ASSERT_EQ(director->getRunningScene(), stage);
        EXPECT_EQ(cards->getCardLevel("veteran"), c.read);
        gameplay_test::dropStage(director, scene, stage);
        // The cap applies only to the reading; the stored level is still 4.
        EXPECT_EQ(cards->getCardLevel("veteran"), 4) << "the stage has gone";
    }
}

TEST_F(CardTuningTest, GoldAmountFollowsTheLastWavesFactorTruncated) {
    // A damaged amount raised past every int stays the largest one.
    for (const auto& [amount, expected] : {std::pair{250, 375}, {251, 376}, {2000000000, 2147483647}}) {
        SCOPED_TRACE(amount);
        // Setting the amount anew in each pass keeps the factor from compounding across cases.
        cards->setSettings(ValueMap{{"gold_amount", Value(amount)}, {"gold_amount_multiplier", Value(1.5f)}});
        EXPECT_EQ(cards->getGoldAmount(), amount);
        // 251 x 1.5 = 376.5 drops to 376, and 2000000000 x 1.5 = 3000000000 is held at 2147483647.
        cards->applyGoldAmountMultiplier();
        EXPECT_EQ(cards->getGoldAmount(), expected);
    }
}

TEST_F(CardTuningTest, ChestGoldIsSharedInFivesOverTheWaves) {
    struct Case {
        float total;
        int waves;
        int share;
    };
    // 123.9 over 4 waves is 30.975, cut down to the five below, 30. No waves gives 0 instead of a
    // division by zero, 4 over 2 is 2 and falls short of a five, and a negative total shares
    // nothing.
    const Case cases[] = {{123.9f, 4, 30}, {124.0f, 0, 0}, {4.0f, 2, 0}, {-10.0f, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(GVGameplayScene::shareChestGold(c.total, c.waves), c.share);
    }
}

TEST_F(CardTuningTest, ACardsOwnCooldownWinsEvenAtZero) {
    cards->setSettings(ValueMap{
        {"fh_new_card_cooldown", Value(12)},
        {"first_cooldown_multiplier", Value(0.5f)},
        {"cards", Value(ValueMap{{"quick", Value(ValueMap{{"fh_cooldown", Value(0)},
                                                          {"first_cooldown_multiplier", Value(2)}})},
                                 {"plain", Value(ValueMap{})}})}});
    // A zero on the card counts as set, so the general 12 is used only when the key is absent, as
    // for the plain card.
    EXPECT_EQ(cards->getNewCardCooldown("quick"), 0.0f);
    EXPECT_EQ(cards->getNewCardCooldown("plain"), 12.0f);
    // The card's factor replaces the general one; multiplied together they would give 1.
    EXPECT_EQ(cards->getFirstCooldownMultiplier("quick"), 2.0f);
    EXPECT_EQ(cards->getFirstCooldownMultiplier("plain"), 0.5f);
}

}  // namespace
