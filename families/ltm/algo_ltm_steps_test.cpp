// The first pass and the loan steps of the LTM family: the worked loan of
// the family's example, the cases each step distinguishes, the required
// assumption, the regional concentration and the failures that name a
// table, a column or a spectrum.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "families/ltm/testing/ltm_test_support.h"

namespace {

using ltmtest::Chunk;
using ltmtest::Deal;
using ltmtest::Row;
using ltmtest::With;
using ltmtest::WorkedLoan;

// The failure text of `step`; "(none)" when it succeeds.
std::string Failure(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(none)";
}

// The worked loan in the worked deal: first pass, then a run of scenario 17
// (EXP) through the family's driver.
//   Values: 1000000 / 5 = 200000 at origination, 1000000 / 6 now.
//   Quarters from 2015-01-01: origination 2015-06-15 is quarter 2 (102);
//   the MVD date 2019-12-31 (quarter 20) and the closing 2019-06-30 (18)
//   lie beyond the last quarter 4 (120): 120 / 102 = 1.1764705882353,
//   indexed value 1000000 / 6 x 120 / 102 = 196078.43137255.
//   Ratios: 120000 / 166666.67 = 0.72, 150000 / 200000 = 0.75 (bucket 1),
//   PTI 1000 x 5 / 20000 = 0.25 (class 1): base PD 0.03.
//   Exposure: one loan in region 1 of population share 0.6: 1 - 0.6 = 0.4;
//   PD 0.03 x (0.6 x 1.0 + 0.4 x 1.2) = 0.0324.
//   Hits: 1.05 x 1.1 (originator 1) x 1.1 (240 months, type 1) x 0.95
//   (2015) x 1.0 (1000000 / 2000 = 500 wages, segment 2) x 1 x 1 = 1.206975;
//   0.0324 x 1.206975 = 0.03910599 above the arrears PD 0.017.
//   Loss: 196078.43 x (1 - 0.34) x (1 - 0.1) = 116470.58823529, less 10 %
//   cost: 104823.52941176; loss 15176.470588235, LGD 0.12647058823529.
TEST(LtmLoanSteps, TheWorkedLoan) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    Chunk chunk(deal, {WorkedLoan()});
    chunk.manager->PrepareLoans(0);
    const DataContainerLTM& t = chunk.Table();
    EXPECT_EQ(t.pDefaultFlag->GetInt(0), 0);
    EXPECT_EQ(t.pRegionNumber->GetInt(0), 1);
    EXPECT_EQ(t.pGeoRegionCount->GetValue(0), 1.0);
    EXPECT_DOUBLE_EQ(deal.state.GeoConcentrationExposure_, 0.4);
    EXPECT_DOUBLE_EQ(deal.state.GeoAreaThreshold_.at(1), 0.6);
    EXPECT_DOUBLE_EQ(deal.state.GeoAreaThreshold_.at(2), 0.4);

