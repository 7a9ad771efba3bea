// The daily-gift screen and its cards on a pinned clock: the card states,
// claims of copies and boosters, the successor card, the countdown tick and
// the close.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/GLView.h"
#include "engine/text/Label.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCurrencies.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/frontend/UIMapDailyGift.h"
#include "game/screens/frontend/UIMapDailyGiftItem.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "tests/game/screens/BundleAnimations.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Fixture with one known card, one booster and fixed prices. A test describes its gifts with
// copies() and booster(), stores them with offer() and only then calls open(), because the cards
// are drawn from the stored list. Two times run side by side: run() and frame() play animations
// and ticks, while the game's clock moves only when a test changes `now`.
class UIMapDailyGiftTest : public test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        now = 1781085600;  // a Wednesday noon, UTC
        // The source reads `now` through `this` at the time of the call, so a test changes the
        // time by assigning the field, without setting a new source.
        MetaClock::setSource([this] { return now; });
        addFrames({{"daily_rewards_reward_container.png", 0, 0, 375, 420}});
        defineArcher({});
        holdArcher(0);
        GameBoosters::getInstance()->setSettings(
            {{"types", Value(ValueMap{{"power", Value(ValueMap{{"max_time", Value(3000)}})}})}});
        // The numbers the tests count with: an early buy costs 25 plutonium, and the single
        // multiplier 1.5 turns a gift of 5 copies into 7.
        gifts->setSettings(
            {{"gifts", Value(ValueVector{Value(ValueMap{{"gift_key", Value("power")},
                                                        {"booster_type", Value("booster_power")},
                                                        {"time", Value(1800)},
                                                        {"weight", Value(1)}})})},
             {"booster_gifts_keys", Value(ValueMap{{"booster_power", Value("power")}})},
             {"speedup_cost", Value(25)},
             {"reward_multiplier", Value(ValueVector{Value(1.5f)})}});
        GameCurrencies::getInstance()->load({});
    }
    void TearDown() override {
        // The listeners capture the fixture, so they must be gone before it is destroyed; a later
        // event would otherwise write to a dead `seen`.
        for (auto* listener : listeners)
            director->getEventDispatcher()->removeEventListener(listener);
        // These managers are singletons and outlive the test, so their settings are emptied to
        // keep them from reaching the next one.
        gifts->setSettings({});
        GameBoosters::getInstance()->setSettings({});
        cards->setSettings({});
        MapTest::TearDown();
    }

    // The archer card with its two further levels (10 and 20 copies) and
    // `more` entries in its definition.
    void defineArcher(ValueMap more) {
        // Set after the caller's entries arrive, so type and rarity are the same whatever `more`
        // holds.
        more["type"] = Value(5);
        more["rarity"] = Value("common");
        // The amounts count per level, not from the start: going from level 1 to 3 takes 10 + 20 =
        // 30 copies.
        const Value levels(ValueMap{{"2", Value(ValueMap{{"xp", Value(10)}})},
                                    {"3", Value(ValueMap{{"xp", Value(20)}})}});
        cards->setSettings({{"cards", Value(ValueMap{{"archer", Value(more)}})},
                            {"cards_progression", Value(ValueMap{{"archer", levels}})}});
    }
    // The archer at level 1 holding `held` copies.
    void holdArcher(int held) {
        // Loading replaces the archer's earlier progress, which lets a test with several cases
        // start over from level 1.
        cards->load(
            {{"cards", Value(ValueMap{{"archer", Value(ValueMap{{"level", Value(1)},
                                                                {"xp", Value(held)},
                                                                {"purchased", Value(1)}})}})}});
    }
    // `xp` is the amount before the multiplier, so the card shows and grants more than this. The
    // default unlock time of -1 makes the gift available at once.
    static DailyGift copies(int xp, int64_t unlockTime = -1) {
        DailyGift gift;
        gift.giftKey = "xp";
        gift.card = "archer";
        gift.xp = xp;
        gift.unlockTime = unlockTime;
        return gift;
    }
    // The duration is in seconds and is not multiplied: 1800 is shown and granted as 30 minutes.
    static DailyGift booster(int seconds, int64_t unlockTime = -1) {
        DailyGift gift;
        gift.giftKey = "power";
        gift.booster = "booster_power";
        gift.time = seconds;
        gift.unlockTime = unlockTime;
        return gift;
    }
    void offer(const DailyGift& a, const DailyGift& b, const DailyGift& c) {
        // Assigns through the reference to the system's own list, so the three gifts replace
        // whatever was there.
        gifts->getGifts() = {a, b, c};
    }
    UIMapDailyGift* open() {
        UIMapDailyGift* screen = UIMapDailyGift::create();
        if (screen != nullptr) scene->addChild(screen);
        // One frame only: the cards exist afterwards but are still fading in, so a test that taps
        // them has to run about 0.8 s first.
        frame();
        return screen;
    }
    // Opens the screen, lets it settle and taps its first card, which is
    // returned retained for the test to release; null without a screen.
    UIMapDailyGiftItem* openAndClaimFirst(UIMapDailyGift** opened) {
        UIMapDailyGift* screen = open();
        *opened = screen;
        if (screen == nullptr) return nullptr;
        // Cards take no input during their fade-in; an earlier tap would be ignored.
        run(0.8f);
        UIMapDailyGiftItem* claimed = screen->items[0];
        // The claim ends by removing the card from its parent. Without this reference the node
        // would be destroyed there, and the checks that follow would read freed memory.
        claimed->retain();
        tap(claimed);
        return claimed;
    }
    // A finger down and up at a point of a card's hit area.
    void tap(UIMapDailyGiftItem* item, engine::Vec2 local = engine::Vec2(140, 170)) {
        // The point is given in the hit area's own coordinates, so it follows the card's position
        // and scale. Starting and ending the drag on the same point makes it a tap.
        const engine::Vec2 point = item->hitArea->convertToWorldSpace(local);
        drag(point, point);
    }
    void setPlutonium(int amount) {
        GameCurrencies* currencies = GameCurrencies::getInstance();
        // Adds the difference to reach an exact balance: from 20 to 30 it adds 10.
        currencies->addPlutonium(amount - currencies->getPlutonium());
    }
    int count(const char* event) {
        // Tallies go to `seen`, which is shared by all events registered here, so a test that
        // needs separate numbers has to reset it. Register just before the action to leave out
        // earlier events.
        auto* listener = director->getEventDispatcher()->addCustomEventListener(
            event, [this](engine::EventCustom*) { ++seen; });
        listeners.push_back(listener);
        return 0;
    }

    DailyGiftSystem* gifts = DailyGiftSystem::getInstance();
    CardManager* cards = CardManager::getInstance();
    // Unix time in seconds, as the clock source returns it.
    int64_t now = 0;
    int seen = 0;
    std::vector<engine::EventListenerCustom*> listeners;
};

