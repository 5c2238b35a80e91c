// Loading a large assumption table: from its external CSV file, line by line,
// and from its binary ".dat" cache through a memory mapping.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "config/assumptions.h"

namespace {

// Times two ways of filling a ZipTable's map from the same 200,000 lines. One benchmark loads the
// CSV file anew in each iteration. The other writes the binary cache once, before its timed loop,
// and then reads it back into a new object each time. Both take their folder from TestFiles(),
// which writes the CSV on its first call.
constexpr int kLines = 200000;

class ZipTable : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return std::string(); }
    void SetDerivedAssumptions() override {}
    // Registers the address of this object's own map, so the entry is good only as long as this
    // object lives.
    void RegisterLargeAssumptions() override { largeAssumptions_["aMapZipToHPI"] = &zipToIndex; }
    void SetCountryLargeAssumptionRow(const std::string&, const int&, const int&, const LargeAssumptionValue& value,
                                      const std::string& key1, const std::string&) override {
        zipToIndex[key1] = std::get<double>(value);
    }
    void Collect() { cachedLargeAssumptions_.insert("aMapZipToHPI"); }
    TextDoubleMap zipToIndex;
};

struct Files {
    // The process id in the folder name keeps two runs at the same time apart.
    Files() : folder(std::filesystem::temp_directory_path() / ("lumo_assumptions_bench_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / "zip.csv", std::ios::binary);
        // The last line's value is 100 + 199999 * 0.001 = 299.999, which just fits the stream's
        // default six significant digits.
        for (int i = 0; i < kLines; ++i) out << "ZIP" << i << ',' << (100.0 + i * 0.001) << "\r\n";
    }
    ~Files() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

const Files& TestFiles() {
    static const Files files;
    return files;
}

void BM_ExternalCsvTable(benchmark::State& state) {
    const Files& files = TestFiles();
    for (auto _ : state) {
        ZipTable set;
        set.LoadCellAssumption("aMapZipToHPI", 10, 0, (files.folder / "zip.csv").string());
        benchmark::DoNotOptimize(set.zipToIndex.size());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ExternalCsvTable)->Unit(benchmark::kMillisecond);

void BM_BinaryCacheTable(benchmark::State& state) {
    const Files& files = TestFiles();
    {
        // A separate object writes the cache, so the readers below start with empty maps.
        ZipTable writer;
        writer.largeAssumptionFilesPath_ = files.folder.string();
        writer.LoadCellAssumption("aMapZipToHPI", 10, 0, (files.folder / "zip.csv").string());
        writer.RegisterLargeAssumptions();
        writer.serialise();
    }
    for (auto _ : state) {
        ZipTable reader;
        reader.largeAssumptionFilesPath_ = files.folder.string();
        reader.RegisterLargeAssumptions();
        reader.Collect();
        reader.deserialise();
        benchmark::DoNotOptimize(reader.zipToIndex.size());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BinaryCacheTable)->Unit(benchmark::kMillisecond);

}  // namespace
