/*
 * Builds the HUD button for one enemy or tip key and carries it from its pop-in to its retirement.
 * init takes the picture from the settings, adds the badge, hooks up touches and starts the
 * pop-in, which ends in an endless pulse. A touch that ends on the button opens the pop-up and
 * then hands the button to the controller for removal. showOut and hideOut share slide, whose held
 * action and two flags decide whether a repeated request is ignored.
 */
#include "game/hud/GVNotificationButton.h"

#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Geometry.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/hud/NotificationTooltipEnemies.h"
#include "game/hud/NotificationTooltipTips.h"
#include "game/meta/GameTutorial.h"
#include "game/screens/popups/UIMapAlertIcon.h"
#include "game/settings/GameSettings.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;

GVNotificationButton* GVNotificationButton::create(const std::string& key,
                                                   GVNotificationKind kind) {
    auto* button = new (std::nothrow) GVNotificationButton();
    if (button != nullptr && button->init(key, kind)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

// The controller's list holds bare pointers, so the button must take itself out here, or the next
// walk over the column would reach a destroyed node.
GVNotificationButton::~GVNotificationButton() {
    if (currentMove_ != nullptr) currentMove_->release();
    GVNotificationController::getInstance()->forgetButton(this);
}

// An enemy's image name sits one level deeper, under units[key].notification.button_image, while a
// tip's is at tooltips[key].button_image. Each level's type is checked before it is read as a map;
// a level that is no map gives an empty name, which init turns into an invalid button.
std::string GVNotificationButton::imageName() const {
    const GameSettings* settings = GameSettings::getInstance();
    if (kind_ == kNotificationEnemy) {
        const Value& record = engine::valueAt(settings->unitsSettings, key_);
        if (record.getType() != Value::Type::MAP) return {};
        const Value& notification = engine::valueAt(record.asValueMap(), "notification");
        if (notification.getType() != Value::Type::MAP) return {};
        return engine::valueAt(notification.asValueMap(), "button_image").asString();
    }
    const Value& record = engine::valueAt(settings->tooltipSettings, key_);
    if (record.getType() != Value::Type::MAP) return {};
    return engine::valueAt(record.asValueMap(), "button_image").asString();
}

bool GVNotificationButton::init(const std::string& key, GVNotificationKind kind) {
    if (!engine::Sprite::init()) return false;
    key_ = key;
    kind_ = kind;
    // Exactly 7.0 inches still gets the full scale; only a larger diagonal gets 0.9.
    baseScale_ = GVUtils::getScreenDiagonalInches() > 7.0f ? 0.9f : 1.0f;

    const std::string image = imageName();
    engine::SpriteFrame* frame =
        image.empty() ? nullptr : engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
    if (frame != nullptr) {
        setSpriteFrame(frame);
    } else {
        setTextureRect(engine::Rect(0.0f, 0.0f, kFallbackWidth, kFallbackHeight));
        setColor(engine::Color3B(166, 166, 166));
        valid_ = false;
    }

    // The map's red alert badge, without its flare.
    badge_ = UIMapAlertIcon::create(true, false);
    if (badge_ != nullptr) {
        // Read after the picture or the fallback rectangle is set, as the badge hangs on the top
        // right corner: the 74 by 64 fallback puts it at (70, 60).
        const engine::Size size = getContentSize();
        badge_->setPosition(size.width - 4.0f, size.height - 4.0f);
        addChild(badge_);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);

    setScale(baseScale_);
    playAppearAnimation();
    return true;
}

void GVNotificationButton::playAppearAnimation() {
    GVGameSoundEngine::getInstance()->playSound("vl_sfx_newEnemyAlert");
    setOpacity(0);
    setScale(baseScale_ * 0.8f);
    setCascadeOpacityEnabled(true);
    runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::EaseOut::create(engine::ScaleTo::create(0.115f, baseScale_ * 1.05f), 2.0f),
            engine::EaseOut::create(engine::FadeIn::create(0.115f), 2.0f)),
        engine::ScaleTo::create(0.0833f, baseScale_), engine::CallFunc::create([this] { pulse(); })));
    if (badge_ != nullptr) {
        // The badge's skeleton fades in, then the badge starts its alert.
        UIMapAlertIcon* badge = badge_;
        badge->setOpacity(0);
        // The delay equals the button's own fade, so the badge starts to appear once the button is
        // opaque and raises its alert at 0.23 s.
        badge->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.115f), engine::EaseOut::create(GVFadeIn::create(0.115f), 2.0f),
            engine::CallFunc::create([badge] { badge->setAlertVisible(true, 0.0f); }), nullptr));
    }
}

