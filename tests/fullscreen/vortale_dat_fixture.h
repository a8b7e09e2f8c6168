// Small vortale.dat files for the tests, built with the editor's writer, and where each
// of their blocks starts, so that every block and every offset is known to the test that
// reads them back.
#pragma once

#include "DataFileWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vortale::dattest {

inline Picture MakePicture(uint8_t w, uint8_t h, uint8_t seed) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.resize(size_t(w) * h);
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = uint8_t(seed + i * 7);
    return p;
}

struct DatContents : DataFileContents {
    // A small complete file: a few tiles and sprites per episode, all glyphs.
    static DatContents Small() {
        DatContents c;
        for (int e = 0; e < 3; ++e) {
            for (int i = 0; i < 3 + e; ++i) c.tiles[size_t(e)].push_back(MakePicture(16, 16, uint8_t(40 * e + i)));
            for (int i = 0; i < 2 + e; ++i)
                c.sprites[size_t(e)].push_back(MakePicture(uint8_t(8 + i), uint8_t(12 + 4 * e), uint8_t(100 + 10 * e + i)));
        }
        c.startMarker = MakePicture(16, 24, 200);
        c.title = MakePicture(60, 30, 17);
        for (int g = 0; g < 128; ++g) c.font[size_t(g)] = MakePicture(8, 8, uint8_t(g));
        c.exitScreen.resize(3680);
        for (size_t i = 0; i < c.exitScreen.size(); ++i) c.exitScreen[i] = uint8_t(i % 2 ? 0x1F : 'A' + (i / 2) % 26);
        return c;
    }
};

// Where each block starts in a built file.
struct DatLayout {
    std::array<size_t, 3> spriteBlock{};
    size_t markerBlock = 0;
    std::array<size_t, 3> tileBlock{};
    size_t fontBlock = 0;
    size_t exitScreen = 0;
};

inline void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline size_t Get32(const std::vector<uint8_t>& in, size_t at) {
    return size_t(in[at]) | size_t(in[at + 1]) << 8 | size_t(in[at + 2]) << 16 | size_t(in[at + 3]) << 24;
}

// The file of c. The unused words of the marker and font blocks, which the writer leaves
// 0, are set to a value a reader would trip over.
inline std::vector<uint8_t> BuildDat(const DatContents& c, DatLayout* layout = nullptr) {
    std::vector<uint8_t> out = AssembleDataFile(c);
    DatLayout l;
    for (size_t e = 0; e < 3; ++e) {
        l.spriteBlock[e] = Get32(out, 4 * e);
        l.tileBlock[e] = Get32(out, 16 + 4 * e);
    }
    l.markerBlock = Get32(out, 12);
    l.fontBlock = Get32(out, 28);
    l.exitScreen = out.size() - kExitScreenBytes;
    Put32(out, l.markerBlock, 0xDEADBEEF); // never read
    Put32(out, l.fontBlock, 0xDEADBEEF);
    if (layout) *layout = l;
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Fails the test unless the two pictures have the same size and pixels.
inline void ExpectSame(const Picture& expected, const Picture& actual) {
    EXPECT_EQ(expected.width, actual.width);
    EXPECT_EQ(expected.height, actual.height);
    EXPECT_EQ(expected.pixels, actual.pixels);
}

// True when text cell (column, row) of the screen shows glyph g of the file's font.
inline bool CellShows(const Screen& screen, const DatContents& c, int column, int row, unsigned char g) {
    const Picture& glyph = c.font[g];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (screen.Pixel(8 * column + x, 8 * row + y) != glyph.pixels[size_t(y * 8 + x)]) return false;
    return true;
}

} // namespace vortale::dattest
