#pragma once

#include <vector>

#include "game/core/GVWeak.h"
#include "game/objects/GVCommonObject.h"

namespace engine {
class Node;
}

// Places one "object" at each of its "positions", then, burst after burst,
// makes between "min_objects" and "max_objects" distinct ones of them react
// as if touched, "delay" seconds apart, with a random pause between
// "min_cooldown" and "max_cooldown" (or "cooldown") after each burst.
// Objects that left the stage are passed over.
class GVCOMultipleObjectsController : public GVCommonObject {
public:
    static GVCOMultipleObjectsController* create(engine::ValueMap record,
                                                 const engine::Vec2& position, GVTarget* target,
                                                 GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void fireBurst();

    int getMinObjects() const { return minObjects_; }
    int getMaxObjects() const { return maxObjects_; }
    // The objects placed, in the order of "positions"; null for one gone.
    std::vector<GVGameObject*> getObjects() const;

protected:
    GVCOMultipleObjectsController() = default;
    friend class GVCommonObject;

private:
    float pause() const;
    void playEventOf(const GVWeak<GVGameObject>& object);

    float minCooldown_ = 0.0f;
    float maxCooldown_ = 0.0f;
    int minObjects_ = 1;
    int maxObjects_ = 0;
    float stepDelay_ = 0.0f;
    std::vector<GVWeak<GVGameObject>> objects_;
};

// A number drawn with one digit sprite per character ("asset" + character +
// ".png"), "xOffset" apart, maybe after one more sprite ("prev_asset"): it
// pops from scale 0.3, rises a little, fades and leaves after 0.9 s.
class GVCONumbers : public GVCommonObject {
public:
    static GVCONumbers* create(engine::ValueMap record, const engine::Vec2& position,
                               GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void buildDigits();

    engine::Node* getDigits() const { return digits_; }

protected:
    GVCONumbers() = default;
    friend class GVCommonObject;

private:
    engine::Node* digits_ = nullptr;  // a child
};
