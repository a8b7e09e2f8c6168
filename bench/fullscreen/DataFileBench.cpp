// What start-up reads from vortale.dat (font, one episode's tiles and sprites, the
// markers, the exit screen) from a small file, and from the same blocks in a file of
// 1 GiB (a sparse gap before its exit screen). The reader reads only the blocks, so the
// large file must cost about what the small one does; the ratio is printed after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "../BenchTimes.h"
#include "DataFile.h"
#include "DataFileWriter.h"

namespace {

vortale::Picture Numbered(int w, int h) {
    vortale::Picture p = vortale::Picture::Filled(w, h, 0);
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = uint8_t(i * 7);
    return p;
}

// The blocks of a complete data file (690 tiles and 18 sprites an episode), without its
// exit screen, which goes right after the blocks or at `size` - 3680 with a hole.
std::vector<uint8_t> Blocks() {
    vortale::DataFileContents c;
    for (int e = 0; e < 3; ++e) {
        c.sprites[size_t(e)].assign(vortale::kMaxSprites, Numbered(32, 32));
        c.tiles[size_t(e)].assign(vortale::kMaxTiles, Numbered(16, 16));
    }
    c.startMarker = Numbered(16, 24);
    c.title = Numbered(200, 40);
    c.font.fill(Numbered(8, 8));
    std::vector<uint8_t> b = vortale::AssembleDataFile(c);
    b.resize(b.size() - vortale::kExitScreenBytes);
    return b;
}

struct Files {
    std::string folder, small, large;
    Files() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-datafile-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        small = folder + "/small.dat";
        large = folder + "/large.dat";
        const std::vector<uint8_t> blocks = Blocks();
        const std::vector<uint8_t> screen(vortale::kExitScreenBytes, 0x41);
        Write(small, blocks, screen, blocks.size());
        Write(large, blocks, screen, (uint64_t{1} << 30) - screen.size());
    }
    ~Files() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static void Write(const std::string& path, const std::vector<uint8_t>& blocks, const std::vector<uint8_t>& screen,
                      uint64_t screenAt) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::pwrite(fd, blocks.data(), blocks.size(), 0) != ssize_t(blocks.size()) ||
            ::pwrite(fd, screen.data(), screen.size(), off_t(screenAt)) != ssize_t(screen.size()))
            std::abort();
        ::close(fd);
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

void StartUpReads(benchmark::State& state, const std::string& path) {
    auto font = std::make_unique<std::array<vortale::Picture, vortale::kGlyphs>>();
    auto tiles = std::make_unique<std::array<vortale::Picture, vortale::kMaxTiles>>();
    auto sprites = std::make_unique<std::array<vortale::Picture, vortale::kMaxSprites>>();
    for (auto _ : state) {
        const vortale::DataFile data(path);
        int32_t count = 0;
        vortale::Picture marker, title;
        data.ReadFont(*font);
        data.ReadTiles(1, *tiles, count);
        data.ReadSprites(1, *sprites, count);
        data.ReadMarkers(marker, title);
        const auto screen = data.ReadExitScreen();
        if (screen.empty() || (*tiles)[vortale::kMaxTiles - 1].Empty()) state.SkipWithError("the file did not read");
        benchmark::DoNotOptimize(screen.data());
    }
}

void BM_StartUpReadsSmallFile(benchmark::State& state) { StartUpReads(state, TheFiles().small); }
void BM_StartUpReadsOneGibFile(benchmark::State& state) { StartUpReads(state, TheFiles().large); }
BENCHMARK(BM_StartUpReadsSmallFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUpReadsOneGibFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& times) {
        const double small = times.Time("BM_StartUpReadsSmallFile"), large = times.Time("BM_StartUpReadsOneGibFile");
        if (small > 0 && large > 0) std::printf("1 GiB file / small file: %.2f\n", large / small);
    });
}
