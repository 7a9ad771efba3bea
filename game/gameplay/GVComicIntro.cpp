#include "game/gameplay/GVComicIntro.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/gameplay/GVGameplayScene.h"

GVComicIntro* GVComicIntro::create(const engine::ValueMap& comic) {
    return engine::initAndAutorelease(new GVComicIntro(), [&](GVComicIntro* intro) {
        if (!intro->init(comic)) return false;
        intro->setName("GVComicIntro");
        return true;
    });
}

bool GVComicIntro::init() { return GVComic::init(); }

bool GVComicIntro::init(const engine::ValueMap& comic) {
    if (!GVComic::init(comic)) return false;
    scheduleFirstPage(1.0f);
    return true;
}

void GVComicIntro::endComic() {
    GVComic::endComic();
    closing_ = true;
    fadeOverlayIn();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kPageTurnTime), engine::CallFunc::create([this] { removePage(); }),
        engine::FadeOut::create(1.0f), engine::CallFunc::create([this] {
            // The comic leaves before the level starts, so that what the
            // start shows (the opening dialogue) is not under it.
            GVGameplayScene* stage = runningStage();
            retain();
            stopAllActions();
            removeFromParent();
            if (stage != nullptr) {
                stage->startLevel();
                // Without an opening dialogue the stage takes the input back
                // now (the dialogue's end does it otherwise).
                if (!stage->isDialogueShowing()) stage->resumeGame(true);
            }
            release();
        })));
}