    deal.assumptions.aScenario = 17;
    chunk.manager->Run(true, 0);
    EXPECT_EQ(t.pAssetType->GetInt(0), 1);
    EXPECT_EQ(t.pOrigYear->GetInt(0), 2015);
    EXPECT_DOUBLE_EQ(t.pOrigPropVal->GetValue(0), 200000);
    EXPECT_DOUBLE_EQ(t.pCurPropVal->GetValue(0), 1000000.0 / 6);
    EXPECT_EQ(t.pOrigHPI->GetValue(0), 102);
    EXPECT_EQ(t.pLatestHPI->GetValue(0), 120);
    EXPECT_DOUBLE_EQ(t.pQuarnIndexation->GetValue(0), 120.0 / 102);
    EXPECT_NEAR(t.cPropValueIndexed->GetValue(0), 196078.4313725, 1e-7);
    EXPECT_DOUBLE_EQ(t.cCltv->GetValue(0), 0.72);
    EXPECT_DOUBLE_EQ(t.cOltv->GetValue(0), 0.75);
    EXPECT_EQ(t.cCltvBucket->GetValue(0), 1);
    EXPECT_EQ(t.cOltvBucket->GetValue(0), 1);
    EXPECT_DOUBLE_EQ(t.cPti->GetValue(0), 0.25);
    EXPECT_EQ(t.cPtiClass->GetValue(0), 1);
    EXPECT_DOUBLE_EQ(t.cBasePd->GetValue(0), 0.03);
    EXPECT_DOUBLE_EQ(t.cBasePdSS->GetValue(0), 0.0324);
    EXPECT_EQ(t.pOriginator->GetInt(0), 1);
    EXPECT_DOUBLE_EQ(t.cOriginatorHit->GetValue(0), 1.1);
    EXPECT_DOUBLE_EQ(t.cPerformanceHit->GetValue(0), 1.05);
    EXPECT_EQ(t.cOriginalTermBucket->GetInt(0), 1);
    EXPECT_DOUBLE_EQ(t.cOriginalTermHit->GetValue(0), 1.1);
    EXPECT_EQ(t.cOriginationYearBucket->GetInt(0), 2);
    EXPECT_DOUBLE_EQ(t.cOrigYearHit->GetValue(0), 0.95);
    EXPECT_EQ(t.cMinWageBucket->GetInt(0), 1);
    EXPECT_EQ(t.cMinWageAdj->GetValue(0), 2000);
    EXPECT_EQ(t.cPropValAfterMinWage->GetValue(0), 500);
    EXPECT_EQ(t.cPropValAfterMinWageBucket->GetValue(0), 2);
    EXPECT_EQ(t.cPropSegmentHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cSubsidyHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cPmtFormHit->GetValue(0), 1.0);
    EXPECT_DOUBLE_EQ(t.cFoFHitTotal->GetValue(0), 1.206975);
    EXPECT_DOUBLE_EQ(t.cBasePdSSAdj->GetValue(0), 0.03910599);
    EXPECT_DOUBLE_EQ(t.cDqPd->GetValue(0), 0.017);
    EXPECT_DOUBLE_EQ(t.cModifiedLoanPd->GetValue(0), 0.05);
    EXPECT_DOUBLE_EQ(t.cPdFloor->GetValue(0), 0.017);
    EXPECT_DOUBLE_EQ(t.cFinalPd->GetValue(0), 0.03910599);
    EXPECT_DOUBLE_EQ(t.cHpd->GetValue(0), 0.34);
    EXPECT_NEAR(t.cHpdAdjPropVal->GetValue(0), 129411.76470588, 1e-7);
    EXPECT_NEAR(t.cDistressedPropValue->GetValue(0), 116470.58823529, 1e-7);
    EXPECT_NEAR(t.cForeclosureCost->GetValue(0), 11647.058823529, 1e-8);
    EXPECT_NEAR(t.cNetProceedst->GetValue(0), 104823.5294118, 1e-7);
    EXPECT_NEAR(t.cLossAmount->GetValue(0), 15176.47058824, 1e-7);
    EXPECT_NEAR(t.cLgd->GetValue(0), 0.1264705882, 1e-10);
    // Never written by a step.
    EXPECT_EQ(t.pPropValAtMinWage->GetValue(0), 0.0);
}

// One changed input of the worked loan or deal and the columns it moves.
struct Case {
    const char* what;
    std::map<std::string, std::string> loan;
    std::function<void(Deal&)> deal;
    std::vector<std::pair<DataFieldDecimal* DataContainerLTM::*, double>> expected;
};

