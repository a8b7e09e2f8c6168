// A level written as a Tiled map with its episode's tilesets beside it (TiledMap.h gives
// the texts): MAP.tmx, ckN-tiles.tsx with the tile sheet ckN-tiles.png, and ckN-sprites.tsx,
// an image collection of the pictures in ckN-sprites/ (transparent where the masks are)
// with the filler tile that stands for tile numbers the sheet does not have. Files of an
// earlier export are replaced, each in one step. For cklevel export and tessarine's
// File/Export; on the episode graphics (QtGui).
#pragma once

#include <string>
#include <utility>
#include <vector>

class Level;
class SpriteSet;
class TileSet;

namespace tiledmap {

struct ExportResult {
    bool ok = false;
    std::string file;                  // on failure, the file that could not be written
    std::string message;               // and why, one line
    // Files written whose folder could not be flushed afterwards: (file, what went wrong).
    std::vector<std::pair<std::string, std::string>> warnings;
};

// Writes the map to mapPath (which names a file; the tilesets go into its folder) for
// the level's episode, with that episode's graphics.
ExportResult ExportLevel(const Level& level, const TileSet& tiles, const SpriteSet& sprites, const std::string& mapPath);

}  // namespace tiledmap
