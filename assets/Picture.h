// Pictures and drawing for the episode graphics: loading a bitmap, the three raster
// results of a stretched copy (plain copy, AND, OR), filled boxes, and the system
// colours the sets draw with. Surfaces and pictures are QImages of 32 bits per pixel.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <string>

// Outcome of loading graphics: ok, or a one-line reason the main window can show.
struct AssetResult {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
    static AssetResult Success() { return {}; }
    static AssetResult Failure(std::string why) { return {false, std::move(why)}; }
};

// What the pictures of one episode may take together, in pixels, so that a folder of
// small files declaring large pictures (run-length bitmaps, or game files whose sprites
// all point at one big area) cannot take the memory of many large pictures. Far beyond
// any episode (the largest holds about 200 000 pixels); a tile sheet of the most tiles a
// picture can hold fits.
inline constexpr qint64 kMaxEpisodePixels = qint64{1} << 24;

class PictureBudget {
public:
    explicit PictureBudget(qint64 pixels = kMaxEpisodePixels) : left_(pixels) {}
    // Takes a picture of w x h pixels loaded from the file `path`, or refuses it (taking
    // nothing) with a message naming the file when it passes what is left.
    AssetResult Take(qint64 w, qint64 h, const std::string& path);
    qint64 Left() const { return left_; }

private:
    qint64 left_;
};

// Loads a picture through Qt's image reader (.bmp of 1, 4, 8, 16, 24 or 32 bits, and
// whatever else the reader knows) as Format_RGB32. The file name part of path is
// matched without regard to letter case within its folder.
// A FIFO, a device or a folder is refused before anything is read, and so is a file of
// more than kMaxBitmapBytes bytes or a picture declaring more than kMaxPicturePixels.
// With a budget, the picture's size is also taken from it (before its pixels are read
// when the bitmap declares its size); without one it has a budget of its own.
AssetResult LoadPicture(const std::string& path, QImage& picture);
AssetResult LoadPicture(const std::string& path, QImage& picture, PictureBudget& budget);

// The same on bytes already read; name (a file name) is only for the messages and for
// the format its suffix suggests.
AssetResult DecodePicture(const QByteArray& bytes, const std::string& name, QImage& picture);
AssetResult DecodePicture(const QByteArray& bytes, const std::string& name, QImage& picture, PictureBudget& budget);

// Success when a tile sheet holds at least one tile of width x height pixels; else says that
// the bitmap (name) is too small for one. A sheet of no tiles would leave a palette
// offering none, and whatever picked from it a tile number that does not exist.
AssetResult SheetHoldsATile(const QImage& sheet, int width, int height, const std::string& name);

// Far beyond any episode bitmap (the largest is a few hundred kilobytes), small enough
// that a picture of that many pixels, at 4 bytes a pixel, is a modest allocation.
inline constexpr qint64 kMaxBitmapBytes = qint64{64} << 20;
inline constexpr qint64 kMaxPicturePixels = qint64{1} << 24;
// Longest side of a picture that can be drawn: the stretch walks source pixels in 16.16
// fixed point, so a source side must stay well below 65536. Longer ones are not loaded,
// and a stretch from a wider or taller source rectangle draws nothing.
inline constexpr int kMaxPictureSide = 16384;

enum class RasterOp {
    Copy,  // destination = source
    And,   // destination = destination AND source
    Or,    // destination = destination OR source
};

// Copies the rectangle (sx, sy, sw, sh) of src onto dest at (dx, dy), stretched to
// dw x dh pixels and clipped to dest, combining with op. Sampling is nearest-neighbour
// exactly as QPainter::drawImage samples an unsmoothed stretch, so the pixels are
// those a QPainter with the matching composition mode or raster op would give, at a
// fraction of the cost. The rectangle must lie inside src; nothing is drawn otherwise.
void StretchBlit(QImage& dest, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh,
                 RasterOp op);

// ---- The same on raw 32-bit pixels, for callers that draw many pictures in a row ----

// A 32-bit surface's pixels, taken once (BlitTargetOf detaches a shared image, so later
// draws need no checks). Valid until the image is changed by other means.
struct BlitTarget {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
    bool rgb32 = false;  // Format_RGB32: filled pixels are kept opaque
};
// False (and nothing taken) when dest is null or not RGB32 / ARGB32 / ARGB32_Premultiplied.
bool BlitTargetOf(QImage& dest, BlitTarget& target);

// A 32-bit picture's pixels.
struct BlitSource {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
};
BlitSource BlitSourceOf(const QImage& src);  // empty unless src is one of those formats

// The fixed-point walk of one stretch direction, src pixels onto dest pixels; worked
// out once per size pair so that repeated draws of one size cost no division.
struct BlitScale {
    int src = 0, dest = 0;
    uint32_t step = 0;     // 16.16 source step per destination pixel
    uint32_t offset0 = 0;  // 16.16 offset of the first sample of an unclipped run
};
BlitScale MakeBlitScale(int src, int dest);

void StretchBlit(const BlitTarget& dest, int dx, int dy, const BlitSource& src, int sx, int sy, const BlitScale& xs,
                 const BlitScale& ys, RasterOp op);
void FillBox(const BlitTarget& dest, int x, int y, int w, int h, QRgb colour);

// Fills w x h pixels at (x, y), clipped to dest.
void FillBox(QImage& dest, int x, int y, int w, int h, QRgb colour);

// The system's button-shadow colour: the filler of cells without a tile.
QRgb ButtonShadowColour();
// The background of a drawing surface: the system's button-face colour.
QRgb SurfaceBackgroundColour();

// A drawn size in whole pixels: rounded to nearest, halves to even, kept within
// 0 .. 1 << 30 so that callers can add positions without overflow.
int DrawnPixels(double size);
