/*
 * Shows a picture cut into nine slices, so that it can stretch while its corners keep their size.
 * Initialisers load the picture through Sprite first and then set the insets, because insets are
 * measured against the loaded picture's untrimmed size. setupSlices chooses between insets
 * recorded in the texture and the caller's, and setCapInsets keeps them as four margins and
 * derives the centre rectangle that Sprite stretches. The margins outlast a switch to simple mode,
 * so slicing can be turned on again without the caller's rectangle.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/WidgetShading.h"

namespace engine::ui {

namespace {
// An all-zero rectangle stands for "not given": insets then fall back to thirds, and a picture
// area to the whole image.
bool isZero(const Rect& rect) {
    return rect.equals(Rect::ZERO);
}

// Nine-patch images carry a one-pixel marker border around the picture.
constexpr float kNinePatchOriginInset = 1.3f;
constexpr float kNinePatchSizeInset = 2.0f;
}  // namespace

Scale9Sprite::~Scale9Sprite() = default;

Scale9Sprite* Scale9Sprite::create() {
    return initAndAutorelease(new Scale9Sprite());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    Scale9Sprite* sprite = initAndAutorelease(new Scale9Sprite(), [&](Scale9Sprite* s) {
        return s->initWithSpriteFrameName(name, Rect::ZERO);
    });
    if (sprite == nullptr) log("Could not allocate Scale9Sprite()");
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
    return initAndAutorelease(new Scale9Sprite(), [&](Scale9Sprite* s) {
        return s->initWithSpriteFrameName(name, capInsets);
    });
}

// --- Initialisers ---

bool Scale9Sprite::init() {
    if (!Sprite::init()) return false;
    setupSlices(getTexture(), Rect::ZERO);
    return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name) {
    // Taken before loading, since getCapInsets works from the untrimmed size of the picture held
    // now.
    const Rect insets = getCapInsets();
    if (!Sprite::initWithSpriteFrameName(name)) return false;
    setupSlices(getTexture(), insets);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file) {
    const Rect insets = getCapInsets();
    if (!Sprite::initWithFile(file)) return false;
    setupSlices(getTexture(), insets);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect) {
    const Rect insets = getCapInsets();
    if (!Sprite::initWithFile(file, rect)) return false;
    setupSlices(getTexture(), insets);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    // A zero rectangle loads the whole file.
    const bool ok = isZero(rect) ? Sprite::initWithFile(file) : Sprite::initWithFile(file, rect);
    if (!ok) return false;
    setupSlices(getTexture(), capInsets);
    return true;
}

bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file) {
    if (!Sprite::initWithFile(file)) return false;
    setupSlices(getTexture(), capInsets);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    // A null frame fails before the base class sees it, which also covers a name lookup that
    // returns null.
    if (frame == nullptr || !Sprite::initWithSpriteFrame(frame)) return false;
    setupSlices(getTexture(), capInsets);
    return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    if (name.empty()) return false;
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name),
                               capInsets);
}

bool Scale9Sprite::initWithSprite(Sprite* sprite, const Rect& rect, bool rotated,
                                  const Rect& capInsets) {
    return initWithSprite(sprite, rect, rotated, Vec2(), rect.size, capInsets);
}

bool Scale9Sprite::initWithSprite(Sprite* sprite, const Rect& rect, const Rect& capInsets) {
    return initWithSprite(sprite, rect, false, capInsets);
}

// Takes only the texture from the given sprite, and builds a new frame from it with the area,
// rotation and trim passed in.
bool Scale9Sprite::initWithSprite(Sprite* sprite, const Rect& rect, bool rotated,
                                  const Vec2& offset, const Size& originalSize,
                                  const Rect& capInsets) {
    if (sprite == nullptr) {
        // A null sprite isn't an error: the result is a sprite without a texture that still has
        // its rectangle and insets.
        if (!Sprite::initWithTexture(nullptr, rect, rotated)) return false;
        if (!ninePatch_) setCapInsets(capInsets);
        return true;
    }
    Texture2D* texture = sprite->getTexture();
    Rect area = rect;
    Size untrimmed = originalSize;
    if (isZero(area) && texture != nullptr) {
        area.size = texture->getContentSize();
        // The short forms pass the rectangle's size as the untrimmed size.
        if (untrimmed.equals(Size::ZERO)) untrimmed = area.size;
    }
    // The arguments are in points but a frame is made from pixels. At a scale factor of 2, the
    // rectangle (10, 5, 40, 20) becomes (20, 10, 80, 40).
    const float s = Director::getInstance()->getContentScaleFactor();
    SpriteFrame* frame = SpriteFrame::createWithTexture(
        texture,
        Rect(area.origin.x * s, area.origin.y * s, area.size.width * s, area.size.height * s),
        rotated, Vec2(offset.x * s, offset.y * s), Size(untrimmed.width * s, untrimmed.height * s));
    if (frame == nullptr || !Sprite::initWithSpriteFrame(frame)) return false;
    setupSlices(texture, capInsets);
    return true;
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated,
                                    const Rect& capInsets) {
    return updateWithSprite(sprite, rect, rotated, Vec2(), rect.size, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated,
                                    const Vec2& offset, const Size& originalSize,
                                    const Rect& capInsets) {
    // Swaps the picture without running an initialiser. The rectangle is used as given, so a zero
    // one isn't widened to the whole texture as in initWithSprite, and insets recorded in the
    // texture aren't looked up.
    const float s = Director::getInstance()->getContentScaleFactor();
    SpriteFrame* frame = SpriteFrame::createWithTexture(
        sprite != nullptr ? sprite->getTexture() : nullptr,
        Rect(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s),
        rotated, Vec2(offset.x * s, offset.y * s),
        Size(originalSize.width * s, originalSize.height * s));
    Sprite::setSpriteFrame(frame);
    setCapInsets(capInsets);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    // The frame goes first, because setCapInsets measures against the size it brings.
    Sprite::setSpriteFrame(frame);
    setCapInsets(capInsets);
}

// --- Insets ---

void Scale9Sprite::setupSlices(Texture2D* texture, const Rect& capInsets) {
    // Insets recorded in a nine-patch texture win over the caller's; a zero record counts as none.
    if (texture != nullptr && texture->isContain9PatchInfo()) {
        const Rect recorded = texture->getSpriteFrameCapInset(spriteFrame_);
        if (!isZero(recorded)) {
            // Cuts the marker border off the shown area: a 34 x 34 picture at the origin becomes
            // 32 x 32 at (1.3, 1.3).
            Rect area = getTextureRect();
            area.origin.x += kNinePatchOriginInset;
            area.origin.y += kNinePatchOriginInset;
            area.size.width -= kNinePatchSizeInset;
            area.size.height -= kNinePatchSizeInset;
            // Has to come before setCapInsets, so that the recorded insets are measured against
            // the picture without its border.
            setTextureRect(area, isTextureRectRotated(), area.size);
            ninePatch_ = true;
            setCapInsets(recorded);
        }
    }
    if (!ninePatch_) setCapInsets(capInsets);
}

// Rebuilds the rectangle from the margins: with 10 on each side, a 60 x 40 picture gives (10, 10,
// 40, 20).
Rect Scale9Sprite::getCapInsets() const {
    const Size& size = untrimmedContentSize_;
    return Rect(insetLeft_, insetTop_, size.width - insetLeft_ - insetRight_,
                size.height - insetTop_ - insetBottom_);
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    const float W = untrimmedContentSize_.width;
    const float H = untrimmedContentSize_.height;
    // Without insets the picture is cut into equal thirds: 90 x 60 gives (30, 20, 30, 20).
    Rect r = isZero(insets) ? Rect(W / 3, H / 3, W / 3, H / 3) : insets;
    // Each value is checked alone against the full size, so origin plus size may still pass the
    // edge; the min with w and h below cuts the centre rectangle there.
    if (r.origin.x > W) r.origin.x = 0;
    if (r.origin.y > H) r.origin.y = 0;
    if (r.size.width > W) r.size.width = 1;
    if (r.size.height > H) r.size.height = 1;
    insetLeft_ = r.origin.x;
    insetTop_ = r.origin.y;
    insetRight_ = W - r.origin.x - r.size.width;
    insetBottom_ = H - r.origin.y - r.size.height;

    // The same rectangle on the trimmed picture the sprite shows, whose
    // centre sits at the untrimmed centre moved by the offset.
    const float w = rect_.size.width;
    const float h = rect_.size.height;
    const Vec2& offset = unflippedOffsetPositionFromCenter_;
    // Subtracts the strip trimmed off the left. With W = 100, w = 80 and an offset of 5, that
    // strip is 10 + 5 = 15, so an inset starting at 30 starts at 15 on the trimmed picture.
    const float x = r.origin.x - ((W - w) * 0.5f + offset.x);
    // Insets count down from the top while the offset counts up, hence the opposite sign.
    const float y = r.origin.y - ((H - h) * 0.5f - offset.y);
    // Keeps only the part of the centre that lies on the trimmed picture.
    const float x1 = std::max(x, 0.0f);
    const float y1 = std::max(y, 0.0f);
    const float x2 = std::min(w, x + r.size.width);
    const float y2 = std::min(h, y + r.size.height);
    // In other modes just the margins are stored; setSliceMode applies them once slicing is turned
    // on.
    if (sliceMode_ == SLICE && renderMode_ != RenderMode::POLYGON) {
        setCenterRect(Rect(x1, y1, x2 - x1, y2 - y1));
    }
}

// --- Modes and looks ---

void Scale9Sprite::setSliceMode(int32_t mode) {
    if (renderMode_ == RenderMode::POLYGON || mode == sliceMode_) return;
    sliceMode_ = mode;
    if (mode == SLICE) {
        // Feeds the stored margins back in to work out the centre rectangle again.
        setCapInsets(getCapInsets());
    } else {
        // Makes the whole picture the centre, so it stretches as one piece. The margins stay as
        // they were.
        setCenterRectNormalized(Rect(0, 0, 1, 1));
    }
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    // setSliceMode has its own polygon check, but this one also keeps the stretch flag from
    // changing.
    if (renderMode_ == RenderMode::POLYGON) return;
    setSliceMode(enabled ? SLICE : SIMPLE);
    setStretchEnabled(enabled);
}

void Scale9Sprite::setState(int32_t state) {
    if (state == state_) return;
    state_ = state;
    // A state other than these two is stored but leaves the shading as it is.
    if (state == NORMAL) {
        useNormalShading(this);
    } else if (state == GRAY) {
        useGreyShading(this);
    }
}

void Scale9Sprite::copyInto(Scale9Sprite* target) const {
    if (target == nullptr) return;
    // Loads the picture first, so that the mode, size and transform set below aren't reset by the
    // initialiser.
    target->initWithSpriteFrame(getSpriteFrame(), getCapInsets());
    target->setSliceMode(sliceMode_);
    if (target->renderMode_ != RenderMode::POLYGON) {
        target->setSliceMode(sliceMode_ == SLICE ? SLICE : SIMPLE);
        // Stretching follows the slice mode here rather than being read from the source.
        target->setStretchEnabled(sliceMode_ == SLICE);
    }
    target->ninePatch_ = ninePatch_;
    target->state_ = state_;
    target->setContentSize(getContentSize());
    target->setPosition(getPosition());
    target->setScaleX(getScaleX());
    target->setScaleY(getScaleY());
    target->setRotation(getRotation());
    target->setRotationSkewX(getRotationSkewX());
    target->setRotationSkewY(getRotationSkewY());
    target->setColor(getColor());
    target->setOpacity(getOpacity());
    // The right and bottom margins only make sense against this size, so getCapInsets on the copy
    // needs the same value as the source.
    target->untrimmedContentSize_ = untrimmedContentSize_;
}

}  // namespace engine::ui
