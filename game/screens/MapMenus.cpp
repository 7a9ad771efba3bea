/*
 * Builds, shows and closes the panel menus of the map HUD. The create functions pass through
 * createPanelMenu to initPanel, which lays the panel over a cover and wires the close button. That
 * button and a tap beside the panel both end in hide, which fades everything out, announces the
 * closing and removes the menu. The hiding flag makes this path run once per menu.
 */
#include "game/screens/MapMenus.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/screens/QMCoverLayer.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"

using engine::Vec2;

namespace {

const engine::Color3B kPanelTitle(31, 4, 10);

void playSound(const char* name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

GVButton* spriteButton(const std::string& frame, const std::string& hover) {
    return GVButton::create(frame, frame, frame, hover, -1,
                            engine::ui::Button::TextureSource::SPRITE_FRAME);
}

// The action is copied into both the touch listener and the click handler that receives a focus,
// so either route reaches it.
void onTouchEnded(GVButton* button, std::function<void()> action) {
    button->addTouchEventListener([action](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) action();
    });
    button->setOnClick([action](GVFocus*) { action(); });
}

}  // namespace

// ---- UIMapPanelMenu ----

bool UIMapPanelMenu::initPanel(const std::string& titleText) {
    if (!GVUIMapMenu::init()) return false;
    cover_ = addCentredCover();
    // Without a cover the menu fails to initialise; a missing title or close button is merely left
    // out.
    if (cover_ == nullptr) return false;
    fadeInCoverDefault(cover_);
    panel_ = addCentredPanel("map_menu_panel.png", engine::Size(560, 340));
    const engine::Size size = panel_->getContentSize();
    if (engine::Label* title = GVUtils::createLabel(titleText, GVUtils::getFontPath("Summer Blaster.otf"),
                                                    28, kPanelTitle, engine::Size(0, 0), size.width / 2,
                                                    size.height - 40, 0.5f, 0.5f)) {
        panel_->addChild(title);
    }
    fadeInFromBelow(panel_);

    closeButton_ = spriteButton("asst_close_btn.png", "asst_close_btn_hover.png");
    if (closeButton_ != nullptr) {
        closeButton_->setPosition(Vec2(size.width - 24, size.height - 19));
        onTouchEnded(closeButton_, [this] { hide(); });
        panel_->addChild(closeButton_);
    }
    return true;
}

void UIMapPanelMenu::onCoverTouch(engine::Touch* touch) {
    if (touch == nullptr) return;
    // In the panel's own space its lower-left corner is (0, 0), so the test holds wherever the
    // panel stands. The edges count as inside: on a 560 by 340 panel a tap at (560, 340) is
    // ignored, while one at (561, 100) closes the menu.
    const Vec2 point = panel_->convertToNodeSpace(touch->getLocation());
    const engine::Size size = panel_->getContentSize();
    if (point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height) return;
    hide();
}

void UIMapPanelMenu::hide() {
    // A second tap during the fade would otherwise start another sequence and announce the closing
    // twice.
    if (hiding_) return;
    hiding_ = true;
    playSound("vl_sfx_back-closebutton");
    fadeOutDownward(panel_);
    fadeOutCover(cover_);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(fadeOutDelay + fadeOutDuration), engine::CallFunc::create([this] {
            // A listener or onClosed may remove the menu; the extra reference keeps `this` valid
            // until the last line.
            retain();
            // The event carries an untyped pointer, so it is converted to the base type first; a
            // receiver must cast it back to GVUIMapMenu*, not to the derived class.
            getEventDispatcher()->dispatchCustomEvent(kMenuClosedEvent, static_cast<GVUIMapMenu*>(this));
            onClosed();
            removeFromParentAndCleanup(true);
            release();
        }),
        nullptr));
}

// ---- The menus of the HUD's buttons ----

namespace {

template <typename Menu>
Menu* createPanelMenu(Menu* menu, const char* titleKey, bool registers) {
    return engine::initAndAutorelease(menu, [&](Menu* created) {
        // Set before initPanel, so that the base's init, called inside it, already finds the
        // chosen value.
        created->registersAsCurrentMenu = registers;
        return created->initPanel(GVUtils::getLocalizedString(titleKey));
    });
}

}  // namespace

// The `new` has to stand in the class's own create, because the constructors are protected and the
// template above could not call them.
#define VELMORA_MAP_PANEL_MENU_CREATE(Name, titleKey, registers) \
    Name* Name::create() { return createPanelMenu(new Name(), titleKey, registers); }
VELMORA_MAP_PANEL_MENU_CREATE(UIMapHeroRoom, "BUTTON_MAP_HEROS", true)
#undef VELMORA_MAP_PANEL_MENU_CREATE
