#pragma once

#include <cstdint>
#include <vector>

#include "system/uikit/Geometry.h"

namespace uik {

class View;

// One finger (or the pressed mouse) on the screen. The same object stands
// for the finger from its first contact to its lift, so its address
// identifies the finger meanwhile.
class Touch {
public:
    enum class Phase { Began, Moved, Stationary, Ended, Cancelled };

    Phase phase() const { return phase_; }
    // Where the finger is, in the coordinates (points) of `view`, or of the
    // window when `view` is null.
    CGPoint locationInView(const View* view) const;
    CGPoint previousLocationInView(const View* view) const;
    // Pressure; 0 where the platform reports none.
    double force() const { return force_; }
    double maximumPossibleForce() const { return maximumPossibleForce_; }
    // The view the touch began in.
    View* view() const { return view_; }
    double timestamp() const { return timestamp_; }

private:
    friend class Window;
    friend class Host;

    Phase phase_ = Phase::Began;
    CGPoint location_;  // window points
    CGPoint previousLocation_;
    double force_ = 0;
    double maximumPossibleForce_ = 0;
    double timestamp_ = 0;
    View* view_ = nullptr;
};

using TouchSet = std::vector<Touch*>;

// One key of a hardware keyboard. Key codes are USB HID keyboard usages, as
// UIKit's UIKeyboardHIDUsage values are.
struct Press {
    int keyCode = 0;
    // Shift 1 << 17, control 1 << 18, alternate 1 << 19, command 1 << 20,
    // as UIKeyModifierFlags.
    int modifierFlags = 0;
};

// The mouse as a pointer rather than a finger: movement with or without a
// button held, a button going down or up, and the wheel. (A left-button
// drag also arrives as a touch.)
struct Pointer {
    enum class Kind { Moved, ButtonDown, ButtonUp, Scrolled };
    Kind kind = Kind::Moved;
    // In the receiving view's coordinates (points, y down).
    CGPoint location;
    // 0 left, 1 right, 2 middle; -1 for moves and the wheel.
    int button = -1;
    // Wheel amounts; positive y is a turn away from the user.
    double scrollX = 0, scrollY = 0;
};

}  // namespace uik
