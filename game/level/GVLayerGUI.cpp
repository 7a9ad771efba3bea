#include "game/level/GVLayerGUI.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"

GVLayerGUI* GVLayerGUI::create() {
    return engine::initAndAutorelease(new GVLayerGUI(),
                                      [](GVLayerGUI* layer) { return layer->engine::Layer::init(); });
}

void GVLayerGUI::addGold(int amount) {
    gold_ += amount;
    if (engine::Director* director = engine::Director::getInstance()) {
        director->getEventDispatcher()->dispatchCustomEvent("update_gold");
    }
}