TEST_F(UIMapDailyGiftTest, CardsShowTheStateOfTheirGift) {
    const int64_t later = now + 3600;
    DailyGift early = copies(4, later);
    DailyGift afterEarlyBuy = copies(4, later);
    // Same unlock time as `early`, but the gift before it was bought early, which rules out buying
    // this one too.
    afterEarlyBuy.previousGiftSpedUp = true;
    struct Case {
        const char* name;
        DailyGift gift;
        int plutonium;
        const char* status;
        // What the card is expected to show; `greyed` is independent of `button`, since a gift
        // that is too expensive keeps its button and price.
        bool padlock, button, price, greyed;
    } cases[] = {
        {"available", copies(4), 0, "available", false, true, false, false},
        {"for plutonium, too poor", early, 24, "plutonium", false, true, true, true},
        {"for plutonium, affordable", early, 25, "plutonium", false, true, true, false},
        {"blocked after an early buy", afterEarlyBuy, 1000, "blocked", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The price is 25, so 24 and 25 lie on both sides of the limit: an exact balance is
        // enough. The 1000 in the last case shows that wealth does not lift the block.
        setPlutonium(c.plutonium);
        UIMapDailyGiftItem* item = keep(UIMapDailyGiftItem::create(nullptr));
        item->setGift(c.gift);
        // The status and the visible parts are read after refresh(), which works them out from the
        // gift, the clock and the balance.
        item->refresh();
        EXPECT_EQ(item->status, c.status);
        EXPECT_EQ(item->padlock->isVisible(), c.padlock);
        EXPECT_EQ(item->claimButton->isVisible(), c.button);
        EXPECT_EQ(item->priceLabel->isVisible(), c.price);
        EXPECT_EQ(item->greyed, c.greyed);
        if (c.price) { EXPECT_EQ(item->priceLabel->getString(), "25"); }
    }
}

TEST_F(UIMapDailyGiftTest, AmountsShowWholeMinutesAndTheCopiesGranted) {
    struct Case {
        // Both kinds round down: 90 s is 1.5 minutes and shows 1m, and 5 copies x 1.5 = 7.5 shows
        // 7.
        DailyGift gift;
        const char* amount;
    } cases[] = {{booster(1800), "30m"}, {booster(90), "1m"}, {copies(5), "7"}};
    for (const Case& c : cases) {
        UIMapDailyGiftItem* item = keep(UIMapDailyGiftItem::create(nullptr));
        item->setGift(c.gift);
        item->refresh();
        EXPECT_EQ(item->amountLabel->getString(), c.amount);
    }
}

TEST_F(UIMapDailyGiftTest, BarShareIsFullWithoutANextLevel) {
    EXPECT_FLOAT_EQ(UIMapDailyGiftItem::fillShare(5, 10), 0.5f);
    // A needed amount of 0 stands for no next level. Dividing 0 by 0 would give no usable scale
    // for the bar, so the share is fixed at 1.
    EXPECT_FLOAT_EQ(UIMapDailyGiftItem::fillShare(0, 0), 1.0f);
}

TEST_F(UIMapDailyGiftTest, CardsSitInARowAndALockedOneOpensAtTheNextTick) {
    // The middle gift unlocks two seconds ahead, so it is still locked when the screen opens.
    offer(copies(4), copies(4, now + 2), booster(1800));
    UIMapDailyGift* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->items.size(), 3u);
    // The row is centred on 0 with a step of 332 between neighbours.
    EXPECT_FLOAT_EQ(screen->items[0]->getPositionX(), -332);
    EXPECT_FLOAT_EQ(screen->items[1]->getPositionX(), 0);
    EXPECT_FLOAT_EQ(screen->items[2]->getPositionX(), 332);
    EXPECT_NE(screen->items[1]->status, "available");

    const std::string before = screen->countdownLabel->getString();
    // Three seconds pass the unlock time at two. Nothing is redrawn yet; the card and the
    // countdown change when the screen's one-second tick falls within the run below.
    now += 3;
    run(1.05f);
    EXPECT_EQ(screen->items[1]->status, "available");
    EXPECT_NE(screen->countdownLabel->getString(), before);
}

