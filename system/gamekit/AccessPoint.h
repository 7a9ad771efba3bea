#pragma once

#include <cstdint>
#include <functional>

#include "system/uikit/Geometry.h"
#include "system/uikit/ScreenOverlay.h"

namespace gk {

// The floating Game Center button (GKAccessPoint). While active it floats
// over the game in its corner of the screen, drawn by the platform: the
// game only places, shows, hides and triggers it. Main thread only.
class AccessPoint : public uik::ScreenOverlay {
public:
    enum class Location { TopLeading = 0, TopTrailing = 1, BottomLeading = 2, BottomTrailing = 3 };

    // Its side, and its distance from the screen's edges, in points.
    static constexpr double kSize = 48;
    static constexpr double kMargin = 16;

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
    // Its corner of the main screen, in points.
    uik::CGRect frameInScreenCoordinates() const;

    // Opens Game Center over the game; the handler runs on the main queue
    // once it is up.
    void trigger(std::function<void()> handler);

    // Test support: the player closes what the access point opened.
    void closeGameCenter() { presentingGameCenter_ = false; }
    void resetForTesting();

    // ---- How the platform draws it ----
    bool isOverlayVisible() const override { return isVisible(); }
    uik::CGRect overlayFrame() const override { return frameInScreenCoordinates(); }
    // A round dark badge with a light rim and Game Center's four bubbles.
    uint32_t overlayColorAt(double x, double y) const override;

private:
    AccessPoint();

    bool active_ = false;
    Location location_ = Location::TopLeading;
    bool showHighlights_ = false;
    bool presentingGameCenter_ = false;
};

}  // namespace gk
