#pragma once

#include <string>

#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class Node;
}

// What the new-enemy and tip pop-ups share: their key-based set-up and
// their closing step.
class GVNotificationTooltipBase : public GVUIMapMenu {
public:
    // Resumes play (or, over the campaign map, gives the map its currencies
    // back), removes the pop-up and clears the controller's pop-up flag.
    // Runs once; the pop-up stays alive until the end of the call.
    virtual void close();
    virtual bool initWithKey(const std::string& key) = 0;

    bool isClosed() const { return closed_; }

    // The pop-up's pop-in and pop-out, shared by both kinds.
    static void popIn(engine::Node* panel);
    static void popOut(engine::Node* panel);
    // The pause every pop-up takes over the stage while it is up.
    static void pauseStage();
    // The touch type codes of a button's callback.
    static constexpr int kTouchBegan = 0;
    static constexpr int kTouchMoved = 1;
    static constexpr int kTouchEnded = 2;

protected:
    GVNotificationTooltipBase() = default;
    // The close button's callback; both pop-ups behave alike.
    void handleCloseTouch(engine::Node* button, int type);
    // True the first time only: a tap beside the card and a key in the same
    // frame must not pop another menu's focus view.
    bool startHiding();
    // Closing started from the close button: a later tap is ignored.
    bool closing = false;

private:
    bool hiding_ = false;
    bool closed_ = false;
};
