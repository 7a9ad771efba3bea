#include "game/hud/EndStageArt.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace EndStageArt {

void loadSheet() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (frames->getSpriteFrameByName("settings_main_buttons_0001.png") != nullptr) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* sheet : {"end-stage.plist", "sprites/end-stage.plist"}) {
        if (files->fullPathForFilename(sheet).empty()) continue;
        frames->addSpriteFramesWithFile(sheet);
        return;
    }
}

engine::Sprite* sprite(const std::string& frame) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        return engine::Sprite::createWithSpriteFrameName(frame);
    }
    engine::log("EndStageArt: no sprite frame \"%s\"", frame.c_str());
    return engine::Sprite::create();
}

}  // namespace EndStageArt
