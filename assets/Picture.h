// Pictures and drawing for the episode graphics: loading a bitmap, the three raster
// results of a stretched copy (plain copy, AND, OR), filled boxes, and the system
// colours the sets draw with. Surfaces and pictures are QImages of 32 bits per pixel.
#pragma once

#include <QImage>
#include <QRgb>

#include <string>

// Outcome of loading graphics: ok, or a one-line reason the main window can show.
struct AssetResult {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
    static AssetResult Success() { return {}; }
    static AssetResult Failure(std::string why) { return {false, std::move(why)}; }
};

// Loads a picture through Qt's image reader (.bmp of 1, 4, 8, 16, 24 or 32 bits, and
// whatever else the reader knows) as Format_RGB32. The file name part of path is
// matched without regard to letter case within its folder.
AssetResult LoadPicture(const std::string& path, QImage& picture);

enum class RasterOp {
    Copy,  // destination = source
    And,   // destination = destination AND source
    Or,    // destination = destination OR source
};

// Copies the rectangle (sx, sy, sw, sh) of src onto dest at (dx, dy), stretched to
// dw x dh pixels and clipped to dest, combining with op. Sampling is nearest-neighbour
// exactly as QPainter::drawImage samples an unsmoothed stretch, so the pixels are
// those a QPainter with the matching composition mode or raster op would give, at a
// fraction of the cost. src must be 32 bits per pixel and the rectangle inside it.
void StretchBlit(QImage& dest, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh,
                 RasterOp op);

// Fills w x h pixels at (x, y), clipped to dest.
void FillBox(QImage& dest, int x, int y, int w, int h, QRgb colour);

// The system's button-shadow colour: the filler of cells without a tile.
QRgb ButtonShadowColour();
// The background of a drawing surface: the system's button-face colour.
QRgb SurfaceBackgroundColour();

// A drawn size in whole pixels: rounded to nearest, halves to even, kept within
// 0 .. 1 << 30 so that callers can add positions without overflow.
int DrawnPixels(double size);
