/*
 * Works with sprite rectangles: one function widens the box of a sprite's quad by a margin on each
 * side, the other cuts a window out of a full-screen picture found by its frame name. A null
 * sprite gives an empty rectangle, an unknown frame gives null.
 */
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/Geometry.h"
#include "game/uikit/GVUtils.h"

engine::Rect GVUtils::getSpriteQuadRect(const engine::Sprite* sprite, float left, float right,
                                        float top, float bottom) {
    if (sprite == nullptr) return engine::Rect();
    const engine::Vec3& bl = sprite->getQuad().bl.vertices;
    const engine::Vec3& tr = sprite->getQuad().tr.vertices;
    // A quad from (0, 0) to (100, 50) with left 5, right 10, top 2 and bottom 3 gives origin (-5,
    // -3) and size 115 x 55.
    return engine::Rect(bl.x - left, bl.y - bottom, tr.x - bl.x + left + right,
                        tr.y - bl.y + top + bottom);
}

engine::Sprite* GVUtils::createSpriteFromScreenRect(const std::string& frameName, float x, float y,
                                                    float width, float height) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        engine::log("createSpriteFromScreenRect: no sprite frame \"%s\"", frameName.c_str());
        return nullptr;
    }
    // The window of a full-screen picture of 2136 x 1200 pixels whose
    // point (x, y) (2 pixels a point, y up) lies at the window's middle.
    constexpr float kPictureWidth = 2136.0f, kPictureHeight = 1200.0f;
    // Point (100, 200) puts the window's origin at (3, 590); width and height are used as given,
    // not doubled.
    const engine::Rect window(2.0f * x - 197.0f, 990.0f - 2.0f * y, width, height);
    engine::SpriteFrame* cut = engine::SpriteFrame::createWithTexture(
        frame->getTexture(), window, frame->isRotated(), frame->getOffsetInPixels(),
        engine::Size(kPictureWidth, kPictureHeight));
    return cut != nullptr ? engine::Sprite::createWithSpriteFrame(cut) : nullptr;
}
