// The guarantee results: the weighted averages through the default timing
// curves, the moment and layout of the two files, and the getters.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/matrix.h"
#include "core/commit/run_files.h"
#include "models/ned/register_ned.h"
#include "models/ned/testing/ned_test_support.h"
#include "results/deal_result_ids.h"

namespace {

namespace fs = std::filesystem;
using nedtest::Chunk;

// Runs each test in a folder of its own: the files go to the working folder.
class AlgoNEDGuaranteeResults : public ::testing::Test {
protected:
    // Gives each test an empty folder named after it, an algorithm tied to the fixture's own
    // output files, and timing curves simple enough to follow by hand.
    void SetUp() override {
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() /
                  ("lumo_ned_results_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since several tests check that a
        // file does not exist.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The result files have names without a folder, so the working folder decides where they
        // end up.
        fs::current_path(folder_);
        c.algo.SetOutputFiles(&files_);
        // Curve 1 is year 0, curve 2 year 1, curve 3 year 2.
        c.set.aNHGDefaultDistribution = MakeMatrix2D(32, 4);
        // Rows are years plus one and columns are curves. With the full weight on a single year,
        // the average through a curve is simply the ratio of that year.
        c.set.aNHGDefaultDistribution[1][1] = 1;
        c.set.aNHGDefaultDistribution[2][2] = 1;
        c.set.aNHGDefaultDistribution[3][3] = 1;
        // Three slots only, fewer than the seven scenario values, so that the getter can be asked
        // for a value beyond the table.
        c.set.aNHGComplianceRatio = {0.9, 0.95, 0.96};
    }
    void TearDown() override {
        // The working folder has to be left first, as some platforms refuse to remove a folder
        // that is in use.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    // Whether the run's files hold `path` once they are committed.
    bool Exists(const std::string& path) {
        // A file written by the algorithm takes its name only at the commit, so looking for it
        // earlier would miss it.
        files_.Commit();
        return fs::exists(path);
    }
    // Splits the committed file at its line breaks. The break at the end of the file adds no empty
    // last line to the result.
    std::vector<std::string> Lines(const std::string& path) {
        files_.Commit();
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(text, line)) lines.push_back(line);
        return lines;
    }
    // Year k of scenario value j: weight w, recovery rr and loss ls.
    void Year(std::size_t j, std::size_t k, double w, double rr, double ls) {
        // The state holds sums weighted by balance, not ratios, so the ratios are multiplied by
        // the weight here and the code under test divides them out again.
        c.state.NHGWeightByYear_[j][k] = w;
        c.state.NHGRRWeightByYear_[j][k] = w * rr;
        c.state.NHGLSWeightByYear_[j][k] = w * ls;
    }

    Chunk c;
    lumo::files::RunFiles files_;
    fs::path previous_;
    fs::path folder_;
};

// The call count goes up by one with each call, and the files are written when it reaches the
// number of scenarios, here 3. It then returns to 0 so that the next chunk starts counting afresh.
TEST_F(AlgoNEDGuaranteeResults, FilesAreWrittenAfterTheLastScenarioOfTheChunkOnly) {
    const std::vector<int> scenarios = {1, 2, 3};
    c.algo.WriteScenarioResults(scenarios);
    c.algo.WriteScenarioResults(scenarios);
    EXPECT_FALSE(Exists("Result_NHG_LS.csv"));
    EXPECT_EQ(c.state.ScenarioCallCount_, 2.0);
    c.algo.WriteScenarioResults(scenarios);
    EXPECT_TRUE(Exists("Result_NHG_LS.csv"));
    EXPECT_TRUE(Exists("Result_NHG_RR.csv"));
    EXPECT_EQ(c.state.ScenarioCallCount_, 0.0);
}

// The result is the worst curve, the lowest recovery and the highest loss. The worst figures are
// put in year 2, which only the third curve reaches, so that scenario values 1 and 5 give
// different answers from the same years.
TEST_F(AlgoNEDGuaranteeResults, WeightedAveragesThroughTheTimingCurves) {
    for (std::size_t j : {1u, 5u}) {
        Year(j, 0, 10, 0.8, 0.2);
        Year(j, 1, 10, 0.9, 0.1);
        Year(j, 2, 10, 0.5, 0.6);
    }
    // The frequency is 30 / 200 = 0.15, and the credit enhancement is the loss of 0.6 times that,
    // 0.09.
    c.state.FoFWeightedBalRR_[1] = 30;
    c.state.BalRRTotal_[1] = 200;
    c.algo.WriteScenarioResults({1});
    const AlgoStateNED& s = c.state;
    // Curves: 0.8 / 0.9 / 0.5 and 0.2 / 0.1 / 0.6.
    EXPECT_DOUBLE_EQ(s.NHGWARR_[1], 0.5);
    EXPECT_DOUBLE_EQ(s.NHGWALS_[1], 0.6);
    // Values 5 and 6 leave the third curve out.
    EXPECT_DOUBLE_EQ(s.NHGWARR_[5], 0.8);
    EXPECT_DOUBLE_EQ(s.NHGWALS_[5], 0.2);
    EXPECT_DOUBLE_EQ(s.NHGWAFoF_[1], 0.15);
    EXPECT_DOUBLE_EQ(s.NHGCreditEnhancement_[1], 0.6 * 0.15);
    // A scenario value without borrowers.
    EXPECT_EQ(s.NHGWAFoF_[5], 0.0);
    EXPECT_EQ(s.NHGCreditEnhancement_[5], 0.0);
    EXPECT_EQ(s.NHGWARR_[2], 0.0);
}

TEST_F(AlgoNEDGuaranteeResults, FileLayoutHasTheAveragesThenOneLinePerYear) {
    const double rr[] = {0, 0.95, 0.9, 0.85, 0.8, 0.8, 0.8};
    // Year 3 has no weight in any of the three curves, so its line shows figures while the
    // averages stay 0.
    for (std::size_t j = 1; j <= 6; ++j) Year(j, 3, 1, rr[j], 1 - rr[j]);
    // A weight at the threshold counts as none.
    Year(2, 4, 1e-13, 0.5, 0.5);
    c.algo.WriteScenarioResults({1});
    const std::vector<std::string> ls = Lines("Result_NHG_LS.csv");
    const std::vector<std::string> rrLines = Lines("Result_NHG_RR.csv");
    // One line of averages, one blank line and 31 years.
    ASSERT_EQ(ls.size(), 33u);
    ASSERT_EQ(rrLines.size(), 33u);
    EXPECT_EQ(rrLines[0], "WA RR (incl. NHG benefit),0,0,0,0,0,0");
    EXPECT_EQ(ls[0], "WA LS (incl. NHG benefit),0,0,0,0,0,0");
    EXPECT_EQ(rrLines[1], "");
    EXPECT_EQ(rrLines[2], "Year 0 ,0,0,0,0,0,0");
    EXPECT_EQ(rrLines[5], "Year 3 ,0.95,0.9,0.85,0.8,0.8,0.8");
    EXPECT_EQ(ls[5], "Year 3 ,0.05,0.1,0.15,0.2,0.2,0.2");
    // The weight must be above the threshold, not equal to it, so the ratio of 0.5 in this year is
    // written as 0.
    EXPECT_EQ(rrLines[6], "Year 4 ,0,0,0,0,0,0");
    EXPECT_EQ(rrLines[32], "Year 30 ,0,0,0,0,0,0");
    // Six significant digits; the averages take the lowest curve.
    for (std::size_t k = 0; k < 3; ++k) Year(1, k, 3, 2.0 / 3, 1.0 / 3);
    // The earlier call set the count back to 0, so one call for one scenario writes again. The new
    // text replaces the old file and is not appended to it.
    c.algo.WriteScenarioResults({1});
    EXPECT_EQ(Lines("Result_NHG_RR.csv")[0], "WA RR (incl. NHG benefit),0.666667,0,0,0,0,0");
    EXPECT_EQ(Lines("Result_NHG_RR.csv")[2], "Year 0 ,0.666667,0,0,0,0,0");
    // Files end with a line break.
    files_.Commit();
    std::ifstream in("Result_NHG_RR.csv", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.back(), '\n');
}

// The slash and the space of the group name both become underscores; a slash left in would point
// to another folder.
TEST_F(AlgoNEDGuaranteeResults, AGroupRunWritesFilesOfItsOwnName) {
    c.algo.logicalGroupName_ = "North/Holland 1";
    EXPECT_EQ(c.algo.LossSeverityFileName(), "Result_NHG_LS_North_Holland_1.csv");
    c.algo.WriteScenarioResults({1});
    EXPECT_TRUE(Exists("Result_NHG_LS_North_Holland_1.csv"));
    EXPECT_TRUE(Exists("Result_NHG_RR_North_Holland_1.csv"));
    EXPECT_FALSE(Exists("Result_NHG_LS.csv"));
    c.algo.logicalGroupName_.clear();
    EXPECT_EQ(c.algo.RecoveryRateFileName(), "Result_NHG_RR.csv");
}

// The run checks the model's files before it writes any: the Dutch model
// declares both guarantee files of the pool and of each group.
TEST_F(AlgoNEDGuaranteeResults, TheModelDeclaresItsTwoFilesForThePoolAndEachGroup) {
    // The declared names and those the algorithm writes must agree, or the check before the run
    // would look at the wrong files. Both come from the same naming function.
    const auto declared = NedCountryClasses().ownOutputFiles;
    using Names = std::vector<std::string>;
    EXPECT_EQ(declared(c.set, ""), (Names{"Result_NHG_LS.csv", "Result_NHG_RR.csv"}));
    EXPECT_EQ(declared(c.set, "North/Holland 1"),
              (Names{"Result_NHG_LS_North_Holland_1.csv", "Result_NHG_RR_North_Holland_1.csv"}));
}

TEST_F(AlgoNEDGuaranteeResults, AFileThatCannotBeWrittenEndsTheRunNamingIt) {
    // A folder already has the name of the recovery file. The loss file is written first and
    // succeeds, so the message must name the second file.
    fs::create_directory("Result_NHG_RR.csv");
    try {
        c.algo.WriteScenarioResults({1});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot write file Result_NHG_RR.csv: Is a directory");
    }
}

TEST_F(AlgoNEDGuaranteeResults, GettersAnswerZeroOutsideTheScenarioValuesAndYears) {
    for (std::size_t k = 0; k < 3; ++k) Year(1, k, 10, 0.8, 0.2);
    // The last scenario value and the last year together, the far corner that the getter must
    // still answer.
    Year(6, 30, 10, 0.7, 0.3);
    c.state.FoFWeightedBalRR_[1] = 30;
    c.state.BalRRTotal_[1] = 200;
    c.algo.WriteScenarioResults({1});
    AlgoNED& a = c.algo;
    using namespace deal_result;
    EXPECT_EQ(a.GetDealResult(1, kNedNhgComplianceRatio), 0.95);
    EXPECT_EQ(a.GetDealResult(3, kNedNhgComplianceRatio), 0.0);  // beyond the table
    EXPECT_DOUBLE_EQ(a.GetDealResult(1, kNedNhgRr), 0.8);
    // For the vector results the index is the year and the scenario value comes from the result
    // id; for the others the index is the scenario value.
    EXPECT_DOUBLE_EQ(a.GetDealResult(0, kNedNhgRrVectorAaa), 0.8);  // scenario value 1, year 0
    EXPECT_DOUBLE_EQ(a.GetDealResult(30, kNedNhgRrVectorB), 0.7);   // scenario value 6, year 30
    EXPECT_DOUBLE_EQ(a.GetDealResult(1, kNedNhgLs), 0.2);
    EXPECT_DOUBLE_EQ(a.GetDealResult(1, kNedNhgFf), 0.15);
    EXPECT_DOUBLE_EQ(a.GetDealResult(1, kNedNhgCe), 0.2 * 0.15);
    // Both -1 and 31 are outside the scenario values as well as the years, so each id of the range
    // must answer 0.
    for (int id = kNedNhgComplianceRatio; id <= kNedNhgCe; ++id) {
        EXPECT_EQ(a.GetDealResult(-1, id), 0.0) << id;
        EXPECT_EQ(a.GetDealResult(31, id), 0.0) << id;
    }
    // The vector ids are left out because 7 is a valid year for them, though not a valid scenario
    // value.
    for (int id : {kNedNhgComplianceRatio, kNedNhgRr, kNedNhgLs, kNedNhgFf, kNedNhgCe})
        EXPECT_EQ(a.GetDealResult(7, id), 0.0) << id;
    EXPECT_EQ(a.GetDealResult(1, 57), 0.0);  // no id
    EXPECT_EQ(a.GetDealResult(1, kUkVectorRrAaa), 0.0);
}

TEST_F(AlgoNEDGuaranteeResults, ResetStateClearsEverySum) {
    Year(1, 0, 10, 0.8, 0.2);
    c.state.FoFWeightedBalRR_[1] = 30;
    c.state.BalRRTotal_[1] = 200;
    // One call for two scenarios leaves the call count at 1, so the check for 0 below really tests
    // the reset.
    c.algo.WriteScenarioResults({1, 2});
    c.algo.ResetState();
    const AlgoStateNED& s = c.state;
    EXPECT_EQ(s.NHGWeightByYear_[1][0], 0.0);
    EXPECT_EQ(s.NHGRRWeightByYear_[1][0], 0.0);
    EXPECT_EQ(s.NHGLSWeightByYear_[1][0], 0.0);
    EXPECT_EQ(s.FoFWeightedBalRR_[1], 0.0);
    EXPECT_EQ(s.BalRRTotal_[1], 0.0);
    EXPECT_EQ(s.ScenarioCallCount_, 0.0);
}

}  // namespace
