/*
 * Builds the button in one pass: the engine button first, then one of two focus highlights, which
 * is registered as the focus sprite and for mouse events. A highlight made from the normal image
 * is not stored in focusBackground_, so later size and cap-inset changes are passed on only to the
 * nine-slice kind. Outside code goes through create, since the constructor is protected and a
 * button is handed out only after init succeeds.
 */
#include "game/uikit/GVButton.h"

#include "engine/2d/Sprite.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

// How much larger than the button the highlight made from its normal
// image is drawn.
constexpr float kMarkerScale = 1.15f;

}  // namespace

GVButton* GVButton::create(const std::string& normal, const std::string& pressed,
                           const std::string& disabled, const std::string& focusImage, int localZ,
                           TextureSource source, bool markerFromNormalImage,
                           const engine::Size& markerSize) {
    auto* button = new GVButton();
    if (!button->init(normal, pressed, disabled, focusImage, localZ, source, markerFromNormalImage,
                      markerSize)) {
        // Not yet in the autorelease pool at this point, so a failed button is deleted directly.
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

GVButton::~GVButton() {
    if (focusBackground_) focusBackground_->release();
}

std::string GVButton::getDescription() const {
    return "GVButton";
}

bool GVButton::init(const std::string& normal, const std::string& pressed,
                    const std::string& disabled, const std::string& focusImage, int localZ,
                    TextureSource source, bool markerFromNormalImage,
                    const engine::Size& markerSize) {
    if (!engine::ui::Button::init(normal, pressed, disabled, source)) return false;
    backgroundFitsSize_ = true;
    setCascadeOpacityEnabled(true);
    // A zero rectangle stands for no area of its own: hitTest then falls through to the engine's
    // test until a larger one is set.
    setHitArea(engine::Rect(0.0f, 0.0f, 0.0f, 0.0f));
    if (focusImage.empty()) return true;

    engine::Sprite* highlight = nullptr;
    // An empty normal image leaves nothing to copy, so the nine-slice branch runs even when the
    // marker was asked for.
    if (markerFromNormalImage && !normal.empty()) {
        highlight = createFocusMarker(normal, this, markerSize, localZ, kMarkerScale);
    } else {
        auto* background = engine::ui::Scale9Sprite::createWithSpriteFrameName(focusImage);
        if (background) {
            setFocusBackground(background);
            const engine::Size& size = getContentSize();
            background->setPosition(size.width * 0.5f, size.height * 0.5f);
            background->setVisible(false);
            addChild(background, localZ);
            highlight = background;
        }
    }
    // A missing image leaves the button without a highlight rather than
    // failing it: the button still works by touch.
    if (highlight) {
        setFocusSprite(highlight);
        registerMouseListener(highlight);
    }
    return true;
}

void GVButton::setContentSize(const engine::Size& size) {
    engine::ui::Button::setContentSize(size);
    if (focusBackground_ == nullptr) return;
    // Read back after the engine call, so the highlight follows the size the button really has. A
    // 200 by 80 button puts it at (100, 40).
    const engine::Size& content = getContentSize();
    if (backgroundFitsSize_) focusBackground_->setContentSize(content);
    focusBackground_->setPosition(content.width * 0.5f, content.height * 0.5f);
}

bool GVButton::hitTest(const engine::Vec2& point, const engine::Camera* camera,
                       engine::Vec3* hitPoint) const {
    const engine::Rect& area = getHitArea();
    // One side above zero is enough: a 0 by 40 area is still tested here. hitPoint is not written
    // on this path.
    if (area.size.width > 0.0f || area.size.height > 0.0f) {
        return containsPoint(point, area, this);
    }
    return engine::ui::Button::hitTest(point, camera, hitPoint);
}

void GVButton::setCapInsets(const engine::Rect& insets) {
    engine::ui::Button::setCapInsets(insets);
    if (focusBackground_) focusBackground_->setCapInsets(getCapInsetsNormalRenderer());
}

void GVButton::setFocusBackground(engine::ui::Scale9Sprite* background) {
    if (background == focusBackground_) return;
    if (background) background->retain();
    // The new background is retained before the old one is released. The old one is not removed
    // from its parent here.
    if (focusBackground_) focusBackground_->release();
    focusBackground_ = background;
}
