/*
 * Holds the geometry of one picture within a texture, taking it in pixels and deriving the same in
 * points. Initialisation sets everything except the polygon and the file name, and drops the quad
 * remembered for sprites. The texture is either held by reference or looked up by file name when
 * asked for.
 */
#include "engine/2d/SpriteFrame.h"

#include <cmath>
#include <limits>

#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels,
                                            bool rotated, const Vec2& offsetInPixels,
                                            const Size& untrimmedSizeInPixels) {
    auto* frame = new SpriteFrame();
    frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels, untrimmedSizeInPixels);
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (texture_ != nullptr) texture_->release();
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                  const Vec2& offsetInPixels, const Size& untrimmedSizeInPixels) {
    // Retained before the old one is released, so passing the texture already held cannot free it.
    if (texture != nullptr) texture->retain();
    if (texture_ != nullptr) texture_->release();
    texture_ = texture;
    // The remembered quad was built from the previous texture and geometry.
    shownQuad_ = ShownQuad();
    rectInPixels_ = rectInPixels;
    offsetInPixels_ = offsetInPixels;
    untrimmedSizeInPixels_ = untrimmedSizeInPixels;
    rotated_ = rotated;
    // The scale is read once, here: at a scale of 2, a width of 64 pixels becomes 32 points, and a
    // later change of scale leaves the points as they are.
    const float scale = Director::getInstance()->getContentScaleFactor();
    rect_ = Rect(rectInPixels.origin.x / scale, rectInPixels.origin.y / scale,
                 rectInPixels.size.width / scale, rectInPixels.size.height / scale);
    offset_ = Vec2(offsetInPixels.x / scale, offsetInPixels.y / scale);
    untrimmedSize_ =
        Size(untrimmedSizeInPixels.width / scale, untrimmedSizeInPixels.height / scale);
    // NaN marks the anchor point and centre rectangle as absent, since zero is a valid value for
    // both.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    anchorPoint_ = Vec2(nan, nan);
    centerRect_ = Rect(nan, nan, nan, nan);
    return true;
}

SpriteFrame* SpriteFrame::clone() const {
    auto* copy = new SpriteFrame();
    copy->initWithTexture(texture_, rectInPixels_, rotated_, offsetInPixels_,
                          untrimmedSizeInPixels_);
    copy->polygonInfo_ = polygonInfo_;
    copy->autorelease();
    return copy;
}

// The result is not stored in texture_, so each call without a held texture asks the cache again.
Texture2D* SpriteFrame::textureOfFile() const {
    if (!textureFilename_.empty()) {
        return Director::getInstance()->getTextureCache()->addImage(textureFilename_);
    }
    return nullptr;
}

}  // namespace engine
