#pragma once

#include <memory>

#include "engine/2d/Node.h"

namespace engine {
class Touch;
}

// The base of the map menus and pop-ups. A pop-up sits on a cover layer that
// tells it when the player taps beside it.
class GVUIMapMenu : public engine::Node {
public:
    static GVUIMapMenu* create();
    ~GVUIMapMenu() override;

    // A tap on the menu's cover ended. The base closes the menu (takes it out
    // of its parent); menus that must stay override it.
    virtual void onCoverTouch(engine::Touch* touch);

    // A handle that reads null once the menu is destroyed, for the covers and
    // other nodes that point back at the menu without owning it.
    std::weak_ptr<GVUIMapMenu* const> getWeakHandle() const { return self_; }

protected:
    GVUIMapMenu();

private:
    std::shared_ptr<GVUIMapMenu* const> self_;
};