TEST_F(UIMapDailyGiftTest, ClaimingCopiesAddsWhatTheCardShowsAndTheSuccessorTakesItsPlace) {
    // The gift to claim is in the middle, so that the successor's place on screen and its place in
    // the list differ.
    offer(booster(1800), copies(5), booster(1800));
    UIMapDailyGift* screen = open();
    ASSERT_NE(screen, nullptr);
    run(0.8f);  // the cards' own fade-in
    UIMapDailyGiftItem* claimed = screen->items[1];
    claimed->retain();
    tap(claimed);
    EXPECT_TRUE(claimed->claimed);
    EXPECT_EQ(cards->getTotalCopies("archer"), 7) << "floor(1.5 x 5)";
    ASSERT_EQ(screen->items.size(), 3u);
    // The successor is appended to `items` but takes the claimed card's position, x = 0. After a
    // claim the list order is therefore no longer the order from left to right.
    UIMapDailyGiftItem* successor = screen->items[2];
    EXPECT_NE(successor, claimed);
    EXPECT_FLOAT_EQ(successor->getPositionX(), 0);
    // The successor is there from the tap on but stays closed to touches until the claimed card
    // has gone, as checked at the end.
    EXPECT_FALSE(successor->acceptsInput());

    tap(claimed);  // a second tap during the claim
    EXPECT_EQ(cards->getTotalCopies("archer"), 7);

    run(2.9f);  // the level-up steps, then the fade-away starts
    // Seven copies are short of the ten that level 2 needs, so the number does not move.
    EXPECT_EQ(claimed->levelLabel->getString(), "1");
    run(0.8f);
    EXPECT_EQ(claimed->getParent(), nullptr) << "the fade-away removed the card";
    EXPECT_TRUE(successor->acceptsInput());
    claimed->release();
}

