#pragma once

#include <cstdint>

#include "system/uikit/Geometry.h"

namespace mtl {
class Texture;
}

namespace uik {

// A control the platform itself floats over the application's window (the
// Game Center access point, for one). The window's Metal view paints every
// visible overlay over each frame it shows, so the application draws nothing
// for it. Main thread only: the drawables are shown on the GL thread, which
// is the main thread here.
class ScreenOverlay {
public:
    ScreenOverlay() = default;
    ScreenOverlay(const ScreenOverlay&) = delete;
    ScreenOverlay& operator=(const ScreenOverlay&) = delete;
    // Leaves the registry, so a painted frame never reaches a dead overlay.
    virtual ~ScreenOverlay();

    virtual bool isOverlayVisible() const = 0;
    // In screen points, origin at the top left.
    virtual CGRect overlayFrame() const = 0;
    // The colour (0xAARRGGBB) at a point given in points from the frame's
    // top-left corner. An alpha of 0 leaves the application's pixel; any
    // other alpha covers it.
    virtual uint32_t overlayColorAt(double x, double y) const = 0;
};

// Adding twice, or removing one that was not added, changes nothing.
void addScreenOverlay(ScreenOverlay* overlay);
void removeScreenOverlay(ScreenOverlay* overlay);

// Paints the visible overlays, in the order they were added, into a BGRA8
// texture of `scale` pixels per point; parts outside the texture are cut.
void paintScreenOverlays(mtl::Texture& texture, double scale);

}  // namespace uik