TEST(LtmLoanSteps, TheCasesEachStepDistinguishes) {
    using T = DataContainerLTM;
    const double indexed = 1000000.0 / 6 * 120 / 102;
    const double distressed = indexed * 0.66 * 0.9;
    const std::vector<Case> cases = {
        // Without UDI factors the appraisal is both values, and the PTI the
        // plain ratio 1000 / 20000.
        {"UDI factors 0",
         {{"iUdiUvrValAtOrigination", "0"}, {"iUdiUvrCurrentVal", "0"}},
         nullptr,
         {{&T::pOrigPropVal, 1000000}, {&T::pCurPropVal, 1000000}, {&T::cOltv, 0.15}, {&T::cCltv, 0.12},
          {&T::cPti, 0.05}, {&T::cPropValueIndexed, 1000000 * 120.0 / 102}}},
        // Without income the deal's class 2, and no ratio: base PD (1, 2).
        {"income 0", {{"iTotalMonthlyIncome", "0"}}, nullptr,
         {{&T::cPti, 0.0}, {&T::cPtiClass, 2}, {&T::cBasePd, 0.05}, {&T::cBasePdSS, 0.05 * 1.08}}},
        // A PTI of 2000 x 5 / 20000 = 0.5: class 2.
        {"PTI class 2", {{"iMortgageMonthlyPmt", "2000"}}, nullptr,
         {{&T::cPti, 0.5}, {&T::cPtiClass, 2}, {&T::cBasePd, 0.05}}},
        // Lent before the index starts: quarter 1 (100).
        {"origination before the index start", {{"iOrigDate", "2014-03-01"}}, nullptr,
         {{&T::pOrigHPI, 100}, {&T::pQuarnIndexation, 1.2}, {&T::cPropValueIndexed, 1000000.0 / 6 * 1.2}}},
        // An MVD date after the closing date: the closing quarter 3 (110).
        {"MVD date after the closing date", {},
         [](Deal& d) {
             d.Value("aMVDIndexDate", "DATE", "2015-12-31");
             d.Value("aClosingDate", "DATE", "2015-08-01");
         },
         {{&T::pLatestHPI, 110}, {&T::pQuarnIndexation, 110.0 / 102}}},
        // An MVD date before the closing date: its quarter 2 (102).
        {"MVD date before the closing date", {},
         [](Deal& d) {
             d.Value("aMVDIndexDate", "DATE", "2015-04-01");
             d.Value("aClosingDate", "DATE", "2015-12-31");
         },
         {{&T::pLatestHPI, 102}, {&T::pQuarnIndexation, 1.0}, {&T::cPropValueIndexed, 1000000.0 / 6}}},
        // Restructured: floored at the modified-loan PD 0.05 above 0.0391.
        {"restructured", {{"iRestructure", "1"}}, nullptr,
         {{&T::cPdFloor, 0.05}, {&T::cFinalPd, 0.05}}},
        // Any other code floors at the arrears PD alone.
        {"restructure code 2", {{"iRestructure", "2"}}, nullptr,
         {{&T::cPdFloor, 0.017}, {&T::cFinalPd, 0.03910599}}},
        // Subsidy 1 (0.8 for type 1) and collection form 1 (1.3).
        {"subsidy and collection form 1", {{"iSubsidy", "1"}, {"iCollectionForm", "1"}}, nullptr,
         {{&T::cSubsidyHit, 0.8}, {&T::cPmtFormHit, 1.3}, {&T::cFoFHitTotal, 1.206975 * 0.8 * 1.3}}},
        // Asset type 2: base PD 0.04, multipliers 1.1 and 1.3 (0.04 x 1.18),
        // term hit 1.0, segment hit 1.05.
        {"asset type 2", {{"iAssetType", "2"}}, nullptr,
         {{&T::cBasePd, 0.04}, {&T::cBasePdSS, 0.0472}, {&T::cOriginalTermHit, 1.0},
          {&T::cPropSegmentHit, 1.05}, {&T::cFoFHitTotal, 1.05 * 1.1 * 1.0 * 0.95 * 1.05}}},
        // Originator 2, 300 months, lent 2019 (year bucket 3, minimum wage
        // 2100: 476.19 wages, still segment 2).
        {"originator, term and year", {{"iOriginator", "2"}, {"iOrigTerm", "300"}, {"iOrigDate", "2019-02-01"}},
         nullptr,
         {{&T::cOriginatorHit, 0.9}, {&T::cOriginalTermHit, 1.3}, {&T::cOrigYearHit, 1.2},
          {&T::cMinWageAdj, 2100}, {&T::cPropValAfterMinWage, 1000000.0 / 2100},
          {&T::cFoFHitTotal, 1.05 * 0.9 * 1.3 * 1.2}}},
        // A small property: 600000 / 2000 = 300 wages, segment 1.
        {"small property", {{"iPropAppraisalVal", "600000"}}, nullptr,
         {{&T::cPropValAfterMinWageBucket, 1}, {&T::cPropSegmentHit, 1.15}}},
        // Net proceeds above the balance: no loss.
        {"net proceeds above the balance", {{"icurLoanAmt", "100000"}}, nullptr,
         {{&T::cNetProceedst, distressed * 0.9}, {&T::cLossAmount, 0.0}, {&T::cLgd, 0.0}}},
        // The zero balance: LGD 0 rather than 0 / 0.
        {"zero balance", {{"icurLoanAmt", "0"}}, nullptr,
         {{&T::cCltv, 0.0}, {&T::cLossAmount, 0.0}, {&T::cLgd, 0.0}}},
        // A deep decline: the net proceeds never fall below 0, the PD never
        // rises above 1.
        {"net proceeds and PD capped", {},
         [](Deal& d) {
             d.Value("aForeclosureCostVariable", "DECIMAL", "1.5");
             d.Table("aDefaultTableAsset1", {{1, 1, 0.9}, {1, 2, 0.9}, {2, 1, 0.9}, {2, 2, 0.9}});
         },
         {{&T::cNetProceedst, 0.0}, {&T::cLossAmount, 120000}, {&T::cLgd, 1.0}, {&T::cBasePdSSAdj, 1.0},
          {&T::cFinalPd, 1.0}}},
    };
    for (const Case& c : cases) {
        Deal deal;
        ltmtest::WorkedDeal(deal);
        if (c.deal) c.deal(deal);
        Chunk chunk(deal, {With(WorkedLoan(), c.loan)});
        chunk.manager->PrepareLoans(0);
        deal.assumptions.aScenario = 17;
        chunk.manager->Run(true, 0);
        for (const auto& [member, value] : c.expected) {
            const DataFieldDecimal* column = chunk.Table().*member;
            EXPECT_NEAR(column->GetValue(0), value, 1e-9 * std::max(1.0, std::fabs(value)))
                << c.what << ": " << column->Name();
        }
    }
}

