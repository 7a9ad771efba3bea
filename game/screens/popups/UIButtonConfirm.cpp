/*
 * Runs a booster slot as a small state machine in which click() moves the button from Idle to
 * Armed to Active and back. Touches reach click() through a listener tied to the body sprite, and
 * the owner learns of each step through its callbacks. The quantity, the state and the visibility
 * of the count, plus, overlay and active mark have to agree, so the order in which a step sets the
 * state and calls updateQty matters. init builds the children first and may then equip a timed
 * booster at once, calling the owner before create has returned.
 */
#include "game/screens/popups/UIButtonConfirm.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "engine/ui/WidgetShading.h"
#include "game/meta/GameBoosters.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapSounds.h"
#include "game/screens/MapTutorialLink.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::Vec2;

namespace {

constexpr int kTouchMargin = 5;
// Loaded with the map's art.
constexpr const char* kSparksFile = "booster_sparks_animations.plist";

// A sprite of the frame, or an empty one when the sheet lacks it, so that a
// button without its art still works.
engine::Sprite* spriteOf(const std::string& frame) {
    if (!frame.empty() && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        return engine::Sprite::createWithSpriteFrameName(frame);
    }
    return engine::Sprite::create();
}

// A missing key reads as an empty string, so data without "time" means a booster without a timer.
std::string stringAt(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

}  // namespace

UIButtonConfirm* UIButtonConfirm::create(const std::string& iconFrame, const std::string& activeIconFrame,
                                         const std::string& overlayFrame, const engine::ValueMap& data,
                                         Callback onSelect, Callback onActivate) {
    return engine::initAndAutorelease(new UIButtonConfirm(), [&](UIButtonConfirm* button) {
        return button->init(iconFrame, activeIconFrame, overlayFrame, data, std::move(onSelect),
                            std::move(onActivate));
    });
}

// The listener's lambdas hold a bare pointer to this button, so the registration must not outlive
// it.
UIButtonConfirm::~UIButtonConfirm() {
    if (touchListener != nullptr) getEventDispatcher()->removeEventListener(touchListener);
}

// The body comes before the listener, which is bound to it, and the callbacks are stored before
// the timer block at the end, which already calls onActivate. A false return makes the creation
// fail.
bool UIButtonConfirm::init(const std::string& icon, const std::string& activeIcon, const std::string& overlayName,
                           const engine::ValueMap& values, Callback select, Callback activateCallback) {
    if (!engine::Sprite::init()) return false;
    data = values;
    iconFrame = icon;
    activeIconFrame = activeIcon;
    overlayFrame = overlayName;
    // A missing "qty" counts as 0, -1 becomes 0 and 3 stays 3.
    const auto quantity = data.find("qty");
    // A booster never owned comes as -1: it is simply none.
    qty = quantity == data.end() ? 0 : std::max(0, quantity->second.asInt());
    timeText = stringAt(data, "time");

    body = GVGameObject::create();
    if (body == nullptr) return false;
    showBodyFrame(iconFrame);
    addChild(body);
    touchListener = engine::EventListenerTouchOneByOne::create();
    // Only a touch that onTouchBegan accepts is swallowed; a refused one goes on to the listeners
    // below.
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    touchListener->onTouchCancelled = touchListener->onTouchEnded;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, body);

    setCascadeOpacityEnabled(true);
    setAnchorPoint(Vec2(0.5f, 0));
    onSelect = std::move(select);
    onActivate = std::move(activateCallback);

    // The plus stands in for the count when there is nothing left, so it lies near the label and
    // starts hidden.
    plusSprite = spriteOf("briefing_plus_boost.png");
    plusSprite->setCascadeOpacityEnabled(true);
    plusSprite->setAnchorPoint(Vec2(0, 0.5f));
    plusSprite->setPosition(Vec2(18, -28));
    plusSprite->setScale(1.1f);
    plusSprite->setVisible(false);
    addChild(plusSprite, 2);

    qtyLabel = GVUtils::createLabel(std::to_string(qty), GVUtils::getFontPath("Summer Blaster Italic.otf"), 18,
                                    engine::Color3B::WHITE, engine::Size(50, 50), 2, -28, 0, 0.5f);
    if (qtyLabel == nullptr) return false;
    qtyLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    qtyLabel->setOverflow(engine::Label::Overflow::SHRINK);
    qtyLabel->enableOutline(engine::Color4B::BLACK, 1);
    addChild(qtyLabel, 1);

    if (!timeText.empty()) createClock();
    // With a quantity of 0 the player sees the plus instead of the number "0".
    if (qty <= 0) {
        qtyLabel->setVisible(false);
        plusSprite->setVisible(true);
    }

