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
//
// The reader takes such a map back, as written or as Tiled saved it again (TMX or Tiled
// JSON, layer data in CSV, base64, base64 with zlib, gzip or zstd, or Tiled's old XML
// tiles), and refuses with one line whatever a level cannot hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LevelFile.h"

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

// Largest map file read, and most bytes of tileset files read for one map.
inline constexpr std::size_t kMaxMapBytes = std::size_t{64} << 20;
// Most tilesets a map may name.
inline constexpr std::size_t kMaxTilesets = 256;

// A level read from a map: both planes, and what the map's properties say of it.
struct ImportedLevel {
    levelfile::LevelImage image;
    std::optional<int> episode;   // "episode", 1 .. 3
    std::optional<int> number;    // "level", 0 .. 99
    std::optional<bool> mapLevel; // "mapLevel"
};

// Gives the text of an external tileset the map names by `source` (relative to the map's
// folder, as Tiled keeps it): true with the text, or false with a reason. Called at most
// once per tileset, and only for the tilesets the map's cells and objects use.
using TilesetText = std::function<bool(const std::string& source, std::string& text, std::string& why)>;

// Reads a TMX or Tiled JSON map (told apart by its first character) into a level.
//
// Layer "Tiles" (a tile layer) gives the tile plane: gid - firstgid of the tile sheet, or,
// on a cell holding the sprite set's filler tile, the number the layer's "outOfRange" gives
// for the cell. Object layer "Sprites" (optional) gives the info plane: each object's int
// property "value", or else the value of the sprite its tile shows (the tile's "slot"
// property: -1 and 0 are the player's start, 255, others themselves), on the cell of the
// object's top-left corner (a tile object stands on its bottom-left corner). The tile sheet
// is the tileset of the first cell's tile; a sprite set is a tileset whose tiles carry
// "slot" or "filler".
//
// Refused, with one line naming the cell, object, layer or tileset: anything but an
// orthogonal, finite map of 16 x 16 tiles that a level file can hold; other layers, a
// missing or doubled one; flipped or rotated cells and objects; empty cells; a tile of
// another tileset than the tile sheet or of none; an object off the grid, outside the
// level, on a cell another object holds, with a value outside 16 bits or with neither a
// value nor a sprite's picture; objects from templates; damaged layer data or tilesets.
bool LevelFromMap(std::string_view text, const TilesetText& tileset, ImportedLevel& level, std::string& why);

// Reads the map file at path (at most kMaxMapBytes) and the tilesets it names from beside
// it, as Tiled finds them: a relative source from the map's folder.
bool LevelFromMapFile(const std::string& path, ImportedLevel& level, std::string& why);

}  // namespace tiledmap