TEST(LtmLoanSteps, NoSubsidyAndNoCollectionFormReadNoTable) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    deal.assumptions.aSubsidyAdj.clear();
    deal.assumptions.aPaymentFormAdj.clear();
    Chunk chunk(deal, {WorkedLoan(), With(WorkedLoan("L2"), {{"iSubsidy", "1"}}),
                       With(WorkedLoan("L3"), {{"iCollectionForm", "1"}})});
    deal.assumptions.aScenario = 17;
    deal.algo.PrepareScenario(true);
    for (int row = 0; row < 3; ++row) {
        deal.algo.PrepareLoanValues(row);
        deal.algo.CalcPropValueIndexed(row);
    }
    deal.algo.CalcSegmentHits(0);
    EXPECT_EQ(chunk.Table().cSubsidyHit->GetValue(0), 1.0);
    EXPECT_EQ(chunk.Table().cPmtFormHit->GetValue(0), 1.0);
    EXPECT_EQ(Failure([&] { deal.algo.CalcSegmentHits(1); }), "ASSUMPTION,aSubsidyAdj,Loan: 1");
    EXPECT_EQ(Failure([&] { deal.algo.CalcSegmentHits(2); }), "ASSUMPTION,aPaymentFormAdj,Loan: 2");
}

TEST(LtmLoanSteps, AnOverriddenBucketKeepsItsValueAndItsHitFollows) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    Chunk chunk(deal, {WorkedLoan()});
    DataContainerLTM& t = chunk.Table();
    t.cOriginalTermBucket->SetInt(0, 2);
    t.cOriginalTermBucket->SetReadOnly();
    ltmtest::RunLoanSteps(deal, chunk, 17);
    EXPECT_EQ(t.cOriginalTermBucket->GetInt(0), 2);
    EXPECT_DOUBLE_EQ(t.cOriginalTermHit->GetValue(0), 1.3);
}

