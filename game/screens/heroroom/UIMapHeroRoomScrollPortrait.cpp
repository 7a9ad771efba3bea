/*
 * Shows one hero in the room's scrolling list, with overlays for equipped, selected and locked,
 * and turns a tap into a choice of that hero. Building it for the equipped hero also selects it in
 * the room. A touch leads to choose() when it starts and ends on the icon and the list has barely
 * moved between. The room is held by a weak handle, so the methods here fetch it through room()
 * and must cope with null. A timer running once a second removes the booster clock when the
 * booster's time runs out.
 */
#include "game/screens/heroroom/UIMapHeroRoomScrollPortrait.h"

#include <climits>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/ui/ListView.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameBoosters.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/heroroom/HeroRoomArt.h"
#include "game/screens/heroroom/UIMapHeroRoom.h"
#include "game/screens/popups/UIMapAlertIcon.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Vec2;
using engine::valueAt;
using hero_room::frame;

namespace {

constexpr const char* kOwner = "Hero room portrait";

}  // namespace

UIMapHeroRoomScrollPortrait* UIMapHeroRoomScrollPortrait::create(const std::string& heroKey, UIMapHeroRoom* room) {
    return engine::initAndAutorelease(new UIMapHeroRoomScrollPortrait(), [&](UIMapHeroRoomScrollPortrait* portrait) {
        return portrait->init(heroKey, room);
    });
}

UIMapHeroRoomScrollPortrait::~UIMapHeroRoomScrollPortrait() = default;

// Null once the room is gone or if none was given. Fetch it again for each use and check it; a
// stored result would lose the protection of the weak handle.
UIMapHeroRoom* UIMapHeroRoomScrollPortrait::room() const {
    const auto handle = room_.lock();
    return handle ? static_cast<UIMapHeroRoom*>(*handle) : nullptr;
}

