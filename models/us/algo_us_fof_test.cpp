#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/us/testing/us_test_support.h"

namespace {

using ustest::Chunk;
using Cells = std::vector<std::pair<std::string, std::string>>;

Chunk WithCells(const Cells& cells, int copies = 1) {
    Chunk c(copies);
    for (const auto& [name, text] : cells)
        for (int row = 0; row < copies; ++row) c.Cell(name, text, row);
    return c;
}

// The score of L1, term by term (product variant "_P"):
//   720 x -0.01 + 2.40343                       = -4.79657
//   documentation: every code 1, score 4 x 0.25 = 1 <= 1.5: no hit
//   property type 1 -> code 1: 0.1; purchase 6 -> code 1: -0.05; owner 1 -> 0
//   median price of California for 2015: 200000; (250000 - 200000) / 200000
//     = 0.25, x 0.2                              = 0.05
//   back-end ratio 35 x 0.02                     = 0.7
//   fixed rate: ln(1.0)                          = 0
//   retail: no channel term; reserves 30000 / 180000 = 1/6, below 0.3: no
//     ratio term; one borrower: credit 0.2446 - (1 - (1/6 - 0.1) / 0.4) x
//     0.2446 = 0.2446 / 6 = 0.0407667 taken off
//   due diligence "N": adjustment 0, round5(ln 1) = 0
//   no aggregator, no deal aggregator: below average, a = 0.05
//   vintage 2015 -> band 2, adjustment 0: round5(ln 1) = 0
//   round5(ln 1.05)                              = 0.04879
// cBaseZ = -3.94778 - 0.2446 / 6 = -3.9885466666667.
//
// Base case (column 7): RTT 0.95 -> w = round4(0.05) = 0.05, decline
// 1 - 0.95 x 1.0 = 0.05; CLTV 57.6 / 0.95 = 60.631578947368 below the cap
// 150; erf term 1.5 x erf(1.5 x (0.60631578947368 - 1)); unemployment index
// of January 2015 1.05 (floor 0.5) times the California factor 1.1 (floor
// 1.0): 1.155, above the composite floor 0.5 and below the cap 3;
// composite term (14.8551 / (1 + e^-(1.1686 x 1.155 + 0.102)) - 10.6849) x
// 0.3, less 0.02 x 36: the logistic gives 0.0054995193728366. Clean 12
// months, current: the delinquency frequency is the frequency itself. No
// risk retention (tier 1, unrated: 0), no credit-risk transfer (horizon 10
// years against 330 / 12 = 27.5), no prior event; stressed CLTV
// round0(60.63) = 61 in CRA band 1: x (1 - 0.05) = 0.0052245434041948.
// AAA (column 1): decline 1 - 0.95 x 0.65 = 0.3825; CLTV 57.6 / 0.6175 =
// 93.279352226721; index floored at 0.99 stays 1.05, factor floored at 1.5:
// composite 1.575; logistic 0.014975567577237; CRA band 2 (93): x 1.
TEST(UsFoF, TheFixtureLoanL1) {
    Chunk c;
    c.Frequency(1);
    EXPECT_EQ(c.Number("cRptSeasoning"), 59);
    EXPECT_EQ(c.Number("cRemainingTermToMaturity"), 301);
    EXPECT_EQ(c.Number("cRemainingTimeline"), 24);
    EXPECT_EQ(c.Number("cBaseForeclosureTimeline"), 24);
    EXPECT_EQ(c.Number("cTimelineExtension"), 0);
    EXPECT_EQ(c.Number("cPropRatio"), 0.25);
    EXPECT_NEAR(c.Number("cReserves_credit"), 0.0407667, 5e-8);
    EXPECT_NEAR(c.Number("cReserves_ratio"), 1.0 / 6, 1e-15);
    EXPECT_EQ(c.Number("cDocScore"), 1.0);
    EXPECT_EQ(c.Number("cDocHit"), 0.0);
    EXPECT_EQ(c.Number("cBackEndRatio"), 35);
    EXPECT_EQ(c.Text("cOrigination"), "AGGREGATOR - BELOW AVERAGE");
    EXPECT_EQ(c.Text("cAggregatorQualityAdj"), "Y");
    EXPECT_EQ(c.Number("cOriginatorQualityAdj"), 0.05);
    EXPECT_EQ(c.Number("cOriginatorVintageAdj"), 0.0);
    EXPECT_NEAR(c.Number("cBaseZ"), -3.94778 - 0.2446 / 6, 1e-14);
    EXPECT_NEAR(c.Number("cBaseZ"), -3.98854667, 5e-9);
    EXPECT_EQ(c.Number("cPropHasUfaZip"), 0);
    EXPECT_NEAR(c.Number("cUfaCompositeBase"), 1.155, 1e-15);
    EXPECT_NEAR(c.Number("cDefaultMultiplier"), 1.5, 1e-15);
    EXPECT_NEAR(c.Number("cNRI"), 1.05, 1e-15);
    EXPECT_NEAR(c.Number("cUfaComposite"), 1.575, 1e-15);
    EXPECT_NEAR(c.Number("cBaseMVD"), 0.05, 1e-15);
    EXPECT_NEAR(c.Number("cMVD"), 0.3825, 1e-15);
    EXPECT_NEAR(c.Number("cRTTStCLTVBase"), 57.6 / 0.95, 1e-12);
    const double z7 = -3.94778 - 0.2446 / 6 + 1.5 * std::erf(1.5 * (57.6 / 0.95 / 100 - 1)) +
                      (14.8551 / (1 + std::exp(-(1.1686 * 1.155 + 0.102))) - 10.6849) * 0.3 - 0.02 * 36;
    EXPECT_NEAR(c.Number("cFof_base_case_wo_dq"), 1 / (1 + std::exp(-z7)), 1e-17);
    EXPECT_NEAR(c.Number("cFof_base_case_wo_dq"), 0.0054995193728366, 5e-17);
    EXPECT_NEAR(c.Number("cBaseFoF"), 0.0052245434041948, 5e-17);
    EXPECT_NEAR(c.Number("cFoF"), 0.014975567577237, 5e-16);
    EXPECT_EQ(c.Number("cRptFoF"), c.Number("cFoF"));
    EXPECT_NEAR(c.Number("cRptUfaComposite"), 1.155, 1e-15);
    EXPECT_EQ(c.Number("cCRTMaturityAdjustment"), 0);
    EXPECT_EQ(c.Number("cRWAdjustment"), c.Number("cFoF"));
    EXPECT_EQ(c.Number("cFoFCompFloor"), 0);
    // The pool sums wait for the loan checks (algo_us_pool_sums_test.cpp).
    EXPECT_EQ(c.state().balanceByScenario_[1], 0);
}

struct TimelineCase {
    const char* what;
    Cells cells;
    double remaining, base, extension;
};

TEST(UsFoF, ForeclosureTimelines) {
    const std::string clean23 = "1" + std::string(23, '0');
    const std::string clean24 = "1" + std::string(24, '0');
    const TimelineCase cases[] = {
        // California: clean 24, delinquent-current 30.4 (round0 30).
        {"23 clean months after a late one", {{"borrMostRecent12MthPayHist", clean23}}, 30, 30, 0},
        {"24 clean months after a late one", {{"borrMostRecent12MthPayHist", clean24}}, 24, 24, 0},
        // Status 2, two payments behind, 100 months to maturity (term 159):
        // f = 30, e = 2 + 30.
        {"status 2", {{"borrMostRecent12MthPayHist", "000000000002"}, {"loanArrsNumPayments", "2"},
                      {"loanTermOrig", "159"}}, 30, 32, 0},
        // Maturity in 10 months: the timeline stops there, extension or not.
        {"maturity first", {{"loanTermOrig", "69"}, {"qmType", "NQM"}}, 10, 12, 2},
        {"status empty", {{"borrMostRecent12MthPayHist", ""}}, 0, 1, 0},
        {"status 7, NQM", {{"borrMostRecent12MthPayHist", "000000000007"}, {"qmType", "NQM"}}, 2, 2, 2},
        {"status 5", {{"borrMostRecent12MthPayHist", "000000000005"}}, 12, 12, 0},
        {"status 6", {{"borrMostRecent12MthPayHist", "000000000006"}}, 6, 6, 0},
        // Higher-priced QM: 1 month in a judicial state (New York), 2 elsewhere.
        {"HPQM judicial", {{"qmType", "HPQM"}, {"propRegion1", "NY"}}, 31, 31, 1},
        {"HPQM non-judicial", {{"qmType", "HPQM"}}, 26, 26, 2},
        {"NQM", {{"qmType", "NQM"}}, 26, 26, 2},
    };
    for (const TimelineCase& tc : cases) {
        Chunk c = WithCells(tc.cells);
        c.Prepare();
        c.algo().ProjectPaymentShock(0);
        c.algo().CalcForeclosureTimeline(0);
        EXPECT_EQ(c.Number("cRemainingTimeline"), tc.remaining) << tc.what;
        EXPECT_EQ(c.Number("cBaseForeclosureTimeline"), tc.base) << tc.what;
        EXPECT_EQ(c.Number("cTimelineExtension"), tc.extension) << tc.what;
    }
}

// The scenario frequency of L1 after its pre-loan and score steps, with the
// columns a case sets.
struct Scenario {
    explicit Scenario(const Cells& cells = {}) : c(WithCells(cells)) {
        c.Frequency(1);
    }
    void Run(int scenario) { c.algo().CalcScenarioFoF(0, scenario); }
    Chunk c;
};

TEST(UsScenarioFoF, ValueDeclineOfTheRttAdjustment) {
    for (double rtt : {1.0, 1.2}) {
        Scenario s;
        s.c.table().cRTTAdjustment->SetNumber(0, rtt);
        s.Run(1);
        EXPECT_NEAR(s.c.Number("cMVD"), 0.35, 1e-15) << rtt;  // 1 - 0.65
    }
    // A delinquent loan whose monthly decline times its months is smaller:
    // status 2 (index 3), timeline 30 + 2 in arrears + 6 + 3 (delinquent)
    // = 41 months, 39 beyond the arrears: 0.005 x 39 = 0.195 < 0.3825.
    Scenario late(Cells{{"borrMostRecent12MthPayHist", "000000000002"}, {"loanArrsNumPayments", "2"}});
    late.c.set().aFoFRatingStressesDQMVDAdj[3][1] = 0.005;
    late.Run(1);
    EXPECT_EQ(late.c.Number("cRemainingTimeline"), 30);
    EXPECT_NEAR(late.c.Number("cMVD"), 0.195, 1e-15);
}

TEST(UsScenarioFoF, StressedCltvAndItsErfTerm) {
    Scenario s;
    // Base case, RTT 0.5: decline 0.5, stressed CLTV exactly 100: erf 0.
    s.c.table().cRTTAdjustment->SetNumber(0, 0.5);
    s.c.table().cLoanOCLTV->SetNumber(0, 50);
    s.Run(7);
    EXPECT_EQ(s.c.Number("cRTTStCLTVBase"), 100);
    EXPECT_EQ(s.c.Number("cRptRTTStCLTVBase"), 1);
    EXPECT_EQ(s.c.Number("cRTTStCLTV"), 1);
    EXPECT_EQ(s.c.Number("cLTVRegressionZ"), s.c.Number("cBaseZ"));
    // Above the cap 150 it is capped before the erf term.
    s.c.table().cLoanOCLTV->SetNumber(0, 90);
    s.Run(7);
    EXPECT_EQ(s.c.Number("cRTTStCLTVBase"), 150);
    EXPECT_NEAR(s.c.Number("cLTVRegressionZ"), s.c.Number("cBaseZ") + 1.5 * std::erf(0.75), 1e-15);
}

TEST(UsScenarioFoF, CompositeFloor) {
    Scenario s;
    // Base case: an index of 0.4 floored at 0.5 times a factor of 0.9
    // floored at 1.0: 0.5, equal to the floor: not floored.
    s.c.table().cNRI->SetNumber(0, 0.4);
    s.c.table().cDefaultMultiplier->SetNumber(0, 0.9);
    s.Run(7);
    EXPECT_EQ(s.c.Number("cNRI"), 0.5);
    EXPECT_EQ(s.c.Number("cDefaultMultiplier"), 1.0);
    EXPECT_EQ(s.c.Number("cFoFCompFloor"), 0);
    EXPECT_EQ(s.c.Number("cFoFCompFloorBase"), 0);
    EXPECT_EQ(s.c.Number("cUfaComposite"), 0.5);
    // AAA with a floor of 2 above 0.99 x 1.5.
    s.c.set().aFoFRatingStressesDQUFACompFloor[1][1] = 2.0;
    s.Run(1);
    EXPECT_EQ(s.c.Number("cFoFCompFloor"), 1);
    EXPECT_EQ(s.c.Number("cUfaComposite"), 2.0);
}

// A current loan with a late payment among its last 24 months: the
// delinquency regression, ln(b) x 0.6 + ln(clean months) x -0.1 - 2 + 0.45
// + the shift 0.5 of AAA; with 24 clean months the loan's own frequency.
TEST(UsScenarioFoF, DelinquencyOfARecentlyLateLoan) {
    // The intercept 0 makes the delinquency frequency the larger one.
    Chunk recent = WithCells({{"borrMostRecent12MthPayHist", "1" + std::string(23, '0')}});
    recent.set().aIntercept_dq_dc = 0;
    recent.Frequency(1);
    const double base = recent.Number("cFof_base_case_wo_dq");
    const double z = std::log(base) * 0.6 + std::log(23.0) * -0.1 + 0.0 + 0.45 + 0.5;
    const double own = 1 / (1 + std::exp(-recent.Number("cRegressionZ")));
    EXPECT_GT(1 / (1 + std::exp(-z)), own);
    EXPECT_NEAR(recent.Number("cRWAdjustment"), 1 / (1 + std::exp(-z)), 1e-17);

    Chunk clean = WithCells({{"borrMostRecent12MthPayHist", "1" + std::string(24, '0')}});
    clean.set().aIntercept_dq_dc = 0;
    clean.Frequency(1);
    EXPECT_EQ(clean.Number("cRWAdjustment"), 1 / (1 + std::exp(-clean.Number("cRegressionZ"))));
}

TEST(UsScenarioFoF, DelinquentStatuses) {
    struct Case {
        const char* history;
        double expected;  // the frequency before the adjustments
    };
    // Statuses 3 and 4: L(0.5 - ln(0.11111111111111116)) in AAA; 5 and 6: 1.
    const double threeFour = 1 / (1 + std::exp(-(0.5 - std::log(0.11111111111111116))));
    const Case cases[] = {{"000000000003", threeFour}, {"000000000004", threeFour}, {"000000000005", 1.0},
                          {"000000000006", 1.0}};
    for (const Case& k : cases) {
        Scenario s(Cells{{"borrMostRecent12MthPayHist", k.history}});
        EXPECT_NEAR(s.c.Number("cRWAdjustment"), k.expected, 1e-15) << k.history;
    }
    // With a shift of 0 the odds constant gives 0.9 to rounding.
    EXPECT_NEAR(1 / (1 + std::exp(std::log(0.11111111111111116))), 0.9, 1e-15);
}

TEST(UsScenarioFoF, AdjustmentsOfRiskRetentionPriorEventsAndTheCreditRiskTransfer) {
    // Tier 2 (0.1 for every rating) and a prior credit event: 1.2 x 1.1 x p;
    // an unrated counterparty reads column 22.
    Scenario s(Cells{{"rw_Tier", "2"}, {"priorCreditEvent", "1"}});
    const double p = 1 / (1 + std::exp(-s.c.Number("cRegressionZ")));
    EXPECT_NEAR(s.c.Number("cRWAdjustment"), 1.1 * p, 1e-17);
    EXPECT_EQ(s.c.Number("cPriorCreditAdjustment"), 1.2);
    EXPECT_NEAR(s.c.Number("cFoF"), 1.2 * 1.1 * p, 1e-17);
    // A transfer horizon of 40 years against 27.5: (40 - 27.5) x 0.04 = 0.5,
    // taken from the run's scenario column in the base call too.
    Scenario t;
    t.c.set().aFoFRatingStresses[11][1] = 40;
    t.Run(7);
    EXPECT_NEAR(t.c.Number("cCRTMaturityAdjustment"), 0.5, 1e-15);
    // A tier that is no number names the loan, its column and its cell.
    Scenario bad;
    bad.c.Cell("rw_Tier", "first");
    try {
        bad.Run(1);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "CALC,rw_Tier is no whole number,Loan: 0: its cell reads \"first\" (invalid stoi argument)");
    }
}

