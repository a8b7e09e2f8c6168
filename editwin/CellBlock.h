// A copied rectangle of cells: both planes, and the episode and level number of the level
// it came from. Its text form is the JSON that cklevel dump writes for a whole level, so a
// copy pastes into a text editor and a text of that form pastes into the edit window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LevelCells.h"

class Level;

struct CellBlock {
    int width = 0, height = 0;
    std::vector<int16_t> tiles, info;  // width * height cells each, in row order
    int episode = 0;                   // 0 when the text named none
    int number = 0;

    bool Empty() const { return width <= 0 || height <= 0; }

    // The cells of `area` that lie in the level.
    static CellBlock Copy(const Level& level, const levelcells::CellRect& area);
    // Writes both planes with the block's top-left cell at `at`; what falls outside the
    // level is left out.
    void WriteInto(Level& level, levelcells::Cell at) const;

    std::string ToJson() const;
    // False, with a one-line reason, for a text that is not a level's JSON.
    static bool FromJson(std::string_view text, CellBlock& block, std::string& why);
};
