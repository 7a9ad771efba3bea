#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
}
class GVGameObject;
class GVTarget;

// How the folders below the common objects make one: the record's "key"
// picks the kind (a plain common object for a key no kind has), placed at
// `position`, aimed at `target`, made by `source` (both may be null).
// Answers the object autoreleased, or null when it refused the record; the
// caller adds it to a layer. The common objects' factory
// (game/objects/GVCommonObjectFactory), which those above it use directly,
// defines the calls below and installs the factory's making for this one,
// which the game objects' library reaches: null while none is installed.
GVGameObject* makeCommonObject(const engine::ValueMap& record, const engine::Vec2& position,
                               GVTarget* target, GVGameObject* source);
using GVCommonObjectMake = GVGameObject* (*)(const engine::ValueMap& record,
                                             const engine::Vec2& position, GVTarget* target,
                                             GVGameObject* source);
void installCommonObjectMaker(GVCommonObjectMake make);
// The same, credited to `caller` (who is credited with its effect, e.g. the
// shooter of the bullet that left it).
GVGameObject* makeCommonObject(const engine::ValueMap& record, const engine::Vec2& position,
                               GVTarget* target, GVGameObject* source, GVGameObject* caller);
// A small effect (a trail's particle, a puff): the definition resolved at
// level 1, its first subtype taken when it has "subtypes", made at `position`
// turned by `rotation` degrees, graded by the stage's colours and added to
// `parent` at `z` (the stage's top layer when `parent` is null). Answers
// the object placed, or null.
GVGameObject* spawnColorGradedObject(int z, const engine::ValueMap& definition,
                                     engine::Node* parent, const engine::Vec2& position,
                                     float rotation);
