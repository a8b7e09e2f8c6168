// A level that looks like a real one, of any size: open sky and solid ground in long runs,
// platforms and ledges, a few busy areas of mixed tiles that the run-length coding cannot
// shorten, and objects scattered over the info plane. The same size and seed give the same
// level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

#include "LevelFile.h"

inline levelfile::LevelImage RealisticLevel(int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    levelfile::LevelImage im;
    im.width = static_cast<int16_t>(width);
    im.height = static_cast<int16_t>(height);
    const std::size_t cells = static_cast<std::size_t>(width) * height;
    im.tiles.assign(cells, 143);
    im.info.assign(cells, 0);
    auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * width + x; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2) im.tiles[at(x, y)] = 144;
            else if (y > height - 30) im.tiles[at(x, y)] = static_cast<uint16_t>(160 + (y % 3));  // ground strata
            else if (y % 12 == 0 && (x / 20) % 2 == 0) im.tiles[at(x, y)] = 170;                   // platforms
        }
    // Busy areas: machinery, decorations, caves; one for every 2400 cells.
    for (std::size_t area = 0; area < cells / 2400; ++area) {
        const int ax = static_cast<int>(rng() % static_cast<uint32_t>(width - 30)) + 5;
        const int ay = static_cast<int>(rng() % static_cast<uint32_t>(height - 40)) + 5;
        for (int y = ay; y < ay + 15 && y < height - 2; ++y)
            for (int x = ax; x < ax + 25 && x < width - 2; ++x) im.tiles[at(x, y)] = static_cast<uint16_t>(rng() % 300);
    }
    // Objects, 150 for a 170 x 170 level, and the player.
    for (std::size_t i = 0; i < cells * 150 / 28900; ++i) im.info[rng() % cells] = static_cast<uint16_t>(rng() % 12 + 1);
    im.info[at(4, height - 31)] = 255;
    return im;
}
