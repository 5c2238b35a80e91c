// The pool figures of the amortisation profile: AMORTSETCOMMON, AMORTSET,
// the five getters and the amortisation result file, on the fixture loan of
// ger_test_support.h.
//
// The fixture loan (150000 at 0.25 % a month, 18 months to run, 6 months
// seasoned) alone in the pool, AMORTSETCOMMON(150000) and AMORTSET with a
// WAFF of 0.05 and recovery rates 0.7 and 0.65 (aWassFF 0.5, aRRUCap 1.2,
// aDIAAdj 1 but 1.5 in month 12). Month 1's principal is 8157.650112969681,
// so its EAD profile is (150000 - 8157.650112969681) / 150000 =
// 0.94561566591354. The portfolio curve is the loan's conditional curve
// (F = 0.006): its marginal defaults times aDIAAdj sum to 0.02564 (months
// 1 to 18; flat after), so each month's timing is its share of that sum.
// The EAD-weighted frequency T = sum of EAD(k) x 0.05 x timing(k) =
// 0.021571683726951; the blended WAFF 0.5 x 0.05 + 0.5 x T =
// 0.035785841863476 is spread by the timing, and every month's recovery
// rates are min(1 / EAD(k), 1.2) times 0.7 and 0.65. Summed: getWAGL_AM
// 0.0077750129784076, getWAGLInclCC_AM 0.0097757864701982, getWARR_AM
// 0.63957319804881, getWARRInclCC_AM 0.54682320610957 (worked month by
// month; the same figures come out of tests/lumorun_ger_rows_test.cpp).

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/commit/run_files.h"
#include "models/ger/amortisation_file_ger.h"
#include "models/ger/register_ger.h"
#include "models/ger/testing/ger_test_support.h"

