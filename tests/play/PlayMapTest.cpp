// Where the play copy's map starts the player: beside the played level's entrance, on a cell
// that is free and can be walked on, decided by the tile table when it is known and by the
// map's ground tile when not.
#include <gtest/gtest.h>

#include <vector>

#include "PlayMap.h"
#include "TileProperties.h"

namespace {

constexpr uint16_t kGround = 5, kWall = 9, kWater = 12;

// A 20 x 16 map of ground, its start at (3, 3), the entrance to level 3 at (10, 10) with its
// three blocks right of and below it (a 2 x 2 group), and a wall left of the entrance.
levelfile::LevelImage Map() {
    levelfile::LevelImage map;
    map.width = 20;
    map.height = 16;
    map.tiles.assign(320, kGround);
    map.info.assign(320, 0);
    const auto at = [&](int x, int y) -> std::size_t { return std::size_t(y * 20 + x); };
    for (int y = 0; y < 16; ++y) map.tiles[at(0, y)] = map.tiles[at(19, y)] = kWall;
    map.info[at(3, 3)] = 255;
    map.info[at(10, 10)] = 3;
    map.info[at(11, 10)] = map.info[at(10, 11)] = map.info[at(11, 11)] = 0x8003;
    map.tiles[at(9, 10)] = kWall;
    return map;
}

std::size_t At(int x, int y) { return std::size_t(y * 20 + x); }

TileProperties Table(bool groundBlocks) {
    std::vector<TileProperty> entries(16);
    entries[kWall].top = entries[kWall].left = entries[kWall].right = entries[kWall].bottom = 1;
    entries[kWater].behaviour = tilebehaviour::kDeadly;
    if (groundBlocks) entries[kGround].top = 1;
    return TileProperties(1, entries, 16);
}

TEST(PlayMap, TheStartMovesOntoTheFirstFreeWalkableCellBesideTheEntrance) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, uint16_t>> tiles, info;  // changes to Map()
        bool table, groundBlocks;
        int x, y;  // where the start goes
    } cases[] = {
        // Below and right hold blocks, left a wall: above is the first free ground.
        {"ground tile decides", {}, {}, false, false, 10, 9},
        {"the table decides", {}, {}, true, false, 10, 9},
        // With the table, a tile that is not the ground may be walked on...
        {"a walkable tile that is not the ground", {{At(9, 10), kWater - 1}}, {}, true, false, 9, 10},
        // ...and without it only the ground counts.
        {"only the ground without a table", {{At(9, 10), kWater - 1}}, {}, false, false, 10, 9},
        {"a deadly tile is passed by", {{At(10, 9), kWater}}, {}, true, false, 9, 11},
        {"a marker is no free cell", {}, {{At(10, 9), 4}}, false, false, 9, 11},
        {"a blocking side is passed by", {{At(9, 11), kWater - 1}}, {{At(10, 9), 4}}, true, true, 9, 11},
        // Without a table, the tile the map's start stands on counts as ground too.
        {"the start's own tile", {{At(3, 3), 7}, {At(10, 9), 7}, {At(9, 11), 7}}, {{At(10, 9), 4}}, false, false, 9, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        levelfile::LevelImage map = Map();
        for (auto [i, v] : c.tiles) map.tiles[i] = v;
        for (auto [i, v] : c.info) map.info[i] = v;
        levelfile::LevelImage expected = map;
        expected.info[At(3, 3)] = 0;
        expected.info[At(c.x, c.y)] = 255;
        const TileProperties table = c.table ? Table(c.groundBlocks) : TileProperties();
        const play::StartPlacement placed = play::PlaceStartBesideEntrance(map, 3, table);
        ASSERT_EQ(placed.status, play::StartPlacement::Moved);
        EXPECT_EQ(placed.x, c.x);
        EXPECT_EQ(placed.y, c.y);
        EXPECT_EQ(placed.entranceX, 10);
        EXPECT_EQ(placed.entranceY, 10);
        EXPECT_EQ(map.info, expected.info);  // only the start moved
        EXPECT_EQ(map.tiles, expected.tiles);
    }
}

TEST(PlayMap, WithoutAnEntranceOrAFreeCellTheMapStaysAsItWas) {
    levelfile::LevelImage map = Map();
    const levelfile::LevelImage before = map;
    const TileProperties none;
    EXPECT_EQ(play::PlaceStartBesideEntrance(map, 9, none).status, play::StartPlacement::NoEntrance);
    EXPECT_EQ(play::PlaceStartBesideEntrance(map, 0x8003, none).status, play::StartPlacement::NoEntrance);
    // Every cell around taken, walled, or in the border.
    for (int y = 9; y <= 11; ++y)
        for (int x = 9; x <= 11; ++x)
            if (map.info[At(x, y)] == 0) map.tiles[At(x, y)] = kWall;
    const levelfile::LevelImage walled = map;
    const play::StartPlacement placed = play::PlaceStartBesideEntrance(map, 3, none);
    EXPECT_EQ(placed.status, play::StartPlacement::NoFreeCell);
    EXPECT_EQ(placed.entranceX, 10);
    EXPECT_EQ(map.info, walled.info);
    map = before;
    map.info[At(10, 10)] = 0;
    map.info[At(1, 5)] = 3;  // beside it only (2, *) lies inside the border
    map.tiles[At(2, 6)] = map.tiles[At(2, 5)] = map.tiles[At(2, 4)] = kWall;
    EXPECT_EQ(play::PlaceStartBesideEntrance(map, 3, none).status, play::StartPlacement::NoFreeCell);
}

}  // namespace
