// The cost of a recovery copy of the largest level the format allows, as a ratio to
// encoding the same level with levelfile::Encode in the same run: the copy is that
// encoding plus a short header and a checksum over all of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "../BenchLevels.h"
#include "../BenchTimes.h"
#include "LevelFile.h"
#include "RecoveryCopy.h"

namespace {

// 182 x 180 = 32 760 cells, the most a level file holds.
constexpr int kWidth = 182, kHeight = 180;
static_assert(static_cast<std::size_t>(kWidth) * kHeight == levelfile::kMaxCells);

const recovery::RecoveryCopy& SampleCopy() {
    static const recovery::RecoveryCopy copy = [] {
        recovery::RecoveryCopy c;
        c.fileName = "/home/someone/keen/levels/Level16.ck1";
        c.episode = 1;
        c.number = 16;
        c.writtenAt = 1700000000;
        c.fileStamp = {true, 2049, 1234567, 20000, 1699990000, 123456789};
        c.image = RealisticLevel(kWidth, kHeight, 182180);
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