// One beat lasts a second. Both targets are absolute scales, so the size does not drift however
// long it runs.
void GVNotificationButton::pulse() {
    runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, baseScale_ * 1.05f),
                                 engine::ScaleTo::create(0.5f, baseScale_))));
}

void GVNotificationButton::forgetMove() {
    if (currentMove_ == nullptr) return;
    currentMove_->release();
    currentMove_ = nullptr;
}

// The old slide is stopped before its hold is dropped, since stopAction needs the pointer. An
// interrupted slide does not reach its callback, so the flags it would have cleared are left for
// showOut or hideOut to set.
void GVNotificationButton::slide(const engine::Vec2& point) {
    if (currentMove_ != nullptr) stopAction(currentMove_);
    forgetMove();
    auto* move = engine::Sequence::create(
        GVUtils::createEaseOutMove(0.15f, point.x, point.y), engine::CallFunc::create([this] {
            showing_ = false;
            hiding_ = false;
            forgetMove();
        }));
    move->setTag(kSlideTag);
    currentMove_ = move;
    currentMove_->retain();
    runAction(move);
}

// A held pointer alone proves nothing: when a press stops the button's actions, currentMove_ stays
// set but the tag no longer finds it. The same direction can then be asked for again and starts a
// new slide.
bool GVNotificationButton::isSliding() {
    return currentMove_ != nullptr && getActionByTag(kSlideTag) == currentMove_;
}

void GVNotificationButton::showOut(const engine::Vec2& point) {
    // A slide a press stopped no longer counts as running.
    if (showing_ && isSliding()) return;
    slide(point);
    // A finished slide clears both flags, so showing_ means "on the way in", not "on screen".
    showing_ = true;
    hiding_ = false;
}

void GVNotificationButton::hideOut(const engine::Vec2& point) {
    if (hiding_ && isSliding()) return;
    slide(point);
    hiding_ = true;
    showing_ = false;
}

// --- Touch ---

bool GVNotificationButton::contains(engine::Touch* touch) const {
    // The test is made in the button's own space, so it follows the current scale and position.
    // Touches exactly on an edge count as inside.
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    const engine::Rect quad = GVUtils::getSpriteQuadRect(this, 0.0f, 0.0f, 0.0f, 0.0f);
    return local.x >= quad.getMinX() && local.y >= quad.getMinY() && local.x <= quad.getMaxX() &&
           local.y <= quad.getMaxY();
}

// Returning false leaves the touch to whatever lies beneath; returning true claims it, and the
// listener swallows it. The refusals come before the press scale, so a refused touch leaves the
// pulse running.
bool GVNotificationButton::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible()) return false;
    GVStage* scene = GVStage::current();
    if (scene != nullptr && scene->isDialogueShowing()) return false;
    // The ability lesson holds play until its ability is used.
    GameTutorial* lessons = GameTutorial::getInstance();
    if (lessons->isActive() && lessons->isAbilityPromptShowing()) return false;
    if (!contains(touch)) return false;
    GVUtils::playPressScale(this, true, 1.0f);
    return true;
}

void GVNotificationButton::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (contains(touch)) {
        GVUtils::playPressScale(this, true, 1.0f);
    } else {
        GVUtils::playReleaseScale(this, true, 1.0f);
    }
}

void GVNotificationButton::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!contains(touch)) return;
    GVNotificationController* controller = GVNotificationController::getInstance();
    if (controller->isTooltipOpen()) return;
    GVStage* scene = GVStage::current();
    if (scene == nullptr || !scene->isPlaying()) return;
    GVUtils::playBounceAnimation(this, "generic_button", 1.0f);
    // The pop-up opens first and removeButton follows, because removeButton resumes this button
    // and the later ones so that the column can close up under a paused stage. It removes the
    // button 0.2 s later, so this object outlives the call.
    openTooltip();
    controller->removeButton(this);
}

void GVNotificationButton::openTooltip() {
    GVNotificationController* controller = GVNotificationController::getInstance();
    if (controller->isTooltipOpen()) return;
    GVNotificationTooltipBase* popup = nullptr;
    if (kind_ == kNotificationEnemy) {
        popup = NotificationTooltipEnemies::create(key_);
    } else {
        popup = NotificationTooltipTips::create(key_);
    }
    if (popup == nullptr) return;
    if (GVStage* scene = GVStage::current()) {
        scene->addToGuiLayer(popup, 0);
        scene->setNotification(popup);
    }
    // Set once a pop-up exists, so a failed creation does not block later ones.
    // GVNotificationTooltipBase::close clears it.
    controller->setTooltipOpen(true);
}
