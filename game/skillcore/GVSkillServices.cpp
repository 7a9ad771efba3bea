/*
 * Keeps the two installed services in plain pointers that start null, so callers test what a
 * getter returns; a setter replaces the earlier pointer.
 */
#include "game/skillcore/GVSkillServices.h"

namespace {
GVSkillSoundPlayer* soundPlayer = nullptr;
GVSkillOwnerQueries* ownerQueries = nullptr;
}  // namespace

namespace GVSkillServices {

void setSoundPlayer(GVSkillSoundPlayer* player) { soundPlayer = player; }
GVSkillSoundPlayer* getSoundPlayer() { return soundPlayer; }
void setOwnerQueries(GVSkillOwnerQueries* queries) { ownerQueries = queries; }
GVSkillOwnerQueries* getOwnerQueries() { return ownerQueries; }

}  // namespace GVSkillServices
