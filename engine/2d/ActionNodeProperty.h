#pragma once

#include <cstdint>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace engine {

// Moves the target by an offset. Moves stack: each update first takes in
// whatever moved the node since the previous update, so several moves at once
// (or game code moving the node) add up instead of overriding each other.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    static MoveBy* create(float duration, const Vec3& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    MoveBy() = default;
    bool initWithDuration(float duration, const Vec3& delta);

    Vec3 positionDelta_;
    Vec3 startPosition_;
    Vec3 previousPosition_;
};

// Moves the target to a position. The path is fixed when the action starts,
// and it stacks like MoveBy: a shift made while it runs carries to its end.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override;  // null: there is no way back to an unknown start
    void startWithTarget(Node* target) override;

protected:
    MoveTo() = default;
    bool initWithDuration(float duration, const Vec3& position);

    Vec3 endPosition_;
};

// A cubic Bezier curve, relative to where the move starts (which is (0, 0)).
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

// Moves the target along a Bezier curve relative to its start. Stacks like
// MoveBy.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    BezierBy() = default;

    BezierConfig config_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

// Turns the target to an angle, in degrees, the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    RotateTo() = default;

    // X and Y parts of the rotation about Z.
    float dstAngleX_ = 0.0f;
    float dstAngleY_ = 0.0f;
    float startAngleX_ = 0.0f;
    float startAngleY_ = 0.0f;
    float diffAngleX_ = 0.0f;
    float diffAngleY_ = 0.0f;
};

// Turns the target by an angle, in degrees; whole turns are kept.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    static RotateBy* create(float duration, float angleX, float angleY);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    RotateBy() = default;

    float deltaAngleX_ = 0.0f;
    float deltaAngleY_ = 0.0f;
    float startAngleX_ = 0.0f;
    float startAngleY_ = 0.0f;
};

// Scales the target to a scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    // Z goes to 1.
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ScaleTo() = default;
    bool initWithDuration(float duration, float scaleX, float scaleY, float scaleZ);

    float startScaleX_ = 0.0f;
    float startScaleY_ = 0.0f;
    float startScaleZ_ = 0.0f;
    float endScaleX_ = 0.0f;
    float endScaleY_ = 0.0f;
    float endScaleZ_ = 0.0f;
    float deltaX_ = 0.0f;
    float deltaY_ = 0.0f;
    float deltaZ_ = 0.0f;
};

// Multiplies the target's scale by a factor.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
};

// Takes the target's opacity to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    FadeTo() = default;
    bool initWithDuration(float duration, uint8_t opacity);

    // A reversed fade heads back to where the fade it came from started.
    friend class FadeIn;
    friend class FadeOut;

    uint8_t toOpacity_ = 0;
    uint8_t fromOpacity_ = 0;
};

// Fades the target in to full opacity. Reversed, it fades back out to the
// opacity the node had when this fade started.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    ~FadeIn() override;

    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // a FadeOut
    void startWithTarget(Node* target) override;

    // The fade this one was made from by `reverse`; retained, so that it lives
    // as long as this one reads it.
    void setReverseAction(FadeTo* action);

protected:
    FadeIn() = default;

private:
    FadeTo* reverseAction_ = nullptr;
};

// Fades the target out to transparent. Reversed, it fades back in to the
// opacity the node had when this fade started.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    ~FadeOut() override;

    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a FadeIn
    void startWithTarget(Node* target) override;

    void setReverseAction(FadeTo* action);

protected:
    FadeOut() = default;

private:
    FadeTo* reverseAction_ = nullptr;
};

// Takes the target's colour to a value.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    TintTo* clone() const override;
    TintTo* reverse() const override;  // null
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    TintTo() = default;

    Color3B to_;
    Color3B from_;
};

}  // namespace engine
