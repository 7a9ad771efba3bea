#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/gameplay/GVWeak.h"

class GVGameObject;

// A data-driven behaviour of a game object: an attack, an ability, a spawner,
// a passive. The object owns its skills, ticks them every fixed step and
// starts, queues, cancels, silences and levels them; a skill keeps only a
// weak handle to its owner, so a skill that outlives its owner (held by a
// pass) does nothing.
//
// Skill kinds derive from this class and override the hooks at the bottom;
// `GVSkillFactory` builds them from their description by "key".
class GVSkill : public engine::Ref {
public:
    // How the skill takes part in the owner's casts.
    enum Type : int {
        TypePassive = 0,  // no cast of its own; its cancel is its own business
        TypeActive = 1,   // starts a cast when `canStart` answers true
        TypeWaiting = 2,  // ticked, never starts (an alternating skill off turn)
    };

    ~GVSkill() override;

    // Reads the common keys of the description: "id", "key", "level"
    // (default 1; the level at init is also the initial level), "type",
    // "main", "run_on_events", "can_be_canceled", "can_be_silenced" (default
    // true), "can_level_up", "cooldown".
    virtual bool init(GVGameObject* owner, const engine::ValueMap& description);

    // Per-step tick: nothing while the skill is a dummy, not unlocked (level
    // 0), its owner is gone or cannot use skills (unless the skill ignores
    // that); otherwise counts the cooldown down, runs the cast's own update,
    // and, unless it waits its turn or is silenced, starts when it can.
    virtual void update(float dt);

    // Starts a cast: the owner hears of it, stops its actions and makes this
    // its active skill; then the skill's own start work.
    void start();
    // Ends the cast and hands the turn on (queued skills, alternating turns).
    void finish();
    // Answers whether the skill accepted. The active cast refuses when it
    // cannot be cancelled and `force` is false.
    bool cancel(bool force);

    void levelUp();
    virtual void setLevel(int level);
    void silence();
    void unsilence();

    // Runs the skill's action once.
    virtual void execAction() {}
    virtual bool canStart() { return cooldownLeft_ <= 0.0f; }
    // The owner leaves the game.
    virtual void onOwnerRemoved() {}
    // Drops `object` from every target the skill keeps.
    virtual void removeTarget(GVGameObject* object);
    // A touch test hit the owner.
    virtual void onTouch() {}
    // Builds the "add_deco" object once the owner has been placed.
    virtual void addDecoration(float x, float y);

    GVGameObject* getOwner() const { return owner_.get(); }
    const std::string& getId() const { return id_; }
    const std::string& getKey() const { return key_; }
    int getLevel() const { return level_; }
    int getInitialLevel() const { return initialLevel_; }
    int getType() const { return type_; }
    void setType(int type) { type_ = type; }
    bool isSilenced() const { return silenced_; }
    bool canBeCancelled() const { return canBeCancelled_; }
    bool canBeSilenced() const { return canBeSilenced_; }
    float getCooldownLeft() const { return cooldownLeft_; }
    const engine::ValueMap& getData() const { return data_; }
    GVGameObject* getTarget() const { return target_.get(); }
    void setTarget(GVGameObject* target) { target_ = target; }
    void addTarget(GVGameObject* target) { targets_.push_back(target); }
    void addHit(GVGameObject* target) { hits_.push_back(target); }
    // The live entries of the target and hit lists.
    std::vector<GVGameObject*> getTargets() const;
    std::vector<GVGameObject*> getHits() const;

protected:
    GVSkill() = default;

    // Hooks of the skill kinds.
    virtual void onStart() {}
    virtual void customUpdate(float /*dt*/) {}
    // Cancel of a passive skill; answers whether it accepted.
    virtual bool customCancel(bool /*force*/) { return true; }

    void restartCooldown() { cooldownLeft_ = cooldown_; }

    GVWeak<GVGameObject> owner_;
    engine::ValueMap data_;
    std::string id_;
    std::string key_;
    int level_ = 1;
    int initialLevel_ = 1;
    int type_ = TypeActive;
    bool dummy_ = false;
    bool ignoresSkillsDisabled_ = false;
    bool silenced_ = false;
    bool canBeCancelled_ = false;
    bool canBeSilenced_ = true;
    bool canLevelUp_ = true;
    float cooldown_ = 0.0f;
    float cooldownLeft_ = 0.0f;
    GVWeak<GVGameObject> target_;
    std::vector<GVWeak<GVGameObject>> targets_;
    std::vector<GVWeak<GVGameObject>> hits_;
};
