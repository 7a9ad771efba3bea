/*
 * Turns touches on the map into gameplay actions and, for a plain tap, closes the in-game menus.
 * The began and moved handlers only keep track of whether the touch became a swipe; the decision
 * falls when it ends. The listener is registered once in init, switched on and off as the layer
 * enters and leaves the scene, and removed in the destructor.
 */
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/Touch.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/level/GVStageLayers.h"
#include "game/uikit/GVUtils.h"

namespace {

// A touch that travels further than this is a swipe, not a tap.
constexpr float kDragDistance = 30.0f;
constexpr int kTouchPriority = 10;

}  // namespace

GVLayerBackground::~GVLayerBackground() {
    // The callbacks are bound to a raw this, so a listener left in the dispatcher would call into
    // a destroyed layer. The pointer is null when init did not get as far as registering.
    if (touchListener_) getEventDispatcher()->removeEventListener(touchListener_);
}

bool GVLayerBackground::init() {
    if (!engine::Layer::init()) return false;
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    using std::placeholders::_1;
    using std::placeholders::_2;
    listener->onTouchesBegan = std::bind(&GVLayerBackground::onTouchesBegan, this, _1, _2);
    listener->onTouchesMoved = std::bind(&GVLayerBackground::onTouchesMoved, this, _1, _2);
    listener->onTouchesEnded = std::bind(&GVLayerBackground::onTouchesEnded, this, _1, _2);
    listener->onTouchesCancelled = std::bind(&GVLayerBackground::onTouchesCancelled, this, _1, _2);
    // Registration is by priority and not by node, which is why onEnter and onExit have to switch
    // the listener themselves.
    getEventDispatcher()->addEventListenerWithFixedPriority(listener, kTouchPriority);
    touchListener_ = listener;
    return true;
}

void GVLayerBackground::onEnter() {
    engine::Layer::onEnter();
    if (touchListener_) touchListener_->setEnabled(true);
}

void GVLayerBackground::onExit() {
    if (touchListener_) touchListener_->setEnabled(false);
    engine::Layer::onExit();
}

void GVLayerBackground::onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {
    dragged_ = false;
}

void GVLayerBackground::onTouchesMoved(const std::vector<engine::Touch*>& touches,
                                       engine::Event*) {
    for (const engine::Touch* touch : touches) {
        // Measured from where the touch began, not from the last step. The flag stays set, so a
        // finger that moves 40 units out and returns still counts as a swipe; exactly 30 is still
        // a tap.
        if (touch->getStartLocation().distance(touch->getLocation()) > kDragDistance) {
            dragged_ = true;
        }
    }
}

void GVLayerBackground::onTouchesEnded(const std::vector<engine::Touch*>& touches,
                                       engine::Event* event) {
    // Swallows a single touch end and then clears itself, so the one after it is handled normally.
    if (ignoreNextTouchEnd_) {
        ignoreNextTouchEnd_ = false;
        return;
    }
    GVGameplayActions* actions = GVGameplayActions::getInstance();
    if (!touches.empty()) {
        const engine::Vec2 at = convertToNodeSpace(touches.front()->getLocation());
        // The action is tried first and runs even when event is null; the event is stopped only if
        // the action reports success. A swipe does not prevent the call, as dragged_ matters only
        // for the menus below.
        if (actions->performActionAt(at.x, at.y) && event) event->stopPropagation();
    }
    // The type is read after performActionAt, so the check sees the state that call left behind.
    if (actions->getType() == GVGameplayActions::None && !dragged_ && !actions->isDragging() &&
        !actions->isKeepingMenus()) {
        // A plain tap on the map deselects.
        if (GVStage* scene = GVStage::current()) scene->closeInGameMenus();
    }
    dragged_ = false;
}

void GVLayerBackground::onTouchesCancelled(const std::vector<engine::Touch*>& touches,
                                           engine::Event* event) {
    // A cancelled touch takes the same route as a finished one, so it can also perform an action
    // or close the menus.
    onTouchesEnded(touches, event);
}