TEST_F(UIMapDailyGiftTest, TheClaimAnimationFadesAwayWithItsCard) {
    // Supplies the animation the claim plays, and has to stay in scope while the card uses it; the
    // skeleton checked below comes from it.
    test::BundleAnimations art({"RewardDailyAnim_animations.plist"});
    offer(booster(1800), booster(1800), booster(1800));
    UIMapDailyGift* screen = nullptr;
    UIMapDailyGiftItem* claimed = openAndClaimFirst(&screen);
    ASSERT_NE(claimed, nullptr);
    GVExoSkeletonNode* body = claimed->claimAnimation->getExoSkeleton();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(claimed->claimAnimation->isVisible());
    EXPECT_FLOAT_EQ(body->getOpacityFactor(), 1.0f);
    // The card flies away, fading its container; the animation on it fades too.
    for (int i = 0; i < 120 && claimed->cardContainer->getDisplayedOpacity() > 64; ++i) frame();
    // The loop above gives up after 120 frames, so this tells a finished fade from a timeout.
    ASSERT_LE(claimed->cardContainer->getDisplayedOpacity(), 64);
    // The card must still be on the map, or the opacity would be that of a card already removed.
    ASSERT_NE(claimed->getParent(), nullptr);
    // The container's opacity runs to 255 and the body's factor to 1: 64 / 255 is about 0.251, so
    // 0.26 leaves a little room for rounding.
    EXPECT_LE(body->getOpacityFactor(), 0.26f);
    claimed->release();
}

TEST_F(UIMapDailyGiftTest, ABoosterClaimStartsOrLengthensItsTimer) {
    offer(booster(1800), booster(1800), copies(4));
    UIMapDailyGift* screen = open();
    ASSERT_NE(screen, nullptr);
    run(0.8f);
    tap(screen->items[0]);
    // The clock stands still during run(), so the remaining time can be compared exactly.
    EXPECT_EQ(GameBoosters::getInstance()->getRemainingTimeText("power"), "30m");
    // A booster has no level-up steps, so its card is gone much sooner than one with copies.
    run(1.2f);
    EXPECT_TRUE(screen->items.back()->acceptsInput()) << "the fade-away faded the successor in";
    // The claimed card has left the list, so index 0 is now the second booster.
    UIMapDailyGiftItem* second = screen->items[0];
    ASSERT_EQ(second->getGift().booster, "booster_power");
    tap(second);
    // 1800 s left plus 1800 s would be 60 minutes; max_time of 3000 s stops it at 50.
    EXPECT_EQ(GameBoosters::getInstance()->getRemainingTimeText("power"), "50m")
        << "capped at max_time";
    run(1.2f);
    EXPECT_EQ(screen->items.size(), 3u);
    EXPECT_TRUE(screen->items.back()->acceptsInput()) << "a running timer still lets the card go";
}

TEST_F(UIMapDailyGiftTest, AnEarlyBuyChargesTheCostOfThatMomentAndItsSuccessorIsNeverForSale) {
    offer(copies(4, now + 3600), copies(4), copies(4));
    // Five short of the price: the tap must neither claim the gift nor take any plutonium.
    setPlutonium(20);
    UIMapDailyGift* screen = open();
    ASSERT_NE(screen, nullptr);
    run(0.8f);
    UIMapDailyGiftItem* locked = screen->items[0];
    tap(locked);
    EXPECT_FALSE(locked->claimed) << "too poor";
    EXPECT_EQ(GameCurrencies::getInstance()->getPlutonium(), 20);

    setPlutonium(30);
    // Long enough for a tick, which redraws the card with the new balance.
    run(1.0f);
    EXPECT_FALSE(locked->greyed) << "drawn in colour once affordable";
    tap(locked);
    EXPECT_TRUE(locked->claimed);
    // The price is taken once: 30 - 25 = 5.
    EXPECT_EQ(GameCurrencies::getInstance()->getPlutonium(), 5);
    EXPECT_EQ(screen->items.back()->status, "blocked");
}

