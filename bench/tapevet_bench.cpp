// Full Tapevet validation of a generated tape: 1,000,000 rows of 30 fields
// (texts, integers, decimals, dates, a list and a boolean) with mandatory,
// unique, bound, list and comparison rules, a business rule and two
// transformation rules. Reports rows per second.
//
//   BM_ValidateTape/threads:N   one validation on N threads
//   BM_ThreadRatio              five validations on 1 thread and five on 8,
//                               taking turns; the medians in rows per second
//                               and their ratio (8 threads over 1)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/parallel_groups.h"
#include "tapevet/configuration.h"
#include "tapevet/data_pass.h"
#include "tapevet/result_document.h"
#include "tapevet/run_settings.h"

namespace {

namespace fs = std::filesystem;

// Sizes the tape in WriteTape and is the numerator of the rows-per-second figures in both
// benchmarks, so changing it here keeps them in step.
constexpr int kRows = 1000000;

// Uses the code as the name too. A LIST field points at lstType, the one list WriteConfig defines,
// and `extra` goes in unescaped after the Datatype, so it must already be well-formed XML.
std::string Field(const std::string& code, const std::string& type, const std::string& extra = "") {
    return "<Field><Code>" + code + "</Code><Name>" + code + "</Name>" +
           (type == "LIST" ? "<ListCode>lstType</ListCode>" : "") + "<Datatype>" + type + "</Datatype>" + extra +
           "</Field>\n";
}

// The fields stand in the order of the tape's columns, which has no header line: eight named ones,
// then f8 to f29, thirty in all. A field added or moved here needs the same change in WriteTape.
void WriteConfig(const fs::path& path) {
    std::string fields;
    fields += Field("loanID", "TEXT", "<ValidationError><IsMandatory>TRUE</IsMandatory><IsUnique>TRUE</IsUnique></ValidationError>");
    fields += Field("balance", "DECIMAL",
                    "<Transformation><RuleDecimalNull>true</RuleDecimalNull></Transformation>"
                    "<ValidationError><MinExclusive>0</MinExclusive></ValidationError>");
    fields += Field("origDate", "DATE", "<Transformation><RuleDateDefaultNull>true</RuleDateDefaultNull></Transformation>");
    fields += Field("maturity", "DATE",
                    "<ValidationError><IsLessEqualThan><FieldName>origDate</FieldName></IsLessEqualThan></ValidationError>");
    fields += Field("ltv", "DECIMAL", "<ValidationWarning><MaxInclusive>1.5</MaxInclusive></ValidationWarning>");
    // WriteTape writes r % 360 as the term, so one row in 360 holds 0, which is below this
    // minimum.
    fields += Field("term", "INTEGER", "<ValidationWarning><MinInclusive>1</MinInclusive></ValidationWarning>");
    fields += Field("type", "LIST", "<ValidationError><IsMandatory>TRUE</IsMandatory></ValidationError>");
    fields += Field("flag", "BOOLEAN");
    // Starts at 8 because eight named fields come before. The type follows i % 4, as the switch in
    // WriteTape does: f8 is TEXT, f9 INTEGER, f10 DECIMAL, f11 DATE.
    for (int i = 8; i < 30; ++i) {
        const char* types[] = {"TEXT", "INTEGER", "DECIMAL", "DATE"};
        fields += Field("f" + std::to_string(i), types[i % 4]);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadConfiguration opens it.
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<Config>\n<General/>\n"
                           "<Lists><List><Code>lstType</Code><Items><Item><Name>House</Name><ID>1</ID></Item>"
                           "<Item><Name>Flat</Name><ID>2</ID></Item></Items></List></Lists>\n"
                           "<FieldsAndBaseValidation>\n"
                        << fields
                        << "</FieldsAndBaseValidation>\n<AutoLists><FieldRef><Code>type</Code></FieldRef></AutoLists>\n"
                           "<BusinessValidationWarnings><Rule><Code>BRFieldsMissing</Code><Fields><FieldRef>ltv</FieldRef>"
                           "<FieldRef>term</FieldRef></Fields><ValueParameters><Parameter><Code>MaxMissing</Code>"
                           "<Datatype>INTEGER</Datatype><Value>1</Value></Parameter></ValueParameters></Rule>"
                           "</BusinessValidationWarnings>\n</Config>\n";
}

// Each cell is worked out from the row and column numbers alone, so every run of the benchmark
// validates the same tape.
void WriteTape(const fs::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::string line;
    for (int r = 0; r < kRows; ++r) {
        // Row 10 begins "L10,1010.25,2015-02-15,2045-06-30,0.60,10,House,N". The month is 1 + r %
        // 9, at most 9, so the fixed "0" before it always gives two digits.
        line = "L" + std::to_string(r) + "," + std::to_string(1000 + r % 9000) + ".25,2015-0" +
               std::to_string(1 + r % 9) + "-15,2045-06-30,0." + std::to_string(50 + r % 50) + "," +
               std::to_string(r % 360) + "," + (r % 3 ? "House" : "Flat") + "," + (r % 2 ? "Y" : "N");
        // Every piece brings its own leading comma, since the named cells above end without one.
        for (int i = 8; i < 30; ++i) {
            switch (i % 4) {
                case 0: line += ",text" + std::to_string(i); break;
                case 1: line += "," + std::to_string(r % 1000 + i); break;
                case 2: line += "," + std::to_string(i) + ".5"; break;
                // Month and day are written without padding: f11 gets 2020-1-12 and f27 gets
                // 2020-1-28.
                default: line += ",2020-1-" + std::to_string(1 + i % 28); break;
            }
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
}

// The configuration and tape, written once for all benchmarks of the run.
const fs::path& Folder() {
    // A static local is initialised on the first call only, so the million rows are written once
    // however many benchmarks ask for the folder.
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / "tapevet_bench";
        fs::create_directories(d);
        WriteConfig(d / "config.xml");
        WriteTape(d / "tape.csv");
        return d;
    }();
    return dir;
}

// One validation as Tapevet runs it: configuration, data pass, result document.
void Validate() {
    const fs::path& dir = Folder();
    // Comes before the load so that a repeated validation does not start from the settings of the
    // one before it.
    Settings().Reset();
    LoadConfiguration((dir / "config.xml").string());
    std::uint32_t rows = 0;
    std::uint64_t bytes = 0;
    // The data pass is handed both counters, which start at 0, and the result document is written
    // from them afterwards, so the two calls cannot change places.
    RunDataPass((dir / "tape.csv").string(), (dir / "tapeNorm.csv").string(), "", rows, bytes);
    WriteResultDocument(rows, bytes, (dir / "result.xml").string());
    benchmark::DoNotOptimize(bytes);
}

// Sets the thread count before the clock starts, then times the whole of Validate, including the
// configuration load and the result document. The count stays set on return, so the benchmarks put
// it back to 0 themselves.
double SecondsOfValidation(int threads) {
    parallel_groups::SetThreadCount(threads);
    const auto start = std::chrono::steady_clock::now();
    Validate();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ValidateTape(benchmark::State& state) {
    // Writes the configuration and tape now; otherwise the first timed validation would pay for
    // generating them.
    Folder();
    for (auto _ : state) state.SetIterationTime(SecondsOfValidation(static_cast<int>(state.range(0))));
    parallel_groups::SetThreadCount(0);
    // The library multiplies this value by the iterations and divides by the manual time: one
    // iteration of 4 s reports 250,000 rows per second.
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ValidateTape)->ArgName("threads")->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

// Takes a copy, so the caller's timings keep their order. Of five values it returns the third
// smallest; of an even number, the upper of the middle two. The vector must not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_ThreadRatio(benchmark::State& state) {
    Folder();
    SecondsOfValidation(8);  // warm-up: page cache, allocator
    std::vector<double> one, eight;
    for (auto _ : state) {
        // One thread and eight alternate within each round, so a slow drift of the machine's speed
        // falls on both sets of timings rather than on one.
        for (int round = 0; round < 5; ++round) {
            one.push_back(SecondsOfValidation(1));
            eight.push_back(SecondsOfValidation(8));
        }
    }
    parallel_groups::SetThreadCount(0);
    // Rows over median seconds, so the ratio below equals the one-thread median over the
    // eight-thread one: 8 s against 2 s gives 4.
    const double rows1 = kRows / Median(one);
    const double rows8 = kRows / Median(eight);
    state.counters["rows_per_s_1_thread"] = rows1;
    state.counters["rows_per_s_8_threads"] = rows8;
    state.counters["ratio_8_over_1"] = rows8 / rows1;
}
// The single iteration already holds all ten timed validations; its own reported time is their
// total.
BENCHMARK(BM_ThreadRatio)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