TEST(UsScenarioFoF, NonPerformingAltALoans) {
    // AltA: status 2 is non-performing; with a prior event the frequency is
    // 1.2 x 1 before the assessment (CLTV band 2: no reduction).
    Chunk c = WithCells({{"borrMostRecent12MthPayHist", "000000000002"}, {"priorCreditEvent", "1"},
                         {"dueDilgenceResults", "C"}});
    c.set().productVariant_ = AssumptionsUS::kAltA;
    c.Frequency(1);
    EXPECT_EQ(c.Number("cIsNpl"), 1);
    EXPECT_GT(c.Number("cFoF"), 1.0);
    EXPECT_EQ(c.Number("cBaseFoF"), 1.0);
}

TEST(UsScenarioFoF, AltADueDiligenceGradesAndCreditOverrides) {
    struct Case {
        const char* grade;
        std::string history;
        const char* override;
        double factor;  // the frequency against the one without step 14; 0: 1.0 outright
    };
    const Case cases[] = {
        {"NSC", std::string(11, '0'), "0", 0},  // 11 clean months
        {"NSC", std::string(12, '0'), "0", 1},
        {"NR", std::string(36, '0'), "0", 0},
        {"C", std::string(24, '0'), "0", 1 - 0.75 * 0.3},
        {"C", std::string(24, '0'), "0.5", 1 - 0.5 * 0.3},
        {"C", std::string(36, '0'), "0", 1 - 0.3},
        {"C", std::string(23, '0'), "0", 1},
    };
    for (const Case& k : cases) {
        Chunk c = WithCells({{"dueDilgenceResults", k.grade}, {"borrMostRecent12MthPayHist", k.history},
                             {"fofCreditOverride", k.override}});
        c.set().productVariant_ = AssumptionsUS::kAltA;
        c.Frequency(1);
        // Before step 14: RW, CRT and prior event leave p alone; the CRA
        // factor of the stressed CLTV band.
        const double before = c.Number("cRWAdjustment") * (1 - 0.0);
        if (k.factor == 0)
            EXPECT_EQ(c.Number("cFoF"), 1.0) << k.grade << k.history.size();
        else
            EXPECT_NEAR(c.Number("cFoF"), before * k.factor, 1e-17) << k.grade << k.history.size();
    }
}

