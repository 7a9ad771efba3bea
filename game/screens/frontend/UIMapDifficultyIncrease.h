#pragma once

#include <functional>

#include "engine/2d/Sprite.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class Label;
}

class GVMenuObject;
class GVButton;
class QMCoverLayer;

// A bar of the increase pop-up: a difficulty bar's look without touch,
// focus or selection.
class UIMapDifficultyIncreaseItem : public engine::Sprite {
public:
    static UIMapDifficultyIncreaseItem* create(int level);
    bool init(int level);
    int getLevel() const { return level; }

protected:
    UIMapDifficultyIncreaseItem() = default;

private:
    int level = 0;
};

// The offer of the next difficulty after a run of won stages: the current
// level's bar, an arrow and the next level's bar. Yes raises the level by
// one, no only closes; either way the pop-up fades out and then calls its
// close callback.
class UIMapDifficultyIncrease : public GVUIMapMenu {
public:
    static UIMapDifficultyIncrease* create();
    ~UIMapDifficultyIncrease() override;

    bool init() override;
    void setOnClose(std::function<void()> callback) { onClose = std::move(callback); }
    // The closing animation, then the callback and removal; once.
    void hide() override;

    GVButton* getYesButton() const { return yesButton; }
    GVButton* getNoButton() const { return noButton; }
    UIMapDifficultyIncreaseItem* getLeftBar() const { return leftBar_; }
    UIMapDifficultyIncreaseItem* getRightBar() const { return rightBar_; }
    bool isHiding() const { return hiding; }

protected:
    UIMapDifficultyIncrease() = default;

private:
    void createBars();
    void createButtons();
    void onAnswer(GVButton* button, int type, bool yes);

    GVButton* yesButton = nullptr;
    GVButton* noButton = nullptr;
    engine::Node* barsNode = nullptr;
    QMCoverLayer* cover = nullptr;
    bool hiding = false;
    engine::Node* hintNode = nullptr;
    engine::Label* title = nullptr;
    GVMenuObject* effect = nullptr;
    std::function<void()> onClose;
    UIMapDifficultyIncreaseItem* leftBar_ = nullptr;
    UIMapDifficultyIncreaseItem* rightBar_ = nullptr;
};
