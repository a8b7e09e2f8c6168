// A picture as vortale.dat stores it: width byte, height byte, then width*height palette
// indexes row by row from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vortaledat {

// Palette index that keyed drawing leaves out; the editor's palette shows it as white
// when a picture is drawn opaque.
inline constexpr uint8_t kTransparent = 255;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height

    Picture() = default;
    Picture(int w, int h, uint8_t fill) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}

    uint8_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    void Set(int x, int y, uint8_t colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = colour;
    }
    void FillRect(int x, int y, int w, int h, uint8_t colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, colour);
    }
};

// Appends the record form of `picture`; both sides must be 0..255.
void AppendRecord(std::vector<uint8_t>& out, const Picture& picture);

} // namespace vortaledat
