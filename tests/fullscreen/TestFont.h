// A font for tests whose glyph c is an 8x8 square of palette index c, so the glyph in a
// text cell can be read back from the screen.
#pragma once

#include "TextLayer.h"

namespace vortale::testing {

inline void InstallSolidFont(TextLayer& text) {
    for (int c = 0; c < 128; ++c) {
        Picture& glyph = text.Font()[size_t(c)];
        glyph.width = glyph.height = 8;
        glyph.pixels.assign(64, uint8_t(c));
    }
}

// The glyph shown in a cell, or -1 when the cell does not hold one whole glyph.
inline int GlyphAt(const Screen& screen, int column, int row) {
    const uint8_t first = screen.Pixel(column * 8, row * 8);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            if (screen.Pixel(column * 8 + i, row * 8 + j) != first) return -1;
    return first;
}

} // namespace vortale::testing
