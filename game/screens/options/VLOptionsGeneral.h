#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class EventListenerCustom;
class EventKeyboard;
class Event;
class Layer;
}  // namespace engine

class GVButton;
class GVFocus;
class GVRadioButton;
class GVSlider;
class MainMenu;
class QMCoverLayer;
class UIMapOptionsCredits;
class UIMapOptionsLanguage;
class VLUIMenuBackground;

// One label of a help picture: the text sits at the last point of a
// polyline that leads from the pictured control to it; `side` puts it left
// (0), right (1), above (2) or below (3) of that point.
struct HelpCallout {
    std::string textKey;
    int side = 0;
    int width = 0;
    std::vector<engine::Vec2> points;
};

// One line of the keyboard shortcuts: key caps and what they do.
struct ShortcutRow {
    std::vector<std::string> keys;
    std::string textKey;
};

// The options pop-up: a framed panel that shows one page at a time, with a
// column of tabs beside it. It opens in mode "main" (title screen), "map"
// (campaign map) or "ingame" (the stage's pause), which decides its pages,
// the general page's content and what closing does.
class VLOptionsGeneral : public GVUIMapMenu {
public:
    // What the stage does for a menu opened over it; the stage installs them
    // because the menu sits below the stage's library.
    struct StageActions {
        std::function<void()> resume;        // the menu closed
        std::function<void()> exitStage;     // "leave the stage" pressed
        std::function<void()> restartStage;  // "restart the stage" pressed
    };

    // `opener` is hidden while the menu is open and anchors the tab column;
    // `owner` hosts the menu (the title screen in "main", else null or the
    // stage's HUD). Null when the menu cannot be built.
    static VLOptionsGeneral* create(engine::Node* opener, const std::string& mode,
                                    engine::Ref* owner);
    ~VLOptionsGeneral() override;

    virtual bool init(engine::Node* opener, const std::string& mode, engine::Ref* owner);
    void setVisible(bool visible) override;
    void onExit() override;
    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;

    // The pages a menu has, in tab order.
    static std::vector<std::string> pageList(int deviceClass, int platform,
                                             bool controllerConnected, bool onlyRemoteConnected,
                                             const std::string& mode);
    // The tab image and title key of a page; empty for an unknown page.
    static std::string tabImage(const std::string& page);
    static std::string titleKey(const std::string& page);
    // The help tables, keyed by mode.
    static const std::map<std::string, std::vector<HelpCallout>>& gamepadHelpTable();
    static const std::map<std::string, std::vector<HelpCallout>>& remoteHelpTable();
    static const std::map<std::string, std::vector<ShortcutRow>>& shortcutTable();
    // The quit question's alert settings for a language index.
    static engine::ValueMap quitAlertConfig(int language);
    // "restart" for the plain confirmation, "boosters" for the booster offer
    // that comes before a restart.
    static std::string restartChoice(const engine::ValueMap& challengeData, bool canOfferBoosters,
                                     int stageIndex);
    // The root's own child of that name, else the first match in its
    // children's subtrees, in child order.
    // The keyboard page's caps and texts for `rows`, into `layer`.
    static void buildShortcutsPage(engine::Layer* layer, const std::vector<ShortcutRow>& rows);
    static engine::Node* findChildByName(engine::Node* root, const std::string& name);

    void showPage(int index);
    void updateRadioButtons(int selected);
    void updateCloudSaveButton(bool enabled);
    void refreshSettingSliders(int pageIndex);
    void showQuit();

    void onExitStage();
    void onRestartStage();
    void onToggleMusic();
    void onToggleSfx();
    void onDifficulty();
    void onQuitToMainMenu();
    void onLanguage();
    void onToggleCloudSave();
    void onCredits();
    void onResetControls();
    void onResetSiriRemote();
    void onKeyPressed(int code, engine::Event* event);

    void setStageActions(StageActions actions) { stageActions_ = std::move(actions); }

    const std::string& getMode() const { return mode_; }
    bool isHiding() const { return closing_; }
    int getCurrentPage() const { return currentPage_; }
    const std::vector<std::string>& getPageNames() const { return pageNames_; }
    const std::vector<engine::Layer*>& getPageLayers() const { return pageLayers_; }
    const std::vector<GVRadioButton*>& getPageButtons() const { return pageButtons_.items(); }
    VLUIMenuBackground* getMenuBackground() const { return menuBackground_; }
    QMCoverLayer* getCoverLayer() const { return coverLayer_; }
    GVButton* getMusicButton() const { return musicButton_; }
    GVButton* getSfxButton() const { return sfxButton_; }
    GVButton* getPrivacyButton() const { return privacyButton_; }
    GVButton* getCloudButton() const { return cloudButton_; }
    GVButton* getCreditsButton() const { return creditsButton_; }
    GVButton* getLanguageButton() const { return languageButton_; }
    GVButton* getDifficultyButton() const { return difficultyButton_; }
    GVFocus* getFirstFocusItem() const { return firstFocusItem_; }
    // The invisible focus target standing for the Game Center access point
    // (not in "main"), and whether the access point belongs to this menu now.
    GVButton* getAccessPointPlaceholder() const { return accessPointPlaceholder_; }
    bool isAccessPointEnabled() const { return accessPointEnabled_; }
    int getControlsPageIndex() const { return controlsPageIndex_; }
    int getRemotePageIndex() const { return remotePageIndex_; }

