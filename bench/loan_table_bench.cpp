// The hot path of every run: splitting a 120-column tape line into a row of
// the loan table, and formatting a row as result, investor and stream text.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "core/data_container.h"
#include "core/row_read_notes.h"
#include "core/testing/loan_table_test_support.h"

namespace {

// Measures parsing and formatting on one loan table of 1,000 rows that all benchmarks share. The
// Tape constructor defines the columns, builds one text line to match them and parses it into
// every row. The parsing benchmarks write that same line again, so the formatting ones find the
// same cells whatever ran before. Each loop walks through the rows and wraps to row 0 after the
// last.
constexpr int kRows = 1000;
// The type of a column follows from i % 10, so a multiple of ten keeps the mix exact: 120 columns
// are twelve full rounds.
constexpr int kColumns = 120;

using loantabletest::MakeList;
using loantabletest::TestAssumptions;

// A tape of 120 columns in a realistic mix: 48 Decimal, 24 Integer, 12 Date,
// 12 Text (some quoted), 12 List and 12 Boolean.
struct Tape {
    // The table takes the address of assumptions, which is declared before it and so is
    // constructed first and destroyed last.
    Tape() : table(&assumptions, kRows) {
        assumptions.runMode_ = 0;
        assumptions.AddList(MakeList("lstType", {{"IO", 1, ""}, {"AM", 2, ""}, {"PP", 3, ""}}));
        table.CreateCalculatedFields(0);
        for (int i = 0; i < kColumns; ++i) {
            const std::string name = "f" + std::to_string(i);
            std::string cell;
            int datatype;
            switch (i % 10) {
                case 0: case 1: case 2: case 3:
                    datatype = 0;
                    cell = std::to_string(1000 + i) + ".125";
                    break;
                case 4: case 5:
                    datatype = 1;
                    cell = std::to_string(i * 37);
                    break;
                case 6:
                    datatype = 2;
                    // The remainder keeps the day between 1 and 28. It is not padded: column 6
                    // gives 2019-07-7.
                    cell = "2019-07-" + std::to_string(1 + i % 28);
                    break;
                case 7:
                    datatype = 3;
                    // Half of the text cells are quoted with a comma inside, such as column 7, so
                    // the parser cannot simply split at every comma; column 17 is the plain ID17.
                    cell = i % 20 == 7 ? "\"Street " + std::to_string(i) + ", Town\"" : "ID" + std::to_string(i);
                    break;
                case 8:
                    datatype = 4;
                    cell = i % 3 == 0 ? "IO" : "AM";
                    break;
                default:
                    datatype = 5;
                    cell = i % 4 == 1 ? "Y" : "N";
                    break;
            }
            // Column 0 is named rowNumber both here and in the binding below, which needs the
            // position returned here. It gets no output field, so 119 of the 120 columns are added
            // as output.
            const int position =
                table.AddInputField(datatype, i == 0 ? "rowNumber" : name, "", datatype == 4 ? "lstType" : "");
            table.BindInputField(i == 0 ? "rowNumber" : name, position);
            if (i > 0) table.AddOutputField(name);
            line += (i == 0 ? "" : ",") + cell;
        }
        line += "\n";
        table.visibleFieldCount_ = kColumns;
        for (int row = 0; row < kRows; ++row) {
            table.ParseDataRow(line, row);
            table.cLoanCount->SetInt(row, 1);
        }
    }
    TestAssumptions assumptions;
    DataContainer table;
    std::string line;
};

Tape& SharedTape() {
    // Built on the first call, before the caller's timed loop starts, and then kept for the rest
    // of the program.
    static Tape tape;
    return tape;
}

void BM_ParseDataRow(benchmark::State& state) {
    Tape& tape = SharedTape();
    int row = 0;
    for (auto _ : state) {
        tape.table.ParseDataRow(tape.line, row);
        row = row + 1 == kRows ? 0 : row + 1;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tape.line.size()));
}
BENCHMARK(BM_ParseDataRow);

// The same lines with the reading's notes taken (the first reading of a
// run's chunks): they cost a test per cell.
void BM_ParseDataRowNoted(benchmark::State& state) {
    Tape& tape = SharedTape();
    // Lives outside the loop, so one notes object serves all iterations.
    RowReadNotes notes;
    int row = 0;
    for (auto _ : state) {
        tape.table.ParseDataRow(tape.line, row, &notes, row);
        row = row + 1 == kRows ? 0 : row + 1;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tape.line.size()));
}
BENCHMARK(BM_ParseDataRowNoted);

void BM_GetRowText(benchmark::State& state) {
    Tape& tape = SharedTape();
    int row = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = tape.table.GetRowText(row);
        // Adds up the real length of each text, since the output need not be as long as the tape
        // line.
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
        row = row + 1 == kRows ? 0 : row + 1;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_GetRowText);

void BM_GetInvestorRowText(benchmark::State& state) {
    Tape& tape = SharedTape();
    // The table reads its settings through the shared assumptions, so the mode is set back to 0
    // after the loop; otherwise later benchmarks would run in mode 1.
    tape.assumptions.runMode_ = 1;
    int row = 0;
    for (auto _ : state) {
        const std::string text = tape.table.GetInvestorRowText(row);
        benchmark::DoNotOptimize(text.data());
        row = row + 1 == kRows ? 0 : row + 1;
    }
    tape.assumptions.runMode_ = 0;
}
BENCHMARK(BM_GetInvestorRowText);

void BM_WriteRow(benchmark::State& state) {
    Tape& tape = SharedTape();
    std::ostringstream stream;
    int row = 0;
    for (auto _ : state) {
        tape.table.WriteRow(row, stream);
        // Empties the stream after the last row of each pass, so it holds at most 1,000 rows
        // however many iterations run.
        if (row + 1 == kRows) stream.str(std::string());
        row = row + 1 == kRows ? 0 : row + 1;
    }
}
BENCHMARK(BM_WriteRow);

}  // namespace
