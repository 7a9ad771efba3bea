/*
 * Drives a booster button through idle, armed and on, with finished touches feeding one state
 * machine. Each tap moves the state, adjusts the shown stock and icon, and then reports through a
 * callback. The count kept here is the button's own: switching on lowers it, switching off
 * restores it, and a booster on a timer leaves it alone. Callbacks run last in a tap, when state
 * and display already agree.
 */
#include "game/screens/UIButtonConfirm.h"

#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/meta/GameBoosters.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"

namespace {

const engine::Color3B kGrey(110, 110, 110);

// The empty name is ruled out first; callers use the result to fall back to a plain sprite or to
// keep the present icon.
bool hasFrame(const std::string& frame) {
    return !frame.empty() &&
           engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr;
}

void playSound(const std::string& name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

}  // namespace

UIButtonConfirm* UIButtonConfirm::create(const std::string& icon, const std::string& activeIcon,
                                         const std::string& background,
                                         const engine::ValueMap& data, Callback onTap,
                                         Callback onActivate) {
    return engine::initAndAutorelease(new UIButtonConfirm(), [&](UIButtonConfirm* button) {
        return button->initWithData(icon, activeIcon, background, data, std::move(onTap),
                                    std::move(onActivate));
    });
}

// The listener's lambdas capture this button, so it must not outlive it. The pointer is still null
// when init failed before creating the listener.
UIButtonConfirm::~UIButtonConfirm() {
    if (touchListener_ != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
    }
}

bool UIButtonConfirm::initWithData(const std::string& icon, const std::string& activeIcon,
                                   const std::string& background, const engine::ValueMap& data,
                                   Callback onTap, Callback onActivate) {
    const bool framed = hasFrame(background) ? initWithSpriteFrameName(background) : init();
    if (!framed) return false;
    data_ = data;
    iconFrame_ = icon;
    activeIconFrame_ = activeIcon;
    onTap_ = std::move(onTap);
    onActivate_ = std::move(onActivate);
    const auto qty = data.find("qty");
    quantity_ = qty == data.end() ? 0 : qty->second.asInt();
    const auto time = data.find("time");
    // A non-empty "time" marks the booster as running, whatever the text says. Without "qty" the
    // count is 0, so such a button can be armed only while it runs.
    running_ = time != data.end() && !time->second.asString().empty();
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    const engine::Size size = getContentSize();
    // An unknown frame gives an empty sprite rather than null, since the greying and icon changes
    // use icon_ unchecked.
    icon_ = hasFrame(icon) ? engine::Sprite::createWithSpriteFrameName(icon)
                           : engine::Sprite::create();
    icon_->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    addChild(icon_, 1);
    marker_ = engine::Sprite::create();
    marker_->setVisible(false);
    addChild(marker_, 2);
    stockLabel_ = GVUtils::createLabel("", GVUtils::getFontPath("numbers-bold"), 18,
                                       engine::Color3B(255, 255, 255), engine::Size(0, 0),
                                       size.width - 6, 10, 1.0f, 0.5f);
    if (stockLabel_ != nullptr) {
        stockLabel_->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        addChild(stockLabel_, 3);
    }
    showQuantity();

    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    auto inside = [this](engine::Touch* touch) {
        const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
        const engine::Size box = getContentSize();
        return at.x >= 0 && at.y >= 0 && at.x <= box.width && at.y <= box.height;
    };
    touchListener_->onTouchBegan = [this, inside](engine::Touch* touch, engine::Event*) {
        // A hidden ancestor hides the button without changing its own visible flag, so the whole
        // parent chain is checked before the touch is claimed.
        for (engine::Node* node = this; node != nullptr; node = node->getParent()) {
            if (!node->isVisible()) return false;
        }
        return inside(touch);
    };
    touchListener_->onTouchEnded = [this, inside](engine::Touch* touch, engine::Event*) {
        // A finger that slides off before lifting does not count as a tap.
        if (inside(touch)) tap();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_, this);
    return true;
}

bool UIButtonConfirm::isUsable() const { return quantity_ > 0 || running_; }

void UIButtonConfirm::tap() {
    // The callbacks may take the button off the screen.
    retain();
    switch (state_) {
        case Idle:
            // With nothing in stock and no timer the state stays Idle, yet onTap_ still runs, so
            // the owner hears of the tap and can tell the cases apart by getState().
            if (isUsable()) {
                state_ = Armed;
                setScale(1.08f);
                playSound("vl_sfx_confirmaction");
            }
            if (onTap_) onTap_(this);
            break;
        case Armed:
            state_ = On;
            setScale(1.0f);
            // With "qty" 1 the label goes from 1 to 0 here. The button can still be switched off,
            // because that branch does not ask isUsable(), and the count returns to 1.
            if (!running_) --quantity_;
            showQuantity();
            setIconFrame(activeIconFrame_);
            if (showActiveMarker_) marker_->setVisible(true);
            playSound("vl_sfx_ui_booster_equip");
            if (onActivate_) onActivate_(this);
            break;
        case On: {
            state_ = Idle;
            if (!running_) ++quantity_;
            showQuantity();
            setIconFrame(iconFrame_);
            marker_->setVisible(false);
            const auto name = data_.find("name");
            if (name != data_.end()) {
                // Done before onDeactivate_, so the callback runs after the booster has been set
                // to 0. Switching on makes no matching call here; it only reports through
                // onActivate_.
                GameBoosters::getInstance()->setActiveBooster(name->second.asString(), 0);
            }
            playSound("vl_sfx_confirmaction");
            if (onDeactivate_) onDeactivate_(this);
            break;
        }
    }
    release();
}

// Only the armed state is undone. A button that is on keeps its state and its lowered count, and
// no callback runs.
void UIButtonConfirm::disarm() {
    if (state_ != Armed) return;
    state_ = Idle;
    setScale(1.0f);
}

void UIButtonConfirm::fadeAway() {
    runAction(engine::FadeOut::create(0.3f));
    // The marker also takes on the button's fading opacity, so its own shorter fade makes it
    // vanish first.
    marker_->runAction(engine::FadeOut::create(0.2f));
}

void UIButtonConfirm::setQuantity(int quantity) {
    quantity_ = quantity;
    showQuantity();
}

// Tints the icon alone and has no say in whether the button can be armed; that depends on stock
// and timer.
void UIButtonConfirm::setGreyed(bool greyed) {
    greyed_ = greyed;
    icon_->setColor(greyed ? kGrey : engine::Color3B(255, 255, 255));
}

void UIButtonConfirm::showQuantity() {
    if (stockLabel_ == nullptr) return;
    // A booster on a timer shows its badge, one never had shows no count.
    stockLabel_->setString(running_ || quantity_ < 0 ? "" : std::to_string(quantity_));
}

void UIButtonConfirm::setIconFrame(const std::string& frame) {
    if (hasFrame(frame)) icon_->setSpriteFrame(frame);
}
