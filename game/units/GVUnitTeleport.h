#pragma once

#include <string>

#include "game/core/GVGameObject.h"
#include "game/core/GVWeak.h"
#include "game/units/GVUnit.h"

// A short-lived, invisible object that carries one unit to another place
// with a small show: the unit leaves play, effects appear, it vanishes, is
// moved, effects appear at the new place, it shows itself again, comes back
// into play, receives the configured status effects and
// "gv_event_on_teleport_end" is posted; then the object removes itself.
// Everything is timed by one action sequence run on this object, so it must
// be added to the scene graph (under the unit or a portal) to play.
//
// The unit is followed by a weak handle: when it leaves the game during the
// show (the level ends, a stage object removes it), the show stops at its
// next step and the object removes itself without touching the unit again.
// Only while the unit's own vanishing or arrival step plays does the show
// keep a reference to it.
class GVUnitTeleport : public GVGameObject {
public:
    // Null (the unit untouched) when the object cannot be set up.
    static GVUnitTeleport* create(GVUnit* unit, const engine::ValueMap& configuration);

    virtual bool init(GVUnit* unit, const engine::ValueMap& configuration);

    // Steps of the sequence.
    void playStartSound(GVUnit* unit, const engine::ValueMap& sound);
    void spawnEffects(GVUnit* unit, const std::string& subtype, const std::string& phase);
    void moveUnit(GVUnit* unit);
    void applyModifiers(GVUnit* unit);

    // The unit still being carried; null once it has left the game.
    GVUnit* getUnit() const { return unit_.get(); }

protected:
    GVUnitTeleport() = default;

private:
    // The show is over (or the unit is gone): the object leaves.
    void finish();

    GVWeak<GVUnit> unit_;
    engine::Value modifiers_;
};
