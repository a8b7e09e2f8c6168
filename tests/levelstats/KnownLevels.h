// One level per episode with known items and sprites, and the counts and total score the
// statistics must give for it. vortale's screen, cklevel and tessarine's dialog are all
// tested with these same levels, so all three are seen to count alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace levelstats::known {

struct KnownLevel {
    int16_t episode, width, height;
    // Placed one after another on the interior cells of a new level, row by row from (2, 2);
    // the i-th tile and the i-th info value go into the same cell.
    std::vector<int16_t> tiles, info;
    std::vector<int32_t> counts; // one per row of StatRows(episode), in order
    int32_t totalScore;

    // Cell of the i-th placement.
    int X(std::size_t i) const { return 2 + int(i % std::size_t(width - 4)); }
    int Y(std::size_t i) const { return 2 + int(i / std::size_t(width - 4)); }
};

inline std::vector<KnownLevel> KnownLevels() {
    return {
        {1,
         25,
         14,
         {202, 202, 202, 203, 201, 201, 204, 205, 175, 175, 222, 246},
         {1, 1, 3, 6, 9, 10, 255, 11},
         {3, 1, 2, 1, 1, 2, 0, 1, 0, 0, 1, 2, 0, 1, 0, 0, 2, 1},
         7500},
        {2,
         22,
         12,
         {202, 202, 306, 306, 201, 205, 205, 176},
         {2, 4, 4, 4, 7, 255},
         {2, 0, 3, 0, 2, 0, 1, 0, 1, 0, 3, 0, 0, 1},
         11700},
        {3,
         30,
         15,
         {144, 157, 209, 159, 184, 212, 212, 161, 201, 163},
         {1, 11, 6, 13, 13, 255},
         {3, 1, 1, 2, 1, 1, 0, 1, 2, 0, 0, 0, 0, 1, 0, 2},
         8000},
    };
}

} // namespace levelstats::known