TEST(LtmLoanSteps, FailuresNameTheTableTheColumnOrTheSpectrum) {
    struct FailureCase {
        const char* what;
        std::function<void(Deal&)> deal;
        Row loan;
        std::vector<std::string> missing;
        std::string failure;
    };
    const std::vector<FailureCase> cases = {
        // An empty index: its last position is -1, the positions become 1.
        {"empty index", [](Deal& d) {
             d.assumptions.aIndexTable.clear();
             d.assumptions.SetDerivedAssumptions();
             ASSERT_EQ(d.assumptions.indexTableLast_, -1);
         },
         WorkedLoan(), {}, "ASSUMPTION,aIndexTable,Loan: 0"},
        {"no income column", nullptr, WorkedLoan(), {"iTotalMonthlyIncome"},
         "ASSUMPTION,iTotalMonthlyIncome,Loan: 0"},
        {"no balance column", nullptr, WorkedLoan(), {"icurLoanAmt"}, "ASSUMPTION,icurLoanAmt,Loan: 0"},
        {"no PTI spectrum", [](Deal& d) { d.assumptions.lstPTIBuckets = nullptr; }, WorkedLoan(), {},
         "ASSUMPTION,lstPTIBuckets,Loan: 0"},
        {"originator outside its table", nullptr, With(WorkedLoan(), {{"iOriginator", "3"}}), {},
         "ASSUMPTION,aOriginatorAdj,Loan: 0"},
        {"LTV bucket outside the PD table", [](Deal& d) { d.Spectrum("lstOLTVBuckets", {{0, 5}}); }, WorkedLoan(),
         {}, "ASSUMPTION,aDefaultTableAsset1,Loan: 0"},
        {"arrears code outside its table", nullptr, With(WorkedLoan(), {{"iDaysInArrears", "9"}}), {},
         "ASSUMPTION,aDefaultTableArrears,Loan: 0"},
        {"a scenario the decline table lacks", [](Deal& d) { d.Vector("aHPDTable", {{1, 0.02}}); }, WorkedLoan(),
         {}, "ASSUMPTION,aHPDTable,Loan: 0"},
    };
    for (const FailureCase& c : cases) {
        Deal deal;
        ltmtest::WorkedDeal(deal);
        if (c.deal) c.deal(deal);
        Chunk chunk(deal, {c.loan}, c.missing);
        deal.assumptions.aScenario = 17;
        EXPECT_EQ(Failure([&] { chunk.manager->Run(true, 0); }), c.failure) << c.what;
    }
}

TEST(LtmScenarioStart, ScalePositionsOfTheCurrentAndThePreviousValue) {
    Deal deal;
    // The EDW-like scale: values 1 to 3 are AAA, AA, A at positions 1, 3, 6.
    deal.List("lstStressScenarios", {{1, "AAA"}, {2, "AA"}, {3, "A"}});
    deal.List("lstStressScenariosComplete",
              {{1, "AAA"}, {2, "AA_PLS"}, {3, "AA"}, {4, "AA_MNS"}, {5, "A_PLS"}, {6, "A"}});
    AssumptionsLTM& a = deal.assumptions;
    a.aScenario = 3;
    deal.algo.PrepareScenario(false);
    EXPECT_EQ(a.CurrentScalePos_, 6);
    EXPECT_EQ(a.PreviousScalePos_, 3);
    EXPECT_EQ(a.ScalePosOfScenario_.at(3), 6);
    // The first scenario of a chunk has no previous position of its own.
    deal.algo.PrepareScenario(true);
    EXPECT_EQ(a.PreviousScalePos_, 6);
    // Value 1 looks below at value 1.
    a.aScenario = 1;
    deal.algo.PrepareScenario(false);
    EXPECT_EQ(a.CurrentScalePos_, 1);
    EXPECT_EQ(a.PreviousScalePos_, 1);
    EXPECT_EQ(a.ScalePosOfScenario_.size(), 2u);
}

