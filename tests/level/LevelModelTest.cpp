// The in-memory level: creation with its border, cell access, resizing and reframing; the
// rule for the sizes a level may be given.
#include <gtest/gtest.h>

#include "Level.h"
#include "LevelSize.h"

#include <string>
#include <utility>

namespace {

// A side of 4 or less leaves no inside: with w = 4, x < 2 takes columns 0 and 1, and x >= 2 takes
// the rest.
bool InBorder(int x, int y, int w, int h) { return x < 2 || y < 2 || x >= w - 2 || y >= h - 2; }

// Every cell holds the border tile in the outer two rows/columns and the interior tile elsewhere.
void ExpectFreshMap(const Level& level, int16_t border, int16_t interior) {
    // An ASSERT in a helper leaves only the helper. The calling test is marked as failed but goes
    // on with its next line.
    for (int16_t y = 0; y < level.Height(); ++y)
        for (int16_t x = 0; x < level.Width(); ++x) {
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
    // Fixed coordinates, so the position of the border is also checked without InBorder: in a 30 x
    // 20 map the inside is columns 2 to 27 and rows 2 to 17.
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
    // Only the border tile differs between episodes: 245 in episode 3, against 144 in the other
    // two.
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
        // The episode is stored as given, even when it is out of range; only the choice of tiles
        // falls back.
        EXPECT_EQ(level.Episode(), episode);
        ExpectFreshMap(level, 144, 143);
    }
}

TEST(LevelCreate, NarrowMapsAreAllBorder) {
    // In each of these sizes at least one side is 4 or less, which is enough to leave no inside,
    // however long the other side is. Episode 3 is used, so the expected tile is 245.
    for (auto [w, h] : {std::pair{4, 30}, {30, 4}, {3, 3}, {1, 1}, {4, 4}}) {
        Level level;
        level.Create(static_cast<int16_t>(w), static_cast<int16_t>(h), 3, 1);
        for (int16_t t : level.TilePlane()) ASSERT_EQ(t, 245) << w << "x" << h;
    }
}

TEST(LevelCreate, NegativeSizeGivesAnEmptyMap) {
    Level level;
    // The negative width becomes 0 and leaves no cells, so even (0, 0) is outside the map and
    // reads as 0.
    level.Create(-5, 10, 1, 1);
    EXPECT_EQ(level.Width(), 0);
    EXPECT_TRUE(level.TilePlane().empty());
    EXPECT_EQ(level.Tile(0, 0), 0);
}

TEST(LevelCells, OutsideTheMapReadsZeroAndIgnoresWrites) {
    Level level;
    level.Create(30, 20, 1, 1);
    // Copies taken before the writes, to compare against afterwards.
    const auto tiles = level.TilePlane();
    const auto info = level.InfoPlane();
    // Each coordinate needs its own check. In row order (30, 0) would be element 30, which exists
    // and is cell (0, 1), so testing only the element number would let the write land in the next
    // row.
    for (auto [x, y] : {std::pair{-1, 0}, {30, 0}, {0, 20}, {0, -1}, {-32768, -32768}, {32767, 32767}}) {
        const auto sx = static_cast<int16_t>(x), sy = static_cast<int16_t>(y);
        EXPECT_EQ(level.Tile(sx, sy), 0);
        EXPECT_EQ(level.Info(sx, sy), 0);
        level.SetTile(sx, sy, 9);
        level.SetInfo(sx, sy, 9);
    }
    EXPECT_EQ(level.TilePlane(), tiles);
    EXPECT_EQ(level.InfoPlane(), info);
}

TEST(LevelCells, StoresSignedWords) {
    Level level;
    level.Create(30, 20, 1, 1);
    level.SetTile(29, 19, -2);
    level.SetInfo(29, 19, 255);
    // 0x8000 is the lowest int16_t, so the word has to come back as -32768 and not as 32768.
    level.SetInfo(0, 0, static_cast<int16_t>(0x8000));
    EXPECT_EQ(level.Tile(29, 19), -2);
    EXPECT_EQ(level.Info(29, 19), 255);
    EXPECT_EQ(level.Info(0, 0), -32768);
    EXPECT_EQ(level.InfoPlane()[19 * 30 + 29], 255);
}

// A level with a distinct value in every cell, so moved or lost cells show.
Level Numbered(int16_t w, int16_t h) {
    Level level;
    level.Create(w, h, 1, 1);
    for (int16_t y = 0; y < h; ++y)
        for (int16_t x = 0; x < w; ++x) {
            // Tiles count from 1000 and info from 1, so no info word is 0 and a kept cell cannot
            // be taken for a new one. The largest map made here, 40 x 20, ends at tile 1799, well
            // within int16_t.
            level.SetTile(x, y, static_cast<int16_t>(1000 + y * w + x));
            level.SetInfo(x, y, static_cast<int16_t>(1 + y * w + x));
        }
    return level;
}

TEST(LevelResize, WritingTheSameWidthKeepsEveryCell) {
    Level level = Numbered(30, 20);
    const auto tiles = level.TilePlane();
    const auto info = level.InfoPlane();
    // Setting a width or height goes through a resize even when the size stays the same, so this
    // must not put the border tile over cells that are already there.
    level.SetWidth(30);
    level.SetHeight(20);
    EXPECT_EQ(level.TilePlane(), tiles);
    EXPECT_EQ(level.InfoPlane(), info);
}

TEST(LevelResize, GrowingKeepsOldCellsAndBordersTheNewEdges) {
    Level level;
    level.Create(30, 20, 1, 1);
    level.SetInfo(5, 5, 255);
    level.SetWidth(40);
    ASSERT_EQ(level.Width(), 40);
    ASSERT_EQ(level.Height(), 20);
    for (int16_t y = 0; y < 20; ++y) {
        EXPECT_EQ(level.Tile(28, y), 144) << y;  // the old right border, now inside
        EXPECT_EQ(level.Tile(29, y), 144) << y;
        // Columns 30 to 37 are new but inside, so they get the interior tile except in the top and
        // bottom two rows. Only 38 and 39 become the new right border.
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
            // The expected value is computed with the old width of 40, since cells keep their
            // coordinates and not their element number: cell (5, 3) still holds 1000 + 3 * 40 + 5
            // = 1125.
            ASSERT_EQ(level.Tile(x, y), 1000 + y * 40 + x);
            ASSERT_EQ(level.Info(x, y), 1 + y * 40 + x);
        }
}

TEST(LevelResize, KeptCellsKeepTheirInfoAndAddedCellsHaveNone) {
    Level level = Numbered(20, 20);
    // One side grows while the other shrinks. Columns 20 to 24 are new, and whether they are
    // border is judged by the new size of 25 x 18.
    level.Resize(25, 18);
    for (int16_t y = 0; y < 18; ++y)
        for (int16_t x = 0; x < 25; ++x) {
            if (x < 20) {
                ASSERT_EQ(level.Info(x, y), 1 + y * 20 + x);
                ASSERT_EQ(level.Tile(x, y), 1000 + y * 20 + x);
            } else {
                ASSERT_EQ(level.Info(x, y), 0);
                ASSERT_EQ(level.Tile(x, y), InBorder(x, y, 25, 18) ? 144 : 143);
            }
        }
}

TEST(LevelResize, UsesTheLevelsEpisodeForNewCells) {
    Level level;
    level.Create(24, 17, 1, 1);
    level.SetEpisode(3);
    EXPECT_EQ(level.Tile(0, 0), 144);  // changing the episode changes nothing else
    // Rows 17 to 29 are new and take episode 3's tiles, while the rows from before keep the 144 of
    // episode 1.
    level.SetHeight(30);
    EXPECT_EQ(level.Tile(0, 29), 245);
    EXPECT_EQ(level.Tile(5, 20), 143);
    EXPECT_EQ(level.Tile(0, 0), 144);
}

}  // namespace

