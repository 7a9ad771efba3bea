/*
 * Replaces the day's gifts with three known ones, opens the gift screen from the map and checks it
 * through its labels and the colours of a captured frame. It then claims two cards in turn,
 * comparing the card's copies and the booster's timer with their state beforehand, and closes the
 * screen. The order of the claims matters: the first one shifts the screen's items, so the second
 * gift is then found at index 0.
 */
#include <string>

#include "engine/text/Label.h"
#include "game/meta/CardManager.h"
#include "game/meta/DailyGiftSystem.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/MetaClock.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/frontend/UIMapDailyGift.h"
#include "game/screens/frontend/UIMapDailyGiftItem.h"
#include "game/screens/map/MapLayerUI.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using engine::Vec2;
using test::countNear;

constexpr const char* kCard = "card_tower_archer";

// The daily-gift screen in the game on the sample bundle, opened by the map
// HUD's daily-gift button on a new saved game whose three gifts the test
// sets: copies of the archer tower and a units' health booster, both
// claimable, and copies that wait an hour.
class DailyGiftRoadTest : public test::FrontEndRoadTest {
protected:
    static DailyGift copies(int xp, int64_t unlockTime) {
        DailyGift gift;
        gift.giftKey = "xp_small";
        gift.card = kCard;
        // The number of card copies the gift pays: with 3 here, the claim has to raise the card's
        // total from held to held + 3.
        gift.xp = xp;
        gift.description = "UI_DAILY_GIFT_XP_SMALL_DESC";
        gift.unlockTime = unlockTime;
        gift.previousGiftSpedUp = true;  // never for sale: plain "blocked"
        return gift;
    }
    static DailyGift unitsHealth() {
        DailyGift gift;
        // The booster's remaining time is later asked for under this same string, not under the
        // longer name in booster.
        gift.giftKey = "units_hp";
        gift.booster = "booster_units_extra_hp";
        // In seconds: 3600 / 60 gives the "60m" expected on the card.
        gift.time = 3600;
        gift.description = "UI_DAILY_GIFT_UNITS_HP_DESC";
        return gift;
    }
    static CapturedFrame shot() {
        FrameCapture capture;
        launch_.host->runTurns(1);
        return capture.wait();
    }
};

// A point of a card's navy board, left of the picture and clear of the
// shine that sweeps over it.
Vec2 boardPoint(UIMapDailyGiftItem* card) {
    return card->convertToWorldSpace(Vec2(62, 220));
}

TEST_F(DailyGiftRoadTest, TheGiftButtonShowsThreeCardsAndTheCountdownAndClaimsPayOut) {
    ASSERT_TRUE(seasonSlotOne(0));
    MapScene* map = saveAndArriveAtMap();
    ASSERT_NE(map, nullptr) << "the saved slot leads to the map";
    MapLayerUI* hud = map->getMapLayerUI();

    DailyGiftSystem* gifts = DailyGiftSystem::getInstance();
    // The list is overwritten in place, before the screen that shows it is opened. An unlock time
    // of -1 already lies in the past, while now + 3600 keeps the third card blocked.
    gifts->getGifts() = {copies(3, -1), unitsHealth(), copies(5, MetaClock::now() + 3600)};
    GameBoosters* boosters = GameBoosters::getInstance();
    ASSERT_EQ(boosters->getRemainingTimeText("units_hp"), "");

    auto* screen = openFromHud<UIMapDailyGift>(hud, MapLayerUI::DailyGifts);
    ASSERT_NE(screen, nullptr) << "the daily-gift button opens the screen";
    ASSERT_EQ(screen->items.size(), 3u);
    launch_.host->runTurns(60);

    {
        const auto frame = shot();
        ASSERT_FALSE(frame.empty());
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("card " + std::to_string(i));
            UIMapDailyGiftItem* card = screen->items[i];
            if (i > 0) {
                EXPECT_GT(boardPoint(card).x, boardPoint(screen->items[i - 1]).x + 150)
                    << "side by side";
            }
            if (card->greyed) continue;
            EXPECT_GT(countNear(frame, boardPoint(card), 8, 28, 52, 110), 150) << "the navy board";
        }
        ASSERT_NE(screen->items[1]->descriptionLabel, nullptr);
        EXPECT_EQ(screen->items[1]->descriptionLabel->getString(), "Units get 20% more health");
        EXPECT_EQ(screen->items[1]->amountLabel->getString(), "60m");
        EXPECT_EQ(screen->items[2]->status, "blocked");
        EXPECT_TRUE(screen->items[2]->padlock->isVisible());
        // The countdown's gold letters and the clock beside them.
        engine::Label* countdown = screen->countdownLabel;
        ASSERT_NE(countdown, nullptr);
        EXPECT_NE(countdown->getString().find("New gifts in"), std::string::npos)
            << countdown->getString();
        EXPECT_GT(countNear(frame, worldCentre(countdown), 40, 249, 209, 71), 40)
            << "the countdown's letters";
        // x = -30 lies left of the label's own left edge at 0. A reach of 10 ends at -20, so the
        // gold of the letters is not counted as the clock's.
        EXPECT_GT(countNear(frame,
                            countdown->convertToWorldSpace(
                                Vec2(-30, countdown->getContentSize().height / 2)),
                            10, 249, 209, 71),
                  60)
            << "the clock";
    }

    const int held = CardManager::getInstance()->getTotalCopies(kCard);
    UIMapDailyGiftItem* copiesCard = screen->items[0];
    // The claimed card later leaves the screen while the test still reads its position and parent;
    // this extra reference keeps the object alive until then.
    copiesCard->retain();
    tap(copiesCard->hitArea->convertToWorldSpace(Vec2(140, 170)));
    EXPECT_TRUE(copiesCard->claimed);
    EXPECT_EQ(CardManager::getInstance()->getTotalCopies(kCard), held + 3)
        << "the gift's copies go into the card";
    ASSERT_EQ(screen->items.size(), 3u);
    EXPECT_NEAR(screen->items.back()->getPositionX(), copiesCard->getPositionX(), 0.01)
        << "its successor's place";

    // The claimed card has left the list and its successor was added at the end, so {copies,
    // health, copies} is now {health, copies, successor}: index 0 is the units' health card, which
    // was index 1.
    tap(screen->items[0]->hitArea->convertToWorldSpace(Vec2(140, 170)));
    EXPECT_NE(boosters->getRemainingTimeText("units_hp"), "") << "the booster's timer runs";

    ASSERT_TRUE(runUntil(5, [&] { return copiesCard->getParent() == nullptr; }))
        << "the claimed card flies away";
    // Gives back the reference taken before the claim; the pointer must not be used after this.
    copiesCard->release();
    screen->onBackButtonTouch(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    ASSERT_TRUE(runUntil(2, [&] { return hud->getMenuStack().empty(); }))
        << "back closes the screen";
}

}  // namespace
