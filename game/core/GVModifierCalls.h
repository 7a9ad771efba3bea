#pragma once

#include "engine/base/Value.h"

class GVGameObject;

// What the folders below the modifiers ask of them. Defined by the
// modifiers (game/modifiers), which those above them use directly.

// Flag of `applyModifierDescriptions`: skip the target rules (immunity, out
// of play, death, bosses, type lists).
inline constexpr int kModifierSkipTargetRules = 1;
// The army of a caller that has no army to compare.
inline constexpr int kModifierNoArmy = 2;

// One description map or a vector of them, applied to `target` through the
// modifier registry (GVModifierFactory::applyModifiers): at `level`, with
// `flags`, for a caller of `army`, made by `source` (which may be null).
void applyModifierDescriptions(GVGameObject* target, const engine::Value& descriptions, int level,
                               int flags, int army, GVGameObject* source);

// Turns the effect objects of the object's modifiers with it, those whose
// description lets them flip.
void flipModifierEffects(GVGameObject* object, bool flipped);
