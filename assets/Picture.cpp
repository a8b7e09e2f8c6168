#include "Picture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Utils.h"

AssetResult LoadPicture(const std::string& path, QImage& picture) {
    std::string folder, name;
    SplitPath(path, folder, name);
    const std::string found = FindFileIgnoringCase(folder, name);
    if (found.empty()) return AssetResult::Failure("The bitmap " + path + " does not exist.");
    QImageReader reader(QFile::decodeName(found.c_str()));
    QImage image = reader.read();
    if (image.isNull())
        return AssetResult::Failure("The bitmap " + found + " cannot be read: " + reader.errorString().toStdString());
    // Qt's reader reports the size in pixels directly, so the picture keeps exactly the
    // bitmap's pixel size; no round trip through hundredths of a millimetre is needed.
    picture = image.convertToFormat(QImage::Format_RGB32);
    return AssetResult::Success();
}

namespace {

bool Is32Bit(const QImage& image) { return image.depth() == 32; }

// The source positions of a run of destination pixels, in 16.16 fixed point: the first
// and the step. This is the walk QPainter's raster engine makes for an unsmoothed
// stretch: the step is the scale truncated to 16.16, and the first sample lies just
// below the centre of the first visible destination pixel.
struct Walk {
    uint32_t first;
    uint32_t step;
};

Walk MakeWalk(int srcStart, int srcLength, int destStart, int destLength, int firstVisible) {
    const double scale = static_cast<double>(srcLength) / static_cast<double>(destLength);
    const auto step = static_cast<uint32_t>(static_cast<int32_t>(65536.0 * scale));
    const double centre = (firstVisible + 0.5 - destStart) * scale * 65536.0;
    const auto offset = static_cast<int32_t>(std::ceil(centre)) - 1;
    return {static_cast<uint32_t>(srcStart) * 65536u + static_cast<uint32_t>(offset), step};
}

template <RasterOp Op>
inline void Combine(uint32_t* d, uint32_t s) {
    if constexpr (Op == RasterOp::Copy) *d = s;
    else if constexpr (Op == RasterOp::And) *d &= s;
    else *d |= s;
}

template <RasterOp Op>
void StretchRows(uchar* destBits, qsizetype destStride, int x0, int x1, int y0, int y1, const uchar* srcBits,
                 qsizetype srcStride, Walk wx, Walk wy, bool sameSize, int sx, int sy, int dx, int dy) {
    const int w = x1 - x0;
    if (sameSize) {
        // One source pixel per destination pixel: straight row copies.
        for (int y = y0; y < y1; ++y) {
            auto* d = reinterpret_cast<uint32_t*>(destBits + y * destStride) + x0;
            const auto* s = reinterpret_cast<const uint32_t*>(srcBits + (sy + (y - dy)) * srcStride) + sx + (x0 - dx);
            if constexpr (Op == RasterOp::Copy) {
                std::memcpy(d, s, static_cast<std::size_t>(w) * 4);
            } else {
                for (int i = 0; i < w; ++i) Combine<Op>(d + i, s[i]);
            }
        }
        return;
    }
    uint32_t fy = wy.first;
    int lastRow = -1;
    const uint32_t* lastDest = nullptr;
    for (int y = y0; y < y1; ++y, fy += wy.step) {
        const int row = static_cast<int>(fy >> 16);
        auto* d = reinterpret_cast<uint32_t*>(destBits + y * destStride) + x0;
        if constexpr (Op == RasterOp::Copy) {
            // A source row drawn again (enlarging) gives the same destination row.
            if (row == lastRow) {
                std::memcpy(d, lastDest, static_cast<std::size_t>(w) * 4);
                continue;
            }
        }
        const auto* s = reinterpret_cast<const uint32_t*>(srcBits + row * srcStride);
        uint32_t fx = wx.first;
        for (int i = 0; i < w; ++i, fx += wx.step) Combine<Op>(d + i, s[fx >> 16]);
        lastRow = row;
        lastDest = d;
    }
}

// For surfaces of other depths: let QPainter do it, with the same results.
void PainterBlit(QImage& dest, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh,
                 RasterOp op) {
    QPainter p(&dest);
    switch (op) {
    case RasterOp::Copy: p.setCompositionMode(QPainter::CompositionMode_Source); break;
    case RasterOp::And: p.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case RasterOp::Or: p.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    }
    p.drawImage(QRect(dx, dy, dw, dh), src, QRect(sx, sy, sw, sh));
}

}  // namespace

void StretchBlit(QImage& dest, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh,
                 RasterOp op) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || dest.isNull() || src.isNull()) return;
    if (sx < 0 || sy < 0 || sx + sw > src.width() || sy + sh > src.height()) return;
    // Visible part, in 64 bits so that no position can overflow.
    const int64_t x0 = std::max<int64_t>(dx, 0), y0 = std::max<int64_t>(dy, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{dx} + dw, dest.width());
    const int64_t y1 = std::min<int64_t>(int64_t{dy} + dh, dest.height());
    if (x0 >= x1 || y0 >= y1) return;
    if (!Is32Bit(dest) || !Is32Bit(src)) {
        PainterBlit(dest, dx, dy, dw, dh, src, sx, sy, sw, sh, op);
        return;
    }
    const bool sameSize = dw == sw && dh == sh;
    const Walk wx = sameSize ? Walk{} : MakeWalk(sx, sw, dx, dw, static_cast<int>(x0));
    const Walk wy = sameSize ? Walk{} : MakeWalk(sy, sh, dy, dh, static_cast<int>(y0));
    uchar* destBits = dest.bits();  // detaches a shared surface first
    const qsizetype destStride = dest.bytesPerLine();
    const uchar* srcBits = src.constBits();
    const qsizetype srcStride = src.bytesPerLine();
    const int ix0 = static_cast<int>(x0), ix1 = static_cast<int>(x1);
    const int iy0 = static_cast<int>(y0), iy1 = static_cast<int>(y1);
    switch (op) {
    case RasterOp::Copy:
        StretchRows<RasterOp::Copy>(destBits, destStride, ix0, ix1, iy0, iy1, srcBits, srcStride, wx, wy, sameSize,
                                    sx, sy, dx, dy);
        break;
    case RasterOp::And:
        StretchRows<RasterOp::And>(destBits, destStride, ix0, ix1, iy0, iy1, srcBits, srcStride, wx, wy, sameSize, sx,
                                   sy, dx, dy);
        break;
    case RasterOp::Or:
        StretchRows<RasterOp::Or>(destBits, destStride, ix0, ix1, iy0, iy1, srcBits, srcStride, wx, wy, sameSize, sx,
                                  sy, dx, dy);
        break;
    }
}

void FillBox(QImage& dest, int x, int y, int w, int h, QRgb colour) {
    if (w <= 0 || h <= 0 || dest.isNull()) return;
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{x} + w, dest.width());
    const int64_t y1 = std::min<int64_t>(int64_t{y} + h, dest.height());
    if (x0 >= x1 || y0 >= y1) return;
    if (!Is32Bit(dest)) {
        QPainter p(&dest);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0)), QColor::fromRgba(colour));
        return;
    }
    // An RGB32 surface keeps its pixels opaque.
    const uint32_t value = dest.format() == QImage::Format_RGB32 ? (colour | 0xff000000u) : colour;
    uchar* bits = dest.bits();
    const qsizetype stride = dest.bytesPerLine();
    for (int64_t row = y0; row < y1; ++row) {
        auto* d = reinterpret_cast<uint32_t*>(bits + row * stride);
        std::fill(d + x0, d + x1, value);
    }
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
