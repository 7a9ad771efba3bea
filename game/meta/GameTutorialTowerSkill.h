#pragma once

// The tower-skill tutorial: whether it runs and which of its tooltip texts
// is shown.
class GameTutorialTowerSkill {
public:
    static GameTutorialTowerSkill* getInstance();

    bool isActive() const { return active_; }
    void setActive(bool active);
    // Moves to the next tooltip text; nothing while the tutorial is not running.
    void nextTooltipText();
    int getTextIndex() const { return textIndex_; }

private:
    GameTutorialTowerSkill() = default;

    bool active_ = false;
    int textIndex_ = 0;
};
