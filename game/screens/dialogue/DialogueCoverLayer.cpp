/*
 * Claims the touches that begin on the dialogue's cover, unless it is set to let them through, and
 * reports each claimed one to the dialogue system when a menu owns it.
 */
#include "game/screens/dialogue/DialogueCoverLayer.h"

#include <new>

#include "engine/base/InitAndAutorelease.h"
#include "game/screens/dialogue/DialogueSystem.h"

DialogueCoverLayer* DialogueCoverLayer::create(GVUIMapMenu* menu) {
    return engine::initAndAutorelease(
        new (std::nothrow) DialogueCoverLayer(),
        [menu](DialogueCoverLayer* layer) { return layer->init(menu); });
}

bool DialogueCoverLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    if (isTouchThrough()) return false;
    if (getMenu() != nullptr) DialogueSystem::getInstance()->onCoverTouchBegan();
    return true;
}
