// vortale's editing loop: the view of 20 x 10 tiles with its sprite layer and grid, the
// status area below it, the blinking cursor and the command of every key.
//
// Every change of a cell goes through the level document (ProgramState::document), and
// every key's command is one call of RunEditingCommand, so a command is one bounded step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LevelCells.h"
#include "TileProperties.h"

namespace vortale {

class Program;
struct ProgramState;

inline constexpr int kViewColumns = 20;
inline constexpr int kViewRows = 10;

// What New Level and Open Level do after success: current tile and slots Z, X, C 143,
// view origin (0, 0), cursor (2, 2), no rectangle or line pending.
void ResetEditingPosition(ProgramState& state);

// A view origin and cursor that lie inside the level, as near as can be to where they were.
void KeepCursorInLevel(ProgramState& state);

// Runs the editing loop. Never returns normally: the program ends by Exit, which
// leaves it by an exception. Esc opens the main menu and redraws the view afterwards.
void RunEditingLoop(Program& program);

// One pass's status area: tile strip, slots, numbers, sprite preview, cursor position.
void DrawStatusArea(Program& program);

// Carries out the command of one key as the loop does (cursor already off).
void RunEditingCommand(Program& program, const std::string& key);

// Redraws the view's tiles (view column `column` only, or all for -1; likewise `row`),
// then the sprite layer and, when shown, the grid lines of what was redrawn.
void RedrawView(Program& program, int column, int row);
void DrawSpriteLayer(Program& program);

// Stores tile t in level cell (x, y) and draws it (with its grid edges) when it is in the
// view. A sprite on that cell stays covered until the sprite layer is drawn again.
void SetCell(Program& program, int x, int y, int16_t t);

// Stores tile t in each of the cells, in their order, as SetCell does.
void PaintCells(Program& program, const std::vector<levelcells::Cell>& cells, int16_t t);
// "f": every cell of the 4-connected area of (x, y)'s tile becomes t, in scan-line order.
// Nothing happens when (x, y) already holds t or lies outside the level.
void FloodFill(Program& program, int x, int y, int16_t t);

// Status texts: one glyph as a string, and a text followed by spaces up to `width`
// characters (never cut).
std::string Glyph(int code);
std::string Padded(std::string text, size_t width);

// What the tile under the cursor does, in the status row beside its position: four glyphs
// for its top, right, bottom and left side ("^>v<" where each blocks, '=' a smooth top, '~'
// an ice top, '-' open), then two for its behaviour ("!!" deadly,
// "D1".."D4" doors, "K1".."K4" keys, "$1" "$2" "$5" "1k" "5k" points, "Ex" exit, "Tp"
// teleporter, ...; blank for nothing). Blank when the table is unknown or the cursor is
// outside the level (tile -1).
inline constexpr int kCellPropertiesColumn = 26;
inline constexpr size_t kCellPropertiesWidth = 6;
std::string CellPropertiesText(const ProgramState& state, int tile);
std::string SidesGlyphs(const TileProperty& property);
std::string BehaviourGlyphs(int16_t behaviour);

// The text shown for an info value: its number; in map mode a negative value shows its
// low 15 bits and "*".
std::string InfoValueText(const ProgramState& state, int16_t value);

// Whether the level is the episode's world map: its file (or, never saved, the level
// itself) has the map's number 80. There the info plane marks places, not objects.
bool OnWorldMap(const ProgramState& state);

// An info value as the status rows and the sprite chooser name it: on the world map the
// place it marks ("Start", "Ent 3", "Blk 3"), else and for any other value its value text.
std::string InfoStatusText(const ProgramState& state, int16_t value);

// Shows the editing cursor at pixel (x, y), blinking every 0.25 s, until a key comes;
// the cursor is off again when the key is returned.
std::string WaitWithEditingCursor(Program& program, int x, int y);

} // namespace vortale
