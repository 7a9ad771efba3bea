#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkill.h"

namespace engine {
class Node;
}

// Aster's bite ("aster_bite"): the flying hero dives from its height onto
// one enemy, bites it and climbs back. A bite kills outright with
// "instakill_chance" (never a boss or a warlord) or deals a random physical
// hit, and may put "modifiers_on_init" on the target for the cast. While
// the body is down, a copy of the hero's shadow stays on the ground where
// the cast began. The cast times itself with actions on the owner and on
// its body, not with the animated skill base.
class GVSkillHeroAsterBite : public GVSkill {
public:
    static GVSkillHeroAsterBite* create(GVGameObject* owner, engine::ValueMap record);

    bool canStart() override;
    void start() override;
    void finish() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;
    void loadLevelValues() override;
    bool onDeath(bool flag) override;
    // A bite cut short (a stun, another cast) puts the hero back as the
    // bite's end would.
    void cancelActiveCustom() override;

    // The hit at the bottom of the dive.
    void bite();
    // True when the bite kills outright.
    bool rollInstakill();
    void spawnBiteFx();
    void applyModifiersOnInit(GVUnit* unit);
    bool canApplyModifiers(GVUnit* unit);

    bool isStarted() const { return started; }
    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }
    float getInstakillChance() const { return instakillChance; }
    const engine::Vec2& getStartPosition() const { return startPosition; }
    GVGameObject* getShadowCopy() const { return shadowCopy.get(); }
    // The node that dives: the skeletal or layered body, else the owner
    // itself (a body of frames is the owner's own sprite).
    engine::Node* getBodyNode() const;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillHeroAsterBite() = default;

    // "modifiers_on_init" with the custom "items" as each one's stats.
    engine::Value modifiersWithItems();
    void removeInitModifiers();
    void dropShadowCopy();
    // Shadow, copy, effects and init modifiers as they were before the cast.
    void restoreLook();

    bool started = false;
    int damageMin = 0;
    int damageMax = 0;
    float instakillChance = 0.0f;
    engine::Vec2 startPosition;
    engine::Vec2 diveOffset;
    // Where the body rests when it does not dive.
    engine::Vec2 bodyRest;
    GVWeak<GVGameObject> shadowCopy;
};
