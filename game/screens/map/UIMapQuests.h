#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Ref;
class Sprite;
}  // namespace engine

class GVButton;
class QMCoverLayer;
class UIMapQuestItem;
class VLListViewOneTouch;

// The full-screen quests menu of the campaign map: every quest of
// `QuestSystem` as a card, three cards to a column in a horizontal list,
// with a back button and two arrows whose numbers tell how many claimable
// quests lie out of sight on either side (a tap on one scrolls there).
// Claiming happens on the cards; the menu shows, scrolls and closes.
class UIMapQuests : public GVUIMapMenu {
public:
    // Null when the menu cannot be built.
    static UIMapQuests* create();
    ~UIMapQuests() override;

    bool init() override;
    // Runs once; a second call does nothing.
    void hide() override;
    VLListViewOneTouch* getListView() const { return list_; }

    // Counts the claimable cards whose column lies out of sight and shows
    // the counts on the arrows; the list's every move runs it.
    void updateArrows();
    // The list's scroll events: every move of its inner container.
    void onListEvent(engine::Ref* sender, engine::ui::ScrollView::EventType type);
    void onRightArrow(engine::Ref* sender, int touchType);
    void onLeftArrow(engine::Ref* sender, int touchType);
    void onBackButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    const std::vector<UIMapQuestItem*>& getCards() const { return cards_.items(); }
    GVButton* getBackButton() const { return backButton_; }
    GVButton* getRightArrow() const { return rightArrow_; }
    GVButton* getLeftArrow() const { return leftArrow_; }
    int getRightShownCount() const { return rightShownCount_; }
    int getLeftShownCount() const { return leftShownCount_; }
    int getFirstRightColumn() const { return firstRightColumn_; }
    int getLastLeftColumn() const { return lastLeftColumn_; }
    bool isHiding() const { return hiding_; }

    static constexpr int kCardsPerColumn = 3;
    // A column whose centre lies further than this from the list's centre
    // is out of sight.
    static constexpr float kOutOfSight = 532;

protected:
    UIMapQuests() = default;

private:
    void buildList();
    engine::Node* addColumn(const engine::Size& size);
    void createArrows();
    GVButton* createArrow(const char* image, bool right);
    void showArrowCount(GVButton* arrow, int count, const engine::Vec2& titleOffset);
    void updateRightArrow(int count);
    void onArrow(engine::Ref* sender, int touchType, int column);

    GVRetainedList<UIMapQuestItem> cards_;
    GVButton* backButton_ = nullptr;
    engine::Node* container_ = nullptr;
    engine::Sprite* topGradient_ = nullptr;
    QMCoverLayer* cover_ = nullptr;
    bool hiding_ = false;
    engine::Node* rightHolder_ = nullptr;
    engine::Node* leftHolder_ = nullptr;
    GVButton* rightArrow_ = nullptr;
    GVButton* leftArrow_ = nullptr;
    VLListViewOneTouch* list_ = nullptr;
    int rightShownCount_ = 0;
    int leftShownCount_ = 0;
    int firstRightColumn_ = -1;
    int lastLeftColumn_ = -1;
    bool firstRun_ = true;
    engine::Vec2 rightTitleOffset_{27, 19};
    engine::Vec2 leftTitleOffset_{42, 19};
};