// ---- Reframing: the border at the new edges, the inside moved ----

// A level with the border tile around an inside whose cells are all different, each with
// an object.
Level Framed(int16_t w, int16_t h) {
    Level level;
    level.Create(w, h, 1, 1);
    for (int16_t y = 2; y < h - 2; ++y)
        for (int16_t x = 2; x < w - 2; ++x) {
            level.SetTile(x, y, static_cast<int16_t>(1000 + y * w + x));
            // The remainder plus 1 lies between 1 and 250, so every inside cell has an object and
            // none can be mistaken for an empty one. Info values repeat in larger maps; the tiles
            // are the ones that are all different.
            level.SetInfo(x, y, static_cast<int16_t>(1 + (y * w + x) % 250));
        }
    return level;
}

// Cell by cell: the border tile on the ring only, every inside cell the old inside cell
// (dx, dy) before it, or the interior tile where there was none; no object but moved ones.
void ExpectReframed(const Level& after, const Level& before, int dx, int dy) {
    for (int16_t y = 0; y < after.Height(); ++y)
        for (int16_t x = 0; x < after.Width(); ++x) {
            if (InBorder(x, y, after.Width(), after.Height())) {
                ASSERT_EQ(after.Tile(x, y), 144) << "ring cell " << x << "," << y;
                ASSERT_EQ(after.Info(x, y), 0) << "ring cell " << x << "," << y;
                continue;
            }
            const int ox = x - dx, oy = y - dy;
            // The source cell must have been inside the old map, not just on it. When 60 columns
            // grow to 70 with dx = 10, new column 12 takes old column 2, but new column 11 would
            // take old column 1, which is ring, so it gets the interior tile.
            const bool kept = ox >= 0 && oy >= 0 && ox < before.Width() && oy < before.Height() &&
                              !InBorder(ox, oy, before.Width(), before.Height());
            ASSERT_EQ(after.Tile(x, y), kept ? before.Tile(int16_t(ox), int16_t(oy)) : 143) << x << "," << y;
            ASSERT_EQ(after.Info(x, y), kept ? before.Info(int16_t(ox), int16_t(oy)) : 0) << x << "," << y;
        }
}

