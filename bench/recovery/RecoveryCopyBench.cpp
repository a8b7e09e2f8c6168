// The cost of a recovery copy of the largest level the format allows, as a ratio to
// encoding the same level with levelfile::Encode in the same run: the copy is that
// encoding plus a short header and a checksum over all of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "../BenchTimes.h"
#include "LevelFile.h"
#include "RecoveryCopy.h"

namespace {

// 182 x 180 = 32 760 cells, the most a level file holds.
constexpr int kWidth = 182, kHeight = 180;
static_assert(static_cast<std::size_t>(kWidth) * kHeight == levelfile::kMaxCells);

// A level like a real one: sky and ground in long runs, platforms, busy areas of mixed
// tiles that the run-length coding cannot shorten, objects over the info plane.
const recovery::RecoveryCopy& SampleCopy() {
    static const recovery::RecoveryCopy copy = [] {
        std::mt19937 rng(182180);
        recovery::RecoveryCopy c;
        c.fileName = "/home/someone/keen/levels/Level16.ck1";
        c.episode = 1;
        c.number = 16;
        c.writtenAt = 1700000000;
        c.fileStamp = {true, 2049, 1234567, 20000, 1699990000, 123456789};
        levelfile::LevelImage& im = c.image;
        im.width = kWidth;
        im.height = kHeight;
        im.tiles.assign(static_cast<std::size_t>(kWidth) * kHeight, 143);
        im.info.assign(im.tiles.size(), 0);
        auto at = [](int x, int y) { return static_cast<std::size_t>(y) * kWidth + x; };
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (x < 2 || y < 2 || x >= kWidth - 2 || y >= kHeight - 2) im.tiles[at(x, y)] = 144;
                else if (y > 150) im.tiles[at(x, y)] = static_cast<uint16_t>(160 + y % 3);
                else if (y % 12 == 0 && (x / 20) % 2 == 0) im.tiles[at(x, y)] = 170;
            }
        for (int area = 0; area < 14; ++area) {
            const int ax = static_cast<int>(rng() % 150) + 5, ay = static_cast<int>(rng() % 140) + 5;
            for (int y = ay; y < ay + 15 && y < kHeight - 2; ++y)
                for (int x = ax; x < ax + 25 && x < kWidth - 2; ++x)
                    im.tiles[at(x, y)] = static_cast<uint16_t>(rng() % 300);
        }
        for (int i = 0; i < 160; ++i) im.info[rng() % im.info.size()] = static_cast<uint16_t>(rng() % 12 + 1);
        im.info[at(4, 149)] = 255;
        return c;
    }();
    return copy;
}

void BM_EncodeLevel(benchmark::State& state) {
    const levelfile::LevelImage& image = SampleCopy().image;
    for (auto _ : state) {
        auto r = levelfile::Encode(image, levelfile::PlaneCoding::RunLength);
        benchmark::DoNotOptimize(r.bytes.data());
        if (!r.ok) state.SkipWithError("encode failed");
    }
}

void BM_EncodeRecoveryCopy(benchmark::State& state) {
    const recovery::RecoveryCopy& copy = SampleCopy();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto r = recovery::EncodeCopy(copy);
        benchmark::DoNotOptimize(r.bytes.data());
        if (!r.ok) state.SkipWithError("encode failed");
        bytes = r.bytes.size();
    }
    state.counters["copy_bytes"] = static_cast<double>(bytes);
}

void BM_Crc32(benchmark::State& state) {
    const std::vector<uint8_t> bytes = recovery::EncodeCopy(SampleCopy()).bytes;
    for (auto _ : state) benchmark::DoNotOptimize(recovery::Crc32(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

BENCHMARK(BM_EncodeLevel);
BENCHMARK(BM_EncodeRecoveryCopy);
BENCHMARK(BM_Crc32);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& times) {
        const double base = times.Time("BM_EncodeLevel");
        if (base <= 0) return;
        std::printf("\nA 32 760-cell level, time relative to levelfile::Encode alone (the baseline):\n");
        for (const char* name : {"BM_EncodeRecoveryCopy", "BM_Crc32"})
            if (times.Has(name)) std::printf("  %-24s %.2f\n", name, times.Time(name) / base);
    });
}
