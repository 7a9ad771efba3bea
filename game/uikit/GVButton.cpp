#include "game/uikit/GVButton.h"

#include <new>

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/ui/Scale9Sprite.h"

GVButton* GVButton::create(const std::string& normal, const std::string& selected,
                           const std::string& disabled, const std::string& focusBackground,
                           int zOrder, int textureType, bool markerFromNormalImage,
                           const engine::Size& markerOffset) {
    auto* button = new (std::nothrow) GVButton();
    if (button == nullptr) return nullptr;
    if (!button->init(normal, selected, disabled, focusBackground, zOrder, textureType,
                      markerFromNormalImage, markerOffset)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

GVButton::~GVButton() = default;

bool GVButton::init(const std::string& normal, const std::string& pressed,
                    const std::string& disabled, const std::string& focusBackground, int zOrder,
                    int textureType, bool markerFromNormalImage, const engine::Size& markerSize) {
    if (!engine::ui::Button::init(normal, pressed, disabled, TextureSource(textureType))) {
        return false;
    }
    if (focusBackground.empty()) return true;

    engine::Sprite* marker = nullptr;
    if (markerFromNormalImage && !normal.empty()) {
        marker = createFocusMarker(normal, this, markerSize, zOrder, getScale());
    } else {
        engine::ui::Scale9Sprite* background =
            engine::ui::Scale9Sprite::createWithSpriteFrameName(focusBackground);
        if (background != nullptr) {
            background->setVisible(false);
            const engine::Size size = getContentSize();
            background->setPosition(size.width * 0.5f, size.height * 0.5f);
            addChild(background, zOrder);
            marker = background;
        } else {
            engine::log("GVButton: no focus background \"%s\"", focusBackground.c_str());
        }
    }
    if (marker != nullptr) {
        setFocusMarker(marker);
        registerMouseListener(marker);
    }
    return true;
}
