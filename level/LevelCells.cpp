/*
 * Works out which cells an edit or a redraw concerns: lines, rectangles, connected areas, cells
 * with a given value, and the regions where two states of a level differ. The functions only read
 * the planes they are given and return lists of cells or rectangles, leaving the writing to the
 * caller. Rectangles count their right and bottom cells as part of them, hence the + 1 in every
 * width and height worked out from two edges. Clipping goes through Intersected, whose empty
 * result the scanning loops test for.
 */
#include "LevelCells.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace levelcells {

// The corners may come in any order and both are included: (5, 2) and (3, 2) give left 3, width 3
// and height 1, so the result has at least one cell.
CellRect CellRect::Spanning(Cell a, Cell b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1};
}

CellRect CellRect::Intersected(const CellRect& other) const {
    if (Empty() || other.Empty()) return {};
    const int l = std::max(left, other.left), t = std::max(top, other.top);
    const int r = std::min(Right(), other.Right()), b = std::min(Bottom(), other.Bottom());
    // Rectangles that only lie side by side share no cell. Columns 0..3 and 4..7 give r = 3 and l
    // = 4, which is empty, while 0..3 and 3..6 share the one column 3.
    if (r < l || b < t) return {};
    return {l, t, r - l + 1, b - t + 1};
}

int16_t PlaneView::At(Cell c) const {
    if (!Inside(c)) return 0;
    const std::size_t i = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c.x);
    // A plane with fewer values than width * height reads as 0 where they run out.
    return i < values.size() ? values[i] : int16_t{0};
}

// The list begins with the end cell, followed by the line from its start up to the cell before the
// end. From (0, 0) to (4, 2) it is (4, 2), (0, 0), (1, 0), (2, 1), (3, 1). Equal ends give a
// single cell.
std::vector<Cell> LineCells(Cell from, Cell to) {
    std::vector<Cell> cells{to};
    const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
    const int sx = to.x < from.x ? -1 : 1, sy = to.y < from.y ? -1 : 1;
    // Whole steps along the longer axis (x when dy < dx), a step of the other one whenever
    // the error passes the longer distance.
    const bool alongX = dy < dx;
    // These refer to the function's own copy of `from`, so stepping them moves the cell that the
    // loop pushes.
    int& major = alongX ? from.x : from.y;
    int& minor = alongX ? from.y : from.x;
    const int majorEnd = alongX ? to.x : to.y;
    const int majorDistance = alongX ? dx : dy, minorDistance = alongX ? dy : dx;
    const int majorStep = alongX ? sx : sy, minorStep = alongX ? sy : sx;
    cells.reserve(static_cast<std::size_t>(majorDistance) + 1);
    int e = majorDistance / 2;
    // Only the longer axis ends the loop. On a diagonal of one step the error goes from 0 to 1,
    // which does not pass 1, so the shorter axis never moves; the line still ends correctly
    // because `to` is already in the list.
    while (major != majorEnd) {
        cells.push_back(from);
        major += majorStep;
        e += minorDistance;
        if (e > majorDistance) {
            minor += minorStep;
            e -= majorDistance;
        }
    }
    return cells;
}

// Cells come row by row, walking from a toward b, each once even when the box is one cell wide or
// high. An outline of 4 by 3 has 10 cells, within the 14 reserved.
std::vector<Cell> RectangleCells(Cell a, Cell b, bool filled) {
    const CellRect box = CellRect::Spanning(a, b);
    std::vector<Cell> cells;
    cells.reserve(filled ? static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height)
                         : 2 * static_cast<std::size_t>(box.width + box.height));
    const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    for (int y = a.y;; y += sy) {
        const bool edgeRow = y == a.y || y == b.y;
        for (int x = a.x;; x += sx) {
            if (filled || edgeRow || x == a.x || x == b.x) cells.push_back({x, y});
            // The end is tested after the cell is handled, so the last column is included and the
            // walk can run in either direction.
            if (x == b.x) break;
        }
        if (y == b.y) break;
    }
    return cells;
}

// Collects the cells joined to the seed through their sides, not their corners, that hold the same
// value. It works in horizontal spans with a stack of its own instead of recursion, so a large
// area does not use up the call stack. A seed outside the plane gives an empty list.
std::vector<Cell> FillArea(const PlaneView& plane, Cell seed) {
    std::vector<Cell> cells;
    if (!plane.Inside(seed)) return cells;
    const int16_t old = plane.At(seed);
    const std::size_t w = static_cast<std::size_t>(plane.width);
    // A cell joins the area once; taken cells no longer count as holding the old value,
    // just as they would not once painted.
    std::vector<bool> taken(w * static_cast<std::size_t>(plane.height), false);
    // Coordinates must lie inside the plane, as `taken` is indexed without a check; the callers
    // below test the edges first.
    auto open = [&](int x, int y) {
        return !taken[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] && plane.At({x, y}) == old;
    };

    struct Seed {
        int y, left, right;
        int pass;  // 0: row above, 1: row below
        int next;  // the span's cell to look at next
    };
    std::vector<Seed> stack;
    // Must be given an open cell. The whole span is marked before it is stacked, so no other span
    // can claim its cells.
    auto start = [&](int sx, int sy) {
        int left = sx, right = sx;
        while (left > 0 && open(left - 1, sy)) --left;
        while (right < plane.width - 1 && open(right + 1, sy)) ++right;
        for (int i = left; i <= right; ++i) {
            taken[static_cast<std::size_t>(sy) * w + static_cast<std::size_t>(i)] = true;
            cells.push_back({i, sy});
        }
        stack.push_back({sy, left, right, 0, left});
    };
    start(seed.x, seed.y);
    while (!stack.empty()) {
        Seed& top = stack.back();
        // Each span is walked twice, along the row above and then the row below, and leaves the
        // stack after the second walk.
        if (top.next > top.right) {
            if (top.pass == 1) {
                stack.pop_back();
                continue;
            }
            top.pass = 1;
            top.next = top.left;
        }
        // The position moves on before a new span is stacked on top, so this one later resumes at
        // the cell after i.
        const int i = top.next++;
        const int row = top.pass == 0 ? top.y - 1 : top.y + 1;
        if (row < 0 || row >= plane.height) continue;
        if (open(i, row)) start(i, row);  // may move the stack: `top` is not used after
    }
    return cells;
}

