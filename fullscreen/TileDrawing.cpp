/*
 * Chooses a box, a picture or nothing from the tile number.
 */
#include "TileDrawing.h"

#include "Program.h"

namespace vortale {

void DrawTile(Screen& screen, const ProgramState& state, int n, int px, int py) {
    if (n >= state.tileCount) {
        // Both corners are inclusive: px 32 fills 32 to 47.
        screen.Fill(px, py, px + 15, py + 15, 12);
    } else if (n >= 0 && n < kMaxTiles) {
        screen.DrawOpaque(px, py, state.tiles[n]);
    }
}

} // namespace vortale
