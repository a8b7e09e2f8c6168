#include "Picture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "FileLookup.h"
#include "InputFile.h"

AssetResult PictureBudget::Take(qint64 w, qint64 h, const std::string& path) {
    const qint64 pixels = std::max<qint64>(w, 0) * std::max<qint64>(h, 0);
    if (pixels > left_)
        return AssetResult::Failure("The pictures of this episode would pass " + std::to_string(kMaxEpisodePixels) +
                                    " pixels with the " + std::to_string(w) + " x " + std::to_string(h) + " of " +
                                    path + ", far more than an episode's graphics need.");
    left_ -= pixels;
    return AssetResult::Success();
}

AssetResult LoadPicture(const std::string& path, QImage& picture) {
    PictureBudget budget;
    return LoadPicture(path, picture, budget);
}

AssetResult DecodePicture(const QByteArray& bytes, const std::string& name, QImage& picture) {
    PictureBudget budget;
    return DecodePicture(bytes, name, picture, budget);
}

AssetResult LoadPicture(const std::string& path, QImage& picture, PictureBudget& budget) {
    std::string folder, name;
    fileio::SplitPath(path, folder, name);
    const std::string found = fileio::FindFileIgnoringCase(folder, name);
    if (found.empty()) return AssetResult::Failure("The bitmap " + path + " does not exist.");
    std::vector<uint8_t> bytes;
    if (const auto read = fileio::ReadWholeFile(found, bytes, kMaxBitmapBytes); !read)
        return AssetResult::Failure("The bitmap " + found + " cannot be read: " + read.message + ".");
    return DecodePicture(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                         found, picture, budget);
}

AssetResult SheetHoldsATile(const QImage& sheet, int width, int height, const std::string& name) {
    if (sheet.width() >= width && sheet.height() >= height) return AssetResult::Success();
    return AssetResult::Failure("The bitmap " + name + " has " + std::to_string(sheet.width()) + " x " +
                                std::to_string(sheet.height()) + " pixels, too few for one " + std::to_string(width) +
                                " x " + std::to_string(height) + " tile.");
}

AssetResult DecodePicture(const QByteArray& bytes, const std::string& name, QImage& picture, PictureBudget& budget) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const auto dot = name.rfind('.');
    const QByteArray suffix = dot == std::string::npos ? QByteArray() : QByteArray::fromStdString(name.substr(dot + 1));
    QImageReader reader(&buffer, suffix.toLower());
    // The size a bitmap declares is checked before its pixels are allocated.
    const QSize declared = reader.size();
    if (declared.isValid() && (qint64{declared.width()} * declared.height() > kMaxPicturePixels ||
                               declared.width() > kMaxPictureSide || declared.height() > kMaxPictureSide))
        return AssetResult::Failure("The bitmap " + name + " declares " + std::to_string(declared.width()) + " x " +
                                    std::to_string(declared.height()) + " pixels, more than can be used.");
    // The budget is asked before the pixels are read, and again for the picture as read
    // when the bitmap gave no size (or another one) beforehand.
    PictureBudget before = budget;
    if (declared.isValid())
        if (AssetResult r = before.Take(declared.width(), declared.height(), name); !r) return r;
    QImage image = reader.read();
    if (image.isNull())
        return AssetResult::Failure("The bitmap " + name + " cannot be read: " + reader.errorString().toStdString());
    if (qint64{image.width()} * image.height() > kMaxPicturePixels || image.width() > kMaxPictureSide ||
        image.height() > kMaxPictureSide)
        return AssetResult::Failure("The bitmap " + name + " has " + std::to_string(image.width()) + " x " +
                                    std::to_string(image.height()) + " pixels, more than can be used.");
    // Qt's reader reports the size in pixels directly, so the picture keeps exactly the
    // bitmap's pixel size; no round trip through hundredths of a millimetre is needed.
    if (AssetResult r = budget.Take(image.width(), image.height(), name); !r) return r;
    QImage converted = image.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull()) return AssetResult::Failure("Not enough memory for the bitmap " + name + ".");
    picture = converted;
    return AssetResult::Success();
}

