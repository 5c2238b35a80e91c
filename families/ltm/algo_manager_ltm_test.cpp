// The LTM family's run driver: the first pass and the family's own scenario
// pipeline in the order the driver calls them, recorded by an algorithm that
// notes every operation it is given, and the driver's entry in the run
// driver's table.

#include <gtest/gtest.h>

#include <stdexcept>

#include "families/common/testing/family_recording_test_support.h"
#include "families/ltm/algo_family_ltm.h"
#include "families/ltm/algo_manager_ltm.h"
#include "families/ltm/register_ltm.h"

namespace {

using familytest::Append;
using familytest::Flag;
using familytest::PerRow;
using familytest::Recording;
using familytest::Trace;

// The LTM algorithm that records its operations; it groups by "iLoanId".
class RecordingLTM : public Recording<AlgoFamilyLTM> {
public:
    // With the property column cleared, the property groups follow the loan id as well: the first
    // test expects rows 0 and 2 in one property group although their properties are P1 and P3.
    RecordingLTM(Assumptions& assumptions, Trace& trace) : Recording<AlgoFamilyLTM>(assumptions, trace) {
        keyColumn_ = "iLoanId";
        propertyColumn_.clear();
    }

    void PrepareLoanValues(int row) override { Add("PrepareLoanValues", row); }
    void CalcLTVAndPTI(int row) override { Add("CalcLTVAndPTI", row); }
    void CalcPropValueIndexed(int row) override { Add("CalcPropValueIndexed", row); }
    void CalcBasePd(int row) override { Add("CalcBasePd", row); }
    void CalcOriginatorHit(int row) override { Add("CalcOriginatorHit", row); }
    void CalcSegmentHits(int row) override { Add("CalcSegmentHits", row); }
    void CalcBasePdSSAdj(int row) override { Add("CalcBasePdSSAdj", row); }
    void CalcFinalPd(int row) override { Add("CalcFinalPd", row); }
    void CalcDistressedPropValue(int row) override { Add("CalcDistressedPropValue", row); }
    void CalcNetProceeds(int row) override { Add("CalcNetProceeds", row); }
    void CalcLgd(int row) override { Add("CalcLgd", row); }
    // The first-scenario flag goes into the recorded text, so a run that passed the wrong flag
    // would fail the trace comparison even with all calls in order.
    void AccumulateLoanLoss(bool first, int row) override {
        Add("AccumulateLoanLoss(" + Flag(first) + "," + std::to_string(row) + ")");
    }
    void CalcPoolResults(bool first) override { Add("CalcPoolResults(" + Flag(first) + ")"); }
    void FillScenarioScale(int value, bool last) override {
        Add("FillScenarioScale(" + std::to_string(value) + "," + Flag(last) + ")");
    }
};

using LtmChunk = familytest::RecordingChunk<AlgoManagerLTM, RecordingLTM>;

// Compares the complete trace of one run, so a step that is moved, dropped or repeated fails the
// test. A second run with another scenario value then checks that the scale is left alone.
TEST(LtmDriverRun, LtmPipelineAndTheScaleAtValueSeventeen) {
    // LTM groups by loan id: L1 twice forms one group of rows 0 and 2.
    LtmChunk chunk({"B1,P1,L1,1", "B2,P2,L2,1", "B3,P3,L1,1"});
    // Both borrower groups are prepared before the first property group. Loans are prepared within
    // their property group, so row 2 comes before row 1, and the regional concentration comes
    // last, once all loans are ready.
    EXPECT_EQ(chunk.Prepare(), (Trace{"CheckRequiredAssumptions", "PrepareBorrowerGroup[0,2]",
                                      "PrepareBorrowerGroup[1]", "PreparePropertyGroup[0,2]", "PrepareLoan(0)",
                                      "PrepareLoan(2)", "PreparePropertyGroup[1]", "PrepareLoan(1)",
                                      "CalcGeoConcentration"}));
    Trace expected = {"SetScenario(17)", "PrepareScenario(true)"};
    // The order 0, 2, 1 is group order: loan L1 holds rows 0 and 2, loan L2 holds row 1.
    PerRow(expected, {0, 2, 1}, {"PrepareLoanValues"});
    // Indexed values of a group's rows, then a second walk for the ratios.
    PerRow(expected, {0, 2}, {"CalcPropValueIndexed"});
    PerRow(expected, {0, 2}, {"CalcLTVAndPTI"});
    // Row 1 is alone in its group, so the two walks give one value and one ratio in direct
    // succession and a single call can list both.
    PerRow(expected, {1}, {"CalcPropValueIndexed", "CalcLTVAndPTI"});
    // All five steps finish for a row before the next row starts, unlike the values and ratios
    // above, which take one walk each.
    PerRow(expected, {0, 2, 1},
           {"CalcBasePd", "CalcOriginatorHit", "CalcSegmentHits", "CalcBasePdSSAdj", "CalcFinalPd"});
    PerRow(expected, {0, 2, 1}, {"CalcDistressedPropValue", "CalcNetProceeds", "CalcLgd"});
    Append(expected, {"AccumulateLoanLoss(true,0)", "AccumulateLoanLoss(true,2)", "AccumulateLoanLoss(true,1)"});
    // The end-of-row notices come as a block after the last loss sum, not after each row's own
    // sum, and still before the pool results.
    PerRow(expected, {0, 2, 1}, {"NotifyEndDatarow"});
    expected.push_back("CalcPoolResults(true)");
    // The run of value 17 fills the scale for all values from 1 to 17, one call each, before the
    // scenario ends.
    for (int v = 1; v <= 17; ++v) expected.push_back("FillScenarioScale(" + std::to_string(v) + ",true)");
    expected.push_back("EndScenario(17)");
    EXPECT_EQ(chunk.Run(17, true), expected);

    // Value 7 is no final value of this family.
    const Trace seven = chunk.Run(7, true);
    // A filled scale would put its calls between the pool results and the end of the scenario.
    // Finding the pool results second to last shows that there were none.
    EXPECT_EQ(seven[seven.size() - 2], "CalcPoolResults(true)");
    EXPECT_EQ(seven.back(), "EndScenario(7)");
}

// A chunk prepared with no rows has no groups, so no row step is recorded, yet the scenario setup,
// the pool results and the scale still run. The chunk is built with 2 and run with index 0, so the
// last-file flag handed to the scale is false.
TEST(LtmDriverRun, IsLastAndAnEmptyChunk) {
    LtmChunk chunk({"B1,P1,L1,0"}, 2);
    EXPECT_EQ(chunk.Prepare(0), Trace{"CheckRequiredAssumptions"});
    Trace expected = {"SetScenario(17)", "PrepareScenario(false)", "CalcPoolResults(false)"};
    for (int v = 1; v <= 17; ++v) expected.push_back("FillScenarioScale(" + std::to_string(v) + ",false)");
    expected.push_back("EndScenario(17)");
    EXPECT_EQ(chunk.Run(17, false, 0), expected);
}

TEST(LtmDriverRegistration, TheFamilyGetsItsOwnManagerOthersThePlainOne) {
    (void)LtmFamilyDriver();
    runtest::ScopedTestCountry country{familytest::kTestModelCode};
    runtest::TestAssumptions assumptions;
    Trace trace;
    RecordingLTM ltm(assumptions, trace);
    familytest::RecordingPipeline<familytest::UnclaimedPipelineFamily> pipeline(assumptions, trace);
    runtest::TraceAlgorithm plain(assumptions, nullptr);
    auto make = [&](AlgoCountryBaseSuper& algo) {
        return country_registry::MakeRunManager(&assumptions, &algo, 2, familytest::kTestModelCode);
    };
    // Both managers are requested with the same row count and model code, so only the type of the
    // algorithm can make the difference. The temporary manager lives to the end of this statement,
    // long enough for the cast.
    EXPECT_NE(dynamic_cast<AlgoManagerLTM*>(make(ltm).get()), nullptr);
    const auto other = make(plain);
    EXPECT_EQ(dynamic_cast<AlgoManagerLTM*>(other.get()), nullptr);
    // A null pointer would pass the cast check above as well; this line shows that a manager was
    // really made.
    EXPECT_NE(other.get(), nullptr);

    // The manager refuses an algorithm of another family.
    EXPECT_THROW(AlgoManagerLTM(&assumptions, &pipeline, 1, familytest::kTestModelCode), std::runtime_error);
}

}  // namespace
