#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

class TowerSkillStage;

// The tower-skill lesson, taught once per save: the first tower built that
// offers a skill the player triggers (outside the tutorial stage) darkens
// the screen around it, announces the skill, asks for a tap on the tower,
// explains the oil skills spend, and points at the tower menu's skill
// button. Using the skill ends it and records it in the save.
//
// Steps: 0 idle, 1 waiting for a touch on the tower, 3 waiting for the
// skill, 4 a tooltip waiting for a tap on the cover (or the confirm key).
class GameTutorialTowerSkill {
public:
    static GameTutorialTowerSkill* getInstance();

    // Whether a tower offering these skill records starts the lesson: the
    // save has not recorded it, the stage is not the tutorial stage and a
    // record is offered. `oilPrice` gets the price of the record taught:
    // the only one, or the second of several (0 without a price).
    static bool qualifies(const engine::ValueVector& skills, bool tutorialStage, int& oilPrice);

    // Starts the lesson on the stage's tower. The stage must outlive the
    // lesson or be forgotten with `reset`.
    void start(TowerSkillStage* stage);
    void OnTouchTower();
    bool isWaitingForTower(const void* tower) const;
    bool isActive() const { return active_; }
    bool isAtSkillMenuStep() const { return step_ == 3; }
    // While the cover lies over the stage (the lesson's start and its
    // tooltips) it eats every touch; the keys must not reach what lies
    // under it either, or the confirm key never pages the tooltip.
    bool isCoverShown() const { return active_ && coverShown_; }
    // A tap on the cover or the confirm key: the next sequence of the phase.
    void nextTooltipText();
    void complete();
    // A new stage: a lesson left unfinished is forgotten (and runs again on
    // the next qualifying tower).
    void reset();
    // The stage going: forgets it when it is the lesson's.
    void forgetStage(const TowerSkillStage* stage);

    int getStep() const { return step_; }
    engine::Node* getActionHost() const { return actionHost_; }

    static constexpr float kEdgeMargin = 150.0f;
    static constexpr float kNotchedEdgeMargin = 185.0f;

private:
    GameTutorialTowerSkill() = default;

    void setSequences(std::vector<engine::FiniteTimeAction*> sequences);
    void clearSequences();
    void runSequence(size_t index);
    void keepTowerOnScreen();
    bool towerOnRightSide() const;
    void refreshTowerPoint();
    void showCover(bool shown);

    void showShadow();
    void showNewSkillTooltip();
    void pointAtTower();
    void showFuelTooltip();
    void pointAtSkillButton();

    bool active_ = false;
    TowerSkillStage* stage_ = nullptr;
    int step_ = 0;
    bool coverShown_ = false;
    engine::Node* actionHost_ = nullptr;  // retained
    engine::Vec2 towerPoint_;
    GVRetainedList<engine::FiniteTimeAction> sequences_;
    size_t sequenceIndex_ = 0;
};
