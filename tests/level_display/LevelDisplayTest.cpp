// Level::Display: the window of cells, filler beyond the map, the sprite pass with its
// early start, the player's two pictures, which info values draw, zoomed cells.
#include <QImage>
#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

#include "../assets/AssetFixtures.h"
#include "Level.h"
#include "SpriteSet.h"
#include "TileSet.h"

using namespace fixtures;

namespace {

// The index n of a file here also picks its colour through SpriteFileColour, and it runs one ahead
// of the slot: entry 0 is drawn for slot -1, entry 1 for slot 0, entry 2 for slot 1, entry 5 for
// slot 4. Reordering the names would break the colours the tests expect.
const char* const kEpisodeOneFiles[] = {"1spr0032", "1spr0000", "1spr0048", "1spr0060", "1spr0075", "1spr0088",
                                        "1spr0098", "1spr0112", "1spr0114"};

// Episode-1 graphics: 13 x 25 flat-coloured tiles, and sprites that are solid blocks
// (mask all black) of a colour no tile has. Slot -1 and 0 get their own colours; the
// object sprites 1 .. 10 are 16 x 16 except slot 1 (1spr0048), which is 96 x 48 so it
// reaches far into neighbouring cells.
QRgb SpriteFileColour(int n) { return qRgb(255, 250 - n * 20, 7); }

// Each test gets a fresh folder of generated bitmaps, tile and sprite sets loaded from them, and a
// new 24 x 17 level. Because tiles and sprites are flat colours, one pixel tells which tile or
// sprite was drawn there.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SaveBmp(FlatTileSheet(13, 25), dir_.File("1til0000.bmp")));
        ASSERT_TRUE(tiles_.LoadFromBitmap(dir_.File("1til0000.bmp")).ok);
        for (int n = 0; n < 9; ++n) {
            // Entry 2 is the picture for slot 1, the one large sprite: 6 x 3 cells at 16 pixels a
            // cell.
            const int pw = n == 2 ? 96 : 16, h = n == 2 ? 48 : 16;
            // Three panels of width pw lie side by side. Only the middle one is painted black
            // below, as the mask; the outer two keep the file's colour.
            QImage bmp(pw * 3, h, QImage::Format_RGB32);
            bmp.fill(SpriteFileColour(n));
            for (int y = 0; y < h; ++y)
                for (int x = pw; x < 2 * pw; ++x) bmp.setPixel(x, y, qRgb(0, 0, 0));
            ASSERT_TRUE(SaveBmp(bmp, dir_.File(std::string(kEpisodeOneFiles[n]) + ".bmp")));
        }
        // Only one path is given; the other sprite bitmaps are picked up from the same folder, so
        // they must all be saved before this call.
        ASSERT_TRUE(sprites_.LoadFromBitmaps(dir_.File("1spr0000.bmp")).ok);
        ASSERT_EQ(sprites_.Count(), 11);
        level_.Create(24, 17, 1, 1);
    }

    // The sprites get the zoom the tile set reports back, not the one asked for, so both sets stay
    // at one scale even if the tile set settles on another value.
    void SetZoom(int16_t zoom) {
        tiles_.SetZoom(zoom);
        sprites_.SetZoom(tiles_.Zoom());
    }

    QImage Draw(int w, int h, int16_t sx, int16_t sy) {
        QImage dest(w, h, QImage::Format_RGB32);
        // No tile, sprite or filler is expected to have this colour, so a pixel that still shows
        // it was not drawn.
        dest.fill(qRgb(1, 2, 3));
        level_.Display(dest, sx, sy, tiles_, sprites_);
        return dest;
    }

    // QImage::pixel returns alpha 255 for an RGB32 image, so the opaque alpha is added here to
    // make the two values comparable.
    static QRgb Filler() { return ButtonShadowColour() | 0xff000000u; }

    ScratchFolder dir_;
    TileSet tiles_;
    SpriteSet sprites_;
    Level level_;
};

