/*
 * Draws pixels, shapes, digits and character art into a window of a QImage. Every drawing method
 * ends in Set, which drops what falls outside the window, adds the window's origin and turns the
 * EGA number into an RGB value. Callers can therefore pass shapes that run over the edge. Later
 * drawing covers earlier drawing.
 */
#include "Canvas.h"

#include <array>
#include <string>

namespace demo {

namespace {

// 3x5 digits, one row per entry, bit 2 the left column.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The sign is dropped because the font has digits only; Number indexes kDigits with each
// character.
std::string DecimalOf(int value) { return std::to_string(value < 0 ? -value : value); }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

QRgb EgaRgb(int colour) { return 0xFF000000u | ega::kRgb[static_cast<size_t>(colour) & 15]; }

// Keeps a reference, so the image must outlive the canvas. Set clips to the window, not to the
// image, so the window has to lie inside the image.
Canvas::Canvas(QImage& image, int ox, int oy, int w, int h) : image_(image), ox_(ox), oy_(oy), w_(w), h_(h) {}

void Canvas::Set(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    image_.setPixel(ox_ + x, oy_ + y, EgaRgb(colour));
}

void Canvas::Fill(int x, int y, int w, int h, int colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, colour);
}

void Canvas::Frame(int x, int y, int w, int h, int colour) {
    Fill(x, y, w, 1, colour);
    Fill(x, y + h - 1, w, 1, colour);
    Fill(x, y, 1, h, colour);
    Fill(x + w - 1, y, 1, h, colour);
}

void Canvas::Disc(int cx2, int cy2, int r2, int colour) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Offsets from the pixel's middle, in half pixels: with cx2 = 16, columns 7 and 8 give
            // -1 and 1, so the disc is symmetric.
            const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
            if (dx * dx + dy * dy <= r2 * r2) Set(x, y, colour);
        }
}

// Four columns a digit, less the gap after the last: 3 digits take 11.
int Canvas::NumberWidth(int value) { return static_cast<int>(DecimalOf(value).size()) * 4 - 1; }

void Canvas::Number(int x, int y, int value, int colour) {
    for (char c : DecimalOf(value)) {
        const uint8_t* glyph = kDigits[c - '0'];
        for (int row = 0; row < kDigitHeight; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph[row] & (4 >> col)) Set(x + col, y + row, colour);
        x += 4;
    }
}

void Canvas::NumberOutlined(int x, int y, int value, int colour, int halo) {
    // The halo goes first, at all eight offsets; drawn later it would cover lit pixels of the
    // digits.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) Number(x + dx, y + dy, value, halo);
    Number(x, y, value, colour);
}

void Canvas::Art(int x, int y, std::initializer_list<std::string_view> rows) {
    int j = 0;
    for (std::string_view row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            const int c = HexValue(row[i]);
            if (c >= 0) Set(x + static_cast<int>(i), y + j, c);
        }
        ++j;
    }
}

void Canvas::ArtIn(int x, int y, std::initializer_list<std::string_view> rows, int colour) {
    int j = 0;
    for (std::string_view row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i] != '.' && row[i] != ' ') Set(x + static_cast<int>(i), y + j, colour);
        ++j;
    }
}

}  // namespace demo
