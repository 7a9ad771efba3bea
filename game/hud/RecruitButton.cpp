/*
 * Sells one unit of the mercenaries tower through a button that needs a second tap to confirm.
 * initWithOffer() reads the offer and registers the touch listener once, with the button still
 * hidden. animateIn() places and shows it, and animateOut() hides it, each leaving it unarmed.
 * Touches that pass the listener's test go to tap(), where confirming_ decides between arming and
 * buying.
 */
#include "game/hud/RecruitButton.h"

#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;

namespace {

constexpr float kFadeInSeconds = 0.2f;
// The button's touch is served before the towers' (priority 10 and 3).
constexpr int kTouchPriority = 2;

using engine::valueAt;

}  // namespace

RecruitButton* RecruitButton::create(FirstTap firstTap, Purchase purchase, GVGameObject* tower,
                                     const ValueMap& offer) {
    RecruitButton* button = new (std::nothrow) RecruitButton();
    if (button == nullptr) return nullptr;
    if (!button->initWithOffer(std::move(firstTap), std::move(purchase), tower, offer)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

RecruitButton::~RecruitButton() {
    if (listener_ == nullptr) return;
    // A listener with a fixed priority isn't tied to a node, so the dispatcher would keep it, and
    // its pointer to this button, if it weren't removed here.
    if (engine::EventDispatcher* dispatcher = getEventDispatcher())
        dispatcher->removeEventListener(listener_);
    listener_->release();
}

bool RecruitButton::initWithOffer(FirstTap firstTap, Purchase purchase, GVGameObject* tower,
                                  const ValueMap& offer) {
    if (!GVGameObject::init()) return false;
    firstTap_ = std::move(firstTap);
    purchase_ = std::move(purchase);
    tower_ = tower;
    unit_ = valueAt(offer, "unit").asString();
    price_ = valueAt(offer, "price").asInt();
    const Value& offset = valueAt(offer, "offset");
    // An offer without an "offset" map leaves offset_ at its default.
    if (offset.getType() == Value::Type::MAP) {
        const ValueMap& point = offset.asValueMap();
        offset_ = engine::Vec2(valueAt(point, "x").asFloat(), valueAt(point, "y").asFloat());
    }
    const std::string frame = valueAt(offer, "sprite").asString();
    if (!frame.empty()) {
        // A missing frame is logged and doesn't make init fail.
        if (engine::SpriteFrame* art =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
            setSpriteFrame(art);
        } else {
            engine::log("RecruitButton: no sprite frame \"%s\"", frame.c_str());
        }
    }
    setVisible(false);

    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // The listener stays registered while the button is hidden, so it has to turn such touches
        // down itself. Returning false passes the touch on to other listeners; returning true
        // claims and swallows it.
        if (!shown_ || !isVisible() || getParent() == nullptr) return false;
        const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
        const engine::Size size = getContentSize();
        return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
    };
    listener_->onTouchEnded = [this](engine::Touch*, engine::Event*) { tap(); };
    getEventDispatcher()->addEventListenerWithFixedPriority(listener_, kTouchPriority);
    return true;
}

void RecruitButton::tap() {
    if (!confirming_) {
        // The callback runs before the button is armed, so even if it cancels the confirmation on
        // every button of the tower, this one ends up armed.
        if (firstTap_) firstTap_();
        confirming_ = true;
        return;
    }
    GVGameplayScene* scene = GVUtils::getGameplayScene();
    const int gold = scene ? scene->getGold() : 0;
    // The exact price is enough: at a price of 100, 100 gold buys and 99 shakes. The three moves
    // add up to 6 - 12 + 6 = 0, so the button ends where it began. Without a scene, gold counts as
    // 0.
    if (gold < price_) {
        // Too little gold: the button shakes and stays armed.
        runAction(engine::Sequence::create(engine::MoveBy::create(0.05f, engine::Vec2(6, 0)),
                                           engine::MoveBy::create(0.1f, engine::Vec2(-12, 0)),
                                           engine::MoveBy::create(0.05f, engine::Vec2(6, 0)),
                                           nullptr));
        return;
    }
    // Disarmed before the callback, which thus finds isConfirming() false; the next tap arms the
    // button again.
    confirming_ = false;
    if (purchase_) purchase_(unit_, price_);
}

void RecruitButton::animateIn() {
    confirming_ = false;
    shown_ = true;
    // The tower and the button may have different parents, so the position goes through world
    // space. A tower at (300, 200) in the button's parent with an offset of (0, 60) puts the
    // button at (300, 260). It is worked out once per call, and if the tower is gone the old
    // position stays.
    if (GVGameObject* tower = tower_.get()) {
        engine::Vec2 at = tower->getParent()
                              ? tower->getParent()->convertToWorldSpace(tower->getPosition())
                              : tower->getPosition();
        if (getParent()) at = getParent()->convertToNodeSpace(at);
        setPosition(at + offset_);
    }
    setVisible(true);
    setOpacity(0);
    runAction(engine::FadeIn::create(kFadeInSeconds));
}

void RecruitButton::animateOut() {
    // Makes the listener refuse new touches from now on.
    shown_ = false;
    confirming_ = false;
    setVisible(false);
}
