// Loading one episode's graphics (its tile set and sprite set, as the main window does)
// from a game folder with episode 1's LZW-coded files, from the same pictures as plain
// game files, and from a folder of exported bitmaps, all measured in one run. The demo's
// episode 1 pictures are written to a scratch folder first. The ratios to the bitmap
// folder, the baseline, are printed after the table.
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../BenchTimes.h"
#include "DemoData.h"
#include "GameGraphicsWriter.h"
#include "SpriteSet.h"
#include "TileSet.h"

namespace {

struct Folders {
    std::string root, bitmaps, coded, plain;
};

const Folders& Shared() {
    static const Folders folders = [] {
        Folders f;
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-load-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        f.root = pattern;
        f.bitmaps = f.root + "/k1";
        f.coded = f.root + "/game1";
        f.plain = f.root + "/plain1";
        std::filesystem::create_directories(f.bitmaps);
        const QImage sheet = demo::TileSheet(1);
        sheet.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(f.bitmaps + "/1til0000.bmp"), "BMP");
        std::map<int, QImage> sprites;
        for (const demo::SpriteBitmap& s : demo::SpriteBitmaps(1)) {
            s.image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(f.bitmaps + "/" + s.fileName), "BMP");
            sprites[std::stoi(s.fileName.substr(4, 4))] = s.image;
        }
        std::string error;
        for (const bool coded : {true, false}) {
            const GameFileSet files =
                BuildGameFiles(sheet, demo::TileCount(1), sprites, demo::GameSpriteCount(1), coded);
            if (!WriteGameFiles(coded ? f.coded : f.plain, 1, files, error)) std::abort();
        }
        return f;
    }();
    return folders;
}

void LoadEpisode(benchmark::State& state, const std::string& folder) {
    for (auto _ : state) {
        PictureBudget budget;
        TileSet tiles;
        SpriteSet sprites;
        if (!tiles.LoadFromFolder(folder, 1, budget) || !sprites.LoadFromFolder(folder, 1, budget)) {
            state.SkipWithError("the folder did not load");
            return;
        }
        benchmark::DoNotOptimize(tiles.Tiles().constBits());
        benchmark::DoNotOptimize(sprites.Sprites(0).constBits());
    }
}

void BM_LoadFromBitmaps(benchmark::State& state) { LoadEpisode(state, Shared().bitmaps); }
void BM_LoadFromGameFilesLzw(benchmark::State& state) { LoadEpisode(state, Shared().coded); }
void BM_LoadFromGameFilesPlain(benchmark::State& state) { LoadEpisode(state, Shared().plain); }

BENCHMARK(BM_LoadFromBitmaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromGameFilesLzw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromGameFilesPlain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int status = RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& times) {
        const double base = times.Time("BM_LoadFromBitmaps");
        if (base <= 0) return;
        std::printf("\nEpisode 1's graphics, time relative to the exported bitmaps (the baseline):\n");
        for (const char* name : {"BM_LoadFromGameFilesLzw", "BM_LoadFromGameFilesPlain"})
            if (times.Has(name)) std::printf("  %-28s %.2f\n", name, times.Time(name) / base);
    });
    std::error_code ignored;
    std::filesystem::remove_all(Shared().root, ignored);
    return status;
}
