#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/gameplay/GVWeak.h"

namespace engine {
class Sprite;
}
class GVGameObject;

// A status effect on a game object (stun, slow, poison, shield, silence...).
// The object holds it in its modifier list and ticks it every fixed step.
// The object it is on is reached through a plain pointer that the object
// clears when it dies (`detachFromObject`), so a modifier can still be taken
// off an object that has left the game; its source, target and linked
// object are weak handles.
class GVModifier : public engine::Ref {
public:
    ~GVModifier() override;

    // Reads "id", "key", "duration" (seconds; absent or 0: no duration).
    virtual bool init(const engine::ValueMap& data, GVGameObject* source);

    // Puts the modifier on `object` (the object takes a reference) and runs
    // its apply step.
    void applyTo(GVGameObject* object);

    // Per-step work: nothing once ending; counts the duration down when it
    // has one and runs the update, or the end-of-effect step once the time
    // is used up.
    void step(float dt);
    // Ends the effect and takes the modifier off its object.
    virtual void remove();
    // The end-of-effect step; sets the ending flag.
    virtual void customRemove();
    // A tap on the object; false keeps the object from reacting.
    virtual bool onTouch() { return true; }

    void showEffects();
    void hideEffects();
    void refreshEffects();
    // The sprite becomes an effect sprite of the modifier (a child of its
    // object, placed by `refreshEffects`).
    void addEffectSprite(engine::Sprite* sprite);

    // Clears the source, target and linked object when they are `object`.
    void forget(GVGameObject* object);

    const std::string& getId() const { return id_; }
    const std::string& getKey() const { return key_; }
    bool isEnding() const { return ending_; }
    float getRemaining() const { return remaining_; }
    GVGameObject* getObject() const { return object_; }
    // The object is being destroyed: the modifier no longer reaches it.
    void detachFromObject() { object_ = nullptr; }
    GVGameObject* getSource() const { return source_.get(); }
    GVGameObject* getTarget() const { return target_.get(); }
    void setTarget(GVGameObject* target) { target_ = target; }
    GVGameObject* getLinkedObject() const { return linked_.get(); }
    void setLinkedObject(GVGameObject* linked) { linked_ = linked; }
    const std::vector<engine::Sprite*>& getEffectSprites() const { return effects_; }

protected:
    GVModifier() = default;

    // Hooks of the effect kinds.
    virtual void onApply() {}
    virtual void onUpdate(float /*dt*/) {}
    // Undoes the effect; runs once, from the end step or the removal.
    virtual void onEnd() {}

    engine::ValueMap data_;
    std::string id_;
    std::string key_;
    float duration_ = 0.0f;
    float remaining_ = 0.0f;
    float dt_ = 0.0f;
    bool ending_ = false;
    bool ended_ = false;
    bool removed_ = false;
    GVGameObject* object_ = nullptr;  // holds this modifier
    GVWeak<GVGameObject> source_;
    GVWeak<GVGameObject> target_;
    GVWeak<GVGameObject> linked_;
    std::vector<engine::Sprite*> effects_;  // retained

private:
    void endOnce();
};
