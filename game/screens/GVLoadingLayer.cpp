/*
 * Draws a pair of doors over a cover and uses them to leave one screen or reveal another. When
 * closing, the cover fades in while the doors shut, and the end of the door animation hands over
 * to a loading scene. When opening, the cover fades out while the doors part and then remove
 * themselves. `init` prepares both the cover and the doors, which the door methods use without a
 * check.
 */
#include "game/screens/GVLoadingLayer.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/screens/GVAnimatedSkeleton.h"
#include "game/screens/GVLoadingScene.h"
#include "game/screens/QMCoverLayer.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

namespace {

constexpr float kCoverFade = 0.5f;

// Goes through the sound engine only if one already exists, so a transition does not create it
// just to silence it.
void stopMusic() {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) sound->stopMusic();
}

void playSound(const char* name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

}  // namespace

GVLoadingLayer* GVLoadingLayer::create(int from, int to, const engine::ValueMap& params,
                                       bool closing, bool startNow) {
    return engine::initAndAutorelease(new GVLoadingLayer(), [&](GVLoadingLayer* layer) {
        return layer->init(from, to, params, closing, startNow);
    });
}

bool GVLoadingLayer::init(int from, int to, const engine::ValueMap& params, bool closing,
                          bool startNow) {
    if (!engine::Layer::init()) return false;
    setName("GVLoadingLayer");
    // Whatever had the focus belongs to the screen being left.
    if (closing) GVFocusController::getInstance()->reset();
    stopMusic();
    from_ = from;
    to_ = to;
    params_ = params;
    closing_ = closing;

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The window centre is converted because the cover and the doors are placed in this layer's
    // own coordinates.
    const engine::Vec2 centre = convertToNodeSpace(engine::Vec2(window.width / 2, window.height / 2));

    cover_ = QMCoverLayer::create(nullptr);
    if (cover_ == nullptr) return false;
    cover_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size coverSize = cover_->getContentSize();
    cover_->setPosition(centre - engine::Vec2(coverSize.width / 2, coverSize.height / 2));
    // Starts clear for closing, where closeDoors fades it up to 255. The opening case below makes
    // it opaque instead, for openDoors to fade away.
    cover_->setOpacity(0);
    addChild(cover_, -1);
    if (!closing) {
        // The new screen below can be used while the doors open.
        cover_->setOpacity(255);
        cover_->setTouchThrough(true);
    }

    doors_ = GVAnimatedSkeleton::create(kDoorsSkeleton);
    if (doors_ == nullptr) return false;
    doors_->setPosition(centre);
    doors_->setScale(GVUtils::getWideScreenScale());
    addChild(doors_);

    // Without `startNow` the layer stands still until closeDoors or openDoors is called.
    if (startNow) {
        stopMusic();
        if (closing) {
            closeDoors();
        } else {
            openDoors();
        }
    }
    return true;
}

void GVLoadingLayer::closeDoors() {
    playSound("map_gate_close");
    cover_->runAction(engine::FadeTo::create(kCoverFade, 255));
    // Runs on the layer, apart from the cover's fade, so the scene changes when "in" and "hold"
    // are over and not when the 0.5 seconds of the fade are. If the doors have no such animations,
    // both steps take no time and the change follows at once.
    runAction(engine::Sequence::create(
        static_cast<engine::FiniteTimeAction*>(doors_->createAnimateAction("in")),
        static_cast<engine::FiniteTimeAction*>(doors_->createAnimateAction("hold")),
        engine::CallFunc::create([this] { replaceWithLoadingScene(); })));
}

void GVLoadingLayer::replaceWithLoadingScene() {
    GVLoadingScene* loading = GVLoadingScene::create(from_, to_, params_);
    if (loading == nullptr) {
        // Leaving the doors closed would hold the player for good.
        engine::log("GVLoadingLayer: no loading scene from %d to %d; the doors open again", from_,
                    to_);
        stopAllActions();
        cover_->stopAllActions();
        cover_->setOpacity(0);
        // Removal can release the layer, so it comes last and no member is touched after it.
        removeFromParent();
        return;
    }
    engine::Director::getInstance()->replaceScene(loading);
}

void GVLoadingLayer::openDoors() {
    cover_->runAction(engine::FadeOut::create(kCoverFade));
    GVAnimatedSkeleton* doors = doors_;
    doors->runAction(engine::Sequence::create(
        static_cast<engine::FiniteTimeAction*>(doors->createAnimateAction("out")),
        engine::CallFunc::create([this] { doors_ = nullptr; }), engine::RemoveSelf::create(true)));
    playSound("map_gate_open");
}
