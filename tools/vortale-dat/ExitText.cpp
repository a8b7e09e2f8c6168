/*
 * Builds the quit screen as character and attribute byte pairs in memory. TextScreen starts as
 * blank light grey on black, and its drawing methods all reach the cells through Put, which does
 * the bounds check for them. BuildExitScreen draws the frame, lays the text over it and then takes
 * the buffer out.
 */
#include "ExitText.h"

#include <cstring>

namespace vortaledat {

using vortale::kExitScreenBytes;
using vortale::kExitScreenColumns;
using vortale::kExitScreenRows;

namespace {

// Code page 437 double-line box pieces.
constexpr uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8, kBottomRight = 0xBC;
constexpr uint8_t kHorizontal = 0xCD, kVertical = 0xBA;

// Background 1 with foreground 11 gives 0x1B.
constexpr uint8_t Attribute(uint8_t background, uint8_t foreground) { return uint8_t(background << 4 | foreground); }

class TextScreen {
public:
    TextScreen() : cells_(kExitScreenBytes) { Fill(0, 0, kExitScreenColumns, kExitScreenRows, ' ', Attribute(0, 7)); }

    void Put(int column, int row, uint8_t character, uint8_t attribute) {
        if (column < 0 || row < 0 || column >= kExitScreenColumns || row >= kExitScreenRows) return;
        // Two bytes a cell: column 8 of row 6 starts at (6 * 80 + 8) * 2 = 976.
        const size_t at = (size_t(row) * kExitScreenColumns + size_t(column)) * 2;
        cells_[at] = character;
        cells_[at + 1] = attribute;
    }
    void Fill(int column, int row, int width, int height, uint8_t character, uint8_t attribute) {
        for (int r = row; r < row + height; ++r)
            for (int c = column; c < column + width; ++c) Put(c, r, character, attribute);
    }
    // Width and height count the border and must be at least 2. The first fill erases whatever was
    // in the area, the edges stop short of the corners, and the four Puts complete them.
    void Frame(int column, int row, int width, int height, uint8_t attribute) {
        Fill(column, row, width, height, ' ', attribute);
        Fill(column + 1, row, width - 2, 1, kHorizontal, attribute);
        Fill(column + 1, row + height - 1, width - 2, 1, kHorizontal, attribute);
        Fill(column, row + 1, 1, height - 2, kVertical, attribute);
        Fill(column + width - 1, row + 1, 1, height - 2, kVertical, attribute);
        Put(column, row, kTopLeft, attribute);
        Put(column + width - 1, row, kTopRight, attribute);
        Put(column, row + height - 1, kBottomLeft, attribute);
        Put(column + width - 1, row + height - 1, kBottomRight, attribute);
    }
    void Centred(int row, const char* text, uint8_t attribute) {
        // One byte is one cell, so the length is also the width. A text of 25 characters starts at
        // column (80 - 25) / 2 = 27; an odd remainder leaves the extra cell on the right.
        const int length = int(std::strlen(text));
        int column = (kExitScreenColumns - length) / 2;
        for (const char* c = text; *c != '\0'; ++c) Put(column++, row, uint8_t(*c), attribute);
    }
    // Moves the buffer out, so the screen must not be drawn on afterwards.
    std::vector<uint8_t> Take() { return std::move(cells_); }

private:
    std::vector<uint8_t> cells_;
};

} // namespace

std::vector<uint8_t> BuildExitScreen() {
    constexpr uint8_t kBlue = 1, kCyan = 3, kLightGrey = 7, kLightCyan = 11, kYellow = 14, kWhite = 15;
    TextScreen screen;
    // Covers columns 8..71 and rows 6..16. It has to come before the text, which it would
    // otherwise blank, and a line may hold at most 62 characters to stay inside the border.
    screen.Frame(8, 6, 64, 11, Attribute(kBlue, kLightCyan));
    screen.Centred(8, "Thanks for using Vortale!", Attribute(kBlue, kYellow));
    screen.Centred(10, "Vortale edits Commander Keen 1-3 levels from the keyboard;", Attribute(kBlue, kLightGrey));
    screen.Centred(11, "Tessarine is its windowed sibling, for the mouse.", Attribute(kBlue, kLightGrey));
    screen.Centred(13, "Both write the game's own level files.", Attribute(kBlue, kCyan));
    // The spaces at both ends carry the cyan background one cell past the words.
    screen.Centred(15, " See you next level. ", Attribute(kCyan, kWhite));
    return screen.Take();
}

} // namespace vortaledat
