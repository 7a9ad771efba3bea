/*
 * Builds an alert from a map of settings and reports the player's answer through two callbacks.
 * init() reads each key with a fallback, lays the parts out inside the container and pushes a
 * focus view, which onExit() removes again. Touches on the three buttons run through
 * handleButtonTouch() to a release method; OK and Cancel end in answer(), while the close button
 * and the back key end in hide(). The flag active is cleared once an alert set to "not_remove" has
 * been answered, and forceConfirm turns closing into confirming. Paths that run a callback and
 * then still need the alert hold it with retain() and autorelease().
 */
#include "game/screens/popups/UIAlertPopup.h"

#include <cmath>
#include <utility>

#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/save/GameSave.h"
#include "game/screens/QMCoverLayer.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Color3B;
using engine::Color4B;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// GameSave's language number for Arabic, whose message text is laid out differently.
constexpr int kArabic = 14;
constexpr float kTabletDiagonalInches = 7.0f;
// A touch on the cover this close below the panel still counts as the panel.
constexpr float kCoverMarginBelow = 53.0f;

bool has(const ValueMap& config, const char* key) { return config.count(key) != 0; }

// A missing key yields a shared empty value, so a reference can be returned in both cases. A found
// one points into config and lasts only as long as that map does.
const Value& valueOf(const ValueMap& config, const char* key) {
    static const Value none;
    const auto found = config.find(key);
    return found != config.end() ? found->second : none;
}

// The fallback stands in for a missing key only; a value that is present is converted by asInt(),
// whatever its type. boolOr() and stringOr() work the same way.
int intOr(const ValueMap& config, const char* key, int fallback) {
    return has(config, key) ? valueOf(config, key).asInt() : fallback;
}

bool boolOr(const ValueMap& config, const char* key, bool fallback) {
    return has(config, key) ? valueOf(config, key).asBool() : fallback;
}

std::string stringOr(const ValueMap& config, const char* key, const std::string& fallback) {
    return has(config, key) ? valueOf(config, key).asString() : fallback;
}

// A missing key and a value that is no map both give an empty map, so the nested settings read
// from it simply take their own fallbacks.
ValueMap mapOf(const ValueMap& config, const char* key) {
    const Value& value = valueOf(config, key);
    return value.getType() == Value::Type::MAP ? value.asValueMap() : ValueMap();
}

// The fallback covers a missing key only: a colour that is present but no map goes to
// colorFromValueMap() as an empty map.
Color3B colourOr(const ValueMap& config, const char* key, const Color3B& fallback) {
    return has(config, key) ? GVUtils::colorFromValueMap(mapOf(config, key)) : fallback;
}

Color4B opaque(const Color3B& c) { return Color4B(c.r, c.g, c.b, 255); }

// Asks only for an existing sound engine, so an alert shown before there is one stays silent and
// does not create it.
void playSound(const char* name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) sound->playSound(name);
}

// Undoes the 0.95 press scale from handleButtonTouch().
void scaleBack(engine::Node* node) {
    if (node == nullptr) return;
    node->runAction(engine::ScaleTo::create(0.05f, 1.0f));
}

}  // namespace

UIAlertPopup* UIAlertPopup::create(const ValueMap& config, Callback onConfirm, Callback onCancel) {
    return engine::initAndAutorelease(new UIAlertPopup(), [&](UIAlertPopup* popup) {
        return popup->init(config, std::move(onConfirm), std::move(onCancel));
    });
}

UIAlertPopup::~UIAlertPopup() {
    onCancel = nullptr;
    onConfirm = nullptr;
}

