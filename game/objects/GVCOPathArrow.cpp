/*
 * Moves one arrow along a list of points in an endless round. show() starts the motion and fades
 * the arrow in; hide() fades it out and then puts it back at its start. In between, update()
 * steers towards points_[currentNode_], advances that index on arrival and asks the illegal test
 * whether the arrow may be seen.
 */
#include "game/objects/GVCOPathArrow.h"

#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "game/core/GVMovement.h"

namespace {

constexpr float kArrowSpeed = 45.0f;
constexpr float kShownOpacity = 130.0f;
constexpr float kFade = 0.1f;
constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

GVCOPathArrow* GVCOPathArrow::create(engine::ValueMap record, const engine::Vec2& position,
                                     GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOPathArrow>(record, position, target, source);
}

bool GVCOPathArrow::init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
                         GVGameObject* sourceObject) {
    if (!GVCommonObject::init(record, position, target, sourceObject)) return false;
    setMovement(GVMovementFactory::getInstance()->createMovement(
        this, engine::ValueMap{{"key", engine::Value("in_line")}}));
    setWalkSpeed(kArrowSpeed);
    setSpriteFrame("waveflag_path_arrow.png");
    moving_ = false;
    setOpacity(0);
    setVisible(false);
    return true;
}

// Changes only the indices; the arrow itself is moved there by resetToStart. A start node of 2
// makes node 3 the first one to head for.
void GVCOPathArrow::setStartNode(int node) {
    startNode_ = node;
    currentNode_ = node + 1;
}

void GVCOPathArrow::show() {
    // A hide still fading would otherwise stop and hide the arrow once its
    // fade ends, while its path is shown again.
    stopAllActions();
    moving_ = true;
    setVisible(true);
    runAction(engine::FadeTo::create(kFade, static_cast<uint8_t>(kShownOpacity)));
}

// The arrow keeps gliding during the fade, as moving_ is cleared only by the reset at the end. By
// then its opacity is 0, so the jump back is not seen.
void GVCOPathArrow::hide() {
    runAction(engine::Sequence::create(engine::FadeOut::create(kFade), engine::Hide::create(),
                                       engine::CallFunc::create([this] { resetToStart(); })));
}

// A start node outside the points leaves the position alone, but the index and the motion are
// still reset.
void GVCOPathArrow::resetToStart() {
    if (startNode_ >= 0 && static_cast<size_t>(startNode_) < points_.size()) {
        setPosition(points_[static_cast<size_t>(startNode_)]);
    }
    currentNode_ = startNode_ + 1;
    moving_ = false;
}

void GVCOPathArrow::update(float dt) {
    if (!moving_ || points_.empty()) return;
    // A start on the last of 5 points gives index 5, which wraps to 0 here.
    if (currentNode_ < 0 || static_cast<size_t>(currentNode_) >= points_.size()) currentNode_ = 0;
    setDeltaTime(dt);
    const engine::Vec2 target = points_[static_cast<size_t>(currentNode_)];
    engine::Vec2 direction = target - getPosition();
    // Exactly on the target there is no direction, so the last rotation is kept.
    if (direction.length() > 0.0f) {
        direction.normalize();
        // Heading left gives 0 degrees, up gives 90 and right gives 180.
        setRotation(180.0f - std::atan2(direction.y, direction.x) * kDegreesPerRadian);
    }
    moveStep(target);
    if (hasReachedPoint(target)) {
        if (static_cast<size_t>(currentNode_ + 1) < points_.size()) {
            ++currentNode_;
        } else {
            // Past the exit: round to the entrance again.
            setPosition(points_.front());
            currentNode_ = 1;
        }
    }
    // Tested with the node now headed for. A hidden arrow goes on moving, so it reappears further
    // along the path.
    setVisible(!(illegalTest_ && illegalTest_(path_, currentNode_)));
}
