// The Dutch recovery: the loan's exposure with carry and foreclosure costs,
// the borrower sums and the borrower's recovery and loss with the guarantee,
// the guaranteed balances and the year vectors of the run state.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/annuity.h"
#include "models/ned/testing/ned_test_support.h"

namespace {

using nedtest::Chunk;

// The recovery assumptions of the end-to-end fixture for scenario 1: carry
// 18 months, foreclosure 5 % and 2000, payout 90 %, compliance 95 %, other
// claims 20 %, the recovery vector capped at 1.
void SetUpRecovery(Chunk& c) {
    AssumptionsNED& a = c.set;
    a.aCarryTimeHorizon = {0, 18};
    a.aForeclosureCostVariable = {0, 0.05};
    a.aForeclosureCostFixed = {0, 2000};
    a.aPayoutRatio = {0, 0.9};
    a.aNHGComplianceRatio = {0, 0.95};
    a.aOtherClaimsRatio = 0.2;
    a.aNHGApply100CapForNHG = true;
}

// The figures the framework's earlier phases leave on a prepared loan: the
// stressed value and the loan's frequency amounts.
void SetStressedValue(Chunk& c, int row, double stressed, double fof, double servicerCreditLS = 1.0) {
    DataContainerNED& t = c.table;
    t.cIndexedPropValuePostMVDAdj->SetNumber(row, stressed);
    t.cFoFAdjperLoan->SetNumber(row, fof);
    t.cFoFAmtperLoan->SetNumber(row, fof * t.cTotalBalCurrLoan->GetValue(row));
    t.cFoFAmtperLoanWithServCredit->SetNumber(row, fof * t.cTotalBalCurrLoan->GetValue(row));
    t.cServicerCreditLS->SetNumber(row, servicerCreditLS);
    c.Cell(t.loanOtherClaimsAmt, "0", row);
    c.Cell(t.borrSavingDepositWithOrigAmt, "0", row);
}

void Recover(Chunk& c, const LoanGroup& group) {
    for (int row : group) c.algo.CalcLoanRecovery(row, true);
    c.algo.CalcPerBorrowerTotals(group);
    c.algo.CalcBorrowerRRAndLS(group);
    for (int row : group) c.algo.CalcLoanRRAndLS(row);
}

TEST(AlgoNEDRecovery, TheFixtureLoanWorkedOutByHand) {
    Chunk c;
    nedtest::SetUpLoan(c);
    SetUpRecovery(c);
    nedtest::Prepare(c);
    // 216000 indexed, less 30 %: 151200; FoF 0.22176; servicer credit 0.975
    // with ratio 0.5.
    SetStressedValue(c, 0, 151200, 0.22176, std::sqrt(0.975));
    Recover(c, {0});
    const DataContainerNED& t = c.table;
    EXPECT_EQ(t.cCarryTimeHorizon->GetValue(0), 1.5);
    // 151200 * 0.05 + 2000
    EXPECT_DOUBLE_EQ(t.cForeclosureCost->GetValue(0), 9560);
    // The base loan recovery reads the other foreclosure cost, which stays 0.
    EXPECT_EQ(t.cLoanForeclosureCost->GetValue(0), 0.0);
    EXPECT_DOUBLE_EQ(t.cCarryCostRate->GetValue(0), 0.035);
    // 1.5 * 170000 * 0.035
    EXPECT_DOUBLE_EQ(t.cLoanCarryCost->GetValue(0), 8925);
    EXPECT_DOUBLE_EQ(t.cLoanEAD->GetValue(0), 178925);
    EXPECT_DOUBLE_EQ(t.cLoanEADOnNHG->GetValue(0), 178925);
    EXPECT_EQ(t.cPayoutRatio->GetValue(0), 0.9);
    // 1826 days: 59.99 months, 5 years.
    EXPECT_EQ(t.cLoanSeasoningYear->GetValue(0), 5);
    // Net recovery 151200 - 9560 = 141640 against 178925 guaranteed:
    // cover 0.9 * (178925 - 141640).
    EXPECT_DOUBLE_EQ(t.cBorrowerNHGCover->GetValue(0), 33556.5);
    EXPECT_DOUBLE_EQ(t.cBorrowerRRBeforeNHG->GetValue(0), 141640.0 / 170000);
    EXPECT_NEAR(t.cBorrowerRRBeforeNHG->GetValue(0), 0.83317647058824, 1e-14);
    // No other claims: the ratio 1 / 1.2 stands in.
    EXPECT_DOUBLE_EQ(t.cMortgageDebtRatioPostNHG->GetValue(0), 1 / 1.2);
    EXPECT_NEAR(t.cMortgageOCRatioPostNHG->GetValue(0), 0.2, 1e-15);
    EXPECT_DOUBLE_EQ(t.cBorrowerRRBeforeNHGPostOC->GetValue(0), 141640.0 / 1.2 / 170000);
    // 141640 * 0.8 = 113312 recovered.
    EXPECT_NEAR(t.cBorrowerRR->GetValue(0), 0.66654117647059, 1e-14);
    EXPECT_NEAR(t.cBorrowerLS->GetValue(0), 0.38595882352941, 1e-14);
    EXPECT_NEAR(t.cBorrowerLSWithServCredit->GetValue(0), 0.38110380229499, 1e-14);
    EXPECT_NEAR(t.cFoFAdjperBorrower->GetValue(0), 0.22176, 1e-16);
    // The base loan figures: min(151200, 178925) / 170000 and the rest.
    EXPECT_NEAR(t.cLoanRR->GetValue(0), 0.88941176470588, 1e-14);
    EXPECT_NEAR(t.cLoanLS->GetValue(0), 0.16308823529412, 1e-14);

    // Year 0: outstanding 170000, payout (170000 * 0.95 - 141640) * 0.9f =
    // 17874, recovery (17874 + 113312) / 170000 (0.9 as a float).
    const double f = static_cast<double>(0.9f);
    EXPECT_DOUBLE_EQ(t.cNHGPayoutSceTotal[0]->GetValue(0), (170000 * 0.95 - 141640) * f);
    EXPECT_NEAR(t.cNHGRRVectorTotal[0]->GetValue(0), 0.7716823501558865, 1e-15);
    // From year 11 the cap of 1 holds; year 25 is repaid.
    EXPECT_EQ(t.cNHGRRVectorTotal[11]->GetValue(0), 1.0);
    EXPECT_EQ(t.cNHGRRVectorTotal[24]->GetValue(0), 1.0);
    EXPECT_EQ(t.cNHGRRVectorTotal[25]->GetValue(0), 0.0);
    EXPECT_NEAR(t.cNHGLSVectorTotal[11]->GetValue(0), 0.04653985827649336, 1e-15);
    EXPECT_DOUBLE_EQ(t.cNHGWeightSceTotal[0]->GetValue(0), 170000 * t.cFoFAdjperBorrower->GetValue(0));

    const AlgoStateNED& s = c.state;
    EXPECT_DOUBLE_EQ(s.BalRRTotal_[1], 170000);
    EXPECT_DOUBLE_EQ(s.FoFWeightedBalRR_[1], 170000 * t.cFoFAdjperBorrower->GetValue(0));
    EXPECT_EQ(s.NHGWeightByYear_[1][0], t.cNHGWeightSceTotal[0]->GetValue(0));
    EXPECT_EQ(s.NHGRRWeightByYear_[1][0], t.cNHGWeightSceTotal[0]->GetValue(0) * t.cNHGRRVectorTotal[0]->GetValue(0));
    EXPECT_EQ(s.NHGLSWeightByYear_[1][3], t.cNHGWeightSceTotal[3]->GetValue(0) * t.cNHGLSVectorTotal[3]->GetValue(0));
    // A run of scenario value 1 leaves row 0 alone.
    EXPECT_EQ(s.NHGWeightByYear_[0][0], 0.0);
    EXPECT_EQ(s.BalRRTotal_[0], 0.0);
}

TEST(AlgoNEDRecovery, GuaranteedBalancesAreThoseOfA30YearAnnuityAfterSeasoningPlusKYears) {
    // Seasoning of 5 years and 25 remaining: years 0 to 25; seasoning of 25
    // years: years 0 to 5 only (25 + k stops at 30).
    for (const char* dateOrig : {"2015-01-01", "1995-01-01"}) {
        Chunk c;
        nedtest::SetUpLoan(c);
        SetUpRecovery(c);
        c.Cell(c.table.loanDateOrig, dateOrig);
        c.Cell(c.table.loanInterestResetDate, "2030-01-01");
        nedtest::Prepare(c);
        SetStressedValue(c, 0, 151200, 0.2);
        Recover(c, {0});
        const DataContainerNED& t = c.table;
        const int seasoning = static_cast<int>(t.cLoanSeasoningYear->GetValue(0));
        const double rate = 12 * t.cIR_MDI->GetValue(0);
        const int lastYear = std::min(25, 30 - seasoning);
        for (int k = 0; k <= 30; ++k) {
            const auto y = static_cast<std::size_t>(k);
            const double expected =
                k <= lastYear ? 200000 + CumulativePrincipal(30, 0, rate, 200000, 0, 1, seasoning + k) : 0.0;
            // The running sums give the bits of a sum from period 1.
            EXPECT_EQ(t.cNHGGuaranteedBalanceSce[y]->GetValue(0), expected) << dateOrig << " " << k;
            EXPECT_EQ(t.cNHGGuaranteedBalanceSceTotal[y]->GetValue(0), expected) << dateOrig << " " << k;
        }
        EXPECT_EQ(seasoning, std::string(dateOrig) == "2015-01-01" ? 5 : 25);
    }
}

TEST(AlgoNEDRecovery, TheReducedPayoutStartsOnTheReductionDate) {
    // Payout (170000 * 0.95 - 141640) = 19860 in full, times 0.9f from the date.
    struct Case {
        const char* reductionDate;
        double factor;
    } cases[] = {{"2015-01-01", static_cast<double>(0.9f)}, {"2015-01-02", 1.0}};
    for (const Case& k : cases) {
        Chunk c;
        nedtest::SetUpLoan(c);
        SetUpRecovery(c);
        c.set.aNHGPayoutReductionDate = Date(k.reductionDate);
        nedtest::Prepare(c);
        SetStressedValue(c, 0, 151200, 0.22176);
        Recover(c, {0});
        EXPECT_DOUBLE_EQ(c.table.cNHGPayoutSceTotal[0]->GetValue(0), 19860 * k.factor) << k.reductionDate;
    }
    EXPECT_EQ(static_cast<double>(0.9f), 0.89999997615814208984375);
}

TEST(AlgoNEDRecovery, ThreeLoansOfABorrowerHoldTheBorrowerFiguresOnTheLast) {
    Chunk c(3);
    for (int row = 0; row < 3; ++row) nedtest::SetUpLoan(c, row);
    SetUpRecovery(c);
    c.Cell(c.table.propForeclosureValue, "100000", 0);
    c.Cell(c.table.propForeclosureValue, "50000", 1);
    c.Cell(c.table.propForeclosureValue, "70000", 2);
    c.Cell(c.table.loanMortgageType, "Interest Only", 0);
    nedtest::Prepare(c, 3);
    for (int row = 0; row < 3; ++row) SetStressedValue(c, row, 151200, 0.1 * (row + 1));
    Recover(c, {0, 1, 2});
    const DataContainerNED& t = c.table;
    for (int row : {0, 1}) {
        EXPECT_EQ(t.cBorrowerRR->GetValue(row), 0.0);
        EXPECT_EQ(t.cBorrowerLS->GetValue(row), 0.0);
        EXPECT_EQ(t.cBalRRperBorrower->GetValue(row), 0.0);
        EXPECT_EQ(t.cTotalBalCurrBorr->GetValue(row), 0.0);
        // Shares of the borrower's balances.
        EXPECT_DOUBLE_EQ(t.cNHGOrigIOPerBorrower->GetValue(row), 1.0 / 3);
        EXPECT_DOUBLE_EQ(t.cNHGCurrIOPerBorrower->GetValue(row), 1.0 / 3);
    }
    EXPECT_DOUBLE_EQ(t.cNHGCurrIOPerBorrower->GetValue(2), 1.0 / 3);
    EXPECT_EQ(t.cBalRRperBorrower->GetValue(2), 510000);
    EXPECT_EQ(t.cTotalBalCurrBorr->GetValue(2), 510000);
    EXPECT_GT(t.cBorrowerRR->GetValue(2), 0);
    // Weighted by balance: (0.1 + 0.2 + 0.3) / 3.
    EXPECT_DOUBLE_EQ(t.cFoFAdjperBorrower->GetValue(2), (0.1 + 0.2 + 0.3) * 170000 / 510000);
    // The foreclosure values of the borrower's other loans, on all three.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(t.cPropForeclosureValueTotal->GetValue(row), 150000);
    // Sums on every loan, report copies on the last.
    EXPECT_EQ(t.cEADperBorrower->GetValue(0), 3 * 178925);
    EXPECT_EQ(t.cRptTotalBalCurrBorr->GetValue(2), 510000);
    EXPECT_EQ(t.cRptTotalBalCurrBorr->GetValue(0), 0.0);
    EXPECT_DOUBLE_EQ(t.cRptLoanIREffective->GetValue(2), 0.03);
    // The guaranteed balances of three loans add up on the last row.
    EXPECT_DOUBLE_EQ(t.cNHGGuaranteedBalanceSceTotal[0]->GetValue(2),
                     3 * t.cNHGGuaranteedBalanceSce[0]->GetValue(0));
}

TEST(AlgoNEDRecovery, OneLoanIsTheLastLoanWithNoOtherForeclosureValues) {
    Chunk c;
    nedtest::SetUpLoan(c);
    SetUpRecovery(c);
    nedtest::Prepare(c);
    SetStressedValue(c, 0, 151200, 0.2);
    c.Cell(c.table.borrSavingDepositWithOrigAmt, "17000");
    Recover(c, {0});
    EXPECT_EQ(c.table.cPropForeclosureValueTotal->GetValue(0), 0.0);
    EXPECT_DOUBLE_EQ(c.table.cRatioDepositsBorr->GetValue(0), 0.1);
}

TEST(AlgoNEDRecovery, CoverIsThePayoutShareOfTheGuaranteedShortfall) {
    // Net recovery 80 against 100 guaranteed, payout 0.9: 18.
    Chunk c;
    c.set.aScenario = 1;
    DataContainerNED& t = c.table;
    t.cAdjPropValueforRR->SetNumber(0, 100);
    t.cForeclosureCost->SetNumber(0, 20);
    t.cEADOnNHGperBorrower->SetNumber(0, 100);
    t.cEADperBorrower->SetNumber(0, 120);
    t.cBalRRperBorrower->SetNumber(0, 110);
    t.cPayoutRatio->SetNumber(0, 0.9);
    t.cTotalBalCurrBorr->SetNumber(0, 110);
    t.cTotalBalOrigBorr->SetNumber(0, 110);
    c.Cell(t.loanOtherClaimsAmt, "30");
    t.cTotalOtherClaimsAmt->SetNumber(0, 30);
    c.algo.CalcBorrowerRRAndLS({0});
    EXPECT_DOUBLE_EQ(t.cBorrowerNHGCover->GetValue(0), 18);
    // Other claims 30 against 110 - 18 = 92 left: 92 / 122.
    EXPECT_DOUBLE_EQ(t.cMortgageDebtRatioPostNHG->GetValue(0), 92.0 / 122);
    // Recovery before the guarantee: 80 of the 100 guaranteed, nothing more.
    EXPECT_DOUBLE_EQ(t.cBorrowerRRBeforeNHG->GetValue(0), 80.0 / 110);
}

TEST(AlgoNEDRecovery, TheBorrowerRecoveryCapOfOneIsSwitchedByItsFlag) {
    // A stressed value far above the balance: (B + CC) / B bounds the rate
    // unless the cap of 1 is set.
    for (bool capAtOne : {false, true}) {
        Chunk c;
        nedtest::SetUpLoan(c);
        SetUpRecovery(c);
        c.set.aNHGApply100CapForNonNHG = capAtOne;
        c.Cell(c.table.loanNHGguarantee, "N");
        nedtest::Prepare(c);
        SetStressedValue(c, 0, 600000, 0.2);
        Recover(c, {0});
        EXPECT_DOUBLE_EQ(c.table.cBorrowerRR->GetValue(0), capAtOne ? 1.0 : (170000 + 8925) / 170000.0);
        EXPECT_EQ(c.table.cBorrowerLS->GetValue(0), 0.0);
    }
}

TEST(AlgoNEDRecovery, ABorrowerWithoutTheGuaranteeStillAddsItsYearsWithoutPayout) {
    Chunk c;
    nedtest::SetUpLoan(c);
    SetUpRecovery(c);
    c.Cell(c.table.loanNHGguarantee, "N");
    nedtest::Prepare(c);
    SetStressedValue(c, 0, 151200, 0.2);
    Recover(c, {0});
    const DataContainerNED& t = c.table;
    EXPECT_EQ(t.cLoanEADOnNHG->GetValue(0), 0.0);
    EXPECT_EQ(t.cBorrowerNHGCover->GetValue(0), 0.0);
    for (int k = 0; k <= 30; ++k) {
        const auto y = static_cast<std::size_t>(k);
        EXPECT_EQ(t.cNHGPayoutSceTotal[y]->GetValue(0), 0.0);
        EXPECT_EQ(t.cNHGGuaranteedBalanceSce[y]->GetValue(0), 0.0);
    }
    // Outstanding 170000 for the 25 remaining years (nothing repaid without
    // the guarantee): recovery 113312 / 170000 every year.
    EXPECT_DOUBLE_EQ(t.cNHGRRVectorTotal[7]->GetValue(0), 113312.0 / 170000);
    EXPECT_DOUBLE_EQ(c.state.NHGWeightByYear_[1][7], 170000 * 0.2);
    EXPECT_DOUBLE_EQ(c.state.NHGRRWeightByYear_[1][7], 170000 * 0.2 * 113312.0 / 170000);
    EXPECT_EQ(c.state.NHGWeightByYear_[1][26], 0.0);
}

TEST(AlgoNEDRecovery, NewBuildHaircutOnlyWhenSwitchedOnForNewOrRenovatedProperties) {
    struct Case {
        bool on;
        const char* newOld;
        double haircut;
    } cases[] = {{true, "New", 0.9}, {true, "Renovated", 0.9}, {true, "Old", 1.0}, {false, "New", 1.0}};
    for (const Case& k : cases) {
        Chunk c;
        c.set.aApplyMVDHaircutNewBuild = k.on;
        c.set.aMVDHaircutNewBuild = {0, 0.95, 0.9};
        c.Cell(c.table.propNewOld, k.newOld);
        c.table.cJumboAdjClass->SetNumber(0, 1.5);
        c.table.cMVDSecondHomeHit->SetNumber(0, 1.0);
        c.table.cMVDProvinceHit->SetNumber(0, 1.1);
        c.StartScenario(1);
        c.algo.CalcMVDHits(0);
        c.algo.CalcMVDHitTotal(0);
        EXPECT_EQ(c.table.cMVDHaircutNewBuild->GetValue(0), k.haircut) << k.newOld;
        EXPECT_DOUBLE_EQ(c.table.cMVDHitTotal->GetValue(0), k.haircut * 1.1);
    }
}

TEST(AlgoNEDRecovery, AScenarioValueWithoutRunStateEntryEndsTheRunNamingIt) {
    for (int scenario : {7, -1}) {
        Chunk c;
        try {
            c.StartScenario(scenario);
            FAIL() << scenario;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "NED model: scenario " + std::to_string(scenario) +
                                                 " has no entry in the Dutch guarantee figures (scenario values 0 to 6)");
        }
    }
    Chunk c;
    EXPECT_NO_THROW(c.StartScenario(6));
}

}  // namespace
