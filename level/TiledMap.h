// A level as a Tiled map: the TMX text of the map and the TSX text of its two tilesets,
// the episode's tile sheet and its sprite pictures (an image collection). Standard
// library only; the pictures themselves are written by the caller.
//
// The map is orthogonal with 16 x 16 tiles and the level's size. Layer "Tiles" holds the
// tile plane in CSV, gid = tile + 1; a tile number the sheet does not have is drawn with
// the filler tile of the sprite set (as the editors fill such a cell) and kept, with its
// cell, in the layer's string property "outOfRange" ("x,y=value" separated by spaces).
// Object layer "Sprites" holds one object per non-zero info cell, in row order, with the
// cell's 16-bit value in its int property "value" (0 .. 65535) and its label as name: a
// tile object of the value's picture, its bottom-left corner at the cell's bottom-left
// plus the picture's height below the cell's top, or a 16 x 16 rectangle where the value
// has no picture. Map properties: "episode", "level" and "mapLevel".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tiledmap {

inline constexpr int kTileSide = 16;

// The tile sheet: tiles of kTileSide pixels in rows of columns, count in all.
struct TileSheet {
    std::string name;     // the tileset's name
    std::string image;    // file name of the sheet, relative to the .tsx
    int imageWidth = 0, imageHeight = 0;
    int columns = 0;
    int count = 0;
};

// One picture of the sprite set; an empty image is a slot without a picture.
struct SpritePicture {
    std::string image;    // file name relative to the .tsx
    int width = 0, height = 0;
};

// The sprite set: slot -1 .. pictures.size() - 2 are tile ids 0 .. pictures.size() - 1, and one
// more tile, the filler, follows them.
struct SpritePictures {
    std::string name;
    std::vector<SpritePicture> pictures;  // slot s at [s + 1]
    SpritePicture filler;
};

struct MapInput {
    int episode = 1;
    int number = 0;
    int width = 0, height = 0;
    std::span<const uint16_t> tiles;  // row order, width * height
    std::span<const uint16_t> info;
    std::string tilesTsx;    // file names of the two tilesets, relative to the map
    std::string spritesTsx;
    int tileCount = 0;                      // tiles of the sheet
    std::vector<SpritePicture> spritePictures; // as SpritePictures::pictures
};

std::string TileSheetTsx(const TileSheet& sheet);
std::string SpritePicturesTsx(const SpritePictures& sprites);
std::string MapTmx(const MapInput& map);

// Text with &, <, >, " and ' written as XML entities.
std::string XmlEscaped(const std::string& text);

}  // namespace tiledmap
