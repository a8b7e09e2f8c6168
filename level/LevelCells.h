// The cell arithmetic both editors draw with: the cells of a line between two cells, of a
// rectangle (outline or filled), of the 4-connected area of one value around a cell, and
// of every cell holding one value. Each returns cells; the caller writes them (and notes
// them in its edit history), so the same rule paints in tessarine and in vortale.
// Standard library only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace levelcells {

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

// A rectangle of whole cells: columns left .. left + width - 1, rows top .. top + height - 1.
// Width or height 0 is no cells.
struct CellRect {
    int left = 0, top = 0, width = 0, height = 0;

    // The rectangle with a and b as opposite corners, both included.
    static CellRect Spanning(Cell a, Cell b);
    bool Empty() const { return width <= 0 || height <= 0; }
    int Right() const { return left + width - 1; }
    int Bottom() const { return top + height - 1; }
    bool Contains(Cell c) const { return c.x >= left && c.x <= Right() && c.y >= top && c.y <= Bottom(); }
    // The cells both rectangles hold; empty when they do not meet.
    CellRect Intersected(const CellRect& other) const;
    bool operator==(const CellRect&) const = default;
};

// One plane of a level as the arithmetic reads it: width * height values in row order,
// cell (x, y) at y * width + x. The span may be longer than width * height.
struct PlaneView {
    std::span<const int16_t> values;
    int width = 0, height = 0;

    bool Inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
    // 0 outside the level.
    int16_t At(Cell c) const;
    CellRect Whole() const { return {0, 0, width, height}; }
};

// The cells of the line from `from` to `to` in integer steps: `to` first, then from `from`
// on along the longer axis, stepping the other axis whenever the error passes the longer
// distance, up to the cell before `to`. Neighbouring cells touch at least at a corner, so
// a line has no gaps; a line from a cell to itself is that cell.
std::vector<Cell> LineCells(Cell from, Cell to);

// The cells of the rectangle with corners a and b, row by row from a's row towards b's and
// in each row from a's column towards b's. `filled` false keeps only the cells on its edge.
std::vector<Cell> RectangleCells(Cell a, Cell b, bool filled);

// The 4-connected area of cells holding the value of `seed`, reached from it without
// leaving the level, in the order of a scan-line fill: each seed's whole span first, then
// the row above seeded cell by cell from the left, then the row below, each seed finished
// before the next. Empty when `seed` lies outside the level. The seeds in progress are kept
// on a stack of our own, so the largest level, or a one-cell-wide snake through it, needs
// no deep call stack.
std::vector<Cell> FillArea(const PlaneView& plane, Cell seed);

// Every cell of `area` (clipped to the level) that holds `value`, in row order.
std::vector<Cell> CellsHolding(const PlaneView& plane, int16_t value, const CellRect& area);

// Both planes of a level as a picture of it was drawn from, or as they are now: width *
// height values each, in row order.
struct LevelPlanes {
    std::span<const int16_t> tiles, info;
    int width = 0, height = 0;
};

// What must be drawn again of a window of a level whose cells went from `before` to
// `after` (planes of the same size): the cells whose tile or object differs, where an
// object changed also the cells its picture, old or new, may cover (up to `reach` cells
// right of and below its own), as rectangles inside `window`, which may reach beyond the
// level. Changed rows that lie together share a rectangle when it covers no more cells
// than they would one by one, so a fill is a few rectangles and a diagonal line one per
// row. None when nothing differs.
std::vector<CellRect> ChangedAreas(const LevelPlanes& before, const LevelPlanes& after, const CellRect& window,
                                   Cell reach);

}  // namespace levelcells