// ---- The score terms ----

TEST(UsFoFScore, DocumentationScore) {
    // Income verification type 4 -> code 3 (score 3 x 0.25), asset type 3 ->
    // code 3, reserves below twice the payments -> code 2, employment type 3
    // -> code 3: 0.75 + 0.75 + 0.5 + 0.75 = 2.75.
    Chunk c = WithCells({{"borrCertificationType", "4"}, {"borrPrimAssetVerif", "3"},
                         {"borrLiquidCashReserves", "2000"}, {"borrPrimEmploymentVerif", "3"}});
    c.Frequency(1);
    EXPECT_EQ(c.Number("cDocScore"), 2.75);
    EXPECT_NEAR(c.Number("cDocHit"), std::log(1.25 * 0.5 + 1), 1e-15);
    // 1.5 exactly: no hit, and no replacement even for the legacy flag.
    Chunk edge = WithCells({{"borrCertificationType", "3"}, {"borrLiquidCashReserves", "2000"}});
    edge.set().aLegacyLoan = true;
    edge.Frequency(1);
    EXPECT_EQ(edge.Number("cDocScore"), 1.5);  // 0.5 + 0.25 + 0.5 + 0.25
    EXPECT_EQ(edge.Number("cDocHit"), 0);
    // 3.5 (codes 3, 3, 2, 3 with weights making 3.5): ln(2) for variant 1.
    Chunk high = WithCells({{"borrCertificationType", "4"}, {"borrPrimAssetVerif", "3"},
                            {"borrLiquidCashReserves", "2000"}, {"borrPrimEmploymentVerif", "3"}});
    high.set().aDocMatrixFwkWeight = {0, 0.25, 0.25, 0.25, 0.5};  // 0.75 + 0.75 + 0.5 + 1.5
    high.Frequency(1);
    EXPECT_EQ(high.Number("cDocScore"), 3.5);
    EXPECT_NEAR(high.Number("cDocHit"), std::log(2.0), 1e-15);
    // AltA replaces it by the no-documentation coefficient.
    Chunk altA = WithCells({{"borrCertificationType", "4"}, {"borrPrimAssetVerif", "3"},
                            {"borrLiquidCashReserves", "2000"}, {"borrPrimEmploymentVerif", "3"}});
    altA.set().productVariant_ = AssumptionsUS::kAltA;
    altA.Frequency(1);
    EXPECT_EQ(altA.Number("cDocHit"), 0.3);
}

