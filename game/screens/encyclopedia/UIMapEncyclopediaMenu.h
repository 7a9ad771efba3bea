#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
namespace engine::ui {
class ListView;
}  // namespace engine::ui

class GVButton;
class QMCoverLayer;
class UIMapEncyclopediaMenuItem;

// The encyclopedia of enemies, opened from the map's bottom bar: one
// vertical list with a section per unlocked world (a title header, then a
// card per enemy the world lists: the met ones first, in the list's order,
// unknown cards for the rest). A panel on the left holds up to five world
// tabs; a tap on a tab scrolls to its section, and while the list moves the
// tab of the section in view lights up. The menu reads the worlds and the
// met enemies once, when it is built. It never becomes the scene's current
// menu; its back button closes it.
class UIMapEncyclopediaMenu : public GVUIMapMenu {
public:
    static constexpr const char* kRefreshKey = "encyclopediaRefresh";
    static constexpr const char* kMenuClosedEvent = "vl_menu_closed";
    static constexpr int kBaseWidth = 664;
    // How far above the bottom of its row a card sits.
    static constexpr float kCardLift = 20;
    static constexpr int kMaxTabs = 5;
    static constexpr const char* kBulletCurrent = "bullet_point_terrains_names_0001.png";
    static constexpr const char* kBulletOther = "bullet_point_terrains_names_0002.png";
    static constexpr const char* kBulletLocked = "bullet_point_terrains_names_0003.png";
    static constexpr const char* kSelectorCurrent = "encyclopedia_menuselector_0001.png";
    static constexpr const char* kSelectorOther = "encyclopedia_menuselector_0002.png";

    // Null when the base menu cannot be made.
    static UIMapEncyclopediaMenu* create();
    ~UIMapEncyclopediaMenu() override;

    bool init() override;
    // Also shows or hides the left panel, which the map's menu stack does
    // not reach through the menu.
    void setVisible(bool visible) override;
    // The closing animation; 0.4 s later "vl_menu_closed" and removal. A
    // second call does nothing.
    void hide() override;

    // The tab highlight follows the list item nearest the view's centre;
    // runs every 0.1 s, but works only while the list moves (and once after
    // the menu is built).
    void updateCurrentSection();

    // The place a card's row takes in the view when the card takes focus:
    // row i of n gives t = ((2i/n - 1)^5 + 1) / 2 (row 1 counts as 0), so
    // the first rows align with the top, the last with the bottom.
    static float focusScrollRatio(int index, int count);
    // The tab whose section holds list item `item`: the last tab whose
    // threshold is at most the item, the threshold being the section's
    // first card, two items earlier for the fifth; 0 without sections.
    static int tabOfItem(const std::vector<int>& sectionStarts, int item);

    engine::ui::ListView* getListView() const { return list_; }
    engine::Sprite* getLeftPanel() const { return leftPanel_; }
    GVButton* getBackButton() const { return backButton_; }
    const std::vector<GVButton*>& getTabButtons() const { return tabButtons_.items(); }
    const std::vector<engine::Sprite*>& getBulletSprites() const { return bulletSprites_.items(); }
    const std::vector<UIMapEncyclopediaMenuItem*>& getEntries() const { return entries_.items(); }
    const std::vector<engine::Sprite*>& getHeaders() const { return headers_.items(); }
    const std::vector<std::string>& getUnlockedWorlds() const { return unlockedWorlds_; }
    const std::vector<int>& getSectionStarts() const { return sectionStarts_; }
    const std::map<std::string, int>& getTabOfWorld() const { return tabOfWorld_; }
    int getCurrentTab() const { return currentTab_; }
    int getCurrentItem() const { return currentItem_; }
    bool isHiding() const { return hiding_; }

    // The touch handlers of a tab and of the back button (touch event types).
    void onBulletButtonTouch(engine::Ref* sender, int type, int index);
    void onBackButtonTouch(int type);

protected:
    UIMapEncyclopediaMenu() = default;

private:
    void createEntryList();
    void createWorldPage(const std::string& world, bool last);
    void createBulletButtons();
    GVButton* createBulletButton(const std::string& textKey, const engine::Vec2& position, int index,
                                 bool unlocked);
    void createBackButton();
    void playCardScrollAnim();
    void jumpToCurrentWorld();
    void highlightTab(int tab, bool current);
    float tabX() const;

    engine::Sprite* leftPanel_ = nullptr;
    engine::Sprite* topGradient_ = nullptr;
    GVButton* backButton_ = nullptr;
    engine::ui::ListView* list_ = nullptr;
    QMCoverLayer* cover_ = nullptr;
    GVRetainedList<GVButton> tabButtons_;
    GVRetainedList<engine::Sprite> bulletSprites_;
    GVRetainedList<UIMapEncyclopediaMenuItem> entries_;
    GVRetainedList<engine::Sprite> headers_;
    int currentItem_ = 0;
    int lastCentreItem_ = -1;
    int currentTab_ = 0;
    std::vector<std::string> unlockedWorlds_;
    std::vector<int> sectionStarts_;
    std::map<std::string, int> tabOfWorld_;
    bool refreshPending_ = true;
    bool hiding_ = false;
};
