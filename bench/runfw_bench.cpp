// The run driver's own costs: indexing a tape by borrower key and cutting it
// into chunks, and a parallel loop whose groups add to a pool figure.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/data_manager.h"
#include "core/parallel_groups.h"

namespace {

std::string TapeOf(int lines) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("runfw_bench_" + std::to_string(::getpid()) + "_" + std::to_string(lines) + ".csv");
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path);
        for (int i = 0; i < lines; ++i)
            out << i << ",L" << i << ",B" << (i * 7919) % (lines / 2 + 1) << ",P" << i % 1000
                << ",123456.78,2015-06-30,North,\"Some, quoted text\",0.85,1,2,3,4,5,6,7,8,9\n";
    }
    return path.string();
}

void IndexTape(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string tape = TapeOf(lines);
    for (auto _ : state) {
        DataManager manager(5000);
        manager.IndexRezaDedi(2, 5000, 0, tape, "", "", "ALL");
        benchmark::DoNotOptimize(manager.ChunkCount());
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(tape)));
}
BENCHMARK(IndexTape)->Arg(100000)->Unit(benchmark::kMillisecond);

// The index pass with and without the tape's digest that the binary loan
// cache's record holds (argument 1 and 0). The tape is LUMO_BENCH_TAPE with
// its borrower key in column LUMO_BENCH_KEY_COLUMN, for example the UK
// example's of a million loans:
//   python3 examples/uk/generate_tape.py 1000000 /tmp/uk.csv
//   LUMO_BENCH_TAPE=/tmp/uk.csv LUMO_BENCH_KEY_COLUMN=3 build/bench/runfw_bench --benchmark_filter=IndexPass
// and without them the synthetic tape of a million lines above.
void IndexPassWithDigest(benchmark::State& state) {
    const char* given = std::getenv("LUMO_BENCH_TAPE");
    const char* column = std::getenv("LUMO_BENCH_KEY_COLUMN");
    const std::string tape = given ? given : TapeOf(1000000);
    const int keyColumn = column ? std::atoi(column) : 2;
    const bool digest = state.range(0) != 0;
    for (auto _ : state) {
        DataManager manager(50000);
        manager.IndexRezaDedi(keyColumn, 50000, 0, tape, "", "", "ALL", digest);
        benchmark::DoNotOptimize(manager.TapeDigest());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(tape)));
}
BENCHMARK(IndexPassWithDigest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void OrderedSumInParallelLoop(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double total = 0.0;
        parallel_groups::ForEachGroup(groups, [&](int i) {
            for (int k = 0; k < 4; ++k) OrderedPoolSum::Add(total, i * 0.25 + k);
        });
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * groups);
}
BENCHMARK(OrderedSumInParallelLoop)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