TEST(UsFoFScore, ReservesRatioAndCredit) {
    struct Case {
        const char* reserves;  // of a balance of 180000
        double clamped, credit;
    };
    // R = reserves / 180000; ratio term clamp(R - 0.3, 0, 1); credit 0.2446 -
    // clamp((1 - (R - 0.1) / 0.4) x 0.2446, 0, 0.2446).
    const Case cases[] = {
        {"18000", 0, 0},             // R 0.1
        {"54000", 0, 0.2446 * 0.5},  // R 0.3
        {"90000", 0.2, 0.2446},      // R 0.5
        {"234000", 1, 0.2446},       // R 1.3
    };
    for (const Case& k : cases) {
        Chunk c = WithCells({{"borrLiquidCashReserves", k.reserves}});
        c.Frequency(1);
        // One borrower: the unclamped ratio is reported.
        EXPECT_NEAR(c.Number("cReserves_ratio"), std::stod(k.reserves) / 180000, 1e-15) << k.reserves;
        EXPECT_NEAR(c.Number("cReserves_credit"), k.credit, 1e-15) << k.reserves;
        EXPECT_NEAR(c.Number("rWa_Quarn_Reserves_ratio"), k.clamped * 180000, 1e-9) << k.reserves;
        EXPECT_EQ(c.Number("rReserves_over_30"), k.clamped > 0 ? 180000 : 0) << k.reserves;
    }
    // Two borrowers keep the clamped ratio and take the coefficient.
    Chunk two = WithCells({{"borrLiquidCashReserves", "234000"}, {"borrNumber", "2"}});
    two.Frequency(1);
    EXPECT_EQ(two.Number("cReserves_ratio"), 1);
    EXPECT_EQ(two.Number("cBorrowerCoeff"), -0.1);
    EXPECT_EQ(two.Number("cReserves_credit"), 0);
}

