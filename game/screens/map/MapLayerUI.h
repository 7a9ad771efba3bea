#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"

namespace engine {
class EventListenerCustom;
class Label;
}  // namespace engine

class GVButton;
class GVFocus;
class GVUIMapMenu;
class MapNewCardNotification;
class RateMeDialogPopup;
class UIMapAlertIcon;
class UIMapCurrencies;
class UIMapUpdateGamePopup;

// The map's HUD: the currencies bar, the seven buttons that open the map's
// menus, their badges, the daily countdown and the new-card notifications.
// It owns the menu stack: while a menu is open only the top one shows and
// the buttons are slid away and disabled; when the last one closes the HUD
// comes back and tells the flags to take taps again.
class MapLayerUI : public engine::Layer {
public:
    static constexpr const char* kRefreshAlertsEvent = "ui_refresh_alerts";
    static constexpr const char* kMenuClosedEvent = "vl_menu_closed";
    static constexpr const char* kEnableFlagsEvent = "vl_enable_flags";
    static constexpr const char* kDailyScheduler = "mapLayerUIDailyGiftsScheduler";
    static constexpr const char* kAllSkillsMaxedEvent = "all_max_level_skills";
    static constexpr int kDeckCentre = 534;
    static constexpr int kButtonSpacing = 110;

    enum ButtonId { Maps, Missions, Quests, DailyGifts, HeroRoom, Deck, Encyclopedia, ButtonCount };

    static MapLayerUI* create();
    ~MapLayerUI() override;

    virtual bool isStageBriefingOpen() const { return stageBriefingOpen_; }
    virtual void setStageBriefingOpen(bool open) { stageBriefingOpen_ = open; }

    // Opens a menu over the map (z 0: the default order).
    void pushMenu(GVUIMapMenu* menu, int z);
    const std::vector<GVUIMapMenu*>& getMenuStack() const { return menuStack_; }
    // The back key's closing: the scene's current menu, else the top of the
    // stack, else the options. With `suppress` the HUD stays hidden the next
    // time the stack empties.
    void closeTopMenu(bool suppress);
    // The back key (Escape released).
    void onBackKey();

    void hideHud();
    void hideHudImmediately(bool includeCurrenciesBar);
    // Brings the HUD back and shows the tooltips that are due.
    void showUnlockTooltips(bool moveCurrenciesBar);
    // A screen with its own shade laid over the HUD outside the menu stack
    // (the won chests, the update prompt), added on top of the HUD: the
    // first-time tooltips wait until it has gone.
    void addCoverScreen(GVUIMapMenu* screen);
    // The same for such a screen laid over the HUD from elsewhere in the
    // scene (the harder difficulty's offer).
    void registerCoverScreen(GVUIMapMenu* screen);
    // The first-time tooltips that are due, once the HUD is back and no
    // cover screen stands over it.
    void showDueTooltips();
    void dismissUnlockTooltips();
    // Hides every first-time tooltip shown, leaving its flag unset, so it
    // comes again at a later return of the HUD.
    void hideFirstTimeTooltips();
    bool isHudShown() const { return hudShown_; }

    void refreshAlerts();
    // The daily countdown's step (every second).
    void dailyGiftLabelUpdate(float dt);

