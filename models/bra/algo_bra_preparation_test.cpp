#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "models/bra/testing/bra_test_support.h"

namespace {

using bratest::Chunk;

// The one-loan example, worked from the steps:
//  1. 2012 is item "2012" of the year list: code 3.
//  2. value 500000.
//  3. 360 x 365 / 12 = 10950 days after day 2456002 (2012-03-15): 2466952,
//     2042-03-08.
//  4. seasoning 360 - 260 = 100 months (the base column: 3029 days / 30.4375
//     = 99.515400410678 months).
//  5. cOTM 360, cRTM 260.
//  6. state 2 is region 2.
//  7. cOLTV 400000 / 500000 = 0.8, cCLTV 300000 / 500000 = 0.6.
//  8. 3000 / 12000 = 0.25; 9. no lumpy instalment; 10. one month in arrears;
//  11. 0.8 - 0.6 = 0.2.
// 12. occupancy 1, region 1.1, seasoning above 48 so the LTV factor of band 2
//     (0.2): -0.1 + 1 = 0.9, term band 2 (360): 1.05, lender 1: 0.95 (type 1),
//     servicer 1: 1 (type 3), bureau band 3 (700): 0.9, lien 0.95,
//     amortisation 2: 1.02.
// 13. 1 x 1 x 1.1 x 0.9 x 1.05 x 0.95 x 1 x 0.9 x 0.95 x 1.02 = 0.8612205525.
// 14. seasoning 100 is class 2.
// 15. asset type 1: remaining term 260 is band 2, (0.4 + 1) x 0.25 = 0.35,
//     DTI band 3, class 3.
// 16. LTV 0.8 is band 3: column 3 - 1 = 2 of row 3 = 0.02, x 4 = 0.08.
// 17. 0.08 x 0.8612205525 = 0.0688976442 above the one-month rate 0.03.
// 18. region 2 falls 0.35: 1 - 0.9 x 0.65 = 0.415.
// 19. year code 3, region 2: 0.9 x 0.65 x 0.9 x 0.9 / 0.6 = 0.78975; LGD
//     1 - 0.78975 = 0.21025.
// 20. lender type 1 prepays at the banks' rates, class 2 on: 0.06, 0.07, 0.08,
//     0.08.
TEST(AlgoBRAPreparation, TheOneLoanExampleGivesTheHandWorkedFigures) {
    Chunk c;
    bratest::WorkedExample(c);
    c.Run();
    const DataContainerBRA& t = c.table;
    EXPECT_EQ(t.cLoanYearOrig->GetValue(0), 3);
    EXPECT_EQ(t.cPropertyValue->GetValue(0), 500000);
    EXPECT_EQ(t.loanMaturityDate->GetNumber(0), 2466952);
    EXPECT_EQ(t.cYearMaturity->GetValue(0), 2042);
    EXPECT_EQ(t.cRptSeasoning->GetValue(0), 100);
    EXPECT_NEAR(t.DataContainer::cRptSeasoning->GetValue(0), 99.515400410678, 1e-11);
    EXPECT_EQ(t.cOTM->GetValue(0), 360);
    EXPECT_EQ(t.cRTM->GetValue(0), 260);
    EXPECT_EQ(t.cRegion->GetInt(0), 2);
    EXPECT_DOUBLE_EQ(t.cOLTV->GetValue(0), 0.8);
    EXPECT_DOUBLE_EQ(t.cCLTV->GetValue(0), 0.6);
    EXPECT_EQ(t.cMortgagePayment2Income->GetValue(0), 0.25);
    EXPECT_EQ(t.cTotalDti->GetValue(0), 0.25);
    EXPECT_EQ(t.cLumpyInstallmentCategory->GetInt(0), 0);
    EXPECT_EQ(t.cloanArrsMonths->GetInt(0), 1);
    EXPECT_NEAR(t.cOLTV_CLTV->GetValue(0), 0.2, 1e-15);
    const std::pair<const DataFieldDecimal*, double> factors[] = {
        {t.cOccupancyAdj, 1.0}, {t.cStateAdj, 1.1}, {t.cLTVSeasonAdj, 0.9}, {t.cOrigTermAdj, 1.05},
        {t.cLenderType, 1}, {t.cLenderAdj, 0.95}, {t.cServicerType, 3}, {t.cServiceAdj, 1.0},
        {t.cCreditBureauAdj, 0.9}, {t.cFiduciaryAdj, 0.95}, {t.cAmortTypeAdj, 1.02}};
    for (const auto& [column, expected] : factors) EXPECT_DOUBLE_EQ(column->GetValue(0), expected) << column->Name();
    EXPECT_NEAR(t.cTotalAdj->GetValue(0), 0.8612205525, 1e-15);
    EXPECT_EQ(t.cSeasoningClass->GetValue(0), 2);
    EXPECT_EQ(t.cDtiClassSsc->GetInt(0), 3);
    EXPECT_DOUBLE_EQ(t.cFofSsc->GetValue(0), 0.08);
    EXPECT_NEAR(t.cFinFofSsc->GetValue(0), 0.0688976442, 1e-15);
    EXPECT_NEAR(t.cMVD->GetValue(0), 0.415, 1e-15);
    EXPECT_NEAR(t.cLgdNoMi->GetValue(0), 0.21025, 1e-15);
    EXPECT_DOUBLE_EQ(t.cCprY1->GetValue(0), 0.06);
    EXPECT_DOUBLE_EQ(t.cCprY2->GetValue(0), 0.07);
    EXPECT_DOUBLE_EQ(t.cCprY3->GetValue(0), 0.08);
    EXPECT_DOUBLE_EQ(t.cCprY4->GetValue(0), 0.08);
    // The inherited preparation still fills the base loan totals.
    EXPECT_EQ(t.cTotalBalOrigLoan->GetValue(0), 400000);
    EXPECT_EQ(t.cTotalBalCurrLoan->GetValue(0), 300000);
}

TEST(AlgoBRAPreparation, WithoutAnOriginationDateMaturityYearAndRemainingTermAreZero) {
    Chunk c;
    bratest::WorkedExample(c);
    c.Cell(c.table.loanDateOrig, "");
    c.Cell(c.table.loanMaturityDate, "2042-03-08");
    c.Run();
    EXPECT_EQ(c.table.loanMaturityDate->GetNumber(0), 0);
    EXPECT_EQ(c.table.cYearMaturity->GetValue(0), 0);
    EXPECT_EQ(c.table.cRTM->GetValue(0), 0);
    // The term on the tape still gives the original term.
    EXPECT_EQ(c.table.cOTM->GetValue(0), 360);
    // Day 0 is in the year -4713, which the list does not hold: the first
    // item's code.
    EXPECT_EQ(c.table.cLoanYearOrig->GetValue(0), 1);
}

TEST(AlgoBRAPreparation, TheOriginalTermComesFromTheTapeOrFromTheOverwrittenMaturity) {
    // Without a term on the tape the maturity is the origination date itself
    // (0 x 365 / 12 days later), so a maturity on the tape gives 0 months; a
    // maturity missing on the tape stays missing and cOTM keeps its value.
    struct Case {
        const char* maturityOnTape;
        double otm;
    } cases[] = {{"2042-03-08", 0}, {"", 7}};
    for (const Case& k : cases) {
        Chunk c;
        bratest::WorkedExample(c);
        c.Cell(c.table.loanTermOrigDecim, "");
        c.Cell(c.table.loanMaturityDate, k.maturityOnTape);
        c.table.cOTM->SetNumber(0, 7);
        c.Run();
        EXPECT_EQ(c.table.loanMaturityDate->GetNumber(0), 2456002) << k.maturityOnTape;
        EXPECT_EQ(c.table.cOTM->GetValue(0), k.otm) << k.maturityOnTape;
        EXPECT_EQ(c.table.cRptSeasoning->GetValue(0), -260) << k.maturityOnTape;
    }
    // A read-only maturity keeps the tape's date; the year is the computed one.
    Chunk c;
    bratest::WorkedExample(c);
    c.Cell(c.table.loanMaturityDate, "2040-01-01");
    c.table.loanMaturityDate->SetReadOnly();
    c.Run();
    EXPECT_EQ(c.table.loanMaturityDate->GetText(0), "2466155");
    EXPECT_EQ(c.table.cYearMaturity->GetValue(0), 2042);
}

TEST(AlgoBRAPreparation, ArrearsMonthsAboveFiveBecomeSix) {
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 6}, {40, 6}};
    for (const auto& k : cases) {
        Chunk c;
        bratest::WorkedExample(c);
        c.Cell(c.table.loanArrsMonthsList, std::to_string(k[0]));
        c.Run();
        EXPECT_EQ(c.table.cloanArrsMonths->GetInt(0), k[1]) << k[0];
    }
}

