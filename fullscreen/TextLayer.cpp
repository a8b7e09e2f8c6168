#include "TextLayer.h"

#include <algorithm>

namespace vortale {

TextLayer::TextLayer(Screen& screen) : screen_(screen), shadow_(size_t(kCells), ' ') {}

void TextLayer::Print(std::string_view text, int column, int row) {
    // A start past the last column carries on in the rows below, as the wrap does.
    if (column >= kColumns) {
        row += column / kColumns;
        column %= kColumns;
    }
    for (const char ch : text) {
        if (row >= kRows) break; // the rest of the text is dropped
        unsigned code = static_cast<unsigned char>(ch);
        if (code >= 128) code = ' ';
        if (column >= 0 && row >= 0) {
            // A glyph without a picture (a short data file) draws nothing, but the cell
            // still holds its character.
            screen_.DrawOpaque(column * 8, row * 8, font_[code]);
            shadow_[size_t(row) * kColumns + column] = char(code);
        }
        if (++column == kColumns) {
            column = 0;
            ++row;
        }
    }
}

void TextLayer::RedrawAll() {
    const std::string copy = shadow_;
    Print(copy, 0, 0);
}

void TextLayer::DrawFrame(int column, int row, int width, int height) {
    // More than a screenful of edge would only be dropped.
    const size_t inner = width > 2 ? std::min(size_t(width - 2), size_t(kCells)) : 0;
    auto edge = [&](char left, char middle, char right) {
        std::string line(1, left);
        line.append(inner, middle);
        line += right;
        return line;
    };
    Print(edge(23, 24, 25), column, row);
    const std::string side = edge(26, ' ', 27);
    const long long bottom = (long long)row + height - 1;
    for (long long r = (long long)row + 1; r < bottom && r < kRows; ++r) Print(side, column, int(r));
    if (height >= 2 && bottom < kRows) Print(edge(28, 29, 30), column, int(bottom));
}

void TextLayer::ClearScreen() {
    screen_.Fill(0, 0, Screen::kWidth - 1, Screen::kHeight - 1, 15);
    shadow_.assign(size_t(kCells), ' ');
}

void TextLayer::SetShadow(const std::string& shadow) {
    shadow_ = shadow;
    shadow_.resize(size_t(kCells), ' ');
}

char TextLayer::Cell(int column, int row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return ' ';
    return shadow_[size_t(row) * kColumns + column];
}

} // namespace vortale