    UIMapCurrencies* getCurrenciesBar() const { return currenciesBar_; }
    engine::Vec2 getCurrenciesBarWorldPosition() const;
    void showCurrenciesBar() ;
    void hideCurrenciesBar();
    GVButton* getButton(ButtonId id) const { return buttons_[id]; }
    engine::Node* getBottomGroup() const { return bottomGroup_; }
    UIMapAlertIcon* getBadge(ButtonId id) const;
    engine::Label* getDailyGiftCountdownLabel() const { return dailyGiftCountdownLabel_; }
    engine::Label* getMissionsCountLabel() const { return missionsCountLabel_; }
    MapNewCardNotification* getDeckNotification() const { return deckNewCardNotification_; }
    MapNewCardNotification* getHeroNotification() const { return heroNewCardNotification_; }
    engine::Vec2 getMapsButtonWorldPosition() const;
    engine::Vec2 getDeckButtonPosition() const;
    engine::Vec2 getHeroRoomButtonPosition() const;
    engine::Vec2 getPlutoniumCounterWorldPosition() const;
    void focusDeckButton();
    void focusHeroRoomButton();
    // A world unlock holds the focus on the maps button.
    void pushNewMapFocus();
    // After a new world unlocks: a glow over the maps button, its badge, the
    // focus.
    void highlightMapsButton();
    // Ten coins (or reward icons) burst around a world point and fly to the
    // plutonium counter.
    void flyRewardIcons(bool currency, const engine::Vec2& worldPoint);
    GVFocus* getDefaultFocusItem() const;
    // The map scene's prompts, centred over everything: the rate prompt
    // (`onClose` runs once, when it starts to close) and the update prompt,
    // which never closes.
    RateMeDialogPopup* showRateMePopup(std::function<void()> onClose);
    UIMapUpdateGamePopup* showUpdateGamePopup();
    // The bottom offset of the bottom row (lower on notched and wide screens).
    static float getBottomOffset();
    // The hero-room icon of a hero card.
    static std::string getHeroIconFrame(const std::string& heroCard);

    void layoutDeckOnly();
    void layoutDeckAndHeroRoom();

protected:
    MapLayerUI() = default;
    bool init() override;
    void onEnter() override;
    void onExit() override;

private:
    void removeCustomListeners();
    void createBottomButtons();
    GVButton* createBottomButton(ButtonId id, const std::string& titleKey, const std::string& icon,
                                 const std::string& hoverNumber, engine::Node* group,
                                 const engine::Vec2& position);
    void createBadgesAndNotifications();
    // The missions button's bar: won missions of the map's world over all of them.
    void addMissionsCounter(GVButton* missions);
    void updateMissionsCount();
    // The hero-room button shows the hero now equipped.
    void onHeroChanged();
    void announceAllSkillsMaxed();
    void applyInitialLayout();
    void onButton(ButtonId id, int touchType);
    void openMenu(ButtonId id);
    void onMenuClosed(GVUIMapMenu* menu);
    void showFirstTimeTooltip(ButtonId id);
    bool isTooltipShown(ButtonId id) const;
    void setTooltipShown(ButtonId id);
    // Hides the button's tooltips, animated; false when it shows none.
    bool hideTooltips(ButtonId id);
    bool isButtonVisible(ButtonId id) const;
    engine::Vec2 buttonWorldPosition(ButtonId id) const;

    UIMapCurrencies* currenciesBar_ = nullptr;
    engine::EventListenerCustom* refreshAlertsListener_ = nullptr;
    engine::EventListenerCustom* menuClosedListener_ = nullptr;
    engine::EventListenerCustom* hideTooltipsListener_ = nullptr;
    engine::EventListenerCustom* changeHeroListener_ = nullptr;
    engine::Vec2 currenciesBarPosition_;
    GVButton* buttons_[ButtonCount] = {};
    engine::Node* bottomGroup_ = nullptr;
    engine::Node* leftGroup_ = nullptr;
    engine::Node* rightGroup_ = nullptr;
    UIMapAlertIcon* questsBadge_ = nullptr;
    UIMapAlertIcon* dailyGiftBadge_ = nullptr;
    UIMapAlertIcon* deckBadge_ = nullptr;
    UIMapAlertIcon* heroRoomBadge_ = nullptr;
    UIMapAlertIcon* mapsBadge_ = nullptr;
    engine::Label* dailyGiftCountdownLabel_ = nullptr;
    engine::Label* missionsCountLabel_ = nullptr;
    // The daily reset the countdown counts to: passing it is a new day,
    // however the label's text read at that moment.
    int64_t nextDailyReset_ = 0;
    MapNewCardNotification* deckNewCardNotification_ = nullptr;
    MapNewCardNotification* heroNewCardNotification_ = nullptr;
    std::vector<GVUIMapMenu*> menuStack_;
    std::vector<std::weak_ptr<GVUIMapMenu* const>> coverScreens_;
    bool suppressTooltipsOnce_ = false;
    bool stageBriefingOpen_ = false;
    bool hudShown_ = true;
};
