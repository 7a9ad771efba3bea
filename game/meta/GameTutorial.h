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
};