namespace {

// Pixels held as one 0xAARRGGBB word each, which the raw drawing works on.
bool Is32Bit(const QImage& image) {
    const QImage::Format f = image.format();
    return !image.isNull() &&
           (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied);
}

// Where the samples of one run of destination pixels lie in the source, in 16.16 fixed
// point. This is the walk QPainter's raster engine makes for an unsmoothed stretch: the
// step is the scale truncated to 16.16, and the first sample lies just below the centre
// of the first visible destination pixel, measured from the unclipped start.
struct Walk {
    uint32_t first;
    uint32_t step;
};

uint32_t SampleOffset(const BlitScale& scale, double fromStart) {
    const double ratio = static_cast<double>(scale.src) / static_cast<double>(scale.dest);
    const double centre = fromStart * ratio * 65536.0;
    return static_cast<uint32_t>(static_cast<int32_t>(std::ceil(centre)) - 1);
}

Walk WalkFrom(const BlitScale& scale, int srcStart, int destStart, int firstVisible) {
    const uint32_t offset =
        firstVisible == destStart ? scale.offset0 : SampleOffset(scale, firstVisible + 0.5 - destStart);
    return {static_cast<uint32_t>(srcStart) * 65536u + offset, scale.step};
}

template <RasterOp Op>
inline void Combine(uint32_t* d, uint32_t s) {
    if constexpr (Op == RasterOp::Copy) *d = s;
    else if constexpr (Op == RasterOp::And) *d &= s;
    else *d |= s;
}

template <RasterOp Op>
inline void CombineRow(uint32_t* d, const uint32_t* s, int w) {
    if constexpr (Op == RasterOp::Copy) {
        if (w == 16) std::memcpy(d, s, 16 * 4);  // a whole tile row: a fixed-size copy the compiler unrolls
        else std::memcpy(d, s, static_cast<std::size_t>(w) * 4);
    } else {
        int i = 0;
#ifdef __SSE2__
        // Four pixels at a time; AND and OR do not care where the channels lie.
        for (; i + 4 <= w; i += 4) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i r = Op == RasterOp::And ? _mm_and_si128(a, b) : _mm_or_si128(a, b);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), r);
        }
#endif
        for (; i < w; ++i) Combine<Op>(d + i, s[i]);
    }
}

struct Span {
    int x0, x1, y0, y1;  // visible destination pixels, end exclusive
};

template <RasterOp Op>
void StretchRows(const BlitTarget& t, const Span& v, const BlitSource& s, int sx, int sy, int dx, int dy,
                 const BlitScale& xs, const BlitScale& ys) {
    const int w = v.x1 - v.x0;
    if (xs.src == xs.dest && ys.src == ys.dest) {
        // One source pixel per destination pixel: straight row copies.
        const int col = sx + (v.x0 - dx);
        for (int y = v.y0; y < v.y1; ++y) {
            auto* d = reinterpret_cast<uint32_t*>(t.bits + y * t.stride) + v.x0;
            const auto* r = reinterpret_cast<const uint32_t*>(s.bits + (sy + (y - dy)) * s.stride) + col;
            CombineRow<Op>(d, r, w);
        }
        return;
    }
    const Walk wx = WalkFrom(xs, sx, dx, v.x0);
    const Walk wy = WalkFrom(ys, sy, dy, v.y0);
    uint32_t fy = wy.first;
    int lastRow = -1;
    const uint32_t* lastDest = nullptr;
    for (int y = v.y0; y < v.y1; ++y, fy += wy.step) {
        const int row = static_cast<int>(fy >> 16);
        auto* d = reinterpret_cast<uint32_t*>(t.bits + y * t.stride) + v.x0;
        if constexpr (Op == RasterOp::Copy) {
            // A source row drawn again (enlarging) gives the same destination row.
            if (row == lastRow) {
                std::memcpy(d, lastDest, static_cast<std::size_t>(w) * 4);
                continue;
            }
        }
        const auto* r = reinterpret_cast<const uint32_t*>(s.bits + row * s.stride);
        uint32_t fx = wx.first;
        for (int i = 0; i < w; ++i, fx += wx.step) Combine<Op>(d + i, r[fx >> 16]);
        lastRow = row;
        lastDest = d;
    }
}

// Visible part of a box, in 64 bits so that no position can overflow.
bool Clip(int width, int height, int x, int y, int w, int h, Span& v) {
    if (w <= 0 || h <= 0) return false;
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{x} + w, width);
    const int64_t y1 = std::min<int64_t>(int64_t{y} + h, height);
    if (x0 >= x1 || y0 >= y1) return false;
    v = {static_cast<int>(x0), static_cast<int>(x1), static_cast<int>(y0), static_cast<int>(y1)};
    return true;
}

// A surface of another depth is drawn on as a 32-bit copy that then replaces it.
QImage::Format WorkFormat(const QImage& image) {
    return image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

}  // namespace

bool BlitTargetOf(QImage& dest, BlitTarget& target) {
    if (!Is32Bit(dest)) return false;
    target.bits = dest.bits();  // detaches a shared surface first
    target.stride = dest.bytesPerLine();
    target.width = dest.width();
    target.height = dest.height();
    target.rgb32 = dest.format() == QImage::Format_RGB32;
    return true;
}

