/*
 * Builds the pieces the map's prompts share: createPanel nests one nineSlice inside another, and
 * addCover works on its own, adding a cover straight to the menu it is given.
 */
#include "game/screens/popups/MapPromptParts.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace map_prompt {

engine::ui::Scale9Sprite* nineSlice(const std::string& frame, const engine::Size& size, const engine::Rect& insets) {
    // The frame is looked up first, so a missing image gives an empty nine-slice that still takes
    // `size`, and callers can lay out against it.
    engine::ui::Scale9Sprite* sprite =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr
            ? engine::ui::Scale9Sprite::createWithSpriteFrameName(frame, insets)
            : engine::ui::Scale9Sprite::create();
    if (sprite != nullptr) sprite->setContentSize(size);
    return sprite;
}

engine::ui::Scale9Sprite* createPanel(const engine::Size& size, float headerWidth, float headerY) {
    engine::ui::Scale9Sprite* panel = nineSlice("shop_big_container.png", size, engine::Rect(70, 125, 4, 4));
    if (panel == nullptr) return nullptr;
    panel->setCascadeOpacityEnabled(true);
    // A header that can't be made is left out; only a missing panel makes the result null.
    if (engine::ui::Scale9Sprite* header = nineSlice("shop_plutonium_popup_header.png", engine::Size(headerWidth, 37),
                                                  engine::Rect(68, 18, 4, 4))) {
        header->setPosition(size.width / 2, headerY);
        panel->addChild(header);
    }
    return panel;
}

void addCover(GVUIMapMenu* menu) {
    QMCoverLayer* cover = QMCoverLayer::create(menu);
    if (cover == nullptr) return;
    cover->setAnchorPoint(engine::Vec2::ZERO);
    // With a zero anchor this centres the cover on the menu's origin: an 800 by 600 cover starts
    // at (-400, -300).
    cover->setPosition(cover->getContentSize().width / -2, cover->getContentSize().height / -2);
    menu->addChild(cover, -1);
}

}  // namespace map_prompt
