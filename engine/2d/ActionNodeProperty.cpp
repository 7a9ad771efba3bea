/*
 * Animates a node's position, rotation, scale, opacity and colour by interpolating from a state
 * read off the node towards an end state. The create functions store the duration and the end
 * values and return autoreleased actions. startWithTarget then reads the node's current state and
 * works out any differences, and update turns a time fraction into property values, so a start has
 * to come before the updates. Moves and Bezier curves absorb outside changes on each update, while
 * rotations, scales, fades and tints write values computed from the recorded start alone. Without
 * a target the updates do nothing.
 */
#include "engine/2d/ActionNodeProperty.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Node.h"

namespace engine {

namespace {

// Leaves the new action's reference to the autorelease pool, so a caller that wants to keep the
// action must retain it.
template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Brings a start angle into (-360, 360) and picks the shorter way to `dst`.
void shortestTurn(float dst, float& start, float& diff) {
    // fmod keeps the sign of its first argument, so 725 becomes 5 and -30 stays -30.
    start = start > 0.0f ? std::fmod(start, 360.0f) : std::fmod(start, -360.0f);
    diff = dst - start;
    // A single full-turn correction is enough while the difference lies within 540 degrees of
    // zero. From 350 to 10 it is -340, which becomes 20, so the node turns on to 370 instead of
    // sweeping back.
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
}

// from + (to - from) * t, truncated toward zero. An easing curve can take t
// outside [0, 1]; the value then stops at the ends of the byte range instead of
// wrapping round.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    const float value =
        static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // The clamp has to come before the cast, because converting a float outside the range of
    // uint8_t is undefined. From 0 to 255 at t = 1.1 the value is 280.5, cut to 280 and then held
    // at 255.
    return static_cast<uint8_t>(std::clamp(std::trunc(value), 0.0f, 255.0f));
}

}  // namespace

// ---------------------------------------------------------------------------
// MoveBy

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    // Z is an offset here, so 0 adds no depth change of its own.
    return create(duration, Vec3(delta.x, delta.y, 0.0f));
}

MoveBy* MoveBy::create(float duration, const Vec3& delta) {
    auto* move = new MoveBy();
    move->initWithDuration(duration, delta);
    return autoreleased(move);
}

bool MoveBy::initWithDuration(float duration, const Vec3& delta) {
    ActionInterval::initWithDuration(duration);
    positionDelta_ = delta;
    return true;
}

MoveBy* MoveBy::clone() const {
    return create(duration_, positionDelta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, -positionDelta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both positions start out equal, so the first update sees a shift only if something moved the
    // node after this point.
    if (target) previousPosition_ = startPosition_ = target->getPosition3D();
}

void MoveBy::update(float time) {
    if (!target_) return;
    // Take in whatever moved the node since the last update.
    const Vec3 current = target_->getPosition3D();
    // The difference between where the node is and where this action last put it belongs to
    // someone else, so it is added to the start. With start 10, delta 100 and time 0.5 the node is
    // put at 60; if it is then pushed to 65, the start becomes 15 and time 0.6 gives 75.
    startPosition_ = startPosition_ + (current - previousPosition_);
    const Vec3 next = startPosition_ + positionDelta_ * time;
    target_->setPosition3D(next);
    // Has to hold exactly what was written, or the next update would take this action's own step
    // for an outside shift.
    previousPosition_ = next;
}

// ---------------------------------------------------------------------------
// MoveTo

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    // Z is an end value here, unlike in MoveBy, so the 2D form also takes the node's z to 0.
    return create(duration, Vec3(position.x, position.y, 0.0f));
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    auto* move = new MoveTo();
    move->initWithDuration(duration, position);
    return autoreleased(move);
}

bool MoveTo::initWithDuration(float duration, const Vec3& position) {
    ActionInterval::initWithDuration(duration);
    endPosition_ = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return create(duration_, endPosition_);
}

MoveTo* MoveTo::reverse() const {
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Turns the end position into an offset, after which the inherited update does the rest. The
    // offset is worked out again on each start, so a restarted action heads for the same end
    // position from wherever the node is by then.
    if (target) positionDelta_ = endPosition_ - target->getPosition3D();
}

// ---------------------------------------------------------------------------
// BezierBy

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* bezier = new BezierBy();
    bezier->initWithDuration(duration);
    bezier->config_ = config;
    return autoreleased(bezier);
}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

BezierBy* BezierBy::reverse() const {
    // The same curve walked backwards, relative to its far end.
    BezierConfig reversed;
    // Subtracting the old end from each point makes that end the new origin, and the control
    // points swap because the curve is met from the other side. With end (100, 0) and controls
    // (20, 50) and (80, 50), the result is end (-100, 0) and controls (-20, 50) and (-80, 50).
    reversed.endPosition = -config_.endPosition;
    reversed.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    reversed.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    return create(duration_, reversed);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) previousPosition_ = startPosition_ = target->getPosition();
}

