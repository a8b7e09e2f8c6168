// Reading an episode's tile table from the game's packed program KEEN1.EXE (unpacked in
// memory, the table found and judged), from the unpacked program and from a TILEINFO.CK1,
// against reading the same episode's graphics from its game files (tile set and sprite
// set, as the editors load them), all in one run. The demo's episode 1 is written to a
// scratch folder first. The ratios to the graphics, the baseline, are printed after the
// table.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../BenchTimes.h"
#include "DemoData.h"
#include "GameGraphicsWriter.h"
#include "SpriteSet.h"
#include "TileProperties.h"
#include "TileSet.h"

namespace {

struct Folders {
    std::string root, packed, plain, tileInfo;
};

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

const Folders& Shared() {
    static const Folders folders = [] {
        Folders f;
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-tiletable-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        f.root = pattern;
        f.packed = f.root + "/game1";  // the game's files, LZW coded as released, and the packed program
        f.plain = f.root + "/plain1";
        f.tileInfo = f.root + "/tileinfo1";
        std::map<int, QImage> sprites;
        for (const demo::SpriteBitmap& s : demo::SpriteBitmaps(1)) sprites[std::stoi(s.fileName.substr(4, 4))] = s.image;
        const GameFileSet files =
            BuildGameFiles(demo::TileSheet(1), demo::TileCount(1), sprites, demo::GameSpriteCount(1), true);
        std::string error;
        if (!WriteGameFiles(f.packed, 1, files, error)) std::abort();
        const TileTablePlace place = TileTablePlaces(1)[0];
        Write(f.packed + "/KEEN1.EXE", demo::StandInProgram(1, place, true));
        std::filesystem::create_directories(f.plain);
        Write(f.plain + "/KEEN1.EXE", demo::StandInProgram(1, place, false));
        std::filesystem::create_directories(f.tileInfo);
        Write(f.tileInfo + "/TILEINFO.CK1", EncodeTileTable(demo::TileTable(1)));
        return f;
    }();
    return folders;
}

void BM_LoadGraphicsFromGameFiles(benchmark::State& state) {
    for (auto _ : state) {
        PictureBudget budget;
        TileSet tiles;
        SpriteSet sprites;
        if (!tiles.LoadFromFolder(Shared().packed, 1, budget) || !sprites.LoadFromFolder(Shared().packed, 1, budget)) {
            state.SkipWithError("the folder did not load");
            return;
        }
        benchmark::DoNotOptimize(tiles.Tiles().constBits());
        benchmark::DoNotOptimize(sprites.Sprites(0).constBits());
    }
}

void ReadTable(benchmark::State& state, const std::string& folder) {
    for (auto _ : state) {
        TilePropertiesResult read = ReadTileProperties(folder, 1, demo::TileCount(1));
        if (!read.ok) {
            state.SkipWithError(read.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(read.table.Entries().data());
    }
}

void BM_ReadTileTablePackedProgram(benchmark::State& state) { ReadTable(state, Shared().packed); }
void BM_ReadTileTablePlainProgram(benchmark::State& state) { ReadTable(state, Shared().plain); }
void BM_ReadTileTableFile(benchmark::State& state) { ReadTable(state, Shared().tileInfo); }

BENCHMARK(BM_LoadGraphicsFromGameFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTileTablePackedProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTileTablePlainProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTileTableFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int status = RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& times) {
        const double base = times.Time("BM_LoadGraphicsFromGameFiles");
        if (base <= 0) return;
        std::printf("\nEpisode 1's tile table, time relative to loading its graphics from the game files "
                    "(the baseline; at most 0.5 for the packed program):\n");
        for (const char* name : {"BM_ReadTileTablePackedProgram", "BM_ReadTileTablePlainProgram", "BM_ReadTileTableFile"})
            if (times.Has(name)) std::printf("  %-30s %.3f\n", name, times.Time(name) / base);
    });
    std::error_code ignored;
    std::filesystem::remove_all(Shared().root, ignored);
    return status;
}
