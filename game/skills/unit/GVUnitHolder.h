#pragma once

#include <string>

class GVUnit;

// A unit that stands on its holder (a tower it is attached to) is a child of
// that holder; these take it off onto the stage and put it back.
namespace unit_holder {

// Whether the unit stands on its holder rather than free on the stage.
bool isAttached(const GVUnit* unit);
// Takes a unit standing on its holder off it onto the stage, where it keeps
// its place on screen; the holder stays its holder.
void detachFromParent(GVUnit* unit);
// Puts the unit back on its holder, under the named attach point of the
// holder's body (the holder itself for an empty name), keeping its place on
// screen until the caller moves it.
void attachToParentPoint(GVUnit* unit, const std::string& attachPoint);

}  // namespace unit_holder
