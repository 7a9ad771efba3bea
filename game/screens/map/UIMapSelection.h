#pragma once

#include <string>

#include "game/screens/map/GVUIMapMenu.h"

namespace engine::ui {
class Layout;
class ListView;
}  // namespace engine::ui

class GVButton;
class QMCoverLayer;
class UIMapSelectionItem;

// The world selector: one card per world in a horizontal strip over the
// darkened map. Choosing another unlocked world saves the choice and
// rebuilds the map for it; choosing the current one closes the selector.
// While a newly unlocked world waits to be shown, the strip's cards are
// inert and a floating copy of the new world's card, laid on the map HUD,
// plays the unlock ceremony. It never becomes the scene's current menu, and
// a tap on the darkened map does nothing.
class UIMapSelection : public GVUIMapMenu {
public:
    static constexpr const char* kMenuClosedEvent = "vl_menu_closed";
    // The copy and its darkening sit on the HUD just under the top.
    static constexpr int kUnlockCopyZ = 2147483647 - 50;
    static constexpr int kUnlockCoverZ = 2147483647 - 51;
    static constexpr float kSpacerWidth = 50;

    // Constructed and initialised; null when that fails.
    static UIMapSelection* create();
    ~UIMapSelection() override;

    bool init() override;
    // The closing animation and removal; a second call does nothing.
    void hide() override;
    // The entry of the unlock ceremony: the strip glides to the new world's
    // card and the floating copy rises over the HUD.
    void animateMenuEnter();

    engine::ui::ListView* getListView() const { return listView; }
    GVButton* getBackButton() const { return backButton; }
    QMCoverLayer* getCover() const { return cover; }
    UIMapSelectionItem* getPendingUnlockItem() const { return pendingUnlockItem; }
    engine::ui::Layout* getPendingUnlockLayout() const { return pendingUnlockLayout; }
    // The floating copy of the ceremony once it is laid on the HUD.
    UIMapSelectionItem* getUnlockCopy() const { return unlockCopy_; }
    bool isHiding() const { return hiding; }
    // The strip's card of a world; null when it has none.
    UIMapSelectionItem* getCard(const std::string& key) const;

protected:
    UIMapSelection() = default;

private:
    void buildContent();
    void addSpacer();
    void onBackTouch(int type);

    UIMapSelectionItem* pendingUnlockItem = nullptr;
    GVButton* backButton = nullptr;
    engine::ui::ListView* listView = nullptr;
    QMCoverLayer* cover = nullptr;
    engine::ui::Layout* pendingUnlockLayout = nullptr;
    bool hiding = false;
    UIMapSelectionItem* unlockCopy_ = nullptr;
};