// 500 / 16 and 300 / 16 leave remainders, so the last column and row are cut by the edge of the
// surface: 31 whole columns and a part make 32, 18 whole rows and a part make 19.
TEST_F(DisplayTest, CoversTheSurfaceWithCellsAndFillerBeyondTheMap) {
    level_.SetTile(23, 16, 200);
    const QImage out = Draw(500, 300, 0, 0);
    // 32 x 19 cells: every pixel of the surface is drawn, none keeps the clear colour.
    for (int cy = 0; cy < 19; ++cy)
        for (int cx = 0; cx < 32; ++cx) {
            const QRgb want = (cx < 24 && cy < 17) ? TileColour(level_.Tile(static_cast<int16_t>(cx), static_cast<int16_t>(cy)))
                                                   : Filler();
            // The far corner of a cut cell would lie off the image: the last column starts at 496
            // and would end at 511, so it is held to 499, and the last row to 299.
            const int px = std::min(cx * 16 + 15, 499), py = std::min(cy * 16 + 15, 299);
            ASSERT_EQ(out.pixel(cx * 16, cy * 16), want) << cx << "," << cy;
            ASSERT_EQ(out.pixel(px, py), want) << cx << "," << cy;
        }
    EXPECT_EQ(out.pixel(23 * 16 + 8, 16 * 16 + 8), TileColour(200));
}

TEST_F(DisplayTest, ViewOriginIsTheTopLeftCell) {
    level_.SetTile(10, 5, 77);
    level_.SetTile(11, 5, 78);
    const QImage out = Draw(64, 48, 10, 5);
    EXPECT_EQ(out.pixel(0, 0), TileColour(77));
    EXPECT_EQ(out.pixel(15, 15), TileColour(77));
    EXPECT_EQ(out.pixel(16, 0), TileColour(78));
}

// With the origin at x = -2, window column c shows map column c - 2. Column 2 is therefore the
// first cell of the map and column 26 the first one past its width of 24.
TEST_F(DisplayTest, CellsLeftOfOrAboveTheMapShowTileZeroAndRightOrBelowTheFiller) {
    const QImage out = Draw(16 * 28, 16 * 2, -2, 0);
    EXPECT_EQ(out.pixel(0, 0), TileColour(0));   // x = -2
    EXPECT_EQ(out.pixel(16, 0), TileColour(0));  // x = -1
    EXPECT_EQ(out.pixel(32, 0), TileColour(144));
    EXPECT_EQ(out.pixel(16 * 26, 0), Filler());  // x = 24
    const QImage above = Draw(32, 32, 0, -1);
    EXPECT_EQ(above.pixel(0, 0), TileColour(0));
    EXPECT_EQ(above.pixel(0, 16), TileColour(144));
}

// The sheet has 13 x 25 = 325 tiles, so 324 is the last valid value and 325 the first without a
// picture. Negative values get the filler too, unlike cells left of the map, which show tile 0.
TEST_F(DisplayTest, TileValuesWithoutATileDrawTheFiller) {
    level_.SetTile(2, 2, 325);  // Count
    level_.SetTile(3, 2, -1);
    level_.SetTile(4, 2, static_cast<int16_t>(0x8000));
    level_.SetTile(5, 2, 324);
    const QImage out = Draw(16 * 6, 16 * 3, 0, 0);
    EXPECT_EQ(out.pixel(2 * 16, 32), Filler());
    EXPECT_EQ(out.pixel(3 * 16, 32), Filler());
    EXPECT_EQ(out.pixel(4 * 16, 32), Filler());
    EXPECT_EQ(out.pixel(5 * 16, 32), TileColour(324));
}