// Timeline tables long enough for any region code below 60.
void CoverRegions(Chunk& c) {
    AssumptionsUS& a = c.set();
    for (std::vector<double>* table : {&a.aActualBTimelineCC, &a.aActualBTimelineDCurrent, &a.aActualBTimelineFC,
                                       &a.aActualBTimelineREO})
        table->resize(60, 24);
    a.aFCType.resize(60, "NJ");
}

TEST(UsFoFScore, RegionsAndUnemploymentFactors) {
    // A region code of 52 or more has no median price.
    Chunk c;
    CoverRegions(c);
    c.Prepare();
    c.table().propRegion1->StoreNumber(0, 52);
    c.algo().CalcBaseFoF(0);
    EXPECT_EQ(c.Number("cPropRatio"), 0);
    // A state beyond the median table.
    Chunk outside;
    CoverRegions(outside);
    outside.Prepare();
    outside.table().propRegion1->StoreNumber(0, 40);
    try {
        outside.algo().CalcBaseFoF(0);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript,assumption aPropertyMedianPrices2D,Loan: 0");
    }
    // Postcode 94105 has a factor of its own (1.3); 10001 gives -1.0 and
    // counts as absent: the state's (New York 1.2).
    Chunk zip = WithCells({{"propPostCode", "94105"}});
    zip.Frequency(1);
    EXPECT_EQ(zip.Number("cPropHasUfaZip"), 1);
    EXPECT_NEAR(zip.Number("cUfaCompositeBase"), 1.05 * 1.3, 1e-15);
    Chunk absent = WithCells({{"propPostCode", "10001"}, {"propRegion1", "NY"}});
    absent.Frequency(1);
    EXPECT_EQ(absent.Number("cPropHasUfaZip"), 0);
    EXPECT_NEAR(absent.Number("cUfaCompositeBase"), 1.05 * 1.2, 1e-15);
    // A state the unemployment table does not hold: 1.0.
    Chunk none;
    none.set().aUfa_state.rows = nullptr;
    none.Frequency(1);
    EXPECT_NEAR(none.Number("cUfaCompositeBase"), 1.05, 1e-15);
}

