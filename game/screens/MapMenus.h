#pragma once

#include <string>

#include "game/screens/GVUIMapMenu.h"

namespace engine {
class Sprite;
}  // namespace engine

class GVButton;
class QMCoverLayer;

// A map menu with a panel over a cover, a title and a close button; closing
// it (the button, a tap beside the panel, the back key) slides it away,
// dispatches "vl_menu_closed" with itself and removes it.
class UIMapPanelMenu : public GVUIMapMenu {
public:
    static constexpr const char* kMenuClosedEvent = "vl_menu_closed";

    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;

    engine::Sprite* getPanel() const { return panel_; }
    GVButton* getCloseButton() const { return closeButton_; }
    bool isHiding() const { return hiding_; }
    // The base's init, then the cover, the panel with its title and the
    // close button.
    bool initPanel(const std::string& titleText);

protected:
    UIMapPanelMenu() = default;
    // After "vl_menu_closed", before the menu goes.
    virtual void onClosed() {}

private:
    QMCoverLayer* cover_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    GVButton* closeButton_ = nullptr;
    bool hiding_ = false;
};

// The menus the map HUD's buttons open, as far as opening and closing them.
#define VELMORA_MAP_PANEL_MENU(Name)                          \
    class Name : public UIMapPanelMenu {                      \
    public:                                                   \
        static Name* create();                                \
                                                              \
    protected:                                                \
        Name() = default;                                     \
    };
VELMORA_MAP_PANEL_MENU(UIMapHeroRoom)
#undef VELMORA_MAP_PANEL_MENU
