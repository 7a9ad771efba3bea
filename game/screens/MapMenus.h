#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Value.h"
#include "game/screens/GVUIMapMenu.h"

namespace engine {
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace engine

class GVAnimatedSkeleton;
class GVButton;
class QMCoverLayer;

// A red badge on a map button: hidden at once, shown after a delay with its
// "in" animation and then its idle loop.
class UIMapAlertIcon : public engine::Node {
public:
    static UIMapAlertIcon* create();

    static void setAlertVisible(UIMapAlertIcon* badge, bool show, float delay);
    bool isShown() const { return shown_; }

protected:
    UIMapAlertIcon() = default;
    bool init() override;

private:
    GVAnimatedSkeleton* body_ = nullptr;
    bool shown_ = false;
};

// The map's top bar: the coins and plutonium counters and the settings
// button. The counters read the currencies again on "update_currencies".
class UIMapCurrencies : public engine::Node {
public:
    static constexpr const char* kUpdateEvent = "update_currencies";

    static UIMapCurrencies* create();
    ~UIMapCurrencies() override;

    // Slides the counters 80 points up out of view (true) or back (false).
    void setCountersRaised(bool raised);
    bool areCountersRaised() const { return raised_; }
    void refresh();
    GVButton* getSettingsButton() const { return settingsButton_; }
    // The world point 50 points left of the plutonium counter.
    engine::Vec2 getPlutoniumTargetPosition() const;
    engine::Label* getCoinsLabel() const { return coinsLabel_; }
    engine::Label* getPlutoniumLabel() const { return plutoniumLabel_; }

protected:
    UIMapCurrencies() = default;
    bool init() override;

private:
    engine::Node* counters_ = nullptr;
    engine::Label* coinsLabel_ = nullptr;
    engine::Label* plutoniumLabel_ = nullptr;
    GVButton* settingsButton_ = nullptr;
    engine::EventListenerCustom* updateListener_ = nullptr;
    bool raised_ = false;
};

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
VELMORA_MAP_PANEL_MENU(UIMapSelection)
VELMORA_MAP_PANEL_MENU(VLUIMapMissions)
VELMORA_MAP_PANEL_MENU(UIMapQuests)
VELMORA_MAP_PANEL_MENU(UIMapEncyclopediaMenu)
VELMORA_MAP_PANEL_MENU(UIMapHeroRoom)
VELMORA_MAP_PANEL_MENU(VLUIMapDeckBuilder)
#undef VELMORA_MAP_PANEL_MENU