TEST_F(UIMapDailyGiftTest, ATouchReleasedOutsideTheCardClaimsNothing) {
    offer(copies(4), copies(4), copies(4));
    UIMapDailyGift* screen = open();
    ASSERT_NE(screen, nullptr);
    run(0.8f);
    UIMapDailyGiftItem* item = screen->items[0];
    // The finger goes down inside the hit area and up at y = -200, below it; the release point
    // decides.
    drag(item->hitArea->convertToWorldSpace(engine::Vec2(140, 170)),
         item->hitArea->convertToWorldSpace(engine::Vec2(140, -200)));
    EXPECT_FALSE(item->claimed);
    EXPECT_EQ(cards->getTotalCopies("archer"), 0);

    // A tap on the dimmed cover beside the cards neither claims nor closes.
    const engine::Vec2 corner(4, 4);
    drag(corner, corner);
    // Closing takes less than half a second, so a close started by the tap would be visible by
    // now.
    run(0.5f);
    EXPECT_FALSE(screen->hidden);
    EXPECT_NE(screen->getParent(), nullptr);
    EXPECT_EQ(cards->getTotalCopies("archer"), 0);
}

// A finger that moves on the card presses it to 0.95; moved off, it springs
// back to full size.
TEST_F(UIMapDailyGiftTest, AFingerMovingOnTheCardPressesIt) {
    offer(copies(4), copies(4), copies(4));
    UIMapDailyGift* screen = open();
    ASSERT_NE(screen, nullptr);
    run(0.8f);
    UIMapDailyGiftItem* item = screen->items[0];
    ASSERT_FLOAT_EQ(item->getScale(), 1.0f);
    engine::GLView* view = director->getOpenGLView();
    // The same id goes with all phases, which makes them one finger rather than several touches.
    intptr_t id = 1;
    auto finger = [&](void (engine::GLView::*phase)(int, intptr_t*, float*, float*),
                      engine::Vec2 local) {
        // From the hit area to world, then to UI coordinates; the view takes values twice as
        // large, hence the factor 2 below.
        const engine::Vec2 inView =
            director->convertToUI(item->hitArea->convertToWorldSpace(local));
        float x = inView.x * 2;
        float y = inView.y * 2;
        (view->*phase)(1, &id, &x, &y);
    };
    finger(&engine::GLView::handleTouchesBegin, engine::Vec2(140, 170));
    // Still on the card, ten units to the right: it is the movement that is tested here, not the
    // touch down.
    finger(&engine::GLView::handleTouchesMove, engine::Vec2(150, 170));
    run(0.1f);
    EXPECT_FLOAT_EQ(item->getScale(), 0.95f);
    finger(&engine::GLView::handleTouchesMove, engine::Vec2(140, -200));
    run(0.1f);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    finger(&engine::GLView::handleTouchesEnd, engine::Vec2(140, -200));
    EXPECT_FALSE(item->claimed);
}

TEST_F(UIMapDailyGiftTest, RefusedClaimsKeepTheGiftAndFirstTimeGiftsClearTheirFlag) {
    DailyGift unknown = booster(600);
    // Has no entry in booster_gifts_keys, so the claim finds no timer to start and is refused.
    unknown.booster = "booster_unknown";
    DailyGift first = copies(4);
    first.firstTimeGift = true;
    offer(unknown, first, copies(4));
    // Set beforehand, so that finding it false at the end proves the claim cleared it.
    GameSave::getInstance()->setTutorialFirstDailyGiftExperience(true);
    UIMapDailyGift* screen = open();
    ASSERT_NE(screen, nullptr);
    run(0.8f);
    UIMapDailyGiftItem* refused = screen->items[0];
    tap(refused);
    EXPECT_FALSE(refused->claimed);
    EXPECT_EQ(gifts->getGifts()[0].booster, "booster_unknown");

    // The refused card was not replaced, so index 1 is still the first-time gift.
    tap(screen->items[1]);
    EXPECT_FALSE(GameSave::getInstance()->getTutorialFirstDailyGiftExperience());
}

