#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVWeak.h"
#include "game/skills/unit/GVSkillUnitPet.h"
#include "game/uikit/GVRetained.h"

class GVSkillUnitAttackFollowing;
class GVTarget;

// A pet skill whose pets are drones: they hover in a ring around the owner,
// are handed the enemies in range so that they spread over them (the
// least-attacked enemy first), and come back into the ring when their
// target is gone. A new set is made only once every drone is gone.
//
// The assignments are kept in the order they were made, so that the drones
// are released (and the ring redrawn) in the same order on every run.
class GVSkillUnitPetDrons : public GVSkillUnitPet {
public:
    static GVSkillUnitPetDrons* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillUnitPetDrons() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void update(float dt) override;
    bool canStart() override;
    void start() override;
    bool isValidTarget(GVUnit* unit) override;
    bool getSearchArea(engine::Vec2& centre, float& range) override;
    void loadLevelValues() override;
    void removeTarget(GVGameObject* object) override;
    // The ring around (x, y + the owner's height); only idle drones go.
    void arrangePets(float x, float y) override;
    void createPets() override;

    virtual GVRetainedList<GVGameObject> getStoredTargets() const;
    virtual void setStoredTargets(const std::vector<GVGameObject*>& objects);

    // The ring around the owner's rally point.
    void arrangeAtOwnerRally();
    // The target the drone was sent after, or null.
    GVTarget* getAssignment(const GVUnit* drone) const;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPetDrons() = default;

    struct Assignment {
        const GVUnit* key;     // identity only
        GVWeak<GVUnit> drone;  // null once it left play
        GVRetained<GVTarget> target;
    };

    // One drone of a "drons" entry at the owner's position plus `offset`.
    void spawnDron(const engine::ValueMap& entry, const engine::Vec2& offset);
    void releaseInvalidAssignments();
    // True when an assignment's drone has left or may take another target.
    bool wouldRelease(const Assignment& entry);
    // True when nothing this step's search finds could reach a drone: none
    // is free, none is about to be, and the search draws no random numbers.
    bool searchIsUnseen(const GVUnit* unit);
    void assignTargets();
    // The targets of the last search, in search order.
    std::vector<GVTarget*> currentTargets() const;
    void dropAssignment(const GVUnit* drone);

    GVRetainedList<GVGameObject> storedTargets;
    std::vector<Assignment> assignments;
};
