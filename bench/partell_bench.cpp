// Partell's hot paths: cutting the key of a line and splitting a whole tape
// (in the system's temp folder). The comparison with GNU split on a large
// tape is bench/partell_vs_split.sh.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "partell/fileutil.h"

namespace {

// Tape lines like those of a loan tape: a quoted field with a comma in the
// first five, the key sixth, runs of varied length.
std::vector<std::string> TapeLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(count);
    int key = 0;
    int left = 0;
    unsigned seed = 12345;
    for (int i = 1; i <= count; ++i) {
        if (left == 0) {
            ++key;
            seed = seed * 1103515245U + 12345U;
            left = 1 + static_cast<int>((seed >> 16) % 20);
        }
        --left;
        char line[160];
        std::snprintf(line, sizeof line, "L%08d,B%07d,\"North, %d\",%d.%02d,%d.%03d,P%07d,note %d", i, key,
                      i % 97, (i * 7919) % 900000, i % 100, 1 + i % 9, i % 1000, key, i % 1000);
        lines.emplace_back(line);
    }
    return lines;
}

void BM_ExtractKeyField(benchmark::State& state) {
    const auto lines = TapeLines(100000);
    std::size_t bytes = 0;
    for (const auto& l : lines) bytes += l.size();
    for (auto _ : state) {
        for (const auto& l : lines) benchmark::DoNotOptimize(ExtractKeyField(l));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ExtractKeyField);

void BM_SplitFile(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "partell_bench";
    std::filesystem::create_directories(folder);
    const std::string input = (folder / "tape.csv").string();
    std::size_t bytes = 0;
    {
        std::ofstream out(input, std::ios::binary);
        out << "loanID,borrowerID,region,balance,rate,poolKey,note\n";
        for (const auto& l : TapeLines(static_cast<int>(state.range(0)))) {
            out << l << '\n';
            bytes += l.size() + 1;
        }
    }
    for (auto _ : state) {
        if (SplitFile(input) != 0) state.SkipWithError("split failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SplitFile)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
