// The 16 EGA colours that every picture in vortale.dat is drawn with; they are palette
// entries 0..15 of the editor's 256-colour screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vortaledat {

inline constexpr std::array<uint32_t, 16> kEgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Colour numbers as the editor's code and data name them.
enum Ega : uint8_t {
    kBlack = 0, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kLightGrey,
    kDarkGrey, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite,
};

// Palette index of an 0xRRGGBB colour: the EGA colour itself when it is one, else the
// nearest of the 16 (squared distance in RGB; on a tie the lower index).
uint8_t NearestEga(uint32_t rgb);

} // namespace vortaledat
