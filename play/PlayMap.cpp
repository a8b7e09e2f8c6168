/*
 * Moves a map's player start to a cell next to a level's entrance, changing the image in place.
 * PlaceStartBesideEntrance finds the first info cell holding the level's number, tries its eight
 * neighbours in a fixed order and takes the first that is empty, walkable and clear of the edge.
 * The map is changed only when such a cell is found.
 */
#include "PlayMap.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include "TileProperties.h"

namespace play {

namespace {

constexpr uint16_t kStart = 255;

bool Inside(const levelfile::LevelImage& map, int x, int y) {
    // With a width of 10, x may run from 2 to 7.
    return x >= 2 && y >= 2 && x < map.width - 2 && y < map.height - 2;
}

uint16_t MostCommonTile(const levelfile::LevelImage& map) {
    std::map<uint16_t, std::size_t> counts;
    for (uint16_t tile : map.tiles) ++counts[tile];
    // On a tie the lowest tile number wins, as max_element keeps the first.
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? 0 : most->first;
}

}  // namespace

StartPlacement PlaceStartBesideEntrance(levelfile::LevelImage& map, int level, const TileProperties& properties) {
    StartPlacement placement;
    const std::size_t cells = std::size_t(std::max<int>(map.width, 0)) * std::size_t(std::max<int>(map.height, 0));
    if (map.info.size() < cells || map.tiles.size() < cells || level < 1 || level > 99) return placement;
    std::size_t entrance = cells;
    for (std::size_t i = 0; i < cells && entrance == cells; ++i)
        if (map.info[i] == uint16_t(level)) entrance = i;
    if (entrance == cells) return placement;
    // Index 65 in a map 20 wide gives x 5, y 3.
    placement.entranceX = int(entrance % std::size_t(map.width));
    placement.entranceY = int(entrance / std::size_t(map.width));

    // Without the table: the map's ground, and whatever the map's own start stands on.
    const uint16_t ground = MostCommonTile(map);
    std::vector<uint16_t> standing{ground};
    for (std::size_t i = 0; i < cells; ++i)
        if (map.info[i] == kStart) standing.push_back(map.tiles[i]);
    const auto walkable = [&](uint16_t tile) {
        if (!properties.Known()) return std::find(standing.begin(), standing.end(), tile) != standing.end();
        const TileProperty* p = properties.Find(int16_t(tile));
        return p && !p->BlocksAnySide() && p->behaviour != tilebehaviour::kDeadly;
    };
    static constexpr int kBeside[][2] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const auto& d : kBeside) {
        const int x = placement.entranceX + d[0], y = placement.entranceY + d[1];
        if (!Inside(map, x, y)) continue;
        const std::size_t i = std::size_t(y) * std::size_t(map.width) + std::size_t(x);
        // The cell must hold 0, so no other entrance or mark is overwritten; a cell that already
        // holds the start does not qualify either.
        if (map.info[i] != 0 || !walkable(map.tiles[i])) continue;
        // Old starts are cleared before the new one is set, or this would wipe it too.
        std::replace(map.info.begin(), map.info.begin() + std::ptrdiff_t(cells), kStart, uint16_t(0));
        map.info[i] = kStart;
        placement.status = StartPlacement::Moved;
        placement.x = x;
        placement.y = y;
        return placement;
    }
    placement.status = StartPlacement::NoFreeCell;
    return placement;
}

}  // namespace play