TEST(LevelReframe, AnchorsKeepTheOldCellsWhereTheySayAndTheBorderAtTheEdges) {
    struct Case {
        int16_t fromW, fromH, toW, toH;
        Level::Anchor across, down;
        int dx, dy;  // where the anchors put the old cells
    } cases[] = {
        {60, 20, 70, 20, Level::Anchor::Start, Level::Anchor::Start, 0, 0},
        {60, 20, 70, 20, Level::Anchor::End, Level::Anchor::Start, 10, 0},
        {60, 20, 70, 20, Level::Anchor::Middle, Level::Anchor::Middle, 5, 0},
        {60, 20, 71, 25, Level::Anchor::Middle, Level::Anchor::End, 5, 5},  // the odd cell goes right
        {70, 30, 60, 20, Level::Anchor::Middle, Level::Anchor::Start, -5, 0},
        {70, 30, 60, 20, Level::Anchor::End, Level::Anchor::End, -10, -10},
        {60, 20, 24, 40, Level::Anchor::Start, Level::Anchor::Middle, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromW) + "x" + std::to_string(c.fromH) + " to " + std::to_string(c.toW) + "x" +
                     std::to_string(c.toH) + ", dx " + std::to_string(c.dx));
        ASSERT_EQ(Level::AnchorOffset(c.across, c.fromW, c.toW), c.dx);
        ASSERT_EQ(Level::AnchorOffset(c.down, c.fromH, c.toH), c.dy);
        const Level before = Framed(c.fromW, c.fromH);
        // Reframe changes the level in place, so the old one is kept aside as the source of the
        // expected cells.
        Level after = before;
        after.Reframe(c.toW, c.toH, c.dx, c.dy);
        ASSERT_EQ(after.Width(), c.toW);
        ASSERT_EQ(after.Height(), c.toH);
        ASSERT_EQ(after.TilePlane().size(), size_t(c.toW) * size_t(c.toH));
        ExpectReframed(after, before, c.dx, c.dy);
    }
}

