#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVParentFollower.h"
#include "game/uikit/GVRetainedList.h"
#include "game/objects/GVPetAdopter.h"
#include "game/skillcore/GVSkill.h"
#include "game/units/GVPetKeeper.h"

class GVUnit;

// A unit's pets: units of its army that this skill creates from its "pets"
// list, keeps in creation order, keeps at its own level, sends around the
// owner's rally point and, with "destroy_pet_on_death", kills with the
// owner. The owner's pet-skill list holds the skill.
//
// Pets of an owner that walks a path walk beside it, each keeping the
// offset from the owner it was made (or adopted) at; one that fights, casts
// or is held stays where it is until it is free again.
//
// The pets are retained; each pet's "follow" skill points back here, and
// this skill clears those links when it goes, so a pet that outlives its
// owner's skills has no parent rather than a dangling one.
class GVSkillUnitPet : public GVSkill, public GVPetAdopter, public GVPetKeeper {
public:
    static GVSkillUnitPet* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillUnitPet() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void levelUp() override;
    void setLevel(int level) override;
    bool onDeath(bool flag) override;
    // A pet that is dead or out of play leaves the list; a living one stays.
    void removeTarget(GVGameObject* object) override;

    // Sends the pets to points around (x, y).
    void arrangePets(float x, float y) override;
    virtual bool isDestroyPetOnDeath() const { return destroyPetOnDeath; }
    virtual void setDestroyPetOnDeath(bool value) { destroyPetOnDeath = value; }
    // Creates every pet of "pets" and marks the pets created.
    virtual void createPets();
    virtual bool isCreated() const { return created; }
    virtual void setCreated(bool value) { created = value; }

    // The pets in list order, held while the answer lives.
    GVRetainedList<GVUnit> getPets() const;
    const std::vector<GVUnit*>& getPetList() const override { return pets.items(); }
    void addPets(const std::vector<GVUnit*>& units) override;
    void setPetsData(const engine::Value& value);
    // Kills (or, for a pet carried by a twister, removes) every pet and
    // cancels their respawns.
    void killPets();
    // Casting, or the pets already made: starting again would double them.
    bool isRunning() const override;
    void startPets() override { start(); }
    engine::Ref* keeperRef() final { return this; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    // The pets are kept by pointer.
    GVSkillUnitPet() { holdObjectsByPointer(); }

    static void setSkillsLevel(GVUnit* unit, int skillLevel);
    // Every skill of `unit` at `skillLevel`; its "follow" skill, when it has
    // one, gets this skill as its parent.
    void adoptSkills(GVUnit* unit, int skillLevel);
    // Takes `unit` off the list and releases it.
    void dropPet(GVUnit* unit);
    // Waiting to come back: for its tower, or on its own "respawn" skill.
    static bool waitsForRespawn(GVUnit* unit);
    // The unit's respawn wait is cleared and its "respawn" skill silenced.
    static void cancelRespawn(GVUnit* unit);

    bool destroyPetOnDeath = false;
    GVRetainedList<GVUnit> pets;
    bool created = false;
};

// Carried by a pet: links it to the pet skill that made it, lends it the
// parent owner's position for targeting and, when its attack ends, gives it
// its returning movement. It never runs by itself.
class GVSkillUnitFollowParent : public GVSkill, public GVParentFollower {
public:
    static GVSkillUnitFollowParent* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void update(float) override {}

    virtual bool isReturning() const { return returning; }
    virtual void setReturning(bool value) { returning = value; }
    virtual GVSkillUnitPet* getParent() const { return parent; }
    virtual void setParent(GVSkillUnitPet* skill) { parent = skill; }

    // Switches the pet to "move_type_returning", when the record has one.
    void startReturning();
    // The owner of the parent skill, or null.
    GVGameObject* getParentOwner() const;
    // The target position and the anchor point the pet reports.
    engine::Vec2 getFloorPosition() const final;
    engine::Vec2 getAnchorPosition() const;
    // A free-standing pet reports where its parent stands.
    bool getFollowAnchor(engine::Vec2& point) const override {
        point = getAnchorPosition();
        return true;
    }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitFollowParent() = default;

    bool returning = false;
    GVSkillUnitPet* parent = nullptr;  // clears this link when it goes
};