TEST(AlgoBRAPreparation, WithoutIncomeThePaymentToIncomeIsTheAssumption) {
    Chunk c;
    bratest::WorkedExample(c);
    c.Cell(c.table.borrPrimaryGrossIncome, "0");
    c.Run();
    EXPECT_EQ(c.table.cMortgagePayment2Income->GetValue(0), 0.3);
    EXPECT_EQ(c.table.cTotalDti->GetValue(0), 0.3);
    // (0.4 + 1) x 0.3 = 0.42 is DTI band 4.
    EXPECT_EQ(c.table.cDtiClassSsc->GetInt(0), 4);
}

TEST(AlgoBRAPreparation, ALumpyInstalmentSetsItsCategory) {
    Chunk c;
    bratest::WorkedExample(c);
    c.Cell(c.table.loanLumpyInstallment, "2500");
    c.Run();
    EXPECT_EQ(c.table.cLumpyInstallmentCategory->GetInt(0), 1);
    // The lumpy-instalment rate 0.15 floors the frequency.
    EXPECT_EQ(c.table.cFinFofSsc->GetValue(0), 0.15);
}

TEST(AlgoBRAPreparation, FailuresNameTheMissingColumnListOrTable) {
    struct Case {
        const char* what;
        std::function<void(Chunk&)> spoil;
        std::string text;
    } cases[] = {
        {"state outside aState2Region", [](Chunk& c) { c.Cell(c.table.PropCountryState, "3"); },
         "ASSUMPTION,aState2Region,Loan: 0"},
        {"occupancy outside its factors", [](Chunk& c) { c.Cell(c.table.loanOccupancyType, "7"); },
         "ASSUMPTION,aOccupancyFactor,Loan: 0"},
        {"a scenario without a row", [](Chunk& c) { c.set.aScenario = 2; }, "ASSUMPTION,aDtiIGPMAdj,Loan: 0"},
    };
    for (const Case& k : cases) {
        Chunk c;
        bratest::WorkedExample(c);
        k.spoil(c);
        try {
            c.Run();
            ADD_FAILURE() << k.what;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), k.text) << k.what;
        }
    }

    Chunk noList(1, false);
    bratest::WorkedExample(noList);
    try {
        noList.Run();
        ADD_FAILURE() << "no year list";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,lstYearPropValueIndexator,Loan: 0");
    }

    Chunk noSpectrum;
    bratest::WorkedExampleLoan(noSpectrum);
    noSpectrum.set.aState2Region = {0, 1, 2};
    noSpectrum.set.aOccupancyFactor = {0, 1.0};
    noSpectrum.set.aRegionFactor = {0, 1.0, 1.0};
    noSpectrum.set.aLTVFactor = {0, 0, 0};
    try {
        noSpectrum.Run();
        ADD_FAILURE() << "no spectrum";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,lstLTVClass,Loan: 0");
    }
}

