// What one pointer move costs in the pickers of a large edit window (1280 x 1024, a
// 170 x 170 level), against a plain fill of the same surface in the same run:
//   - painting the whole tile palette (a move above or below it scrolls and repaints),
//   - one pick on the palette with the repaints it causes (the selected-tile preview
//     and the re-centred strip),
//   - one move over the level preview, which scrolls and redraws the edit area, at
//     zoom 0 and at zoom -2 (where the whole level is on show).
// The ratios are printed after the table.
#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../BenchGraphics.h"
#include "../BenchTimes.h"
#include "PictureBox.h"
#include "PressButton.h"
#include "SpriteSet.h"
#include "TileSet.h"
#include "EditWindowProbe.h"
#include "frmEdit.h"

namespace {

struct Graphics {
    TileSet tiles;
    SpriteSet sprites;
    Graphics() { LoadBenchGraphics(tiles, sprites); }
};

// One shown edit window, shared by every benchmark.
frmEdit& Window() {
    static frmEdit* w = [] {
        static Graphics g;
        auto* made = new frmEdit(nullptr);
        made->SetTiles(g.tiles);
        made->SetSprites(g.sprites);
        made->NewLevel(170, 170, 1, 1);
        for (int16_t y = 2; y < 168; ++y)
            for (int16_t x = 2; x < 168; ++x) {
                Probe(made).LevelToSetUp().SetTile(x, y, static_cast<int16_t>((x * 7 + y * 13) % 325));
                if ((x + y) % 23 == 0) Probe(made).LevelToSetUp().SetInfo(x, y, static_cast<int16_t>(1 + x % 10));
            }
        made->ShowEditor();
        made->resize(1280, 1024);
        QApplication::processEvents();
        return made;
    }();
    return *w;
}

void Fill(benchmark::State& state, QSize size) {
    QRgb colour = qRgb(1, 2, 3);
    for (auto _ : state) {
        // As a repaint of an empty surface: a fresh image, filled.
        QImage dest(size, QImage::Format_RGB32);
        dest.fill(colour);
        colour ^= 1;
        benchmark::DoNotOptimize(dest.constBits());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()));
}

void BM_FillPalette(benchmark::State& state) {
    PictureBox* p = Probe(Window()).picTileSelector();
    Fill(state, QSize(p->ClientWidth(), p->ClientHeight()));
}

void BM_TilePalettePaint(benchmark::State& state) {
    frmEdit& w = Window();
    Probe(w).scrTileSelector()->setValue(3);
    for (auto _ : state) {
        QImage shown = Probe(w).picTileSelector()->Render();
        benchmark::DoNotOptimize(shown.constBits());
    }
}

// A pick and the two surfaces it changes, drawn as a paint would draw them.
void BM_PalettePick(benchmark::State& state) {
    frmEdit& w = Window();
    const QPoint corner = Probe(w).picTileSelector()->pos() + Probe(w).picTileSelector()->contentsRect().topLeft();
    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % 20;
        Probe(w).SelectTileAt(Qt::LeftButton, static_cast<int16_t>(corner.x() + 20 + column * 36), static_cast<int16_t>(corner.y() + 60));
        QImage preview = Probe(w).picSelectedTile(0)->Render();
        QImage strip = Probe(w).picTiles()->Render();
        benchmark::DoNotOptimize(preview.constBits());
        benchmark::DoNotOptimize(strip.constBits());
    }
}

void BM_FillEditArea(benchmark::State& state) {
    PictureBox* p = Probe(Window()).picEdit();
    Fill(state, QSize(p->ClientWidth(), p->ClientHeight()));
}

// One move over the held preview: both bars set, the edit area repainted.
void BM_PreviewMove(benchmark::State& state) {
    frmEdit& w = Window();
    Probe(w).SetZoom(static_cast<int>(state.range(0)));
    Probe(w).cmdLevelPreview_MouseDown(Qt::LeftButton, 5, 5);
    const QPoint button = Probe(w).cmdLevelPreview()->pos();
    const QPoint inner = Probe(w).picLevelPreview()->pos() + Probe(w).picLevelPreview()->contentsRect().topLeft();
    int step = 0;
    for (auto _ : state) {
        step = (step + 7) % 300;
        Probe(w).cmdLevelPreview_MouseMove(Qt::LeftButton, inner.x() + 20 + step - button.x(), inner.y() + 20 + step - button.y());
    }
    Probe(w).cmdLevelPreview_MouseUp(Qt::LeftButton, 5, 5);
    state.SetLabel("zoom " + std::to_string(state.range(0)));
}

BENCHMARK(BM_FillPalette)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TilePalettePaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PalettePick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillEditArea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewMove)->Arg(0)->Arg(-2)->Unit(benchmark::kMicrosecond);

void PrintRatios(const TimesReporter& t, std::ostream& out) {
    auto ratio = [&](const char* what, const std::string& run, const std::string& base) {
        if (t.Has(run) && t.Has(base) && t.Time(base) > 0) out << what << ": " << t.Time(run) / t.Time(base) << "\n";
    };
    ratio("Tile palette paint / fill of the palette", "BM_TilePalettePaint", "BM_FillPalette");
    ratio("Palette pick with its repaints / fill of the palette", "BM_PalettePick", "BM_FillPalette");
    ratio("Preview move at zoom 0 / fill of the edit area", "BM_PreviewMove/0", "BM_FillEditArea");
    ratio("Preview move at zoom -2 / fill of the edit area", "BM_PreviewMove/-2", "BM_FillEditArea");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& times) { PrintRatios(times, std::cout); });
}
