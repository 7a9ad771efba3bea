/*
 * Runs a corner button that opens the options through the current scene. Touches come from a
 * listener of its own, while focus input goes through a click handler, and both end in
 * openOptions. show and hide slide the button between two heights, and a flag for each direction
 * blocks new touches until the slide ends.
 */
#include "game/hud/GVGamePause.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/core/GVStage.h"
#include "game/uikit/GVUtils.h"

namespace {

constexpr int kTouchPriority = 2;
// Starting height above the shown place, used once in init; hide later lifts the button by
// kHideLift alone.
constexpr float kOffScreenLift = 280.0f;
constexpr float kHideLift = 75.0f;
constexpr const char* kFrame = "asst_settings_menu_button0001.png";

void openOptions() {
    if (GVStage* scene = GVStage::current()) scene->showOptionsIfIdle();
}

}  // namespace

GVGamePause* GVGamePause::create() {
    return engine::initAndAutorelease(new GVGamePause(),
                                      [](GVGamePause* pause) { return pause->init(); });
}

// Gives back the reference retained in init, after the listener has left the dispatcher. Its
// callbacks capture this, so they must not outlive the button.
GVGamePause::~GVGamePause() {
    if (touchListener_) {
        if (engine::EventDispatcher* dispatcher = getEventDispatcher()) {
            dispatcher->removeEventListener(touchListener_);
        }
        touchListener_->release();
    }
}

bool GVGamePause::init() {
    if (!GVGameObject::init()) return false;
    showing_ = false;
    hiding_ = false;
    engine::Vec2 shown = GVUtils::getAnchoredPosition(GVUtils::kAnchorRight | GVUtils::kAnchorTop,
                                                      33.0f, 36.0f * GVUtils::getWideScreenScale());
    if (GVUtils::isNotchedScreen()) shown += engine::Vec2(25.0f, -5.0f);
    shownPosition_ = shown;
    // The button waits above its shown place until show is called.
    setPosition(shown.x, shown.y + kOffScreenLift);
    for (float& margin : touchMargins) margin = 5.0f;
    setSpriteFrame(kFrame);
    scale_ = 1.0f;
    setScale(scale_);

    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->retain();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return touchBegan(t, e);
    };
    touchListener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { touchMoved(t, e); };
    touchListener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { touchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        touchEnded(t, e);
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(touchListener_, kTouchPriority);

    if (engine::Sprite* marker =
            GVFocus::createFocusMarker(kFrame, this, engine::Size::ZERO, -1, 1.15f)) {
        setFocusSprite(marker);
        registerMouseListener(marker);
    }
    // Focus input needs no position, so it goes to openOptions without a hit test.
    setOnClick([](GVFocus*) { openOptions(); });
    return true;
}

// Returning false declines the touch, so its later moves and its end do not come here. That keeps
// a sliding or hidden button from starting a press.
bool GVGamePause::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (showing_ || hiding_ || !isVisible()) return false;
    if (!hitTest(touch, event, false, false, 0, false)) return false;
    GVUtils::playPressScale(this, true, scale_);
    return true;
}

// The pressed look follows the finger: it goes when the finger leaves the button and returns when
// it comes back.
void GVGamePause::touchMoved(engine::Touch* touch, engine::Event* event) {
    if (hitTest(touch, event, false, false, 0, false)) {
        GVUtils::playPressScale(this, true, scale_);
    } else {
        GVUtils::playReleaseScale(this, true, scale_);
    }
}

// Lifting the finger outside the button gives up the tap.
void GVGamePause::touchEnded(engine::Touch* touch, engine::Event* event) {
    if (!hitTest(touch, event, false, false, 0, false)) return;
    openOptions();
    GVUtils::playBounceAnimation(this, "vl_sfx_togglebutton", scale_);
}

void GVGamePause::show() {
    if (showing_) return;
    showing_ = true;
    hiding_ = false;
    // Stopping the actions also drops the callback that would have reset hiding_, which is why
    // that flag is cleared by hand above. hide does the same with showing_.
    stopAllActions();
    runAction(engine::Sequence::create(
        GVUtils::createEaseOutMove(0.25f, shownPosition_.x, shownPosition_.y),
        engine::CallFunc::create([this] { showing_ = false; })));
}

void GVGamePause::hide() {
    if (hiding_) return;
    showing_ = false;
    hiding_ = true;
    stopAllActions();
    runAction(engine::Sequence::create(
        GVUtils::createEaseInMove(0.2f, shownPosition_.x, shownPosition_.y + kHideLift),
        engine::CallFunc::create([this] { hiding_ = false; })));
}
