/*
 * Provides two screen-covering layers that claim touches: a dimmed one that reports finished taps
 * to its menu, and a transparent one that advances the tutorials. Both register the same kind of
 * swallowing listener, which calls back into the layer's virtual touch hooks. onTouchBegan decides
 * from the touch-through flag whether the layer takes the touch, and only a taken touch reaches
 * onTouchEnded.
 */
#include "game/screens/QMCoverLayer.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace {

const float kCoverSize = 4096.0f;
const uint8_t kCoverOpacity = 179;  // about 70 %

// A swallowing single-touch listener bound to the layer's own (virtual) began
// and ended hooks, so subclasses that override them receive the touches. The
// dispatcher keeps it as long as the layer lives.
void listenForTouches(engine::Layer* layer) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Swallowing keeps a claimed touch from listeners further down; one refused in onTouchBegan
    // still goes on to them.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [layer](engine::Touch* touch, engine::Event* event) {
        return layer->onTouchBegan(touch, event);
    };
    listener->onTouchEnded = [layer](engine::Touch* touch, engine::Event* event) {
        layer->onTouchEnded(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, layer);
}

}  // namespace

QMCoverLayer* QMCoverLayer::create(GVUIMapMenu* menu) {
    return engine::initAndAutorelease(new (std::nothrow) QMCoverLayer(),
                                      [menu](QMCoverLayer* layer) { return layer->init(menu); });
}

bool QMCoverLayer::init(GVUIMapMenu* menu) {
    if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    // Only a weak handle is kept, so the cover neither prolongs the menu's life nor calls a dead
    // one. The handle's target is a pointer to the menu, hence the extra dereference in getMenu().
    menu_ = menu != nullptr ? menu->getWeakHandle() : std::weak_ptr<GVUIMapMenu* const>();
    setTouchThrough(false);
    setPosition(engine::Vec2(0, 0));
    setContentSize(engine::Size(kCoverSize, kCoverSize));
    // The colour was given with alpha 0, so this call is what makes the sheet dark.
    setOpacity(kCoverOpacity);
    listenForTouches(this);
    return true;
}

GVUIMapMenu* QMCoverLayer::getMenu() const {
    const std::shared_ptr<GVUIMapMenu* const> menu = menu_.lock();
    return menu ? *menu : nullptr;
}

bool QMCoverLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    return !isTouchThrough();
}

void QMCoverLayer::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // The menu is looked up at the end of the touch, because it may have gone since the touch
    // began; the tap is then dropped.
    if (GVUIMapMenu* menu = getMenu()) menu->onCoverTouch(touch);
}

QMCoverLayerTutorial* QMCoverLayerTutorial::create() {
    return engine::initAndAutorelease(new (std::nothrow) QMCoverLayerTutorial());
}

bool QMCoverLayerTutorial::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    // Full transparency does not stop the sheet from claiming touches, since onTouchBegan looks
    // only at the touch-through flag.
    setOpacity(0);
    setTouchThrough(false);
    setPosition(engine::Vec2(0, 0));
    setContentSize(engine::Size(kCoverSize, kCoverSize));
    listenForTouches(this);
    return true;
}

bool QMCoverLayerTutorial::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    return !isTouchThrough();
}

void QMCoverLayerTutorial::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Both tutorials may move on with the same tap, the in-game one first.
    GameTutorial* tutorial = GameTutorial::getInstance();
    if (tutorial->isActive()) tutorial->continueTutorial();
    GameTutorialTowerSkill* towerSkill = GameTutorialTowerSkill::getInstance();
    // This state is read after continueTutorial() has returned, so a tower skill lesson activated
    // by that call would advance on the same tap.
    if (towerSkill->isActive()) towerSkill->nextTooltipText();
}
