/*
 * Sets up the engine check box from sprite frames, then adds an enlarged marker behind it as its
 * focus highlight. The marker is registered as the focus sprite and for mouse events, and the box
 * holds its own reference to it until destruction. Outside code goes through create, which returns
 * a box only after init succeeds.
 */
#include "game/uikit/GVCheckbox.h"

#include "engine/2d/Sprite.h"

namespace {

// The marker sits behind the box, drawn larger than it.
constexpr int kMarkerZ = -1;
constexpr float kMarkerScale = 1.2f;

}  // namespace

GVCheckbox* GVCheckbox::create(const std::string& background, const std::string& backgroundSelected,
                               const std::string& cross, const std::string& backgroundDisabled,
                               const std::string& crossDisabled, const std::string& focusImage) {
    auto* box = new GVCheckbox();
    if (!box->init(background, backgroundSelected, cross, backgroundDisabled, crossDisabled,
                   focusImage)) {
        // The box joins the autorelease pool only after init succeeds, so a failed one is deleted
        // here.
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

GVCheckbox::~GVCheckbox() {
    if (marker_) marker_->release();
}

std::string GVCheckbox::getDescription() const {
    return "GVCheckbox";
}

bool GVCheckbox::init(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, const std::string& focusImage) {
    if (!engine::ui::CheckBox::init(background, backgroundSelected, cross, backgroundDisabled,
                                    crossDisabled, TextureSource::SPRITE_FRAME)) {
        return false;
    }
    const std::string& image = focusImage.empty() ? background : focusImage;
    marker_ = createFocusMarker(image, this, engine::Size::ZERO, kMarkerZ, kMarkerScale);
    // Without the image the box has no highlight but still works by touch.
    if (marker_) {
        // Balanced by the release in the destructor; a null marker skips both.
        marker_->retain();
        setFocusSprite(marker_);
        registerMouseListener(marker_);
    }
    return true;
}
