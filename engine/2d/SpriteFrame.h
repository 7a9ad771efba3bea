#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/2d/Action.h"
#include "engine/2d/PolygonInfo.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/TexturedQuad.h"

namespace engine {

class Texture2D;

// A rectangle of a texture: where the (possibly trimmed, possibly rotated)
// picture lies, how far its centre sits from the untrimmed picture's centre,
// and the untrimmed size. Geometry is kept both in pixels and in points.
// A frame may also carry an anchor point, a nine-slice centre rectangle and
// a polygon outline that sprites showing it draw instead of the rectangle.
class SpriteFrame : public Ref, public Clonable {
public:
    // All geometry arguments are in pixels. Autoreleased.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                          const Vec2& offsetInPixels,
                                          const Size& untrimmedSizeInPixels);

    SpriteFrame() = default;
    ~SpriteFrame() override;
    SpriteFrame(const SpriteFrame&) = delete;
    SpriteFrame& operator=(const SpriteFrame&) = delete;

    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                         const Vec2& offsetInPixels, const Size& untrimmedSizeInPixels);

    // A new autoreleased frame of the same texture, geometry and polygon;
    // the anchor point and the centre rectangle are not copied.
    SpriteFrame* clone() const override;

    // The held texture; else, with a file name, the cache's texture of it.
    // Inline: every frame change of every sprite asks.
    Texture2D* getTexture() const { return texture_ != nullptr ? texture_ : textureOfFile(); }

    const Rect& getRect() const { return rect_; }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Vec2& getOffsetInPixels() const { return offsetInPixels_; }
    const Size& getOriginalSize() const { return untrimmedSize_; }
    const Size& getOriginalSizeInPixels() const { return untrimmedSizeInPixels_; }

    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(const Vec2& anchorPoint) { anchorPoint_ = anchorPoint; }
    bool hasAnchorPoint() const { return !std::isnan(anchorPoint_.x); }
    bool hasCenterRect() const { return !std::isnan(centerRect_.origin.x); }
    // In points, from the frame's top-left corner; NaN when there is none.
    const Rect& getCenterRect() const { return centerRect_; }

    const PolygonInfo& getPolygonInfo() const { return polygonInfo_; }
    void setPolygonInfo(const PolygonInfo& info) { polygonInfo_ = info; }
    bool hasPolygonInfo() const { return polygonInfo_.getVertCount() != 0; }

    // The quad a plain sprite last built for this frame, kept so that the
    // next sprite showing it the same way copies it instead of computing it
    // again. The frame's geometry is fixed once initialised, so the quad
    // depends only on what is recorded with it. Main thread only.
    struct ShownQuad {
        // The flips it was built with, as lookOf gives them; 0 while none
        // was built.
        uint8_t look = 0;
        int pixelsWide = 0;
        int pixelsHigh = 0;
        float contentScale = 0.0f;
        Vec2 offsetPosition;
        // Positions and texture coordinates; the colours are not used.
        TexturedQuad quad;

        static uint8_t lookOf(bool flippedX, bool flippedY) {
            return uint8_t(1u | (flippedX ? 2u : 0u) | (flippedY ? 4u : 0u));
        }
    };

private:
    friend class Sprite;
    ShownQuad& shownQuad() const { return shownQuad_; }

    // The cache's texture of the file name, or null without one.
    Texture2D* textureOfFile() const;

    mutable ShownQuad shownQuad_;
    Vec2 offset_;
    Vec2 anchorPoint_;
    Size untrimmedSize_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Rect rect_;
    Rect centerRect_;
    Vec2 offsetInPixels_;
    Size untrimmedSizeInPixels_;
    Texture2D* texture_ = nullptr;
    std::string textureFilename_;
    PolygonInfo polygonInfo_;
};

}  // namespace engine