TEST_F(UIMapDailyGiftTest, TheBackButtonClosesOnceAndAnnouncesIt) {
    offer(copies(4), copies(4), copies(4));
    UIMapDailyGift* screen = open();
    ASSERT_NE(screen, nullptr);
    count(MapLayerUI::kMenuClosedEvent);
    // Closing removes the screen from the scene; the reference keeps it readable for the parent
    // check.
    screen->retain();
    screen->onBackButtonTouch(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    // A second request while the first close is running must not announce it again; `seen` ends at
    // 1, not 2.
    screen->hide();
    run(0.3f);
    // The event comes at the end of the closing animation, between 0.3 and 0.5 s, not at the
    // touch.
    EXPECT_EQ(seen, 0);
    run(0.2f);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(screen->getParent(), nullptr);
    screen->release();
}

}  // namespace

namespace {

// The copies' level-up steps, timed from the tap: the level number goes up
// at 1.56 s for each level gained, and the fade-away (0.7 s) starts at
// 2.16 s without a level, 2.82 s with one.
TEST_F(UIMapDailyGiftTest, LevelUpStepsAreTimedFromTheTap) {
    struct Case {
        const char* name;
        int held;
        const char* labelAt1_6;
        // The gift of 2 copies grants floor(1.5 x 2) = 3: 0 + 3 stays below the 10 for level 2, 8
        // + 3 = 11 reaches it. `removedBy` is the start of the fade-away plus its 0.7 s and 0.05 s
        // of slack.
        float removedBy;
    } cases[] = {{"no level", 0, "1", 2.16f + 0.75f}, {"one level", 8, "2", 2.82f + 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case has already added copies, so the holding is set anew.
        holdArcher(c.held);
        offer(copies(2), copies(2), copies(2));
        UIMapDailyGift* screen = nullptr;
        UIMapDailyGiftItem* claimed = openAndClaimFirst(&screen);
        ASSERT_NE(claimed, nullptr);
        run(1.5f);
        EXPECT_EQ(claimed->levelLabel->getString(), "1");
        run(0.1f);
        EXPECT_EQ(claimed->levelLabel->getString(), c.labelAt1_6);
        // 1.6 s have passed, so this stops 0.1 s before `removedBy`: at 2.81 s without a level,
        // where the fade ends at 2.86 s.
        run(c.removedBy - 1.7f);
        EXPECT_NE(claimed->getParent(), nullptr) << "still fading away";
        run(0.2f);
        EXPECT_EQ(claimed->getParent(), nullptr);
        claimed->release();
        // Takes the old screen away before the next case opens its own.
        screen->removeFromParent();
    }
}

}  // namespace

namespace {

// Copies that lift the card two levels to its last: a step for each level,
// the bolt only where the level grants points, the completed bar and a
// full bar at the end (there is no next level to divide by).
TEST_F(UIMapDailyGiftTest, TwoLevelsStepTwiceAndTheLastLevelFillsTheBar) {
    // One entry per level, starting at level 1, so the 5 belongs to level 3.
    defineArcher({{"level_points", Value(ValueVector{Value(0), Value(0), Value(5)})}});
    holdArcher(0);
    offer(copies(20), copies(2), copies(2));
    UIMapDailyGift* screen = nullptr;
    UIMapDailyGiftItem* claimed = openAndClaimFirst(&screen);
    ASSERT_NE(claimed, nullptr);
    // 30 copies are exactly 10 + 20. The card manager has the final level right after the tap; the
    // label only catches up step by step.
    EXPECT_EQ(cards->getCardLevel("archer"), 3) << "floor(1.5 x 20) copies";

    run(1.0f);
    int bolts = 0;
    for (engine::Node* child : claimed->cardPicture->getChildren())
        bolts += child->getName() == "daily_gift_bolt_icon" ? 1 : 0;
    EXPECT_EQ(bolts, 1) << "level 2 grants no points, level 3 grants 5";
    EXPECT_EQ(claimed->levelLabel->getString(), "1");
    run(0.6f);  // 1.6 s
    EXPECT_EQ(claimed->levelLabel->getString(), "2");
    EXPECT_FALSE(claimed->completedBar->isVisible());
    // The steps are 1.26 s apart, so the second number goes up at 1.56 + 1.26 = 2.82 s.
    run(1.26f);  // 2.86 s
    EXPECT_EQ(claimed->levelLabel->getString(), "3");
    EXPECT_TRUE(claimed->completedBar->isVisible());
    run(1.2f);  // 4.06 s
    EXPECT_FLOAT_EQ(claimed->upperFill->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(claimed->lowerFill->getScaleX(), 1.0f);
    EXPECT_NE(claimed->getParent(), nullptr) << "the fade-away starts at 4.08 s";
    // The fade ends at 4.08 + 0.7 = 4.78 s, before the 4.86 s reached here.
    run(0.8f);
    EXPECT_EQ(claimed->getParent(), nullptr);
    claimed->release();
}

// The back button answers during a claim: closing before the bar has filled
// takes the card off the map with its charging loop.
TEST_F(UIMapDailyGiftTest, AQuickCloseStopsTheChargingLoop) {
    // Chosen before the engine is initialised, so that it starts on this device and the loop gets
    // a real id without sound hardware.
    engine::AudioEngineImpl::useLoopbackDevice(22050, 1);
    ASSERT_TRUE(engine::AudioEngine::lazyInit());
    ASSERT_NE(GVGameSoundEngine::getInstance(), nullptr);
    offer(copies(2), copies(2), copies(2));
    UIMapDailyGift* screen = nullptr;
    UIMapDailyGiftItem* claimed = openAndClaimFirst(&screen);
    ASSERT_NE(claimed, nullptr);
    run(0.4f);
    // Copied, because the card sets its own field back to -1 when the loop stops, and the id is
    // needed to ask the audio engine about it.
    const int loop = claimed->chargingSound;
    ASSERT_NE(loop, -1) << "the bar is filling";
    screen->onBackButtonTouch(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    run(0.6f);
    ASSERT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(claimed->chargingSound, -1);
    EXPECT_EQ(engine::AudioEngine::getInstanceInfo(loop), nullptr) << "no longer playing";
    claimed->release();
}

// Just before midnight a day after the multipliers started: opening resets
// them before the cards are drawn; just after midnight the countdown starts
// over and the card locked until then opens at the next tick.
TEST_F(UIMapDailyGiftTest, MidnightRestartsTheCountdownAfterAStaleMultiplierWasReset) {
    ValueMap settings = gifts->getSettings();
    settings["reward_multiplier"] = Value(ValueVector{Value(1.0f), Value(2.0f)});
    gifts->setSettings(settings);
    // The inner call gives the coming midnight, and the outer one the midnight after it: from
    // Wednesday that is the start of Friday.
    const int64_t friday =
        DailyGiftSystem::getNextResetTime(DailyGiftSystem::getNextResetTime(now));
    now = friday - 30;
    DailyGift doubled = copies(4);
    // Index 1 would double the 4 copies to 8; after the reset to index 0 they stay 4.
    doubled.rewardMultiplierIndex = 1;
    DailyGift untilMidnight = copies(4, friday);
    // Blocks the gift instead of offering it for plutonium, so only the passing of midnight can
    // open it.
    untilMidnight.previousGiftSpedUp = true;
    offer(doubled, untilMidnight, copies(4));
    // Cleared after the setup, so that a pending save afterwards comes from opening the screen.
    GameSave::getInstance()->setSavePending(false);

    UIMapDailyGift* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->items[0]->amountLabel->getString(), "4") << "drawn after the reset";
    EXPECT_TRUE(GameSave::getInstance()->isSavePending());
    EXPECT_EQ(screen->items[1]->status, "blocked");
    EXPECT_NE(screen->countdownLabel->getString().find("30s"), std::string::npos)
        << screen->countdownLabel->getString();

    // Thirty seconds into the new day, 23 h 59 min 30 s remain until the next reset, and the
    // gift's unlock time has passed.
    now = friday + 30;
    run(1.05f);
    EXPECT_NE(screen->countdownLabel->getString().find("23h 59m"), std::string::npos)
        << screen->countdownLabel->getString();
    EXPECT_EQ(screen->items[1]->status, "available");
}

}  // namespace
