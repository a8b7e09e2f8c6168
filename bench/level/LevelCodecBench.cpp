// Speed of the level file codec on a full-size 170 x 170 level, measured beside a plain
// memcpy of the same image size in the same run, so the figures read as ratios.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../BenchLevels.h"
#include "LevelFile.h"

namespace {

using levelfile::LevelImage;
using levelfile::PlaneCoding;

constexpr int kSide = 170;

// Image bytes the decoder produces and the encoder consumes: header and both padded planes.
constexpr std::size_t kImageBytes = 32 + 4 * levelfile::PlaneWords(kSide * kSide);

const LevelImage& SampleLevel() {
    static const LevelImage image = RealisticLevel(kSide, kSide, 170170);
    return image;
}

std::vector<uint8_t> Encoded(PlaneCoding coding) { return levelfile::Encode(SampleLevel(), coding).bytes; }

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> from(kImageBytes, 0x5A), to(kImageBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kImageBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageBytes));
}

void BM_Decode(benchmark::State& state, PlaneCoding coding) {
    const std::vector<uint8_t> file = Encoded(coding);
    for (auto _ : state) {
        auto r = levelfile::Decode(file);
        benchmark::DoNotOptimize(r.image.tiles.data());
        if (!r.ok || !r.complete) state.SkipWithError("decode failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageBytes));
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_Encode(benchmark::State& state, PlaneCoding coding) {
    const LevelImage& image = SampleLevel();
    for (auto _ : state) {
        auto r = levelfile::Encode(image, coding);
        benchmark::DoNotOptimize(r.bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageBytes));
}

BENCHMARK(BM_Memcpy);
BENCHMARK_CAPTURE(BM_Decode, run_length, PlaneCoding::RunLength);
BENCHMARK_CAPTURE(BM_Decode, literal, PlaneCoding::Literal);
BENCHMARK_CAPTURE(BM_Encode, run_length, PlaneCoding::RunLength);
BENCHMARK_CAPTURE(BM_Encode, literal, PlaneCoding::Literal);

}  // namespace

BENCHMARK_MAIN();
