#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "game/uikit/GVRetainedList.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTowerDoor.h"

// "door": the tower's units leave it through a door. Soldiers coming back
// to play wait in the queue; when the cooldown allows and someone waits (or
// an opening was requested) the tower plays "animation_open", lets every
// queued unit out, stays open for "open_door_time" seconds (0.5 when
// absent), plays "animation_close" and finishes.
class GVSkillTowerDoor : public GVSkill, public GVTowerDoor {
public:
    static GVSkillTowerDoor* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillTowerDoor() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    // With nobody waiting and no request, only the cooldown restarts: the
    // door is polled again after every cooldown without animating.
    void start() override;
    void finish() override;
    // A queued unit that leaves the game leaves the queue.
    void removeTarget(GVGameObject* object) override;

    virtual bool isOpenRequested() const { return openRequested; }
    void setOpenRequested(bool value) override { openRequested = value; }

    void queueUnit(GVUnit* unit) override;
    // Every queued unit comes back to play, in queue order; the queue is
    // emptied.
    void releaseQueuedUnits();
    const std::vector<GVUnit*>& getQueuedUnits() const { return queuedUnits.items(); }
    float getOpenDoorTime() const { return openDoorTime; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    // The queued units are kept by pointer.
    GVSkillTowerDoor() { holdObjectsByPointer(); }

private:
    // 0 closed. While 1 the per-step update lets queued units out at once;
    // nothing sets it today, the opening sequence does the work.
    int doorState = 0;
    GVRetainedList<GVUnit> queuedUnits;
    float openDoorTime = 0.5f;
    bool openRequested = false;
};
