// Reading the XML of a Tiled map: a start tag of many attributes beside the same number of
// attributes spread one to an element, measured in the same run, so the figure reads as a
// ratio. A map from outside may hold either; neither may take much longer than the other.
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

#include "../BenchTimes.h"
#include "TiledXml.h"

namespace {

constexpr int kAttributes = 100000;

// "<m><e a0=''/><e a1=''/>...</m>"
std::string SpreadOut() {
    std::string text = "<m>";
    for (int i = 0; i < kAttributes; ++i) text += "<e a" + std::to_string(i) + "=''/>";
    return text + "</m>";
}

// "<m a0='' a1='' .../>"
std::string OneTag() {
    std::string text = "<m";
    for (int i = 0; i < kAttributes; ++i) text += " a" + std::to_string(i) + "=''";
    return text + "/>";
}

void Parse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        tiledmap::xml::Element root;
        std::string why;
        if (!tiledmap::xml::Parse(text, root, why)) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(root.attributes.data());
    }
}

void BM_AttributesOneToAnElement(benchmark::State& state) { Parse(state, SpreadOut()); }
BENCHMARK(BM_AttributesOneToAnElement);
void BM_AttributesInOneTag(benchmark::State& state) { Parse(state, OneTag()); }
BENCHMARK(BM_AttributesInOneTag);

void PrintRatios(const TimesReporter& t, std::ostream& out) {
    const std::string base = "BM_AttributesOneToAnElement", run = "BM_AttributesInOneTag";
    if (t.Has(run) && t.Has(base) && t.Time(base) > 0)
        out << "100 000 attributes in one tag, as a multiple of the time for them one to an element: "
            << t.Time(run) / t.Time(base) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& times) { PrintRatios(times, std::cout); });
}
