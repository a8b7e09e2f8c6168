// vortale's heaviest editing commands against a plain fill of the 320x200 screen,
// measured in one run: a flood fill over the largest level a file holds (32 760 cells of
// one tile), a full redraw of the view with its sprite layer, and the Level Overview of a
// 180 x 180 level. The ratios are printed after the table, and the overview's time as a
// share of a frame at 60 frames a second.
#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "../BenchTimes.h"
#include "Editor.h"
#include "LevelData.h"
#include "Overview.h"
#include "Program.h"
#include "ScriptedPlatform.h"

namespace {

using vortale::Picture;

Picture Square(int w, int h, uint8_t seed, bool holes) {
    Picture p;
    p.width = uint8_t(w);
    p.height = uint8_t(h);
    p.pixels.resize(size_t(w) * h);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        const bool hole = holes && (i % 5 == 0);
        p.pixels[i] = hole ? vortale::kTransparent : uint8_t((seed + i * 3) % 250);
    }
    return p;
}

// A program with an episode's worth of pictures and no data file: nothing here reads one.
struct Editor {
    vortale::ScriptedPlatform platform;
    std::ostringstream errors;
    vortale::Program program{platform, {}, errors};

    Editor() {
        vortale::ProgramState& s = program.State();
        s.tileCount = 611;
        for (int n = 0; n < 611; ++n) s.tiles[size_t(n)] = Square(16, 16, uint8_t(n), false);
        s.spriteCount = 18;
        for (int k = 0; k < 18; ++k) s.sprites[size_t(k)] = Square(16 + 8 * (k % 3), 16 + 8 * (k % 2), uint8_t(k), true);
        s.startMarker = Square(16, 24, 200, true);
        for (int g = 0; g < 128; ++g) program.Text().Font()[size_t(g)] = Square(8, 8, uint8_t(g), false);
    }
};

void BM_ScreenFill(benchmark::State& state) {
    vortale::Screen screen;
    uint8_t colour = 1;
    for (auto _ : state) {
        screen.Fill(0, 0, vortale::Screen::kWidth - 1, vortale::Screen::kHeight - 1, colour);
        colour ^= 1;
        benchmark::DoNotOptimize(screen.Pixels().data());
        benchmark::ClobberMemory();
    }
}

// The whole level is one region of tile 4; every run fills it with tile 8 as the "f" key
// does, in one step of the history, which is then undone outside the timing (so that the
// history stays as short as in an editing session, not at its bound).
void BM_FloodFillLargestLevel(benchmark::State& state) {
    Editor editor;
    vortale::CreateLevel(editor.program, 180, 182);
    LevelDocument& document = editor.program.State().document;
    vortale::ResetEditingPosition(editor.program.State());
    document.BeginStep("Fill");
    for (int y = 0; y < 182; ++y)
        for (int x = 0; x < 180; ++x) document.SetTile(x, y, 4);
    document.EndStep();
    for (auto _ : state) {
        document.BeginStep("f");
        vortale::FloodFill(editor.program, 90, 90, 8);
        document.EndStep();
        benchmark::DoNotOptimize(document.CurrentLevel().TilePlane().data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        document.Undo();
        state.ResumeTiming();
    }
    state.SetLabel("180 x 182 = 32760 cells");
}

// Every view cell a different tile; a sprite on every third cell, the start marker on one,
// and a few values without a picture, which show as numbers.
void BM_RedrawViewWithSprites(benchmark::State& state) {
    Editor editor;
    vortale::CreateLevel(editor.program, 40, 30);
    vortale::ProgramState& s = editor.program.State();
    vortale::ResetEditingPosition(s);
    LevelDocument& document = s.document;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            document.SetTile(x, y, int16_t((x * 7 + y * 13) % 611));
            if ((x + y) % 3 == 0) document.SetInfo(x, y, int16_t(1 + (x + 2 * y) % 18));
        }
    document.SetInfo(4, 4, 255);
    document.SetInfo(6, 4, 300);
    document.SetInfo(8, 4, -2);
    for (auto _ : state) {
        vortale::RedrawView(editor.program, -1, -1);
        benchmark::DoNotOptimize(editor.program.GetScreen().Pixels().data());
        benchmark::ClobberMemory();
    }
}

// The Level Overview of a 180 x 180 level (one pixel a cell): every cell a different tile
// of the 611, a sprite on every seventh cell and the start. "Warm": the tiles' blocks made
// by an earlier drawing, as every drawing after the first of an overview finds them (each
// key that moves the frame draws it all again). "First": each run makes the blocks anew,
// as opening the overview does.
void FillOverviewLevel(Editor& editor) {
    vortale::CreateLevel(editor.program, 180, 180);
    vortale::ProgramState& s = editor.program.State();
    vortale::ResetEditingPosition(s);
    LevelDocument& document = s.document;
    document.BeginStep("Fill");
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 180; ++x) {
            document.SetTile(x, y, int16_t((x * 7 + y * 13) % 611));
            if ((x + y * 180) % 7 == 0) document.SetInfo(x, y, int16_t(1 + (x + y) % 18));
        }
    document.SetInfo(90, 90, 255);
    document.EndStep();
    s.viewX = 80;
    s.viewY = 85;
}

void BM_OverviewLargestLevelWarm(benchmark::State& state) {
    Editor editor;
    FillOverviewLevel(editor);
    vortale::Screen& screen = editor.program.GetScreen();
    const vortale::OverviewLayout layout = vortale::LayOutOverview(180, 180);
    vortale::OverviewBlocks blocks(editor.program.State(), screen.Palette(), layout.cell);
    vortale::DrawOverview(screen, editor.program.State(), blocks, layout, 80, 85);
    for (auto _ : state) {
        vortale::DrawOverview(screen, editor.program.State(), blocks, layout, 80, 85);
        benchmark::DoNotOptimize(screen.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("180 x 180 = 32400 cells");
}

void BM_OverviewLargestLevelFirst(benchmark::State& state) {
    Editor editor;
    FillOverviewLevel(editor);
    vortale::Screen& screen = editor.program.GetScreen();
    const vortale::OverviewLayout layout = vortale::LayOutOverview(180, 180);
    for (auto _ : state) {
        vortale::OverviewBlocks blocks(editor.program.State(), screen.Palette(), layout.cell);
        vortale::DrawOverview(screen, editor.program.State(), blocks, layout, 80, 85);
        benchmark::DoNotOptimize(screen.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("blocks made anew");
}

BENCHMARK(BM_ScreenFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverviewLargestLevelWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverviewLargestLevelFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodFillLargestLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawViewWithSprites)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& reporter) {
        if (reporter.Has("BM_ScreenFill"))
            for (const char* name : {"BM_FloodFillLargestLevel", "BM_RedrawViewWithSprites", "BM_OverviewLargestLevelWarm",
                                     "BM_OverviewLargestLevelFirst"})
                if (reporter.Has(name))
                    std::cout << name << " / screen fill: " << reporter.Time(name) / reporter.Time("BM_ScreenFill") << "\n";
        // A frame of the screen at 60 frames a second, in the benchmarks' microseconds.
        constexpr double kFrame = 1e6 / 60;
        for (const char* name : {"BM_OverviewLargestLevelWarm", "BM_OverviewLargestLevelFirst"})
            if (reporter.Has(name))
                std::cout << name << ": " << reporter.Time(name) << " us, " << 100 * reporter.Time(name) / kFrame
                          << " % of a frame (1/60 s)\n";
    });
}
