#pragma once

#include "engine/base/EventMouse.h"

// The mouse event of the focus controller's virtual clicks: listeners that
// follow the real mouse tell it apart by its type.
class GVEventMouse : public engine::EventMouse {
public:
    explicit GVEventMouse(MouseEventType type) : engine::EventMouse(type) {}
};