TEST(AlgoBRAPreparation, ATapeWithoutAColumnTheStepsReadEndsNamingIt) {
    Chunk c;
    bratest::WorkedExample(c);
    c.table.PropCountryState = nullptr;
    try {
        c.Run();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,PropCountryState,Loan: 0");
    }
}

TEST(AlgoBRAPreparation, BorrowerTotalsGoToEveryRowAndTheRecordMarkToTheLast) {
    Chunk c(3);
    bratest::WorkedExampleAssumptions(c);
    for (int row = 0; row < 3; ++row) bratest::WorkedExampleLoan(c, row);
    c.Cell(c.table.loanBalOrig, "100000", 1);
    c.Cell(c.table.loanBalCurr, "50000", 1);
    c.Cell(c.table.loanPriorChargeAmt, "20000", 1);
    c.Cell(c.table.loanAssoLoanBalOrig, "1000", 0);
    c.Cell(c.table.loanAssoLoanBalCurr, "700", 1);
    for (int row = 0; row < 2; ++row) c.Run(row);
    c.algo.CalcGroupTotalBalBorr({0, 1});
    const DataContainerBRA& t = c.table;
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(t.cTotalBalOrigBorr->GetValue(row), 401000 + 100000) << row;
        EXPECT_EQ(t.cTotalPriorChargeAmtBorr->GetValue(row), 20000) << row;
        EXPECT_EQ(t.cTotalBalCurrBorr->GetValue(row), 300000 + 50700) << row;
        EXPECT_EQ(t.cTotalAssoLoanBalOrig->GetValue(row), 1000) << row;
        EXPECT_EQ(t.cTotalAssoLoanBalCurr->GetValue(row), 700) << row;
        EXPECT_EQ(t.cMaxCreditLine->GetValue(row), 501000) << row;
    }
    EXPECT_EQ(t.cOneRecordBorr->GetValue(0), 0);
    EXPECT_EQ(t.cOneRecordBorr->GetValue(1), 1);
    // A row outside the group is left alone.
    EXPECT_EQ(t.cTotalBalOrigBorr->GetValue(2), 0);
}