TEST_F(DisplayTest, ObjectsUpToThreeCellsAboveAndLeftReachIntoTheWindow) {
    // Slot 1 is 96 x 48. Anchored at (8, 3) with the window at (10, 5) it is drawn at
    // (-32, -32) and covers pixels 0..63 x 0..15 of the window.
    level_.SetInfo(8, 3, 1);
    QImage out = Draw(160, 80, 10, 5);
    EXPECT_EQ(out.pixel(0, 0), SpriteFileColour(2));
    EXPECT_EQ(out.pixel(63, 15), SpriteFileColour(2));
    EXPECT_NE(out.pixel(64, 0), SpriteFileColour(2));
    EXPECT_NE(out.pixel(0, 16), SpriteFileColour(2));

    // Anchored at (6, 3) it would cover pixels 0..31 x 0..15, but lies four cells left.
    level_.SetInfo(8, 3, 0);
    // The sprite pass starts three cells left of and above the window, so an object at x = 6 is
    // skipped for an origin of 10, although its 96 pixels would reach from -64 to 31. The cell at
    // (8, 3) was cleared first so that only this object could show.
    level_.SetInfo(6, 3, 1);
    out = Draw(160, 80, 10, 5);
    EXPECT_EQ(out.pixel(0, 0), TileColour(level_.Tile(10, 5)));
    EXPECT_EQ(out.pixel(31, 15), TileColour(level_.Tile(11, 5)));
}

// 79 and 81 are the neighbours of 80 and show that only the exact map number switches the picture.
TEST_F(DisplayTest, PlayerIsSlotMinusOneOnTheMapLevelOnly) {
    level_.SetInfo(3, 3, 255);
    for (int16_t number : {int16_t{80}, int16_t{1}, int16_t{79}, int16_t{81}}) {
        level_.SetNumber(number);
        const QImage out = Draw(96, 96, 0, 0);
        EXPECT_EQ(out.pixel(3 * 16 + 5, 3 * 16 + 5), number == 80 ? SpriteFileColour(0) : SpriteFileColour(1))
            << number;
    }
}

// The whole 16-bit value has to match. Going by the low byte alone, -255 (0xff01) would pass for
// object 1 and 0x80ff for the player start, 255.
TEST_F(DisplayTest, OnlyInfoValuesWithASpriteAreDrawn) {
    const struct {
        int value;
        bool drawn;
    } cases[] = {{0, false},   {1, true},    {2, true},     {5, true},    {10, true},      {11, false},
                 {12, false},  {100, false}, {254, false},  {256, false}, {0x7fff, false}, {-1, false},
                 {-255, false}, {static_cast<int16_t>(0x8000), false}, {static_cast<int16_t>(0x80ff), false}};
    for (const auto& c : cases) {
        level_.SetInfo(4, 4, static_cast<int16_t>(c.value));
        const QImage out = Draw(96, 96, 0, 0);
        const QRgb cell = out.pixel(4 * 16 + 3, 4 * 16 + 3);
        // The sprite colours share red 255 and blue 7 and differ only in green, so green is masked
        // out and any of them matches.
        if (c.drawn)
            EXPECT_EQ(cell & 0xffff00ffu, 0xffff0007u) << c.value;  // one of the sprite colours
        else
            EXPECT_EQ(cell, TileColour(level_.Tile(4, 4))) << c.value;
    }
}

// Objects are drawn row by row and from left to right, so where two overlap the later cell wins.
// The last two checks look at cells that only the large sprite covers.
TEST_F(DisplayTest, LaterSpritesCoverEarlierOnes) {
    level_.SetInfo(5, 4, 1);    // 96 x 48: covers cells 5..10 x 4..6
    level_.SetInfo(7, 4, 2);    // same row, further right: drawn after it
    level_.SetInfo(6, 5, 255);  // a later row: drawn after it
    const QImage out = Draw(256, 160, 0, 0);
    EXPECT_EQ(out.pixel(7 * 16 + 2, 4 * 16 + 2), SpriteFileColour(3));
    EXPECT_EQ(out.pixel(6 * 16 + 2, 5 * 16 + 2), SpriteFileColour(1));
    EXPECT_EQ(out.pixel(8 * 16 + 2, 5 * 16 + 2), SpriteFileColour(2));
    EXPECT_EQ(out.pixel(5 * 16 + 2, 4 * 16 + 2), SpriteFileColour(2));
}

