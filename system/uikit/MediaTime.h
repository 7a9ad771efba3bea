#pragma once

namespace uik {

// The host clock in seconds: the clock of display-link time stamps. A
// monotonic system clock, unless a headless host has taken it over.
double CACurrentMediaTime();

// Host side: replaces the clock (null puts the system clock back).
using ClockFunction = double (*)(void* context);
void setMediaClock(ClockFunction clock, void* context);
// Puts the system clock back if `context`'s clock is the one in use.
void clearMediaClock(void* context);

}  // namespace uik