TEST(UsFoFScore, TheUnemploymentMonthIsClampedToTheIndexDates) {
    // Originated 2008: the month of aUFAIndexDateMin, January 2010.
    Chunk c = WithCells({{"loanDateOrigT", "20080315"}, {"loanFirstPayDateT", "20080501"}});
    c.set().aNRI[201001] = 1.3;
    c.Frequency(1);
    EXPECT_NEAR(c.Number("cUfaCompositeBase"), 1.3 * 1.1, 1e-15);
}

TEST(UsFoFScore, AltATermsAndOriginalTerm) {
    // AltA: no channel, reserves or borrower terms, no due-diligence or
    // originator adjustment and no vintage adjustment; the original-term
    // coefficient of a modified 360-month loan in band 2 amortising longer.
    Chunk c = WithCells({{"loanNumberModif", "1"}, {"loanTermAmortOrig", "480"}, {"dueDilgenceResults", "C"},
                         {"loanUWSource", "3"}});
    c.set().productVariant_ = AssumptionsUS::kAltA;
    c.Frequency(1);
    EXPECT_EQ(c.Number("cOrigTermCoeff"), 0.1);
    EXPECT_EQ(c.Number("cUWSourceCoeff"), 0);
    EXPECT_EQ(c.Number("cReserves_credit"), 0);
    EXPECT_EQ(c.Number("cDueDilgenceQualityAdj"), 0);
    EXPECT_EQ(c.Number("cOriginatorQualityAdj"), 0);
    EXPECT_EQ(c.Text("cOrigination"), "AGGREGATOR - BELOW AVERAGE");
    EXPECT_EQ(c.Text("cAggregatorQualityAdj"), "Y");
}

