#pragma once

#include <memory>

#include "engine/2d/Sprite.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class Touch;
}

class GVUIMapMenu;
class UIMapDifficulty;

// One bar of the difficulty room: the level's picture, name and description.
// A touch that ends on it picks its level; IMPOSSIBLE, while locked, shows
// its dark bar and refuses touches and focus clicks. A frame marks the bar
// of the chosen level.
class UIMapDifficultyItem : public engine::Sprite, public GVFocusW {
public:
    static constexpr const char* kSelectedFrame = "asst_difficulty_barSelect_0001.png";

    // Null when the bar cannot be made.
    static UIMapDifficultyItem* create(UIMapDifficulty* menu, int level);
    bool init(UIMapDifficulty* menu, int level);

    bool isSelectable() const override { return selectable; }
    bool canTakeFocus() override { return selectable && GVFocusW::canTakeFocus(); }
    // Picks the bar's level.
    virtual void select();
    void click() override;

    // Shows the chosen-level frame when the bar's level is the current one,
    // removes it otherwise.
    void refreshSelection();

    int getLevel() const { return level; }
    engine::Sprite* getSelectedFrame() const { return selectedFrame; }

    // The look a difficulty bar shares wherever it is shown: the level's
    // frame (the dark one for IMPOSSIBLE while it is locked), its name and
    // its description. False for IMPOSSIBLE while it is locked.
    static bool dressBar(engine::Sprite* bar, int level);
    static std::string barFrame(int level);

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

protected:
    UIMapDifficultyItem() = default;

private:
    bool contains(engine::Touch* touch) const;
    void scaleTo(float scale);

    std::weak_ptr<GVUIMapMenu* const> menu;
    int level = 0;
    bool selectable = true;
    float baseScale = 1;
    engine::Sprite* selectedFrame = nullptr;
};
