#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/ui/ScrollView.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class ClippingNode;
class EventListenerCustom;
class Sprite;
class Touch;
namespace ui {
class Layout;
class ListView;
class Scale9Sprite;
}  // namespace ui
}  // namespace engine

class GVButton;
class QMCoverLayer;
class VLUIMapDeckBuilderItem;
class VLUIMapDeckBuilderPopup;

// The campaign map's deck screen: the deck's eight slots in a row at the
// top (four towers, four tactics), below it the rest of the collection in a
// fixed order, towers first. A tap on a card opens its pop-up; the pop-up's
// equip button starts equip mode, in which a tap on a deck slot of the
// card's kind asks the card manager to put the card there, and the screen
// rebuilds from the card manager. Closing saves the game and announces
// "vl_menu_closed".
class VLUIMapDeckBuilder : public GVUIMapMenu {
public:
    static constexpr const char* kMenuClosedEvent = "vl_menu_closed";
    static constexpr const char* kTowerSlot = "card_tower_locked";
    static constexpr const char* kTacticSlot = "card_tactic_locked";
    static constexpr float kContentWidth = 930;
    static constexpr int kCardsPerRow = 6;
    static constexpr float kRowHeight = 203;
    static constexpr float kSlotSpacing = 109;
    // Each half of the deck row holds four slots at full size.
    static constexpr int kSlotsPerKind = 4;
    // A small card face at its deck-row scale.
    static constexpr float kSlotWidth = 90;

    // The scale of the deck slots of a kind holding `count` cards: a deck
    // with more cards of a kind than its half's slots still shows every
    // card inside that half, smaller.
    static float deckSlotScale(int count);

    static VLUIMapDeckBuilder* create();
    ~VLUIMapDeckBuilder() override;

    bool init() override;
    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;

    virtual bool isEquipping() const { return equipping; }
    virtual void setEquipping(bool value) { equipping = value; }
    virtual engine::ValueMap getPendingCard() const { return pendingCard; }
    virtual void setPendingCard(const engine::ValueMap& card) { pendingCard = card; }

    // Empties the list and fills it again from the card manager.
    void buildCardLists();
    // The pop-up's equip button: dims the screen around the deck half of the
    // card's kind and lets its slots wobble and accept the card.
    void startEquipMode(const engine::ValueMap& card);
    // A deck slot took the pending card; `position` is the slot's picture
    // in world space.
    void equipped(const engine::Vec2& position);

    engine::ui::ListView* getListView() const { return cardList; }
    bool hasOpenPopup() const { return !openPopups.empty(); }
    void addPopup(VLUIMapDeckBuilderPopup* popup);
    void removePopup(VLUIMapDeckBuilderPopup* popup);
    bool isEmptySlotOnly() const { return emptySlotOnly; }
    bool isHiding() const { return hiding; }
    void enableListTouch();
    // Whether the cards react to a hovering mouse; off while a pop-up is open.
    void setItemsHoverEnabled(bool enabled);
    // Where the tutorial's pointer and the card pop-up aim at an item, in
    // screen points, with the list scrolled to its top.
    engine::Vec2 getItemScreenPosition(VLUIMapDeckBuilderItem* item) const;
    void clearSelectedItem() { selectedItem = nullptr; }
    VLUIMapDeckBuilderItem* getSelectedItem() const { return selectedItem; }
    void setSelectedItem(VLUIMapDeckBuilderItem* item) { selectedItem = item; }
    const std::vector<VLUIMapDeckBuilderItem*>& getDeckItems() const { return deckItems.items(); }
    const std::vector<VLUIMapDeckBuilderItem*>& getCollectionItems() const {
        return collectionItems.items();
    }
    // The section backgrounds, towers then tactics.
    engine::ui::Scale9Sprite* getSectionBackground(int section) const {
        return sectionBackgrounds[section];
    }
    GVButton* getBackButton() const { return backButton; }
    // The deck slot holding the tower card the lessons remember.
    VLUIMapDeckBuilderItem* getTutorialTowerSlot() const { return tutorialTowerSlot; }
    engine::Sprite* getEquipPreview() const { return equipPreview; }
    float getMargin() const { return margin; }

    // The text key of a card statistic: the "stat_loc_key" entry of the
    // statistics-text settings; "UNKNOWN_STAT_KEY" without one.
    static std::string statKeyText(const std::string& key);
    // Whether card `a` goes before card `b` in the collection: unlocked
    // cards first; then cards that need stars, by their stars; then cards
    // that wait for a stage of a world, in campaign order; then the others
    // (those whose requirement is a world before those unlocked from the
    // start); the name last. One total order, so every input order sorts
    // the same.
    static bool compareCollectionCards(const std::string& a, const std::string& b);
    // The collection sorted by that order (stable).
    static std::vector<std::string> sortCollection(std::vector<std::string> cards);

protected:
    VLUIMapDeckBuilder() = default;

private:
    // The list's scroll events reach here; nothing on the screen follows
    // the scroll.
    void onListScroll(engine::Ref* sender, engine::ui::ScrollView::EventType type);
    void createBackButton();
    void addTitlesRow();
    void addDeckRow(const engine::ValueVector& deck);
    void addSection(bool towers, const std::vector<std::string>& cards);
    engine::ui::Layout* addSectionHeader(const char* titleKey);
    void showEquipPreview();
    void cancelEquipMode();
    // After equip mode: the dim layer fades over `fade` seconds, then the
    // preview goes and the list takes touches again (unless a lesson runs
    // and not `listTouchAlways`).
    void clearEquipLayer(float delay, float fade, bool listTouchAlways);
    void releaseItems();
    void closeScreen();
    // A running map lesson: points it at its card, or ends it when the
    // screen has nothing it could point at.
    void startTutorial();
    // While a lesson runs, remembers the items it may point at.
    void offerDeckSlotToTutorial(VLUIMapDeckBuilderItem* item, const engine::ValueMap& record);
    void offerCardToTutorial(VLUIMapDeckBuilderItem* item, const engine::ValueMap& record);

    GVButton* backButton = nullptr;
    engine::ui::ListView* cardList = nullptr;
    engine::ClippingNode* equipClip = nullptr;
    engine::Sprite* equipPreview = nullptr;
    bool equipping = false;
    engine::ValueMap pendingCard;
    // The items a map lesson points at. Each lies in `deckItems` or
    // `collectionItems`, which hold it, and is cleared with them.
    VLUIMapDeckBuilderItem* tutorialCollectionCard = nullptr;
    VLUIMapDeckBuilderItem* tutorialDeckSlot = nullptr;
    VLUIMapDeckBuilderItem* tutorialSkillCard = nullptr;
    VLUIMapDeckBuilderItem* tutorialTowerSlot = nullptr;
    GVRetainedList<VLUIMapDeckBuilderItem> deckItems;
    GVRetainedList<VLUIMapDeckBuilderItem> collectionItems;
    QMCoverLayer* equipDimLayer = nullptr;
    VLUIMapDeckBuilderItem* selectedItem = nullptr;
    GVRetainedList<engine::Node> previewNodes;
    engine::Sprite* topGradient = nullptr;
    QMCoverLayer* menuCover = nullptr;
    bool hiding = false;
    std::vector<VLUIMapDeckBuilderPopup*> openPopups;
    float margin = 0;
    bool emptySlotOnly = false;
    engine::ui::Scale9Sprite* sectionBackgrounds[2] = {};
    engine::EventListenerCustom* amountListener = nullptr;
};
