// Speed and memory of the edit history, measured beside a plain copy of both planes of the
// same level in the same run, so the figures read as ratios to that copy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>
#include <vector>

#include "../BenchTimes.h"
#include "EditHistory.h"
#include "Level.h"
#include "LevelDocument.h"

namespace {

// 182 x 180 = 32 760 cells, the most a level file can hold.
constexpr int16_t kWidth = 182, kHeight = 180;
constexpr std::size_t kCells = static_cast<std::size_t>(kWidth) * kHeight;

Level SampleLevel() {
    Level level;
    level.Create(kWidth, kHeight, 1, 1);
    return level;
}

// Copies both planes of the level: what keeping a whole copy per step would cost.
void BM_CopyBothPlanes(benchmark::State& state) {
    const Level level = SampleLevel();
    std::vector<int16_t> tiles(kCells), info(kCells);
    for (auto _ : state) {
        tiles = level.TilePlane();
        info = level.InfoPlane();
        benchmark::DoNotOptimize(tiles.data());
        benchmark::DoNotOptimize(info.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(2 * kCells * sizeof(int16_t));
}
BENCHMARK(BM_CopyBothPlanes);

// One step that changed every cell, as a fill of the whole level does.
void RecordFill(EditHistory& history, EditTarget& target, int16_t tile) {
    history.BeginStep("Fill");
    const EditTarget::Cells cells = target.Planes();
    for (std::size_t i = 0; i < cells.tiles.size(); ++i) {
        history.NoteCell(i, cells.tiles[i], cells.info[i]);
        cells.tiles[i] = tile;
    }
    history.EndStep(target);
}

// The level both editors edit, seen by the history.
struct LevelForm {
    Level level = SampleLevel();
    LevelTarget target{level};
};

// Undo, then redo, of a fill of the whole level.
void BM_UndoRedoFill(benchmark::State& state) {
    LevelForm form;
    EditHistory history;
    RecordFill(history, form.target, 200);
    for (auto _ : state) {
        history.Undo(form.target);
        history.Redo(form.target);
        benchmark::ClobberMemory();
    }
    state.counters["history_bytes"] = static_cast<double>(history.Bytes());
}
BENCHMARK(BM_UndoRedoFill);

// Recording the fill itself: the notes, and reading the new values at the step's end.
void BM_RecordFill(benchmark::State& state) {
    LevelForm form;
    EditHistory history;
    int16_t tile = 0;
    for (auto _ : state) RecordFill(history, form.target, ++tile % 2 ? 200 : 201);
}
BENCHMARK(BM_RecordFill);

// 10 000 single-cell steps, then undoing all of them; each iteration starts a new history.
void BM_TenThousandCellSteps(benchmark::State& state) {
    LevelForm form;
    std::size_t bytes = 0;
    for (auto _ : state) {
        EditHistory history;
        for (std::size_t step = 0; step < 10000; ++step) {
            const std::size_t i = step * 7 % kCells;
            const EditTarget::Cells cells = form.target.Planes();
            history.BeginStep("Paint");
            history.NoteCell(i, cells.tiles[i], cells.info[i]);
            cells.tiles[i] = static_cast<int16_t>(cells.tiles[i] + 1);
            history.EndStep(form.target);
        }
        bytes = history.Bytes();
        while (history.Undo(form.target)) {
        }
        benchmark::ClobberMemory();
    }
    state.counters["history_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TenThousandCellSteps);

// A fill of the whole level with one value through the document, in one step, as the
// editors' fill writes it cell by cell; then undone, so each iteration starts alike.
void FillThroughDocument(benchmark::State& state, int16_t value) {
    LevelDocument document;
    document.New(kWidth, kHeight, 1, 1);
    for (auto _ : state) {
        document.BeginStep("Fill");
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) document.SetInfo(x, y, value);
        document.EndStep();
        document.Undo();
        benchmark::ClobberMemory();
    }
}

// With an object's value, and with the player's start: a level keeps one start, so each
// cell of the second moves it from the cell before.
void BM_DocumentFillObject(benchmark::State& state) { FillThroughDocument(state, 1); }
BENCHMARK(BM_DocumentFillObject);
void BM_DocumentFillStart(benchmark::State& state) { FillThroughDocument(state, 255); }
BENCHMARK(BM_DocumentFillStart);

void PrintRatios(const TimesReporter& t, std::ostream& out) {
    auto ratio = [&](const char* what, const std::string& run) {
        const std::string base = "BM_CopyBothPlanes";
        if (t.Has(run) && t.Has(base) && t.Time(base) > 0) out << what << ": " << t.Time(run) / t.Time(base) << "\n";
    };
    out << "Times as multiples of one copy of both planes of the level:\n";
    ratio("Undo and redo of a whole-level fill", "BM_UndoRedoFill");
    ratio("Recording a whole-level fill", "BM_RecordFill");
    ratio("10 000 one-cell steps and undoing them all", "BM_TenThousandCellSteps");
    ratio("A whole-level fill with an object through the document, and its undo", "BM_DocumentFillObject");
    ratio("The same fill with the player's start", "BM_DocumentFillStart");
}

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& times) { PrintRatios(times, std::cout); });
}
