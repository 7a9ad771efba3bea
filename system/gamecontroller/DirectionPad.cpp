/*
 * Turns one (x, y) position into consistent values for two axes and four direction buttons, then
 * reports a single change.
 */
#include "system/gamecontroller/DirectionPad.h"

#include <algorithm>

namespace gc {

DirectionPad::DirectionPad(bool analog)
    : ControllerElement(analog),
      xAxis_(analog),
      yAxis_(analog),
      up_(analog),
      down_(analog),
      left_(analog),
      right_(analog) {
    for (ControllerElement* part :
         {static_cast<ControllerElement*>(&xAxis_), static_cast<ControllerElement*>(&yAxis_),
          static_cast<ControllerElement*>(&up_), static_cast<ControllerElement*>(&down_),
          static_cast<ControllerElement*>(&left_), static_cast<ControllerElement*>(&right_)}) {
        // Marks the part as belonging to the pad, so its own reportChange() stays silent and the
        // profile hears only from the pad.
        part->collection_ = this;
    }
}

void DirectionPad::setValue(float x, float y) {
    x = std::clamp(x, -1.0f, 1.0f);
    y = std::clamp(y, -1.0f, 1.0f);
    if (x == xAxis_.value() && y == yAxis_.value()) return;
    xAxis_.setValue(x);
    yAxis_.setValue(y);
    // Each axis splits into two buttons: y = -0.7 gives up 0 and down 0.7.
    up_.setValue(std::max(y, 0.0f));
    down_.setValue(std::max(-y, 0.0f));
    left_.setValue(std::max(-x, 0.0f));
    right_.setValue(std::max(x, 0.0f));
    if (handler_) handler_(this, x, y);
    reportChange();
}

}  // namespace gc
