// One step of a paint drag on the edit area: a mouse move with the left button held
// that paints a new cell, on 1920 x 1080 and 3840 x 2160 edit areas at zooms 1, 0, -2
// and -4, beside a plain fill of a surface of the same size, measured in the same run.
// The rows printed after the table are what every painted cell costs against that fill.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "../BenchGraphics.h"
#include "../BenchTimes.h"
#include "PictureBox.h"
#include "SpriteSet.h"
#include "TileSet.h"
#include "EditWindowProbe.h"
#include "frmEdit.h"

namespace {

struct Area {
    int w, h;
};
constexpr Area kAreas[] = {{1920, 1080}, {3840, 2160}};
constexpr int kZooms[] = {1, 0, -2, -4};

void BM_Fill(benchmark::State& state) {
    FillSurfaceBaseline(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// Arguments: the edit area's width and height, and the zoom.
void BM_PaintDragStep(benchmark::State& state) {
    const int areaW = static_cast<int>(state.range(0)), areaH = static_cast<int>(state.range(1));
    const int zoom = static_cast<int>(state.range(2));
    const std::string folder = std::string(KEEN_DEMO_DIR) + "/k1";
    TileSet tiles;
    SpriteSet sprites;
    if (!tiles.LoadFromBitmap(folder + "/1til0000.bmp") || !sprites.LoadFromBitmaps(folder + "/1spr0000.bmp")) {
        state.SkipWithError("demo graphics missing; build the demo_data target");
        return;
    }
    // The drag paints tiles 7 and 8 by turns, one pass over the cells each, so every
    // step changes its cell: the level holds neither at first.
    constexpr int16_t kPainted[2] = {7, 8};
    auto window = std::make_unique<frmEdit>(nullptr);
    window->SetTiles(tiles);
    window->SetSprites(sprites);
    window->NewLevel(170, 170, 1, 1);
    uint32_t seed = 12345;
    for (int16_t y = 2; y < 168; ++y)
        for (int16_t x = 2; x < 168; ++x) {
            seed = seed * 1103515245u + 12345u;
            auto tile = static_cast<int16_t>((seed >> 16) % tiles.Count());
            if (tile == kPainted[0] || tile == kPainted[1]) tile = 9;
            Probe(window).LevelToSetUp().SetTile(x, y, tile);
            if ((seed >> 8) % 64 == 0) Probe(window).LevelToSetUp().SetInfo(x, y, static_cast<int16_t>(1 + (seed >> 4) % 10));
        }
    window->ShowEditor();
    window->resize(areaW + 17, areaH + 17 + Probe(window).picTiles()->height() + Probe(window).picTools()->height());
    QApplication::processEvents();
    PictureBox* area = Probe(window).picEdit();
    if (area->size() != QSize(areaW, areaH)) {
        state.SkipWithError("the edit area did not get its size");
        return;
    }
    Probe(window).SetZoom(zoom);
    if (Probe(window).Zoom() != zoom) {
        state.SkipWithError("the zoom was not taken");
        return;
    }
    Probe(window).scrEditX()->setValue(20);
    Probe(window).scrEditY()->setValue(20);
    QApplication::processEvents();
    window->SetSelectedTile(0, kPainted[0]);

    // The cells of the level on view, walked to and fro row by row so that each move goes
    // to a cell next to the last one.
    const int rw = DrawnPixels(Probe(window).Tiles().RenderWidth());
    const int rh = DrawnPixels(Probe(window).Tiles().RenderHeight());
    const int sx = Probe(window).scrEditX()->value(), sy = Probe(window).scrEditY()->value();
    const int columns = std::min(areaW / rw, 170 - sx), rows = std::min(areaH / rh, 170 - sy);
    const long cells = long(columns) * rows;
    auto cellAt = [&](long k) {
        long i = k % cells;
        if ((k / cells) % 2) i = cells - 1 - i;
        const int row = int(i / columns);
        const int column = row % 2 ? columns - 1 - int(i % columns) : int(i % columns);
        return QPointF(column * rw + rw / 2, row * rh + rh / 2);
    };
    const QPointF start = cellAt(0);
    QMouseEvent press(QEvent::MouseButtonPress, start, area->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    long k = 1;
    const long paintsBefore = area->PaintCount();
    for (auto _ : state) {
        if (k % cells == 0) {
            state.PauseTiming();
            window->SetSelectedTile(0, kPainted[(k / cells) % 2]);
            QApplication::processEvents();
            state.ResumeTiming();
        }
        const QPointF at = cellAt(k);
        QMouseEvent move(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        ++k;
    }
    if (area->PaintCount() - paintsBefore != static_cast<long>(state.iterations()))
        state.SkipWithError("a move did not repaint the edit area");
    QMouseEvent release(QEvent::MouseButtonRelease, cellAt(k - 1), area->mapToGlobal(cellAt(k - 1)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &release);
}

void Register() {
    for (const Area& a : kAreas) {
        benchmark::RegisterBenchmark("BM_Fill", BM_Fill)->Args({a.w, a.h})->Unit(benchmark::kMicrosecond);
        for (int zoom : kZooms)
            benchmark::RegisterBenchmark("BM_PaintDragStep", BM_PaintDragStep)
                ->Args({a.w, a.h, zoom})
                ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Register();
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& reporter) {
        for (const Area& a : kAreas) {
            const std::string size = std::to_string(a.w) + "/" + std::to_string(a.h);
            const std::string fill = "BM_Fill/" + size;
            for (int zoom : kZooms) {
                const std::string step = "BM_PaintDragStep/" + size + "/" + std::to_string(zoom);
                if (!reporter.Has(fill) || !reporter.Has(step)) continue;
                char row[160];
                std::snprintf(row, sizeof row, "Paint-drag step / fill (%dx%d, zoom %d): %.2f  (step %.1f us)\n", a.w,
                              a.h, zoom, reporter.Time(step) / reporter.Time(fill), reporter.Time(step));
                std::cout << row;
            }
        }
    });
}
