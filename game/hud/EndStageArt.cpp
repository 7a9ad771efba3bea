/*
 * Loads the end-of-stage sheet with its skeletons and builds sprites and skeleton objects from
 * them. Sprite frames are looked up in the cache before use, so a missing one is logged and the
 * caller still gets an object to place.
 */
#include "game/hud/EndStageArt.h"

#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVSkeletonFiles.h"
#include "game/uikit/SpriteSheets.h"

namespace EndStageArt {

namespace {

const std::vector<std::string> kSkeletons = {
    "starglow",      "defeat",        "missionwin",       "victory_sparks",
    "midblackstar",  "leftblackstar", "rightblackstar",   "leftstar",
    "midstar",       "rightstar",     "XPsparks",         "button_xp_effect",
    "confetti",      "lvlupfx",       "cardlvlup_effect", "bolt_currency",
    "deck_card_level_bar_green", "leftstarcards", "leftstarcardsonly", "midstarcards",
    "midstarcardsonly", "rightstarplutonium", "rightstarplutoniumonly"};

}  // namespace

void loadSheet() {
    // The skeletons use the sheet's pictures, so they load after it and only when this call
    // answers true.
    if (!loadSpriteSheet("settings_main_buttons_0001.png", "end-stage.plist")) return;
    loadSkeletonFiles(kSkeletons);
}

GVGameObject* skeleton(const std::string& key) {
    GVGameObject* object = GVGameObject::create();
    object->initExoSkeleton(key);
    return object;
}

GVGameObject* skeletonOnFrame(const std::string& frame, const std::string& key) {
    GVGameObject* object = skeleton(key);
    // Without the frame the object keeps its skeleton but gets no box from a picture, and the body
    // is not moved.
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) == nullptr) {
        engine::log("EndStageArt: no sprite frame \"%s\"", frame.c_str());
        return object;
    }
    object->setSpriteFrame(frame);
    // Children sit from the box's lower left corner, and a skeleton is drawn
    // around its own origin: kept on the object's point, the picture stays
    // where a frameless object shows it.
    if (GVExoSkeletonNode* body = object->getExoSkeleton()) {
        // A 100 by 60 box with its anchor in the middle puts the body at (50, 30), which is the
        // object's own point.
        body->setPosition(object->getAnchorPointInPoints());
    }
    return object;
}

void setSkeletonOpacity(GVGameObject* object, float factor) {
    if (object != nullptr) object->setExoSkeletonFactor(factor);
}

engine::Sprite* sprite(const std::string& frame) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        // The lookup above guarantees that the frame exists by the time the sprite is created from
        // its name.
        return engine::Sprite::createWithSpriteFrameName(frame);
    }
    engine::log("EndStageArt: no sprite frame \"%s\"", frame.c_str());
    return engine::Sprite::create();
}

}  // namespace EndStageArt