TEST(UsFoFScore, ChannelsAndDueDiligence) {
    struct Case {
        const char* source;
        const char* grade;
        double channel, dd;
    };
    const Case cases[] = {{"", "N", 0.2, 0}, {"6", "N", 0.2, 0}, {"1", "Y", 0, -0.05}, {"3", "N", 0.15, 0}};
    for (const Case& k : cases) {
        Chunk c = WithCells({{"loanUWSource", k.source}, {"dueDilgenceResults", k.grade}});
        c.Frequency(1);
        EXPECT_EQ(c.Number("cUWSourceCoeff"), k.channel) << k.source;
        EXPECT_EQ(c.Number("cDueDilgenceQualityAdj"), k.dd) << k.source;
    }
    // The pool's own due diligence: -0.05 x 0.5.
    Chunk pool;
    pool.set().aPoolDueDiligence = true;
    pool.Frequency(1);
    EXPECT_EQ(pool.Number("cDueDilgenceQualityAdj"), -0.025);
}

TEST(UsFoFScore, AggregatorsAndOriginators) {
    struct Case {
        const char* what;
        Cells cells;
        std::string aggregator;  // the deal's
        std::string origination, flag;
        double adjustment, vintage;
    };
    // Vintage band 2 (2015): 0 -> round5(ln 1) = 0 unless the quality is BA.
    const Case cases[] = {
        // Aggregator 2001 (code 21) reviewed: its description, quality "AA"
        // (-0.1); the vintage test uses the origination's name in the
        // quality list (not an item: the first item, "AA").
        {"reviewed aggregator", {{"loanAggregatorRefills", "2001"}}, "", "Harbor Aggregation", "Y", -0.1, 0},
        // An aggregator number that is no item sets nothing; the vintage
        // adjustment is still tested against the deal's quality.
        {"unknown aggregator", {{"loanAggregatorRefills", "3001"}}, "", "", "", 0, 0},
        // The deal's aggregator, reviewed: its own name and quality.
        // Its text is no item of the quality list: the first item's code, "AA".
        {"deal aggregator", {}, "Harbor Aggregation", "Harbor Aggregation", "Y", -0.1, 0},
        // Originator 1001 (code 11): quality "A", reviewed: -0.05.
        {"reviewed originator", {{"loanOriginatorID", "1001"}}, "", "First Coast Lending", "N", -0.05, 0},
        // Originator 1002 (code 12): quality "BA", not reviewed: the
        // aggregator's adjustment stays, and the deal quality is tested.
        {"unreviewed originator", {{"loanOriginatorID", "1002"}}, "", "Summit Home Loans", "N", 0.05, 0},
    };
    for (const Case& k : cases) {
        Chunk c = WithCells(k.cells);
        c.set().aAggregator = k.aggregator;
        c.Frequency(1);
        EXPECT_EQ(c.Text("cOrigination"), k.origination) << k.what;
        EXPECT_EQ(c.Text("cAggregatorQualityAdj"), k.flag) << k.what;
        EXPECT_EQ(c.Number("cOriginatorQualityAdj"), k.adjustment) << k.what;
        EXPECT_EQ(c.Number("cOriginatorVintageAdj"), k.vintage) << k.what;
    }
    // An aggregator text that is no number names the loan, its column and
    // its cell.
    Chunk bad = WithCells({{"loanAggregatorRefills", "H2001"}});
    try {
        bad.Frequency(1);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "CALC,loanAggregatorRefills is no whole number,Loan: 0: its cell reads \"H2001\" (invalid stol "
                     "argument)");
    }
    // The vintage adjustment of a loan from 2017 (band 3, -0.02).
    Chunk young = WithCells({{"loanDateOrigT", "20170110"}, {"loanFirstPayDateT", "20170301"}});
    young.Frequency(1);
    EXPECT_EQ(young.Number("cOriginatorVintageAdj"), -0.0202);  // round5(ln 0.98)
}

