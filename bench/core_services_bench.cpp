// Speed of the core services that run once per tape cell or per loan: date
// parsing, band search, list look-ups and the tape line reader.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/file_lines.h"
#include "core/lookup_list.h"
#include "core/rounding.h"
#include "core/spectrum.h"

namespace {

// Times small helpers call by call, and the line counter over a whole file. Each benchmark
// prepares its own input before its timed loop and hands every result to DoNotOptimize, so that
// the compiler cannot drop the call. Most vary the input between calls; the list look-up repeats
// one name.
void BM_ParseDate(benchmark::State& state) {
    // The texts include a day that does not exist (2021 is no leap year) and an empty cell.
    const std::vector<std::string> texts{"2020-01-05", "1999-12-31", "2021-2-29", "", "2018-06-30 00:00"};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ParseDate(texts[i++ % texts.size()]));
}
BENCHMARK(BM_ParseDate);

void BM_DayNumberToYMD(benchmark::State& state) {
    int j = 2400000;
    for (auto _ : state) {
        int y, m, d;
        DayNumberToYMD(j++, y, m, d);
        // The sum uses all three outputs, so none can be optimised away.
        benchmark::DoNotOptimize(y + m + d);
    }
}
BENCHMARK(BM_DayNumberToYMD);

void BM_SpectrumBand(benchmark::State& state) {
    SpectrumClass s(static_cast<int>(state.range(0)));
    for (int b = 0; b < state.range(0); ++b) s.AddBand(std::to_string(b * 10), std::to_string(b + 1));
    double v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.GetBandID(v));
        // Steps through the bands and starts again past the end: with 8 bands, v reaches 22 * 3.7
        // = 81.4, is searched once more and returns to 0.
        v = v > state.range(0) * 10 ? 0 : v + 3.7;
    }
}
BENCHMARK(BM_SpectrumBand)->Arg(8)->Arg(40);

void BM_LookupValueOrDefault(benchmark::State& state) {
    ListDefinition definition;
    for (int i = 0; i < 200; ++i) {
        definition.items.emplace_back();
        definition.items.back().name = "Item" + std::to_string(i);
        definition.items.back().id = std::to_string(i);
    }
    // Every benchmark thread runs this whole function, so with four threads each searches a list
    // of its own.
    const LookupList list(definition);
    const std::string name = "Item117";
    for (auto _ : state) benchmark::DoNotOptimize(list.GetValueOrDefault(name, -1));
}
BENCHMARK(BM_LookupValueOrDefault)->Threads(1)->Threads(4);

void BM_RoundDecimals(benchmark::State& state) {
    double x = 1.2345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundDecimals(2, x));
        x += 0.001;
    }
}
BENCHMARK(BM_RoundDecimals);

void BM_CountFileLines(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "core_services_bench_tape.csv";
    {
        // The inner block closes the stream before file_size is read; otherwise buffered bytes
        // could be missing from the count.
        std::ofstream out(path, std::ios::binary);
        const std::string line(400, 'x');
        for (int i = 0; i < 100000; ++i) out << i << ',' << line << "\r\n";
    }
    const auto bytes = std::filesystem::file_size(path);
    for (auto _ : state) benchmark::DoNotOptimize(CountFileLines(path.string()));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    std::filesystem::remove(path);
}
BENCHMARK(BM_CountFileLines);

}  // namespace
