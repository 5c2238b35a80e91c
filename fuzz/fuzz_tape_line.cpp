// Tape-line splitting and row parsing: a tape line and an override line go
// into a loan table with a column of every type, and the row texts are built
// from it. The splitter and the key field of the data manager are checked
// against a plain reading of the splitting rules.
//
// Input: one byte choosing the key column, the tape line (up to its first
// line feed, which it keeps), then the override line.

#include <omp.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/row_read_notes.h"
#include "core/tape_line.h"
#include "engine/data_manager.h"
#include "fuzz/fuzz_loan_table.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Field {
    std::string text;
    std::string_view raw;
    bool quoted;
    bool unclosed;
};

// The splitting rules, read plainly, a character at a time: a field that
// starts with a double quote runs to the quote that closes it, two quotes
// in a row being one quote of its text, and the character after it
// separates; without a closing quote it runs to the line's end. Any other
// field runs to the next comma. The line end is no part of a field.
std::vector<Field> ReferenceFields(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    std::vector<Field> fields;
    if (line.empty()) return fields;
    std::size_t pos = 0;
    for (;;) {
        if (pos < line.size() && line[pos] == '"') {
            std::string text;
            std::size_t i = pos + 1;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] != '"') {
                    text += line[i++];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    text += '"';
                    i += 2;
                } else {
                    closed = true;
                    break;
                }
            }
            fields.push_back({text, line.substr(pos + 1, i - pos - 1), true, !closed});
            if (!closed || i + 1 >= line.size()) break;
            pos = i + 2;
            continue;
        }
        const std::size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos) {
            fields.push_back({std::string(line.substr(pos)), line.substr(pos), false, false});
            break;
        }
        fields.push_back({std::string(line.substr(pos, comma - pos)), line.substr(pos, comma - pos), false, false});
        pos = comma + 1;
    }
    return fields;
}

void CheckSplitter(std::string_view line, int keyColumn) {
    const std::vector<Field> expected = ReferenceFields(line);
    TapeLineSplitter splitter(line);
    FUZZ_CHECK(splitter.Empty() == expected.empty());
    std::size_t i = 0;
    while (splitter.HasField()) {
        const TapeLineSplitter::Field field = splitter.Next();
        FUZZ_CHECK(i < expected.size());
        FUZZ_CHECK(field.text == expected[i].text);
        FUZZ_CHECK(field.raw == expected[i].raw);
        FUZZ_CHECK(field.quoted == expected[i].quoted);
        FUZZ_CHECK(field.unclosed == expected[i].unclosed);
        FUZZ_CHECK(field.endsLine == (i + 1 == expected.size()));
        ++i;
    }
    FUZZ_CHECK(i == expected.size());
    // The data manager takes the borrower key by the same rules, as the
    // field stands in the line.
    const std::string key = DataManager::GetCsvField(line, keyColumn);
    const std::string_view want =
        static_cast<std::size_t>(keyColumn) < expected.size() ? expected[keyColumn].raw : std::string_view();
    FUZZ_CHECK(key == want);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One input is small: the thread team of the loan table's column storage
    // would cost more than the input.
    omp_set_num_threads(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int keyColumn = input.ConsumeIntegralInRange<int>(0, 13);
    std::string rest = input.ConsumeRemainingBytesAsString();
    // A line as the line reader hands it out: up to and with its line feed.
    const std::size_t feed = rest.find('\n');
    const std::string line = feed == std::string::npos ? rest : rest.substr(0, feed + 1);
    const std::string overrideLine = feed == std::string::npos ? std::string() : rest.substr(feed + 1);

    CheckSplitter(line, keyColumn);

    fuzz::LoanTable loans(2);
    DataContainer& table = *loans.table;
    // The notes of a line count it by its fields against the columns (a
    // byte-order mark at its start is no part of it), and change nothing of
    // the row.
    {
        fuzz::LoanTable noted(1);
        RowReadNotes notes;
        noted.table->ParseDataRow(line, 0, &notes, 7);
        const std::size_t fields = ReferenceFields(WithoutBom(line)).size();
        FUZZ_CHECK(notes.bomLines.Count() == (WithoutBom(line).size() != line.size() ? 1 : 0));
        const auto columns = static_cast<std::size_t>(noted.table->InputFieldCount());
        FUZZ_CHECK(notes.shortLines.Count() == (fields > 0 && fields < columns ? 1 : 0));
        FUZZ_CHECK(notes.longLines.Count() == (fields > columns ? 1 : 0));
        fuzz::LoanTable plain(1);
        plain.table->ParseDataRow(line, 0);
        noted.table->cLoanCount->SetInt(0, 1);
        plain.table->cLoanCount->SetInt(0, 1);
        FUZZ_CHECK(noted.table->GetRowText(0) == plain.table->GetRowText(0));
        OverrideReadNotes overrideNotes;
        noted.table->ParseInputOverrideRow(overrideLine, 0, &overrideNotes, 7);
        noted.table->ParseCalculatedOverrideRow(overrideLine, 0, &overrideNotes, 7);
    }
    table.ParseDataRow(line, 0);
    table.ParseDataRow(overrideLine, 1);
    table.ParseInputOverrideRow(overrideLine, 0);
    table.ParseCalculatedOverrideRow(overrideLine, 0);
    table.ParseCalculatedOverrideRow(line, 1);
    for (int row = 0; row < 2; ++row) {
        table.cLoanCount->SetInt(row, 1);
        loans.assumptions.runMode_ = 0;
        const std::string text = table.GetRowText(row);
        FUZZ_CHECK(!text.empty() && text.back() == '\n');
        loans.assumptions.runMode_ = 1;
        const std::string investor = table.GetInvestorRowText(row);
        FUZZ_CHECK(!investor.empty() && investor.back() == '\n');
        std::ostringstream out;
        table.WriteRow(row, out);
    }
    table.ResetCalculatedFields();
    table.LockOverriddenFields();
    return 0;
}
