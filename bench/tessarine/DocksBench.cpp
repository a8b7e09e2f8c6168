// One gesture (a click that paints a cell) in an edit window of the main window on a
// 170 x 170 level, with the Tiles, Sprites and Minimap docks shown, against the same
// gesture with them hidden, measured in the same run on the offscreen platform. Each
// iteration also runs the events the gesture left (the docks draw once it is done). The
// row printed after the table is what the docks add to a gesture.
#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../BenchTimes.h"
#include "EditWindowProbe.h"
#include "Level.h"
#include "PictureBox.h"
#include "Utils.h"
#include "WorkbenchDocks.h"
#include "frmEdit.h"
#include "frmMain.h"

namespace {

namespace fs = std::filesystem;

// Settings naming the demo graphics, a level and the XDG folders, all in a scratch folder.
struct Scratch {
    std::string root, level;
    Scratch() {
        char name[] = "/tmp/bench_docks_XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        root = name;
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
        std::ofstream ini(root + "/Tessarine.ini");
        ini << "[Paths]\n";
        for (int e = 1; e <= 3; ++e) ini << "Keen " << e << "=" << KEEN_DEMO_DIR << "/k" << e << "\n";
        ini.close();
        SetSettingsFileOverride(root + "/Tessarine.ini");
        Level made;
        made.Create(170, 170, 1, 1);
        uint32_t seed = 12345;
        for (int16_t y = 2; y < 168; ++y)
            for (int16_t x = 2; x < 168; ++x) {
                seed = seed * 1103515245u + 12345u;
                made.SetTile(x, y, static_cast<int16_t>(9 + (seed >> 16) % 100));
                if ((seed >> 8) % 64 == 0) made.SetInfo(x, y, static_cast<int16_t>(1 + (seed >> 4) % 10));
            }
        level = root + "/Level01.ck1";
        if (!made.Save(level)) std::abort();
    }
    ~Scratch() {
        SetSettingsFileOverride("");
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// Argument: 1 with the docks shown, 0 with them hidden.
void BM_Gesture(benchmark::State& state) {
    const Scratch scratch;
    frmMain main;
    if (!main.MDIForm_Load()) {
        state.SkipWithError("the main window did not start");
        return;
    }
    main.resize(1600, 1000);
    main.show();
    if (!main.OpenLevelFile(QString::fromStdString(scratch.level))) {
        state.SkipWithError("the level did not open");
        return;
    }
    WorkbenchDocks& docks = main.Docks();
    for (QDockWidget* dock : {docks.tilesDock, docks.spritesDock, docks.minimapDock}) dock->setVisible(state.range(0) != 0);
    frmEdit* edit = docks.Followed();
    QApplication::processEvents();
    PictureBox* area = Probe(edit).picEdit();
    // Tiles 7 (left button) and 8 (right) by turns on a row of cells, so that every click
    // changes its cell and no choice changes.
    edit->SetSelectedTile(0, 7);
    edit->SetSelectedTile(1, 8);
    QApplication::processEvents();
    long k = 0;
    for (auto _ : state) {
        const Qt::MouseButton button = (k / 20) % 2 ? Qt::RightButton : Qt::LeftButton;
        const QPointF at((k % 20) * 16 + 8, 8 * 16 + 8);
        QMouseEvent press(QEvent::MouseButtonPress, at, area->mapToGlobal(at), button, button, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, area->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(area, &press);
        QApplication::sendEvent(area, &release);
        QApplication::processEvents();
        ++k;
    }
    if (Probe(edit).CurrentLevel().Tile(0, 8) != 7 && Probe(edit).CurrentLevel().Tile(0, 8) != 8)
        state.SkipWithError("the clicks painted nothing");
    // Closed without its question: the level counts as saved.
    for (QMdiSubWindow* sub : main.mdiArea->subWindowList()) delete sub;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_Gesture/docks_hidden", BM_Gesture)->Arg(0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Gesture/docks_shown", BM_Gesture)->Arg(1)->Unit(benchmark::kMicrosecond);
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& reporter) {
        const double hidden = reporter.Time("BM_Gesture/docks_hidden/0");
        const double shown = reporter.Time("BM_Gesture/docks_shown/1");
        if (hidden > 0 && shown > 0)
            std::printf("a gesture with the three docks shown costs %.2f times the gesture with them hidden\n",
                        shown / hidden);
    });
}
