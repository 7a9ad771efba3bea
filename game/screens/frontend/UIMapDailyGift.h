#pragma once

#include "engine/ui/Widget.h"
#include "game/meta/DailyGiftSystem.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Label;
class Ref;
}  // namespace engine

class GVMenuObject;
class GVButton;
class QMCoverLayer;
class UIMapDailyGiftItem;

// The daily-gift screen of the campaign map: the three gifts on offer as
// cards, a countdown to the next daily reset and a back button over a
// dimmed cover. The gifts belong to `DailyGiftSystem`; a card claims its
// gift and asks the screen to put a card for the next gift in its place.
class UIMapDailyGift : public GVUIMapMenu {
public:
    // Null when the menu cannot be built.
    static UIMapDailyGift* create();
    ~UIMapDailyGift() override;

    bool init() override;
    void hide() override;
    // A card's gift was claimed: the card leaves the list (it stays in the
    // container until its fade-away removes it) and a card for a newly drawn
    // gift takes its place, invisible and deaf until the claimed card's
    // fade-away has faded it in.
    void replaceClaimedItem(UIMapDailyGiftItem* claimed, bool paidWithPlutonium);
    // The one-second tick: the countdown, a due multiplier reset, cards whose
    // unlock time has passed.
    void updateCountdown(float dt);
    void onBackButtonTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    static constexpr const char* kCountdownScheduler = "countdownDailyGiftsScheduler";
    static constexpr float kItemSpacing = 332;

    GVButton* backButton = nullptr;
    engine::Node* container = nullptr;
    GVRetainedList<UIMapDailyGiftItem> items;
    engine::Label* countdownLabel = nullptr;
    GVMenuObject* clock = nullptr;
    QMCoverLayer* cover = nullptr;
    bool hidden = false;

protected:
    UIMapDailyGift() = default;

private:
    void createItems();
    void resetMultipliersIfDue();
    std::string countdownText() const;
    UIMapDailyGiftItem* addItem(const DailyGift& gift, const engine::Vec2& position);
};
