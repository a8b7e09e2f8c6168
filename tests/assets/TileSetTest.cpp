// Tile sets: geometry of the sheet, drawing at every zoom, the filler, zoom limits,
// cover counts, copies.
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "AssetFixtures.h"
#include "TileSet.h"

using namespace fixtures;

namespace {

TileSet LoadedSet(const ScratchFolder& dir, const QImage& sheet, const char* name = "1til0000.bmp") {
    // The helper returns a value, so it can only use EXPECT; ASSERT needs a function returning
    // void. A failed load therefore still hands back a set, and the caller's own checks fail after
    // it.
    EXPECT_TRUE(SaveBmp(sheet, dir.File(name)));
    TileSet tiles;
    AssetResult r = tiles.LoadFromBitmap(dir.File(name));
    EXPECT_TRUE(r.ok) << r.message;
    return tiles;
}

}  // namespace

TEST(TileSet, StartsEmptyAndDrawsOnlyFiller) {
    TileSet tiles;
    EXPECT_EQ(tiles.Count(), 0);
    // An empty set already has its layout numbers, so callers can divide by the row length or tile
    // size before a sheet is loaded.
    EXPECT_EQ(tiles.TilesPerRow(), 13);
    EXPECT_EQ(tiles.Width(), 16);
    EXPECT_EQ(tiles.Height(), 16);
    EXPECT_EQ(tiles.Zoom(), 0);
    EXPECT_TRUE(tiles.Tiles().isNull());
    QImage dest = Background(20, 20);
    tiles.Draw(0, dest, 0, 0);
    // With no sheet even tile 0 has no picture, and Draw fills its place with the shadow colour.
    // (15,15) is the last pixel of the 16 x 16 tile, so the filler must reach the far corner.
    EXPECT_EQ(dest.pixel(15, 15), ButtonShadowColour() | 0xff000000u);
}

// Sheet size in pixels, then the tiles per row and the tile count expected from it.
struct SheetCase {
    int w, h, perRow, count;
};
class TileSheetGeometry : public ::testing::TestWithParam<SheetCase> {};

TEST_P(TileSheetGeometry, CountsWholeTilesOnly) {
    const SheetCase c = GetParam();
    ScratchFolder dir;
    // Columns and rows are both rounded down. A width of 210 leaves 2 columns over and a height of
    // 415 leaves 15 rows over, and both sheets still give 13 x 25 = 325 tiles.
    TileSet tiles = LoadedSet(dir, NumberedSheet(c.w, c.h));
    EXPECT_EQ(tiles.TilesPerRow(), c.perRow);
    EXPECT_EQ(tiles.Count(), c.count);
    EXPECT_EQ(tiles.Tiles().size(), QSize(c.w, c.h));
}

INSTANTIATE_TEST_SUITE_P(Sheets, TileSheetGeometry,
                         ::testing::Values(SheetCase{208, 400, 13, 325}, SheetCase{210, 400, 13, 325},
                                           SheetCase{208, 415, 13, 325}, SheetCase{16, 16, 1, 1}));

TEST(TileSet, DrawsTileFourteenFromItsPlaceInTheSheet) {
    ScratchFolder dir;
    const QImage sheet = NumberedSheet(208, 400);
    TileSet tiles = LoadedSet(dir, sheet);
    QImage dest = Background(40, 40);
    QImage expected = dest;
    tiles.Draw(14, dest, 5, 7);
    // Tiles are numbered along the rows, 13 to a row, so tile 14 is column 1 of row 1 and its
    // pixels start at (16,16).
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) expected.setPixel(5 + x, 7 + y, sheet.pixel(16 + x, 16 + y));
    EXPECT_EQ(FirstDifference(dest, expected), "");
}

TEST(TileSet, FillerCoversExactlyOneDrawnTileForIndicesWithoutATile) {
    ScratchFolder dir;
    TileSet tiles = LoadedSet(dir, NumberedSheet(208, 400));
    const QRgb shadow = ButtonShadowColour() | 0xff000000u;
    for (int zoom : {-4, -1, 0, 1}) {
        tiles.SetZoom(static_cast<int16_t>(zoom));
        // At zoom -4 the filler is a single pixel and at zoom 1 it is 32 x 32. The whole picture
        // is compared, so a filler one pixel too large fails as well.
        const int rw = static_cast<int>(tiles.RenderWidth()), rh = static_cast<int>(tiles.RenderHeight());
        // Count() is the first index past the last tile, and the two extremes of int16_t would
        // show an overflow in the index arithmetic.
        for (int16_t index : {int16_t{-1}, tiles.Count(), int16_t{-32768}, int16_t{32767}}) {
            QImage dest = Background(80, 80), expected = dest;
            tiles.Draw(index, dest, 3, 4);
            for (int y = 0; y < rh; ++y)
                for (int x = 0; x < rw; ++x) expected.setPixel(3 + x, 4 + y, shadow);
            EXPECT_EQ(FirstDifference(dest, expected), "") << "zoom " << zoom << " index " << index;
        }
    }
}

