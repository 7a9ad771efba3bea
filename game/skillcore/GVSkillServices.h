#pragma once

#include <string>
#include <vector>

#include "game/uikit/GVRetainedList.h"


class GVGameObject;

// What skills need of the sound engine. The game installs an adapter over
// its sound engine at start-up; until one is installed skills play nothing.
class GVSkillSoundPlayer {
public:
    virtual ~GVSkillSoundPlayer() = default;
    // Plays a sound by name ("group_" names pick a member of the group);
    // answers the audio id, or -1 when nothing plays.
    virtual int playSound(const std::string& name) = 0;
    // Stops one audio instance; -1 is never passed.
    virtual void stopSound(int audioId) = 0;
    // Stops the level music.
    virtual void stopMusic() = 0;
};

// What skills ask of an owner that is a unit or a tower. The stage installs
// the answers (GVStageServices); until it does, and for owners that are
// neither, the owner counts as a plain game object and every condition on a
// unit owner passes.
class GVSkillOwnerQueries {
public:
    virtual ~GVSkillOwnerQueries() = default;

    virtual bool isUnit(const GVGameObject* object) const = 0;
    virtual bool isTower(const GVGameObject* object) const = 0;

    // Units. `object` is always a unit here.
    // Cleared while an inactivity effect holds the unit out of play.
    virtual bool isActive(const GVGameObject* unit) const = 0;
    // Its path node lies in its path's entry or exit margin.
    virtual bool isInPathMargin(const GVGameObject* unit) const = 0;
    // 1 = walking along a path.
    virtual int getWalkType(const GVGameObject* unit) const = 0;
    virtual bool isMoving(const GVGameObject* unit) const = 0;
    virtual bool isInMelee(const GVGameObject* unit) const = 0;
    virtual int getHealth(const GVGameObject* unit) const = 0;
    virtual int getMaxHealth(const GVGameObject* unit) const = 0;
    // Index of the unit's current path node, and the node count of its path.
    virtual int getPathNodeIndex(const GVGameObject* unit) const = 0;
    virtual int getPathNodeCount(const GVGameObject* unit) const = 0;
    virtual void runLevitate(GVGameObject* unit) = 0;
    virtual void gainExperience(GVGameObject* unit, const std::string& source, float amount) = 0;
    // The tower the unit belongs to, or null.
    virtual GVGameObject* getTower(const GVGameObject* unit) const = 0;

    // Towers: a copy of the tower's units, held while the answer lives.
    virtual GVRetainedList<GVGameObject> getTowerUnits(GVGameObject* tower) const = 0;
};

// Where skills find the two services above. Main thread only; the installer
// keeps ownership and uninstalls (passes null) before destroying its object.
namespace GVSkillServices {
void setSoundPlayer(GVSkillSoundPlayer* player);
GVSkillSoundPlayer* getSoundPlayer();
void setOwnerQueries(GVSkillOwnerQueries* queries);
GVSkillOwnerQueries* getOwnerQueries();
}  // namespace GVSkillServices
