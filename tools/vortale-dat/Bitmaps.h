// Reading the exported episode bitmaps: the tile sheet <episode>til0000.bmp and the
// three-panel sprite bitmaps <episode>sprNNNN.bmp, looked up case-insensitively.
#pragma once

#include "Picture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vortaledat {

struct Failure {
    std::string path;
    std::string reason;
};

inline constexpr int kTileSize = 16;
inline constexpr int kMaxTiles = 690;
inline constexpr int kMaxPictureSide = 255;

// "1til0000.bmp".
std::string TileSheetName(int episode);

// Cuts 16x16 tiles row by row from the sheet (as many a row as fit its width, partial
// tiles at the right and bottom edges dropped), at most kMaxTiles.
bool LoadTiles(const std::filesystem::path& folder, int episode, std::vector<Picture>& tiles, Failure& failure);

// The left panel of a sprite bitmap (panel width = bitmap width div 3) with 255 wherever
// the middle panel, the mask, is white; clipped to 255x255.
bool LoadSprite(const std::filesystem::path& folder, const std::string& name, Picture& sprite, Failure& failure);

} // namespace vortaledat
