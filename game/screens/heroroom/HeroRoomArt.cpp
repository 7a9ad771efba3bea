/*
 * Makes the hero room's sprites from picture names, with a shared owner name for the log; a
 * missing nine-slice picture yields an empty sprite, not null.
 */
#include "game/screens/heroroom/HeroRoomArt.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/screens/MapMenuHelpers.h"

namespace hero_room {

namespace {
constexpr const char* kOwner = "Hero room";
}  // namespace

engine::Sprite* frame(const std::string& name) { return map_menu::spriteOrEmpty(name, kOwner); }

engine::ui::Scale9Sprite* nineSlice(const std::string& name, const engine::Rect& capInsets, const engine::Size& size) {
    engine::ui::Scale9Sprite* sprite = nullptr;
    // Checked first, so a missing name goes straight to the empty sprite below.
    if (map_menu::hasFrame(name)) sprite = engine::ui::Scale9Sprite::createWithSpriteFrameName(name, capInsets);
    if (sprite == nullptr) {
        engine::log("%s: no image \"%s\"; left empty", kOwner, name.c_str());
        sprite = engine::ui::Scale9Sprite::create();
    }
    // A size of 0 by 0 keeps the sprite's own size.
    if (size.width > 0 || size.height > 0) sprite->setContentSize(size);
    return sprite;
}

}  // namespace hero_room
