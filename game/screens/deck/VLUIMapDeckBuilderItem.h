#pragma once

#include <memory>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class EventListenerCustom;
class Label;
class Touch;
namespace ui {
class Scale9Sprite;
}  // namespace ui
}  // namespace engine

class GVMenuObject;
class GVUIMapMenu;
class UIMapAlertIcon;
class VLUIMapDeckBuilder;

// One card of the deck screen: a deck slot (its small picture) or a card of
// the collection (its large picture) with its level and copies bar, a "new"
// badge and a lock badge. It tells a tap from a scroll of the list, opens
// the card's pop-up on a tap, and in equip mode takes the pending card.
// The empty-slot placeholders show only their picture. Keyboard, controller
// and mouse reach it as a focus item: its hover frame marks the focus, and a
// card focused by keys scrolls into view.
class VLUIMapDeckBuilderItem : public engine::Sprite, public GVFocusW {
public:
    // How far a finger may move vertically and still tap, and how far the
    // list may scroll under it.
    static constexpr float kMoveLimit = 10;
    static constexpr float kScrollLimit = 30;
    // A finger reaches the list's space through the view's and the nodes'
    // float transforms, so a move of the limit can come out a few
    // ten-thousandths short of it; this much short still counts as the limit.
    static constexpr float kMoveRounding = 0.01f;

    static VLUIMapDeckBuilderItem* create(VLUIMapDeckBuilder* screen,
                                          const engine::ValueMap& config);
    ~VLUIMapDeckBuilderItem() override;

    bool initWithConfiguration(VLUIMapDeckBuilder* screen, const engine::ValueMap& config);

    // May a touch start on this item now.
    virtual bool canTouch();
    // Whether a touch at this point starts on the item: on its picture, and
    // one the item accepts now.
    bool takesTouch(engine::Touch* touch);
    virtual void onTap();
    virtual bool isInDeck() const { return inDeck; }
    virtual void setInDeck(bool value) { inDeck = value; }
    virtual bool isTouchable() const { return touchable; }
    virtual void setTouchable(bool value) { touchable = value; }
    // The focus part asks and clicks as a finger would.
    bool isSelectable() const override;
    void click() override { onTap(); }

    void startEquipAnimation();
    void stopEquipAnimation();
    void fadeOutExtras();
    void refreshLevel();
    // The alert badge while the card can raise a skill.
    void refreshUpgradeAlert();
    void updateBoosterClock(float elapsed);

    std::string getCardKey() const;
    bool isPlaceholder() const;
    bool isTowerCard() const;
    const engine::ValueMap& getConfig() const { return config; }
    engine::Sprite* getIcon() const { return icon; }
    engine::Sprite* getLevelBarFill() const { return levelBarFill; }
    engine::ui::Scale9Sprite* getNewBadge() const { return newBadge; }
    engine::ui::Scale9Sprite* getLockBadge() const { return lockBadge; }
    GVMenuObject* getBoosterClockAnimation() const { return boosterClockAnim; }
    GVMenuObject* getNewBadgeGlow() const { return newBadgeGlow; }
    engine::Sprite* getHoverSprite() const { return hoverSprite; }
    bool isWobbling() const;
    // How far the level number sits above its badge's centre in the
    // game's language.
    static int levelLabelLift();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

protected:
    VLUIMapDeckBuilderItem() = default;

private:
    bool touchInsideIcon(engine::Touch* touch) const;
    // While a map lesson runs, only the card it points at takes touches.
    bool lessonAllowsTouch(bool equipping);
    // The blinking glow over the slot the lesson's card goes to.
    void showLessonShine();
    engine::Vec2 listPoint(engine::Touch* touch) const;
    engine::Vec2 listScroll() const;
    void buildCardExtras(bool deckLook);
    void addLockBadge();
    void addNewBadge(bool deckLook);
    void addBoosterClock(bool deckLook);
    void buildFocus(bool deckLook);
    // Keys and controllers bring the focused card's row to the list's top.
    void scrollListToSelf();
    void removeBoosterClock();
    std::string boosterName() const;

    engine::Sprite* icon = nullptr;
    engine::Sprite* hoverSprite = nullptr;
    UIMapAlertIcon* upgradeAlert = nullptr;
    // The owning screen; reads null once it is gone.
    VLUIMapDeckBuilder* screen() const;
    std::weak_ptr<GVUIMapMenu* const> deckBuilder;
    engine::ValueMap config;
    engine::Label* levelLabel = nullptr;
    engine::Vec2 touchListPosition;
    bool inDeck = false;
    bool touchable = true;
    bool touchMoved = false;
    engine::Vec2 touchStart;
    engine::Sprite* levelBarFill = nullptr;
    engine::Sprite* levelBar = nullptr;
    engine::ui::Scale9Sprite* levelBadge = nullptr;
    engine::ui::Scale9Sprite* newBadge = nullptr;
    engine::ui::Scale9Sprite* lockBadge = nullptr;
    engine::Label* lockLabel = nullptr;
    engine::Label* boosterTimeLabel = nullptr;
    engine::Sprite* boosterClock = nullptr;
    GVMenuObject* boosterClockAnim = nullptr;  // on the clock
    GVMenuObject* boosterClockFire = nullptr;  // behind the hand
    GVMenuObject* newBadgeGlow = nullptr;      // on the "new" badge
    bool deckLook_ = false;
    engine::EventListenerCustom* levelListener = nullptr;
    engine::EventListenerCustom* amountListener = nullptr;
};