TEST(LtmScenarioStart, APositionOutsideTheScaleEndsTheRunNamingIt) {
    Deal deal;
    deal.List("lstStressScenarios", {{1, "AAA"}});
    deal.List("lstStressScenariosComplete", {{20, "AAA"}});
    deal.assumptions.aScenario = 1;
    EXPECT_EQ(Failure([&] { deal.algo.PrepareScenario(true); }),
              "LTM model: scale position 20 has no entry in the LTM pool figures (positions 0 to 17)");
    EXPECT_TRUE(deal.assumptions.ScalePosOfScenario_.empty());
}

TEST(LtmFirstPass, TheClosingDateIsRequiredUnlessTheCountryIsBespoke) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    Chunk chunk(deal, {WorkedLoan()});
    // "Bespoke" exactly: no check.
    EXPECT_EQ(Failure([&] { deal.algo.CheckRequiredAssumptions(); }), "(none)");
    for (const char* country : {"MXI", "bespoke", "Bespoke "}) {
        deal.assumptions.countryName_ = country;
        EXPECT_EQ(Failure([&] { chunk.manager->PrepareLoans(0); }), "UPDATE THESE ASSUMPTIONS:[Initial Cut-Off Date] is aClosingDate, which the deal "
            "does not override: the run stops before its first loan; override it in "
            "Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption "
            "with its Code, <IsOverridden>TRUE</IsOverridden> and its value")
            << country;
    }
    deal.Load("<Assumption><Code>aClosingDate</Code><Datatype>DATE</Datatype><IsOverridden>TRUE</IsOverridden>"
              "<Value>2019-06-30</Value></Assumption>",
              true);
    EXPECT_EQ(Failure([&] { chunk.manager->PrepareLoans(0); }), "(none)");
}

TEST(LtmFirstPass, TheLinesOfOneLoanIdAreOneGroupCountedUnderTheFirstLinesRegion) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    // L1 on rows 0 and 2 (regions 1 and 2), L2 on row 1 (region 2).
    Chunk chunk(deal, {WorkedLoan("L1"), With(WorkedLoan("L2"), {{"iRegion", "2"}}),
                       With(WorkedLoan("L1"), {{"iRegion", "2"}})});
    const auto& borrowers = chunk.manager->BorrowerGroups().Groups();
    const auto& properties = chunk.manager->PropertyGroups().Groups();
    ASSERT_EQ(borrowers.size(), 2u);
    EXPECT_EQ(borrowers[0], (LoanGroup{0, 2}));
    EXPECT_EQ(borrowers[1], (LoanGroup{1}));
    EXPECT_EQ(properties, borrowers);
    EXPECT_EQ(chunk.manager->DtiGroups().Groups(), borrowers);
    chunk.manager->PrepareLoans(0);
    const DataContainerLTM& t = chunk.Table();
    EXPECT_EQ(t.pRegionNumber->GetInt(2), 2);
    EXPECT_EQ(t.pGeoRegionCount->GetValue(2), 1.0);
    EXPECT_EQ(deal.state.GeoAreaLoanCount_.at(1), 2.0);
    EXPECT_EQ(deal.state.GeoAreaLoanCount_.at(2), 1.0);
    EXPECT_EQ(deal.state.UniquePropertyCount_, 3);
    // Shares 2/3 and 1/3 against 0.6 and 0.4.
    EXPECT_DOUBLE_EQ(deal.state.GeoConcentrationExposure_, 2.0 / 3 - 0.6);
}

