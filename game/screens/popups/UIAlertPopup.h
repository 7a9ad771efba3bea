#pragma once

#include <functional>

#include "engine/base/Value.h"
#include "engine/ui/Widget.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class Event;
class Label;
class Ref;
class Sprite;
class Touch;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

class GVButton;

// The game's one message box: a nine-slice panel with a message, an OK
// button and optionally a Cancel button, a close button, a title and a
// picture, all laid out from a configuration map. It centres itself on the
// window, blocks the screen behind it with a cover, takes the focus, and
// removes itself from its parent when it is answered (the creator adds it).
//
// Configuration keys, with their defaults: "force_confirm" (false: closing
// confirms instead), "not_remove" (false: OK, Cancel and a container tap
// leave it on screen, inactive), "exit_alert", "inset_x"/"inset_y"/
// "inset_width"/"inset_height" (50, 75, 5, 5), "container_sprite"
// (required), "size_x"/"size_y", "extra_sprite" and its position, "header",
// "title" {"two_color", "text", "font", "font_size", "color", "position"},
// "close_button_offset_x"/"_y", "show_close" (true), "close_sprite",
// "close_sprite_hover" and its index, "text_position_y" (146),
// "text_position_x" (0), "text_font" ("FranklinGothic.ttf"),
// "text_font_size" (20), "text_color" (white), "text_width"/"text_height"
// (450, 90), "text_key" (required), "button_ok_color" (240, 240, 240),
// "button_ok_color_outline" (45, 75, 5), "button_ok_outline_size" (2),
// "button_ok_font_size" (20), "button_ok_text_key" ("BUTTON_OK"),
// "button_ok_font", "button_ok_position_y" (28), "button_ok_text_width"/
// "_height", "ok_sprite" (required), "ok_sprite_hover"
// ("card_info_equip_button_hover.png") and its index, "button_ok_icon" and
// its offsets, "split_text_and_icon", "button_no_sprite" (a Cancel button)
// with "button_no_sprite_hover", its index, "button_no_text_key"
// ("BUTTON_CANCEL") and "button_no_color_outline", "energy_image",
// "balloon_chest_image", "booster_image" with "booster_image_offset_y",
// "grid", "enable_cover_touch" (false), "amount", "listener_on_container".
class UIAlertPopup : public GVUIMapMenu {
public:
    using Callback = std::function<void()>;

    // Null only when the base initialisation fails. Either callback may be
    // empty.
    static UIAlertPopup* create(const engine::ValueMap& config, Callback onConfirm, Callback onCancel);
    ~UIAlertPopup() override;

    bool init(const engine::ValueMap& config, Callback onConfirm, Callback onCancel);
    void onExit() override;

    // A touch ended on the cover (only with "enable_cover_touch").
    void onCoverTouch(engine::Touch* touch) override;
    // The programmatic close, also the back key's.
    void hide() override;

    void onCloseTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onOkTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onCancelTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    bool onContainerTouchBegan(engine::Touch* touch, engine::Event* event);
    void onContainerTouchMoved(engine::Touch* touch, engine::Event* event);
    void onContainerTouchEnded(engine::Touch* touch, engine::Event* event);

    // The quit alert: the map's back key hides it instead of opening another.
    bool isExitAlert() const { return exitAlert; }
    bool isForceConfirm() const { return forceConfirm; }
    bool isActive() const { return active; }
    GVButton* getCloseButton() const { return closeButton; }
    engine::ui::Scale9Sprite* getContainer() const { return container; }
    GVButton* getOkButton() const { return okButton; }
    GVButton* getCancelButton() const { return cancelButton; }
    engine::Label* getTextLabel() const { return textLabel; }
    engine::Sprite* getImage() const { return image; }

protected:
    UIAlertPopup() = default;

private:
    // Press feedback of a button; `onRelease` is its closing rule.
    void handleButtonTouch(GVButton* button, engine::ui::Widget::TouchEventType type,
                           void (UIAlertPopup::*onRelease)());
    void releaseClose();
    void releaseOk();
    void releaseCancel();
    // OK and Cancel: removal (or inactivity with "not_remove"), then the
    // callback, on a pop-up kept alive across both.
    void answer(GVButton* button, const Callback& callback);
    void removeSelf();
    bool isInsideContainer(engine::Touch* touch, float below) const;
    GVButton* createButton(const std::string& frame, const std::string& hover, int hoverIndex);
    engine::Label* createButtonLabel(GVButton* button, const std::string& text,
                                     const engine::Color4B& outline);

    GVButton* closeButton = nullptr;
    engine::ui::Scale9Sprite* container = nullptr;
    GVButton* okButton = nullptr;
    GVButton* cancelButton = nullptr;
    engine::Label* textLabel = nullptr;
    engine::Sprite* image = nullptr;
    Callback onConfirm;
    Callback onCancel;
    bool forceConfirm = false;
    bool removeOnClose = true;
    bool active = true;
    bool exitAlert = false;

    // Layout values shared by the builders.
    engine::Color3B labelColor_;
    std::string labelFont_;
    int labelFontSize_ = 20;
    int labelOutline_ = 2;
};