// The order of the parts matters: the panel's final size comes before everything placed by it, the
// label style members before the first createButtonLabel(), OK before Cancel, which moves it
// aside, and all buttons before the focus view.
bool UIAlertPopup::init(const ValueMap& config, Callback confirm, Callback cancel) {
    onConfirm = std::move(confirm);
    onCancel = std::move(cancel);
    registersAsCurrentMenu = true;
    if (!GVUIMapMenu::init()) return false;
    setName("UIAlertPopup");

    forceConfirm = boolOr(config, "force_confirm", false);
    // Stored the other way round: "not_remove" set to true makes removeOnClose false, and answer()
    // then leaves the alert on screen.
    removeOnClose = !boolOr(config, "not_remove", false);
    exitAlert = boolOr(config, "exit_alert", false);

    setCascadeOpacityEnabled(true);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setPosition(window.width / 2, window.height / 2);
    const float wideScale = GVUtils::getWideScreenScale();

    // The panel.
    engine::Rect insets(50, 75, 5, 5);
    // "inset_x" alone switches from the default insets to the configured ones, and the other three
    // count as 0 when missing, so the four belong together.
    if (has(config, "inset_x")) {
        insets = engine::Rect(float(intOr(config, "inset_x", 0)), float(intOr(config, "inset_y", 0)),
                              float(intOr(config, "inset_width", 0)), float(intOr(config, "inset_height", 0)));
    }
    const std::string containerFrame = stringOr(config, "container_sprite", "");
    container = engine::ui::Scale9Sprite::createWithSpriteFrameName(containerFrame);
    // The alert comes up even without its image, on a plain 500 by 300 panel, so container is set
    // for everything below. The cap insets apply to a real image only.
    if (container == nullptr) {
        engine::log("UIAlertPopup: no container image \"%s\"; an empty panel stands in",
                    containerFrame.c_str());
        container = engine::ui::Scale9Sprite::create();
        container->setContentSize(engine::Size(500, 300));
    } else {
        container->setCapInsets(insets);
    }
    if (has(config, "size_x") && has(config, "size_y")) {
        container->setContentSize(
            engine::Size(float(intOr(config, "size_x", 0)), float(intOr(config, "size_y", 0))));
    }
    container->setPosition(Vec2::ZERO);
    // Exactly 7 inches still keeps full size. The scale does not change the content size, so the
    // layout below works in unscaled panel units and shrinks along with the panel.
    container->setScale(GVUtils::getScreenDiagonalInches() > kTabletDiagonalInches ? 0.9f : 1.0f);
    addChild(container, 0);
    // Read after the last size change, since the children are placed by these two.
    const float cw = container->getContentSize().width;
    const float ch = container->getContentSize().height;

    if (has(config, "extra_sprite")) {
        if (engine::Sprite* extra =
                engine::Sprite::createWithSpriteFrameName(stringOr(config, "extra_sprite", ""))) {
            extra->setPosition(has(config, "extra_sprite_position")
                                   ? GVUtils::vec2FromValueMap(mapOf(config, "extra_sprite_position"))
                                   : Vec2(cw / 2, ch / 2));
            container->addChild(extra);
        }
    }
    // Fixed coordinates, not taken from cw and ch: 397 wide around x = 200 spans 1.5 to 398.5,
    // which suits a panel 400 wide.
    if (boolOr(config, "header", false)) {
        if (auto* header = engine::ui::Scale9Sprite::createWithSpriteFrameName(
                "shop_plutonium_popup_header.png", engine::Rect(68, 18, 4, 4))) {
            header->setContentSize(engine::Size(397, 37));
            header->setPosition(200, 330);
            container->addChild(header);
        }
    }
    if (has(config, "title")) {
        const ValueMap title = mapOf(config, "title");
        const std::string text = GVUtils::getLocalizedString(stringOr(title, "text", ""));
        const std::string font = GVUtils::getFontPath(stringOr(title, "font", ""));
        const int size = intOr(title, "font_size", 0);
        engine::Label* label = nullptr;
        // The two-colour title has its own colours and sits centred, 28 units below the top edge;
        // "color" and "position" count only for the plain one.
        if (boolOr(title, "two_color", false)) {
            label = GVUtils::createLabelWithShadow(text, font, size, Color3B(49, 32, 18), Color3B(116, 79, 68),
                                                   Color4B(255, 243, 191, 255), engine::Size(290, 60), 1,
                                                   cw / 2, ch - 28, 1);
        } else {
            const Vec2 at = GVUtils::vec2FromValueMap(mapOf(title, "position"));
            label = GVUtils::createLabel(text, font, size, colourOr(title, "color", Color3B(0, 0, 0)),
                                         engine::Size(0, 0), at.x, at.y, 0.5f, 0.5f);
        }
        if (label != nullptr) {
            label->setAnchorPoint(Vec2(0.5f, 0.5f));
            container->addChild(label);
        }
    }

    // The close button at the top right corner.
    const int closeOffsetX = intOr(config, "close_button_offset_x", 0);
    const int closeOffsetY = intOr(config, "close_button_offset_y", 0);
    // On unless switched off. A missing image also leaves closeButton null, so later uses have to
    // check it.
    if (boolOr(config, "show_close", true)) {
        closeButton = createButton(stringOr(config, "close_sprite", ""), stringOr(config, "close_sprite_hover", ""),
                                   intOr(config, "close_sprite_hover_index", -1));
        if (closeButton != nullptr) {
            const engine::Size size = closeButton->getContentSize();
            // Flush with the corner before the offsets: on a 500 by 300 panel a 60 by 60 button
            // lands at (470, 270).
            closeButton->setPosition(cw - size.width / 2 + float(closeOffsetX), ch - size.height / 2 + float(closeOffsetY));
            closeButton->addTouchEventListener(
                [this](engine::Ref* sender, TouchType type) { onCloseTouch(sender, type); });
            container->addChild(closeButton);
        }
    }

    // The message.
    const int textY = intOr(config, "text_position_y", 146);
    // The two settings differ in kind: x is an offset from the panel's centre, y a height above
    // its bottom edge.
    const int textX = intOr(config, "text_position_x", 0);
    const bool arabic = GameSave::getInstance()->getLanguage() == kArabic;
    textLabel = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString(stringOr(config, "text_key", "")),
        GVUtils::getFontPath(stringOr(config, "text_font", "FranklinGothic.ttf")),
        intOr(config, "text_font_size", 20), colourOr(config, "text_color", Color3B(255, 255, 255)),
        engine::Size(float(intOr(config, "text_width", 450)), float(intOr(config, "text_height", 90))), 1,
        arabic ? 1 : 0, std::trunc(cw / 2 + float(textX)), float(textY), 0.5f, 0.5f);
    if (textLabel != nullptr) {
        // The Arabic spacing is worked out from the finished label, so it can only be set after
        // the label exists.
        textLabel->setLineSpacing(arabic ? GVUtils::getArabicLabelOffset(textLabel) : 0.0f);
        // Long translations shrink into the text box, 450 by 90 unless configured.
        textLabel->setOverflow(engine::Label::Overflow::SHRINK);
        container->addChild(textLabel);
    }

    // OK.
    labelColor_ = colourOr(config, "button_ok_color", Color3B(240, 240, 240));
    // Kept in a local and not in a member, because Cancel may have an outline of its own; it
    // serves as Cancel's fallback below.
    const Color3B okOutline = colourOr(config, "button_ok_color_outline", Color3B(45, 75, 5));
    // Read as a float and cut to an int: 2.7 becomes 2.
    labelOutline_ = int(has(config, "button_ok_outline_size") ? valueOf(config, "button_ok_outline_size").asFloat() : 2.0f);
    labelFontSize_ = intOr(config, "button_ok_font_size", 20);
    const std::string okText = GVUtils::getLocalizedString(stringOr(config, "button_ok_text_key", "BUTTON_OK"));
    labelFont_ = GVUtils::getFontPath(stringOr(config, "button_ok_font", "FranklinGothic.ttf"));
    const float buttonsY = float(intOr(config, "button_ok_position_y", 28));
    const std::string okFrame = stringOr(config, "ok_sprite", "");
    okButton = createButton(okFrame, stringOr(config, "ok_sprite_hover", "card_info_equip_button_hover.png"),
                            intOr(config, "ok_sprite_hover_index", -1));
    if (okButton == nullptr) {
        // The pop-up must still be answerable: an empty button stands in.
        engine::log("UIAlertPopup: no OK button image \"%s\"", okFrame.c_str());
        okButton = GVButton::create("", "", "", "", -1, engine::ui::Button::TextureSource::SPRITE_FRAME);
        // No image means no size from one, and the label below is centred by the button's content
        // size.
        okButton->setContentSize(engine::Size(160, 50));
    }
    // Centred as if alone; a Cancel button moves it to the right further down.
    okButton->setPosition(cw / 2, buttonsY);
    okButton->addTouchEventListener([this](engine::Ref* sender, TouchType type) { onOkTouch(sender, type); });
    container->addChild(okButton);
    engine::Label* okLabel = createButtonLabel(okButton, okText, opaque(okOutline));
    if (okLabel != nullptr) {
        okLabel->setDimensions(float(intOr(config, "button_ok_text_width", 0)),
                               float(intOr(config, "button_ok_text_height", 0)));
        // The mere presence of "booster_image" moves the text 6 units to the right. An icon that
        // takes the text along, below, sets the position anew and drops this shift.
        if (has(config, "booster_image")) okLabel->setPositionX(okLabel->getPositionX() + 6);
    }
    if (has(config, "button_ok_icon")) {
        if (engine::Sprite* icon =
                engine::Sprite::createWithSpriteFrameName(stringOr(config, "button_ok_icon", ""))) {
            const engine::Size button = okButton->getContentSize();
            const engine::Size size = icon->getContentSize();
            // Puts the icon's right edge 10 units left of the button's centre: for a 160 wide
            // button and a 40 wide icon, iconX is 80 - 20 - 10 = 50 and the icon ends at 70. The
            // configured offset is added to that.
            const float iconX = button.width / 2 - size.width / 2 - 10 + float(intOr(config, "button_ok_icon_offset_x", 0));
            icon->setPosition(iconX, button.height / 2 + float(intOr(config, "button_ok_icon_offset_y", 0)));
            okButton->addChild(icon);
            // The presence of "split_text_and_icon" is enough, whatever its value, to leave the
            // text where it was.
            if (!has(config, "split_text_and_icon") && okLabel != nullptr) {
                okLabel->setAnchorPoint(Vec2(0, 0.5f));
                okLabel->setPosition(iconX - size.width / 2, button.height / 2);
            }
        }
    }

    // Cancel, with both buttons placed around the centre by its width.
    if (has(config, "button_no_sprite")) {
        cancelButton = createButton(stringOr(config, "button_no_sprite", ""),
                                    stringOr(config, "button_no_sprite_hover", ""),
                                    intOr(config, "button_no_sprite_hover_index", -1));
        // Without the image the alert carries on as one with a single button: OK stays centred,
        // takes the focus, and the back key closes the alert.
        if (cancelButton != nullptr) {
            cancelButton->addTouchEventListener(
                [this](engine::Ref* sender, TouchType type) { onCancelTouch(sender, type); });
            container->addChild(cancelButton);
            const float w = cancelButton->getContentSize().width;
            // Both are moved by half of Cancel's width plus 5. With a 500 wide panel and w = 160,
            // OK goes to 335 and Cancel to 165, which leaves a gap of 10 when OK is 160 wide too.
            okButton->setPosition(cw / 2 + w / 2 + 5, buttonsY);
            cancelButton->setPosition(cw / 2 - w / 2 - 5, buttonsY);
            // Shares OK's font, size and text colour through the members; only the text and the
            // outline can differ.
            createButtonLabel(cancelButton,
                              GVUtils::getLocalizedString(stringOr(config, "button_no_text_key", "BUTTON_CANCEL")),
                              opaque(colourOr(config, "button_no_color_outline", okOutline)));
        } else {
            engine::log("UIAlertPopup: no Cancel button image \"%s\"",
                        stringOr(config, "button_no_sprite", "").c_str());
        }
    }

    // At most one picture: energy, then a balloon chest, then a booster.
    if (boolOr(config, "energy_image", false)) {
        image = engine::Sprite::createWithSpriteFrameName("shop_energy_image.png");
        if (image != nullptr) image->setPosition(cw / 2, ch / 2 + 20);
    }
    // Tested on image and not on the settings, so a picture whose sprite could not be made gives
    // the next kind its chance.
    if (image == nullptr && has(config, "balloon_chest_image")) {
        image = engine::Sprite::createWithSpriteFrameName(stringOr(config, "balloon_chest_image", ""));
        if (image != nullptr) image->setPosition(cw / 2, ch / 2);
    }
    // "booster_image" is also read as a plain flag for the OK label, so it is taken as a frame
    // name only when it is a string.
    if (image == nullptr && has(config, "booster_image") &&
        valueOf(config, "booster_image").getType() == Value::Type::STRING) {
        image = engine::Sprite::createWithSpriteFrameName(stringOr(config, "booster_image", ""));
        if (image != nullptr) {
            // Unlike the other two pictures, its height is measured from the panel's bottom edge
            // and not from the middle.
            image->setPosition(cw / 2 - 4, float(intOr(config, "booster_image_offset_y", 0)));
            image->setScale(1.8f);
        }
    }
    if (image != nullptr) container->addChild(image);
    if (boolOr(config, "grid", false)) {
        if (engine::Sprite* grid = engine::Sprite::createWithSpriteFrameName("shop_offers_container_grid.png")) {
            grid->setPosition(200, 180);
            container->addChild(grid);
        }
    }

    // The cover: always there, telling the pop-up of taps only when asked.
    QMCoverLayer* cover = QMCoverLayer::create(boolOr(config, "enable_cover_touch", false) ? this : nullptr);
    if (cover != nullptr) {
        // Brings the cover's corner to the window's corner. The pop-up stands at the window's
        // centre, so in a 960 by 640 window and with no size of its own this gives (-480, -320).
        cover->setPosition(getContentSize().width / 2 - getPositionX(), getContentSize().height / 2 - getPositionY());
        cover->setAnchorPoint(Vec2::ZERO);
        cover->setOpacity(170);
        cover->setScale(1.0f / wideScale);
        // Behind the container, which was added at 0.
        addChild(cover, -1);
    }

    if (has(config, "amount")) {
        // An amount of 5 reads "x5".
        const std::string text = "x" + std::to_string(intOr(config, "amount", 0));
        if (engine::Label* amount = GVUtils::createLabelWithShadow(
                text, GVUtils::getFontPath("Summer Blaster Italic.otf"), 25, Color3B::WHITE, Color3B::WHITE,
                Color4B(28, 14, 5, 255), engine::Size(0, 0), 2, cw / 2 + 48, 150, 1)) {
            amount->enableOutline(Color4B(0, 0, 0, 255), 2);
            amount->setCascadeOpacityEnabled(true);
            // One level up, so the amount is drawn over the picture.
            container->addChild(amount, 1);
        }
    }

    // Presence counts: the whole panel confirms, and OK and close no longer
    // take touches themselves.
    if (has(config, "listener_on_container")) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The touch is passed on to other listeners as well, so this one does not block what lies
        // under the panel.
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onContainerTouchBegan(t, e); };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onContainerTouchMoved(t, e); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onContainerTouchEnded(t, e); };
        // Tied to this node, so the listener goes when the node is cleaned up; its callbacks hold
        // a bare this and must not outlast it.
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        // Otherwise one tap on OK would confirm twice, once through the button and once through
        // the container.
        okButton->setTouchEnabled(false);
        if (closeButton != nullptr) closeButton->setTouchEnabled(false);
    }

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        if (code != engine::EventKeyboard::KEY_ESCAPE) return;
        // The key is used up here even when nothing closes, so it does not reach a screen below.
        // With a Cancel button the alert waits for one of its two answers.
        event->stopPropagation();
        if (active && cancelButton == nullptr) hide();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // Focus starts on Cancel when there is one. onExit() repeats this very choice for
    // removeView(), so the two have to be changed together.
    GVFocusController::getInstance()->pushView(
        this, cancelButton != nullptr ? static_cast<GVFocus*>(cancelButton) : static_cast<GVFocus*>(okButton),
        true);
    return true;
}