TEST(LtmFirstPass, DefaultedLoansAndRegionsOutsideTheListCountApart) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    // Row 0 defaulted (7 days code), row 1 region 0, row 2 region 3 (beyond
    // the two of the list), row 3 region 1.
    Chunk chunk(deal, {With(WorkedLoan("L1"), {{"iDaysInArrears", "7"}}), With(WorkedLoan("L2"), {{"iRegion", "0"}}),
                       With(WorkedLoan("L3"), {{"iRegion", "3"}}), WorkedLoan("L4")});
    chunk.manager->PrepareLoans(0);
    const DataContainerLTM& t = chunk.Table();
    EXPECT_EQ(t.pDefaultFlag->GetInt(0), 1);
    EXPECT_EQ(t.pDefaultFlag->GetInt(1), 0);
    EXPECT_EQ(t.pRegionNumber->GetInt(0), 1);
    EXPECT_EQ(t.pGeoRegionCount->GetValue(0), 0.0);
    const AlgoState& s = deal.state;
    EXPECT_EQ(s.GeoAreaLoanCount_.at(0), 1.0);
    EXPECT_EQ(s.GeoAreaLoanCount_.at(1), 1.0);
    EXPECT_EQ(s.GeoAreaLoanCount_.at(3), 1.0);
    // Region 0 does not count among the properties; region 3 does.
    EXPECT_EQ(s.UniquePropertyCount_, 2);
    // Region 1: 1/2 - 0.6 < 0; region 2: 0 - 0.4 < 0.
    EXPECT_EQ(s.GeoConcentrationExposure_, 0.0);

    // The defaulted loan still gets its PD (the 7-day arrears PD 0.5) and LGD.
    deal.assumptions.aScenario = 17;
    chunk.manager->Run(true, 0);
    EXPECT_DOUBLE_EQ(t.cFinalPd->GetValue(0), 0.5);
    EXPECT_NEAR(t.cLgd->GetValue(0), 0.1264705882, 1e-10);
    EXPECT_EQ(s.PerformingBalance_, 4 * 120000.0);
}

TEST(LtmFirstPass, TheExposureIsThePoolsAfterEveryChunkNotASumOverThem) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    // Chunk 1: a loan in region 1; chunk 2: a loan in region 2.
    Chunk first(deal, {WorkedLoan("L1")});
    first.manager->PrepareLoans(0);
    EXPECT_DOUBLE_EQ(deal.state.GeoConcentrationExposure_, 0.4);
    Chunk second(deal, {With(WorkedLoan("L2"), {{"iRegion", "2"}})});
    second.manager->PrepareLoans(0);
    // Shares 1/2 and 1/2 against 0.6 and 0.4: 0.1 (not 0.4 + 0.1).
    EXPECT_DOUBLE_EQ(deal.state.GeoConcentrationExposure_, 0.1);
    deal.algo.CalcGeoConcentration();
    EXPECT_DOUBLE_EQ(deal.state.GeoConcentrationExposure_, 0.1);
    EXPECT_DOUBLE_EQ(deal.algo.getLTM_GeoConcentrationExposure(), 0.1);
}

TEST(LtmFirstPass, WithoutRegionsOrLoansTheExposureIsZero) {
    Deal deal;
    ltmtest::WorkedDeal(deal);
    // No loan: every share is 0 / 0, which adds nothing.
    deal.algo.CalcGeoConcentration();
    EXPECT_EQ(deal.state.GeoConcentrationExposure_, 0.0);
    Deal without;
    without.algo.CalcGeoConcentration();
    EXPECT_EQ(without.state.GeoConcentrationExposure_, 0.0);
    // A region the population table lacks.
    deal.Vector("aPopulationDistrib", {{1, 0.6}});
    EXPECT_EQ(Failure([&] { deal.algo.CalcGeoConcentration(); }), "ASSUMPTION,aPopulationDistrib,Index: 2");
}

}  // namespace
