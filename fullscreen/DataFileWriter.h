// Writer of vortale.dat, the file DataFile reads (its layout is described in DataFile.h).
// vortale-dat builds the data file with it, and the tests their own small ones.
#pragma once

#include "DataFile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vortale {

// Everything the data file holds. Pictures are written as they are, so tiles must be
// 16x16 and glyphs 8x8 for their records to fill their fixed slots.
struct DataFileContents {
    std::array<std::vector<Picture>, 3> sprites; // by episode; sprite k is drawn for info value k + 1
    std::array<std::vector<Picture>, 3> tiles;   // by episode
    Picture startMarker;
    Picture title;
    std::array<Picture, kGlyphs> font;
    std::vector<uint8_t> exitScreen; // cut or filled with 0 bytes to kExitScreenBytes
};

// The whole file: the header, the sprite blocks, the marker block, the tile blocks, the
// font block (the bytes nobody reads are 0), then the exit screen.
std::vector<uint8_t> AssembleDataFile(const DataFileContents& contents);

} // namespace vortale