namespace {

namespace fs = std::filesystem;
using gertest::Chunk;

class ResultSets : public ::testing::Test {
protected:
    ResultSets() {
        gertest::SetUpFixtureLoan(c);
        c.algo.PrepareScenario(true);
        gertest::RunToFoF(c);
        c.algo.CalcLoanAmortisation(0, true);
    }
    void CommonAndOneSet() {
        c.algo.AmortSetCommon(150000);
        c.algo.AmortSet(1, 0.05, 0.7, 0.65, 0);
    }
    Chunk c;
    AlgoStateGER& state = c.state;
};

TEST_F(ResultSets, TheFixtureLoansPoolFigures) {
    CommonAndOneSet();
    EXPECT_EQ(state.resultKey_, 1);
    EXPECT_EQ(c.algo.CurveMonths(), 25);
    EXPECT_NEAR(state.eadProfile_[1], 0.94561566591354, 1e-14);
    EXPECT_EQ(state.eadProfile_.size(), 600u);
    EXPECT_EQ(state.eadProfile_[18], 0.0);  // nothing outstanding after maturity
    EXPECT_EQ(state.amortisationProfile_[0], 1.0);
    EXPECT_EQ(state.amortisationProfile_.size(), 25u);
    EXPECT_NEAR(state.amortisationProfile_[18], 0.0, 1e-10);  // repaid
    EXPECT_EQ(state.cumulativeDefaultTiming_[0], 0.0);
    EXPECT_NEAR(state.cumulativeDefaultTiming_[24], 1.0, 1e-15);
    const struct {
        double (AlgoGER::*getter)(int);
        double expected;
        const char* name;
    } getters[] = {
        {&AlgoGER::getWAFF_AM, 0.035785841863476, "getWAFF_AM"},
        {&AlgoGER::getWAGL_AM, 0.0077750129784076, "getWAGL_AM"},
        {&AlgoGER::getWAGLInclCC_AM, 0.0097757864701982, "getWAGLInclCC_AM"},
        {&AlgoGER::getWARR_AM, 0.63957319804881, "getWARR_AM"},
        {&AlgoGER::getWARRInclCC_AM, 0.54682320610957, "getWARRInclCC_AM"},
    };
    for (const auto& g : getters) {
        EXPECT_NEAR((c.algo.*g.getter)(1), g.expected, 1e-13 * g.expected) << g.name;
        // A key no AMORTSET made answers 0.
        EXPECT_EQ((c.algo.*g.getter)(2), 0.0) << g.name;
        EXPECT_EQ((c.algo.*g.getter)(0), 0.0) << g.name;
    }
    EXPECT_FALSE(fs::exists("Amortisation ResultsAAA.csv"));  // aInternal is false
}

TEST_F(ResultSets, EachAmortSetMakesTheNextKeyAndAmortSetCommonStartsThemAgain) {
    c.algo.AmortSetCommon(150000);
    c.algo.AmortSet(1, 0.05, 0.7, 0.65, 0);
    c.algo.AmortSet(7, 0.10, 0.7, 0.65, 0);  // the index is not the key
    EXPECT_EQ(state.resultKey_, 2);
    const double first = c.algo.getWAFF_AM(1);
    const double second = c.algo.getWAFF_AM(2);
    EXPECT_NEAR(second, 0.5 * 0.10 + 0.5 * 2 * 0.021571683726951, 1e-14);
    EXPECT_FALSE(state.cumWAFF_.count(7));

    // A second AMORTSETCOMMON divides the curve again (the timing, a share,
    // stays) and the next AMORTSET writes key 1 again.
    const std::vector<double> divided = state.portfolioFFCurve_;
    c.algo.AmortSetCommon(150000);
    for (std::size_t k = 0; k < divided.size(); ++k) EXPECT_EQ(state.portfolioFFCurve_[k], divided[k] / 150000) << k;
    EXPECT_EQ(state.resultKey_, 0);
    c.algo.AmortSet(1, 0.10, 0.7, 0.65, 0);
    EXPECT_EQ(state.resultKey_, 1);
    EXPECT_NEAR(c.algo.getWAFF_AM(1), second, 1e-15);
    EXPECT_EQ(c.algo.getWAFF_AM(2), second);
    EXPECT_NE(first, second);
}

TEST_F(ResultSets, WithoutAnyLoanTheProfilesReadZero) {
    Chunk empty;
    gertest::SetUpFixtureAssumptions(empty);
    empty.algo.PrepareScenario(true);
    empty.algo.AmortSetCommon(1000);
    empty.algo.AmortSet(1, 0.05, 0.7, 0.65, 0);
    const AlgoStateGER& s = empty.state;
    EXPECT_EQ(s.eadProfile_, std::vector<double>(600, 0.0));
    EXPECT_EQ(s.marginalDefaultTiming_, std::vector<double>(25, 0.0));
    EXPECT_EQ(s.amortisationProfile_, std::vector<double>(25, 1.0));
    EXPECT_EQ(empty.algo.getWAFF_AM(1), 0.0);
    EXPECT_EQ(empty.algo.getWAGL_AM(1), 0.0);
    // 1 - 0 / 0: as written.
    EXPECT_TRUE(std::isnan(empty.algo.getWARR_AM(1)));
}

TEST_F(ResultSets, ADIAAdjustmentShorterThanTheCurveEndsTheRun) {
    c.set.aDIAAdj.resize(20);
    try {
        c.algo.AmortSetCommon(150000);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aDIAAdj,Month: 20");
    }
}

TEST_F(ResultSets, TheLogicalGroupResetClearsEverything) {
    CommonAndOneSet();
    c.algo.ResetState();
    EXPECT_EQ(state.resultKey_, 0);
    EXPECT_EQ(c.algo.CommonBalance(), 0.0);
    for (const auto* profile : {&state.installment_, &state.cutOffBalance_, &state.ltAvgFFCurve_,
                                &state.portfolioFFCurve_, &state.eadProfile_, &state.ffCurveLoan_})
        EXPECT_TRUE(profile->empty());
    EXPECT_TRUE(state.cumWAFF_.empty());
    EXPECT_EQ(c.algo.getWAFF_AM(1), 0.0);
    // The next group's first scenario starts from nothing.
    c.algo.PrepareScenario(true);
    c.algo.CalcLoanAmortisation(0, true);
    EXPECT_EQ(state.installment_[1], 8157.650112969681);
}

// Runs in a scratch folder: the file lies in the working folder.
class AmortisationFile : public ResultSets {
protected:
    AmortisationFile() : scratch(fs::temp_directory_path() / ("lumo_ger_file_" + std::to_string(::getpid()))) {
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        home = fs::current_path();
        fs::current_path(scratch);
        c.set.aInternal = true;
        c.algo.SetOutputFiles(&files);
    }
    ~AmortisationFile() override {
        fs::current_path(home);
        fs::remove_all(scratch);
    }
    // The lines of the file `name` once the run's files are committed.
    std::vector<std::string> Lines(const std::string& name) {
        files.Commit();
        std::ifstream in(name, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    lumo::files::RunFiles files;
    fs::path scratch;
    fs::path home;
};

TEST_F(AmortisationFile, TheFileOfAKeyHasTheHeaderAndOneLinePerMonth) {
    CommonAndOneSet();
    const double loss = c.algo.getWAGL_AM(1);
    EXPECT_NEAR(loss, 0.0077750129784076, 1e-15);
    const auto lines = Lines("Amortisation ResultsAAA.csv");
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], std::string(kAmortisationFileHeader));
    EXPECT_EQ(lines[0],
              "Portfolio Amortisation Profile,Cummulative Installment,Portfolio Cut-Off balance,Portfolio EAD "
              "Profile,FF Curve Loan,Portfolio FF Curve before DIA ,Marginal Default Timing after DIA ,Portfolio "
              "Cumulative Default Timing after DIA ,Recovery Rate Excl Carry Cost,Recovery Rate Incl Carry Cost,"
              "Cumulative WAFF after DIA,Cumulative Expected Loss Excl Carry Cost after DIA,Cumulative Expected "
              "Loss Incl Carry Cost after DIA,");
    EXPECT_EQ(lines[1].rfind("1.00000000000000000000,0.00000000000000000000,150000.00000000000000000000,", 0), 0u)
        << lines[1];
    // Month 1: the principal 8157.650112969681 with 20 decimals, then the
    // EAD profile.
    EXPECT_EQ(lines[2].rfind("0.94561566591353540812,8157.65011296968077658676,150000.00000000000000000000,"
                             "0.94561566591353540812,",
                             0),
              0u)
        << lines[2];
    for (const std::string& line : lines) {
        if (&line == &lines[0]) continue;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 12) << line;
        EXPECT_NE(line.back(), ',');
    }
    // The last month's cumulative loss is the getter's (the largest).
    std::istringstream last(lines[25]);
    std::vector<double> cells;
    for (std::string cell; std::getline(last, cell, ',');) cells.push_back(std::stod(cell));
    EXPECT_NEAR(cells[11], loss, 1e-19);