    activeMark = spriteOf("briefing_booster_06.png");
    activeMark->setCascadeOpacityEnabled(true);
    activeMark->setVisible(false);
    addChild(activeMark, 1);
    overlay = spriteOf(overlayFrame);
    overlay->setCascadeOpacityEnabled(true);
    overlay->setVisible(false);
    addChild(overlay, 1);

    if (!timeText.empty()) {
        // A booster on a running timer is already on: it starts equipped
        // and keeps its quantity.
        GameBoosters::getInstance()->markBoosterFree(stringAt(data, "name"));
        qtyLabel->setVisible(false);
        plusSprite->setVisible(false);
        overlay->setVisible(false);
        activeMark->setVisible(false);
        showBodyFrame(activeIconFrame);
        // The owner is called from inside init: it has no pointer from create yet, and getState()
        // still answers Idle, because the state changes only after the call.
        onActivate(this);
        state = Active;
    }

    // Without a marker the button simply gets no focus sprite and still takes touches.
    if (engine::Sprite* marker = GVFocus::createFocusMarker("briefing_booster_hover.png", this, engine::Size::ZERO,
                                                            1, 1.04f)) {
        marker->setAnchorPoint(Vec2(0.5f, 0.5f));
        setFocusSprite(marker);
        registerMouseListener(marker);
    }
    return true;
}

// Runs only for a booster with a time text. The animated clock and the time label are both
// children of the badge sprite, so they move with it.
void UIButtonConfirm::createClock() {
    clockSprite = spriteOf("reloj_gif_map.png");
    clockSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    clockSprite->setPosition(Vec2(-2, -34));
    clockSprite->setCascadeOpacityEnabled(true);
    addChild(clockSprite, 2);
    if (GVMenuObject* clock = GVMenuObject::createWithSkeleton("daily_gift_reloj")) {
        clock->setPosition(Vec2(21, 19));
        clock->setScale(0.59f);
        clock->playAnimation("run", true);
        clockSprite->addChild(clock);
        clock->setOpacity(0);
        // The clock is held invisible for 0.3 s and then takes 0.3 s to appear, so it is fully
        // shown about 0.6 s after creation.
        clock->runAction(engine::Sequence::create(GVFadeOut::create(0), engine::DelayTime::create(0.3f),
                                                  GVFadeIn::create(0.3f), nullptr));
        // Kept so that fadeOut can fade the skeleton with an action of its own.
        clockAnimation = clock;
    }
    const engine::Size badge = clockSprite->getContentSize();
    // The label is placed relative to the badge art: a badge of 80 by 40 would put its centre at x
    // = 45, y = 16.
    timeLabel = GVUtils::createLabel(timeText, GVUtils::getFontPath("Freeroad Bold.ttf"), 16, engine::Color3B::WHITE,
                                     engine::Size::ZERO, 0.75f * badge.width - 15, badge.height / 2 - 4, 0.5f,
                                     0.5f);
    if (timeLabel != nullptr) {
        timeLabel->enableOutline(engine::Color4B::BLACK);
        timeLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        clockSprite->addChild(timeLabel);
    }
}

// The checks go from strongest to weakest: a tutorial step that takes every tap, a running timer,
// then the ordinary tutorial rule. The first one has a side effect, so this must not be polled as
// a plain getter.
bool UIButtonConfirm::isSelectable() const {
    if (MapTutorialLink::takesEveryTap()) {
        MapTutorialLink::nextTooltipText();
        return false;
    }
    if (!timeText.empty()) return false;
    if (!MapTutorialLink::isActive()) return true;
    // During a tutorial a button with 2 boosters can be armed and equipped, but an empty one
    // cannot ask for a refill and an equipped one cannot be taken off.
    return qty != 0 && state != Active;
}

// Selectability is asked again here because the tutorial or the state may have changed since the
// touch began. Every case leaves through break, so that the release at the end matches the retain.
void UIButtonConfirm::click() {
    if (!isSelectable()) return;
    // The callbacks may take the button off the screen.
    retain();
    switch (state) {
        case Idle:
            // An empty button stays Idle: the owner hears of the tap, but nothing is armed.
            if (qty == 0) {
                onSelect(this);
                break;
            }
            // The state is set before the owner is told, so the callback sees Armed, and a
            // disarm() made from inside it stands.
            state = Armed;
            overlay->setVisible(true);
            onSelect(this);
            map_sounds::play(kArmSound);
            break;
        case Armed:
            // Equipping comes first because updateQty looks at the state. Going from 1 to 0 while
            // Active leaves both count and plus hidden; in the other order the plus would appear
            // on an equipped button.
            showEquipped();
            updateQty(qty - 1, false);
            map_sounds::play(kEquipSound);
            break;
        default:
            if (MapTutorialLink::isActive()) break;
            // Back to Idle before updateQty, which hides the count of an Active button. A button
            // equipped from 3 shows 2 in getQty() and returns to 3 here.
            state = Idle;
            overlay->setVisible(false);
            showBodyFrame(iconFrame);
            activeMark->setVisible(false);
            qtyLabel->setVisible(true);
            updateQty(qty + 1, false);
            // The stored choice is cleared before onDeactivate, so an owner that reads it there
            // finds the booster already off.
            GameBoosters::getInstance()->setActiveBooster(stringAt(data, "name"), 0);
            if (onDeactivate) onDeactivate(this);
            map_sounds::play(kArmSound);
            break;
    }
    release();
}

