/*
 * Draws a growing line by turning the action's progress into calls on GameTutorial, which draws
 * and hides it.
 */
#include "game/meta/DragLineAction.h"

#include <new>

#include "game/meta/GameTutorial.h"

DragLineAction* DragLineAction::create(float duration, float fromX, float fromY, float toX,
                                       float toY) {
    auto* action = new (std::nothrow) DragLineAction();
    if (action == nullptr) return nullptr;
    if (!action->initWithDuration(duration)) {
        // Not yet autoreleased, so nothing else would free it.
        delete action;
        return nullptr;
    }
    action->from_ = engine::Vec2(fromX, fromY);
    action->to_ = engine::Vec2(toX, toY);
    action->autorelease();
    return action;
}

// Covers an action destroyed without stop() having run.
DragLineAction::~DragLineAction() { GameTutorial::getInstance()->hideDragLine(); }

DragLineAction* DragLineAction::clone() const { return nullptr; }

DragLineAction* DragLineAction::reverse() const { return nullptr; }

void DragLineAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    GameTutorial::getInstance()->drawDragLine(from_, from_);
}

void DragLineAction::stop() {
    ActionInterval::stop();
    GameTutorial::getInstance()->hideDragLine();
}

void DragLineAction::update(float time) {
    // Progress normally runs from 0 to 1: from (0, 0) to (100, 40), 0.25 puts the line's end at
    // (25, 10).
    GameTutorial::getInstance()->drawDragLine(from_, from_ + (to_ - from_) * time);
}