    // Asked again, the file is written again.
    fs::remove("Amortisation ResultsAAA.csv");
    c.algo.getWAGL_AM(1);
    EXPECT_EQ(Lines("Amortisation ResultsAAA.csv").size(), 26u);
    // The other getters write nothing.
    fs::remove("Amortisation ResultsAAA.csv");
    c.algo.getWAFF_AM(1);
    c.algo.getWARR_AM(1);
    files.Commit();
    EXPECT_TRUE(fs::is_empty(scratch));
}

TEST_F(AmortisationFile, NamesFromTheScenarioListTheKeyOrTheGroup) {
    CommonAndOneSet();
    c.algo.getWAGL_AM(2);  // "AA": a key without a result set writes 0 for it
    const auto lines = Lines("Amortisation ResultsAA.csv");
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[3].substr(lines[3].size() - (5 * 23 - 1)), std::string(
        "0.00000000000000000000,0.00000000000000000000,0.00000000000000000000,0.00000000000000000000,"
        "0.00000000000000000000"));
    c.algo.getWAGL_AM(7);  // not a value code of the list
    files.Commit();
    EXPECT_TRUE(fs::exists("Amortisation Results7.csv"));

    c.List("lstStressScenarios", {{"../A/B\\C", 1}});
    EXPECT_EQ(c.algo.AmortisationFileName(1), "Amortisation Results__A_B_C.csv");
    c.algo.logicalGroupName_ = "North/Holland 1";
    EXPECT_EQ(c.algo.AmortisationFileName(1), "Amortisation Results__A_B_C_North_Holland_1.csv");
    EXPECT_EQ(SafeFileNamePart("a...b"), "a_.b");
}

TEST_F(AmortisationFile, AFileThatCannotBeWrittenEndsTheRunNamingIt) {
    CommonAndOneSet();
    fs::create_directory("Amortisation ResultsAAA.csv");
    try {
        c.algo.getWAGL_AM(1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot write file Amortisation ResultsAAA.csv: Is a directory");
    }
    // Without the list of scenarios there is no name.
    Chunk bare;
    bare.set.aInternal = true;
    try {
        bare.algo.getWAGL_AM(1);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid map<K, T> key");
    }
}

// The run checks the files the model will write before it writes any: the
// German model declares one per scenario of its list, under the names
// getWAGL_AM gives them, when "aInternal" asks for them.
TEST_F(AmortisationFile, TheModelDeclaresTheFileOfEveryScenarioOfItsList) {
    const auto declared = [](const Assumptions& set, const std::string& group) {
        return GerCountryClasses().ownOutputFiles(set, group);
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(declared(c.set, ""), (Names{"Amortisation ResultsAAA.csv", "Amortisation ResultsAA.csv"}));
    EXPECT_EQ(declared(c.set, "North/Holland 1"),
              (Names{"Amortisation ResultsAAA_North_Holland_1.csv", "Amortisation ResultsAA_North_Holland_1.csv"}));
    // The names the getter writes under.
    CommonAndOneSet();
    c.algo.getWAGL_AM(1);
    c.algo.getWAGL_AM(2);
    files.Commit();
    EXPECT_TRUE(fs::exists("Amortisation ResultsAAA.csv"));
    EXPECT_TRUE(fs::exists("Amortisation ResultsAA.csv"));

    c.set.aInternal = false;
    EXPECT_EQ(declared(c.set, ""), Names{});
    Chunk bare;  // no list of scenarios
    bare.set.aInternal = true;
    EXPECT_EQ(declared(bare.set, ""), Names{});
}

}  // namespace
