#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/gameplay/GVWeak.h"

class GVGameObject;

// The movement component of a game object: how it takes one step toward a
// point and when it has arrived. The base moves nothing.
class GVMovement : public engine::Ref {
public:
    // Moves the owner one step toward `target`.
    virtual void step(const engine::Vec2& /*target*/) {}
    // Whether the owner has reached `target`; with `snap` a movement that
    // answers true places the owner exactly on it.
    virtual bool hasReached(bool /*snap*/, const engine::Vec2& /*target*/) { return false; }
    // Whether the owner stands where its movement wants it.
    virtual bool isSettled() { return true; }

    GVGameObject* getOwner() const { return owner_.get(); }

protected:
    GVMovement() = default;
    virtual bool init(GVGameObject* owner, const engine::ValueMap& record);

    GVWeak<GVGameObject> owner_;
    engine::ValueMap record_;
};

// Walks straight toward the point at the owner's effective speed, one fixed
// step of the simulation per call.
class GVMovementInLine : public GVMovement {
public:
    static GVMovementInLine* create(GVGameObject* owner, const engine::ValueMap& record);

    void step(const engine::Vec2& target) override;
    bool hasReached(bool snap, const engine::Vec2& target) override;
    bool isSettled() override;
};

// Makes movement components from a record's "key".
class GVMovementFactory {
public:
    static GVMovementFactory* getInstance();
    // An autoreleased movement for `owner`, or null for a key it does not
    // know.
    GVMovement* createMovement(GVGameObject* owner, const engine::ValueMap& record);
};
