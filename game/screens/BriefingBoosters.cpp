/*
 * Builds a panel around one container sprite and animates that sprite, while the node itself stays
 * where its owner put it. `init` must have succeeded before the animations are called, since both
 * use the container unchecked.
 */
#include "game/screens/BriefingBoosters.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"

BriefingBoosters* BriefingBoosters::create(GVUIMapMenu* owner) {
    return engine::initAndAutorelease(new BriefingBoosters(),
                                      [&](BriefingBoosters* panel) { return panel->init(owner); });
}

bool BriefingBoosters::init(GVUIMapMenu* menu) {
    if (!GVUIMapMenu::init()) return false;
    owner = menu;
    setCascadeOpacityEnabled(true);
    container = engine::Sprite::createWithSpriteFrameName("briefing_boosters_container_01.png");
    if (container == nullptr) {
        engine::log("BriefingBoosters: no panel image \"briefing_boosters_container_01.png\"");
        // An empty sprite of a fixed size stands in, so the container is never null after init and
        // the slide still has a width to work from.
        container = engine::Sprite::create();
        container->setContentSize(engine::Size(180, 300));
    }
    container->setCascadeOpacityEnabled(true);
    addChild(container);
    return true;
}

void BriefingBoosters::playAppearAnim() {
    // The panel starts tucked behind the briefing and slides out to the
    // right as the briefing moves left.
    container->stopAllActions();
    // A container 180 wide starts at x = -90 and reaches 0 in 0.2 seconds.
    container->setPosition(-container->getContentSize().width / 2, 0);
    container->runAction(engine::EaseQuadraticActionOut::create(engine::MoveTo::create(0.2f, engine::Vec2::ZERO)));
}

void BriefingBoosters::hide() {
    // Ends a slide still under way, so the panel fades where it stands.
    container->stopAllActions();
    container->runAction(engine::FadeOut::create(0.133f));
}