void BezierBy::update(float time) {
    if (!target_) return;
    // Cubic Bernstein weights. The weight of the first point, u cubed, is left out because that
    // point is (0, 0). At time 0.5 the others are 0.375, 0.375 and 0.125; at time 1 only d is
    // left, so the offset is exactly the end position.
    const float u = 1.0f - time;
    const float b = 3.0f * time * u * u;
    const float c = 3.0f * time * time * u;
    const float d = time * time * time;
    const Vec2 offset =
        config_.controlPoint1 * b + config_.controlPoint2 * c + config_.endPosition * d;

    const Vec2 current = target_->getPosition();
    // Same bookkeeping as in MoveBy::update, in two dimensions: outside shifts move the whole
    // curve along with its start.
    startPosition_ += current - previousPosition_;
    const Vec2 next = startPosition_ + offset;
    target_->setPosition(next);
    previousPosition_ = next;
}

// ---------------------------------------------------------------------------
// RotateTo

RotateTo* RotateTo::create(float duration, float angle) {
    auto* rotate = new RotateTo();
    rotate->initWithDuration(duration);
    rotate->dstAngleX_ = rotate->dstAngleY_ = angle;
    return autoreleased(rotate);
}

RotateTo* RotateTo::clone() const {
    // Built by hand because create takes one angle for both parts, while a copy has to carry each
    // part separately.
    auto* rotate = new RotateTo();
    rotate->initWithDuration(duration_);
    rotate->dstAngleX_ = dstAngleX_;
    rotate->dstAngleY_ = dstAngleY_;
    return autoreleased(rotate);
}

RotateTo* RotateTo::reverse() const {
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // The start angles are read raw and then wrapped in place by shortestTurn, so a node at 725 is
    // written as 5 plus its share of the turn from the first update on.
    startAngleX_ = target->getRotationSkewX();
    startAngleY_ = target->getRotationSkewY();
    shortestTurn(dstAngleX_, startAngleX_, diffAngleX_);
    shortestTurn(dstAngleY_, startAngleY_, diffAngleY_);
}

void RotateTo::update(float time) {
    if (!target_) return;
    target_->setRotationSkewX(startAngleX_ + diffAngleX_ * time);
    target_->setRotationSkewY(startAngleY_ + diffAngleY_ * time);
}

// ---------------------------------------------------------------------------
// RotateBy

RotateBy* RotateBy::create(float duration, float angle) {
    return create(duration, angle, angle);
}

RotateBy* RotateBy::create(float duration, float angleX, float angleY) {
    auto* rotate = new RotateBy();
    rotate->initWithDuration(duration);
    rotate->deltaAngleX_ = angleX;
    rotate->deltaAngleY_ = angleY;
    return autoreleased(rotate);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, deltaAngleX_, deltaAngleY_);
}

RotateBy* RotateBy::reverse() const {
    // Only the angles change sign; the start is read afresh when the reversed action itself
    // starts.
    return create(duration_, -deltaAngleX_, -deltaAngleY_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // No wrapping here, unlike in RotateTo: a turn of 720 from 350 runs all the way to 1070.
    startAngleX_ = target->getRotationSkewX();
    startAngleY_ = target->getRotationSkewY();
}

void RotateBy::update(float time) {
    if (!target_) return;
    target_->setRotationSkewX(startAngleX_ + deltaAngleX_ * time);
    target_->setRotationSkewY(startAngleY_ + deltaAngleY_ * time);
}

// ---------------------------------------------------------------------------
// ScaleTo

ScaleTo* ScaleTo::create(float duration, float scale) {
    auto* scaleTo = new ScaleTo();
    // The uniform form scales z as well, whereas the two-factor form below sets it to 1.
    scaleTo->initWithDuration(duration, scale, scale, scale);
    return autoreleased(scaleTo);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* scaleTo = new ScaleTo();
    scaleTo->initWithDuration(duration, scaleX, scaleY, 1.0f);
    return autoreleased(scaleTo);
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY, float scaleZ) {
    ActionInterval::initWithDuration(duration);
    endScaleX_ = scaleX;
    endScaleY_ = scaleY;
    endScaleZ_ = scaleZ;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    // Goes through initWithDuration because neither create overload can pass on a separate z
    // value.
    auto* scaleTo = new ScaleTo();
    scaleTo->initWithDuration(duration_, endScaleX_, endScaleY_, endScaleZ_);
    return autoreleased(scaleTo);
}

ScaleTo* ScaleTo::reverse() const {
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startScaleX_ = target->getScaleX();
    startScaleY_ = target->getScaleY();
    startScaleZ_ = target->getScaleZ();
    // The update works from start and delta alone, which lets ScaleBy reuse it by replacing just
    // the deltas.
    deltaX_ = endScaleX_ - startScaleX_;
    deltaY_ = endScaleY_ - startScaleY_;
    deltaZ_ = endScaleZ_ - startScaleZ_;
}

void ScaleTo::update(float time) {
    if (!target_) return;
    target_->setScaleX(startScaleX_ + deltaX_ * time);
    target_->setScaleY(startScaleY_ + deltaY_ * time);
    target_->setScaleZ(startScaleZ_ + deltaZ_ * time);
}

// ---------------------------------------------------------------------------
// ScaleBy

ScaleBy* ScaleBy::create(float duration, float factor) {
    auto* scaleBy = new ScaleBy();
    scaleBy->initWithDuration(duration, factor, factor, factor);
    return autoreleased(scaleBy);
}

ScaleBy* ScaleBy::clone() const {
    auto* scaleBy = new ScaleBy();
    scaleBy->initWithDuration(duration_, endScaleX_, endScaleY_, endScaleZ_);
    return autoreleased(scaleBy);
}

ScaleBy* ScaleBy::reverse() const {
    auto* scaleBy = new ScaleBy();
    // The inverse of a multiplication is the reciprocal factor: a factor of 4 takes a scale of 2
    // to 8, and 0.25 takes it back to 2.
    scaleBy->initWithDuration(duration_, 1.0f / endScaleX_, 1.0f / endScaleY_, 1.0f / endScaleZ_);
    return autoreleased(scaleBy);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    if (!target) return;
    // In this class the end fields hold factors, not final scales, so the deltas set by
    // ScaleTo::startWithTarget are overwritten and this has to run after it. A start of 2 with
    // factor 3 gives a delta of 4 and ends at 6.
    deltaX_ = startScaleX_ * endScaleX_ - startScaleX_;
    deltaY_ = startScaleY_ * endScaleY_ - startScaleY_;
    deltaZ_ = startScaleZ_ * endScaleZ_ - startScaleZ_;
}

// ---------------------------------------------------------------------------
// FadeTo

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* fade = new FadeTo();
    fade->initWithDuration(duration, opacity);
    return autoreleased(fade);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    toOpacity_ = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return create(duration_, toOpacity_);
}

