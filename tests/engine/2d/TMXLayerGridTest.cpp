/*
 * Checks the arithmetic that turns tile-map cells into positions, layer shifts, layer sizes, tile
 * order, depths and flip transforms. A small helper builds a grid from plain values, and the tests
 * compare its results with hand-worked numbers, mostly listed in tables. Cell rows count down from
 * the top while positions grow upwards from the bottom, so many expected y values shrink, or turn
 * negative, as the row rises. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/2d/TMXLayerGrid.h"

using engine::Size;
using engine::TMXLayerGrid;
using engine::TMXOrientation;
using engine::TMXStaggerAxis;
using engine::TMXStaggerIndex;
using engine::Vec2;

namespace {

// Sets only the fields given here; tile offset and content scale keep the defaults of
// TMXLayerGrid, so a test that needs other values assigns them on the returned copy. The stagger
// defaults (axis Y, even index) apply to any case that doesn't name them.
TMXLayerGrid grid(TMXOrientation orientation, Size layer, Size tile, int hexSide = 0,
                  TMXStaggerAxis axis = TMXStaggerAxis::Y,
                  TMXStaggerIndex index = TMXStaggerIndex::EVEN) {
    TMXLayerGrid g;
    g.orientation = orientation;
    g.layerSize = layer;
    g.mapTileSize = tile;
    g.hexSideLength = hexSide;
    g.staggerAxis = axis;
    g.staggerIndex = index;
    return g;
}

TEST(TMXLayerGridTest, PlacesCellsByProjection) {
    TMXLayerGrid hexY = grid(TMXOrientation::HEX, Size(4, 4), Size(32, 32), 16);
    hexY.tileOffset = Vec2(2, 3);
    // Copied after the tile offset is set, so this and the X variants below inherit (2, 3). That
    // is where the 2 + and - 3 terms in the hexagonal expectations come from: the offset moves
    // tiles right and down.
    TMXLayerGrid hexYOdd = hexY;
    hexYOdd.staggerIndex = TMXStaggerIndex::ODD;
    TMXLayerGrid hexX = hexY;
    hexX.staggerAxis = TMXStaggerAxis::X;
    TMXLayerGrid hexXOdd = hexX;
    hexXOdd.staggerIndex = TMXStaggerIndex::ODD;
    TMXLayerGrid scaled = grid(TMXOrientation::ORTHO, Size(10, 10), Size(32, 32));
    scaled.contentScaleFactor = 2.0f;

    // Orthogonal y is (height - row - 1) * tile height: (10 - 0 - 1) * 32 = 288, halved to 144 at
    // content scale 2. Staggered rows are half a tile apart, so row 2 of 4 sits at (4 - 2 - 1) *
    // 16 = 16, and odd rows move right by 32. Hexagonal rows along Y are (32 + 16) / 2 = 24 apart;
    // an odd row moves half a tile left for the even index and right for the odd one. Along X the
    // columns are 24 apart and odd ones move up or down by 16.
    const struct {
        const char* name;
        TMXLayerGrid grid;
        Vec2 cell;
        Vec2 position;
    } cases[] = {
        {"orthogonal top left",
         grid(TMXOrientation::ORTHO, Size(10, 10), Size(32, 32)),
         {0, 0},
         {0, 288}},
        {"orthogonal bottom right",
         grid(TMXOrientation::ORTHO, Size(10, 10), Size(32, 32)),
         {9, 9},
         {288, 0}},
        {"orthogonal at content scale 2", scaled, {0, 0}, {0, 144}},
        {"isometric top", grid(TMXOrientation::ISO, Size(2, 2), Size(64, 32)), {0, 0}, {32, 32}},
        {"isometric bottom", grid(TMXOrientation::ISO, Size(2, 2), Size(64, 32)), {1, 1}, {32, 0}},
        {"staggered even row",
         grid(TMXOrientation::STAGGERED, Size(4, 4), Size(64, 32)),
         {0, 2},
         {0, 16}},
        {"staggered odd row shifts right",
         grid(TMXOrientation::STAGGERED, Size(4, 4), Size(64, 32)),
         {0, 1},
         {32, 32}},
        {"hexagonal Y, odd row, even index", hexY, {1, 1}, {2 + 32 - 16, 2 * 24 - 3}},
        {"hexagonal Y, odd row, odd index", hexYOdd, {1, 1}, {2 + 32 + 16, 2 * 24 - 3}},
        {"hexagonal Y, even row", hexY, {1, 2}, {2 + 32, 24 - 3}},
        {"hexagonal X, odd column, even index", hexX, {1, 0}, {2 + 24, 96 + 16 - 3}},
        {"hexagonal X, odd column, odd index", hexXOdd, {1, 0}, {2 + 24, 96 - 16 - 3}},
        {"hexagonal X, even column", hexX, {2, 0}, {2 + 48, 96 - 3}},
        {"unknown projection",
         grid(static_cast<TMXOrientation>(4), Size(4, 4), Size(32, 32)),
         {1, 1},
         {0, 0}},
    };
    // The table holds copies of the grids, so the variants above must be complete before it is
    // built. The trace adds the case name to a failure message, and since EXPECT checks don't
    // abort, the remaining cases still run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 p = c.grid.positionAt(c.cell);
        EXPECT_FLOAT_EQ(p.x, c.position.x);
        EXPECT_FLOAT_EQ(p.y, c.position.y);
    }
}

TEST(TMXLayerGridTest, ShiftsLayersByTheirOffset) {
    // Offsets are counted in tiles and a positive y moves the layer down, hence the negative
    // results. Isometric (2, 1) with 64x32 tiles gives (2 - 1) * 32 = 32 and -(2 + 1) * 16 = -48.
    // A staggered offset by an odd number of rows also shifts half a tile right: 1 * 64 + 32 = 96
    // for three rows, but plain 64 for two.
    const struct {
        const char* name;
        TMXLayerGrid grid;
        Vec2 offset;
        Vec2 pixels;
    } cases[] = {
        {"orthogonal", grid(TMXOrientation::ORTHO, Size(4, 4), Size(32, 16)), {2, 3}, {64, -48}},
        {"isometric", grid(TMXOrientation::ISO, Size(4, 4), Size(64, 32)), {2, 1}, {32, -48}},
        {"staggered, odd rows down",
         grid(TMXOrientation::STAGGERED, Size(4, 4), Size(64, 32)),
         {1, 3},
         {96, -48}},
        {"staggered, even rows down",
         grid(TMXOrientation::STAGGERED, Size(4, 4), Size(64, 32)),
         {1, 2},
         {64, -32}},
        {"hexagonal Y, even index",
         grid(TMXOrientation::HEX, Size(4, 4), Size(32, 20), 10, TMXStaggerAxis::Y,
              TMXStaggerIndex::EVEN),
         {1, 2},
         {48, -18}},
        {"hexagonal Y, odd index",
         grid(TMXOrientation::HEX, Size(4, 4), Size(32, 20), 10, TMXStaggerAxis::Y,
              TMXStaggerIndex::ODD),
         {1, 2},
         {32, -18}},
        {"hexagonal X, odd index",
         grid(TMXOrientation::HEX, Size(4, 4), Size(32, 20), 10, TMXStaggerAxis::X,
              TMXStaggerIndex::ODD),
         {1, 2},
         {21, -30}},
        {"hexagonal X, even index",
         grid(TMXOrientation::HEX, Size(4, 4), Size(32, 20), 10, TMXStaggerAxis::X,
              TMXStaggerIndex::EVEN),
         {1, 2},
         {21, -40}},
        {"unknown projection",
         grid(static_cast<TMXOrientation>(7), Size(4, 4), Size(32, 32)),
         {1, 2},
         {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 p = c.grid.layerOffset(c.offset);
        EXPECT_FLOAT_EQ(p.x, c.pixels.x);
        EXPECT_FLOAT_EQ(p.y, c.pixels.y);
    }
}

TEST(TMXLayerGridTest, SizesLayersByProjection) {
    TMXLayerGrid scaled = grid(TMXOrientation::ORTHO, Size(10, 10), Size(32, 32));
    scaled.contentScaleFactor = 2.0f;
    // Isometric size depends on the sum of both sides: (3 + 2) * 32 = 160 by (3 + 2) * 16 = 80.
    // Hexagonal Y adds half a tile for the shifted rows, 4 * 32 + 16 = 144, and its height is
    // three steps of 24 plus the remaining 8, giving 80. Hexagonal X swaps the two roles.
    // Staggered size is the plain product of cells and tile size, with no allowance for
    // overlapping rows.
    const struct {
        const char* name;
        TMXLayerGrid grid;
        Size size;
    } cases[] = {
        {"orthogonal", grid(TMXOrientation::ORTHO, Size(10, 10), Size(32, 32)), {320, 320}},
        {"orthogonal at content scale 2", scaled, {160, 160}},
        {"staggered", grid(TMXOrientation::STAGGERED, Size(3, 5), Size(64, 32)), {192, 160}},
        {"isometric", grid(TMXOrientation::ISO, Size(3, 2), Size(64, 32)), {160, 80}},
        {"hexagonal Y", grid(TMXOrientation::HEX, Size(4, 3), Size(32, 32), 16), {144, 80}},
        {"hexagonal X",
         grid(TMXOrientation::HEX, Size(3, 4), Size(32, 32), 16, TMXStaggerAxis::X),
         {80, 144}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Size size = c.grid.contentSize();
        EXPECT_FLOAT_EQ(size.width, c.size.width);
        EXPECT_FLOAT_EQ(size.height, c.size.height);
    }
}

// On hexagonal maps staggered along X a row lays one parity of columns
// first, and the tile index follows that order so that tiles are only ever
// appended.
TEST(TMXLayerGridTest, OrdersStaggeredColumnsByParity) {
    const struct {
        const char* name;
        TMXLayerGrid grid;
        // Expected column for each step along a row; its length must equal the layer width,
        // because the loops below take the width from it.
        std::vector<int64_t> columns;
    } cases[] = {
        {"orthogonal", grid(TMXOrientation::ORTHO, Size(5, 2), Size(32, 32)), {0, 1, 2, 3, 4}},
        {"hexagonal Y", grid(TMXOrientation::HEX, Size(5, 2), Size(32, 32)), {0, 1, 2, 3, 4}},
        {"even index: odd columns first",
         grid(TMXOrientation::HEX, Size(5, 2), Size(32, 32), 8, TMXStaggerAxis::X,
              TMXStaggerIndex::EVEN),
         {1, 3, 0, 2, 4}},
        {"odd index: even columns first",
         grid(TMXOrientation::HEX, Size(5, 2), Size(32, 32), 8, TMXStaggerAxis::X,
              TMXStaggerIndex::ODD),
         {0, 2, 4, 1, 3}},
        {"odd index, even width",
         grid(TMXOrientation::HEX, Size(4, 2), Size(32, 32), 8, TMXStaggerAxis::X,
              TMXStaggerIndex::ODD),
         {0, 2, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int64_t> columns;
        for (int64_t step = 0; step < static_cast<int64_t>(c.columns.size()); ++step) {
            columns.push_back(c.grid.columnAtStep(step));
        }
        EXPECT_EQ(columns, c.columns);
        const int64_t width = static_cast<int64_t>(c.columns.size());
        // Checks that tileIndex undoes columnAtStep in both rows. With width 5 and the even index,
        // step 2 is column 0, so cell (0, 1) must have index 1 * 5 + 2 = 7, not 5.
        for (int64_t row = 0; row < 2; ++row) {
            for (int64_t step = 0; step < width; ++step) {
                const Vec2 cell(static_cast<float>(columns[step]), static_cast<float>(row));
                EXPECT_EQ(c.grid.tileIndex(cell), row * width + step);
            }
        }
    }
}

TEST(TMXLayerGridTest, GivesRowsAutomaticDepths) {
    // Depth rises towards the bottom of the map and stays below zero, so lower rows end up in
    // front. Orthogonal depth is row - height, from 0 - 10 = -10 to 9 - 10 = -1, whatever the
    // column.
    const TMXLayerGrid ortho = grid(TMXOrientation::ORTHO, Size(10, 10), Size(32, 32));
    EXPECT_EQ(ortho.automaticVertexZ(Vec2(3, 0)), -10);
    EXPECT_EQ(ortho.automaticVertexZ(Vec2(3, 9)), -1);
    // Isometric depth follows the diagonal, column + row - (width + height): 0 - 20 = -20 at the
    // top and 18 - 20 = -2 at the bottom.
    const TMXLayerGrid iso = grid(TMXOrientation::ISO, Size(10, 10), Size(64, 32));
    EXPECT_EQ(iso.automaticVertexZ(Vec2(0, 0)), -20);
    EXPECT_EQ(iso.automaticVertexZ(Vec2(9, 9)), -2);
    const TMXLayerGrid hex = grid(TMXOrientation::HEX, Size(4, 6), Size(32, 32));
    EXPECT_EQ(hex.automaticVertexZ(Vec2(0, 2)), -4);
    const TMXLayerGrid unknown = grid(static_cast<TMXOrientation>(5), Size(4, 6), Size(32, 32));
    EXPECT_EQ(unknown.automaticVertexZ(Vec2(0, 2)), 0);
}

TEST(TMXLayerGridTest, TurnsAndMirrorsTilesByTheirFlipBits) {
    constexpr uint32_t H = engine::TMXTileHorizontalFlag;
    constexpr uint32_t V = engine::TMXTileVerticalFlag;
    constexpr uint32_t D = engine::TMXTileDiagonalFlag;
    const TMXLayerGrid g = grid(TMXOrientation::ORTHO, Size(10, 10), Size(32, 32));
    // The flags are combined with tile id 3 in one gid. The diagonal bit selects a quarter turn,
    // and the other two decide its direction and whether a mirror is still needed: with horizontal
    // it is 90 degrees, otherwise 270, and flippedX remains only when the diagonal bit stands
    // alone or all three are set.
    const struct {
        const char* name;
        uint32_t gid;
        float rotation;
        bool flippedX, flippedY;
        bool centred;
    } cases[] = {
        {"plain", 3, 0, false, false, false},
        {"horizontal", 3 | H, 0, true, false, false},
        {"vertical", 3 | V, 0, false, true, false},
        {"both mirrors", 3 | H | V, 0, true, true, false},
        {"diagonal", 3 | D, 270, true, false, true},
        {"diagonal and horizontal", 3 | D | H, 90, false, false, true},
        {"diagonal and vertical", 3 | D | V, 270, false, false, true},
        {"all three", 3 | D | H | V, 90, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 32x16 tile differs from the 32x32 map cell on purpose: a square tile couldn't show
        // that the half sizes swap. Cell (1, 0) starts at (32, 288), so a turned tile is centred
        // at (32 + 16 / 2, 288 + 32 / 2) = (40, 304).
        const engine::TMXTilePlacement p = g.placeTile(Vec2(1, 0), c.gid, Size(32, 16), false, 0);
        EXPECT_EQ(p.rotation, c.rotation);
        EXPECT_EQ(p.flippedX, c.flippedX);
        EXPECT_EQ(p.flippedY, c.flippedY);
        // Turned tiles pivot about their centre; the half sizes swap.
        EXPECT_EQ(p.anchor.x, c.centred ? 0.5f : 0.0f);
        EXPECT_EQ(p.anchor.y, c.centred ? 0.5f : 0.0f);
        EXPECT_EQ(p.position.x, c.centred ? 32.0f + 8.0f : 32.0f);
        EXPECT_EQ(p.position.y, c.centred ? 288.0f + 16.0f : 288.0f);
    }
}

TEST(TMXLayerGridTest, GivesTilesAFixedOrAutomaticDepth) {
    const TMXLayerGrid g = grid(TMXOrientation::ORTHO, Size(10, 10), Size(32, 32));
    // With the automatic flag off, the last argument is used as the depth for every row. With it
    // on, that -5 is ignored and the row decides: -10 for row 0, -1 for row 9.
    EXPECT_EQ(g.placeTile(Vec2(0, 0), 1, Size(32, 32), false, -5).vertexZ, -5.0f);
    EXPECT_EQ(g.placeTile(Vec2(0, 9), 1, Size(32, 32), false, -5).vertexZ, -5.0f);
    EXPECT_EQ(g.placeTile(Vec2(0, 0), 1, Size(32, 32), true, -5).vertexZ, -10.0f);
    EXPECT_EQ(g.placeTile(Vec2(0, 9), 1, Size(32, 32), true, -5).vertexZ, -1.0f);
}

}  // namespace
