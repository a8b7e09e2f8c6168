// The 16 EGA colours the episodes' graphics are drawn in, in palette order, as 0xRRGGBB.
// Exported bitmaps hold exactly these; vortale's screen has them as palette entries 0..15.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ega {

enum Colour : uint8_t {
    Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
    DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White
};

inline constexpr std::array<uint32_t, 16> kRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Palette index of an 0xRRGGBB colour: the colour itself when it is one of the 16, else
// the nearest (squared distance in RGB; on a tie the lower index).
constexpr uint8_t Nearest(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    uint8_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < kRgb.size(); ++i) {
        const long dr = r - int(kRgb[i] >> 16 & 0xFF), dg = g - int(kRgb[i] >> 8 & 0xFF), db = b - int(kRgb[i] & 0xFF);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = uint8_t(i);
        }
    }
    return best;
}

}  // namespace ega
