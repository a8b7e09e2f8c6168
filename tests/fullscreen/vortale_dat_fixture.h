// Builds small vortale.dat files byte by byte for the tests, so that every block and
// every offset is known to the test that reads them back.
#pragma once

#include "Screen.h"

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

struct DatContents {
    std::array<std::vector<Picture>, 3> sprites;
    std::array<std::vector<Picture>, 3> tiles; // 16x16 each
    Picture startMarker;
    Picture title;
    std::vector<Picture> font; // 128 glyphs of 8x8
    std::vector<uint8_t> exitScreen; // 3680 bytes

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
        for (int g = 0; g < 128; ++g) c.font.push_back(MakePicture(8, 8, uint8_t(g)));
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
inline void Append32(std::vector<uint8_t>& out, uint32_t v) {
    out.resize(out.size() + 4);
    Put32(out, out.size() - 4, v);
}
inline void AppendRecord(std::vector<uint8_t>& out, const Picture& p) {
    out.push_back(p.width);
    out.push_back(p.height);
    out.insert(out.end(), p.pixels.begin(), p.pixels.end());
}

inline std::vector<uint8_t> BuildDat(const DatContents& c, DatLayout* layout = nullptr) {
    std::vector<uint8_t> out(32, 0);
    DatLayout l;
    for (size_t e = 0; e < 3; ++e) {
        l.spriteBlock[e] = out.size();
        Put32(out, 4 * e, uint32_t(out.size()));
        Append32(out, uint32_t(c.sprites[e].size()));
        for (const auto& s : c.sprites[e]) AppendRecord(out, s);
    }
    l.markerBlock = out.size();
    Put32(out, 12, uint32_t(out.size()));
    Append32(out, 0xDEADBEEF); // never read
    AppendRecord(out, c.startMarker);
    AppendRecord(out, c.title);
    for (size_t e = 0; e < 3; ++e) {
        l.tileBlock[e] = out.size();
        Put32(out, 16 + 4 * e, uint32_t(out.size()));
        Append32(out, uint32_t(c.tiles[e].size()));
        for (const auto& t : c.tiles[e]) AppendRecord(out, t);
    }
    l.fontBlock = out.size();
    Put32(out, 28, uint32_t(out.size()));
    Append32(out, 0xDEADBEEF);
    for (const auto& g : c.font) AppendRecord(out, g);
    l.exitScreen = out.size();
    out.insert(out.end(), c.exitScreen.begin(), c.exitScreen.end());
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
