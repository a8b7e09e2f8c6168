// Level::Display against a plain fill of the same surface, measured in one run:
// a 170 x 170 level on a 1920 x 1080 surface at zoom 0, and the whole level at zoom -3
// and -4 (the preview sizes). The ratios are printed after the table.
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "../BenchGraphics.h"
#include "../BenchTimes.h"
#include "Level.h"
#include "SpriteSet.h"
#include "TileSet.h"

namespace {

struct Graphics {
    TileSet tiles;
    SpriteSet sprites;
    Level level;
};

Graphics& Shared() {
    static Graphics* g = [] {
        auto* made = new Graphics;
        LoadBenchGraphics(made->tiles, made->sprites);

        made->level.Create(170, 170, 1, 1);
        uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        for (int16_t y = 2; y < 168; ++y)
            for (int16_t x = 2; x < 168; ++x) {
                made->level.SetTile(x, y, static_cast<int16_t>(next() % 325));
                if (next() % 64 == 0) made->level.SetInfo(x, y, static_cast<int16_t>(1 + next() % 10));
            }
        made->level.SetInfo(5, 5, 255);
        return made;
    }();
    return *g;
}

struct Case {
    int zoom, w, h;
};
// Zoom 0: a full-HD view; zoom -3 and -4: the whole level, surface sized to it.
const Case kCases[] = {{0, 1920, 1080}, {-3, 340, 340}, {-4, 170, 170}};

void BM_Fill(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    FillSurfaceBaseline(state, c.w, c.h);
    state.SetLabel("zoom " + std::to_string(c.zoom) + ", " + std::to_string(c.w) + "x" + std::to_string(c.h));
}

void BM_Display(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    Graphics& g = Shared();
    TileSet tiles = g.tiles.Clone();
    SpriteSet sprites = g.sprites.Clone();
    tiles.SetZoom(static_cast<int16_t>(c.zoom));
    sprites.SetZoom(tiles.Zoom());
    QImage dest(c.w, c.h, QImage::Format_RGB32);
    dest.fill(0);
    const int16_t origin = c.zoom == 0 ? int16_t{20} : int16_t{0};
    for (auto _ : state) {
        g.level.Display(dest, origin, origin, tiles, sprites);
        benchmark::DoNotOptimize(dest.constBits());
        benchmark::ClobberMemory();
    }
    state.SetLabel("zoom " + std::to_string(c.zoom) + ", " + std::to_string(c.w) + "x" + std::to_string(c.h));
}

BENCHMARK(BM_Fill)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Display)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The ratios of Display to the fill of the same surface.
void PrintRatios(const TimesReporter& times, std::ostream& out) {
    for (int i = 0; i < 3; ++i) {
        const std::string fill = "BM_Fill/" + std::to_string(i), display = "BM_Display/" + std::to_string(i);
        if (!times.Has(fill) || !times.Has(display)) continue;
        out << "Display / fill, zoom " << kCases[i].zoom << " (" << kCases[i].w << "x" << kCases[i].h
            << "): " << times.Time(display) / times.Time(fill) << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // the filler colour comes from the palette, as in the editor
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& times) { PrintRatios(times, std::cout); });
}
