// A pool figure that comes out as no number (nan or inf) is named: the
// debug log has a Warning record with the figure, the deal result file and
// the scenario, and standard error counts them; the run still ends OK and
// writes the figure as it came out. On the UK example.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace {

using e2e::ReadFile;
using e2e::SplitLines;

// The texts of the Warning records that name figures.
std::vector<std::string> FigureWarnings(const std::vector<std::string>& log) {
    std::vector<std::string> texts;
    const std::regex record(R"(^[^,]*,Warning,ConfigParser::WriteDealResults,\d+,(.*)$)");
    for (const std::string& line : log) {
        std::smatch match;
        if (std::regex_match(line, match, record)) texts.push_back(match[1]);
    }
    return texts;
}

TEST(LumorunNonFiniteFigures, AFigureThatIsNoNumberIsNamedWithItsScenarioAndCounted) {
    const std::string deal = "./Result_UKExample_Deal.xml";
    const std::string first = ", scenario AAA (ExecuteFor FirstScenario): ";
    struct Case {
        std::string what;
        // Edits the tape's lines (loan 5 is the fifth).
        void (*edit)(std::vector<std::string>& lines);
        std::vector<std::string> warnings;
        // What the tape's reading tells on standard error after the count.
        std::string tapeCounts;
    };
    const std::vector<Case> cases = {
        {"a loan without its latest valuation: its sustainable LTV divides by 0",
         [](std::vector<std::string>& lines) {
             std::vector<std::string> cells;
             std::size_t start = 0;
             for (std::size_t comma; (comma = lines[4].find(',', start)) != std::string::npos; start = comma + 1)
                 cells.push_back(lines[4].substr(start, comma - start));
             cells.push_back(lines[4].substr(start));
             cells[33] = "";  // propValueLatest
             lines[4].clear();
             for (std::size_t c = 0; c < cells.size(); ++c) lines[4] += (c == 0 ? "" : ",") + cells[c];
         },
         {"Pool figure rWASLTV of " + deal + first + "inf, not a finite number"}},
        {"a line of blanks: a loan of balance 0 and value 0",
         [](std::vector<std::string>& lines) {
             lines.push_back("21" + std::string(static_cast<std::size_t>(
                                                    std::count(lines[0].begin(), lines[0].end(), ',')),
                                                ','));
         },
         {"Pool figure rWAOLTV of " + deal + first + "-nan, not a finite number",
          "Pool figure rWACLTVIndexed of " + deal + first + "-nan, not a finite number",
          "Pool figure rWASLTV of " + deal + first + "-nan, not a finite number"},
         // The blanks of its list columns read as no item.
         "./Pool_UKExample.csv: empty cells of list columns read as no item: loanDenominationCurrency in 1 loan, "
         "loanMortgageType in 1 loan, loanFlagBTLUK in 1 loan, loanIRType in 1 loan, loanIRIndex in 1 loan, "
         "propValuationTypeLatest in 1 loan, borrEmplType in 1 loan, borrCertificationType in 1 loan: run with -dlog "
         "true to list them\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ExampleDeal example("uk", 20);
        const std::filesystem::path tape = example.Folder() / "Pool_UKExample.csv";
        std::vector<std::string> lines = SplitLines(ReadFile(tape));
        c.edit(lines);
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        e2e::WriteFile(tape, text);

        const e2e::RunResult plain = example.Run(false);
        EXPECT_EQ(plain.exitCode, 0);
        EXPECT_TRUE(std::regex_search(example.LogLines().back(), std::regex(",OK$")));
        const std::size_t n = c.warnings.size();
        EXPECT_EQ(plain.err, std::to_string(n) +
                                 (n == 1 ? " pool figure of the deal result XML is not a finite number: run with -dlog "
                                           "true to list it\n"
                                         : " pool figures of the deal result XML are not finite numbers: run with "
                                           "-dlog true to list them\n") +
                                 c.tapeCounts);
        const std::string figures = ReadFile(example.Folder() / "Result_UKExample_Deal.xml");
        example.Run(true);
        EXPECT_EQ(FigureWarnings(example.LogLines()), c.warnings);
        // The figures are written as they came out, with the debug log or without.
        EXPECT_EQ(ReadFile(example.Folder() / "Result_UKExample_Deal.xml"), figures);
    }
}

}  // namespace
