// The 320x200 screen of 8-bit palette indexes and the drawing primitives on it.
// Every primitive clips to the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vortale {

// A picture in the data file's record form: width, height, then palette indexes row by row.
struct Picture {
    uint8_t width = 0;
    uint8_t height = 0;
    std::vector<uint8_t> pixels;
    bool Empty() const { return width == 0 || height == 0 || pixels.size() < size_t(width) * height; }

    // A width x height picture (each 0..255) of one colour.
    static Picture Filled(int width, int height, uint8_t colour) {
        return Picture{uint8_t(width), uint8_t(height), std::vector<uint8_t>(size_t(width) * size_t(height), colour)};
    }
    uint8_t At(int x, int y) const { return pixels[size_t(y) * width + size_t(x)]; }
    // Points outside the picture are left out.
    void Set(int x, int y, uint8_t colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * width + size_t(x)] = colour;
    }
    void FillRect(int x, int y, int w, int h, uint8_t colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, colour);
    }
};

// One palette entry with 6-bit components (0..63), as the VGA palette holds them.
struct Rgb6 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb6&) const = default;
};

// Palette index that keyed drawing leaves out; the editor's palette shows it as white
// when a picture is drawn opaque.
inline constexpr uint8_t kTransparent = 255;

class Screen {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;

    // The default palette of the 256-colour mode: the 16 standard colours, 16 greys,
    // nine rings of 24 hues (three brightnesses at three saturations), then 8 blacks.
    Screen();

    const std::array<uint8_t, kWidth * kHeight>& Pixels() const { return pixels_; }
    // Puts back pixels kept from Pixels(): the screen as it was then.
    void SetPixels(const std::array<uint8_t, kWidth * kHeight>& pixels) { pixels_ = pixels; }
    uint8_t Pixel(int x, int y) const; // 0 outside the screen
    const std::array<Rgb6, 256>& Palette() const { return palette_; }
    // Components on a 0..255 scale, stored divided by 4.
    void SetPalette(int index, int red, int green, int blue);

    void DrawOpaque(int x, int y, const Picture& picture);
    void DrawKeyed(int x, int y, const Picture& picture);
    void DrawKeyedRows(int x, int y, const Picture& picture, int rows);
    void Fill(int x1, int y1, int x2, int y2, uint8_t colour);
    void Outline(int x1, int y1, int x2, int y2, uint8_t colour);
    void Line(int x1, int y1, int x2, int y2, uint8_t colour);
    void SetPixel(int x, int y, uint8_t colour);

    // A 16x16 square kept and put back at the same place (the editing cursor).
    using Block = std::array<uint8_t, 16 * 16>;
    Block SaveBlock(int x, int y) const;
    void RestoreBlock(int x, int y, const Block& block);

    // Copies a w x h rectangle from (sx, sy) to (dx, dy); correct when the two overlap.
    void MoveBlock(int sx, int sy, int dx, int dy, int w, int h);

private:
    std::array<uint8_t, kWidth * kHeight> pixels_{};
    std::array<Rgb6, 256> palette_{};
};

} // namespace vortale
