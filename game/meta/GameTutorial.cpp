#include "game/meta/GameTutorial.h"

#include <cmath>

#include "engine/2d/Sprite.h"

namespace {

// The line is a thin white bar one point long, scaled along x to its length.
const float kLineThickness = 6.0f;

}  // namespace

GameTutorial* GameTutorial::getInstance() {
    static GameTutorial* instance = new GameTutorial();
    return instance;
}

void GameTutorial::setActive(bool active) {
    active_ = active;
    if (active) step_ = 0;
    askingForAbility_ = false;
}

void GameTutorial::callAbility(const engine::Vec2& point) {
    if (!active_) return;
    askingForAbility_ = true;
    abilityPoint_ = point;
}

bool GameTutorial::pauseOverlay() {
    overlayPaused_ = true;
    return holdsStage_;
}

bool GameTutorial::resumeOverlay() {
    overlayPaused_ = false;
    return holdsStage_;
}

void GameTutorial::onFight() { waveCardMarked_ = false; }

void GameTutorial::continueTutorial() {
    if (active_) ++step_;
}

engine::Sprite* GameTutorial::getDragLine() {
    if (dragLine_ == nullptr) {
        dragLine_ = engine::Sprite::create();
        if (dragLine_ == nullptr) return nullptr;
        dragLine_->retain();
        dragLine_->setTextureRect(engine::Rect(0, 0, 1, kLineThickness));
        // The line starts at its left end, vertically centred.
        dragLine_->setAnchorPoint(engine::Vec2(0, 0.5f));
        dragLine_->setVisible(false);
    }
    return dragLine_;
}

void GameTutorial::showDragLine(const engine::Vec2& from, const engine::Vec2& to) {
    engine::Sprite* line = getDragLine();
    if (line == nullptr) return;
    const engine::Vec2 delta = to - from;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    const float width = line->getContentSize().width;
    line->setScaleX(width > 0 ? length / width : 0);
    line->setPosition(from);
    // Node rotation runs clockwise; the angle of the vector runs counter-clockwise.
    line->setRotation(-std::atan2(delta.y, delta.x) * 180.0f / float(M_PI));
    line->setVisible(true);
}

void GameTutorial::hideDragLine() {
    if (dragLine_ != nullptr) dragLine_->setVisible(false);
}
