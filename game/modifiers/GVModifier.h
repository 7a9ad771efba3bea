#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/core/GVModifierBase.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVWeak.h"

class GVGameObject;
class GVModifiedTower;
class GVUnit;

// A status effect on one game object, its target: a slow, a stun, poison, a
// shield, a change of data. The modifier registry builds it from a
// description (a map whose "key" names the class) and the target holds it in
// its modifier list and steps it once per fixed step. It lasts for its
// "duration" (0: until removed), may show effect objects on the target, and
// ends either with its end animations (`customRemove`) or at once
// (`remove`).
//
// The target owns the modifier; the modifier reaches it through a plain
// pointer that the target clears when it is destroyed (`detachFromObject`),
// so a modifier can still be taken off a target that left play. The unit,
// tower and source are weak handles. The target holds it as its
// `GVModifierBase`, which keeps the step and the data it reads.
class GVModifier : public GVModifierBase {
public:
    ~GVModifier() override;

    // Virtual operations, in their slot order.
    virtual bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source);
    void update() override {}
    virtual void setLevel(int level);
    void customRemove() override;
    void remove() override;
    virtual void startDuration();
    bool allowsSelection() override { return true; }
    virtual void setupFromData();
    virtual void createFx();
    bool isEnding() const override { return ending; }
    virtual void setEnding(bool value) { ending = value; }
    void moveEffects() override;
    virtual void removeFx();

    // Runs when the modifier is removed from a dead unit.
    void onTargetDeath();
    // Clears the unit, tower and source when they are `object`.
    void forgetObject(GVGameObject* object) override;

    // --- Effect objects ---
    void createAnimationForFx(GVGameObject* object, engine::ValueMap description);
    void startLoop(GVGameObject* object, const std::string& name, float interval,
                   const engine::Value& loopSound);
    void placeEffect(GVGameObject* object);
    void placeEffects() override;
    void playEffectSound(const engine::ValueMap& record, GVGameObject* object);
    void playLoopSound(const engine::ValueMap& record);
    void hideEffects() override;
    void showEffects() override;
    void setEffectsOpacity(float opacity);
    void setEffectsScale(float scale);
    void flipEffects(bool flipped);

    int getLevel() const { return level; }
    bool isDone() const { return done; }
    bool isStopped() const { return stopped; }
    bool isRemoved() const { return removed; }
    float getRemaining() const { return remaining; }
    GVUnit* getUnit() const;
    // The target when it is a tower, as its modifiers see it; null once it
    // has left play.
    GVModifiedTower* getTower() const { return tower ? towerSide : nullptr; }
    GVGameObject* getSource() const { return source.get(); }
    const engine::ValueMap& getDescription() const { return description; }
    const engine::ValueMap& getWorkingData() const { return workingData; }
    const std::vector<GVGameObject*>& getEffects() const { return effects.items(); }
    const std::vector<GVGameObject*>& getFollowers() const { return followers.items(); }
    const std::vector<int>& getLoopSoundIds() const { return loopSoundIds; }

protected:
    GVModifier() : GVModifierBase(this) {}

    // Fields in declaration order; `workingData`, `target`, `stopped`,
    // `tower`, `lastDelta`, `remaining` and `timed` are kept by
    // GVModifierBase.
    bool ending = false;
    engine::ValueMap description;
    GVWeak<GVUnit> unit;
    GVModifiedTower* towerSide = nullptr;  // `tower` as its modifiers see it
    bool done = false;
    int level = 1;
    GVRetainedList<GVGameObject> effects;
    GVRetainedList<GVGameObject> followers;
    bool shaderApplied = false;
    // Every loop sound an effect started; all are stopped at removal.
    std::vector<int> loopSoundIds;
    GVWeak<GVGameObject> source;
    // Set by the first `remove`; a second call does nothing.
    bool removed = false;

private:
    friend class GVWeakBase;
    // The block this modifier's handles share, made on the first handle.
    GVWeakBlock* getWeakBlock();
    GVWeakBlock* weakBlock_ = nullptr;
};
