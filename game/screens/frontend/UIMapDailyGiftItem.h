#pragma once

#include <string>

#include "engine/2d/Sprite.h"
#include "game/core/GVGameObject.h"
#include "game/meta/DailyGiftSystem.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class Event;
class Label;
class Touch;
}  // namespace engine

class GVMenuObject;
class UIMapDailyGift;

// One gift card of the daily-gift screen: the reward's picture and amount,
// and a claim button, a plutonium price or a padlock by the gift's state. A
// tap claims the gift: a timed booster starts (or runs longer), or copies
// go into the card's collection and its level bar fills; the card then asks
// the screen for its successor and flies away while the successor fades in.
// The card keeps a copy of its gift; the list of gifts stays with
// `DailyGiftSystem`. The card is a game object, so the game's fades reach it
// as they reach its animated pieces.
class UIMapDailyGiftItem : public GVGameObject, public GVFocusW {
public:
    // Null when the card cannot be built.
    static UIMapDailyGiftItem* create(UIMapDailyGift* screen);

    void setGift(const DailyGift& gift) { gift_ = gift; }
    const DailyGift& getGift() const { return gift_; }
    // Draws the card from its gift and sets its state.
    void refresh();
    // Redraws a "blocked" or "plutonium" card whose unlock time has passed.
    void refreshIfUnlocked();
    bool isUnlockPending() const;
    // The price of an early claim as charged now, and the offer's colour by
    // whether the player can pay it.
    void updatePrice();

    void fadeIn();
    void fadeOut(float seconds);
    void fadeCardAway();
    // The charging loop stops only from the bar's actions; a card taken off
    // the screen mid-claim (a quick close) stops it here instead.
    void onExit() override;

    // The claim of a tap or a focus click.
    virtual void doSubmit();
    virtual bool acceptsInput() const { return inputEnabled && !claimed && !fadingIn; }
    bool isSelectable() const override { return acceptsInput(); }
    void click() override { doSubmit(); }

    // The copies a card-copy gift shows and grants: the reward multiplier
    // applied to the gift's copies, rounded down.
    int getCopiesGranted() const;
    // The filled share of the level bar for `held` of `needed` copies; full
    // when there is no next level to fill towards.
    static float fillShare(int held, int needed);
    static std::string getBoosterCardImage(const std::string& boosterType);

    // Level-up effects of a claimed card-copy gift.
    void startLevelUpSequence(int oldLevel);
    void createUpgradeLevelEffects(int oldLevel);
    void xpUpgradeLevelAnimation(int oldLevel);
    void xpUpgradeCardLevelEffect(int step, int oldLevel);

    static constexpr const char* kRefusalSound = "vl_sfx_outofreach_op-004_v1";
    static constexpr const char* kClaimSound = "vl_sfx_newcard";
    static constexpr const char* kChargingSound = "vl_sfx_bar_charging";
    static constexpr const char* kPromoteSound = "vl_sfx_mapGeneric_heroPromote";

    UIMapDailyGift* screen = nullptr;  // not retained: the screen holds the card
    engine::Sprite* heading = nullptr;
    engine::Sprite* headingHighlight = nullptr;
    engine::Label* headingLabel = nullptr;
    engine::Vec2 containerBasePosition;
    engine::Node* cardContainer = nullptr;
    engine::Sprite* cardPicture = nullptr;
    engine::Sprite* rewardIcon = nullptr;
    engine::Sprite* glow = nullptr;
    engine::Sprite* infiniteMark = nullptr;
    engine::Label* amountLabel = nullptr;
    engine::Label* amountShadow = nullptr;
    engine::Label* descriptionLabel = nullptr;
    engine::Node* amountRow = nullptr;
    engine::Sprite* claimButton = nullptr;
    engine::Label* claimLabel = nullptr;
    engine::Node* priceNode = nullptr;
    engine::Sprite* plutoniumIcon = nullptr;
    engine::Label* priceLabel = nullptr;
    engine::Sprite* padlock = nullptr;
    engine::Sprite* hitArea = nullptr;
    GVMenuObject* claimAnimation = nullptr;
    GVMenuObject* boostAnimation = nullptr;
    GVMenuObject* shine = nullptr;
    engine::Sprite* levelBar = nullptr;
    engine::Sprite* lowerFill = nullptr;
    engine::Sprite* upperFill = nullptr;
    engine::Sprite* levelBadge = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::Sprite* completedBar = nullptr;
    int chargingSound = -1;
    float stepDuration = 1.8f;
    float fillDuration = 0.9f;
    float stepDelay = 0.6f;
    engine::Color3B amountColour;
    engine::Color4B amountOutlineColour;
    engine::Color3B amountShadowColour;
    bool greyed = false;
    bool claimed = false;
    bool fadingIn = false;
    bool paidWithPlutonium = false;
    bool inputEnabled = true;
    std::string status;
    UIMapDailyGiftItem* replacement = nullptr;  // a sibling in the screen's container

    void setGreyed(bool greyed);

protected:
    UIMapDailyGiftItem() = default;
    bool init(UIMapDailyGift* screen);

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    bool touchInside(engine::Touch* touch) const;

    // Whether the gift can be granted at all: a known booster, or a card.
    bool canGrant() const;
    bool tryClaim();
    void claimBooster();
    void claimCopies();
    void drawBooster(std::string& description, engine::Vec2& amountOffset, float& iconLift);
    void drawCopies();
    void applyAmountLook();
    void layOutAmountRow(const engine::Vec2& amountOffset, float iconLift);
    void applyState();
    void clearFirstTimeFlag();
    void playSound(const char* name);
    void stopChargingSound();

    DailyGift gift_;
};
