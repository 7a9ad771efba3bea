/*
 * Covers the change between two screens with a pair of doors over a fading cover. A closing layer
 * shuts the doors over the old screen and then replaces the scene with a GVLoadingScene made from
 * the stored from, to and params; an opening layer starts with the cover opaque and uncovers the
 * new screen. With startNow off, init only sets up the picture, and no animation runs until
 * closeDoors or openDoors is called.
 */
#include "game/screens/frontend/GVLoadingLayer.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/GVLoadingScene.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

namespace {

// Seconds, for both directions; the cover's fade does not wait for the door animations, nor they
// for it.
constexpr float kCoverFade = 0.5f;

// Does nothing when there is no sound engine yet, so none is created just to be silenced.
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
    // Kept because the loading scene is made only after the closing animations have ended.
    from_ = from;
    to_ = to;
    params_ = params;
    closing_ = closing;

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // Window centre in the layer's own space, in which its children are placed.
    const engine::Vec2 centre = convertToNodeSpace(engine::Vec2(window.width / 2, window.height / 2));

    cover_ = QMCoverLayer::create(nullptr);
    if (cover_ == nullptr) return false;
    cover_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size coverSize = cover_->getContentSize();
    cover_->setPosition(centre - engine::Vec2(coverSize.width / 2, coverSize.height / 2));
    cover_->setOpacity(0);
    // Below the doors, which are added at z-order 0.
    addChild(cover_, -1);
    if (!closing) {
        // The new screen below can be used while the doors open.
        cover_->setOpacity(255);
        cover_->setTouchThrough(true);
    }

    doors_ = createDoors();
    // Opening and closing both use the doors unchecked, so a layer without them is not created at
    // all.
    if (doors_ == nullptr) return false;
    // Replaces the window position set in createDoors with one in the layer's space.
    doors_->setPosition(centre);
    addChild(doors_);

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

GVGameObject* GVLoadingLayer::createDoors() {
    GVGameObject* doors = GVGameObject::create();
    if (doors == nullptr) return nullptr;
    // Without its skeleton (logged) the object is an empty body.
    doors->initExoSkeleton(kDoorsSkeleton);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    doors->setPosition(window.width / 2, window.height / 2);
    doors->setScale(GVUtils::getWideScreenScale());
    return doors;
}

// Falls back to a delay of zero when the animation is missing, so the sequence around it stays
// whole and its later steps still run. When closing, the last of them is the scene change.
engine::ActionInterval* GVLoadingLayer::doorsAnimation(GVGameObject* doors, const std::string& name) {
    if (doors->hasAnimation(name)) {
        if (auto* animation = dynamic_cast<engine::ActionInterval*>(doors->createAnimateAction(name))) {
            return animation;
        }
    }
    return engine::DelayTime::create(0.0f);
}

void GVLoadingLayer::closeDoors() {
    playSound("map_gate_close");
    cover_->runAction(engine::FadeTo::create(kCoverFade, 255));
    // Runs on the layer and plays "in", then "hold", then changes the scene.
    runAction(engine::Sequence::create(
        doorsAnimation(doors_, "in"), doorsAnimation(doors_, "hold"),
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
        // Removal may free the layer, so it comes last and no member is touched after it.
        removeFromParent();
        return;
    }
    engine::Director::getInstance()->replaceScene(loading);
}

void GVLoadingLayer::openDoors() {
    cover_->runAction(engine::FadeOut::create(kCoverFade));
    GVGameObject* doors = doors_;
    // Runs on the doors and not on the layer, because RemoveSelf removes the node that runs it.
    // doors_ is cleared one step earlier, so it never points at removed doors.
    doors->runAction(engine::Sequence::create(
        doorsAnimation(doors, "out"),
        engine::CallFunc::create([this] { doors_ = nullptr; }), engine::RemoveSelf::create(true)));
    playSound("map_gate_open");
}
