/*
 * Checks the 320 by 200 screen of palette indices by comparing its drawing with slow
 * pixel-by-pixel copies or with single pixels worked out by hand. The parameterised tests fill a
 * screen with seeded noise, build the expected array from its pixels before the call under test,
 * then compare the whole screen, so a stray write shows as well as a missing one. Other tests
 * start from a blank or evenly filled screen and cover the palette, clipped pictures, filled and
 * outlined shapes, lines and saved blocks.
 */
#include "Screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <random>

namespace vortale {
namespace {

// Values count up row by row from `first` and wrap at 250, so a shifted or skewed copy shows. They
// stay in 0 to 249, which keeps kTransparent (255) out unless a test puts it in. Width and height
// are stored in a byte, so neither may exceed 255.
Picture MakePicture(int w, int h, uint8_t first = 1) {
    Picture p;
    p.width = uint8_t(w);
    p.height = uint8_t(h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) p.pixels.push_back(uint8_t((first + j * w + i) % 250));
    return p;
}

// The screen as a plain pixel-by-pixel copy with bounds checks would leave it.
using Pixels = std::array<uint8_t, Screen::kWidth * Screen::kHeight>;
// Takes the pixels by value and returns the changed copy, so the caller's screen stays as it was.
// `rows` is capped at the picture's height, and zero or less draws nothing.
Pixels ReferenceDraw(Pixels pixels, int x, int y, const Picture& p, int rows, bool keyed) {
    for (int j = 0; j < std::min<int>(rows, p.height); ++j)
        for (int i = 0; i < p.width; ++i) {
            // Added as long long because the tests pass INT_MAX as a coordinate, where adding in
            // int would overflow.
            const long long sx = (long long)x + i, sy = (long long)y + j;
            const uint8_t v = p.pixels[size_t(j) * p.width + i];
            if (sx < 0 || sx >= Screen::kWidth || sy < 0 || sy >= Screen::kHeight) continue;
            if (keyed && v == kTransparent) continue;
            pixels[size_t(sy) * Screen::kWidth + sx] = v;
        }
    return pixels;
}

// The same seed gives the same noise on each run, so a failure can be repeated.
void Randomise(Screen& screen, unsigned seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x) screen.SetPixel(x, y, uint8_t(random()));
}

TEST(ScreenPalette, DefaultIsTheStandardPaletteOfThe256ColourMode) {
    const Screen screen;
    const struct {
        int index;
        Rgb6 colour;
    } cases[] = {
        // the sixteen standard colours
        {0, {0, 0, 0}}, {6, {42, 21, 0}}, {9, {21, 21, 63}}, {14, {63, 63, 21}}, {15, {63, 63, 63}},
        // the grey ramp
        {16, {0, 0, 0}}, {17, {5, 5, 5}}, {23, {24, 24, 24}}, {30, {56, 56, 56}}, {31, {63, 63, 63}},
        // bright, full saturation: blue, magenta, red, yellow, green, cyan and between
        {32, {0, 0, 63}}, {33, {16, 0, 63}}, {36, {63, 0, 63}}, {40, {63, 0, 0}}, {42, {63, 31, 0}},
        {44, {63, 63, 0}}, {48, {0, 63, 0}}, {52, {0, 63, 63}}, {55, {0, 16, 63}},
        // bright, half and low saturation
        {56, {31, 31, 63}}, {64, {63, 31, 31}}, {80, {45, 45, 63}}, {103, {45, 49, 63}},
        // dark and darker rings
        {104, {0, 0, 28}}, {112, {28, 0, 0}}, {128, {14, 14, 28}}, {152, {20, 20, 28}},
        {176, {0, 0, 16}}, {184, {16, 0, 0}}, {200, {8, 8, 16}}, {224, {11, 11, 16}}, {247, {11, 12, 16}},
        // black at the end
        {248, {0, 0, 0}}, {254, {0, 0, 0}}, {255, {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(screen.Palette()[size_t(c.index)], c.colour) << c.index;
}

// The division drops the remainder: 255 gives 63, 128 gives 32 and 3 gives 0.
TEST(ScreenPalette, ComponentsAreDividedByFour) {
    Screen screen;
    screen.SetPalette(200, 255, 128, 3);
    EXPECT_EQ(screen.Palette()[200], (Rgb6{63, 32, 0}));
}

// The screen stores indices, not colours. The pixel drawn as kTransparent is therefore black under
// the default palette and turns white when entry 255 changes, without being drawn again.
TEST(ScreenPalette, TransparentIndexDrawnOpaqueShowsWhiteOnceSet) {
    Screen screen;
    Picture p;
    p.width = p.height = 1;
    p.pixels = {kTransparent};
    screen.DrawOpaque(5, 5, p);
    ASSERT_EQ(screen.Pixel(5, 5), kTransparent);
    EXPECT_EQ(screen.Palette()[kTransparent], (Rgb6{0, 0, 0}));
    screen.SetPalette(255, 255, 255, 255);
    EXPECT_EQ(screen.Palette()[screen.Pixel(5, 5)], (Rgb6{63, 63, 63}));
}

struct Position {
    int x, y;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Position.
void PrintTo(const Position& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

class ScreenClipping : public ::testing::TestWithParam<Position> {};

TEST_P(ScreenClipping, OpaqueAndKeyedDrawingMatchAPixelByPixelReference) {
    const auto [x, y] = GetParam();
    Picture tile = MakePicture(16, 16);
    // Index 17 is row 1, column 1 (1 * 16 + 1). This one transparent pixel is what makes the keyed
    // and opaque results differ.
    tile.pixels[17] = kTransparent;
    for (const bool keyed : {false, true}) {
        Screen screen;
        Randomise(screen, 7);
        // Must be worked out before the draw below, which changes the screen it starts from.
        const Pixels expected = ReferenceDraw(screen.Pixels(), x, y, tile, 16, keyed);
        keyed ? screen.DrawKeyed(x, y, tile) : screen.DrawOpaque(x, y, tile);
        EXPECT_TRUE(screen.Pixels() == expected) << "keyed " << keyed << " at " << x << "," << y;
    }
}

// The positions go from wholly visible through half cut off to a single visible pixel, as at
// (-15,-15) and (319,199), then just outside and far outside. The INT_MIN and INT_MAX pair catches
// clipping sums that overflow.
INSTANTIATE_TEST_SUITE_P(Edges, ScreenClipping,
                         ::testing::Values(Position{0, 0}, Position{312, 0}, Position{0, 192}, Position{312, 192},
                                           Position{-8, 0}, Position{0, -8}, Position{-15, -15}, Position{319, 199},
                                           Position{320, 0}, Position{0, 200}, Position{-16, 5}, Position{100, -16},
                                           Position{-30000, 30000}, Position{INT_MIN, INT_MAX}),
                         [](const auto& info) {
                             // Test names allow no minus sign, so -8 becomes "m8". The parameter
                             // is long long because INT_MIN cannot be negated as an int.
                             auto n = [](long long v) { return (v < 0 ? "m" : "") + std::to_string(v < 0 ? -v : v); };
                             return "At" + n(info.param.x) + "_" + n(info.param.y);
                         });

// Only columns 312 to 319 exist, so 8 of 16 are visible. In a row-after-row array, x = 320 is
// column 0 of the next row; tile rows 0 to 15 would spill into rows 1 to 16, hence the check down
// to row 16.
TEST(ScreenClipping, TileAtRightEdgeShowsItsLeftEightColumns) {
    Screen screen;
    const Picture tile = MakePicture(16, 16);
    screen.DrawOpaque(312, 0, tile);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(screen.Pixel(312 + i, 3), tile.pixels[3 * 16 + i]);
    // Nothing spills into the start of the next row.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(screen.Pixel(x, y), 0);
}

TEST(ScreenClipping, TileAtBottomEdgeShowsItsTopEightRows) {
    Screen screen;
    const Picture tile = MakePicture(16, 16);
    screen.DrawOpaque(0, 192, tile);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(screen.Pixel(5, 192 + j), tile.pixels[size_t(j) * 16 + 5]);
}

TEST(ScreenPictures, KeyedLeavesTheBackgroundUnderTransparentPixels) {
    Screen screen;
    screen.Fill(0, 0, 319, 199, 4);
    Picture p = MakePicture(2, 1);
    p.pixels = {kTransparent, 9};
    screen.DrawKeyed(10, 10, p);
    EXPECT_EQ(screen.Pixel(10, 10), 4);
    EXPECT_EQ(screen.Pixel(11, 10), 9);
}

TEST(ScreenPictures, HeightLimitedDrawStopsAfterTheGivenRows) {
    struct Case {
        // Rows expected on the screen: the smaller of height and rows, and none for a negative
        // limit.
        int height, rows, drawn;
    };
    for (const Case c : {Case{24, 16, 16}, Case{8, 16, 8}, Case{24, 0, 0}, Case{24, -3, 0}}) {
        Screen screen;
        screen.Fill(0, 0, 319, 199, 4);
        const Picture sprite = MakePicture(4, c.height, 20);
        screen.DrawKeyedRows(50, 60, sprite, c.rows);
        for (int j = 0; j < c.height; ++j) {
            // Row j starts with 20 + 4 * j, at most 112 here, so a drawn row can't be mistaken for
            // the background colour 4.
            const uint8_t expected = j < c.drawn ? sprite.pixels[size_t(j) * 4] : 4;
            EXPECT_EQ(screen.Pixel(50, 60 + j), expected) << "height " << c.height << " rows " << c.rows << " row " << j;
        }
    }
}

// A picture whose pixel count falls short of width times height is skipped whole; not even the two
// pixels it has are drawn.
TEST(ScreenPictures, EmptyPictureDrawsNothing) {
    Screen screen;
    Picture broken;
    broken.width = 4;
    broken.height = 4;
    broken.pixels = {1, 2}; // fewer pixels than its size says
    screen.DrawOpaque(0, 0, broken);
    screen.DrawKeyed(0, 0, Picture{});
    EXPECT_TRUE(screen.Pixels() == Screen().Pixels());
}

TEST(ScreenShapes, FillAndOutlineClipToTheScreen) {
    Screen screen;
    screen.Fill(-5, -5, 400, 3, 7);
    for (int x : {0, 160, 319}) {
        EXPECT_EQ(screen.Pixel(x, 3), 7);
        EXPECT_EQ(screen.Pixel(x, 4), 0);
    }
    screen.Outline(310, 190, 330, 210, 9);
    EXPECT_EQ(screen.Pixel(310, 190), 9);
    EXPECT_EQ(screen.Pixel(319, 190), 9);
    EXPECT_EQ(screen.Pixel(310, 199), 9);
    EXPECT_EQ(screen.Pixel(311, 191), 0);
    // Pixel (0, 0) holds 7 from the fill, so the 0 shows that the read isn't clamped to the
    // nearest pixel.
    EXPECT_EQ(screen.Pixel(-1, 0), 0); // reading off the screen
}

TEST(ScreenShapes, FillTakesEveryPixelOfTheRectangleInclusive) {
    Screen screen;
    screen.Fill(287, 166, 319, 191, 15);
    int count = 0;
    for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x) count += screen.Pixel(x, y) == 15;
    // Both corners count: 319 - 287 + 1 = 33 columns and 191 - 166 + 1 = 26 rows.
    EXPECT_EQ(count, 33 * 26);
}

TEST(ScreenShapes, CornersInEitherOrderFillTheSameRectangle) {
    Screen forward, backward;
    forward.Fill(10, 12, 20, 30, 5);
    backward.Fill(20, 30, 10, 12, 5);
    EXPECT_TRUE(forward.Pixels() == backward.Pixels());
    EXPECT_EQ(backward.Pixel(10, 12), 5);
    EXPECT_EQ(backward.Pixel(20, 30), 5);
}

TEST(ScreenShapes, LinesHorizontalVerticalAndClipped) {
    Screen screen;
    screen.Line(0, 16, 319, 16, 8);
    screen.Line(16, -10, 16, 159, 8);
    screen.Line(300, 50, 400, 50, 3);
    // Steps of 29 land on both ends of the row, 0 and 319 (11 * 29).
    for (int x = 0; x < 320; x += 29) EXPECT_EQ(screen.Pixel(x, 16), 8);
    EXPECT_EQ(screen.Pixel(16, 0), 8);
    EXPECT_EQ(screen.Pixel(16, 159), 8);
    EXPECT_EQ(screen.Pixel(16, 160), 0);
    EXPECT_EQ(screen.Pixel(319, 50), 3);
    screen.Line(0, 0, 3, 3, 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(screen.Pixel(i, i), 5);
}

TEST(ScreenBlocks, SaveAndRestoreAtTheEdge) {
    Screen screen;
    Randomise(screen, 3);
    const Pixels before = screen.Pixels();
    // Only 10 columns and 5 rows of the screen lie right of and below this corner, so the block is
    // cut off both when saved and when restored.
    const Screen::Block block = screen.SaveBlock(310, 195);
    screen.Fill(0, 0, 319, 199, 1);
    screen.RestoreBlock(310, 195, block);
    for (int y = 195; y < 200; ++y)
        for (int x = 310; x < 320; ++x) EXPECT_EQ(screen.Pixel(x, y), before[size_t(y) * 320 + x]);
    EXPECT_EQ(screen.Pixel(309, 195), 1);
}

struct Move {
    int sx, sy, dx, dy, w, h;
};
void PrintTo(const Move& m, std::ostream* os) {
    *os << "(" << m.sx << "," << m.sy << ")->(" << m.dx << "," << m.dy << ") " << m.w << "x" << m.h;
}

class ScreenMoveBlock : public ::testing::TestWithParam<Move> {};

// The expected pixels are read from `before`, not from the array being written. Copying in place
// in the wrong order would reread pixels already overwritten: moving a row from x = 5 to x = 6
// left to right would smear its first pixel along the whole row.
TEST_P(ScreenMoveBlock, MatchesACopyTakenBeforeTheMove) {
    const Move m = GetParam();
    Screen screen;
    Randomise(screen, 11);
    const Pixels before = screen.Pixels();
    Pixels expected = before;
    for (int j = 0; j < m.h; ++j)
        for (int i = 0; i < m.w; ++i) {
            const long long sx = (long long)m.sx + i, sy = (long long)m.sy + j, tx = (long long)m.dx + i,
                            ty = (long long)m.dy + j;
            // A pixel moves only if both its source and its target are on the screen; otherwise
            // the target keeps its old value. Moving 30x30 from (-10,-10) to (0,0) thus changes
            // only the 20x20 pixels from (10,10).
            if (sx < 0 || sx >= 320 || sy < 0 || sy >= 200 || tx < 0 || tx >= 320 || ty < 0 || ty >= 200) continue;
            expected[size_t(ty) * 320 + tx] = before[size_t(sy) * 320 + sx];
        }
    screen.MoveBlock(m.sx, m.sy, m.dx, m.dy, m.w, m.h);
    EXPECT_TRUE(screen.Pixels() == expected);
}

INSTANTIATE_TEST_SUITE_P(
    Overlapping, ScreenMoveBlock,
    ::testing::Values(Move{0, 16, 0, 0, 320, 144}, Move{0, 0, 0, 16, 320, 144}, // up, down
                      Move{16, 0, 0, 0, 304, 160}, Move{0, 0, 16, 0, 304, 160}, // left, right
                      Move{10, 10, 13, 8, 50, 40}, Move{10, 10, 7, 12, 50, 40}, // diagonals
                      Move{5, 5, 6, 5, 100, 1},                                  // one row, one pixel
                      Move{300, 190, 310, 195, 40, 40}, Move{-10, -10, 0, 0, 30, 30}, Move{0, 0, 0, 0, 320, 200},
                      Move{INT_MIN, 0, INT_MAX, 0, 10, 10}),
    [](const auto& info) {
        // Builds names such as "Fromm10_m10To0_0Size30x30", with "m" for minus. Including all six
        // numbers keeps the names distinct, which GoogleTest requires.
        auto n = [](long long v) { return (v < 0 ? "m" : "") + std::to_string(v < 0 ? -v : v); };
        const Move& m = info.param;
        return "From" + n(m.sx) + "_" + n(m.sy) + "To" + n(m.dx) + "_" + n(m.dy) + "Size" + n(m.w) + "x" + n(m.h);
    });

} // namespace
} // namespace vortale
