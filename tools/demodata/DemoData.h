// The bundled demo episode data: tile sheets, sprite bitmaps and levels for the three
// episodes, all drawn here, so that the editors can be tried without the game.
#pragma once

#include <QImage>

#include "TileProperties.h"

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

inline constexpr int kTileSize = 16;
inline constexpr int kTilesPerRow = 13;

// Tiles in the episode's sheet: 611, 689 or 715.
int TileCount(int episode);

// The tiles the demo levels are built from. The sheet draws each of these as what its
// name says, whatever the surrounding tiles look like.
struct KitTiles {
    int16_t sky;        // the plain interior of a new level
    int16_t border;     // the solid frame of a new level
    int16_t grassTop;   // ground with grass on top
    int16_t ground;     // plain ground below it
    int16_t platform;   // a plank to stand on, open below
    int16_t brick;      // a solid brick block
    int16_t pole;       // a vertical pole in the open
    int16_t metal;      // a riveted metal block
    int16_t water;      // water to fall into
    int16_t mapGrass, mapPath, mapWater, mapTown, mapTree, mapRock;
    std::vector<int16_t> items;  // point items and other counted items
    int16_t exit = 274;          // the way out of a level
};
const KitTiles& Kit(int episode);

// The whole tile sheet: 13 tiles a row, ceil(count / 13) rows of 16 x 16 tiles.
QImage TileSheet(int episode);

// One sprite bitmap: three panels of equal width (sprite, mask, unused).
struct SpriteBitmap {
    std::string fileName;  // for example "1spr0048.bmp"
    QImage image;
};
// Every sprite bitmap the episode's sprite table names, each file once.
std::vector<SpriteBitmap> SpriteBitmaps(int episode);

// Number of sprite slots from 0 up: 11, 8 or 19.
int SpriteCount(int episode);
// The bitmap that slot -1 .. SpriteCount - 1 is cut from.
std::string SpriteFileName(int episode, int slot);

// Sprites in the episode's EGAHEAD: 119, 134 or 148, as in the released games. Those
// the sprite sets do not use are blank.
int GameSpriteCount(int episode);

// What each tile of the demo sheet does, as the game's table would say: the walls,
// ground and blocks stop Keen on every side, platforms from above; water kills (and
// alternates with a second picture of it); the point items give what the statistics count;
// each episode has an exit, four doors with their keys and four gems cycling their colours.
std::vector<TileProperty> TileTable(int episode);

// A stand-in for the game's program KEENn.EXE: a DOS program that ends at once, holding the
// episode's tile table where the given release keeps it (TileTablePlaces), packed with
// LZEXE or not. It is for readers of the table, not for playing.
std::vector<uint8_t> StandInProgram(int episode, const TileTablePlace& place, bool packed);

// Writes everything below `dir`: k1/, k2/, k3/ (graphics as exported bitmaps), game1/,
// game2/, game3/ (the same graphics as the game's files, episode 1 LZW coded, with the
// tile table: game1's KEEN1.EXE packed with LZEXE, game2's KEEN2.EXE unpacked, game3's
// TILEINFO.CK3) and levels/. On failure returns false with a one-line reason in `error`.
bool WriteGraphics(const std::string& dir, std::string& error);
bool WriteGameFolders(const std::string& dir, std::string& error);
bool WriteLevels(const std::string& dir, std::string& error);

}  // namespace demo
