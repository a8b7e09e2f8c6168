// One tile drawn the way the view, strip, choosers and statistics draw it.
#include "Program.h"
#include "TileDrawing.h"

#include <gtest/gtest.h>

namespace vortale {
namespace {

TEST(TileDrawing, PictureMissingBoxOrNothingByTileNumber) {
    ProgramState state;
    state.tileCount = 2;
    state.tiles[1] = Picture{16, 16, std::vector<uint8_t>(256, 7)};
    state.tiles[1].pixels[17] = 255; // opaque drawing keeps the transparent index

    struct Case {
        int tile;
        uint8_t expectedAt00, expectedAt11;
    } cases[] = {
        {1, 7, 255},   // a tile with a picture
        {2, 12, 12},   // at the tile count: the colour-12 box
        {900, 12, 12}, // far past it too
        {-1, 3, 3},    // negative: nothing drawn
        {0, 3, 3},     // inside the count but without a picture: nothing
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.Fill(0, 0, 319, 199, 3);
        DrawTile(screen, state, c.tile, 40, 20);
        EXPECT_EQ(screen.Pixel(40, 20), c.expectedAt00) << "tile " << c.tile;
        EXPECT_EQ(screen.Pixel(41, 21), c.expectedAt11) << "tile " << c.tile;
        EXPECT_EQ(screen.Pixel(56, 36), 3) << "tile " << c.tile << " stays 16x16";
        EXPECT_EQ(screen.Pixel(55, 35), c.expectedAt00) << "tile " << c.tile;
    }
}

TEST(TileDrawing, ClipsAtTheScreenEdge) {
    ProgramState state;
    Screen screen;
    DrawTile(screen, state, 5, 312, 192); // tile count 0: the box, cut to 8x8
    EXPECT_EQ(screen.Pixel(319, 199), 12);
    EXPECT_EQ(screen.Pixel(311, 199), 0);
}

} // namespace
} // namespace vortale
