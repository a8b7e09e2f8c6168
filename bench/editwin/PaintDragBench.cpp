// One step of a paint drag on the edit area: a mouse move with the left button held
// that paints a new cell and so redraws the whole 1920 x 1080 edit area at zoom 0,
// beside a plain fill of a surface of that size, measured in the same run. The ratio
// printed after the table is what every painted cell costs against that fill.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

#include <benchmark/benchmark.h>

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

constexpr int kAreaW = 1920, kAreaH = 1080;

void BM_Fill(benchmark::State& state) {
    FillSurfaceBaseline(state, kAreaW, kAreaH);
}

void BM_PaintDragStep(benchmark::State& state) {
    const std::string folder = std::string(KEEN_DEMO_DIR) + "/k1";
    TileSet tiles;
    SpriteSet sprites;
    if (!tiles.LoadFromBitmap(folder + "/1til0000.bmp") || !sprites.LoadFromBitmaps(folder + "/1spr0000.bmp")) {
        state.SkipWithError("demo graphics missing; build the demo_data target");
        return;
    }
    auto window = std::make_unique<frmEdit>(nullptr);
    window->SetTiles(tiles);
    window->SetSprites(sprites);
    window->NewLevel(170, 170, 1, 1);
    uint32_t seed = 12345;
    for (int16_t y = 2; y < 168; ++y)
        for (int16_t x = 2; x < 168; ++x) {
            seed = seed * 1103515245u + 12345u;
            Probe(window).LevelToSetUp().SetTile(x, y, static_cast<int16_t>((seed >> 16) % tiles.Count()));
            if ((seed >> 8) % 64 == 0) Probe(window).LevelToSetUp().SetInfo(x, y, static_cast<int16_t>(1 + (seed >> 4) % 10));
        }
    window->ShowEditor();
    window->resize(kAreaW + 17, kAreaH + 17 + Probe(window).picTiles()->height() + Probe(window).picTools()->height());
    QApplication::processEvents();
    PictureBox* area = Probe(window).picEdit();
    if (area->size() != QSize(kAreaW, kAreaH)) {
        state.SkipWithError("the edit area did not get its size");
        return;
    }
    Probe(window).scrEditX()->setValue(20);
    Probe(window).scrEditY()->setValue(20);
    window->SetSelectedTile(0, 7);

    const QPointF start(8, 8);
    QMouseEvent press(QEvent::MouseButtonPress, start, area->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    // Each move goes to the next cell of a row, so every step paints a new cell.
    int cell = 1;
    const long paintsBefore = area->PaintCount();
    for (auto _ : state) {
        const QPointF at((cell % 120) * 16 + 8, (cell / 120 % 60) * 16 + 8);
        QMouseEvent move(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        ++cell;
    }
    if (area->PaintCount() - paintsBefore != static_cast<long>(state.iterations()))
        state.SkipWithError("a move did not repaint the edit area");
}

BENCHMARK(BM_Fill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& reporter) {
        if (reporter.Has("BM_Fill") && reporter.Has("BM_PaintDragStep"))
            std::cout << "Paint-drag step / fill (1920x1080, zoom 0): "
                      << reporter.Time("BM_PaintDragStep") / reporter.Time("BM_Fill") << "\n";
    });
}
