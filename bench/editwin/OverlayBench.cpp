// A whole redraw of a 1920 x 1080 edit area at zoom 0 with View/Tile Properties on, against
// the same redraw of the level alone, measured in the same run. The level is the paint-drag
// benchmark's kind of level (random demo tiles, objects on one cell in 64); the table makes
// most tiles block on some side, one in ten deadly and one in eight an item, door or key.
#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../BenchTimes.h"
#include "EditWindowProbe.h"
#include "PictureBox.h"
#include "SpriteSet.h"
#include "TileProperties.h"
#include "TileSet.h"
#include "frmEdit.h"

namespace {

constexpr int kAreaW = 1920, kAreaH = 1080;

// Builds the table from a fixed seed, so the same count gives the same table in every run.
TileProperties BenchTable(int count) {
    std::vector<TileProperty> entries(static_cast<std::size_t>(count));
    uint32_t seed = 777;
    for (TileProperty& p : entries) {
        seed = seed * 1103515245u + 12345u;
        // Drops the lowest 8 bits, which repeat after short periods in a generator of this kind.
        const uint32_t r = seed >> 8;
        // The two cases cannot overlap, since a multiple of 10 is even and r % 8 == 1 makes r odd;
        // the else therefore takes nothing from the one in eight. For r = 41 the second applies,
        // giving kDoor1 + 2.
        if (r % 10 == 0) p.behaviour = tilebehaviour::kDeadly;
        else if (r % 8 == 1) p.behaviour = static_cast<int16_t>(tilebehaviour::kDoor1 + (r >> 4) % 20);
        // Two entries in three get edges: top is 1 to 3, so never zero, while the other three
        // sides share one bit and are all 0 or all 1.
        if ((r >> 8) % 3 != 0) {
            p.top = static_cast<uint16_t>(1 + (r >> 10) % 3);
            p.right = p.bottom = p.left = static_cast<uint16_t>((r >> 12) % 2);
        }
    }
    return TileProperties(1, std::move(entries), count);
}

// Argument: 1 with the overlay, 0 without.
void BM_EditAreaRedraw(benchmark::State& state) {
    const bool overlay = state.range(0) != 0;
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
    window->SetTileProperties(BenchTable(tiles.Count()));
    window->NewLevel(170, 170, 1, 1);
    // The fixed seed gives the runs with and without the overlay the same level, so their times
    // differ by the overlay and not by the content.
    uint32_t seed = 12345;
    // Starts at 2 and stops before 168, leaving the outer two cells on each side as NewLevel made
    // them.
    for (int16_t y = 2; y < 168; ++y)
        for (int16_t x = 2; x < 168; ++x) {
            seed = seed * 1103515245u + 12345u;
            Probe(window).LevelToSetUp().SetTile(x, y, static_cast<int16_t>((seed >> 16) % tiles.Count()));
            if ((seed >> 8) % 64 == 0) Probe(window).LevelToSetUp().SetInfo(x, y, static_cast<int16_t>(1 + (seed >> 4) % 10));
        }
    window->ShowEditor();
    // Sized from the outside in: the window gets the wanted area plus what surrounds it. The
    // events must be processed before the area's size is read, and the check below ends the run if
    // the layout gave another size, as its time would not fit the printed dimensions.
    window->resize(kAreaW + 17, kAreaH + 17 + Probe(window).picTiles()->height() + Probe(window).picTools()->height());
    QApplication::processEvents();
    PictureBox* area = Probe(window).picEdit();
    if (area->size() != QSize(kAreaW, kAreaH)) {
        state.SkipWithError("the edit area did not get its size");
        return;
    }
    Probe(window).SetZoom(0);
    Probe(window).scrEditX()->setValue(20);
    Probe(window).scrEditY()->setValue(20);
    if (overlay) Probe(window).mnuViewTileProperties()->trigger();
    // Checked for both arguments: triggering must have switched the overlay on, and a window left
    // alone must have it off.
    if (Probe(window).PropertiesShown() != overlay) {
        state.SkipWithError("the overlay was not switched");
        return;
    }
    // Handles events still pending from the zoom, scrolling and menu action here, outside the
    // timed loop.
    QApplication::processEvents();
    for (auto _ : state) {
        QImage drawn = area->Render();
        benchmark::DoNotOptimize(drawn.constBits());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The argument becomes part of the run's name, giving the "/0" and "/1" that the ratio looks
    // up below.
    benchmark::RegisterBenchmark("BM_EditAreaRedraw", BM_EditAreaRedraw)->Arg(0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_EditAreaRedraw", BM_EditAreaRedraw)->Arg(1)->Unit(benchmark::kMicrosecond);
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& reporter) {
        const std::string plain = "BM_EditAreaRedraw/0", overlaid = "BM_EditAreaRedraw/1";
        // A filter on the command line can leave out either run, and then there is no ratio to
        // print.
        if (!reporter.Has(plain) || !reporter.Has(overlaid)) return;
        char row[160];
        std::snprintf(row, sizeof row, "Redraw with tile properties / without (%dx%d, zoom 0): %.2f\n", kAreaW, kAreaH,
                      reporter.Time(overlaid) / reporter.Time(plain));
        std::cout << row;
    });
}