TEST(TileSet, DrawingMatchesAPainterAtEveryZoomAndClipping) {
    ScratchFolder dir;
    const QImage sheet = NumberedSheet(208, 400);
    TileSet tiles = LoadedSet(dir, sheet);
    const QImage bg = Background(150, 90);
    for (int zoom = -4; zoom <= 2; ++zoom) {
        tiles.SetZoom(static_cast<int16_t>(zoom));
        const int rw = static_cast<int>(tiles.RenderWidth());
        // Tile 324 is the last one, column 12 of row 24, so its source starts at (192,384). At
        // zoom 0, x = -15 leaves one column of the tile in view, x = -17 leaves none, and 149
        // shows just its first column.
        for (int16_t index : {int16_t{0}, int16_t{14}, int16_t{324}})
            for (int x : {-rw - 1, -rw + 1, -rw / 2, 0, 7, 150 - rw, 150 - rw / 2 - 1, 149})
                for (int y : {-rw / 2 - 1, 0, 90 - rw / 2, 89}) {
                    QImage mine = bg, reference = bg;
                    tiles.Draw(index, mine, x, y);
                    PainterDraw(reference, QRect(x, y, rw, rw), sheet,
                                QRect(index % 13 * 16, index / 13 * 16, 16, 16), kCopy);
                    ASSERT_EQ(FirstDifference(mine, reference), "")
                        << "zoom " << zoom << " tile " << index << " at (" << x << "," << y << ")";
                }
    }
}

TEST(TileSet, ZoomIsRaisedUntilATileIsOnePixel) {
    TileSet tiles;
    // The tile is 16 pixels wide times two to the power of the zoom, so -4 gives exactly 1 and
    // anything lower is raised to -4. Without that limit a tile would be narrower than a pixel and
    // the cover counts would divide by a fraction.
    const struct {
        int16_t set, zoom;
        double width;
    } cases[] = {{-10, -4, 1}, {-5, -4, 1}, {-4, -4, 1}, {-3, -3, 2}, {0, 0, 16}, {2, 2, 64}, {3, 3, 128},
                 {-32768, -4, 1}};
    for (const auto& c : cases) {
        // One set serves all the cases, which works because SetZoom sets the level outright and
        // does not add to the previous one.
        tiles.SetZoom(c.set);
        EXPECT_EQ(tiles.Zoom(), c.zoom) << c.set;
        EXPECT_EQ(tiles.RenderWidth(), c.width) << c.set;
        EXPECT_EQ(tiles.RenderHeight(), c.width) << c.set;
    }
}

TEST(TileSet, CoverCountsRoundUp) {
    TileSet tiles;
    // The count is the number of tiles needed to cover the pixels, a part of a tile counting as a
    // whole one: 500 / 16 = 31.25 gives 32. At zoom 1 a tile is 32 wide, so 33 pixels need 2. Zero
    // pixels need none.
    const struct {
        int16_t zoom;
        int pixels, count;
    } cases[] = {{0, 0, 0},  {0, 1, 1},  {0, 16, 1}, {0, 17, 2},   {1, 33, 2},
                 {1, 32, 1}, {-4, 5, 5}, {-3, 500, 250}, {0, 500, 32}, {0, 300, 19}};
    for (const auto& c : cases) {
        tiles.SetZoom(c.zoom);
        EXPECT_EQ(tiles.PixelWToTiles(c.pixels), c.count) << "zoom " << c.zoom << " w " << c.pixels;
        EXPECT_EQ(tiles.PixelHToTiles(c.pixels), c.count) << "zoom " << c.zoom << " h " << c.pixels;
    }
}

TEST(TileSet, CloneSharesTheSheetAtZoomZero) {
    ScratchFolder dir;
    TileSet tiles = LoadedSet(dir, NumberedSheet(208, 400));
    tiles.SetZoom(2);
    TileSet clone = tiles.Clone();
    EXPECT_EQ(clone.Zoom(), 0);
    EXPECT_EQ(clone.Count(), 325);
    EXPECT_EQ(clone.TilesPerRow(), 13);
    EXPECT_EQ(clone.Tiles().constBits(), tiles.Tiles().constBits());  // one picture, not a copy
    QImage a = Background(64, 64), b = a;
    // The source goes back to zoom 0, the clone's zoom, because the two drawings can match only at
    // the same scale.
    tiles.SetZoom(0);
    tiles.Draw(100, a, 3, 3);
    clone.Draw(100, b, 3, 3);
    EXPECT_EQ(FirstDifference(a, b), "");
}

