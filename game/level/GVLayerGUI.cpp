/*
 * Keeps the stage's running sums and tells the rest of the game about gold and oil changes through
 * custom events that carry no amount, so a receiver has to read the new total from the layer.
 */
#include "game/level/GVLayerGUI.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/sound/GVGameSoundEngine.h"

namespace {

void post(const char* event) {
    if (engine::Director* director = engine::Director::getInstance()) {
        director->getEventDispatcher()->dispatchCustomEvent(event);
    }
}

}  // namespace

GVLayerGUI* GVLayerGUI::create() {
    return engine::initAndAutorelease(new GVLayerGUI(),
                                      [](GVLayerGUI* layer) { return layer->engine::Layer::init(); });
}

void GVLayerGUI::addGold(int amount) {
    // The sum changes before the post, so a listener that calls getGold() on the event gets the
    // new total.
    gold_ += amount;
    post("update_gold");
}

void GVLayerGUI::addOil(int amount) {
    oil_ += amount;
    post("update_oil");
}

void GVLayerGUI::showHud() { hudShown_ = true; }

void GVLayerGUI::hideHud() { hudShown_ = false; }

void GVLayerGUI::showBuildBanner() {
    ++buildBanners_;
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound("vl_sfx_buildRemake");
    }
}