GVButton* UIAlertPopup::createButton(const std::string& frame, const std::string& hover, int hoverIndex) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) == nullptr) return nullptr;
    return GVButton::create(frame, frame, frame, hover, hoverIndex,
                            engine::ui::Button::TextureSource::SPRITE_FRAME, true, engine::Size::ZERO);
}

// Takes font, size and colour from the members that init() fills while reading the OK settings, so
// it must not be called earlier. The button must not be null; the label returned may be.
engine::Label* UIAlertPopup::createButtonLabel(GVButton* button, const std::string& text, const Color4B& outline) {
    const engine::Size size = button->getContentSize();
    engine::Label* label = GVUtils::createLabel(text, labelFont_, labelFontSize_, labelColor_, engine::Size(0, 0),
                                                size.width / 2, size.height / 2, 0.5f, 0.5f);
    if (label == nullptr) return nullptr;
    label->setOverflow(engine::Label::Overflow::SHRINK);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->enableOutline(outline, labelOutline_);
    button->addChild(label);
    return label;
}

// Leaving the scene ends up here whichever method removed the alert, which is why none of the
// closing methods deals with the focus itself.
void UIAlertPopup::onExit() {
    // Mended: the alert takes out its own view, not the top one, so a screen that came over it keeps the focus.
    GVFocusController::getInstance()->removeView(
        this, cancelButton != nullptr ? static_cast<GVFocus*>(cancelButton) : static_cast<GVFocus*>(okButton), true);
    GVUIMapMenu::onExit();
}