TEST(LevelReframe, RingCellsOfTheirOwnComeAlongWithTheirCornersAndColumns) {
    Level level = Framed(30, 20);
    level.SetTile(0, 0, 7);    // a corner
    level.SetTile(10, 1, 8);   // the ring above inside column 10
    level.SetTile(29, 12, 9);  // the right ring beside row 12
    level.SetInfo(10, 1, 4);
    // The shift of (10, 4) moves a ring cell only along its own edge. The tile above column 10
    // goes to column 20 but stays in row 1, the one beside row 12 goes to row 16 but stays at the
    // right edge, and the corner stays a corner.
    level.Reframe(40, 24, 10, 4);
    EXPECT_EQ(level.Tile(0, 0), 7);
    EXPECT_EQ(level.Tile(20, 1), 8);
    EXPECT_EQ(level.Info(20, 1), 4);
    EXPECT_EQ(level.Tile(39, 16), 9);
    // Counting back 10 columns gives old column 0, which was ring and not inside, so there is no
    // old tile to bring along.
    EXPECT_EQ(level.Tile(10, 1), 144);  // above a new column: the border tile
    EXPECT_EQ(level.Tile(39, 12), 144);
}

TEST(LevelReframe, TheSameSizeShiftsTheInsideAndKeepsTheRing) {
    const Level before = Framed(30, 20);
    // The inside is 26 columns by 16 rows, so -26 across or 16 down pushes all of it out, as does
    // (40, 40), and only interior tiles are left. Just (3, -2) keeps some of the old cells.
    for (auto [dx, dy] : {std::pair{3, -2}, std::pair{-26, 0}, std::pair{0, 16}, std::pair{40, 40}}) {
        SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
        Level after = before;
        after.Reframe(30, 20, dx, dy);
        ExpectReframed(after, before, dx, dy);
    }
}

TEST(LevelReframe, LevelsTooSmallForAnInsideKeepWhatTheyHave) {
    Level level = Numbered(3, 2);
    level.Reframe(5, 5, 1, 1);
    ASSERT_EQ(level.TilePlane().size(), 25u);
    EXPECT_EQ(level.Tile(0, 0), 1000);
    // The old map is 3 x 2, so its last cell is (2, 1) and holds 1005.
    EXPECT_EQ(level.Tile(4, 4), 1000 + 1 * 3 + 2);  // the old last cell, at the new corner
    // A width of 0 is accepted and gives an empty map, with no cell left to keep.
    level.Reframe(0, 4, 0, 0);
    EXPECT_TRUE(level.TilePlane().empty());
}

TEST(LevelSizeRule, TakesWhatTheGameAndTheViewAllowAndSaysWhatIsWrong) {
    // The longest sides follow from the 25000 cells and the other side's minimum: 1470 x 17 is
    // 24990 and 1041 x 24 is 24984, while one more column or row would give 25007 or 25008. The
    // type is long long so that even 2147483647 squared, in the last row, would not overflow.
    struct Case {
        long long w, h;
        const char* problem;  // nullptr: allowed
    } cases[] = {
        {24, 17, nullptr},
        {175, 100, nullptr},   // wider than the old dialog's 170
        {1470, 17, nullptr},   // the longest side beside the other's minimum
        {125, 200, nullptr},   // exactly 25000 cells
        {158, 158, nullptr},
        {23, 17, "Width should be between 24 and 1470"},
        {1471, 17, "Width should be between 24 and 1470"},
        {0, 0, "Width should be between 24 and 1470"},  // the width is looked at first
        {24, 16, "Height should be between 17 and 1041"},
        {24, 1042, "Height should be between 17 and 1041"},
        {126, 200, "A level of 126 x 200 has 25200 cells; the game plays levels of at most 25000"},
        {2147483647LL, 2147483647LL, "Width should be between 24 and 1470"},
    };
    // SizeProblem reports an allowed size as an empty text, so nullptr in the table is turned into
    // "" before comparing.
    for (const Case& c : cases)
        EXPECT_EQ(levelsize::SizeProblem(c.w, c.h), c.problem ? c.problem : "") << c.w << " x " << c.h;
}
