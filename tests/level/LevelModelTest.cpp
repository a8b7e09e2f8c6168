// The in-memory level: creation with its border, cell access, resizing.
#include <gtest/gtest.h>

#include "Level.h"

namespace {

// Written out separately from Level, so the tests do not check its border with its own code. For
// 30 x 20 the interior is x 2 to 27 and y 2 to 17; with a side of 4 or less there is none.
bool InBorder(int x, int y, int w, int h) { return x < 2 || y < 2 || x >= w - 2 || y >= h - 2; }

// Every cell holds the border tile in the outer two rows/columns and the interior tile elsewhere.
void ExpectFreshMap(const Level& level, int16_t border, int16_t interior) {
    for (int16_t y = 0; y < level.Height(); ++y)
        for (int16_t x = 0; x < level.Width(); ++x) {
            // Stops at the first wrong cell, since a shifted border would otherwise report
            // hundreds.
            ASSERT_EQ(level.Tile(x, y), InBorder(x, y, level.Width(), level.Height()) ? border : interior)
                << "at " << x << "," << y;
            ASSERT_EQ(level.Info(x, y), 0) << "at " << x << "," << y;
        }
}

TEST(LevelCreate, FramesAnInteriorFieldWithATwoCellBorder) {
    Level level;
    level.Create(30, 20, 1, 7);
    EXPECT_EQ(level.Width(), 30);
    EXPECT_EQ(level.Height(), 20);
    EXPECT_EQ(level.Episode(), 1);
    EXPECT_EQ(level.Number(), 7);
    ASSERT_EQ(level.TilePlane().size(), 600u);
    ASSERT_EQ(level.InfoPlane().size(), 600u);
    ExpectFreshMap(level, 144, 143);
    // The first and last interior cells, then the border cells just right of and below the last
    // one, fix the edge exactly without relying on InBorder.
    EXPECT_EQ(level.Tile(2, 2), 143);
    EXPECT_EQ(level.Tile(27, 17), 143);
    EXPECT_EQ(level.Tile(28, 17), 144);
    EXPECT_EQ(level.Tile(27, 18), 144);
    // Row order: cell (x, y) is element y * Width + x.
    EXPECT_EQ(level.TilePlane()[2 * 30 + 2], 143);
    EXPECT_EQ(level.TilePlane()[1 * 30 + 2], 144);
}

TEST(LevelCreate, UsesEachEpisodesFillTiles) {
    struct Case { int16_t episode, border, interior; };
    // Only the border of episode 3 differs; the interior tile is 143 for all three.
    for (const Case c : {Case{1, 144, 143}, Case{2, 144, 143}, Case{3, 245, 143}}) {
        SCOPED_TRACE(c.episode);
        EXPECT_EQ(Level::BorderTile(c.episode), c.border);
        EXPECT_EQ(Level::InteriorTile(c.episode), c.interior);
        Level level;
        level.Create(24, 17, c.episode, 1);
        ExpectFreshMap(level, c.border, c.interior);
    }
}

TEST(LevelCreate, EpisodeOutsideOneToThreeFallsBackToEpisodeOnesTiles) {
    for (int16_t episode : {int16_t{0}, int16_t{4}, int16_t{-1}, int16_t{32767}}) {
        SCOPED_TRACE(episode);
        Level level;
        level.Create(10, 10, episode, 1);
        // The episode is kept as given; only the choice of tiles falls back.
        EXPECT_EQ(level.Episode(), episode);
        ExpectFreshMap(level, 144, 143);
    }
}

TEST(LevelCreate, NarrowMapsAreAllBorder) {
    // An interior needs at least 5 cells in both directions, because 4 are used up by the two
    // borders. Episode 3 is used so that its border tile 245 has to fill the map.
    for (auto [w, h] : {std::pair{4, 30}, {30, 4}, {3, 3}, {1, 1}, {4, 4}}) {
        Level level;
        level.Create(static_cast<int16_t>(w), static_cast<int16_t>(h), 3, 1);
        for (int16_t t : level.TilePlane()) ASSERT_EQ(t, 245) << w << "x" << h;
    }
}

TEST(LevelCreate, NegativeSizeGivesAnEmptyMap) {
    Level level;
    level.Create(-5, 10, 1, 1);
    // The negative width is stored as 0, so later size calculations and reads meet an ordinary
    // empty map.
    EXPECT_EQ(level.Width(), 0);
    EXPECT_TRUE(level.TilePlane().empty());
    EXPECT_EQ(level.Tile(0, 0), 0);
}

TEST(LevelCells, OutsideTheMapReadsZeroAndIgnoresWrites) {
    Level level;
    level.Create(30, 20, 1, 1);
    const auto tiles = level.TilePlane();
    const auto info = level.InfoPlane();
    // One step past each side, then the extremes of the type. Checking only the element index
    // would not be enough: (30, 0) would land on element 30, which is cell (0, 1).
    for (auto [x, y] : {std::pair{-1, 0}, {30, 0}, {0, 20}, {0, -1}, {-32768, -32768}, {32767, 32767}}) {
        const auto sx = static_cast<int16_t>(x), sy = static_cast<int16_t>(y);
        EXPECT_EQ(level.Tile(sx, sy), 0);
        EXPECT_EQ(level.Info(sx, sy), 0);
        level.SetTile(sx, sy, 9);
        level.SetInfo(sx, sy, 9);
    }
    // Compares whole planes, so a write that landed in some other cell is caught too.
    EXPECT_EQ(level.TilePlane(), tiles);
    EXPECT_EQ(level.InfoPlane(), info);
}

TEST(LevelCells, StoresSignedWords) {
    Level level;
    level.Create(30, 20, 1, 1);
    level.SetTile(29, 19, -2);
    level.SetInfo(29, 19, 255);
    // The lowest 16-bit value must come back as -32768, with its sign kept.
    level.SetInfo(0, 0, static_cast<int16_t>(0x8000));
    EXPECT_EQ(level.Tile(29, 19), -2);
    EXPECT_EQ(level.Info(29, 19), 255);
    EXPECT_EQ(level.Info(0, 0), -32768);
    // 19 * 30 + 29 = 599, the last element of the plane.
    EXPECT_EQ(level.InfoPlane()[19 * 30 + 29], 255);
}

// A level with a distinct value in every cell, so moved or lost cells show.
Level Numbered(int16_t w, int16_t h) {
    Level level;
    level.Create(w, h, 1, 1);
    for (int16_t y = 0; y < h; ++y)
        for (int16_t x = 0; x < w; ++x) {
            // Tiles start at 1000, clear of the fill tiles 143, 144 and 245. Info starts at 1, so
            // a kept cell cannot be mistaken for an added one, which has 0.
            level.SetTile(x, y, static_cast<int16_t>(1000 + y * w + x));
            level.SetInfo(x, y, static_cast<int16_t>(1 + y * w + x));
        }
    return level;
}

TEST(LevelResize, WritingTheSameWidthKeepsEveryCell) {
    Level level = Numbered(30, 20);
    const auto tiles = level.TilePlane();
    const auto info = level.InfoPlane();
    // Setting the size it already has must not draw the border again over the numbered cells.
    level.SetWidth(30);
    level.SetHeight(20);
    EXPECT_EQ(level.TilePlane(), tiles);
    EXPECT_EQ(level.InfoPlane(), info);
}

TEST(LevelResize, GrowingKeepsOldCellsAndBordersTheNewEdges) {
    Level level;
    level.Create(30, 20, 1, 1);
    level.SetInfo(5, 5, 255);
    // Goes from 30 to 40 columns, so each row has to move to a new place in the plane while its
    // cells keep their coordinates.
    level.SetWidth(40);
    ASSERT_EQ(level.Width(), 40);
    ASSERT_EQ(level.Height(), 20);
    for (int16_t y = 0; y < 20; ++y) {
        EXPECT_EQ(level.Tile(28, y), 144) << y;  // the old right border, now inside
        EXPECT_EQ(level.Tile(29, y), 144) << y;
        // The added columns are filled as in a new 40-wide map: border in the top and bottom two
        // rows, interior between, and the new right border in columns 38 and 39.
        for (int16_t x = 30; x < 38; ++x)
            EXPECT_EQ(level.Tile(x, y), (y < 2 || y >= 18) ? 144 : 143) << x << "," << y;
        EXPECT_EQ(level.Tile(38, y), 144);
        EXPECT_EQ(level.Tile(39, y), 144);
    }
    EXPECT_EQ(level.Info(5, 5), 255);
}

TEST(LevelResize, ShrinkingKeepsTheTopLeftCellsWithoutANewBorder) {
    Level level = Numbered(40, 20);
    level.Resize(30, 15);
    ASSERT_EQ(level.TilePlane().size(), 450u);
    for (int16_t y = 0; y < 15; ++y)
        for (int16_t x = 0; x < 30; ++x) {
            // The expected value uses the old width of 40: cell (0, 1) must still hold 1040. Cells
            // now at the edge keep their own values, as (29, 14) keeps 1589.
            ASSERT_EQ(level.Tile(x, y), 1000 + y * 40 + x);
            ASSERT_EQ(level.Info(x, y), 1 + y * 40 + x);
        }
}

TEST(LevelResize, KeptCellsKeepTheirInfoAndAddedCellsHaveNone) {
    Level level = Numbered(20, 20);
    // Widens and shortens in one call, so kept, added and dropped cells all occur together.
    level.Resize(25, 18);
    for (int16_t y = 0; y < 18; ++y)
        for (int16_t x = 0; x < 25; ++x) {
            if (x < 20) {
                ASSERT_EQ(level.Info(x, y), 1 + y * 20 + x);
                ASSERT_EQ(level.Tile(x, y), 1000 + y * 20 + x);
            } else {
                ASSERT_EQ(level.Info(x, y), 0);
                // The border of the added cells follows the new size, 25 x 18: columns 23 and 24
                // are border all the way down, columns 20 to 22 only in rows 0, 1, 16 and 17.
                ASSERT_EQ(level.Tile(x, y), InBorder(x, y, 25, 18) ? 144 : 143);
            }
        }
}

TEST(LevelResize, UsesTheLevelsEpisodeForNewCells) {
    Level level;
    level.Create(24, 17, 1, 1);
    level.SetEpisode(3);
    EXPECT_EQ(level.Tile(0, 0), 144);  // changing the episode changes nothing else
    level.SetHeight(30);
    // Row 29 is new and takes the border of episode 3, while row 0 keeps the 144 it was created
    // with. The old and new borders may therefore differ within one map.
    EXPECT_EQ(level.Tile(0, 29), 245);
    EXPECT_EQ(level.Tile(5, 20), 143);
    EXPECT_EQ(level.Tile(0, 0), 144);
}

}  // namespace