// ---- Buttons ----

void UIAlertPopup::handleButtonTouch(GVButton* button, TouchType type, void (UIAlertPopup::*onRelease)()) {
    // One gate for all three buttons: after an answer under "not_remove" the flag is off, and
    // later touches neither scale a button nor answer again.
    if (!active || button == nullptr) return;
    switch (type) {
        case TouchType::BEGAN:
            button->stopAllActions();
            button->runAction(engine::ScaleTo::create(0.025f, 0.95f));
            break;
        case TouchType::MOVED: {
            // Follows the finger: sliding off the button lets it grow back to full size, sliding
            // on again presses it down to 0.95.
            const bool inside =
                button->hitTest(button->getTouchMovePosition(), engine::Camera::getVisitingCamera(), nullptr);
            button->stopAllActions();
            button->runAction(engine::ScaleTo::create(0.05f, inside ? 0.95f : 1.0f));
            break;
        }
        // The release may take the alert out of the scene, so nothing after it uses a member.
        case TouchType::ENDED:
            (this->*onRelease)();
            break;
        case TouchType::CANCELED:
            break;
    }
}

void UIAlertPopup::onCloseTouch(engine::Ref*, TouchType type) {
    handleButtonTouch(closeButton, type, &UIAlertPopup::releaseClose);
}

