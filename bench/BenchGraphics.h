// Episode-1-shaped graphics for the benchmarks, written to a scratch folder and loaded
// through the real loaders: a 13 x 25 tile sheet (325 tiles) whose pixels vary, and
// sprites of 16 to 32 pixels with diamond masks.
#pragma once

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SpriteSet.h"
#include "TileSet.h"

// The baseline the drawing benchmarks are measured against: filling one w x h surface
// of the kind they draw on, with a colour that changes every time so nothing is skipped.
inline void FillSurfaceBaseline(benchmark::State& state, int w, int h) {
    QImage dest(w, h, QImage::Format_RGB32);
    QRgb colour = qRgb(1, 2, 3);
    for (auto _ : state) {
        dest.fill(colour);
        colour ^= 1;
        benchmark::DoNotOptimize(dest.constBits());
        benchmark::ClobberMemory();
    }
}

inline void LoadBenchGraphics(TileSet& tiles, SpriteSet& sprites) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-graphics-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const std::string dir = ::mkdtemp(buf.data());
    QImage sheet(208, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 208; ++x) sheet.setPixel(x, y, qRgb(x, y & 0xff, (x ^ y) & 0xff));
    sheet.save(QString::fromStdString(dir + "/1til0000.bmp"), "BMP");
    tiles.LoadFromBitmap(dir + "/1til0000.bmp");
    int n = 0;
    for (const std::string& name : SpriteSet::SpriteFiles(1)) {
        const int pw = 16 + (n++ % 3) * 8, h = pw;
        QImage bmp(pw * 3, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < pw; ++x) {
                const bool in = std::abs(x - pw / 2) + std::abs(y - h / 2) <= pw / 2;
                bmp.setPixel(x, y, in ? qRgb(200, x * 8, y * 8) : 0);
                bmp.setPixel(pw + x, y, in ? 0 : 0xffffffff);
                bmp.setPixel(2 * pw + x, y, 0);
            }
        bmp.save(QString::fromStdString(dir + "/" + name), "BMP");
    }
    sprites.LoadFromBitmaps(dir + "/1spr0000.bmp");
    std::filesystem::remove_all(dir);
}
