/*
 * Moves rectangles of cells between a level and a free-standing block, and between a block and
 * JSON text. Both level directions clip the rectangle to the level first and then copy row by row,
 * the tile and info planes in step, so the two planes of a block keep the same size and order.
 */
#include "CellBlock.h"

#include <algorithm>

#include "Level.h"
#include "LevelJson.h"

CellBlock CellBlock::Copy(const Level& level, const levelcells::CellRect& area) {
    const levelcells::CellRect inside = area.Intersected({0, 0, level.Width(), level.Height()});
    CellBlock block;
    block.episode = level.Episode();
    block.number = level.Number();
    // An area wholly outside the level gives a block with no cells, which still carries the
    // episode and level number.
    if (inside.Empty()) return block;
    block.width = inside.width;
    block.height = inside.height;
    const std::size_t cells = static_cast<std::size_t>(inside.width) * static_cast<std::size_t>(inside.height);
    block.tiles.reserve(cells);
    block.info.reserve(cells);
    const std::size_t w = static_cast<std::size_t>(level.Width());
    for (int y = inside.top; y <= inside.Bottom(); ++y) {
        // Index of the row's first cell in the level: with a level 10 wide and left 3, row 2
        // starts at 2 * 10 + 3 = 23.
        const std::size_t row = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(inside.left);
        block.tiles.insert(block.tiles.end(), level.TilePlane().begin() + row, level.TilePlane().begin() + row + inside.width);
        block.info.insert(block.info.end(), level.InfoPlane().begin() + row, level.InfoPlane().begin() + row + inside.width);
    }
    return block;
}

void CellBlock::WriteInto(Level& level, levelcells::Cell at) const {
    const levelcells::CellRect inside = levelcells::CellRect{at.x, at.y, width, height}.Intersected(
        {0, 0, level.Width(), level.Height()});
    if (inside.Empty()) return;
    const std::size_t w = static_cast<std::size_t>(level.Width());
    auto tiles = level.TileCells();
    auto info = level.InfoCells();
    for (int y = inside.top; y <= inside.Bottom(); ++y) {
        // Skips the block's cells that fall above or left of the level. A block 4 wide placed at
        // (-1, -2) starts at its row 2, column 1, so from = 2 * 4 + 1 = 9 while to = 0.
        const std::size_t from = static_cast<std::size_t>(y - at.y) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(inside.left - at.x);
        const std::size_t to = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(inside.left);
        // The locals hide the members of the same name, so this-> is what reads from the block.
        std::copy_n(this->tiles.begin() + from, inside.width, tiles.begin() + to);
        std::copy_n(this->info.begin() + from, inside.width, info.begin() + to);
    }
}

std::string CellBlock::ToJson() const {
    levelfile::LevelImage image;
    image.width = static_cast<int16_t>(width);
    image.height = static_cast<int16_t>(height);
    image.tiles.assign(tiles.begin(), tiles.end());  // the words as the file holds them
    image.info.assign(info.begin(), info.end());
    return leveljson::LevelToJson(image, episode, number);
}

bool CellBlock::FromJson(std::string_view text, CellBlock& block, std::string& why) {
    leveljson::JsonLevel read;
    if (!leveljson::LevelFromJson(text, read, why)) return false;
    // Filled apart from the caller's block, which therefore stays as it was when the text is
    // refused.
    CellBlock made;
    made.width = read.image.width;
    made.height = read.image.height;
    made.tiles.assign(read.image.tiles.begin(), read.image.tiles.end());
    made.info.assign(read.image.info.begin(), read.image.info.end());
    made.episode = read.episode.value_or(0);
    made.number = read.number.value_or(0);
    block = std::move(made);
    return true;
}