void UIAlertPopup::onOkTouch(engine::Ref*, TouchType type) {
    handleButtonTouch(okButton, type, &UIAlertPopup::releaseOk);
}

void UIAlertPopup::onCancelTouch(engine::Ref*, TouchType type) {
    handleButtonTouch(cancelButton, type, &UIAlertPopup::releaseCancel);
}

// By way of hide(), closing calls onCancel, or onConfirm when "force_confirm" is set.
void UIAlertPopup::releaseClose() {
    playSound("vl_sfx_back-closebutton");
    // The close button's rule is the programmatic close's.
    hide();
}

void UIAlertPopup::releaseOk() {
    playSound("vl_sfx_confirmaction");
    answer(okButton, onConfirm);
}

void UIAlertPopup::releaseCancel() {
    playSound("vl_sfx_confirmaction");
    answer(cancelButton, onCancel);
}

void UIAlertPopup::answer(GVButton* button, const Callback& callback) {
    scaleBack(button);
    // The callback may let go of the pop-up (or of the callback itself):
    // both stay alive until it returns, and the pop-up until the frame ends,
    // since the touch that got here is still being dispatched to its button.
    retain();
    // The copy is what gets called, because callback refers to a member that the called code may
    // clear or replace.
    const Callback run = callback;
    // The alert is gone before the callback runs, and onExit() has given back its focus view, so a
    // screen opened by the callback does not come up beneath it.
    if (removeOnClose) {
        removeSelf();
    } else {
        // The alert stays visible but deaf: buttons, cover and back key all check this flag.
        active = false;
    }
    // Either callback may be empty; the button then just closes or deactivates the alert.
    if (run) run();
    autorelease();
}

