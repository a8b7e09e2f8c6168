#include "Editor.h"

#include "Choosers.h"
#include "Dialogs.h"
#include "LevelData.h"
#include "LevelStats.h"
#include "Menu.h"
#include "Overview.h"
#include "PlayInGame.h"
#include "Program.h"
#include "TileDrawing.h"

#include <algorithm>
#include <vector>

namespace vortale {

namespace {

constexpr double kBlinkPeriod = 0.25;
constexpr uint8_t kGridColour = 8;
constexpr uint8_t kCursorLight = 15; // the cursor's two colours
constexpr uint8_t kCursorDark = 0;
constexpr int kPointerGlyph = 9;
constexpr uint8_t kMapOutlineColour = 14;
constexpr uint8_t kBlankColour = 15;
constexpr uint8_t kOutsideColour = 0; // view cells past the level's right or bottom edge
// "b": a tile's blocking sides as lines inside its cell; the top's kinds in their own styles.
constexpr uint8_t kBlockingColour = 12; // light red: blocking sides and top
constexpr uint8_t kSmoothColour = 14;   // yellow, dashed: smooth top
constexpr uint8_t kIceColour = 11;      // light cyan: ice top
// In text rows of 8 pixels: row 20 starts at pixel 160, right below the view's ten rows of
// 16-pixel tiles.
constexpr int kStatusRow = 20;        // the separator; the status area lies below it

// A control key arrives as its letter's place in the alphabet. Ctrl-M, 13, is therefore also what
// Enter sends.
constexpr char kCtrlA = 1, kCtrlC = 3, kCtrlM = 13, kCtrlR = 18, kCtrlS = 19, kCtrlX = 24, kCtrlZ = 26;

// Is the level cell shown in the view, and where.
bool InView(const ProgramState& state, int x, int y, int& px, int& py) {
    // Tests against the view only, not against the level, so a cell past the level's edge can
    // still be in view. px and py are written only when the result is true.
    const int c = x - state.viewX, r = y - state.viewY;
    if (c < 0 || c >= kViewColumns || r < 0 || r >= kViewRows) return false;
    px = 16 * c;
    py = 16 * r;
    return true;
}

// The cursor is kept relative to the view: with viewX 30 and cursorX 5 it stands on level column
// 35. Scrolling thus changes the cell under a cursor that stays put.
int CursorCellX(const ProgramState& state) { return state.viewX + state.cursorX; }
int CursorCellY(const ProgramState& state) { return state.viewY + state.cursorY; }

void PrintSeparator(TextLayer& text) { text.Print(std::string(TextLayer::kColumns, char(24)), 0, kStatusRow); }

// The glyph in the cursor: the shape whose first corner is set, else a dot.
int CursorGlyph(int16_t mode) {
    switch (mode) {
    case kFilledRectangleMode: return 'R';
    case kLineMode: return 'L';
    case kOutlineRectangleMode: return 'O';
    default: return kPointerGlyph;
    }
}

// Whether the pixels are dark on the whole: their mean brightness below half.
bool IsDark(const std::array<Rgb6, 256>& palette, const Screen::Block& block) {
    long sum = 0; // brightness 0..63 weighted 299 : 587 : 114, as television does
    for (const uint8_t p : block) {
        const Rgb6& c = palette[p];
        sum += 299L * c.r + 587L * c.g + 114L * c.b;
    }
    return sum < 1000L * 32 * long(block.size());
}

// The editing cursor over the saved 16x16 block: a ring two pixels wide, its outer pixel
// in the colour that stands out most against the block (white on a dark block, black on a
// light one) and its inner pixel in the other, so that it shows on every tile, also one of
// both. In the middle the glyph of a pending shape on a patch of the inner colour, else
// the pointer glyph, in the outer colour.
class EditingCursor {
public:
    EditingCursor(Program& program, int x, int y) : program_(program), x_(x), y_(y) {}
    void On() {
        if (shown_) return;
        Screen& screen = program_.GetScreen();
        const ProgramState& state = program_.State();
        background_ = screen.SaveBlock(x_, y_);
        const bool dark = IsDark(screen.Palette(), background_);
        const uint8_t outer = dark ? kCursorLight : kCursorDark, inner = dark ? kCursorDark : kCursorLight;
        screen.Outline(x_, y_, x_ + 15, y_ + 15, outer);
        screen.Outline(x_ + 1, y_ + 1, x_ + 14, y_ + 14, inner);
        const int glyph = CursorGlyph(state.lineOrRectangleMode);
        if (glyph != kPointerGlyph) screen.Fill(x_ + 4, y_ + 4, x_ + 11, y_ + 11, inner);
        const Picture& picture = program_.Text().Font()[size_t(glyph)];
        for (int j = 0; j < picture.height && !picture.Empty(); ++j)
            for (int i = 0; i < picture.width; ++i)
                if (picture.At(i, j) != kTransparent) screen.SetPixel(x_ + 4 + i, y_ + 4 + j, outer);
        shown_ = true;
    }
    void Off() {
        if (!shown_) return;
        program_.GetScreen().RestoreBlock(x_, y_, background_);
        shown_ = false;
    }
    void Toggle() { shown_ ? Off() : On(); }

private:
    Program& program_;
    int x_, y_;
    bool shown_ = false;
    Screen::Block background_{}; // what the cursor covers while it is shown
};

// The picture an info value shows: a sprite the episode holds, or the start marker for
// 255; none for any other value.
const Picture* SpritePicture(const ProgramState& state, int value) {
    // 255 is tested first, so it means the start marker even if the episode were to hold that many
    // sprites. Sprite values count from 1: value 1 is sprites[0]. The second upper bound keeps the
    // index inside the array whatever spriteCount says.
    if (value == 255) return &state.startMarker;
    if (value >= 1 && value <= state.spriteCount && value <= kMaxSprites) return &state.sprites[size_t(value - 1)];
    return nullptr;
}

// With "b" on: two-pixel lines inside the cell at (px, py) on each side the tile blocks.
void DrawBlockingSides(Screen& screen, const ProgramState& state, int16_t tile, int px, int py) {
    if (!state.blockingShown) return;
    const TileProperty* p = state.properties.Find(tile);
    if (!p || !p->BlocksAnySide()) return;
    if (p->left != 0) screen.Fill(px, py, px + 1, py + 15, kBlockingColour);
    if (p->right != 0) screen.Fill(px + 14, py, px + 15, py + 15, kBlockingColour);
    if (p->bottom != 0) screen.Fill(px, py + 14, px + 15, py + 15, kBlockingColour);
    switch (p->top) {
    case 0: break;
    case uint16_t(TileTop::Smooth):
        for (int x = 0; x < 16; x += 4) screen.Fill(px + x, py, px + x + 1, py + 1, kSmoothColour);
        break;
    case uint16_t(TileTop::Ice): screen.Fill(px, py, px + 15, py + 1, kIceColour); break;
    default: screen.Fill(px, py, px + 15, py + 1, kBlockingColour); break;
    }
}

// A level cell's tile, and its blocking sides when they are shown.
void DrawLevelTile(Screen& screen, const ProgramState& state, int16_t tile, int px, int py) {
    DrawTile(screen, state, tile, px, py);
    DrawBlockingSides(screen, state, tile, px, py);
}

void DrawCellTile(Program& program, int x, int y) {
    const ProgramState& state = program.State();
    int px = 0, py = 0;
    if (!InView(state, x, y, px, py)) return;
    if (state.document.Contains(x, y))
        DrawLevelTile(program.GetScreen(), state, state.document.Tile(x, y), px, py);
    else
        program.GetScreen().Fill(px, py, px + 15, py + 15, kOutsideColour);
}

// Arrow keys: the cursor moves one cell (dx or dy is -1 or 1) inside the view; at the
// view's edge the view scrolls instead, while the level goes on. The view's pixels then
// move one tile with a single block copy and only the new row or column is drawn.
void MoveCursor(Program& program, int dx, int dy) {
    ProgramState& state = program.State();
    const bool across = dx != 0;
    const int step = dx + dy;
    int16_t& cursor = across ? state.cursorX : state.cursorY;
    int16_t& origin = across ? state.viewX : state.viewY;
    const int lastCell = across ? kViewColumns - 1 : kViewRows - 1;
    const int lastOrigin = across ? state.document.Width() - kViewColumns : state.document.Height() - kViewRows;
    if (step < 0 ? cursor > 0 : cursor < lastCell) {
        cursor = int16_t(cursor + step);
        return;
    }
    if (step < 0 ? origin <= 0 : origin >= lastOrigin) return;
    origin = int16_t(origin + step);
    const int from = step > 0 ? 16 : 0, to = step > 0 ? 0 : 16;
    if (across)
        program.GetScreen().MoveBlock(from, 0, to, 0, 304, 160);
    else
        program.GetScreen().MoveBlock(0, from, 0, to, 320, 144);
    const int fresh = step > 0 ? lastCell : 0;
    RedrawView(program, across ? fresh : -1, across ? -1 : fresh);
}

// At the start and after a sub-screen that drew over everything: blank status rows, the
// separator and the whole view. Each pass then draws the status area's contents.
void RestoreEditingScreen(Program& program) {
    constexpr int kStatusRows = TextLayer::kRows - kStatusRow - 1;
    program.Text().Print(std::string(size_t(kStatusRows * TextLayer::kColumns), ' '), 0, kStatusRow + 1);
    PrintSeparator(program.Text());
    RedrawView(program, -1, -1);
}

} // namespace

std::string Glyph(int code) { return std::string(1, char(code)); }

std::string SidesGlyphs(const TileProperty& p) {
    // Letters rather than the font's arrows, which the status row already uses as the
    // marks of its fields.
    std::string text;
    switch (p.top) {
    case 0: text += '-'; break;
    case uint16_t(TileTop::Smooth): text += '='; break;
    case uint16_t(TileTop::Ice): text += '~'; break;
    default: text += '^'; break;
    }
    text += p.right != 0 ? '>' : '-';
    text += p.bottom != 0 ? 'v' : '-';
    text += p.left != 0 ? '<' : '-';
    return text;
}

std::string BehaviourGlyphs(int16_t behaviour) {
    namespace b = tilebehaviour;
    if (behaviour >= b::kDoor1 && behaviour < b::kDoor1 + 4) return "D" + std::to_string(behaviour - b::kDoor1 + 1);
    if (behaviour >= b::kKey1 && behaviour < b::kKey1 + 4) return "K" + std::to_string(behaviour - b::kKey1 + 1);
    if (behaviour < 0) return "fg";
    switch (behaviour) {
    case b::kNothing: return "  ";
    case b::kDeadly: return "!!";
    case b::kPoints500: return "$5";
    case b::kPoints500 + 1: return "$1";
    case b::kPoints500 + 2: return "$2";
    case b::kPoints500 + 3: return "1k";
    case b::kPoints5000: return "5k";
    case b::kJoystick: return "Jy";
    case b::kBattery: return "Bt";
    case b::kVacuum: return "Vc";
    case b::kWhiskey: return "Wh";
    case b::kRaygun: return "Rg";
    case b::kPogo: return "Pg";
    case b::kExit: return "Ex";
    case b::kMessage: return "Ms";
    case b::kLightSwitch: return "Ls";
    case b::kTeleporter: return "Tp";
    case b::kSwitchOn: return "S+";
    case b::kSwitchOff: return "S-";
    case b::kAnkh: return "Ak";
    case b::kAmmo: return "Am";
    default: return "??";
    }
}

std::string CellPropertiesText(const ProgramState& state, int tile) {
    const TileProperty* p = tile >= 0 ? state.properties.Find(tile) : nullptr;
    if (!p) return std::string(kCellPropertiesWidth, ' ');
    return SidesGlyphs(*p) + BehaviourGlyphs(p->behaviour);
}

std::string Padded(std::string text, size_t width) {
    // Text longer than the width is kept whole. The spaces wipe what a longer value left behind,
    // as when "12" replaces "105".
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Changes state only; the caller has to redraw. Cell 2,2 is the one the status area shows as x0
// y0. The current sprite, the grid and map mode are left alone.
void ResetEditingPosition(ProgramState& state) {
    state.currentTile = kInteriorTile;
    state.slotZ = state.slotX = state.slotC = kInteriorTile;
    state.viewX = state.viewY = 0;
    state.cursorX = state.cursorY = 2;
    state.lineOrRectangleMode = 0;
}

std::string InfoValueText(const ProgramState& state, int16_t value) {
    // In map mode the sign bit is shown as a star and the other 15 bits as the number: -32763 is
    // 0x8005 and reads "5*". Outside map mode the same value prints as -32763.
    if (state.mapMode && value < 0) return std::to_string(value & 0x7FFF) + "*";
    return std::to_string(value);
}

bool OnWorldMap(const ProgramState& state) { return state.document.PlayNumber() == levelstats::kMapLevelNumber; }

std::string InfoStatusText(const ProgramState& state, int16_t value) {
    if (OnWorldMap(state)) {
        std::string label = levelstats::MarkerShortLabel(value);
        if (!label.empty()) return label;
    }
    return InfoValueText(state, value);
}

std::string WaitWithEditingCursor(Program& program, int x, int y) {
    EditingCursor cursor(program, x, y);
    cursor.On();
    Ticker blink(kBlinkPeriod, false);
    blink.Start(program.GetPlatform().Seconds());
    // The callback runs during the wait and returns the time of the next blink, so the wait knows
    // when to call it again.
    std::string key = WaitForKeyUntil(program.GetPlatform(), program.Text(), [&](double now) {
        if (blink.Due(now)) cursor.Toggle();
        return blink.Deadline();
    });
    // The cell must be restored before any command draws: a scroll would otherwise copy the cursor
    // along with the view's pixels.
    cursor.Off();
    return key;
}

void DrawSpriteLayer(Program& program) {
    const ProgramState& state = program.State();
    Screen& screen = program.GetScreen();
    for (int r = 0; r < kViewRows; ++r)
        for (int c = 0; c < kViewColumns; ++c) {
            const int x = state.viewX + c, y = state.viewY + r;
            if (!state.document.Contains(x, y)) continue;
            const int16_t v = state.document.Info(x, y);
            const int px = 16 * c, py = 16 * r;
            if (state.mapMode) {
                if (v != 0) screen.Outline(px, py, px + 15, py + 15, kMapOutlineColour);
                continue;
            }
            if (v == 0) continue;
            if (const Picture* picture = SpritePicture(state, v)) {
                // On the last row only the top 16 pixel rows, so nothing spills below the view.
                if (r == kViewRows - 1)
                    screen.DrawKeyedRows(px, py, *picture, 16);
                else
                    screen.DrawKeyed(px, py, *picture);
            } else { // a value without a picture shows its number
                program.Text().Print(std::to_string(v), 2 * c, 2 * r);
            }
        }
}

void RedrawView(Program& program, int column, int row) {
    const ProgramState& state = program.State();
    Screen& screen = program.GetScreen();
    const int c0 = column < 0 ? 0 : column, c1 = column < 0 ? kViewColumns - 1 : column;
    const int r0 = row < 0 ? 0 : row, r1 = row < 0 ? kViewRows - 1 : row;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) DrawCellTile(program, state.viewX + c, state.viewY + r);
    DrawSpriteLayer(program);
    if (!state.gridShown) return;
    for (int r = r0; r <= r1; ++r)
        if (state.viewY + r < state.document.Height()) screen.Line(0, 16 * r, 319, 16 * r, kGridColour);
    for (int c = c0; c <= c1; ++c)
        if (state.viewX + c < state.document.Width()) screen.Line(16 * c, 0, 16 * c, 159, kGridColour);
}

void SetCell(Program& program, int x, int y, int16_t t) {
    ProgramState& state = program.State();
    if (!state.document.Contains(x, y)) return;
    state.document.SetTile(x, y, t);
    int px = 0, py = 0;
    if (!InView(state, x, y, px, py)) return;
    Screen& screen = program.GetScreen();
    DrawLevelTile(screen, state, t, px, py);
    if (state.gridShown) {
        screen.Line(px, py, px + 15, py, kGridColour);
        screen.Line(px, py, px, py + 15, kGridColour);
    }
}

// SetCell drops cells outside the level, so a shape may have a corner there.
void PaintCells(Program& program, const std::vector<levelcells::Cell>& cells, int16_t t) {
    for (const levelcells::Cell& c : cells) SetCell(program, c.x, c.y, t);
}

void FloodFill(Program& program, int x, int y, int16_t t) {
    const ProgramState& state = program.State();
    const LevelDocument& document = state.document;
    const levelcells::PlaneView plane{document.CurrentLevel().TilePlane(), document.Width(), document.Height()};
    if (!plane.Inside({x, y}) || plane.At({x, y}) == t) return;
    PaintCells(program, levelcells::FillArea(plane, {x, y}), t);
}

void DrawStatusArea(Program& program) {
    const ProgramState& state = program.State();
    Screen& screen = program.GetScreen();
    TextLayer& text = program.Text();

    for (int k = -7; k <= 7; ++k) {
        const int n = state.currentTile + k;
        const int px = 124 + 17 * k;
        if (n < 0 || n > state.tileCount - 1)
            screen.Fill(px, 166, px + 16, 182, kBlankColour);
        else
            DrawTile(screen, state, n, px, 166);
    }
    screen.Outline(123, 165, 140, 182, 9);
    text.Print("Z   X   C  ", 0, 24);
    DrawTile(screen, state, state.slotZ, 9, 183);
    DrawTile(screen, state, state.slotX, 41, 183);
    DrawTile(screen, state, state.slotC, 73, 183);

    const int cellX = CursorCellX(state), cellY = CursorCellY(state);
    const bool inLevel = state.document.Contains(cellX, cellY);
    text.Print(Glyph(15) + Padded(std::to_string(state.currentTile), 3), 16, 23);
    text.Print(Glyph(9) + Padded(inLevel ? std::to_string(state.document.Tile(cellX, cellY)) : "", 3), 21, 23);
    text.Print(Glyph(127) + Padded(inLevel ? InfoStatusText(state, state.document.Info(cellX, cellY)) : "", 6), 26, 23);
    screen.Fill(287, 166, 319, 191, kBlankColour);
    text.Print(Glyph(17) + Padded(InfoStatusText(state, state.currentSprite), 6), 32, 24);
    text.Print("x" + Padded(std::to_string(cellX - 2), 3), 16, 24);
    text.Print("y" + Padded(std::to_string(cellY - 2), 3), 21, 24);
    text.Print(CellPropertiesText(state, inLevel ? state.document.Tile(cellX, cellY) : -1), kCellPropertiesColumn, 24);

    // On the world map an entrance or a block shows its box, not the object of its number.
    if (OnWorldMap(state) && DrawMarkerBox(screen, program.Text().Font(), state.currentSprite, 287, 166, 33, 26)) return;
    if (const Picture* picture = SpritePicture(state, state.currentSprite)) screen.DrawOpaque(287, 166, *picture);
}

void KeepCursorInLevel(ProgramState& state) {
    const int width = state.document.Width(), height = state.document.Height();
    const int maxLeft = std::max(0, width - kViewColumns), maxTop = std::max(0, height - kViewRows);
    state.viewX = int16_t(std::clamp<int>(state.viewX, 0, maxLeft));
    state.viewY = int16_t(std::clamp<int>(state.viewY, 0, maxTop));
    const int lastColumn = std::clamp(width - 1 - state.viewX, 0, kViewColumns - 1);
    const int lastRow = std::clamp(height - 1 - state.viewY, 0, kViewRows - 1);
    state.cursorX = int16_t(std::clamp<int>(state.cursorX, 0, lastColumn));
    state.cursorY = int16_t(std::clamp<int>(state.cursorY, 0, lastRow));
}

namespace {

// "u" and ctrl-R: one step back or forward through the level's history; the view then
// shows the level as it now is and the cursor stays where it was.
void MoveThroughHistory(Program& program, bool back) {
    ProgramState& state = program.State();
    if (!(back ? state.document.Undo() : state.document.Redo())) return;
    KeepCursorInLevel(state);
    RedrawView(program, -1, -1);
}

void CarryOutCommand(Program& program, const std::string& key);

// Esc (the menu, also when it only drops a pending shape), t, s, o, F1 and F5.
bool ShowsAnotherScreen(const std::string& key) {
    return key == "t" || key == "s" || key == "o" || key == std::string(1, kKeyEsc) || key == ExtendedKey(kScanF1) ||
           key == ExtendedKey(kScanF5);
}

} // namespace

// Every command is one step of the history; one that changes no cell adds none. The
// commands that show another screen (the menu, the choosers, the game) change no cell
// and run outside a step, so that what asks there whether the level has changed sees it
// as it is.
void RunEditingCommand(Program& program, const std::string& key) {
    if (key == "u" || key == std::string(1, kCtrlR)) {
        MoveThroughHistory(program, key == "u");
        return;
    }
    if (ShowsAnotherScreen(key)) {
        CarryOutCommand(program, key);
        return;
    }
    // The step ends also when the command is left by an exception.
    struct StepEnd {
        LevelDocument& document;
        ~StepEnd() { document.EndStep(); }
    } stepEnd{program.State().document};
    stepEnd.document.BeginStep(key);
    CarryOutCommand(program, key);
}

namespace {

void CarryOutCommand(Program& program, const std::string& key) {
    ProgramState& state = program.State();
    const int cellX = CursorCellX(state), cellY = CursorCellY(state);
    const bool inLevel = state.document.Contains(cellX, cellY);

    if (key.size() == 2 && key[0] == '\0') {
        switch (uint8_t(key[1])) {
        case kScanUp: MoveCursor(program, 0, -1); break;
        case kScanDown: MoveCursor(program, 0, 1); break;
        case kScanLeft: MoveCursor(program, -1, 0); break;
        case kScanRight: MoveCursor(program, 1, 0); break;
        case kScanF5:
            PlayInGame(program);
            RestoreEditingScreen(program);
            break;
        case kScanF1:
            HelpScreen(program);
            RestoreEditingScreen(program);
            break;
        default: break;
        }
        return;
    }
    if (key.size() != 1) return;

    switch (key[0]) {
    case '+':
        if (state.currentTile < state.tileCount - 1) ++state.currentTile;
        break;
    case '-':
        if (state.currentTile > 0) --state.currentTile;
        break;
    case 'r':
    case 'R':
    case 'l':
        state.lineOrRectangleMode = key[0] == 'r' ? kFilledRectangleMode : key[0] == 'R' ? kOutlineRectangleMode : kLineMode;
        state.anchorX = int16_t(cellX);
        state.anchorY = int16_t(cellY);
        break;
    case kCtrlM: {
        const levelcells::Cell anchor{state.anchorX, state.anchorY}, cell{cellX, cellY};
        if (state.lineOrRectangleMode == kFilledRectangleMode || state.lineOrRectangleMode == kOutlineRectangleMode)
            PaintCells(program, levelcells::RectangleCells(anchor, cell, state.lineOrRectangleMode == kFilledRectangleMode),
                       state.currentTile);
        else if (state.lineOrRectangleMode == kLineMode)
            PaintCells(program, levelcells::LineCells(anchor, cell), state.currentTile);
        state.lineOrRectangleMode = kNoShapeMode;
        break;
    }
    case 'f':
        FloodFill(program, cellX, cellY, state.currentTile);
        DrawSpriteLayer(program);
        break;
    case ' ': SetCell(program, cellX, cellY, state.currentTile); break;
    case 'z': SetCell(program, cellX, cellY, state.slotZ); break;
    case 'x': SetCell(program, cellX, cellY, state.slotX); break;
    case 'c': SetCell(program, cellX, cellY, state.slotC); break;
    case '.':
        if (inLevel) state.currentTile = state.document.Tile(cellX, cellY);
        break;
    case kCtrlZ:
        if (inLevel) state.slotZ = state.document.Tile(cellX, cellY);
        break;
    case kCtrlX:
        if (inLevel) state.slotX = state.document.Tile(cellX, cellY);
        break;
    case kCtrlC:
        if (inLevel) state.slotC = state.document.Tile(cellX, cellY);
        break;
    case 't':
        TileChooser(program);
        RestoreEditingScreen(program);
        break;
    case 'a':
        state.document.SetInfo(cellX, cellY, state.currentSprite);
        // Clearing a cell, or a start that may have moved from another, needs its tiles again.
        if (state.currentSprite != 0 && state.currentSprite != 255)
            DrawSpriteLayer(program);
        else
            RedrawView(program, -1, -1);
        break;
    case 'A':
    case 'K':
    case 'S':
        state.document.SetInfo(cellX, cellY, 0);
        RedrawView(program, -1, -1);
        break;
    case 'k':
        // The level's one start moves here: the cell it left is drawn again too.
        state.document.SetInfo(cellX, cellY, 255);
        RedrawView(program, -1, -1);
        break;
    case kCtrlA:
    case kCtrlS:
        if (inLevel) state.currentSprite = state.document.Info(cellX, cellY);
        break;
    case 's':
        SpriteChooser(program);
        RestoreEditingScreen(program);
        break;
    case 'o':
        RunLevelOverview(program);
        RestoreEditingScreen(program);
        break;
    case 'm':
        state.mapMode = !state.mapMode;
        RedrawView(program, -1, -1);
        break;
    case 'g':
        state.gridShown = !state.gridShown;
        RedrawView(program, -1, -1);
        break;
    case 'b':
        state.blockingShown = !state.blockingShown;
        RedrawView(program, -1, -1);
        break;
    case kKeyEsc:
        if (state.lineOrRectangleMode != 0) {
            state.lineOrRectangleMode = 0;
        } else {
            program.MainMenu();
            RestoreEditingScreen(program);
        }
        break;
    default: break;
    }
}

} // namespace

// Has no exit of its own: it ends only when an exception, such as the menu's Quit, passes through.
void RunEditingLoop(Program& program) {
    ProgramState& state = program.State();
    Platform& platform = program.GetPlatform();
    state.levelPresent = true;
    RestoreEditingScreen(program);
    for (;;) {
        // Drawn before each wait, so it shows the result of the last command and fills the rows a
        // sub-screen's return left blank.
        DrawStatusArea(program);
        const std::string key = WaitWithEditingCursor(program, 16 * state.cursorX, 16 * state.cursorY);
        RunEditingCommand(program, key);
        // Keys pressed while the command ran are dropped, not carried out late.
        while (!platform.PollKey().empty()) {
        }
        // Only now is a key sent from outside sure to be carried out.
        platform.CommandFinished("edit", KeyName(key));
    }
}

} // namespace vortale
