#include "Choosers.h"

#include "Dialogs.h"
#include "Editor.h"
#include "LevelStats.h"
#include "Menu.h"
#include "Program.h"
#include "TileDrawing.h"

#include <algorithm>
#include <vector>

namespace vortale {

namespace {

constexpr int kTileRows = 9, kTileColumns = 13;
constexpr int kSpriteRows = 3, kSpriteColumns = 6;
constexpr int kCustomRow = kSpriteRows; // the cursor row of the custom field
constexpr int kSpriteCell = 32;         // a sprite's place: cells lie 33 pixels apart

bool IsExtended(const std::string& key, uint8_t scan) { return key == ExtendedKey(scan); }

} // namespace

// The position is kept in three parts: s is the first tile row shown, a the cursor's row inside
// the window and b its column, so the selected tile is (a + s) * 13 + b.
void TileChooser(Program& program) {
    ProgramState& state = program.State();
    Screen& screen = program.GetScreen();
    TextLayer& text = program.Text();
    KeptText keeper(text);

    text.DrawFrame(5, 0, 30, 24);
    // The last first row: the one that shows the last row of tiles (a partial one too) at
    // the bottom. An episode of fewer than nine rows of tiles does not scroll.
    const int tileRows = int((std::max(0, state.tileCount) + kTileColumns - 1) / kTileColumns);
    // The largest s. For example, 200 tiles make 16 rows (212 / 13), so s runs from 0 to 7.
    const int m = std::max(0, tileRows - kTileRows);
    const int t = state.currentTile;
    // Starts with the current tile in the middle row, then shifts s into range while a moves the
    // other way, so a + s stays the same. Tile 100 gives s = 3, a = 4, b = 9; tile 20 starts at s
    // = -3 and ends at s = 0, a = 1, b = 7.
    int s = t / kTileColumns - 4, a = 4, b = t % kTileColumns;
    while (s < 0) ++s, --a;
    while (s > m) --s, ++a;
    // A current tile below the last row shown puts the cursor on the bottom row.
    a = std::clamp(a, 0, kTileRows - 1);
    // The remainder of a negative tile number is negative in C++, so the column needs a lower
    // bound too.
    b = std::clamp(b, 0, kTileColumns - 1);

    for (;;) {
        for (int i = 0; i < kTileRows; ++i)
            for (int j = 0; j < kTileColumns; ++j) {
                const int n = (i + s) * kTileColumns + j;
                if (n < state.tileCount) DrawTile(screen, state, n, 17 * j + 49, 17 * i + 9);
            }
        const int selected = (a + s) * kTileColumns + b;
        text.Print(Glyph(9) + Padded(std::to_string(selected), 4), 6, 21);
        text.Print("Z   X   C  ", 11, 22);
        DrawTile(screen, state, state.slotZ, 97, 168);
        DrawTile(screen, state, state.slotX, 129, 168);
        DrawTile(screen, state, state.slotC, 161, 168);
        text.Print(s > 0 ? Glyph(15) : " ", 33, 21);
        text.Print(s < m ? Glyph(19) : " ", 33, 22);

        const std::string key = WaitWithEditingCursor(program, 17 * b + 49, 17 * a + 9);
        if (IsExtended(key, kScanUp)) {
            // The cursor moves inside the window first; only at its edge does the window scroll.
            if (a > 0) --a;
            else if (s >= 1) --s;
        } else if (IsExtended(key, kScanDown)) {
            if (a < kTileRows - 1) ++a;
            else if (s < m) ++s;
        } else if (IsExtended(key, kScanLeft)) {
            if (b >= 1) --b;
        } else if (IsExtended(key, kScanRight)) {
            if (b <= kTileColumns - 2) ++b;
        } else if (IsKey(key, 'z') || IsKey(key, 'Z')) {
            // The slot keys store at once and stay in the loop, so a later Esc does not undo them.
            state.slotZ = int16_t(selected);
        } else if (IsKey(key, 'x') || IsKey(key, 'X')) {
            state.slotX = int16_t(selected);
        } else if (IsKey(key, 'c') || IsKey(key, 'C')) {
            state.slotC = int16_t(selected);
        } else if (IsKey(key, kKeyEnter)) {
            state.currentTile = int16_t(selected);
            return;
        } else if (IsKey(key, kKeyEsc)) {
            return;
        }
    }
}

// Clamping comes before the narrowing, so a value of 40000 becomes 32767 instead of wrapping to
// -25536.
int16_t TypedValue(const std::string& text) { return int16_t(std::clamp(NumericValue(text), -32768, 32767)); }

void SpriteChooser(Program& program) {
    ProgramState& state = program.State();
    Screen& screen = program.GetScreen();
    TextLayer& text = program.Text();
    KeptText keeper(text);

    text.DrawFrame(6, 5, 27, 17);
    // On the world map the grid offers the places a map marks (the start, then each
    // entrance with its block), more than three rows of them, so that it scrolls; elsewhere
    // the pictures it can show (the data file may count more than it holds).
    const bool map = OnWorldMap(state);
    const std::vector<int16_t> markers = map ? levelstats::MapPaletteValues() : std::vector<int16_t>{};
    const int count = map ? int(markers.size()) : std::clamp(int(state.spriteCount), 0, kSpriteRows * kSpriteColumns);
    const auto valueOf = [&](int item) { return map ? int(markers[size_t(item)]) : item + 1; };
    const int lastFirstRow = std::max(0, (count + kSpriteColumns - 1) / kSpriteColumns - kSpriteRows);
    int s = 0; // the first row shown
    int r = state.currentSprite - 1;
    int a = kCustomRow, b = 0;
    if (map) {
        const auto found = std::find(markers.begin(), markers.end(), state.currentSprite);
        if (found != markers.end()) {
            const int item = int(found - markers.begin()), row = item / kSpriteColumns;
            s = std::clamp(row - 1, 0, lastFirstRow);
            a = row - s;
            b = item % kSpriteColumns;
        }
    } else if (r >= 0 && r < count && !state.mapMode) {
        a = r / kSpriteColumns;
        b = r % kSpriteColumns;
    }

    for (;;) {
        if (map) {
            // The grid's cells are drawn again after a scroll: first the frame's blank inside.
            for (int row = 6; row <= 18; ++row) text.Print(std::string(25, ' '), 7, row);
            for (int k = 0; k < kSpriteRows * kSpriteColumns; ++k) {
                const int item = kSpriteColumns * s + k;
                if (item >= count) break;
                const int x = 33 * (k % kSpriteColumns) + 57, y = 33 * (k / kSpriteColumns) + 49;
                if (markers[size_t(item)] == levelstats::kStartValue)
                    DrawKeyedWithin(screen, state.startMarker, x, y, kSpriteCell, kSpriteCell);
                else
                    DrawMarkerBox(screen, text.Font(), markers[size_t(item)], x, y, kSpriteCell, kSpriteCell);
            }
            text.Print(s > 0 ? Glyph(15) : " ", 30, 19);
            text.Print(s < lastFirstRow ? Glyph(19) : " ", 31, 19);
        } else {
            for (int k = 0; k < count; ++k)
                DrawKeyedWithin(screen, state.sprites[size_t(k)], 33 * (k % kSpriteColumns) + 57,
                                33 * (k / kSpriteColumns) + 49, kSpriteCell, kSpriteCell);
        }
        std::string value = InfoValueText(state, int16_t(r + 1));
        text.Print("  Custom: ", 7, 20);
        text.Print(Padded(value, 6), 17, 20);
        // The place the value marks, by name.
        if (map) text.Print(Padded(levelstats::MarkerShortLabel(int16_t(r + 1)), levelstats::kMarkerShortLabelWidth), 24, 20);

        std::string key;
        if (a < kCustomRow) {
            key = WaitWithEditingCursor(program, 33 * b + 57, 33 * a + 49);
        } else {
            text.Print(Glyph(9), 7, 20);
            key = TextEntry(program.GetPlatform(), text, value, 6, 17, 20);
            int typed = TypedValue(value);
            if (state.mapMode && !value.empty() && value.back() == '*') typed = int16_t(typed | 0x8000);
            r = typed - 1;
            text.Print(" ", 7, 20);
        }

        const int item = kSpriteColumns * (a + s) + b;
        bool moved = false;
        if (IsExtended(key, kScanUp)) {
            if (a >= 1 && a < kCustomRow) {
                --a;
                moved = true;
            } else if (a == kCustomRow && count > 0) {
                // The last item, its row at the bottom of the grid.
                s = lastFirstRow;
                a = (count - 1) / kSpriteColumns - s;
                b = (count - 1) % kSpriteColumns;
                moved = true;
            } else if (a == 0) {
                if (s > 0) --s;
                moved = true;
            }
        } else if (IsExtended(key, kScanDown)) {
            if (a == kCustomRow || item + kSpriteColumns >= count) {
                a = kCustomRow;
                b = 0;
            } else if (a <= 1) {
                ++a;
                moved = true;
            } else {
                ++s; // the row below is there
                moved = true;
            }
        } else if (IsExtended(key, kScanLeft)) {
            if (b >= 1 && a < kCustomRow) --b;
            moved = a < kCustomRow;
        } else if (IsExtended(key, kScanRight)) {
            if (b <= kSpriteColumns - 2 && item + 1 < count) ++b;
            moved = a < kCustomRow;
        } else if (IsKey(key, kKeyEnter)) {
            state.currentSprite = int16_t(r + 1);
            return;
        } else if (IsKey(key, kKeyEsc)) {
            return;
        }
        // On a picture the value is that picture's; the custom field keeps what was typed.
        if (moved && a < kCustomRow) r = valueOf(kSpriteColumns * (a + s) + b) - 1;
    }
}

} // namespace vortale