// Cleanup also stops the running actions and drops the event listeners of the alert and its
// children. Removal from a running scene triggers onExit().
void UIAlertPopup::removeSelf() { removeFromParentAndCleanup(true); }

// ---- The container as a confirm target ----

bool UIAlertPopup::isInsideContainer(engine::Touch* touch, float below) const {
    // Tests in the container's own space, so its 0.9 scale on large screens is accounted for.
    // below stretches the area downwards only: for a 500 by 300 panel and 53 it runs from y = -53
    // to 300, and a touch at y = -40 counts as inside.
    if (touch == nullptr || container == nullptr) return false;
    const Vec2 point = container->convertToNodeSpace(touch->getLocation());
    const engine::Size size = container->getContentSize();
    return engine::Rect(0, -below, size.width, size.height + below).containsPoint(point);
}

bool UIAlertPopup::onContainerTouchBegan(engine::Touch* touch, engine::Event*) {
    // Returning false gives up the touch: the listener then gets no move or end for it, so a tap
    // that starts outside cannot confirm.
    if (!isInsideContainer(touch, 0)) return false;
    GVUtils::playPressScale(container, true, 1.0f);
    return true;
}

void UIAlertPopup::onContainerTouchMoved(engine::Touch*, engine::Event*) {}

void UIAlertPopup::onContainerTouchEnded(engine::Touch* touch, engine::Event*) {
    // Plays before the test below, so a finger that slid off the panel still gets the bounce but
    // does not confirm.
    GVUtils::playBounceAnimation(container, "generic_button", 1.0f);
    if (!isInsideContainer(touch, 0)) return;
    // Unlike the buttons, a container tap does not look at `active`: with
    // "not_remove" every tap confirms again.
    playSound("vl_sfx_confirmaction");
    // As with OK, the pop-up lives through the callback even when the
    // callback takes it down.
    retain();
    // Copied for the same reason as in answer(), but the order is reversed: here the callback runs
    // while the alert is still in the scene.
    const Callback run = onConfirm;
    if (run) run();
    scaleBack(okButton);
    if (removeOnClose) {
        // The callback may already have removed the alert, in which case there is no parent left.
        if (getParent() != nullptr) removeSelf();
    } else {
        active = false;
    }
    autorelease();
}

// ---- Cover, hide and back key ----

void UIAlertPopup::onCoverTouch(engine::Touch* touch) {
    // Reached from the cover only when "enable_cover_touch" passed the alert to it. The margin
    // keeps a near miss just under the panel, 53 units deep, from closing it.
    if (!active || isInsideContainer(touch, kCoverMarginBelow)) return;
    retain();
    // Cancel is reported in both cases. With "force_confirm" onConfirm follows, and taking the
    // alert down is then left to that callback.
    if (onCancel) onCancel();
    if (forceConfirm && onConfirm) {
        onConfirm();
    } else {
        removeSelf();
    }
    autorelease();
}

void UIAlertPopup::hide() {
    // With "force_confirm" only onConfirm runs, without onCancel and without a removal here, so
    // the callback decides whether the alert stays.
    if (forceConfirm && onConfirm) {
        onConfirm();
        return;
    }
    // Keeps the alert alive through onCancel, which may release it, and through the removal, since
    // hide() can be called from a touch on one of its own buttons. Unlike answer(), the callback
    // comes first and "not_remove" is not consulted.
    retain();
    if (onCancel) onCancel();
    removeSelf();
    autorelease();
}