// At two pixels a cell, the last map cell (23, 16) covers pixels 46..47 x 32..33, and pixel 48 or
// row 34 is already beyond the map.
TEST_F(DisplayTest, AtZoomMinusThreeCellsAreTwoPixels) {
    SetZoom(-3);
    level_.SetTile(23, 16, 201);
    level_.SetInfo(3, 3, 4);  // 16 x 16 sprite drawn 2 x 2
    const QImage out = Draw(100, 60, 0, 0);  // 50 x 30 cells
    EXPECT_EQ(out.pixel(46, 32), TileColour(201));
    EXPECT_EQ(out.pixel(47, 33), TileColour(201));
    EXPECT_EQ(out.pixel(48, 32), Filler());
    EXPECT_EQ(out.pixel(99, 59), Filler());
    EXPECT_EQ(out.pixel(46, 34), Filler());
    EXPECT_EQ(out.pixel(6, 6), SpriteFileColour(5));
    EXPECT_EQ(out.pixel(7, 7), SpriteFileColour(5));
    EXPECT_EQ(out.pixel(8, 8), TileColour(level_.Tile(4, 4)));
}

// The window drawn the plain way: one QPainter copy per cell, then mask AND and sprite
// OR per object, on a level full of varied tiles and objects, valid or not.
TEST_F(DisplayTest, MatchesAPainterDrawingCellByCell) {
    // A fixed seed gives the same level on each run, so a reported difference can be reproduced.
    uint32_t seed = 99;
    // The comma makes the lambda advance the seed first and then return it without its low eight
    // bits, which repeat quickly in a generator of this kind. The unsigned product wraps by
    // design.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    for (int16_t y = 0; y < 17; ++y)
        for (int16_t x = 0; x < 24; ++x) {
            // The range is -5 .. 334, so values below 0 and from 325 up turn up among the valid
            // tiles.
            level_.SetTile(x, y, static_cast<int16_t>(static_cast<int>(next() % 340) - 5));
            const int pick = static_cast<int>(next() % 8);
            // Of eight picks, one is a player start, one the undrawn value 11, two an object from
            // 1 to 10, and four leave the cell empty.
            level_.SetInfo(x, y, static_cast<int16_t>(pick == 0 ? 255 : pick == 1 ? 11 : pick < 4 ? 1 + next() % 10 : 0));
        }
    const QImage sheet = tiles_.Tiles();
    for (int16_t number : {int16_t{1}, int16_t{80}}) {
        level_.SetNumber(number);
        for (int zoom = -4; zoom <= 2; ++zoom) {
            SetZoom(static_cast<int16_t>(zoom));
            const int rw = DrawnPixels(tiles_.RenderWidth());
            // The origins cover a window starting at the map's corner, one starting outside it at
            // the top left, one in the middle, and one that runs past the right and bottom edges.
            for (const QPoint origin : {QPoint(0, 0), QPoint(-2, -1), QPoint(10, 5), QPoint(20, 12)}) {
                const int sx = origin.x(), sy = origin.y();
                QImage reference(150, 100, QImage::Format_RGB32);
                reference.fill(qRgb(1, 2, 3));
                {
                    // The inner block ends the painter before the reference image is compared.
                    QPainter p(&reference);
                    p.setCompositionMode(kCopy);
                    // Rounded up so that cut cells at the edge are drawn too: with rw = 16, 150
                    // pixels need 10 columns and 100 pixels need 7 rows.
                    const int across = (150 + rw - 1) / rw, down = (100 + rw - 1) / rw;
                    for (int y = sy; y < sy + down; ++y)
                        for (int x = sx; x < sx + across; ++x) {
                            const QRect cell((x - sx) * rw, (y - sy) * rw, rw, rw);
                            // Right and below are tested first, so a cell that is both above the
                            // map and right of it gets the filler, not tile 0.
                            const int t = (x >= 24 || y >= 17) ? -1 : (x < 0 || y < 0) ? 0 : level_.Tile(x, y);
                            if (t >= 0 && t < 325)
                                p.drawImage(cell, sheet, QRect(t % 13 * 16, t / 13 * 16, 16, 16));
                            else
                                p.fillRect(cell, QColor(ButtonShadowColour()));
                        }
                    for (int y = std::max(sy - 3, 0); y < std::min(sy + down, 17); ++y)
                        for (int x = std::max(sx - 3, 0); x < std::min(sx + across, 24); ++x) {
                            const int v = level_.Info(x, y);
                            // -2 stands for no sprite, since -1 is a real slot, the player on the
                            // map.
                            const int slot = v == 255 ? (number == 80 ? -1 : 0) : (v >= 1 && v <= 10) ? v : -2;
                            if (slot == -2) continue;
                            const QImage& mask = sprites_.SpriteMasks(static_cast<int16_t>(slot));
                            const QRect box((x - sx) * rw, (y - sy) * rw, DrawnPixels(sprites_.RenderWidth(slot)),
                                            DrawnPixels(sprites_.RenderHeight(slot)));
                            // The AND with the black mask clears the box to 0, and the OR then
                            // puts in the sprite's own colour. The other way round, the mask would
                            // wipe out the sprite.
                            p.setCompositionMode(kAnd);
                            p.drawImage(box, mask, mask.rect());
                            p.setCompositionMode(kOr);
                            p.drawImage(box, sprites_.Sprites(static_cast<int16_t>(slot)), mask.rect());
                        }
                }
                const QImage out = Draw(150, 100, static_cast<int16_t>(sx), static_cast<int16_t>(sy));
                ASSERT_EQ(FirstDifference(out, reference), "")
                    << "zoom " << zoom << " origin " << sx << "," << sy << " level " << number;
            }
        }
    }
}

