#pragma once

#include "engine/base/Value.h"

// The chests a won stage granted travel with the player to the campaign map,
// where they are opened on screen one after another. They are already paid
// into the collection and the currencies when the stage ends; this only
// carries what to show.
namespace stage_chests {

// Adds the chest results of a won stage to those waiting for the map.
void queue(const engine::ValueVector& chests);
// The waiting chest results, oldest first; the queue is left empty.
engine::ValueVector take();
// The reward the rewards menu opens for those chests: one chest as it is,
// several as a pack opened in turn whose recap shows their totals. Empty
// when there is no chest.
engine::ValueMap toReward(const engine::ValueVector& chests);

}  // namespace stage_chests