// The state turns Active only after onActivate returns: the callback still sees the previous
// state, and a state it sets itself is overwritten.
void UIButtonConfirm::showEquipped() {
    overlay->setVisible(false);
    qtyLabel->setVisible(false);
    activeMark->setVisible(showActiveMark);
    showBodyFrame(activeIconFrame);
    onActivate(this);
    state = Active;
}

// Reverts what arming changed and no more. Count, plus, active mark and quantity stay as they are,
// and the owner is not told.
void UIButtonConfirm::disarm() {
    state = Idle;
    overlay->setVisible(false);
    showBodyFrame(iconFrame);
}

// Negative values are clamped before the comparison, so -1 on an empty button is no change. The
// early return also skips the sparks.
void UIButtonConfirm::updateQty(int value, bool sparks) {
    value = std::max(0, value);
    if (value == qty) return;
    qty = value;
    qtyLabel->setString(std::to_string(qty));
    plusSprite->setVisible(false);
    // An Active button shows neither count nor plus; otherwise 0 shows the plus and a positive
    // number shows itself.
    if (state == Active) {
        qtyLabel->setVisible(false);
    } else if (qty == 0) {
        qtyLabel->setVisible(false);
        plusSprite->setVisible(true);
    } else {
        qtyLabel->setVisible(true);
    }
    if (sparks) playSparks();
}

// The sparks are drawn above the other children and remove themselves when done; if the file
// cannot be loaded there is just no effect.
void UIButtonConfirm::playSparks() {
    GVMenuObject* sparks = GVMenuObject::createFromFile(kSparksFile);
    if (sparks == nullptr) return;
    sparks->setPosition(body->getPosition());
    addChild(sparks, 3);
    sparks->runAction(engine::Sequence::create(engine::DelayTime::create(0.0666f), sparks->animationStep("sparks"),
                                               engine::RemoveSelf::create(), nullptr));
}

// One comes off the count first, for instance 3 to 2, and the equipped look then hides the label.
// The state need not be Armed.
void UIButtonConfirm::activate() {
    updateQty(qty - 1, false);
    showEquipped();
}

// A button already at opacity 0 is left alone. Touches are cut off before the fade starts, so a
// vanishing button cannot be tapped, and nothing here turns them on again.
void UIButtonConfirm::fadeOut() {
    if (getOpacity() == 0) return;
    touchListener->setEnabled(false);
    stopAllActions();
    runAction(GVFadeOut::create(0.3f));
    if (clockAnimation != nullptr) clockAnimation->runAction(GVFadeOut::create(0.2f));
}

void UIButtonConfirm::setGreyed(bool value) {
    greyed = value;
    if (greyed) {
        engine::ui::useGreyShading(body);
    } else {
        engine::ui::useNormalShading(body);
    }
}

// An empty or unknown frame name keeps the current picture, so a booster without active art goes
// on showing its normal icon.
void UIButtonConfirm::showBodyFrame(const std::string& frame) {
    if (!frame.empty() && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        body->setSpriteFrame(frame);
    }
}

bool UIButtonConfirm::hitsBody(engine::Touch* touch) const {
    return body->hitTest(touch, nullptr, false, false, kTouchMargin, false);
}

// Returning true claims the touch, which is what brings the later move and end events here.
bool UIButtonConfirm::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isSelectable() || !hitsBody(touch)) return false;
    GVUtils::playPressScale(body, true, 1.0f);
    return true;
}

void UIButtonConfirm::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (hitsBody(touch)) {
        GVUtils::playPressScale(body, true, 1.0f);
    } else {
        GVUtils::playReleaseScale(body, true, 1.0f);
    }
}

// Releasing off the body cancels the tap. click() comes last because its callbacks may take the
// button away, and nothing may use the members afterwards.
void UIButtonConfirm::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!hitsBody(touch)) return;
    GVUtils::playBounceAnimation(body, "generic_button", 1.0f);
    click();
}