// A loan excluded in an earlier scenario reaches the score with balance 0
// and zero reserves: the ratio 0 / 0 clamps to the lower bound, and the
// frequency stays a number.
TEST(UsFoF, AnExcludedRowKeepsAFiniteFrequency) {
    Chunk c(ustest::TapeLines("tape_l2.csv"));
    c.Cell("borrLiquidCashReserves", "0", 1);
    c.Cell("loanBalCurr", "0", 1);
    c.Frequency(6);
    EXPECT_TRUE(std::isnan(c.Number("cReserves_ratio", 1)));  // the row keeps the ratio's 0 / 0
    EXPECT_NEAR(c.Number("cReserves_credit", 1), 0.2446, 1e-15);
    EXPECT_TRUE(std::isfinite(c.Number("cFoF", 1)));
}

}  // namespace

namespace {

// A table of the product variant that the configuration leaves out (or
// gives too short) ends the run naming it as the configuration writes it,
// the variant's suffix included; a table read by address is named by the
// set that holds it.
TEST(UsFoF, ATableReadPastIsNamedWithTheVariantsSuffix) {
    struct Case {
        const char* what;
        void (*empty)(AssumptionsUS&);
        const char* text;
    };
    const Case cases[] = {
        {"income documentation", [](AssumptionsUS& a) { a.aDocIncomeVerif.clear(); },
         "ASSUMPTION,aDocIncomeVerif_P,Loan: 0"},
        {"employment documentation", [](AssumptionsUS& a) { a.aDocEmployVerif.clear(); },
         "ASSUMPTION,aDocEmployVerif_P,Loan: 0"},
        {"property type codes", [](AssumptionsUS& a) { a.aPropPropertyTypeToQuarnCode.clear(); },
         "ASSUMPTION,aPropPropertyTypeToQuarnCode_P,Loan: 0"},
        {"timeline of a clean current loan", [](AssumptionsUS& a) { a.aActualBTimelineCC.clear(); },
         "ASSUMPTION,aActualBTimelineCC_P,Loan: 0"},
        {"stress table", [](AssumptionsUS& a) { a.aFoFRatingStresses.resize(3); },
         "ASSUMPTION,aFoFRatingStresses_P,Loan: 0"},
        {"credit-risk assessment", [](AssumptionsUS& a) { a.aCRA.clear(); }, "ASSUMPTION,aCRA_P,Loan: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chunk chunk;
        c.empty(chunk.set());
        try {
            chunk.Frequency(1);
            ADD_FAILURE();
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    // The median prices with the runtime's own text before the table.
    Chunk medians;
    medians.set().aPropertyMedianPrices2D.clear();
    try {
        medians.Frequency(1);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript,assumption aPropertyMedianPrices2D,Loan: 0");
    }
    // The severity's stem tables alike.
    Chunk taxes;
    taxes.set().aTaxesAndInsurance.clear();
    try {
        taxes.Run(1);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aTaxesAndInsurance_P,Loan: 0");
    }
}

}  // namespace
