#pragma once

#include "engine/base/EventKeyboard.h"

namespace engine {

// The engine key of a hardware keyboard key given as a USB HID keyboard
// usage (what the platform's presses carry); KEY_NONE for keys the engine
// does not name. Both shift, control and alt keys give the one engine key
// of each.
EventKeyboard::KeyCode keyCodeForHidUsage(int usage);

}  // namespace engine
