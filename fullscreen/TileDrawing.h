// Drawing one tile of the current episode the way every vortale screen does: the view,
// the tile strip, the slots, the tile chooser and the statistics screen.
#pragma once

namespace vortale {

class Screen;
struct ProgramState;

// Draws tile n with its top-left corner at (px, py). A number at or past the episode's
// tile count shows a 16x16 box of colour 12 (so a missing tile is visible); a number
// that has a picture is drawn opaque; a negative number draws nothing.
void DrawTile(Screen& screen, const ProgramState& state, int n, int px, int py);

} // namespace vortale
