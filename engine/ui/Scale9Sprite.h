#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/Sprite.h"

namespace engine::ui {

// A sprite stretched by nine slices: four cap insets (measured on the
// untrimmed image, the way an artist measures them) cut the image so that
// corners keep their size, edges stretch along one axis and the centre along
// both. The insets are converted to the trimmed texture rectangle and handed
// to the sprite's own nine-cell stretching. It can also draw its image grey.
class Scale9Sprite : public Sprite {
public:
    enum State : int32_t { NORMAL = 0, GRAY = 1 };
    enum SliceMode : int32_t { SIMPLE = 0, SLICE = 1 };

    // No image, autoreleased; null when init fails.
    static Scale9Sprite* create();
    // Logs and answers null for a frame the cache does not hold.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    ~Scale9Sprite() override;

    // Re-initialising keeps the current insets.
    bool init() override;
    bool initWithSpriteFrameName(const std::string& name) override;
    bool initWithFile(const std::string& file) override;
    bool initWithFile(const std::string& file, const Rect& rect) override;

    // A zero rectangle means the whole file.
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithFile(const Rect& capInsets, const std::string& file);
    using Sprite::initWithSpriteFrame;
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    // Rectangles, offsets and sizes in points.
    virtual bool initWithSprite(Sprite* sprite, const Rect& rect, bool rotated,
                                const Rect& capInsets);
    virtual bool initWithSprite(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    virtual bool initWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                const Size& originalSize, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated,
                                  const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated,
                                  const Vec2& offset, const Size& originalSize,
                                  const Rect& capInsets);
    using Sprite::setSpriteFrame;
    virtual void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    // (left, top, width, height) on the untrimmed image; the zero rectangle
    // means the middle third both ways. Insets that do not fit are clamped.
    void setCapInsets(const Rect& insets);
    Rect getCapInsets() const;
    float getInsetLeft() const { return insetLeft_; }
    float getInsetTop() const { return insetTop_; }
    float getInsetRight() const { return insetRight_; }
    float getInsetBottom() const { return insetBottom_; }

    void setState(int32_t state);
    int32_t getState() const { return state_; }
    // SIMPLE scales the whole image; SLICE keeps the corners.
    void setSliceMode(int32_t mode);
    int32_t getSliceMode() const { return sliceMode_; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return sliceMode_ == SLICE; }
    bool isNinePatch() const { return ninePatch_; }

    // The size the nine parts fill.
    void setStretchedSize(const Size& size) { setContentSize(size); }
    Sprite* getSpriteNode() { return this; }
    // Makes `target` show this image the same way.
    void copyInto(Scale9Sprite* target) const;

protected:
    Scale9Sprite() = default;

    // Takes nine-patch insets from the texture when it has them, else the
    // given insets.
    void setupSlices(Texture2D* texture, const Rect& capInsets);

    bool ninePatch_ = false;
    float insetLeft_ = 0;
    float insetRight_ = 0;
    float insetTop_ = 0;
    float insetBottom_ = 0;
    int32_t state_ = NORMAL;
    int32_t sliceMode_ = SLICE;
};

}  // namespace engine::ui