// Fails only when the base layout can't be set up. A missing picture is logged and the building
// goes on.
bool UIMapHeroRoomScrollPortrait::init(const std::string& heroKey, UIMapHeroRoom* owner) {
    if (!engine::ui::Layout::init()) return false;
    heroKey_ = heroKey;
    // Without an owner the handle stays empty: the portrait still draws, but onTouchBegan turns
    // every touch away.
    if (owner != nullptr) room_ = owner->getWeakHandle();
    CardManager* cards = CardManager::getInstance();
    heroData_ = cards->getCardData(heroKey);

    const std::string smallIcon = valueAt(heroData_, "small_icon_new").asString();
    if (!map_menu::hasFrame(smallIcon)) {
        engine::log("%s: the hero \"%s\" has no picture \"%s\"", kOwner, heroKey.c_str(), smallIcon.c_str());
    }
    icon_ = frame(smallIcon);
    const engine::Size size = icon_->getContentSize();
    // The layout is a tenth larger than the icon, which leaves a margin around it: an icon of 100
    // by 120 gives 110 by 132, centred at (55, 66). The margin doesn't take taps, since hitsIcon
    // measures the icon.
    setContentSize(engine::Size(size.width * 1.1f, size.height * 1.1f));
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    icon_->setPosition(centre);
    icon_->setCascadeOpacityEnabled(true);
    addChild(icon_);

    // A sprite with no picture of its own, cut to the icon's size; select() lights it for a moment
    // over the icon.
    flash_ = engine::Sprite::create();
    flash_->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    flash_->setAnchorPoint(Vec2(0.5f, 0.5f));
    flash_->setPosition(centre);
    flash_->setVisible(false);
    addChild(flash_);

    equippedFrame_ = frame(kEquippedFrame);
    equippedFrame_->setPosition(centre);
    equippedFrame_->setVisible(false);
    addChild(equippedFrame_);
    selectionFrame_ = frame(kSelectFrame);
    selectionFrame_->setPosition(centre);
    selectionFrame_->setVisible(false);
    // Order 2 keeps the selection frame above the lock, which is added later at the default order.
    addChild(selectionFrame_, 2);

    iconNewFrame_ = valueAt(heroData_, "icon_new").asString();
    chooseSound_ = valueAt(heroData_, "sound_choose").asString();

    // The room is called while this portrait is still being built: it is not in the list yet and
    // has no lock, touch listener or clock. selectPortrait must not count on any of these.
    if (cards->getEquippedHero() == heroKey_) {
        if (owner != nullptr) owner->selectPortrait(this, false);
        selectionFrame_->setOpacity(255);
        selectionFrame_->setVisible(true);
        equippedFrame_->setVisible(true);
    }

    const int state = valueAt(cards->getUnlockInfo(heroKey_), "state").asInt();
    if (state >= 3 && state <= 5) {
        // State 4, a hero behind stars, has its own lock picture; stage and world locks share the
        // other.
        lock_ = frame(state == 4 ? "lock0002.png" : "lock0001.png");
        lock_->setAnchorPoint(Vec2(0.5f, 0.5f));
        lock_->setPosition(centre.x, centre.y + 4);
        lock_->setScale(1.2f);
        addChild(lock_);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are passed on, so the list can scroll under a finger that started on a portrait.
    // onTouchEnded then tells a scroll from a tap.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    setCascadeOpacityEnabled(true);

    if (engine::Sprite* marker = GVFocus::createFocusMarker(kSelectFrame, this, engine::Size(0, 0), 2, 1.04f)) {
        marker->setAnchorPoint(Vec2(0.5f, 0.5f));
        marker->setPosition(centre);
        setFocusSprite(marker);
        registerMouseListener(marker);
    }
    // Focus moved by other input than touch can land on a portrait out of view, so the list
    // follows it. With touch, the finger moves the list.
    setOnFocusChanged([this](GVFocus*, bool gained) {
        if (gained && GVFocusController::getInstance()->getInputMode() != GVFocusController::kInputTouch) {
            scrollIntoView();
        }
    });

    updateSkillAlert(0.4f);

    const std::string unit = valueAt(heroData_, "unit").asString();
    // An empty time text means that no respawn booster runs for this hero's unit. The clock is
    // made only here, so a booster that starts later shows none on this portrait.
    if (!GameBoosters::getInstance()->getRemainingTimeText(UIMapHeroRoom::kRespawnBooster, unit).empty()) {
        clock_ = GVMenuObject::createWithSkeleton("daily_gift_reloj");
        clock_->setPosition(21, 19);
        clock_->setScale(0.59f);
        clock_->playAnimation("run", true);
        // As a child of the selection frame, the clock is seen only while this portrait is
        // selected.
        selectionFrame_->addChild(clock_);
        clockFire_ = GVMenuObject::createWithSkeleton("daily_gift_relojfire");
        clockFire_->playAnimation("run", true);
        clock_->addChild(clockFire_, -1);
        for (engine::Node* node : {static_cast<engine::Node*>(clock_), static_cast<engine::Node*>(clockFire_)}) {
            node->setOpacity(0);
            node->runAction(GVFadeIn::create(0.3f));
        }
    }
    // The hero key is part of the timer's name, which keeps the names of different heroes' timers
    // apart.
    schedule([this](float dt) { updateBoosterClock(dt); }, 1.0f, "UIMapDeckHeroBoosterClockUpdate" + heroKey_);
    return true;
}

// The point is tested in the icon's own space, so the test follows the icon while a press scales
// it. Points on the edges count as hits.
bool UIMapHeroRoomScrollPortrait::hitsIcon(engine::Touch* touch) const {
    if (touch == nullptr || icon_ == nullptr) return false;
    const Vec2 point = icon_->convertToNodeSpace(touch->getLocation());
    const engine::Size size = icon_->getContentSize();
    return point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height;
}

Vec2 UIMapHeroRoomScrollPortrait::listPosition() const {
    const UIMapHeroRoom* owner = room();
    if (owner == nullptr || owner->getPortraitList() == nullptr) return Vec2::ZERO;
    return owner->getPortraitList()->getInnerContainerPosition();
}

// A touch refused here brings no move or end. During the deck tutorial only its own hero's card
// answers, and a busy room accepts none.
bool UIMapHeroRoomScrollPortrait::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (tutorial->isActive() && !tutorial->isTutorialHeroCard(heroKey_)) return false;
    const UIMapHeroRoom* owner = room();
    if (owner == nullptr || owner->isBusy() || !isVisible() || !hitsIcon(touch)) return false;
    // The list's place at the start, for onTouchEnded to compare with.
    touchStart_ = listPosition();
    GVUtils::playPressScale(icon_, true, 1.0f);
    GVUtils::playPressScale(selectionFrame_, true, 1.0f);
    return true;
}

// Sliding off the icon lets it spring back, and sliding on again presses it once more.
void UIMapHeroRoomScrollPortrait::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (hitsIcon(touch)) {
        for (engine::Node* node : {icon_, selectionFrame_, equippedFrame_}) GVUtils::playPressScale(node, true, 1.0f);
    } else {
        GVUtils::playBounceAnimation(icon_, "", 1.0f);
        GVUtils::playBounceAnimation(selectionFrame_, "", 1.0f);
    }
}

void UIMapHeroRoomScrollPortrait::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!hitsIcon(touch)) return;
    // It is the list's movement that counts, not the finger's: beyond the tolerance the touch was
    // a scroll, and the portrait springs back without being chosen.
    if (listPosition().distance(touchStart_) > kScrollTolerance) {
        GVUtils::playBounceAnimation(icon_, "", 1.0f);
        GVUtils::playBounceAnimation(selectionFrame_, "", 1.0f);
        return;
    }
    choose();
}

