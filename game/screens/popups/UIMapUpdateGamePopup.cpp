/*
 * Lays out one message and one button inside a fixed 450 by 200 panel and reacts to touches on the
 * button. create() passes the new object through init(), which adds the parts to the panel in the
 * panel's own coordinates and puts the cover on last. From then on only onOkTouch() does anything,
 * and it changes nothing but the button's scale and the sound.
 */
#include "game/screens/popups/UIMapUpdateGamePopup.h"

#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/screens/MapSounds.h"
#include "game/screens/popups/MapPromptParts.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"

using TouchType = engine::ui::Widget::TouchEventType;

namespace {

const engine::Size kPanelSize(450, 200);
const engine::Color4B kYellow(253, 230, 95, 255);

}  // namespace

UIMapUpdateGamePopup* UIMapUpdateGamePopup::create() {
    return engine::initAndAutorelease(new UIMapUpdateGamePopup(),
                                      [](UIMapUpdateGamePopup* popup) { return popup->init(); });
}

bool UIMapUpdateGamePopup::init() {
    if (!GVUIMapMenu::init()) return false;
    // A missing panel fails init(), since the rest is placed on it. A missing message or button is
    // only left out.
    engine::ui::Scale9Sprite* container = map_prompt::createPanel(kPanelSize, 447, 180);
    if (container == nullptr) return false;
    addChild(container);
    const float w = kPanelSize.width;
    const float h = kPanelSize.height;
    const std::string bold = GVUtils::getFontPath("Freeroad Bold.ttf");
    if (engine::Label* message = GVUtils::createLabelWithDimensions(
            GVUtils::getLocalizedString("BUILD_VERSION_NEEDS_UPDATE"), bold, 22,
            engine::Color3B(kYellow.r, kYellow.g, kYellow.b), engine::Size(0, 0), 1, 1, w / 2, h / 2, 0.5f, 0.5f)) {
        container->addChild(message);
    }
    // One image serves as all three button pictures. The callback gets the touch type as an int,
    // so it is cast back before onOkTouch() switches on it.
    okButton_ = GVUtils::createButtonAt(
        "briefing_play_button.png", "briefing_play_button.png", "briefing_play_button.png",
        [this](engine::Ref* sender, int type) { onOkTouch(sender, static_cast<TouchType>(type)); }, "", -1, false,
        w / 2, 14);
    if (okButton_ != nullptr) {
        container->addChild(okButton_);
        // The label is a child of the button, so its centre is half the button's size, not a point
        // on the panel.
        const engine::Size size = okButton_->getContentSize();
        if (engine::Label* label = GVUtils::createLabelWithDimensions(
                GVUtils::getLocalizedString("CLOUD_SAVE_BETTER_SAVEGAME_GENERIC_OK"), bold, 32, engine::Color3B::BLACK,
                engine::Size(0, 0), 1, 1, size.width / 2, size.height / 2, 0.5f, 0.5f)) {
            label->enableOutline(kYellow, 2);
            okButton_->addChild(label);
        }
    }
    map_prompt::addCover(this);
    return true;
}

void UIMapUpdateGamePopup::onOkTouch(engine::Ref* /*sender*/, TouchType type) {
    // Stays null when init() could not make the button, and this method is public.
    if (okButton_ == nullptr) return;
    switch (type) {
        case TouchType::BEGAN:
            GVUtils::playPressDown(okButton_);
            break;
        case TouchType::MOVED:
            GVUtils::scaleOnTouch(okButton_, 1.0f);
            break;
        case TouchType::ENDED:
            GVUtils::playBounceAnimation(okButton_, "", 1.0f);
            map_sounds::play("vl_sfx_confirmaction");
            break;
        default:
            break;
    }
}
