#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class Label;
class Ref;
class Sprite;
}  // namespace engine

class GVButton;
class GVCheckbox;
class QMCoverLayer;
class UIMapDifficultyItem;

// The difficulty room of the campaign map: the four levels as bars side by
// side and the dynamic-difficulty switch, which only NORMAL and HARD offer.
// A pick takes effect at once; the back and confirm buttons only close the
// room. While the deck tutorial's lesson runs, the room shows only the bars
// and its hint, and the first pick closes it.
class UIMapDifficulty : public GVUIMapMenu {
public:
    static constexpr const char* kMenuClosedEvent = "vl_menu_closed";
    static constexpr float kBarX[4] = {-345, -115, 115, 345};

    // What the deck tutorial's next-stage lesson answers the difficulty
    // screens; until it installs its answers no lesson runs.
    struct Lesson {
        std::function<bool()> isActive;
        std::function<bool()> isWaitingDifficulty;
        std::function<void()> onSelectDifficulty;
    };
    static void setLesson(Lesson lesson);
    static bool isLessonActive();
    static bool isLessonWaiting();
    static void notifyLessonPick();
    // The back key (code 6) closes the menu, except while the lesson waits
    // for a pick; either way the key goes no further.
    static void addBackKeyListener(GVUIMapMenu* menu);

    // Constructed and initialised; null when that fails.
    static UIMapDifficulty* create();

    bool init() override;
    // The closing animation and removal; a second call does nothing.
    void hide() override;

    void createButtons();
    // Every bar redraws its chosen-level frame, then the dynamic option.
    void refreshItems(int previousLevel);
    // Shows or hides the dynamic option for the chosen level, fading it when
    // `animated` and the level moved into or out of EASY or IMPOSSIBLE.
    void refreshDynamicOption(bool animated, int previousLevel);
    void onButtonTouch(engine::Ref* button, engine::ui::Widget::TouchEventType type);

    // The yellow, outlined title of the difficulty screens, centred on its
    // position.
    static engine::Label* createTitle(const std::string& key, const std::string& font);
    // The info icon and the yellow text of `key`, centred on the node's
    // position.
    static engine::Node* createHint(const std::string& key);

    UIMapDifficultyItem* getItem(int level) const;
    GVButton* getBackButton() const { return backButton; }
    GVButton* getConfirmButton() const { return confirmButton; }
    GVCheckbox* getDynamicCheckBox() const { return dynamicCheckBox; }
    engine::Label* getDynamicLabel() const { return dynamicLabel; }
    engine::Node* getItemsNode() const { return itemsNode; }
    engine::Node* getHintNode() const { return hintNode; }
    bool isHiding() const { return hiding; }

protected:
    UIMapDifficulty() = default;

private:
    void createTitleAndHint();
    // The dynamic label, its grey copy, the box and the check box.
    std::vector<engine::Node*> dynamicOption() const;

    GVButton* backButton = nullptr;
    GVCheckbox* dynamicCheckBox = nullptr;
    engine::Sprite* checkBoxFrame = nullptr;
    engine::Label* dynamicLabel = nullptr;
    engine::Label* dynamicLabelShade = nullptr;
    engine::Node* itemsNode = nullptr;
    GVButton* confirmButton = nullptr;
    QMCoverLayer* cover = nullptr;
    bool hiding = false;
    engine::Node* hintNode = nullptr;
    engine::Label* title = nullptr;
    UIMapDifficultyItem* items_[4] = {};
};
