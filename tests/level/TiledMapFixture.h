// The small level the Tiled map tests write and read: 3 x 2 cells of episode 1 with a
// sheet of 10 tiles and sprite slots -1 .. 2, slot 2 without a picture. Tiles 10 and
// 65535 are beyond the sheet, values 2 and 65535 have no picture, 255 is the start.
#pragma once

#include <cstdint>
#include <vector>

#include "TiledMap.h"

struct SmallTiledMap {
    std::vector<uint16_t> tiles{0, 9, 10, 3, 65535, 1};
    std::vector<uint16_t> info{0, 255, 0, 1, 2, 65535};
    tiledmap::MapInput map;
    explicit SmallTiledMap(int number) {
        map.episode = 1;
        map.number = number;
        map.width = 3;
        map.height = 2;
        map.tiles = tiles;
        map.info = info;
        map.tilesTsx = "ck1-tiles.tsx";
        map.spritesTsx = "ck1-sprites.tsx";
        map.tileCount = 10;
        map.spritePictures = {{"s/slot-1.png", 16, 16}, {"s/slot0.png", 16, 32}, {"s/slot1.png", 24, 8}, {}};
    }
};
