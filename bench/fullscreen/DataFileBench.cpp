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

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

void Record(std::vector<uint8_t>& b, int w, int h, size_t slot = 0) {
    const size_t start = b.size();
    b.push_back(uint8_t(w));
    b.push_back(uint8_t(h));
    for (int i = 0; i < w * h; ++i) b.push_back(uint8_t(i * 7));
    while (slot && b.size() < start + slot) b.push_back(0);
}

// The blocks of a complete data file (690 tiles and 18 sprites an episode), and the
// offset of its exit screen: right after the blocks, or at `size` - 3680 with a hole.
std::vector<uint8_t> Blocks() {
    std::vector<uint8_t> b(vortale::DataFile::kHeaderBytes);
    std::vector<uint32_t> offsets;
    for (int e = 0; e < 3; ++e) {
        offsets.push_back(uint32_t(b.size()));
        Put32(b, vortale::kMaxSprites);
        for (int i = 0; i < vortale::kMaxSprites; ++i) Record(b, 32, 32);
    }
    offsets.push_back(uint32_t(b.size()));
    Put32(b, 0);
    Record(b, 16, 24);
    Record(b, 200, 40);
    for (int e = 0; e < 3; ++e) {
        offsets.push_back(uint32_t(b.size()));
        Put32(b, vortale::kMaxTiles);
        for (int i = 0; i < vortale::kMaxTiles; ++i) Record(b, 16, 16, vortale::DataFile::kTileRecordBytes);
    }
    offsets.push_back(uint32_t(b.size()));
    Put32(b, 0);
    for (int g = 0; g < vortale::kGlyphs; ++g) Record(b, 8, 8, vortale::DataFile::kGlyphRecordBytes);
    for (size_t i = 0; i < offsets.size(); ++i)
        for (int k = 0; k < 4; ++k) b[4 * i + size_t(k)] = uint8_t(offsets[i] >> (8 * k));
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
