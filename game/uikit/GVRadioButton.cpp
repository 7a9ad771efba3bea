/*
 * Builds a button that carries two images and an optional mark, and switches between them on
 * request. init hands the base button its starting images and stores both names, and setSelected
 * later reloads textures from those names. The caller drives the state; nothing here reacts to a
 * press.
 */
#include "game/uikit/GVRadioButton.h"

#include <new>

#include "engine/2d/Sprite.h"

GVRadioButton* GVRadioButton::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled,
                                     const std::string& focusBackground, int zOrder,
                                     int textureType, const std::string& markFrame) {
    auto* button = new (std::nothrow) GVRadioButton();
    if (button == nullptr) return nullptr;
    if (!button->init(normal, selected, disabled, focusBackground, zOrder, textureType,
                      markFrame)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

GVRadioButton::~GVRadioButton() = default;

bool GVRadioButton::init(const std::string& normal, const std::string& selected,
                         const std::string& disabled, const std::string& focusBackground,
                         int zOrder, int textureType, const std::string& markFrame) {
    // The normal image also fills the pressed slot, so a press does not look like a selection;
    // `selected` is only stored for setSelected.
    if (!GVButton::init(normal, normal, disabled, focusBackground, zOrder,
                        static_cast<engine::ui::Button::TextureSource>(textureType), true,
                        engine::Size(0, 0))) {
        return false;
    }
    if (!markFrame.empty()) {
        mark_ = engine::Sprite::createWithSpriteFrameName(markFrame);
        if (mark_ != nullptr) {
            // The child list keeps the mark alive, so mark_ is a plain pointer. Order -1 puts it
            // behind siblings of higher order.
            addChild(mark_, -1);
            mark_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            const engine::Size size = getContentSize();
            mark_->setPosition(size.width * 0.5f, size.height * 0.5f);
            // Hidden to match the unselected starting state.
            mark_->setVisible(false);
        }
    }
    textureType_ = textureType;
    selected_ = false;
    normalImage_ = normal;
    selectedImage_ = selected;
    hoverBlockedWhenSelected_ = false;
    return true;
}

void GVRadioButton::setSelected(bool selected) {
    selected_ = selected;
    const auto source = TextureSource(textureType_);
    const std::string& image = selected ? selectedImage_ : normalImage_;
    // Deselecting always lifts the hover block, and a changed hoverBlockedWhenSelected_ takes
    // effect only at the next call here.
    setHoverBlocked(selected && hoverBlockedWhenSelected_);
    loadTextureNormal(image, source);
    // Normal and pressed get the same image, so pressing keeps showing the current state; the
    // disabled image is left alone.
    loadTexturePressed(image, source);
    if (mark_ != nullptr) mark_->setVisible(selected);
}
