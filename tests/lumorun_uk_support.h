#pragma once
// Runs the built lumorun on the small UK fixtures (tests/fixtures/uk): the
// configuration template with its placeholders filled, the seven-loan tape,
// and readers for the result rows and the deal result XML.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace uke2e {

namespace fs = std::filesystem;

inline const std::string kFixtures = std::string(FIXTURES_DIR) + "/uk/";
inline const std::string kTimestamp = R"(\d{4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d{1,2})";
inline const std::string kSeconds = R"(\d+(\.\d+)?(e[+-]\d+)?)";

// The columns of a result row after the row number, in the order of the
// fixture's "CalculatedFields".
inline const std::vector<std::string> kColumns = {
    "cRegionIndex", "cIndexedPropValue", "cSustainablePropertyValue", "cSLTV", "cSLTVBand", "cDTIClass",
    "cBaseFoF", "cBaseFoFWithArrears", "cSeasonedHitHaircut", "cUnderwriterHit", "cIOHitTotal",
    "cCertificationHit", "cCertificationHitWithNoHitHaircut", "cLegalCaseHit", "cLegalCaseHitWithNoHitHaircut",
    "cBankrupcyOrderHit", "cPriorMortgArrHit", "cRecentArrearsHit", "cAdverseCredit", "cBTLHit", "cFTBHit",
    "cDebtConsolidationHit", "cFoFHitTotal", "cFoFAdjperLoan", "cBaseMVD", "cQSAHit", "cIlliquidPropHit",
    "cMVDAdj", "cIndexedPropValuePostMVDAdj", "cLoanCarryCost", "cLoanForeclosureCost", "cLoanRRCap",
    "cLoanLossSeverity", "cLoanRR", "cLoanLoss", "cPropertyRRVectorSce4", "cLoanCurrBalRRVectorSce1",
    "cLoanCurrBalRRVectorSce20", "cLoanRRVectorSce1", "cLoanRRVectorSce20", "cPropValueLatestAdj",
    "cValuationTypeRpt", "cUpdatedAVMFlag"};

// One expected figure: tape row (1 to 7), column, value.
struct Figure {
    int row;
    const char* column;
    double value;
};

class UkRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(kFixtures + "tape.csv", dir / "tape.csv");
        settings = {{"@CHUNK@", "100"},
                    {"@TAPE@", "tape.csv"},
                    {"@COLLATERAL_UK@", "PRIME"},
                    {"@COLLATERAL_BTL@", "PRIME"},
                    {"@OVERRIDDEN@", "TRUE"},
                    {"@GEOHIT@", "0"},
                    {"@BOE@", "FALSE"},
                    {"@REPAYTEXT@", "REPAY"},
                    {"@DRAWN@", "FALSE"},
                    {"@SERIALIZE@", "FALSE"},
                    {"@USEBIN@", "FALSE"},
                    {"@AAARUN@", "TRUE"},
                    {"@RUNMODE@", "StandardModel"}};
    }

    // Writes the configuration and runs lumorun; threads > 0 sets OMP_NUM_THREADS.
    e2e::RunResult Lumorun(int threads = 0) {
        return e2e::RunOnConfig(LUMORUN_EXE, e2e::ReadFile(kFixtures + "config.xml"), settings, dir.path(), threads);
    }

    std::string Read(const std::string& name) { return e2e::ReadFile(dir / name); }

    void ExpectOk(const e2e::RunResult& r) { EXPECT_TRUE(e2e::EndedOk(r, dir.path())); }

    // The run ends with only the elapsed seconds on standard output and the
    // error record after the start time stamp in the log.
    void ExpectError(const e2e::RunResult& r, const std::string& text) {
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(std::regex_match(r.out, std::regex(kSeconds + "\n"))) << r.out;
        const std::string log = Read("log.csv");
        const std::string record = ",Error," + text + "\n";
        EXPECT_TRUE(log.size() > record.size() && log.compare(log.size() - record.size(), record.size(), record) == 0)
            << log;
    }

    // The cells of the result file's rows by tape row number.
    std::map<int, std::vector<std::string>> Rows(const std::string& name) {
        std::map<int, std::vector<std::string>> rows;
        for (const std::string& line : e2e::SplitLines(Read(name))) {
            std::vector<std::string> cells;
            std::size_t start = 0;
            for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
                cells.push_back(line.substr(start, comma - start));
            cells.push_back(line.substr(start));
            rows[std::atoi(cells[0].c_str())] = std::vector<std::string>(cells.begin() + 1, cells.end());
        }
        return rows;
    }

    // Checks each figure against the result file; values carry 14 significant digits.
    void ExpectFigures(const std::string& file, const std::vector<Figure>& figures) {
        const auto rows = Rows(file);
        for (const Figure& f : figures) {
            ASSERT_TRUE(rows.count(f.row)) << file << " row " << f.row << "\n" << Read(file);
            const auto column = std::find(kColumns.begin(), kColumns.end(), f.column);
            ASSERT_NE(column, kColumns.end()) << f.column;
            const auto& cells = rows.at(f.row);
            ASSERT_EQ(cells.size(), kColumns.size()) << file << " row " << f.row;
            const double actual = std::strtod(cells[static_cast<std::size_t>(column - kColumns.begin())].c_str(), nullptr);
            EXPECT_NEAR(actual, f.value, 1e-9 * std::max(1.0, std::fabs(f.value)))
                << file << " row " << f.row << " " << f.column;
        }
    }

    // The Value texts of each Result of the deal result XML, in document order.
    std::map<std::string, std::vector<std::string>> DealValues(const std::string& name) {
        std::map<std::string, std::vector<std::string>> values;
        const std::string xml = Read(name);
        const std::regex result(R"(<Result>[\s\S]*?</Result>)");
        const std::regex code(R"(<Code>([^<]*)</Code>)");
        const std::regex value(R"(<Value>([^<]*)</Value>)");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), result); it != std::sregex_iterator(); ++it) {
            const std::string block = it->str();
            std::smatch m;
            if (!std::regex_search(block, m, code)) continue;
            auto& list = values[m[1].str()];
            for (auto v = std::sregex_iterator(block.begin(), block.end(), value); v != std::sregex_iterator(); ++v)
                list.push_back((*v)[1].str());
        }
        return values;
    }

    e2e::ScratchDir dir;
    std::map<std::string, std::string> settings;
};

}  // namespace uke2e
