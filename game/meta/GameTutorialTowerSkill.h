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
    // The step at which the player buys a power-up from the tower menu:
    // the menu's power-up buttons only react then, and a purchase ends it.
    bool isAtSkillMenuStep() const { return active_ && skillMenuStep_; }
    void setAtSkillMenuStep(bool atStep) { skillMenuStep_ = atStep; }
    void completeSkillStep();

private:
    GameTutorialTowerSkill() = default;

    bool active_ = false;
    int textIndex_ = 0;
    bool skillMenuStep_ = false;
};
