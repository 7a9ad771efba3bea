/*
 * Keeps a list of unowned overlay pointers and paints the visible ones into a texture. Each
 * overlay's frame is turned from points into a clipped pixel rectangle, then sampled row by row,
 * and only covered pixels are written. Later overlays land on top of earlier ones.
 */
#include "system/uikit/ScreenOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "system/metal/Texture.h"
#include "system/metal/Types.h"

namespace uik {

namespace {

std::vector<ScreenOverlay*>& registry() {
    // Allocated once and never freed, so an overlay destroyed during process exit can still take
    // itself out of the list.
    static std::vector<ScreenOverlay*>* overlays = new std::vector<ScreenOverlay*>();
    return *overlays;
}

// The overlay's pixels of one row, written as runs of covered pixels so that
// the application's own pixels between them stay.
void paintRow(mtl::Texture& texture, const ScreenOverlay& overlay, const CGRect& frame,
              double scale, std::size_t row, std::size_t left, std::size_t right,
              std::vector<uint8_t>& run) {
    // Samples at the pixel's centre: at scale 2 with the frame at y 10, row 21 gives 21.5 / 2 - 10
    // = 0.75 points.
    const double y = (static_cast<double>(row) + 0.5) / scale - frame.origin.y;
    std::size_t start = left;
    run.clear();
    auto flush = [&](std::size_t end) {
        if (!run.empty()) {
            // A run is one row high, so its byte count, four per pixel, is also the bytes per row.
            texture.replaceRegion(mtl::RegionMake2D(start, row, end - start, 1), 0, run.data(),
                                  run.size());
            run.clear();
        }
    };
    for (std::size_t column = left; column < right; ++column) {
        const double x = (static_cast<double>(column) + 0.5) / scale - frame.origin.x;
        const uint32_t argb = overlay.overlayColorAt(x, y);
        if ((argb >> 24) == 0) {
            flush(column);
            continue;
        }
        if (run.empty()) start = column;
        // BGRA8 in memory.
        run.push_back(static_cast<uint8_t>(argb));
        run.push_back(static_cast<uint8_t>(argb >> 8));
        run.push_back(static_cast<uint8_t>(argb >> 16));
        // Written opaque whatever the overlay's alpha: 0x80 covers the pixel just as 0xff does,
        // without blending.
        run.push_back(0xff);
    }
    // Writes a run that reaches the right edge, where no uncovered pixel ended it.
    flush(right);
}

}  // namespace

ScreenOverlay::~ScreenOverlay() { removeScreenOverlay(this); }

void addScreenOverlay(ScreenOverlay* overlay) {
    auto& overlays = registry();
    if (overlay != nullptr && std::find(overlays.begin(), overlays.end(), overlay) == overlays.end())
        overlays.push_back(overlay);
}

void removeScreenOverlay(ScreenOverlay* overlay) {
    auto& overlays = registry();
    overlays.erase(std::remove(overlays.begin(), overlays.end(), overlay), overlays.end());
}

void paintScreenOverlays(mtl::Texture& texture, double scale) {
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0.0)) return;
    const double width = static_cast<double>(texture.width());
    const double height = static_cast<double>(texture.height());
    std::vector<uint8_t> run;
    for (const ScreenOverlay* overlay : registry()) {
        if (!overlay->isOverlayVisible()) continue;
        const CGRect frame = overlay->overlayFrame();
        // Edges round outward: x 10.3 and width 5 at scale 2 give columns 20 up to 31, so a sample
        // can fall slightly outside the frame. Clamping comes before the casts because a negative
        // double cannot be converted to std::size_t.
        const double left = std::clamp(std::floor(frame.origin.x * scale), 0.0, width);
        const double right =
            std::clamp(std::ceil((frame.origin.x + frame.size.width) * scale), 0.0, width);
        const double top = std::clamp(std::floor(frame.origin.y * scale), 0.0, height);
        const double bottom =
            std::clamp(std::ceil((frame.origin.y + frame.size.height) * scale), 0.0, height);
        for (auto row = static_cast<std::size_t>(top); row < static_cast<std::size_t>(bottom); ++row) {
            paintRow(texture, *overlay, frame, scale, row, static_cast<std::size_t>(left),
                     static_cast<std::size_t>(right), run);
        }
    }
}

}  // namespace uik
