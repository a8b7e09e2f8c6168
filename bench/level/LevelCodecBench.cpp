// Speed of the level file codec on a full-size 170 x 170 level, measured beside a plain
// memcpy of the same image size in the same run, so the figures read as ratios.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "LevelFile.h"

namespace {

using levelfile::LevelImage;
using levelfile::PlaneCoding;

constexpr int kSide = 170;

// Image bytes the decoder produces and the encoder consumes: header and both padded planes.
constexpr std::size_t kImageBytes = 32 + 4 * levelfile::PlaneWords(kSide * kSide);

// A level that looks like a real one: open sky and solid ground in long runs, platforms and
// ledges, a few busy areas of mixed tiles, and objects scattered over the info plane.
const LevelImage& SampleLevel() {
    static const LevelImage image = [] {
        std::mt19937 rng(170170);
        LevelImage im;
        im.width = kSide;
        im.height = kSide;
        im.tiles.assign(kSide * kSide, 143);
        im.info.assign(kSide * kSide, 0);
        auto at = [](int x, int y) { return static_cast<std::size_t>(y) * kSide + x; };
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                if (x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2) im.tiles[at(x, y)] = 144;
                else if (y > 140) im.tiles[at(x, y)] = 160 + (y % 3);           // ground strata
                else if (y % 12 == 0 && (x / 20) % 2 == 0) im.tiles[at(x, y)] = 170;  // platforms
            }
        // Busy areas: machinery, decorations, caves.
        for (int area = 0; area < 12; ++area) {
            const int ax = static_cast<int>(rng() % 140) + 5, ay = static_cast<int>(rng() % 130) + 5;
            for (int y = ay; y < ay + 15 && y < kSide - 2; ++y)
                for (int x = ax; x < ax + 25 && x < kSide - 2; ++x)
                    im.tiles[at(x, y)] = static_cast<uint16_t>(rng() % 300);
        }
        for (int i = 0; i < 150; ++i) im.info[rng() % im.info.size()] = static_cast<uint16_t>(rng() % 12 + 1);
        im.info[at(4, 139)] = 255;
        return im;
    }();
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
