/*
 * Draws tiles, pictures and map markers into a given place on the screen, keeping no state between
 * calls. Tiles are looked up by number and painted opaque, while other pictures are keyed and
 * first go through a nearest-pixel reduction if they exceed their box. Markers are built from a
 * filled, outlined box with two centred lines of glyphs, after their value has been classified by
 * the level statistics helpers.
 */
#include "TileDrawing.h"

#include "LevelStats.h"
#include "Program.h"

#include <algorithm>
#include <string>

namespace vortale {

void DrawTile(Screen& screen, const ProgramState& state, int n, int px, int py) {
    if (n >= state.tileCount) {
        // Fill includes both corners, so +15 covers 16 pixels.
        screen.Fill(px, py, px + 15, py + 15, 12);
    } else if (n >= 0 && n < kMaxTiles) {
        screen.DrawOpaque(px, py, state.tiles[n]);
    }
}

Picture FittedPicture(const Picture& picture, int width, int height) {
    if (picture.Empty() || (picture.width <= width && picture.height <= height)) return picture;
    // A box side below 1 counts as 1, so the result has at least one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int w = picture.width, h = picture.height;
    int fittedWidth = width, fittedHeight = height;
    // Compares width / w with height / h by cross-multiplying, which avoids integer rounding. For
    // 64x32 in 16x16, 512 <= 1024 keeps width 16 and gives height 32 * 16 / 64 = 8.
    if (width * h <= height * w) // the width decides
        fittedHeight = std::max(1, h * width / w);
    else
        fittedWidth = std::max(1, w * height / h);
    Picture fitted = Picture::Filled(fittedWidth, fittedHeight, kTransparent);
    for (int j = 0; j < fittedHeight; ++j)
        for (int i = 0; i < fittedWidth; ++i) fitted.Set(i, j, picture.At(i * w / fittedWidth, j * h / fittedHeight));
    return fitted;
}

void DrawKeyedWithin(Screen& screen, const Picture& picture, int x, int y, int width, int height) {
    if (picture.width <= width && picture.height <= height) {
        screen.DrawKeyed(x, y, picture);
        return;
    }
    screen.DrawKeyed(x, y, FittedPicture(picture, width, height));
}

namespace {

constexpr uint8_t kEntranceColour = 14;
constexpr uint8_t kBlockColour = 12;
constexpr uint8_t kMarkerOutline = 0;
constexpr int kGlyphSize = 8;

// The text's glyphs keyed, the first with its top-left at (x, y).
void DrawGlyphs(Screen& screen, const std::array<Picture, 128>& font, const std::string& text, int x, int y) {
    for (const char ch : text) {
        const unsigned code = static_cast<unsigned char>(ch);
        // A code without a glyph is skipped but still takes its 8 pixels.
        if (code < font.size() && !font[code].Empty()) screen.DrawKeyed(x, y, font[code]);
        x += kGlyphSize;
    }
}

} // namespace

bool DrawMarkerBox(Screen& screen, const std::array<Picture, 128>& font, int16_t value, int x, int y, int width,
                   int height) {
    const bool entrance = levelstats::EntranceLevel(value) != 0;
    if (!entrance && levelstats::BlockLevel(value) == 0) return false;
    // "Ent 3": the word on the first line, the number on the second.
    const std::string label = levelstats::MarkerShortLabel(value);
    // The label needs a space: without one, npos + 1 wraps to 0 and both lines would get the whole
    // label.
    const size_t space = label.find(' ');
    const std::string word = label.substr(0, space), number = label.substr(space + 1);
    screen.Fill(x, y, x + width - 1, y + height - 1, entrance ? kEntranceColour : kBlockColour);
    screen.Outline(x, y, x + width - 1, y + height - 1, kMarkerOutline);
    // Two 8-pixel lines and a 1-pixel gap take 17 rows; a height of 32 leaves 7 above.
    const int top = y + (height - 2 * kGlyphSize - 1) / 2;
    DrawGlyphs(screen, font, word, x + (width - kGlyphSize * int(word.size())) / 2, top);
    DrawGlyphs(screen, font, number, x + (width - kGlyphSize * int(number.size())) / 2, top + kGlyphSize + 1);
    return true;
}

} // namespace vortale
