// Reading an episode's graphics for vortale.dat from its folder, either kind: the game's
// own EGAHEAD, EGALATCH and EGASPRIT files, or the exported bitmaps (the tile sheet
// <episode>til0000.bmp and the three-panel sprite bitmaps <episode>sprNNNN.bmp), names in
// any letter case. Colours become the nearest of the 16 EGA palette entries.
#pragma once

#include "DataFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vortaledat {

using vortale::Picture;

struct Failure {
    std::string path;
    std::string reason;
};

inline constexpr int kTileSize = 16;
inline constexpr int kMaxPictureSide = 255;

struct EpisodePictures {
    std::vector<Picture> tiles;    // cut row by row from the sheet, at most vortale::kMaxTiles
    std::vector<Picture> sprites;  // picture k for info value k + 1
    Picture player;                // the player of ordinary levels, when asked for
};

// Tiles (as many a row as fit the sheet's width, partial tiles at the right and bottom
// edges dropped) and the pictures of the object slots 1 up, with the player's (slot 0)
// when withPlayer is set; each the sprite panel with 255 wherever the mask is white,
// clipped to 255 x 255. The map's player is not needed.
bool LoadEpisode(const std::filesystem::path& folder, int episode, bool withPlayer, EpisodePictures& pictures,
                 Failure& failure);

} // namespace vortaledat
