#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"

class GVGameObject;
class GVSkill;
class GVUnit;

// Steps the movement skills share.
namespace movement_steps {

// The skill's owner when it is a unit, else null.
GVUnit* unitOf(const GVSkill* skill);
// Runs the owner's `animation` and then `call`; without that animation the
// call runs at once, so a missing animation never leaves a skill waiting.
void animateThen(GVGameObject* owner, const std::string& animation, const std::function<void()>& call);
// The unit walks its path again from the nearest usable node (search bounds
// 25 and 50, no node offset, lane kept).
void resumePath(GVUnit* unit);
// Back to the plain walk after a block walk: the block walk's animation
// prefix and trail go.
void resetWalkStyle(GVUnit* unit);
// A decal description (a map) resolved at `level` and laid under the owner:
// its anchor, mirrored with it, tinted by the stage's colour grading.
void placeDecal(const engine::Value& description, int level, GVGameObject* owner);

}  // namespace movement_steps
