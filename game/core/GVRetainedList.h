#pragma once

// The retained list lives with the UI kit, below every library that keeps
// such lists; the stage's code names it here.
#include "game/uikit/GVRetainedList.h"
