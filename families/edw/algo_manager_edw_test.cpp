// The EDW family's run driver: the first pass and the scenario pipeline in
// the order the driver calls them, recorded by an algorithm that notes every
// operation it is given, and the driver's entry in the run driver's table.

#include <gtest/gtest.h>

#include <stdexcept>

#include "families/common/testing/family_recording_test_support.h"
#include "families/edw/algo_manager_edw.h"
#include "families/edw/register_edw.h"

namespace {

using familytest::FinalSteps;
using familytest::kTape;
using familytest::PipelineRun;
using familytest::Trace;
using EdwChunk = familytest::RecordingChunk<AlgoManagerEDW, familytest::RecordingPipeline<AlgoFamilyEDW>>;

// Compares the whole recorded trace, so a step that is added, dropped or moved in the preparation
// fails here.
TEST(EdwDriverPrepareLoans, BorrowerGroupsThenEachPropertyGroupFollowedByItsLoans) {
    EdwChunk edw(kTape);
    EXPECT_EQ(edw.Prepare(), familytest::PreparedTape());
}

TEST(EdwDriverPrepareLoans, TheGeographicConcentrationOnlyInTheLastDataFile) {
    // The second argument is the number of data files, so index 0 is not the last file and index 1
    // is.
    EdwChunk chunk(kTape, 2);
    const Trace first = chunk.Prepare(0);
    EXPECT_EQ(first.front(), "CheckRequiredAssumptions");
    EXPECT_NE(first.back(), "CalcGeoConcentration");
    EXPECT_EQ(chunk.Prepare(1).back(), "CalcGeoConcentration");
}

TEST(EdwDriverRun, AtValueSevenWalksThePipelineThenTheFinalSteps) {
    EdwChunk chunk(kTape);
    EXPECT_EQ(chunk.Run(7, true), PipelineRun(7));
}

TEST(EdwDriverRun, FinalStepsOnlyAtValueSevenWhateverItsPlaceInTheList) {
    EdwChunk chunk(kTape);
    // Value 6 runs first to show that the final steps hang on the value itself and not on being
    // the first or last value run.
    const Trace six = chunk.Run(6, true);
    EXPECT_EQ(six, PipelineRun(6));
    // A later run passes the flag through; value 7 after it still ends with
    // the final steps.
    const Trace later = chunk.Run(7, false);
    EXPECT_EQ(later[1], "PrepareScenario(false)");
    // The trace ends with fifteen final steps and EndScenario, so the sixteenth entry from the end
    // is the first final step.
    EXPECT_EQ(later[later.size() - 16], "CalcPortfolioAdjFactor(7,true)");
    EXPECT_EQ(later.back(), "EndScenario(7)");
}

TEST(EdwDriverRun, IsLastOnlyForTheChunksOfTheLastDataFile) {
    EdwChunk chunk(kTape, 2);
    Trace expected;
    FinalSteps(expected, false);
    Trace first = chunk.Run(7, true, 0);
    // Takes the fifteen final steps and leaves out the closing EndScenario entry, which FinalSteps
    // does not add.
    EXPECT_EQ(Trace(first.end() - 16, first.end() - 1), expected);
    // FinalSteps appends to the trace it is given, so the entries of the first file have to go
    // before the second expectation is built.
    expected.clear();
    FinalSteps(expected, true);
    Trace second = chunk.Run(7, true, 1);
    EXPECT_EQ(Trace(second.end() - 16, second.end() - 1), expected);
}

TEST(EdwDriverRun, AChunkWithoutIncludedRowsRunsOnlyThePoolSteps) {
    // The trailing 0 of each row leaves the loan out, so the chunk has two rows but none included.
    EdwChunk chunk({"B1,P1,L1,0", "B2,P2,L2,0"});
    EXPECT_FALSE(chunk.manager->AnyRowIncluded());
    EXPECT_EQ(chunk.Prepare(), (Trace{"CheckRequiredAssumptions", "CalcGeoConcentration"}));
    // The steps by loan, property and borrower are absent, while the pool steps still run.
    Trace expected = {"SetScenario(7)", "PrepareScenario(true)", "CalcGeoConcentrationAdj(true)",
                      "CalcAmortisationProfile(true)", "CalcScenarioWAFF(true)"};
    FinalSteps(expected, true);
    expected.push_back("EndScenario(7)");
    EXPECT_EQ(chunk.Run(7, true), expected);
}

TEST(EdwDriverRun, AFailingStepLeavesTheRunAtOnce) {
    EdwChunk chunk(kTape);
    // The step is recorded before it throws, so it is the last entry; no EndScenario follows. The
    // trace is read from the chunk because Run returns nothing here.
    chunk.algo.throwAt = "CalcBorrowerHits(2)";
    EXPECT_THROW(chunk.Run(7, true), std::runtime_error);
    EXPECT_EQ(chunk.trace.back(), "CalcBorrowerHits(2)");
}

TEST(EdwDriverRegistration, TheFamilyGetsItsOwnManagerOthersThePlainOne) {
    (void)EdwFamilyDriver();
    runtest::ScopedTestCountry country{familytest::kTestModelCode};
    runtest::TestAssumptions assumptions;
    Trace trace;
    familytest::RecordingPipeline<AlgoFamilyEDW> edw(assumptions, trace);
    familytest::RecordingPipeline<familytest::UnclaimedPipelineFamily> unclaimed(assumptions, trace);
    runtest::TraceAlgorithm plain(assumptions, nullptr);
    // Goes through the registry as a real run would. The manager made inside an expectation lives
    // only to the end of that statement, which is long enough for the cast.
    auto make = [&](AlgoCountryBaseSuper& algo) {
        return country_registry::MakeRunManager(&assumptions, &algo, 2, familytest::kTestModelCode);
    };
    EXPECT_NE(dynamic_cast<AlgoManagerEDW*>(make(edw).get()), nullptr);
    // Kept in a variable because two expectations look at the same manager: it is not the EDW one,
    // yet it exists.
    const auto other = make(plain);
    EXPECT_EQ(dynamic_cast<AlgoManagerEDW*>(other.get()), nullptr);
    EXPECT_NE(other.get(), nullptr);

    // The manager refuses an algorithm of another family, even one with the
    // same pipeline.
    EXPECT_THROW(AlgoManagerEDW(&assumptions, &unclaimed, 1, familytest::kTestModelCode), std::runtime_error);
}

}  // namespace
