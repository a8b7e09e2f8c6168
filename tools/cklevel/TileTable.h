// What each tile does, for the commands that take a --graphics folder: the episode's tile
// table read from the same folder (TILEINFO.CKn, else KEENn.EXE).
#pragma once

#include <string>

#include "TileProperties.h"

namespace cklevel {

// The number of tiles of the episode's graphics in folder, or 0 when the folder holds no
// graphics this cklevel can read (the table is then judged by the released game's count).
int GraphicsTileCount(const std::string& folder, int episode);

// The table of the episode in folder for check and stats. A folder without a table file
// gives an unknown table; one whose file cannot be read gives an unknown table and a
// warning line "cklevel: warning: FILE: reason" on standard error, and the command goes on.
TileProperties FolderTileProperties(const std::string& folder, int episode, int tileCount);

}  // namespace cklevel
