#include "Overview.h"

#include "Dialogs.h"
#include "Editor.h"
#include "LevelStats.h"
#include "Program.h"

#include <algorithm>
#include <string>

namespace vortale {

namespace {

constexpr uint8_t kMissingTileColour = 12; // as the view draws a tile number it has no picture for
constexpr uint8_t kNegativeTileColour = 0;
constexpr int kTextRow = 23;

// Moves `value` by `step` within 0..last.
int16_t Stepped(int value, int step, int last) { return int16_t(std::clamp(value + step, 0, std::max(0, last))); }

// A mark of a cell with a sprite (or any other info value): a square in the middle of the
// cell's block with a dark edge, or a cross of one-pixel arms when the block is too small
// to hold one, so that a single sprite shows on a large level.
void MarkSprite(Screen& screen, int px, int py, int cell) {
    if (cell >= 4) {
        const int side = cell / 2, x = px + (cell - side) / 2, y = py + (cell - side) / 2;
        screen.Outline(x - 1, y - 1, x + side, y + side, kOverviewEdgeColour);
        screen.Fill(x, y, x + side - 1, y + side - 1, kOverviewSpriteColour);
        return;
    }
    const int cx = px + cell / 2, cy = py + cell / 2;
    screen.Fill(cx - 1, cy, cx + 1, cy, kOverviewSpriteColour);
    screen.Fill(cx, cy - 1, cx, cy + 1, kOverviewSpriteColour);
}

// The start: its block in the start colour inside a ring two pixels out, edged dark, big
// enough to be found at a glance however small the cells.
void MarkStart(Screen& screen, int px, int py, int cell) {
    screen.Outline(px - 3, py - 3, px + cell + 2, py + cell + 2, kOverviewEdgeColour);
    screen.Outline(px - 2, py - 2, px + cell + 1, py + cell + 1, kOverviewStartColour);
    screen.Fill(px, py, px + cell - 1, py + cell - 1, kOverviewStartColour);
}

void PrintKeys(TextLayer& text, const ProgramState& state) {
    const std::string size = std::to_string(state.document.Width()) + "x" + std::to_string(state.document.Height());
    text.Print(Padded("Level Overview " + size + "  Enter: edit here", TextLayer::kColumns), 0, kTextRow);
    text.Print(Padded("Arrows PgUp PgDn Home End  Esc: back", TextLayer::kColumns), 0, kTextRow + 1);
}

} // namespace

OverviewLayout LayOutOverview(int width, int height) {
    OverviewLayout layout;
    constexpr int W = OverviewLayout::kAreaWidth, H = OverviewLayout::kAreaHeight;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == 0 || height == 0) {
        layout.left = W / 2;
        layout.top = H / 2;
        return layout;
    }
    const int whole = std::min({W / width, H / height, OverviewLayout::kLargestCell});
    if (whole >= 1) {
        layout.num = layout.cell = whole;
        layout.den = 1;
    } else if (int64_t(W) * height <= int64_t(H) * width) { // the width decides
        layout.num = W;
        layout.den = width;
    } else {
        layout.num = H;
        layout.den = height;
    }
    const int shownWidth = int(int64_t(width) * layout.num / layout.den);
    const int shownHeight = int(int64_t(height) * layout.num / layout.den);
    layout.left = (W - shownWidth) / 2;
    layout.top = (H - shownHeight) / 2;
    return layout;
}

OverviewBlocks::OverviewBlocks(const ProgramState& state, const std::array<Rgb6, 256>& palette, int cell)
    : state_(state), palette_(palette), cell_(std::clamp(cell, 1, OverviewLayout::kLargestCell)),
      blocks_(size_t(kMaxTiles)), missing_(Picture::Filled(cell_, cell_, kMissingTileColour)),
      negative_(Picture::Filled(cell_, cell_, kNegativeTileColour)) {}

uint8_t OverviewBlocks::Nearest(int r, int g, int b) {
    const uint32_t key = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    if (const auto found = nearest_.find(key); found != nearest_.end()) return found->second;
    // The transparent index is left out: it stands for whatever lies beneath.
    int best = 0, bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        if (i == kTransparent) continue;
        const Rgb6& p = palette_[size_t(i)];
        const int dr = p.r - r, dg = p.g - g, db = p.b - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    nearest_.emplace(key, uint8_t(best));
    return uint8_t(best);
}