    // The credits and language screens opened over this menu, set and
    // cleared by those screens; null when none is open (or it is gone).
    UIMapOptionsCredits* getCreditsMenu() const;
    void setCreditsMenu(UIMapOptionsCredits* menu);
    UIMapOptionsLanguage* getLanguageMenu() const;
    void setLanguageMenu(UIMapOptionsLanguage* menu);

protected:
    VLOptionsGeneral() = default;

private:
    void createRadioButtons();
    void addTabIcon(GVRadioButton* tab, const std::string& image);
    void createPages();
    void createPage(const std::string& pageName, engine::Layer* layer, int index);
    void createGeneralPage(engine::Layer* layer);
    void createInGamePage(engine::Layer* layer);
    void createCommonPart(engine::Layer* layer, float rowHeight);
    void createSettingsPage(engine::Layer* layer, int index, bool remote);
    void createHelpPage(engine::Layer* layer, bool remote);
    void createShortcutsPage(engine::Layer* layer);
    void animateIn();
    void removeSelf();
    void toggleSound(bool music);
    void createAccessPointPlaceholder();
    void showAccessPoint();
    void hideAccessPoint();
    // Gives the access point away: hides the placeholder and the point.
    void releaseAccessPoint();

    GVButton* addImageButton(engine::Node* parent, const engine::Vec2& position,
                             const std::string& image, const std::string& focusImage,
                             std::function<void()> onClick, const std::string& nodeName,
                             const std::string& captionKey, const engine::Size& captionSize);
    // A caption key (upper-cased) puts its text under the button, in `parent`.
    GVButton* addCommonButton(engine::Node* parent, const engine::Vec2& position,
                              const engine::Vec2& anchor, const std::string& titleKey,
                              const std::string& captionKey, std::function<void()> onClick);
    GVSlider* addVolumeSlider(engine::Node* parent, const engine::Vec2& position,
                              const std::string& ballImage, const std::string& ballPressedImage,
                              float value, std::function<void(float)> onChange);
    void addSettingSlider(engine::Node* parent, const engine::Vec2& position,
                          const std::string& captionKey, const std::vector<float>& range,
                          std::function<float()> getter, std::function<void(float)> setter);
    void addVersionLabel(engine::Node* parent, float x, float y);

    std::weak_ptr<GVUIMapMenu* const> creditsMenu_;
    std::weak_ptr<GVUIMapMenu* const> languageMenu_;
    engine::Ref* owner_ = nullptr;
    std::string mode_;
    QMCoverLayer* coverLayer_ = nullptr;
    VLUIMenuBackground* menuBackground_ = nullptr;
    GVRetainedList<GVRadioButton> pageButtons_;
    int currentPage_ = 0;
    std::vector<std::string> pageNames_;
    std::vector<engine::Layer*> pageLayers_;  // children
    GVFocus* firstFocusItem_ = nullptr;
    GVButton* musicButton_ = nullptr;
    GVButton* sfxButton_ = nullptr;
    int controlsPageIndex_ = -1;
    int remotePageIndex_ = -1;
    bool accessPointEnabled_ = false;
    GVButton* accessPointPlaceholder_ = nullptr;
    bool closing_ = false;
    bool focusPushed_ = false;
    engine::Node* opener_ = nullptr;
    engine::EventListenerCustom* difficultyListener_ = nullptr;
    GVButton* languageButton_ = nullptr;
    GVButton* privacyButton_ = nullptr;
    GVButton* cloudButton_ = nullptr;
    GVButton* creditsButton_ = nullptr;
    GVButton* difficultyButton_ = nullptr;
    StageActions stageActions_;
    // Each setting slider with its getter and setter, per page index, for
    // the reset buttons.
    struct BoundSlider {
        GVSlider* slider;
        std::function<float()> getter;
        std::function<void(float)> setter;
    };
    std::map<int, std::vector<BoundSlider>> settingSliders_;
    int buildingPage_ = -1;
};
