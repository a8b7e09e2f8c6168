// The Level Overview: the whole level on one screen, each cell a small block that is its
// tile's picture shrunk to the block (averaged, so that at one pixel a cell it is the
// tile's average colour), the player start and every sprite marked over it, and a frame
// around the part the editing view shows. The arrows, PgUp, PgDn, Home and End move the
// frame; Enter goes back to editing with the view there, Esc leaves the view as it was.
#pragma once

#include "Screen.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vortale {

class Program;
struct ProgramState;

// Where the level lies on the screen: cell x begins at pixel left + x * num / den, and each
// cell is drawn as a block `cell` pixels square (1 when a cell is less than a pixel, so a
// pixel shows one of the cells that fall on it).
struct OverviewLayout {
    static constexpr int kAreaWidth = Screen::kWidth;
    static constexpr int kAreaHeight = 184; // text rows 23 and 24 below it say what the keys do
    static constexpr int kLargestCell = 16; // a tile's own size: nothing is drawn larger

    int left = 0, top = 0;
    int num = 1, den = 1;
    int cell = 1;

    int CellX(int x) const { return left + int(int64_t(x) * num / den); }
    int CellY(int y) const { return top + int(int64_t(y) * num / den); }
};

// The largest whole number of pixels a cell (at most 16) with which the level fits the area,
// centred in it; a level of more cells than the area has pixels gets a fraction of a pixel
// a cell. A level of no cells lies at the area's centre.
OverviewLayout LayOutOverview(int width, int height);

// The block of each tile at one size, made the first time a tile is asked for: every block
// pixel is the palette colour nearest to the average of the tile pixels it covers. A tile
// number past the episode's tiles is the colour-12 box the view draws for it; a negative
// one is black.
class OverviewBlocks {
public:
    OverviewBlocks(const ProgramState& state, const std::array<Rgb6, 256>& palette, int cell);
    const Picture& Block(int tile);
    int Cell() const { return cell_; }

private:
    uint8_t Nearest(int r, int g, int b); // components summed over `count` pixels, scaled
    const ProgramState& state_;
    const std::array<Rgb6, 256>& palette_;
    int cell_;
    std::vector<Picture> blocks_; // by tile number; empty until made
    Picture missing_, negative_;
    std::unordered_map<uint32_t, uint8_t> nearest_;
};

// Colours of the overview, for whoever looks at what it drew.
inline constexpr uint8_t kOverviewBackground = 8;
inline constexpr uint8_t kOverviewSpriteColour = 13;
inline constexpr uint8_t kOverviewStartColour = 10;
inline constexpr uint8_t kOverviewFrameColour = 15;
inline constexpr uint8_t kOverviewEdgeColour = 0; // around marks and the frame, against light cells

// Draws the overview of the level with the frame's top-left cell at (frameLeft, frameTop):
// one pass over the cells for the tiles, then the marks of the cells with an info value
// (sprites, map objects, the start), then the frame.
void DrawOverview(Screen& screen, const ProgramState& state, OverviewBlocks& blocks, const OverviewLayout& layout,
                  int frameLeft, int frameTop);

// The overview screen. True when Enter chose a part of the level (the view origin is then
// there, the cursor kept in its place in the view as far as the level allows); false for
// Esc, which changes nothing. The text cells are put back; the caller redraws its pixels.
bool RunLevelOverview(Program& program);

} // namespace vortale
