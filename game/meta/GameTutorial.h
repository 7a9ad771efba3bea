#pragma once

#include "engine/base/Vec2.h"

namespace engine {
class Sprite;
}

// The in-game tutorial: whether it runs, its step, and the line it draws to
// show the player where to drag.
class GameTutorial {
public:
    static GameTutorial* getInstance();

    bool isActive() const { return active_; }
    void setActive(bool active);
    // One step forward; nothing while the tutorial is not running.
    void continueTutorial();
    int getStep() const { return step_; }

    // Moves the tutorial to its step that asks the player to use an ability
    // at `point`; nothing while the tutorial is not running.
    void callAbility(const engine::Vec2& point);
    bool isAskingForAbility() const { return askingForAbility_; }
    const engine::Vec2& getAbilityPoint() const { return abilityPoint_; }

    // While the tutorial holds the stage (it waits for the player to do
    // one thing), pausing and resuming play are the tutorial's business.
    bool holdsStage() const { return holdsStage_; }
    void setHoldsStage(bool holds) { holdsStage_ = holds; }
    // Pause or resume the tutorial's overlay; the answer is whether the
    // tutorial holds the stage.
    bool pauseOverlay();
    bool resumeOverlay();
    bool isOverlayPaused() const { return overlayPaused_; }
    // A wave brought a new card during the tutorial; the next fight notice
    // takes the mark back.
    void markWaveCard() { waveCardMarked_ = true; }
    bool isWaveCardMarked() const { return waveCardMarked_; }
    void onFight();

    // Stretches the line to the distance between the points, places it at
    // `from` and turns it toward `to`, then shows it.
    void showDragLine(const engine::Vec2& from, const engine::Vec2& to);
    void hideDragLine();
    // The line sprite (owned here; the tutorial's layer shows it).
    engine::Sprite* getDragLine();

private:
    GameTutorial() = default;

    engine::Sprite* dragLine_ = nullptr;  // retained, made on first use
    bool active_ = false;
    int step_ = 0;
    bool holdsStage_ = false;
    bool overlayPaused_ = false;
    bool waveCardMarked_ = false;
    bool askingForAbility_ = false;
    engine::Vec2 abilityPoint_;
};
