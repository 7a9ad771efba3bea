#pragma once

#include <memory>
#include <string>

#include "game/screens/GVUIMapMenu.h"

class GVButton;
class MainMenu;
class QMCoverLayer;
class UIMapOptionsCredits;
class UIMapOptionsLanguage;

// The options menu as far as the title screen opens and closes it: a panel
// over a cover, closed by its close button, a tap beside the panel or the
// back key (it is the scene's current menu while open). Closing tells the
// owning title screen, which may then open it again.
class VLOptionsGeneral : public GVUIMapMenu {
public:
    // `parent` is the button that opened it (the focus returns there);
    // `page` is "main", "map" or "ingame"; `owner` the title screen or null.
    static VLOptionsGeneral* create(engine::Node* parent, const std::string& page, MainMenu* owner);

    bool init(engine::Node* parent, const std::string& page, MainMenu* owner);
    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;

    const std::string& getPage() const { return page_; }
    bool isHiding() const { return hiding_; }
    GVButton* getCloseButton() const { return closeButton_; }

    // The credits and language screens opened over this menu, set and
    // cleared by those screens; null when none is open (or it is gone).
    UIMapOptionsCredits* getCreditsMenu() const;
    void setCreditsMenu(UIMapOptionsCredits* menu);
    UIMapOptionsLanguage* getLanguageMenu() const;
    void setLanguageMenu(UIMapOptionsLanguage* menu);

protected:
    VLOptionsGeneral() = default;

private:
    MainMenu* owner_ = nullptr;
    std::string page_;
    QMCoverLayer* cover_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    GVButton* closeButton_ = nullptr;
    bool hiding_ = false;
    bool focusPushed_ = false;
    std::weak_ptr<GVUIMapMenu* const> creditsMenu_;
    std::weak_ptr<GVUIMapMenu* const> languageMenu_;
};