std::vector<Cell> CellsHolding(const PlaneView& plane, int16_t value, const CellRect& area) {
    std::vector<Cell> cells;
    // Cells outside the plane read as 0, so without this clipping a search for 0 would list cells
    // that do not exist.
    const CellRect inside = area.Intersected(plane.Whole());
    for (int y = inside.top; y <= inside.Bottom() && !inside.Empty(); ++y)
        for (int x = inside.left; x <= inside.Right(); ++x)
            if (plane.At({x, y}) == value) cells.push_back({x, y});
    return cells;
}

namespace {

// Widened before multiplying, since the product of two int sides may not fit an int.
long long Area(const CellRect& r) { return r.Empty() ? 0 : static_cast<long long>(r.width) * r.height; }

CellRect United(const CellRect& a, const CellRect& b) {
    const int l = std::min(a.left, b.left), t = std::min(a.top, b.top);
    return {l, t, std::max(a.Right(), b.Right()) - l + 1, std::max(a.Bottom(), b.Bottom()) - t + 1};
}

}  // namespace

// Compares the planes row by row and returns rectangles inside the window that cover the
// differences. The list is also empty when the sizes differ or a plane is too short, so an empty
// result alone does not prove the levels equal.
std::vector<CellRect> ChangedAreas(const LevelPlanes& before, const LevelPlanes& after, const CellRect& window,
                                   Cell reach) {
    std::vector<CellRect> areas;
    const std::size_t cells = static_cast<std::size_t>(std::max(after.width, 0)) * std::max(after.height, 0);
    if (before.width != after.width || before.height != after.height || before.tiles.size() < cells ||
        before.info.size() < cells || after.tiles.size() < cells || after.info.size() < cells || window.Empty())
        return areas;
    // A negative reach would shrink the scanned area below the window. With a reach of 3, a window
    // over columns 10..14 is scanned from column 7.
    reach = {std::max(reach.x, 0), std::max(reach.y, 0)};
    // An object changed up to `reach` cells left of or above the window may reach into it.
    const CellRect scanned =
        CellRect{window.left - reach.x, window.top - reach.y, window.width + reach.x, window.height + reach.y}
            .Intersected({0, 0, after.width, after.height});
    const std::size_t width = static_cast<std::size_t>(after.width);
    for (int y = scanned.top; y <= scanned.Bottom() && !scanned.Empty(); ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        const int16_t* tb = before.tiles.data() + row;
        const int16_t* ta = after.tiles.data() + row;
        const int16_t* ib = before.info.data() + row;
        const int16_t* ia = after.info.data() + row;
        if (std::equal(ta + scanned.left, ta + scanned.Right() + 1, tb + scanned.left) &&
            std::equal(ia + scanned.left, ia + scanned.Right() + 1, ib + scanned.left))
            continue;
        // The row's span of changed tiles, and the span its changed objects cover.
        int left = INT_MAX, right = INT_MIN;
        bool objects = false;
        for (int x = scanned.left; x <= scanned.Right(); ++x) {
            // A changed object is tested first because its reach already includes its own cell,
            // whose tile may have changed too.
            if (ia[x] != ib[x]) {
                left = std::min(left, x);
                right = std::max(right, x + reach.x);
                objects = true;
            } else if (ta[x] != tb[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // The row differs somewhere, so left and right have been set. With a reach of (3, 3), an
        // object changed at column 5 and a tile at 12 give columns 5..12, four rows high. A tile
        // changed only in the margin left of or above the window is clipped away.
        const CellRect span =
            CellRect{left, y, right - left + 1, objects ? reach.y + 1 : 1}.Intersected(window);
        if (span.Empty()) continue;
        if (!areas.empty()) {
            const CellRect both = United(areas.back(), span);
            // Merging must not add cells to redraw. Two rows of the same 8 columns join, 16
            // against 8 + 8, but columns 0..3 and 10..13 on neighbouring rows stay apart, 28
            // against 4 + 4. Only the latest area is tried, so areas in the list may overlap.
            if (Area(both) <= Area(areas.back()) + Area(span)) {
                areas.back() = both;
                continue;
            }
        }
        areas.push_back(span);
    }
    return areas;
}

}  // namespace levelcells
