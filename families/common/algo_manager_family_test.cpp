// The call sequences of the three family drivers, recorded by algorithms
// that note every operation they are given.

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>

#include "families/common/algo_manager_edw.h"
#include "families/common/algo_manager_ltm.h"
#include "families/common/algo_manager_ukp.h"
#include "families/common/family_recording_test_support.h"
#include "families/common/register_family_drivers.h"

namespace {

using familytest::Trace;
using EdwChunk = familytest::Chunk<AlgoManagerEDW, familytest::RecordingPipeline<AlgoFamilyEDW>>;
using UkpChunk = familytest::Chunk<AlgoManagerUKP, familytest::RecordingPipeline<AlgoFamilyUKP>>;
using LtmChunk = familytest::Chunk<AlgoManagerLTM, familytest::RecordingLTM>;

// Tape lines "iBorr_id,iProperty_id,iLoanId,flag". Borrower B1 has rows 0, 2
// and 4 (property P1 twice), B2 row 1; row 3 is excluded by the report.
// Borrower groups: B1 [0,2,4], B2 [1]. Property groups, in filing order:
// B1P1 [0,4], B2P2 [1], B1P3 [2].
const std::vector<std::string> kTape = {"B1,P1,L1,1", "B2,P2,L2,1", "B1,P3,L3,1", "B3,P4,L4,0", "B1,P1,L5,1"};

// Appends `steps(row)` for each row, all steps of one row before the next.
void PerRow(Trace& trace, std::initializer_list<int> rows, std::initializer_list<const char*> steps) {
    for (int row : rows)
        for (const char* step : steps) trace.push_back(std::string(step) + "(" + std::to_string(row) + ")");
}

void Append(Trace& trace, std::initializer_list<const char*> texts) { trace.insert(trace.end(), texts.begin(), texts.end()); }

// The final steps at the scenario value 7 of the EDW and UKP families.
void FinalSteps(Trace& trace, bool isLast) {
    // The final steps add 15 entries (1 + 7 + 7), a number the tests below rely on when they count
    // back from the end of a run. All scenario results come before the first maturity step.
    const std::string last = isLast ? "true" : "false";
    trace.push_back("CalcPortfolioAdjFactor(7," + last + ")");
    for (int v = 1; v <= 7; ++v) trace.push_back("CalcFinalScenarioResults(" + std::to_string(v) + "," + last + ")");
    for (int v = 1; v <= 7; ++v) trace.push_back("CalcIOMaturityConcentration(" + std::to_string(v) + "," + last + ")");
}

// The EDW and UKP scenario run of kTape at value `scenario` (first run).
Trace PipelineRun(int scenario) {
    const std::string s = std::to_string(scenario);
    // The first-run flag is true throughout, so a later run cannot be compared with this trace as
    // a whole.
    Trace t = {"SetScenario(" + s + ")", "PrepareScenario(true)"};
    // Property groups: the two preparation steps row by row, then the group.
    PerRow(t, {0, 4}, {"PrepareLoanData", "CalcApplLoanInterestRate"});
    // A group step is recorded as its rows in brackets followed by the first-run flag. Rows 0 and
    // 4 share property P1, so both are prepared before it.
    Append(t, {"CalcPropertyFields_BP[0,4]true"});
    PerRow(t, {1}, {"PrepareLoanData", "CalcApplLoanInterestRate"});
    Append(t, {"CalcPropertyFields_BP[1]true"});
    PerRow(t, {2}, {"PrepareLoanData", "CalcApplLoanInterestRate"});
    Append(t, {"CalcPropertyFields_BP[2]true"});
    // Borrower groups: indexation of every row, the group, then per row.
    PerRow(t, {0, 2, 4}, {"CalcPropValueIndexed_BP"});
    // All three property groups are finished before the first borrower group starts; B1 spans two
    // of them, P1 and P3. The group step waits until each of its rows is indexed.
    Append(t, {"CalcBorrowerFields_B[0,2,4]true"});
    PerRow(t, {0, 2, 4}, {"CalcCLTVIndexedIO", "CalcOLTVAndDTI_B"});
    PerRow(t, {1}, {"CalcPropValueIndexed_BP"});
    Append(t, {"CalcBorrowerFields_B[1]true"});
    PerRow(t, {1}, {"CalcCLTVIndexedIO", "CalcOLTVAndDTI_B"});
    // A pool step, expected once, between the last borrower group's preparation and the first
    // foreclosure frequency step.
    Append(t, {"CalcGeoConcentrationAdj(true)"});
    // Rows come in borrower group order, 0, 2, 4, 1, not in tape order, and each row passes
    // through all eight steps before the next one begins.
    PerRow(t, {0, 2, 4, 1},
           {"CalcBaseFoF_B", "CalcBaseFofLenderAdj_B", "CalcBorrowerHits", "CalcLoanHits",
            "CalcRestructuringArrangmentHit", "CalcOtherHits", "CalcFoFAdjperLoan_B", "CalcLoanFF_B"});
    PerRow(t, {0, 4}, {"CalcJumboFactor_BP", "CalcMVD_BP", "CalcNetProceeds_BP"});
    // The order is by property group again. The group step needs the net proceeds of both row 0
    // and row 4, so it follows the steps of the two rows.
    Append(t, {"CalcPariPassuNetProceeds_BP[0,4]true"});
    PerRow(t, {1}, {"CalcJumboFactor_BP", "CalcMVD_BP", "CalcNetProceeds_BP"});
    Append(t, {"CalcPariPassuNetProceeds_BP[1]true"});
    PerRow(t, {2}, {"CalcJumboFactor_BP", "CalcMVD_BP", "CalcNetProceeds_BP"});
    Append(t, {"CalcPariPassuNetProceeds_BP[2]true", "CalcCLTVIndexed_B[0,2,4]"});
    // Written out by hand because the flag stands after the row in one text and before it in
    // another, as in "CalcFinalRR_B(0,true)" and "AccumulatePoolResults(true,0)", which PerRow
    // cannot produce.
    for (int row : {0, 2, 4}) {
        const std::string r = std::to_string(row);
        t.insert(t.end(), {"CalcFinalRR_B(" + r + ",true)", "AddFloatingBalance(" + r + ")",
                           "AccumulatePoolResults(true," + r + ")"});
    }
    // FillYearlyResults appears once, when the rows of the last borrower group have been added to
    // the pool, and ahead of the reports.
    Append(t, {"CalcCLTVIndexed_B[1]", "CalcFinalRR_B(1,true)", "AddFloatingBalance(1)",
               "AccumulatePoolResults(true,1)", "FillYearlyResults"});
    // The end-of-row reports of the included rows, by borrower group.
    PerRow(t, {0, 2, 4, 1}, {"NotifyEndDatarow"});
    Append(t, {"CalcAmortisationProfile(true)", "CalcScenarioWAFF(true)"});
    // The flag passed is true, so at value 7 this trace fits only a chunk of the last data file.
    // Other values go straight to EndScenario.
    if (scenario == 7) FinalSteps(t, true);
    t.push_back("EndScenario(" + s + ")");
    return t;
}

TEST(FamilyDriverPrepareLoans, BorrowerGroupsThenEachPropertyGroupFollowedByItsLoans) {
    // Every borrower group is prepared before the first property group. Property groups follow
    // their first row on the tape: B1P1 (row 0), B2P2 (row 1), B1P3 (row 2). The excluded row 3
    // appears nowhere.
    const Trace expected = {"CheckRequiredAssumptions", "PrepareBorrowerGroup[0,2,4]", "PrepareBorrowerGroup[1]",
                            "PreparePropertyGroup[0,4]", "PrepareLoan(0)", "PrepareLoan(4)",
                            "PreparePropertyGroup[1]", "PrepareLoan(1)", "PreparePropertyGroup[2]",
                            "PrepareLoan(2)", "CalcGeoConcentration"};
    EdwChunk edw(kTape);
    EXPECT_EQ(edw.Prepare(), expected);
    UkpChunk ukp(kTape);
    EXPECT_EQ(ukp.Prepare(), expected);
}

TEST(FamilyDriverPrepareLoans, TheGeographicConcentrationOnlyInTheLastDataFile) {
    EdwChunk chunk(kTape, 2);
    // With two data files, index 0 is not the last, so the pool's concentration must wait for
    // index 1.
    const Trace first = chunk.Prepare(0);
    EXPECT_EQ(first.front(), "CheckRequiredAssumptions");
    EXPECT_NE(first.back(), "CalcGeoConcentration");
    EXPECT_EQ(chunk.Prepare(1).back(), "CalcGeoConcentration");
}

TEST(FamilyDriverRun, EdwRunAtValueSevenWalksThePipelineThenTheFinalSteps) {
    EdwChunk chunk(kTape);
    EXPECT_EQ(chunk.Run(7, true), PipelineRun(7));
}

TEST(FamilyDriverRun, UkpRunsTheSameSequenceOverItsOwnSteps) {
    UkpChunk chunk(kTape);
    EXPECT_EQ(chunk.Run(7, true), PipelineRun(7));
    // The same chunk runs again at value 3, which shows that nothing of the run at 7, its final
    // steps included, carries over into the next trace.
    EXPECT_EQ(chunk.Run(3, true), PipelineRun(3));
}

TEST(FamilyDriverRun, FinalStepsOnlyAtValueSevenWhateverItsPlaceInTheList) {
    EdwChunk chunk(kTape);
    const Trace six = chunk.Run(6, true);
    EXPECT_EQ(six, PipelineRun(6));
    // A later run passes the flag through; value 7 after it still ends with
    // the final steps.
    const Trace later = chunk.Run(7, false);
    EXPECT_EQ(later[1], "PrepareScenario(false)");
    // The 15 final steps and EndScenario make up the last 16 entries, so this position holds the
    // first final step.
    EXPECT_EQ(later[later.size() - 16], "CalcPortfolioAdjFactor(7,true)");
    EXPECT_EQ(later.back(), "EndScenario(7)");
}

TEST(FamilyDriverRun, IsLastOnlyForTheChunksOfTheLastDataFile) {
    EdwChunk chunk(kTape, 2);
    Trace expected;
    FinalSteps(expected, false);
    Trace first = chunk.Run(7, true, 0);
    // The range leaves out the last entry, EndScenario, and so holds exactly the 15 final steps.
    // Only their flag differs between the two data files.
    EXPECT_EQ(Trace(first.end() - 16, first.end() - 1), expected);
    expected.clear();
    FinalSteps(expected, true);
    Trace second = chunk.Run(7, true, 1);
    EXPECT_EQ(Trace(second.end() - 16, second.end() - 1), expected);
}

TEST(FamilyDriverRun, AChunkWithoutIncludedRowsRunsOnlyThePoolSteps) {
    EdwChunk chunk({"B1,P1,L1,0", "B2,P2,L2,0"});
    EXPECT_FALSE(chunk.manager->AnyRowIncluded());
    EXPECT_EQ(chunk.Prepare(), (Trace{"CheckRequiredAssumptions", "CalcGeoConcentration"}));
    // No row or group step is left, and FillYearlyResults is missing too, as it runs only when
    // there was a borrower group. The pool steps still run, since the pool may have rows in other
    // chunks.
    Trace expected = {"SetScenario(7)", "PrepareScenario(true)", "CalcGeoConcentrationAdj(true)",
                      "CalcAmortisationProfile(true)", "CalcScenarioWAFF(true)"};
    FinalSteps(expected, true);
    expected.push_back("EndScenario(7)");
    EXPECT_EQ(chunk.Run(7, true), expected);
}

TEST(FamilyDriverRun, AFailingStepLeavesTheRunAtOnce) {
    EdwChunk chunk(kTape);
    chunk.algo.throwAt = "CalcBorrowerHits(2)";
    EXPECT_THROW(chunk.Run(7, true), std::runtime_error);
    // The failing step is the last entry: it is noted before it throws, and neither the remaining
    // rows nor EndScenario follow.
    EXPECT_EQ(chunk.trace.back(), "CalcBorrowerHits(2)");
}

TEST(FamilyDriverRunLTM, LtmPipelineAndTheScaleAtValueSeventeen) {
    // LTM groups by loan id: L1 twice forms one group of rows 0 and 2.
    LtmChunk chunk({"B1,P1,L1,1", "B2,P2,L2,1", "B3,P3,L1,1"});
    // Rows 0 and 2 have different borrowers and properties but share loan id L1, so the borrower
    // and the property preparation both receive them as one group.
    EXPECT_EQ(chunk.Prepare(), (Trace{"CheckRequiredAssumptions", "PrepareBorrowerGroup[0,2]",
                                      "PrepareBorrowerGroup[1]", "PreparePropertyGroup[0,2]", "PrepareLoan(0)",
                                      "PrepareLoan(2)", "PreparePropertyGroup[1]", "PrepareLoan(1)",
                                      "CalcGeoConcentration"}));
    Trace expected = {"SetScenario(17)", "PrepareScenario(true)"};
    PerRow(expected, {0, 2, 1}, {"PrepareLoanValues"});
    // Indexed values of a group's rows, then a second walk for the ratios.
    PerRow(expected, {0, 2}, {"CalcPropValueIndexed"});
    PerRow(expected, {0, 2}, {"CalcLTVAndPTI"});
    // In a group of one row the two walks give the same order as a single one, so one call covers
    // both.
    PerRow(expected, {1}, {"CalcPropValueIndexed", "CalcLTVAndPTI"});
    // Each phase goes through all rows, in group order 0, 2, 1, before the next phase starts with
    // row 0 again.
    PerRow(expected, {0, 2, 1}, {"CalcBasePd", "CalcOriginatorHit", "CalcSegmentHits", "CalcBasePdSSAdj", "CalcFinalPd"});
    PerRow(expected, {0, 2, 1}, {"CalcDistressedPropValue", "CalcNetProceeds", "CalcLgd"});
    Append(expected, {"AccumulateLoanLoss(true,0)", "AccumulateLoanLoss(true,2)", "AccumulateLoanLoss(true,1)"});
    PerRow(expected, {0, 2, 1}, {"NotifyEndDatarow"});
    expected.push_back("CalcPoolResults(true)");
    for (int v = 1; v <= 17; ++v) expected.push_back("FillScenarioScale(" + std::to_string(v) + ",true)");
    expected.push_back("EndScenario(17)");
    EXPECT_EQ(chunk.Run(17, true), expected);

    // Value 7 is no final value of this family.
    const Trace seven = chunk.Run(7, true);
    // With CalcPoolResults directly before EndScenario, no FillScenarioScale call can have been
    // made.
    EXPECT_EQ(seven[seven.size() - 2], "CalcPoolResults(true)");
    EXPECT_EQ(seven.back(), "EndScenario(7)");
}

TEST(FamilyDriverRunLTM, IsLastAndAnEmptyChunk) {
    LtmChunk chunk({"B1,P1,L1,0"}, 2);
    EXPECT_EQ(chunk.Prepare(0), Trace{"CheckRequiredAssumptions"});
    // Both flags are false here for different reasons: the first is passed in by the caller, while
    // the one in FillScenarioScale is false because file 0 of two is not the last. The scale is
    // filled even without an included row.
    Trace expected = {"SetScenario(17)", "PrepareScenario(false)", "CalcPoolResults(false)"};
    for (int v = 1; v <= 17; ++v) expected.push_back("FillScenarioScale(" + std::to_string(v) + ",false)");
    expected.push_back("EndScenario(17)");
    EXPECT_EQ(chunk.Run(17, false, 0), expected);
}

TEST(FamilyDriverRegistration, EachFamilyGetsItsOwnManagerOthersThePlainOne) {
    // The table holds the drivers in the order EDW, UKP, LTM.
    (void)EdwFamilyDriver();
    runtest::ScopedTestCountry country{37};
    runtest::TestAssumptions assumptions;
    Trace trace;
    familytest::RecordingPipeline<AlgoFamilyEDW> edw(assumptions, trace);
    familytest::RecordingPipeline<AlgoFamilyUKP> ukp(assumptions, trace);
    familytest::RecordingLTM ltm(assumptions, trace);
    // Belongs to none of the three families, so no family driver should claim it.
    runtest::TraceAlgorithm plain(assumptions, nullptr);
    auto make = [&](AlgoCountryBaseSuper& algo) { return country_registry::MakeRunManager(&assumptions, &algo, 2, 37); };
    EXPECT_NE(dynamic_cast<AlgoManagerEDW*>(make(edw).get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoManagerUKP*>(make(ukp).get()), nullptr);
    EXPECT_NE(dynamic_cast<AlgoManagerLTM*>(make(ltm).get()), nullptr);
    const auto other = make(plain);
    EXPECT_EQ(dynamic_cast<AlgoManagerEDW*>(other.get()), nullptr);
    EXPECT_EQ(dynamic_cast<AlgoManagerUKP*>(other.get()), nullptr);
    EXPECT_EQ(dynamic_cast<AlgoManagerLTM*>(other.get()), nullptr);
    // Needed beside the three checks above, because a cast of a null manager would also give null
    // and let them pass.
    EXPECT_NE(other.get(), nullptr);

    // A manager of one family refuses an algorithm of another.
    EXPECT_THROW(AlgoManagerEDW(&assumptions, &ukp, 1, 37), std::runtime_error);
    // The check works in the constructor, so a mismatched pair fails before any step can run.
    EXPECT_THROW(AlgoManagerLTM(&assumptions, &edw, 1, 37), std::runtime_error);
}

}  // namespace
