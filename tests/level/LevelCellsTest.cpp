// The cell arithmetic both editors paint with: lines, rectangles, the fill area and the
// cells holding a value, on small planes drawn as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "LevelCells.h"

namespace {

using levelcells::Cell;
using levelcells::CellRect;
using levelcells::PlaneView;
using Cells = std::vector<Cell>;

// A plane from rows of digits: the value of a cell is its digit.
struct Plane {
    // The rows are stored one after another, so cell (x, y) sits at y * width + x.
    std::vector<int16_t> values;
    int width = 0, height = 0;
    explicit Plane(const std::vector<std::string>& rows) {
        height = int(rows.size());
        // The first row sets the width, so there must be at least one row and all rows must have
        // the same length; a shorter one would shift every cell after it.
        width = int(rows[0].size());
        for (const std::string& row : rows)
            for (char c : row) values.push_back(int16_t(c - '0'));
    }
    PlaneView View() const { return {values, width, height}; }
};

// The cells as rows of '#' on '.', for readable failures.
std::vector<std::string> Picture(const Cells& cells, int width, int height) {
    // The indexing below is unchecked, so each cell must lie inside width x height. A cell listed
    // twice still draws a single '#', so a picture alone does not show duplicates.
    std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
    for (const Cell& c : cells) rows[size_t(c.y)][size_t(c.x)] = '#';
    return rows;
}

TEST(LineCells, EndCellFirstThenStepsFromTheStart) {
    // The expected lists are compared in order, and direction matters: from (3, 3) to (8, 5) the
    // line passes (4, 3) and (7, 4), while walked backwards it passes (4, 4) and (7, 5). A line
    // from a cell to itself is that one cell, not an end plus a start.
    const struct {
        Cell from, to;
        Cells cells;
    } cases[] = {
        {{3, 3}, {8, 5}, {{8, 5}, {3, 3}, {4, 3}, {5, 4}, {6, 4}, {7, 4}}},
        {{8, 5}, {3, 3}, {{3, 3}, {8, 5}, {7, 5}, {6, 4}, {5, 4}, {4, 4}}},                   // backwards
        {{4, 9}, {2, 2}, {{2, 2}, {4, 9}, {4, 8}, {4, 7}, {3, 6}, {3, 5}, {3, 4}, {2, 3}}},  // steep
        {{0, 0}, {3, 3}, {{3, 3}, {0, 0}, {1, 1}, {2, 2}}},                                  // diagonal
        {{2, 2}, {2, 2}, {{2, 2}}},
        {{-2, 1}, {1, 1}, {{1, 1}, {-2, 1}, {-1, 1}, {0, 1}}},  // outside cells are the caller's to skip
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.cells, levelcells::LineCells(c.from, c.to))
            << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
}

TEST(LineCells, ConsecutiveCellsTouchSoAJumpLeavesNoGap) {
    for (Cell to : {Cell{10, 0}, Cell{10, 3}, Cell{3, 10}, Cell{-7, -9}, Cell{0, -10}}) {
        Cells cells = levelcells::LineCells({0, 0}, to);
        // In walking order: the start onwards, the end last.
        std::rotate(cells.begin(), cells.begin() + 1, cells.end());
        // One cell for each step along the longer axis, plus the start: (3, 10) gives 11 cells. A
        // repeated or dropped cell would change the count even if the neighbours still touched.
        EXPECT_EQ(size_t(std::max(std::abs(to.x), std::abs(to.y)) + 1), cells.size());
        for (size_t i = 1; i < cells.size(); ++i) {
            // A diagonal step counts as touching, so each axis is checked on its own for a move of
            // at most one.
            EXPECT_LE(std::abs(cells[i].x - cells[i - 1].x), 1) << to.x << "," << to.y << " step " << i;
            EXPECT_LE(std::abs(cells[i].y - cells[i - 1].y), 1) << to.x << "," << to.y << " step " << i;
        }
    }
}

TEST(RectangleCells, FilledAndOutlineFromEitherCorner) {
    // The corners come in different orders, including top right with bottom left, and the outlines
    // shrink to a single row and a single cell, where opposite sides fall together.
    const struct {
        Cell a, b;
        bool filled;
        std::vector<std::string> picture;
    } cases[] = {
        {{1, 1}, {4, 3}, true, {"......", ".####.", ".####.", ".####.", "......"}},
        {{1, 1}, {4, 3}, false, {"......", ".####.", ".#..#.", ".####.", "......"}},
        {{4, 3}, {1, 1}, false, {"......", ".####.", ".#..#.", ".####.", "......"}},
        {{5, 0}, {0, 4}, false, {"######", "#....#", "#....#", "#....#", "######"}},
        {{2, 2}, {2, 2}, false, {"......", "......", "..#...", "......", "......"}},
        {{0, 2}, {5, 2}, false, {"......", "......", "######", "......", "......"}},
        {{3, 0}, {3, 4}, true, {"...#..", "...#..", "...#..", "...#..", "...#.."}},
    };
    for (const auto& c : cases) {
        const Cells cells = levelcells::RectangleCells(c.a, c.b, c.filled);
        EXPECT_EQ(c.picture, Picture(cells, 6, 5)) << c.a.x << "," << c.a.y << " " << c.filled;
        // Every cell once.
        std::set<std::pair<int, int>> distinct;
        // The set drops repeats, so its size matches the list only if no cell was given twice. The
        // 4 x 3 outline has 10 cells; walking four full sides would give 14, with each corner
        // counted twice.
        for (const Cell& cell : cells) distinct.insert({cell.x, cell.y});
        EXPECT_EQ(distinct.size(), cells.size());
    }
    // The filled order runs from the first corner towards the second, row by row.
    EXPECT_EQ((Cells{{3, 4}, {2, 4}, {3, 3}, {2, 3}}), levelcells::RectangleCells({3, 4}, {2, 3}, true));
}

TEST(FillArea, TakesTheFourConnectedAreaOfTheSeedsValue) {
    const Plane plane({
        "1111111",
        "1000101",
        "1010101",
        "1000001",
        "0111111",
    });
    // The last seed reaches the bottom row only by way of the right-hand column: (0, 3) and (1, 4)
    // both hold 1 but meet at a corner.
    const struct {
        Cell seed;
        std::vector<std::string> picture;
    } cases[] = {
        // Corner contact does not connect: the 0 at (0, 4) stays out, and so does the 1 at (2, 2).
        {{1, 1}, {".......", ".###.#.", ".#.#.#.", ".#####.", "......."}},
        {{0, 4}, {".......", ".......", ".......", ".......", "#......"}},
        {{2, 2}, {".......", ".......", "..#....", ".......", "......."}},
        {{0, 0}, {"#######", "#...#.#", "#...#.#", "#.....#", ".######"}},
    };
    for (const auto& c : cases) {
        const Cells cells = levelcells::FillArea(plane.View(), c.seed);
        EXPECT_EQ(c.picture, Picture(cells, plane.width, plane.height)) << c.seed.x << "," << c.seed.y;
    }
    // Outside the level there is no area.
    EXPECT_TRUE(levelcells::FillArea(plane.View(), {7, 0}).empty());
    // The bounds have to be checked per axis: (7, 0) is one past the last column, and its flat
    // index 7 would be the valid cell (0, 1).
    EXPECT_TRUE(levelcells::FillArea(plane.View(), {0, -1}).empty());
}

TEST(FillArea, ScanLineOrderSpanThenRowAboveThenRowBelow) {
    const Plane plane({
        "0000",
        "0100",
        "0000",
    });
    // The area above is followed to its end before the row below the seed gets its turn. The
    // seed's span is (2, 1) to (3, 1), the row above opens up to (0, 0), that leads down to (0, 1)
    // left of the wall, and from there the whole bottom row is taken.
    EXPECT_EQ((Cells{{2, 1}, {3, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}),
              levelcells::FillArea(plane.View(), {2, 1}));
}

TEST(FillArea, CoversTheLargestLevelAndTheDeepestSnake) {
    // 180 x 182: the most cells a level file holds.
    const int w = 180, h = 182;
    // The spare cell holds the same 4 as the level, so a fill that went by the vector's length
    // instead of w and h would count one cell too many.
    std::vector<int16_t> plane(size_t(w) * h + 1, 4);  // a spare cell past the end, as vortale keeps
    // The view is made once and used again after the plane is rewritten below, so it has to read
    // the vector's current values and the vector must not be resized in between.
    const PlaneView view{plane, w, h};
    EXPECT_EQ(size_t(w) * h, levelcells::FillArea(view, {100, 100}).size());

    // A one-cell-wide snake through the whole level: every seed leads to the next row.
    std::size_t snake = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Even rows are open and odd rows are wall but for one gap, at the right end when y %
            // 4 is 1 and at the left end when it is 3. That leaves 91 * 180 + 91 = 16471 open
            // cells, and the fill must cross each row to find the next gap.
            const bool wall = (y % 2 == 1) && (y % 4 == 1 ? x != w - 1 : x != 0);
            plane[size_t(y) * w + x] = wall ? 1 : 4;
            snake += !wall;
        }
    const Cells cells = levelcells::FillArea(view, {0, 0});
    EXPECT_EQ(snake, cells.size());
    // Together with the count this shows that the fill stayed off the walls. ASSERT stops at the
    // first wrong cell instead of reporting thousands.
    for (const Cell& c : cells) ASSERT_EQ(4, view.At(c));
}

TEST(CellsHolding, FindsTheValueInsideTheAreaClippedToTheLevel) {
    const Plane plane({
        "1212",
        "2121",
        "1212",
    });
    // Matches come row by row, from left to right, and cells that touch only at corners are all
    // found, unlike in a fill.
    EXPECT_EQ((Cells{{0, 0}, {2, 0}, {1, 1}, {3, 1}, {0, 2}, {2, 2}}),
              levelcells::CellsHolding(plane.View(), 1, plane.View().Whole()));
    // The 5 x 5 area at (2, 1) is cut to the 2 x 2 cells left in the level, and of those (2, 1)
    // and (3, 2) hold 2.
    EXPECT_EQ((Cells{{2, 1}, {3, 2}}), levelcells::CellsHolding(plane.View(), 2, CellRect{2, 1, 5, 5}));
    EXPECT_TRUE(levelcells::CellsHolding(plane.View(), 1, CellRect{-3, -3, 2, 2}).empty());
    EXPECT_TRUE(levelcells::CellsHolding(plane.View(), 7, plane.View().Whole()).empty());
}

TEST(CellRect, SpanningIntersectingAndContaining) {
    // Both corners belong to the rectangle, so columns 2 to 5 make a width of 4 and rows 1 to 3 a
    // height of 3.
    EXPECT_EQ((CellRect{2, 1, 4, 3}), CellRect::Spanning({5, 1}, {2, 3}));
    EXPECT_EQ((CellRect{3, 3, 1, 1}), CellRect::Spanning({3, 3}, {3, 3}));
    EXPECT_EQ((CellRect{4, 2, 2, 2}), (CellRect{0, 0, 6, 4}).Intersected({4, 2, 10, 10}));
    // The right edge is exclusive: columns 0 and 1 meet columns 2 and 3 without sharing a cell.
    EXPECT_TRUE((CellRect{0, 0, 2, 2}).Intersected({2, 0, 2, 2}).Empty());
    const CellRect r{1, 1, 2, 3};
    EXPECT_TRUE(r.Contains({2, 3}));
    EXPECT_FALSE(r.Contains({3, 3}));
    EXPECT_FALSE(r.Contains({1, 0}));
}

// Drawn again, by the areas ChangedAreas gives: every changed cell inside the window, and
// every cell of the window within reach right of and below a changed object.
TEST(ChangedAreas, CoverEveryChangedCellAndTheReachOfChangedObjectsInsideTheWindow) {
    // A fixed seed gives the same planes and changes on each run, so a failure can be repeated.
    std::minstd_rand random(7);
    const int width = 40, height = 30;
    const struct {
        CellRect window;
        Cell reach;
        int changes;
    } cases[] = {
        {{0, 0, 40, 30}, {0, 0}, 25},    // the whole level, tiles alone count
        {{10, 8, 20, 15}, {3, 2}, 60},   // objects left of and above the window reach in
        {{30, 20, 25, 20}, {5, 5}, 40},  // the window runs past the last row and column
        {{0, 0, 40, 30}, {4, 4}, 800},   // most of the level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.window.left << "," << c.window.top << " reach " << c.reach.x);
        std::vector<int16_t> tiles(width * height), info(width * height);
        for (auto& t : tiles) t = int16_t(random() % 5);
        for (auto& v : info) v = int16_t(random() % 20 == 0 ? 1 + random() % 3 : 0);
        std::vector<int16_t> newTiles = tiles, newInfo = info;
        // The same cell may be picked more than once, but values only go up, so a picked cell
        // cannot return to its old value and stays a change.
        for (int i = 0; i < c.changes; ++i) {
            const std::size_t at = random() % tiles.size();
            if (random() % 2)
                newTiles[at] = int16_t(newTiles[at] + 1);
            else
                newInfo[at] = int16_t(newInfo[at] + 1);
        }
        const std::vector<CellRect> areas = levelcells::ChangedAreas({tiles, info, width, height},
                                                                     {newTiles, newInfo, width, height}, c.window, c.reach);
        auto covered = [&](int x, int y) {
            return std::any_of(areas.begin(), areas.end(), [&](const CellRect& r) { return r.Contains({x, y}); });
        };
        long long drawn = 0;
        for (const CellRect& r : areas) {
            // Cutting an area to the window must leave it as it was, which holds only if it
            // already lies inside.
            ASSERT_EQ(r, r.Intersected(c.window)) << "an area outside the window";
            drawn += static_cast<long long>(r.width) * r.height;
        }
        // An upper limit for the work: the areas may join rows or split them, but must not add up
        // to more than this. Overlapping areas count twice in the drawn sum.
        long long rowByRow = 0;  // cells the changed rows' spans cover one by one
        for (int y = 0; y < height; ++y) {
            int left = INT_MAX, right = INT_MIN;
            for (int x = 0; x < width; ++x) {
                const std::size_t i = std::size_t(y) * width + x;
                const bool tile = tiles[i] != newTiles[i], object = info[i] != newInfo[i];
                if (tile && c.window.Contains({x, y})) {
                    EXPECT_TRUE(covered(x, y)) << "tile " << x << "," << y;
                }
                for (int dy = 0; object && dy <= c.reach.y; ++dy)
                    for (int dx = 0; dx <= c.reach.x; ++dx) {
                        // The reach may run past the level's last column or row; where the window
                        // does so too, those cells must be covered as well.
                        if (c.window.Contains({x + dx, y + dy})) {
                            EXPECT_TRUE(covered(x + dx, y + dy)) << "object " << x << "," << y << " +" << dx << "," << dy;
                        }
                    }
                // Only a changed object extends the span to the right. With a reach of 3, a tile
                // changed at 4 and an object at 10 give columns 4 to 13.
                if (tile || object) left = std::min(left, x), right = std::max(right, x + (object ? c.reach.x : 0));
            }
            // A row without changes keeps left above right and adds nothing. Otherwise the span is
            // counted for the row itself and each row of reach below: 10 columns with a reach of 2
            // rows make 30 cells.
            if (left <= right) rowByRow += static_cast<long long>(right - left + 1) * (c.reach.y + 1);
        }
        EXPECT_LE(drawn, rowByRow) << "the areas draw more than the changed rows one by one";
    }
}

TEST(ChangedAreas, NoneWhenNothingDiffersAndOneARowForADiagonalLine) {
    const int width = 12, height = 12;
    std::vector<int16_t> tiles(width * height, 1), info(width * height, 0);
    const levelcells::LevelPlanes same{tiles, info, width, height};
    EXPECT_TRUE(levelcells::ChangedAreas(same, same, {0, 0, width, height}, {2, 2}).empty());
    std::vector<int16_t> line = tiles;
    for (int i = 0; i < 10; ++i) line[std::size_t(i) * width + i] = 2;
    const std::vector<CellRect> areas =
        levelcells::ChangedAreas(same, {line, info, width, height}, {0, 0, width, height}, {2, 2});
    ASSERT_EQ(areas.size(), 10u);
    // The areas stay single cells although the reach is {2, 2}, since the reach applies to objects
    // and only tiles differ here. One rectangle around the whole line would draw 100 cells instead
    // of 10.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(areas[std::size_t(i)], (CellRect{i, i, 1, 1}));
    // A block of changed rows is one rectangle.
    std::vector<int16_t> block = tiles;
    for (int y = 3; y < 9; ++y)
        for (int x = 2; x < 7; ++x) block[std::size_t(y) * width + x] = 3;
    EXPECT_EQ(levelcells::ChangedAreas(same, {block, info, width, height}, {0, 0, width, height}, {2, 2}),
              (std::vector<CellRect>{{2, 3, 5, 6}}));
}

}  // namespace
