#pragma once

#include <functional>

#include "system/uikit/Geometry.h"

namespace gk {

// The floating Game Center button (GKAccessPoint). Only its state is kept:
// nothing is drawn, and its frame is fixed. Main thread only.
class AccessPoint {
public:
    enum class Location { TopLeading = 0, TopTrailing = 1, BottomLeading = 2, BottomTrailing = 3 };

    static AccessPoint& shared();

    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    Location location() const { return location_; }
    void setLocation(Location location) { location_ = location; }
    bool showHighlights() const { return showHighlights_; }
    void setShowHighlights(bool show) { showHighlights_ = show; }

    // On screen: active, with no Game Center view of its own over it.
    bool isVisible() const { return active_ && !presentingGameCenter_; }
    bool isPresentingGameCenter() const { return presentingGameCenter_; }
    uik::CGRect frameInScreenCoordinates() const;

    // Opens Game Center over the game; the handler runs on the main queue
    // once it is up.
    void trigger(std::function<void()> handler);

    // Test support: the player closes what the access point opened.
    void closeGameCenter() { presentingGameCenter_ = false; }
    void resetForTesting();

private:
    AccessPoint() = default;

    bool active_ = false;
    Location location_ = Location::TopLeading;
    bool showHighlights_ = false;
    bool presentingGameCenter_ = false;
};

}  // namespace gk
