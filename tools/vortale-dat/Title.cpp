/*
 * Paints the menu backdrop from the back forwards on a red picture: banner frame, stars, block
 * letters, then the tagline and its rules. Later drawing overwrites earlier drawing, so the order
 * of the steps matters. The name is built from the small letter grids here, while the tagline uses
 * the glyphs from BuildFont. Positions are worked out from kCentre and the lengths of the texts.
 */
#include "Title.h"

#include "EgaPalette.h"
#include "Font.h"

#include <cstring>

namespace vortaledat {

namespace {

// Screen x of the menu box's centre, 155.5, is x 154.5 of the picture: a band of even
// width w centred there starts at kCentre - w / 2.
constexpr int kCentre = 155;

constexpr int kLetterColumns = 5, kLetterRows = 7;
// Each grid cell becomes a block 4 x 3 pixels, making a letter 20 wide and 21 high; with the gap,
// letters start 24 pixels apart.
constexpr int kBlockWidth = 4, kBlockHeight = 3;
constexpr int kLetterGap = 4;

struct BlockLetter {
    char letter;
    const char* rows[kLetterRows];
};

// Only the letters of the name are present. Each row must have five characters, because Solid
// indexes it by column without looking at its length.
constexpr BlockLetter kLetters[] = {
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
};

const BlockLetter* FindLetter(char c) {
    for (const BlockLetter& letter : kLetters)
        if (letter.letter == c) return &letter;
    return nullptr;
}

// Cells outside the grid count as empty, which gives the outermost strokes their highlight and
// underside. The range tests must come before the array access, since DrawLetter asks for rows -1
// and 7.
bool Solid(const BlockLetter& letter, int column, int row) {
    return column >= 0 && row >= 0 && column < kLetterColumns && row < kLetterRows &&
           letter.rows[row][column] == '#';
}

// One block letter at (x, y): a black shadow two pixels down and right, a yellow face,
// white along the tops of strokes and brown along their undersides.
void DrawLetter(Picture& picture, const BlockLetter& letter, int x, int y) {
    // The whole shadow goes down first and the faces then cover it where they overlap, so it shows
    // only past the right and lower sides of strokes. It reaches 2 pixels into the 4-pixel gap and
    // never touches the next letter.
    for (int pass = 0; pass < 2; ++pass) {
        const int offset = pass == 0 ? 2 : 0;
        for (int row = 0; row < kLetterRows; ++row)
            for (int column = 0; column < kLetterColumns; ++column) {
                if (!Solid(letter, column, row)) continue;
                const int left = x + column * kBlockWidth + offset, top = y + row * kBlockHeight + offset;
                if (pass == 0) {
                    picture.FillRect(left, top, kBlockWidth, kBlockHeight, ega::Black);
                    continue;
                }
                picture.FillRect(left, top, kBlockWidth, kBlockHeight, ega::Yellow);
                // A stroke one cell high ends up as a white, a yellow and a brown row; where cells
                // are stacked, the rows between them stay yellow.
                if (!Solid(letter, column, row - 1)) picture.FillRect(left, top, kBlockWidth, 1, ega::White);
                if (!Solid(letter, column, row + 1))
                    picture.FillRect(left, top + kBlockHeight - 1, kBlockWidth, 1, ega::Brown);
            }
    }
}

void DrawText(Picture& picture, const std::array<Picture, kGlyphCount>& font, const char* text, int x, int y,
              uint8_t colour) {
    for (const char* c = text; *c != '\0'; ++c, x += kGlyphSize) {
        // The unsigned cast and the remainder keep any byte inside the font: 200 selects glyph 72.
        // Only ink pixels are copied, so the backdrop shows through the paper.
        const Picture& glyph = font[size_t(static_cast<unsigned char>(*c)) % kGlyphCount];
        for (int j = 0; j < glyph.height; ++j)
            for (int i = 0; i < glyph.width; ++i)
                if (glyph.At(i, j) == kGlyphInk) picture.Set(x + i, y + j, colour);
    }
}

} // namespace

Picture BuildTitle() {
    Picture picture = Picture::Filled(kTitleWidth, kTitleHeight, ega::Red);

    // The banner above the menu box (which starts on row 40).
    constexpr char kName[] = "VORTALE";
    constexpr int kNameLength = int(sizeof kName) - 1;
    // Seven letters and six gaps: 7 * 20 + 6 * 4 = 164 pixels. The banner is then 184 wide and
    // starts at column 63.
    constexpr int kNameWidth = kNameLength * kLetterColumns * kBlockWidth + (kNameLength - 1) * kLetterGap;
    constexpr int kBannerWidth = kNameWidth + 20, kBannerTop = 2, kBannerHeight = 36;
    constexpr int kBannerLeft = kCentre - kBannerWidth / 2;
    // Each rectangle covers the middle of the one before, leaving a black line, a two-pixel cyan
    // line, another black line and the blue field.
    picture.FillRect(kBannerLeft, kBannerTop, kBannerWidth, kBannerHeight, ega::Black);
    picture.FillRect(kBannerLeft + 1, kBannerTop + 1, kBannerWidth - 2, kBannerHeight - 2, ega::LightCyan);
    picture.FillRect(kBannerLeft + 3, kBannerTop + 3, kBannerWidth - 6, kBannerHeight - 6, ega::Black);
    picture.FillRect(kBannerLeft + 4, kBannerTop + 4, kBannerWidth - 8, kBannerHeight - 8, ega::Blue);

    // A sprinkle of stars behind the name, from a fixed sequence so every build is alike.
    uint32_t seed = 0x2545F491u;
    for (int n = 0; n < 60; ++n) {
        seed = seed * 1664525u + 1013904223u;
        // Stars fall in columns 68..241 and rows 7..32, one pixel inside the blue field. The
        // unsigned seed wraps at 32 bits by definition, so the sequence is the same on every
        // platform.
        const int x = kBannerLeft + 5 + int((seed >> 8) % uint32_t(kBannerWidth - 10));
        const int y = kBannerTop + 5 + int((seed >> 20) % uint32_t(kBannerHeight - 10));
        // The low two bits of the seed run through all four values in turn, so 15 of the 60 draws
        // are white.
        picture.Set(x, y, (seed & 3u) == 0 ? ega::White : ega::LightGrey);
    }

    // Gives row 8: 2 + 15 / 2 - 1. The letters sit one row high to leave room for their shadow
    // below.
    const int nameTop = kBannerTop + (kBannerHeight - kLetterRows * kBlockHeight) / 2 - 1;
    int x = kCentre - kNameWidth / 2;
    for (const char* c = kName; *c != '\0'; ++c) {
        if (const BlockLetter* letter = FindLetter(*c)) DrawLetter(picture, *letter, x, nameTop);
        // Advances even when FindLetter has no shape, so a missing letter would leave a blank of
        // its own width.
        x += kLetterColumns * kBlockWidth + kLetterGap;
    }

    // Below the menu box (which ends on row 159): what the program is, underlined.
    const auto font = BuildFont();
    constexpr char kTagline[] = "KEEN 1-3 LEVEL EDITOR";
    constexpr int kTaglineWidth = (int(sizeof kTagline) - 1) * kGlyphSize;
    // The black copy, one pixel right and down, must come first so that the yellow text lies over
    // it as a drop shadow. The 21 characters take 168 pixels, starting at column 71.
    DrawText(picture, font, kTagline, kCentre - kTaglineWidth / 2 + 1, 170, ega::Black);
    DrawText(picture, font, kTagline, kCentre - kTaglineWidth / 2, 169, ega::Yellow);
    picture.FillRect(kBannerLeft, 182, kBannerWidth, 1, ega::LightCyan);
    picture.FillRect(kBannerLeft, 184, kBannerWidth, 1, ega::LightCyan);
    return picture;
}

} // namespace vortaledat
