// Pixel drawing on a QImage in the 16 EGA colours, with a tiny 3x5 digit font of our
// own, so the generated pictures depend on no system font and come out the same
// bytes on every machine.
#pragma once

#include "EgaPalette.h"

#include <QImage>

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace demo {

// Colours by name: Black, Blue, ... White.
using enum ega::Colour;

QRgb EgaRgb(int colour);

// A window onto an image: coordinates are relative to (ox, oy) and every write is
// clipped to the w x h rectangle, so a tile's drawing never spills into its neighbour.
class Canvas {
public:
    Canvas(QImage& image, int ox, int oy, int w, int h);

    int Width() const { return w_; }
    int Height() const { return h_; }

    void Set(int x, int y, int colour);
    void Fill(int x, int y, int w, int h, int colour);
    void Clear(int colour) { Fill(0, 0, w_, h_, colour); }
    void Frame(int x, int y, int w, int h, int colour);
    void Disc(int cx2, int cy2, int r2, int colour);  // centre and radius in half pixels

    // Decimal number in the 3x5 font, top-left at (x, y), one pixel between digits.
    void Number(int x, int y, int value, int colour);
    // Same, with a one-pixel halo of `halo` around every lit pixel, readable on any ground.
    void NumberOutlined(int x, int y, int value, int colour, int halo);
    static int NumberWidth(int value);
    static constexpr int kDigitHeight = 5;

    // Pixel art: one string per row, one character per pixel: '.' or ' ' leaves the
    // pixel alone, 0-9 and a-f are EGA colour numbers.
    void Art(int x, int y, std::initializer_list<std::string_view> rows);
    // A shape: every character other than '.' and ' ' sets its pixel to `colour`.
    void ArtIn(int x, int y, std::initializer_list<std::string_view> rows, int colour);

private:
    QImage& image_;
    int ox_, oy_, w_, h_;
};

}  // namespace demo
