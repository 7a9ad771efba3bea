#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVGameObject;

// A bare game object showing the skeleton that the definition's
// "animations" map names ("exoskeleton_key"), at `point` plus its
// "center_offset". When the definition names a "layer" the object is added
// to that stage layer; a caller that parents the object itself leaves
// "layer" out. Answers the object (autoreleased).
GVGameObject* createExoSkeletonObject(const engine::ValueMap& definition, const engine::Vec2& point);
