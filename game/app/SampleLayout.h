#pragma once

#include <cstdint>

// Where the sample scene puts its content, in points of the design size
// (1068 x 600) from the bottom-left corner. Plain numbers, so that tools
// and tests can check a picture of the scene against them without the
// engine.
namespace sample_layout {

struct Box {
    float x, y, width, height;
    float centreX() const { return x + width / 2; }
    float centreY() const { return y + height / 2; }
};

struct Rgb {
    uint8_t r, g, b;
};

// The floor of tiles along the bottom, and the lane above it where the ship
// flies between two flags.
constexpr float kFloorTop = 96;
constexpr Box kShipLane{0, kFloorTop, 1068, 88};

// The title along the top.
constexpr Box kTitle{284, 540, 500, 52};

// The column of labels on the left, on a panel of its own, with sprites
// that move by actions below them.
constexpr Box kLabelPanel{16, 196, 324, 330};
constexpr Box kTrueTypeLabel{28, 466, 300, 46};
constexpr Box kBitmapFontLabel{28, 412, 300, 46};
constexpr Box kSystemFontLabel{28, 358, 300, 46};
constexpr Box kActionSprites{28, 210, 300, 130};
// The colour of the three labels' text: nothing else in the scene has it.
constexpr Rgb kLabelTextColor{255, 120, 200};

// A grid of cells to the right of the labels, one kind of content in each:
// two rows of four, the snow taking the last two cells of the lower row.
constexpr float kGridLeft = 352;
constexpr float kGridRight = 1052;
constexpr float kGridGap = 8;
constexpr float kCellWidth = (kGridRight - kGridLeft - 3 * kGridGap) / 4;
constexpr float kUpperRowY = 366;
constexpr float kLowerRowY = 196;
constexpr float kCellHeight = 160;

constexpr Box cell(int column, float rowY, int span = 1) {
    return Box{kGridLeft + column * (kCellWidth + kGridGap), rowY,
               span * kCellWidth + (span - 1) * kGridGap, kCellHeight};
}

constexpr Box kDrawNodeCell = cell(0, kUpperRowY);
constexpr Box kProgressCell = cell(1, kUpperRowY);
constexpr Box kClippingCell = cell(2, kUpperRowY);
constexpr Box kNineSliceCell = cell(3, kUpperRowY);
constexpr Box kTileMapCell = cell(0, kLowerRowY);
constexpr Box kAnimationCell = cell(1, kLowerRowY);
constexpr Box kSnowCell = cell(2, kLowerRowY, 2);

}  // namespace sample_layout
