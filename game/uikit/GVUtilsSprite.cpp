#include "engine/2d/Sprite.h"
#include "engine/base/Geometry.h"
#include "game/uikit/GVUtils.h"

engine::Rect GVUtils::getSpriteQuadRect(const engine::Sprite* sprite, float left, float right,
                                        float top, float bottom) {
    if (sprite == nullptr) return engine::Rect();
    const engine::Vec3& bl = sprite->getQuad().bl.vertices;
    const engine::Vec3& tr = sprite->getQuad().tr.vertices;
    return engine::Rect(bl.x - left, bl.y - bottom, tr.x - bl.x + left + right,
                        tr.y - bl.y + top + bottom);
}
