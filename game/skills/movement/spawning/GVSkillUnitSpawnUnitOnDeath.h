#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/core/GVWeak.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkill.h"

class GVUnit;

// Units of another type left behind when the owner dies: one at the
// owner's place, one on a fixed path place, one some nodes behind the
// owner, or "quantity" around the place of death, "delay_between" apart.
// Until they are out the owner is marked as spawning on death, so the
// stage is not won meanwhile. With "has_respawn" the owner does not die:
// it hides while a substitute fights in its place, and is ready to respawn
// once the substitute leaves.
class GVSkillUnitSpawnUnitOnDeath : public GVSkill {
public:
    static GVSkillUnitSpawnUnitOnDeath* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void execAction() override;
    void loadLevelValues() override;
    // False only with "has_respawn": the owner stays, hidden.
    bool onDeath(bool flag) override;
    void removeTarget(GVGameObject* object) override;

    virtual void spawnNearDeathNode();
    virtual GVUnit* spawnOnCustomPath();
    virtual GVUnit* spawnBehind();

    int getQuantity() const { return quantity; }
    const std::string& getUnitType() const { return unitType; }
    GVUnit* getSubstitute() const { return substitute.get(); }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    // The substitute is known by its address.
    GVSkillUnitSpawnUnitOnDeath() { holdObjectsByPointer(); }

    // The owner's node for the delayed spawns (its linked node).
    engine::Node* spawnNode() const;
    // The owner's death-spawn mark goes once its last spawn is out.
    void finishSpawning();
    // A usable node `nodes` from the death place, on a random lane.
    gvDataPath placeNearDeath(int nodes) const;
    // "damage_finish_spawn" for the new unit's entrance.
    void passEntranceDamage(GVUnit* unit) const;
    GVUnit* spawnAtPathPlace(const gvDataPath& place);
    // "keep_pet": the pets of the dying unit's first pet skill go to the
    // first pet skill of the unit taking its place.
    void handPets(GVUnit* from, GVUnit* to) const;

    int quantity = 0;
    gvDataPath deathLocation;
    std::string unitType;
    bool hasRespawn = false;
    GVWeak<GVUnit> substitute;
    // Which object the substitute was, for telling it apart when it leaves:
    // by then its handle already reads gone. Compared, never dereferenced.
    const GVGameObject* substituteIdentity = nullptr;
    engine::ValueMap spawnSound;
    float delayBetween = 0.25f;
};

// The unit variant with its own distances around the place of death and
// effect objects ("fx") on each unit it spawns.
class GVSkillUnitSpawnUnitOnDeathWithEffect : public GVSkillUnitSpawnUnitOnDeath {
public:
    static GVSkillUnitSpawnUnitOnDeathWithEffect* create(GVGameObject* owner,
                                                         engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void spawnNearDeathNode() override;
    GVUnit* spawnOnCustomPath() override;
    GVUnit* spawnBehind() override;
    void addSpawnFx(GVGameObject* unit);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitSpawnUnitOnDeathWithEffect() = default;

    int minOffset = 5;
    int maxOffset = 7;
    bool randomSign = true;
};
