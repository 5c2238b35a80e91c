// A tape that passes the Tapevet-first loop without an Error finding reads
// in lumorun as Tapevet read it: every BOOLEAN text Tapevet takes, true or
// false, reaches lumorun's loan table as the same flag through the
// normalised tape, and the texts Tapevet does not take are Error findings.
// On the UK example, its Tapevet configuration and its first-time buyer
// flag (loanFlagFTB, BOOLEAN), shown in the result rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;

// The tape's lines with the cell at `column` of line k set to texts[k].
std::string WithCells(const std::string& tape, std::size_t column, const std::vector<std::string>& texts) {
    std::string out;
    const std::vector<std::string> lines = SplitLines(tape);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::vector<std::string> cells = e2e::SplitCells(lines[k]);
        if (k < texts.size()) cells[column] = texts[k];
        out += e2e::JoinCells(cells) + "\n";
    }
    return out;
}

// The last line findings.py prints of a Tapevet result document.
std::string ErrorRows(const fs::path& dir) {
    const e2e::RunResult r = e2e::Run(e2e::FindPython(), {std::string(EXAMPLES_DIR) + "/tapevet/findings.py",
                                                          "result.xml"},
                                      dir);
    const std::vector<std::string> lines = SplitLines(r.out);
    return lines.empty() ? "" : lines.back();
}

TEST(TapevetBooleanLoop, EveryFlagTapevetTakesReadsTheSameInLumorun) {
    // Each text Tapevet takes and how it reads it, then texts it does not.
    const std::vector<std::pair<std::string, bool>> flags = {
        {"1", true},  {"Y", true},  {"y", true},  {"S", true},  {"s", true},  {"T", true},
        {"t", true},  {"0", false}, {"N", false}, {"n", false}, {"F", false}, {"f", false}};
    const std::vector<std::string> others = {"yes", "TRUE", "True", "Tt", "no", "2"};
    std::vector<std::string> cells;
    for (const auto& [text, value] : flags) cells.push_back(text);
    cells.insert(cells.end(), others.begin(), others.end());
    e2e::ExampleDeal deal("uk", static_cast<int>(cells.size()));
    const fs::path dir = deal.Folder();
    e2e::WriteFile(dir / "tape.csv", WithCells(ReadFile(dir / "Pool_UKExample.csv"), deal.Column("loanFlagFTB"), cells));

    // The loop: the rows of the texts Tapevet does not take are Error rows,
    // taken out; the tape without them passes.
    ASSERT_EQ(e2e::Run(TAPEVET_EXE, {"tapevet.xml", "tape.csv", "result.xml", "tapevet_log.csv"}, dir).exitCode, 0);
    EXPECT_EQ(ErrorRows(dir), "Rows with Error findings: 13 14 15 16 17 18");
    ASSERT_EQ(e2e::Run(e2e::FindPython(),
                       {std::string(EXAMPLES_DIR) + "/tapevet/drop_error_rows.py", "result.xml", "tape.csv", "kept.csv"},
                       dir)
                  .exitCode,
              0);
    ASSERT_EQ(e2e::Run(TAPEVET_EXE, {"tapevet.xml", "kept.csv", "result.xml", "tapevet_log.csv"}, dir).exitCode, 0);
    EXPECT_EQ(ErrorRows(dir), "Rows with Error findings: none");

    // lumorun reads the normalised tape, its flag column shown last.
    fs::copy_file(dir / "keptNorm.csv", dir / "Pool_UKExample.csv", fs::copy_options::overwrite_existing);
    deal.Replace("</CalculatedFields>", "<Field><Code>loanFlagFTB</Code><IsVisible>TRUE</IsVisible></Field>"
                                        "</CalculatedFields>");
    EXPECT_EQ(deal.Run(false).exitCode, 0);
    const std::vector<std::string> rows = SplitLines(ReadFile(dir / "Result_UKExample_AAA.csv"));
    ASSERT_EQ(rows.size(), flags.size());
    for (std::size_t k = 0; k < flags.size(); ++k) {
        const std::vector<std::string> row = e2e::SplitCells(rows[k]);
        EXPECT_EQ(row.front(), std::to_string(k + 1));
        EXPECT_EQ(row.back(), flags[k].second ? "1" : "0") << "loanFlagFTB " << flags[k].first;
    }
}

}  // namespace
