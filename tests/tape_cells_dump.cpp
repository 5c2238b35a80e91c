// Prints the cells of a tape as each program reads them, for the round-trip
// test of the one CSV rule (tests/csv_round_trip_test.py):
//
//   tape_cells_dump lumorun <tape> <columns>
//
// One line per tape line that holds a loan (blank lines are none), as
// lumorun reads it into a loan table of that many text columns: the cells,
// then the row's line of a scenario's result CSV (every column an output
// column, of the standard run), of the investor run's result CSV (every
// column marked RI-visible) and of the investor CSV.
//
//   tape_cells_dump tapevet <tape> <columns>
//
// One line per row Tapevet checks, as its engine reads it with that many
// TEXT fields: the cells.
//
// Every text is written as hex digits, two a byte: the cells of a line
// separated by commas, lumorun's row lines after them each after a blank.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_container.h"
#include "core/tape_line.h"
#include "core/testing/loan_table_test_support.h"
#include "tapevet/tape_engine.h"
#include "tapevet/tape_reader.h"

namespace {

constexpr int kInteger = 1;
constexpr int kText = 3;

std::string Hex(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

// The tape's lines as lumorun's tape reader hands them on: each with its
// line feed, the last one without when the file has none.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t feed = text.find('\n', at);
        const std::size_t end = feed == std::string::npos ? text.size() : feed + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// A loan table of `columns` text columns c1, c2, ..., then the row number
// (no cell of the line reaches it), every text column an output column
// marked RI-visible and an input column of the investor CSV.
struct LoanTable {
    LoanTable(int columns, int runMode, int rows) {
        assumptions.runMode_ = runMode;
        table = std::make_unique<DataContainer>(&assumptions, rows);
        for (int c = 1; c <= columns; ++c) loantabletest::Define(*table, kText, "c" + std::to_string(c));
        loantabletest::Define(*table, kInteger, "rowNumber");
        table->visibleFieldCount_ = columns;
        table->CreateCalculatedFields(runMode);
        for (int c = 1; c <= columns; ++c) {
            table->AddOutputField("c" + std::to_string(c));
            table->GetInputField(c - 1)->SetRIVisible(true);
        }
    }
    loantabletest::TestAssumptions assumptions;
    std::unique_ptr<DataContainer> table;
};

int DumpLumorun(const std::string& path, int columns) {
    const std::vector<std::string> lines = Lines(path);
    // A row of its own for each loan, as the run gives it.
    const int rows = static_cast<int>(lines.size()) + 1;
    LoanTable standard(columns, 0, rows);
    LoanTable investor(columns, 1, rows);
    int row = 0;
    for (const std::string& line : lines) {
        if (IsBlankTapeLine(line)) continue;
        std::string out;
        for (LoanTable* loans : {&standard, &investor}) {
            DataContainer& table = *loans->table;
            table.ParseDataRow(line, row);
            table.GetInputField(columns)->SetText("1", row);
            table.cLoanCount->SetInt(row, 1);
        }
        for (int c = 0; c < columns; ++c)
            out += (c > 0 ? "," : "") + Hex(standard.table->GetInputField(c)->GetText(row));
        out += " " + Hex(standard.table->GetRowText(row)) + " " + Hex(investor.table->GetRowText(row)) + " " +
               Hex(investor.table->GetInvestorRowText(row));
        std::cout << out << "\n";
        ++row;
    }
    return 0;
}

int DumpTapevet(const std::string& path, int columns) {
    TapeEngine engine;
    for (int c = 1; c <= columns; ++c) {
        const std::string code = "c" + std::to_string(c);
        engine.AddFieldRule(std::make_shared<FieldRule>(engine.DefineField(code, code, EDatatype::Text, nullptr)));
    }
    TapeReader reader;
    if (!reader.Open(path)) {
        std::cerr << "cannot open " << path << "\n";
        return 1;
    }
    TapeLine line;
    for (std::int32_t row = 1; reader.Next(line); ++row) {
        const std::string* normalised = engine.NormaliseRow(line, row);
        if (normalised == nullptr || normalised->empty()) continue;
        std::string out;
        for (int c = 0; c < columns; ++c) out += (c > 0 ? "," : "") + Hex(engine.Row().At(c));
        std::cout << out << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::cerr << "usage: tape_cells_dump lumorun|tapevet <tape> <columns>\n";
        return 2;
    }
    const std::string program = argv[1];
    const int columns = std::stoi(argv[3]);
    if (program == "lumorun") return DumpLumorun(argv[2], columns);
    if (program == "tapevet") return DumpTapevet(argv[2], columns);
    std::cerr << "no program " << program << "\n";
    return 2;
}
