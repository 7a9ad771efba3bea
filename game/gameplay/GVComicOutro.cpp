/*
 * Takes a won stage's comic from its last page to whatever follows, as the comic's show_credits
 * entry decides. Without that entry the page is turned and a loading layer to the map goes onto
 * the running scene. With it the page is removed and a timer starts; the timer and a tap send the
 * same custom event, so one handler ends the credits. That handler plays the stage's credits comic
 * as a second object of this class, or leaves for the map when there is none. The stage's
 * parameters pass along until the loading layer receives them.
 */
#include "game/gameplay/GVComicOutro.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/screens/frontend/GVLoadingLayer.h"

namespace {

constexpr const char* kCreditsEnd = "gv_credits_end";

bool showsCredits(const engine::ValueMap& comic) {
    const auto found = comic.find("show_credits");
    return found != comic.end() && found->second.asBool();
}

}  // namespace

GVComicOutro* GVComicOutro::create(const engine::ValueMap& comic, const engine::ValueMap& params) {
    return engine::initAndAutorelease(new GVComicOutro(), [&](GVComicOutro* outro) {
        // The base class is named because the init without arguments declared in this class hides
        // the one that takes a comic.
        if (!outro->GVComic::init(comic)) return false;
        outro->setName("GVComicOutro");
        outro->params_ = params;
        // The fade raises the opacity from here, so the background has to start transparent.
        outro->background_->setOpacity(0);
        outro->background_->runAction(engine::FadeIn::create(1.0f));
        outro->scheduleFirstPage(1.5f);
        return true;
    });
}

GVComicOutro::~GVComicOutro() {
    // Stays null unless rollCredits ran. The listener's callback holds this comic's pointer, so it
    // must not outlive the comic.
    if (creditsListener_ != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(creditsListener_);
    }
}

bool GVComicOutro::init() { return GVComic::init(); }

void GVComicOutro::endComic() {
    GVComic::endComic();
    if (showsCredits(comic_)) {
        rollCredits();
        return;
    }
    closing_ = true;
    fadeOverlayIn();
    runAction(engine::Sequence::create(engine::DelayTime::create(kPageTurnTime),
                                       engine::CallFunc::create([this] { leaveForMap(); })));
}

void GVComicOutro::leaveForMap() {
    removePage();
    GVGameplayScene* stage = runningStage();
    if (stage != nullptr) stage->stopMusic();
    GVLoadingLayer* loading = GVLoadingLayer::create(kSceneGameplay, kSceneMap, params_, true, true);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (loading != nullptr && scene != nullptr) scene->addChild(loading, 10);
}

void GVComicOutro::rollCredits() {
    removePage();
    creditsRolling_ = true;
    creditsListener_ = engine::EventListenerCustom::create(
        kCreditsEnd, [this](engine::EventCustom*) { onCreditsEnd(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(creditsListener_, this);
    // Nothing else rolls the credits here: they end on a tap or after their
    // time, and say so, so the player is never left on the black page.
    runAction(engine::Sequence::create(engine::DelayTime::create(kCreditsTime),
                                       engine::CallFunc::create([this] {
                                           getEventDispatcher()->dispatchCustomEvent(kCreditsEnd);
                                       })));
}

void GVComicOutro::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // After the credits have ended, taps go to the base class again.
    if (creditsRolling_ && !creditsEnded_) {
        getEventDispatcher()->dispatchCustomEvent(kCreditsEnd);
        return;
    }
    GVComic::onTouchEnded(touch, event);
}

void GVComicOutro::onCreditsEnd() {
    if (creditsEnded_) return;
    // Both the tap and the timer send the event, and a following credits comic can send one of the
    // same name, so later ones are ignored.
    creditsEnded_ = true;
    // Drops the timer that is still pending when a tap came first.
    stopAllActions();
    GVGameplayScene* stage = runningStage();
    const engine::ValueMap entry = stage != nullptr ? stage->getLevelComic() : engine::ValueMap();
    const auto credits = entry.find("credits");
    GVComicOutro* next = nullptr;
    // A credits entry that is not a map counts as none.
    if (credits != entry.end() && credits->second.getType() == engine::Value::Type::MAP) {
        next = GVComicOutro::create(credits->second.asValueMap(), params_);
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (next != nullptr && scene != nullptr) {
        scene->addChild(next, 10);
        return;
    }
    // A stage without credits pages goes back to the map from here.
    leaveForMap();
}
