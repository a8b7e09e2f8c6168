// The editor's 8x8 font: 128 glyphs for character codes 0..127.
#pragma once

#include "DataFile.h"

#include <array>

namespace vortaledat {

using vortale::Picture;

inline constexpr int kGlyphCount = vortale::kGlyphs;
inline constexpr int kGlyphSize = 8;

// Ink is black. The paper is the transparent index: the editor's palette shows it white,
// so text printed opaque reads black on the white screen, while a glyph drawn keyed (the
// editing cursor's marker over a tile) lets the tile show around its strokes.
inline constexpr uint8_t kGlyphInk = 0;
inline constexpr uint8_t kGlyphPaper = vortale::kTransparent;

// Glyphs with a fixed job in the editor, beside printable ASCII.
enum SpecialGlyph : int {
    kMarkerFirst = 9,   // 9..12: the frames of the animated selection marker
    kArrowUp = 15,
    kArrowRight = 17,
    kArrowDown = 19,
    kArrowLeft = 21,
    kFrameTopLeft = 23, // 23..30: the pieces of a dialog frame
    kFrameTop = 24,     // also the separator line above the status area
    kFrameTopRight = 25,
    kFrameLeft = 26,
    kFrameRight = 27,
    kFrameBottomLeft = 28,
    kFrameBottom = 29,
    kFrameBottomRight = 30,
    kInfoMark = 127,
};

// Every glyph as an 8x8 picture; codes without a shape are blank paper.
std::array<Picture, kGlyphCount> BuildFont();

} // namespace vortaledat
