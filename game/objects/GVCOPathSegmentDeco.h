#pragma once

#include "game/level/GVPathSegmentDecoration.h"
#include "game/objects/GVCommonObject.h"

// A stage prop tied to a stretch of path, found by its node "name": the
// stretch turns it on when its first unit enters and off when the last one
// leaves.
class GVCOPathSegmentDeco : public GVCommonObject, public GVPathSegmentDecoration {
public:
    using GVCommonObject::activate;

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    virtual void turnOn() {}
    virtual void turnOff() {}

    void activate() override { turnOn(); }
    void deactivate() override { turnOff(); }

protected:
    GVCOPathSegmentDeco() = default;
    friend class GVCommonObject;
};

// Loops "idle" while off and "animation_name" while on.
class GVCOPathSegmentDecoAnim : public GVCOPathSegmentDeco {
public:
    static GVCOPathSegmentDecoAnim* create(engine::ValueMap record, const engine::Vec2& position,
                                           GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void turnOn() override;
    void turnOff() override;

protected:
    GVCOPathSegmentDecoAnim() = default;
    friend class GVCommonObject;

private:
    // False when the body has no such animation; what runs is left as is.
    bool loop(const std::string& name);
};

// Hidden while off; while on, visible with its opacity going from
// "fade_min" to "fade_max" and back, "fade_time" each way. Turned off, it
// fades out over "fade_time" and hides.
class GVCOPathSegmentDecoGlow : public GVCOPathSegmentDeco {
public:
    static GVCOPathSegmentDecoGlow* create(engine::ValueMap record, const engine::Vec2& position,
                                           GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void turnOn() override;
    void turnOff() override;

protected:
    GVCOPathSegmentDecoGlow() = default;
    friend class GVCommonObject;
};