TEST(AlgoBRAPreparation, EveryGroupKeyIsTheLoanId) {
    Chunk c(2);
    c.Cell(c.table.loanID, "BR-0001", 0);
    c.Cell(c.table.borrowerID, "B1", 0);
    c.Cell(c.table.propertyID, "P1", 0);
    c.Cell(c.table.loanID, "BR-0002", 1);
    for (int row = 0; row < 2; ++row) {
        const std::string id = row == 0 ? "BR-0001" : "BR-0002";
        EXPECT_EQ(c.algo.GetDTIGroupKey(row), id);
        EXPECT_EQ(c.algo.GetBorrowerGroupKey(row), id);
        EXPECT_EQ(c.algo.GetPropertyGroupKey(row), id);
    }
}

TEST(AlgoBRAPreparation, TheStepsTheBaseFillsDoNothing) {
    // The table lacks every column the base steps would read ("loanPayFreq",
    // "propValueLatest", "loanOLTV" ...): a base step would fail.
    Chunk c;
    bratest::WorkedExample(c);
    c.Run();
    std::string before;
    for (int k = 0; k < c.table.CalculatedFieldCount(); ++k) before += c.table.GetCalculatedField(k)->GetText(0) + ",";
    AlgoBRA& a = c.algo;
    EXPECT_NO_THROW({
        a.CalcPropertyGroups(1);
        a.CalcLoanTerm(0);
        a.CalcNetIncome(0);
        a.CalcIncomeTax(0);
        a.CalcPropIndex(0);
        a.CalcIndexation(0);
        a.CalcIndexedPropValue(0);
        a.CalcLTVBand(0);
        a.CalcLTV(0);
        a.CalcDTIBorr(0);
        a.CalcDTIClass(0);
        a.CalcBaseFoF(0);
        a.CalcUnderwriterHit(0);
        a.CalcEmploymentHit(0);
        a.CalcFXHit(0);
        a.CalcLoanPurposeHit(0);
        a.CalcMortgageTypeHit(0);
        a.CalcPayFreqHit(0);
        a.CalcArrearHit(0);
        a.CalcIRHit(0);
        a.CalcPropPurposeTypeHit(0);
        a.CalcFTBHit(0);
        a.CalcPaymethodHit(0);
        a.CalcSeasoningHit(0);
        a.CalcAggressiveLendingHit(0);
        a.CalcDiffVintageHit(0);
        a.CalcFoFHitTotal(0);
        a.CalcFoFAdjperLoan(0);
        a.CalcBaseMVD(0);
        a.CalcJumboAdj({0});
        a.CalcMVDAdj(0);
        a.CalcMVDHitTotal(0);
        a.CalcPropValuePostMVDAdj(0);
        a.CalcLoanRecovery(0, true);
        a.CalcLoanRRAndLS(0);
    });
    std::string after;
    for (int k = 0; k < c.table.CalculatedFieldCount(); ++k) after += c.table.GetCalculatedField(k)->GetText(0) + ",";
    EXPECT_EQ(before, after);
}

}  // namespace