BlitSource BlitSourceOf(const QImage& src) {
    if (!Is32Bit(src)) return {};
    return {src.constBits(), src.bytesPerLine(), src.width(), src.height()};
}

BlitScale MakeBlitScale(int src, int dest) {
    BlitScale scale{src, dest, 0, 0};
    if (src <= 0 || dest <= 0 || src > kMaxPictureSide) return BlitScale{};
    const double ratio = static_cast<double>(src) / static_cast<double>(dest);
    scale.step = static_cast<uint32_t>(static_cast<int32_t>(65536.0 * ratio));
    scale.offset0 = SampleOffset(scale, 0.5);
    return scale;
}

void StretchBlit(const BlitTarget& dest, int dx, int dy, const BlitSource& src, int sx, int sy, const BlitScale& xs,
                 const BlitScale& ys, RasterOp op) {
    if (xs.src <= 0 || ys.src <= 0 || !src.bits || !dest.bits) return;
    if (sx < 0 || sy < 0 || sx + xs.src > src.width || sy + ys.src > src.height) return;
    Span v;
    if (!Clip(dest.width, dest.height, dx, dy, xs.dest, ys.dest, v)) return;
    switch (op) {
    case RasterOp::Copy: StretchRows<RasterOp::Copy>(dest, v, src, sx, sy, dx, dy, xs, ys); break;
    case RasterOp::And: StretchRows<RasterOp::And>(dest, v, src, sx, sy, dx, dy, xs, ys); break;
    case RasterOp::Or: StretchRows<RasterOp::Or>(dest, v, src, sx, sy, dx, dy, xs, ys); break;
    }
}

void StretchBlit(QImage& dest, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh,
                 RasterOp op) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || dest.isNull() || src.isNull()) return;
    if (sw > kMaxPictureSide || sh > kMaxPictureSide) return;
    if (sx < 0 || sy < 0 || sx + sw > src.width() || sy + sh > src.height()) return;
    Span v;
    if (!Clip(dest.width(), dest.height(), dx, dy, dw, dh, v)) return;
    if (!Is32Bit(src)) {
        StretchBlit(dest, dx, dy, dw, dh, src.convertToFormat(QImage::Format_RGB32), sx, sy, sw, sh, op);
        return;
    }
    BlitTarget target;
    if (!BlitTargetOf(dest, target)) {
        QImage work = dest.convertToFormat(WorkFormat(dest));
        StretchBlit(work, dx, dy, dw, dh, src, sx, sy, sw, sh, op);
        dest = work.convertToFormat(dest.format());
        return;
    }
    StretchBlit(target, dx, dy, BlitSourceOf(src), sx, sy, MakeBlitScale(sw, dw), MakeBlitScale(sh, dh), op);
}

void FillBox(const BlitTarget& dest, int x, int y, int w, int h, QRgb colour) {
    Span v;
    if (!dest.bits || !Clip(dest.width, dest.height, x, y, w, h, v)) return;
    const uint32_t value = dest.rgb32 ? (colour | 0xff000000u) : colour;
    for (int row = v.y0; row < v.y1; ++row) {
        auto* d = reinterpret_cast<uint32_t*>(dest.bits + row * dest.stride);
        std::fill(d + v.x0, d + v.x1, value);
    }
}

void FillBox(QImage& dest, int x, int y, int w, int h, QRgb colour) {
    Span v;
    if (dest.isNull() || !Clip(dest.width(), dest.height(), x, y, w, h, v)) return;
    BlitTarget target;
    if (BlitTargetOf(dest, target)) {
        FillBox(target, x, y, w, h, colour);
        return;
    }
    QImage work = dest.convertToFormat(WorkFormat(dest));
    FillBox(work, x, y, w, h, colour);
    dest = work.convertToFormat(dest.format());
}

// Windows' button shadow (the edge of a raised button) is what Qt calls QPalette::Dark;
// QPalette::Shadow is the much darker outer line of a 3D frame. Without an application
// object there is no palette, and the classic button-shadow grey stands in.
QRgb ButtonShadowColour() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Dark).rgb();
    return qRgb(128, 128, 128);
}

// The picture surfaces of the editor are widgets whose background is the palette's
// Window colour (Qt's counterpart of the button face, the default background of
// Windows forms and picture boxes). Without an application object: the classic grey.
QRgb SurfaceBackgroundColour() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Window).rgb();
    return qRgb(192, 192, 192);
}

int DrawnPixels(double size) {
    if (!(size > 0)) return 0;  // also NaN
    if (size >= static_cast<double>(1 << 30)) return 1 << 30;
    return static_cast<int>(std::nearbyint(size));
}