// The room is told first and the frame shown after, so a deselect() of this portrait during that
// call can't leave the frame hidden.
void UIMapHeroRoomScrollPortrait::select(bool withEffects) {
    if (UIMapHeroRoom* owner = room()) owner->selectPortrait(this, withEffects);
    if (!withEffects) {
        selectionFrame_->setOpacity(255);
        selectionFrame_->setVisible(true);
        return;
    }
    GVUtils::playBounceAnimation(icon_, "vl_sfx_togglebutton", 1.0f);
    // Clears what an earlier selection or press left on the frame. It then shows at opacity 125
    // and is full after about 0.067 s.
    selectionFrame_->stopAllActions();
    selectionFrame_->setVisible(true);
    selectionFrame_->setOpacity(125);
    selectionFrame_->setScale(1.0f);
    selectionFrame_->runAction(engine::Sequence::create(engine::DelayTime::create(0.0333f),
                                                        engine::FadeTo::create(0.0333f, 255), nullptr));
    // An earlier flash still running would end by hiding the sprite in the middle of the new one,
    // so it is stopped first.
    flash_->stopAllActions();
    flash_->setVisible(true);
    flash_->setOpacity(204);
    flash_->runAction(engine::Sequence::create(engine::EaseIn::create(engine::FadeTo::create(0.1333f, 0), 2.0f),
                                               engine::Hide::create(), nullptr));
}

// Hides the booster clock too, since that is the frame's child.
void UIMapHeroRoomScrollPortrait::deselect() { selectionFrame_->setVisible(false); }

void UIMapHeroRoomScrollPortrait::setEquipped(bool equipped) { equippedFrame_->setVisible(equipped); }

// Can be called again at any time: it acts only when the badge and the hero's ability to upgrade a
// skill disagree. The delay matters only when a badge is made.
void UIMapHeroRoomScrollPortrait::updateSkillAlert(float delay) {
    const bool can = CardManager::getInstance()->canUpgradeSkill(heroKey_);
    if (can && alertBadge_ == nullptr) {
        alertBadge_ = UIMapAlertIcon::create(true, false);
        if (alertBadge_ == nullptr) return;
        const engine::Size size = icon_->getContentSize();
        alertBadge_->setPosition(size.width - 4, size.height - 4);
        alertBadge_->setAlertVisible(true, delay);
        // The badge gets the inverse of the icon's scale: 0.5 gives 2. A scale of zero counts as
        // 1, which avoids a division by zero.
        const float sx = icon_->getScaleX() != 0 ? icon_->getScaleX() : 1.0f;
        const float sy = icon_->getScaleY() != 0 ? icon_->getScaleY() : 1.0f;
        alertBadge_->setScale(1.0f / sx, 1.0f / sy);
        addChild(alertBadge_, INT_MAX);
    } else if (!can && alertBadge_ != nullptr) {
        alertBadge_->removeFromParent();
        alertBadge_ = nullptr;
    }
}

// Only fades: the badge and the clock stay in the tree and their pointers stay set.
void UIMapHeroRoomScrollPortrait::fadeOutBadges() {
    if (alertBadge_ != nullptr) alertBadge_->runAction(GVFadeOut::create(0.3f));
    if (clock_ != nullptr) clock_->runAction(GVFadeOut::create(0.3f));
}

void UIMapHeroRoomScrollPortrait::updateBoosterClock(float) {
    if (clock_ == nullptr) return;
    const std::string unit = valueAt(heroData_, "unit").asString();
    if (!GameBoosters::getInstance()->getRemainingTimeText(UIMapHeroRoom::kRespawnBooster, unit).empty()) return;
    // The fire is the clock's child and leaves with it, so both pointers are cleared together;
    // later ticks then stop at the null check.
    clock_->removeFromParent();
    clock_ = nullptr;
    clockFire_ = nullptr;
}

void UIMapHeroRoomScrollPortrait::scrollIntoView() {
    const UIMapHeroRoom* owner = room();
    engine::ui::ListView* list = owner != nullptr ? owner->getPortraitList() : nullptr;
    if (list == nullptr) return;
    const int64_t index = list->getIndex(this);
    const size_t count = list->getItems().size();
    if (index < 0 || count == 0) return;
    // The item's point at this ratio is brought to the same ratio of the view. Item 2 of 8 gives
    // 0.25, a quarter of the way across, while item 0 lines up its left edge with the view's. A
    // portrait not in the list has returned above.
    const float ratio = static_cast<float>(index) / static_cast<float>(count);
    list->scrollToItem(index, Vec2(ratio, 0.5f), Vec2(ratio, 0.5f));
}