FadeTo* FadeTo::reverse() const {
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Besides being the start of the interpolation, this value is what a fade made by
    // FadeIn::reverse or FadeOut::reverse later reads as its destination.
    if (target) fromOpacity_ = target->getOpacity();
}

void FadeTo::update(float time) {
    if (target_) target_->setOpacity(lerpByte(fromOpacity_, toOpacity_, time));
}

// ---------------------------------------------------------------------------
// FadeIn

FadeIn* FadeIn::create(float duration) {
    auto* fade = new FadeIn();
    fade->initWithDuration(duration, 255);
    return autoreleased(fade);
}

FadeIn::~FadeIn() {
    safeRelease(reverseAction_);
}

void FadeIn::setReverseAction(FadeTo* action) {
    // Retaining before releasing keeps the action alive when it is the one already held.
    safeRetain(action);
    safeRelease(reverseAction_);
    reverseAction_ = action;
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeTo* FadeIn::reverse() const {
    FadeOut* fade = FadeOut::create(duration_);
    // The cast is needed because the new fade retains this one, which changes its reference count.
    // The link runs one way, from the reversed fade to its source, so the two do not keep each
    // other alive.
    fade->setReverseAction(const_cast<FadeIn*>(this));
    return fade;
}

void FadeIn::startWithTarget(Node* target) {
    // The source fade's opening opacity is read at this start, not when reverse was called, so a
    // reversed fade can be built in advance as long as its source starts first.
    toOpacity_ = reverseAction_ ? reverseAction_->fromOpacity_ : 255;
    FadeTo::startWithTarget(target);
}

// ---------------------------------------------------------------------------
// FadeOut

FadeOut* FadeOut::create(float duration) {
    auto* fade = new FadeOut();
    fade->initWithDuration(duration, 0);
    return autoreleased(fade);
}

FadeOut::~FadeOut() {
    safeRelease(reverseAction_);
}

void FadeOut::setReverseAction(FadeTo* action) {
    // The same order as in FadeIn::setReverseAction, for the same reason.
    safeRetain(action);
    safeRelease(reverseAction_);
    reverseAction_ = action;
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

FadeTo* FadeOut::reverse() const {
    FadeIn* fade = FadeIn::create(duration_);
    fade->setReverseAction(const_cast<FadeOut*>(this));
    return fade;
}

void FadeOut::startWithTarget(Node* target) {
    // If the source FadeIn began at opacity 80, this fade ends at 80 instead of 0.
    toOpacity_ = reverseAction_ ? reverseAction_->fromOpacity_ : 0;
    FadeTo::startWithTarget(target);
}

// ---------------------------------------------------------------------------
// TintTo

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* tint = new TintTo();
    tint->initWithDuration(duration);
    tint->to_ = Color3B(red, green, blue);
    return autoreleased(tint);
}

TintTo* TintTo::clone() const {
    return create(duration_, to_.r, to_.g, to_.b);
}

TintTo* TintTo::reverse() const {
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getColor();
}

void TintTo::update(float time) {
    if (!target_) return;
    // Each channel is interpolated and truncated separately: red going from 255 to 0 is 127 at
    // time 0.5.
    target_->setColor(Color3B(lerpByte(from_.r, to_.r, time), lerpByte(from_.g, to_.g, time),
                              lerpByte(from_.b, to_.b, time)));
}

}  // namespace engine