TEST(TileSet, LoadFromTileSetKeepsTheZoom) {
    ScratchFolder dir;
    TileSet source = LoadedSet(dir, NumberedSheet(32, 48));
    TileSet target;
    // Set before loading, to show that the target keeps its own zoom and takes only the sheet: 2
    // tiles per row in 3 rows make 6.
    target.SetZoom(-2);
    target.LoadFromTileSet(source);
    EXPECT_EQ(target.Zoom(), -2);
    EXPECT_EQ(target.Count(), 6);
    EXPECT_EQ(target.TilesPerRow(), 2);
}

TEST(TileSet, FailedLoadReportsAndKeepsTheOldSheet) {
    ScratchFolder dir;
    TileSet tiles = LoadedSet(dir, NumberedSheet(208, 400));
    {
        // The braces close the stream, so the text is on disk before the load reads it.
        std::ofstream junk(dir.File("2til0000.bmp"), std::ios::binary);
        junk << "not a picture";
    }
    // The same sheet cut short: in the file header, in the info header, in the pixels.
    ASSERT_TRUE(SaveBmp(NumberedSheet(32, 32), dir.File("whole.bmp")));
    std::ifstream in(dir.File("whole.bmp"), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A bitmap's file header takes 14 bytes and the info header follows, so 10 and 30 fall inside
    // one each. The half-size cut falls in the pixels and is missing from the list of failures,
    // because it does load.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{10}, std::size_t{30}, whole.size() / 2}) {
        std::ofstream(dir.File("cut" + std::to_string(cut) + ".bmp"), std::ios::binary) << whole.substr(0, cut);
    }
    // Too small for one tile: a palette of none would offer tile -1.
    ASSERT_TRUE(SaveBmp(NumberedSheet(15, 400), dir.File("narrow.bmp")));
    ASSERT_TRUE(SaveBmp(NumberedSheet(32, 15), dir.File("short.bmp")));
    // Opening a FIFO for reading waits until someone writes to it, and nobody does here. The load
    // must refuse it without a blocking open, or this test would hang.
    ASSERT_EQ(::mkfifo(dir.File("fifo.bmp").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.File("folder.bmp"));
    // 3til0000.bmp is never written and stands for a missing file. The others exist but are no
    // usable sheet.
    for (const std::string name :
         {"3til0000.bmp", "2til0000.bmp", "cut0.bmp", "cut10.bmp", "cut30.bmp", "fifo.bmp", "folder.bmp", "narrow.bmp",
          "short.bmp"}) {
        AssetResult r = tiles.LoadFromBitmap(dir.File(name));
        EXPECT_FALSE(r.ok) << name;
        EXPECT_NE(r.message.find(name), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
        // Checked after each failure: a load may replace the sheet only once the new one has been
        // accepted.
        EXPECT_EQ(tiles.Count(), 325);
        EXPECT_EQ(tiles.Tiles().size(), QSize(208, 400));
    }
    // The same from an episode folder of bitmaps.
    ASSERT_TRUE(SaveBmp(NumberedSheet(8, 8), dir.MakeFolder("tiny") + "/1til0000.bmp"));
    const AssetResult tiny = tiles.LoadFromFolder(dir.File("tiny"), 1);
    EXPECT_FALSE(tiny.ok);
    EXPECT_NE(tiny.message.find("1til0000.bmp has 8 x 8 pixels, too few for one 16 x 16 tile"), std::string::npos)
        << tiny.message;
    EXPECT_EQ(tiles.Count(), 325);
    // Cut inside its pixels, a sheet still loads at the size its header gives (the
    // picture reader's own rule), so its tiles can be cut and drawn.
    ASSERT_TRUE(tiles.LoadFromBitmap(dir.File("cut" + std::to_string(whole.size() / 2) + ".bmp")).ok);
    EXPECT_EQ(tiles.Count(), 4);
}

TEST(TileSet, ReloadingReplacesTheSheetButNotTheCopies) {
    ScratchFolder dir;
    TileSet tiles = LoadedSet(dir, NumberedSheet(208, 400));
    TileSet copy = tiles.Clone();
    ASSERT_TRUE(SaveBmp(NumberedSheet(32, 32), dir.File("small.bmp")));
    // The clone shares the old picture, so the reload must give this set a new one and not write
    // into the shared pixels.
    ASSERT_TRUE(tiles.LoadFromBitmap(dir.File("small.bmp")).ok);
    EXPECT_EQ(tiles.Count(), 4);
    EXPECT_EQ(copy.Count(), 325);
    EXPECT_EQ(copy.Tiles().size(), QSize(208, 400));
}
