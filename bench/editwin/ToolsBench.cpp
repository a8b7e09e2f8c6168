// The drawing tools of the edit window through its real mouse handling, each gesture from
// press to release with the redraw it causes: a bucket fill of a whole 170 x 170 level, a
// paste of a 170 x 170 stamp, and one brush stroke of 1 000 cells in ten fast moves. The
// baseline, measured in the same run, is one copy of one plane of such a level; the ratios
// printed after the table are what each gesture costs against it. A frame at 60 Hz is
// 16 ms: each gesture has to stay well inside it.
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../BenchGraphics.h"
#include "../BenchTimes.h"
#include "PictureBox.h"
#include "StampTool.h"
#include "EditWindowProbe.h"
#include "frmEdit.h"

namespace {

constexpr int16_t kSide = 170;

void BM_PlaneCopy(benchmark::State& state) {
    const std::vector<int16_t> plane(size_t(kSide) * kSide, 143);
    std::vector<int16_t> copy;
    for (auto _ : state) {
        copy = plane;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

// An edit window at its design size on a 170 x 170 level of varied tiles and a few objects.
struct Window {
    TileSet tiles;
    SpriteSet sprites;
    std::unique_ptr<frmEdit> edit;
    Window() {
        LoadBenchGraphics(tiles, sprites);
        edit = std::make_unique<frmEdit>(nullptr);
        edit->SetTiles(tiles);
        edit->SetSprites(sprites);
        edit->NewLevel(kSide, kSide, 1, 1);
        uint32_t seed = 777;
        for (int16_t y = 0; y < kSide; ++y)
            for (int16_t x = 0; x < kSide; ++x) {
                seed = seed * 1103515245u + 12345u;
                Probe(edit).LevelToSetUp().SetTile(x, y, static_cast<int16_t>((seed >> 16) % tiles.Count()));
                if ((seed >> 8) % 64 == 0) Probe(edit).LevelToSetUp().SetInfo(x, y, static_cast<int16_t>(1 + (seed >> 4) % 10));
            }
        edit->ShowEditor();
        QApplication::processEvents();
    }
    // An event of `button` (none for a move) with the buttons `held`.
    void Send(QEvent::Type type, int cx, int cy, Qt::MouseButton button, Qt::MouseButtons held) {
        PictureBox* area = Probe(edit).picEdit();
        const QPointF at(cx * 16 + 8, cy * 16 + 8);
        QMouseEvent e(type, at, area->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    }
    void Click(int cx, int cy, Qt::MouseButton button = Qt::LeftButton) {
        Send(QEvent::MouseButtonPress, cx, cy, button, button);
        Send(QEvent::MouseButtonRelease, cx, cy, button, Qt::NoButton);
    }
};

void BM_FillWholeLevel(benchmark::State& state) {
    Window w;
    for (auto& t : Probe(w.edit).LevelToSetUp().TileCells()) t = 4;
    Probe(w.edit).mnuTools(1)->trigger();  // bucket fill
    // The left button fills with 8, the right one with 4: every click fills the whole level.
    w.edit->SetSelectedTile(0, 8);
    w.edit->SetSelectedTile(1, 4);
    QApplication::processEvents();
    bool left = true;
    for (auto _ : state) {
        w.Click(5, 5, left ? Qt::LeftButton : Qt::RightButton);
        left = !left;
    }
    if (Probe(w.edit).CurrentLevel().Tile(169, 169) != (left ? 4 : 8)) state.SkipWithError("the fill did not reach the far corner");
    state.SetLabel("28 900 cells a click");
}

void BM_PasteStamp170(benchmark::State& state) {
    Window w;
    Probe(w.edit).SetSelection({0, 0, kSide, kSide});
    w.edit->mnuEditCopy_Click();
    w.edit->mnuEditPaste_Click();
    if (!Probe(w.edit).Stamp() || Probe(w.edit).Stamp()->Block().width != kSide) {
        state.SkipWithError("no 170 x 170 stamp");
        return;
    }
    // Placed one column further each time and back, so that every click changes cells.
    int column = 0;
    for (auto _ : state) {
        w.Click(column, 0);
        column ^= 1;
    }
    state.SetLabel("28 900 cells of both planes a click");
}

void BM_Stroke1000Cells(benchmark::State& state) {
    Window w;
    // Strokes of the left button (7) and the right one (9) by turns, so that each writes.
    w.edit->SetSelectedTile(0, 7);
    w.edit->SetSelectedTile(1, 9);
    QApplication::processEvents();
    bool left = true;
    for (auto _ : state) {
        const Qt::MouseButton button = left ? Qt::LeftButton : Qt::RightButton;
        // Ten moves of a hundred cells each, down the level and back across it.
        w.Send(QEvent::MouseButtonPress, 2, 2, button, button);
        int x = 2;
        for (int row = 0; row < 10; ++row) {
            x = x == 2 ? 102 : 2;
            w.Send(QEvent::MouseMove, x, 2 + row, button, button);
        }
        w.Send(QEvent::MouseButtonRelease, x, 11, button, Qt::NoButton);
        left = !left;
    }
    state.SetLabel("10 moves of 100 cells");
}

BENCHMARK(BM_PlaneCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillWholeLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasteStamp170)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stroke1000Cells)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& reporter) {
        if (!reporter.Has("BM_PlaneCopy")) return;
        const double base = reporter.Time("BM_PlaneCopy");
        for (const char* name : {"BM_FillWholeLevel", "BM_PasteStamp170", "BM_Stroke1000Cells"})
            if (reporter.Has(name))
                std::cout << name << " / one plane copy of a 170 x 170 level: " << reporter.Time(name) / base << "\n";
    });
}