TEST_F(DisplayTest, HugeZoomsDrawTheOriginCellWithoutOverflow) {
    SetZoom(40);
    // Cell (2, 2) is exactly three cells up and left of the origin, so this object is still
    // visited, at a large negative position. Its three rows, 2 to 4, end just above row 5, so the
    // tile at the origin must stay uncovered.
    level_.SetInfo(2, 2, 1);
    level_.SetTile(5, 5, 9);
    const QImage out = Draw(50, 40, 5, 5);
    EXPECT_EQ(out.pixel(0, 0), TileColour(9));
    EXPECT_EQ(out.pixel(49, 39), TileColour(9));
}

TEST_F(DisplayTest, GivenWindowSizeAndOffsetDrawOnlyThoseCells) {
    QImage dest(64, 64, QImage::Format_RGB32);
    dest.fill(qRgb(1, 2, 3));
    // The offset (5, 7) is in pixels and the size 2 x 1 in cells, so pixels 5..36 x 7..22 are
    // drawn. The checks look just inside and just outside that box.
    level_.Display(dest, 0, 0, tiles_, sprites_, 5, 7, 2, 1);
    EXPECT_EQ(dest.pixel(4, 7), qRgb(1, 2, 3));
    EXPECT_EQ(dest.pixel(5, 7), TileColour(144));
    EXPECT_EQ(dest.pixel(36, 22), TileColour(144));
    EXPECT_EQ(dest.pixel(37, 7), qRgb(1, 2, 3));
    EXPECT_EQ(dest.pixel(5, 23), qRgb(1, 2, 3));
}

TEST_F(DisplayTest, SurfacesOfOtherFormatsGetTheSamePixels) {
    level_.SetInfo(3, 3, 255);
    level_.SetInfo(5, 4, 1);
    level_.SetTile(4, 4, -1);
    const QImage reference = Draw(200, 120, 1, 1);
    for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB16, QImage::Format_ARGB32, QImage::Format_RGBX8888}) {
        QImage dest(200, 120, format);
        dest.fill(qRgb(1, 2, 3));
        level_.Display(dest, 1, 1, tiles_, sprites_);
        EXPECT_EQ(dest.format(), format);
        // The reference takes the same trip through the format, so colour bits lost in RGB16, for
        // example, are missing on both sides of the comparison.
        const QImage want = reference.convertToFormat(format).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(FirstDifference(dest.convertToFormat(QImage::Format_RGB32), want), "") << format;
    }
    QImage none;
    level_.Display(none, 0, 0, tiles_, sprites_);  // a null surface draws nothing and does not fail
    EXPECT_TRUE(none.isNull());
}

}  // namespace
