#pragma once

#include <memory>
#include <string>

#include "engine/base/Value.h"
#include "engine/ui/Widget.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine::ui {
class Button;
}

class VLOptionsGeneral;
class VLUIMenuBackground;

// The language screen: sixteen language buttons in four rows of four on a
// framed panel, each carrying the name of its language. The current
// language is marked and inert; languages the meta-game settings list as
// disabled are grey and inert. Choosing another language stores it in the
// options file, drops the loaded texts and reloads the front-end scene, so
// that every text is built again in the new language.
class UIMapOptionsLanguage : public GVUIMapMenu {
public:
    static constexpr int kLanguageCount = 16;
    // The name image of a button is its child with this tag.
    static constexpr int kNameImageTag = 10;
    static constexpr float kButtonScale = 0.9f;

    // `owner` (may be null) is the options menu that opened the screen; it
    // learns of the open screen until the screen closes.
    static UIMapOptionsLanguage* create(VLOptionsGeneral* owner);

    bool init(VLOptionsGeneral* owner);
    void onLanguageTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The panel's close callback, also the owner's back key.
    void onClose();

    // The name images of a language: its selected and unselected style.
    static std::string nameImage(int language, bool selected);
    // Whether "languages_disabled" of the settings map lists the language
    // (keys are indexes as decimal text).
    static bool isDisabled(const engine::ValueMap& metagame, int language);

    VLUIMenuBackground* getPanel() const { return panel_; }
    engine::ui::Button* getSelectedButton() const { return selectedButton_; }
    // The button of a language index (0-15), null outside.
    engine::ui::Button* getButton(int language) const;

protected:
    UIMapOptionsLanguage() = default;

private:
    void showStyle(engine::ui::Button* button, int language, bool selected);
    void reloadFrontEnd();

    VLUIMenuBackground* panel_ = nullptr;
    engine::ui::Button* selectedButton_ = nullptr;
    std::weak_ptr<GVUIMapMenu* const> owner_;
    bool focusPushed_ = false;
};
