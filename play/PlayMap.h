// The map the game starts a play on: a new game begins on the episode's map at the player
// start, so the play copy's map has its start moved beside the entrance of the level under
// test, and the player is one step from it. Only the copy's map is changed; the blocks of
// the levels in between stay, since the player never has to pass them.
#pragma once

#include <string>

#include "LevelFile.h"

class TileProperties;

namespace play {

inline constexpr int kMapNumber = 80;  // the map is LEVEL80.CKe

struct StartPlacement {
    enum Status {
        Moved,          // the start stands beside the entrance
        NoEntrance,     // the map has no entrance to the level
        NoFreeCell,     // every cell beside the entrance is taken or cannot be walked on
    } status = NoEntrance;
    int x = -1, y = -1;  // the start's cell, when Moved
    int entranceX = -1, entranceY = -1;  // the entrance's cell, when there is one
};

// Moves the player start of `map` (every cell holding 255 is cleared) onto a free cell next
// to the entrance of `level` (the first entrance in row order when there are several): a
// cell inside the map's two-cell border, holding no marker, and one the player can walk on.
// The tile table decides what can be walked on when it is known: no side blocks and the
// tile does not kill; else a cell holding the map's most common tile (its ground) counts, or
// the tile the map's own start stands on (on a map mostly of water the ground is not the
// most common tile, but the start always stands on ground).
// The cells beside the entrance are tried below, left, right, above, then the corners. The
// map is left as it was unless Moved.
StartPlacement PlaceStartBesideEntrance(levelfile::LevelImage& map, int level, const TileProperties& properties);

}  // namespace play