const Picture& OverviewBlocks::Block(int tile) {
    if (tile < 0) return negative_;
    if (tile >= state_.tileCount || tile >= kMaxTiles) return missing_;
    Picture& block = blocks_[size_t(tile)];
    if (!block.pixels.empty()) return block;
    const Picture& picture = state_.tiles[size_t(tile)];
    block = Picture::Filled(cell_, cell_, kNegativeTileColour);
    if (picture.Empty()) return block; // a tile the data file lacked: drawn as nothing, black
    for (int j = 0; j < cell_; ++j) {
        const int y0 = j * picture.height / cell_, y1 = std::max(y0 + 1, (j + 1) * picture.height / cell_);
        for (int i = 0; i < cell_; ++i) {
            const int x0 = i * picture.width / cell_, x1 = std::max(x0 + 1, (i + 1) * picture.width / cell_);
            int r = 0, g = 0, b = 0, count = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const Rgb6& p = palette_[picture.At(x, y)];
                    r += p.r;
                    g += p.g;
                    b += p.b;
                    ++count;
                }
            block.Set(i, j, Nearest((r + count / 2) / count, (g + count / 2) / count, (b + count / 2) / count));
        }
    }
    return block;
}

void DrawOverview(Screen& screen, const ProgramState& state, OverviewBlocks& blocks, const OverviewLayout& layout,
                  int frameLeft, int frameTop) {
    const LevelDocument& document = state.document;
    const int width = document.Width(), height = document.Height();
    const int cell = blocks.Cell();
    screen.Fill(0, 0, OverviewLayout::kAreaWidth - 1, OverviewLayout::kAreaHeight - 1, kOverviewBackground);

    struct Mark {
        int x, y;
        bool start;
    };
    std::vector<Mark> marks;
    for (int y = 0; y < height; ++y) {
        const int py = layout.CellY(y);
        for (int x = 0; x < width; ++x) {
            const int px = layout.CellX(x);
            screen.DrawOpaque(px, py, blocks.Block(document.Tile(x, y)));
            if (const int16_t v = document.Info(x, y); v != 0) marks.push_back({px, py, v == levelstats::kStartValue});
        }
    }
    // Sprites first, then the start over them, so that the start is never hidden.
    for (const Mark& m : marks)
        if (!m.start) MarkSprite(screen, m.x, m.y, cell);
    for (const Mark& m : marks)
        if (m.start) MarkStart(screen, m.x, m.y, cell);

    // The frame: a light line just outside the cells the view shows, a dark one outside it.
    const int columns = std::min(kViewColumns, std::max(1, width - frameLeft));
    const int rows = std::min(kViewRows, std::max(1, height - frameTop));
    const int x0 = layout.CellX(frameLeft) - 1, y0 = layout.CellY(frameTop) - 1;
    const int x1 = std::max(x0 + 2, layout.CellX(frameLeft + columns)),
              y1 = std::max(y0 + 2, layout.CellY(frameTop + rows));
    screen.Outline(x0 - 1, y0 - 1, x1 + 1, y1 + 1, kOverviewEdgeColour);
    screen.Outline(x0, y0, x1, y1, kOverviewFrameColour);
}

bool RunLevelOverview(Program& program) {
    ProgramState& state = program.State();
    Platform& platform = program.GetPlatform();
    TextLayer& text = program.Text();
    Screen& screen = program.GetScreen();
    KeptText keep(text);

    const int width = state.document.Width(), height = state.document.Height();
    const OverviewLayout layout = LayOutOverview(width, height);
    OverviewBlocks blocks(state, screen.Palette(), layout.cell);
    const int lastLeft = width - kViewColumns, lastTop = height - kViewRows;
    int16_t left = Stepped(state.viewX, 0, lastLeft), top = Stepped(state.viewY, 0, lastTop);

    // The text rows go blank first: the overview draws only its own area above them.
    text.Print(std::string(size_t(TextLayer::kCells), ' '), 0, 0);
    for (;;) {
        DrawOverview(screen, state, blocks, layout, left, top);
        PrintKeys(text, state); // over a frame that reaches the text rows
        const std::string key = WaitForKey(platform, text);
        if (IsKey(key, kKeyEsc)) return false;
        if (IsKey(key, kKeyEnter)) {
            state.viewX = left;
            state.viewY = top;
            KeepCursorInLevel(state);
            return true;
        }
        if (key == ExtendedKey(kScanLeft)) left = Stepped(left, -1, lastLeft);
        if (key == ExtendedKey(kScanRight)) left = Stepped(left, 1, lastLeft);
        if (key == ExtendedKey(kScanUp)) top = Stepped(top, -1, lastTop);
        if (key == ExtendedKey(kScanDown)) top = Stepped(top, 1, lastTop);
        if (key == ExtendedKey(kScanPageUp)) top = Stepped(top, -kViewRows, lastTop);
        if (key == ExtendedKey(kScanPageDown)) top = Stepped(top, kViewRows, lastTop);
        if (key == ExtendedKey(kScanHome)) left = 0;
        if (key == ExtendedKey(kScanEnd)) left = Stepped(lastLeft, 0, lastLeft);
    }
}

} // namespace vortale
