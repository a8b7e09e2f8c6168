// Test helpers for the episode graphics: bitmaps written with Qt's BMP writer (or by hand
// for 4-bit files), tile sheets whose pixels are all different, three-panel sprite
// bitmaps, and QPainter reference drawing; the tests write them into a ScratchFolder.
#pragma once

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace fixtures {

inline bool SaveBmp(const QImage& image, const std::string& path) {
    return image.save(QString::fromStdString(path), "BMP");
}

// Every pixel of the sheet differs from every other one, so a wrong source pixel shows.
inline QImage NumberedSheet(int w, int h) {
    QImage sheet(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sheet.setPixel(x, y, qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8)));
    return sheet;
}

// A sheet of tiles of one flat colour each, tile i being TileColour(i).
inline QRgb TileColour(int i) { return qRgb(40 + (i * 7) % 200, (i * 13) % 256, 100 + i / 256); }
inline QImage FlatTileSheet(int perRow, int rows) {
    QImage sheet(perRow * 16, rows * 16, QImage::Format_RGB32);
    for (int i = 0; i < perRow * rows; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) sheet.setPixel((i % perRow) * 16 + x, (i / perRow) * 16 + y, TileColour(i));
    return sheet;
}

// A three-panel sprite bitmap of panel width pw: sprite (varied colours inside a
// diamond, black outside), mask (black inside, white outside), and a garish unused rest
// of extra columns plus the third panel.
inline bool InShape(int x, int y, int pw, int h) {
    const int cx = pw / 2, cy = h / 2;
    return std::abs(x - cx) * h + std::abs(y - cy) * pw <= pw * h / 2;
}
inline QRgb SpriteColour(int seed, int x, int y) {
    return qRgb((seed * 37 + x * 5) & 0xff, (seed * 11 + y * 9) & 0xff, (seed * 3 + x + y) & 0xff) | 0x00010101u;
}
inline QImage SpriteBitmap(int pw, int h, int seed, int extraColumns = 0) {
    QImage bmp(pw * 3 + extraColumns, h, QImage::Format_RGB32);
    bmp.fill(qRgb(0, 255, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < pw; ++x) {
            const bool in = InShape(x, y, pw, h);
            bmp.setPixel(x, y, in ? SpriteColour(seed, x, y) : qRgb(0, 0, 0));
            bmp.setPixel(pw + x, y, in ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return bmp;
}

// A background in which neighbouring pixels differ in every channel.
inline QImage Background(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 29 + y * 3) & 0xff, (x * 7 + y * 31) & 0xff, (x ^ y) & 0xff));
    return img;
}

// What a QPainter draws for the same stretched copy.
inline void PainterDraw(QImage& dest, QRect target, const QImage& src, QRect source, QPainter::CompositionMode mode) {
    QPainter p(&dest);
    p.setCompositionMode(mode);
    p.drawImage(target, src, source);
}
inline constexpr QPainter::CompositionMode kCopy = QPainter::CompositionMode_Source;
inline constexpr QPainter::CompositionMode kAnd = QPainter::RasterOp_SourceAndDestination;
inline constexpr QPainter::CompositionMode kOr = QPainter::RasterOp_SourceOrDestination;

// First differing pixel, for messages ("" when equal).
inline std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "(%d,%d): %08x vs %08x", x, y, a.pixel(x, y), b.pixel(x, y));
                return buf;
            }
    return "";
}

// A BMP file of w x h pixels at `bits` a pixel with the given palette and compression
// (0 none, 1 run-length coded 8-bit), its pixel data as given: the headers written byte
// by byte for the kinds Qt's writer makes none of.
inline bool SaveBmpFile(const std::string& path, int w, int h, int bits, uint32_t compression,
                        const std::vector<QRgb>& palette, const std::vector<uint8_t>& data) {
    const uint32_t dataOffset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) { out.push_back(v & 0xff); out.push_back((v >> 8) & 0xff); };
    auto u32 = [&](uint32_t v) { u16(v & 0xffff); u16(v >> 16); };
    out.push_back('B');
    out.push_back('M');
    u32(dataOffset + static_cast<uint32_t>(data.size()));
    u32(0);
    u32(dataOffset);
    u32(40);
    u32(static_cast<uint32_t>(w));
    u32(static_cast<uint32_t>(h));
    u16(1);
    u16(static_cast<uint32_t>(bits));
    u32(compression);
    u32(static_cast<uint32_t>(data.size()));
    u32(3780);
    u32(3780);
    u32(static_cast<uint32_t>(palette.size()));
    u32(0);
    for (const QRgb c : palette) {
        out.push_back(static_cast<uint8_t>(qBlue(c)));
        out.push_back(static_cast<uint8_t>(qGreen(c)));
        out.push_back(static_cast<uint8_t>(qRed(c)));
        out.push_back(0);
    }
    out.insert(out.end(), data.begin(), data.end());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

// A 4-bit BMP (Qt writes none): 16-colour palette, rows bottom-up, two pixels a byte,
// high nibble first.
inline bool Save4BitBmp(const std::string& path, int w, int h, const std::vector<QRgb>& palette,
                        const std::vector<uint8_t>& indices) {
    const int rowBytes = ((w + 1) / 2 + 3) / 4 * 4;
    std::vector<QRgb> sixteen(16, 0);
    for (std::size_t i = 0; i < 16 && i < palette.size(); ++i) sixteen[i] = palette[i];
    std::vector<uint8_t> data;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(static_cast<std::size_t>(rowBytes), 0);
        for (int x = 0; x < w; ++x) {
            const uint8_t v = indices[static_cast<std::size_t>(y * w + x)] & 0x0f;
            row[static_cast<std::size_t>(x / 2)] |= (x % 2 == 0) ? static_cast<uint8_t>(v << 4) : v;
        }
        data.insert(data.end(), row.begin(), row.end());
    }
    return SaveBmpFile(path, w, h, 4, 0, sixteen, data);
}

// A run-length coded 8-bit BMP of w x h pixels whose data is just the end-of-picture
// code: 64 bytes on disk, a large picture once read.
inline bool SaveRle8Bmp(const std::string& path, int w, int h) {
    return SaveBmpFile(path, w, h, 8, 1, {qRgb(0, 0, 0), qRgb(0x80, 0x80, 0x80)}, {0, 1});
}

}  // namespace fixtures
