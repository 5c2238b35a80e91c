/*
 * Checks how a loan's gross incomes become tax, net income and a debt-to-income class. Each case
 * builds a Chunk, fills row 0 from the fixture or cell by cell, calls a step of the algorithm and
 * reads the computed columns back. The steps hand results on through those columns, so the tests
 * of CalcDTIClass write the net income and the instalment themselves instead of running the
 * earlier steps. One test uses RunLoan to show the same columns filled by the whole chain.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "models/nor/testing/nor_test_support.h"

namespace {

using nortest::Chunk;
using nortest::SetUpFixtureLoan;

// The fixture's bands: allowance 50000; 10 % on the next 200000, 22 % up to
// 600000 above the allowance... as written: 35 % above 600000 plus the
// allowance. National insurance: 8 % between 52 x 1000 and that plus
// 52 x 10000, 2 % above 52 x 12000.
TEST(AlgoNORIncome, TaxAndNationalInsuranceByBand) {
    const struct {
        double gross, tax;
    } cases[] = {
        {0, 0},
        {40000, 0},  // below the allowance and the insurance threshold
        // 0.1 x 50000 + 0.08 x (100000 - 52000)
        {100000, 5000 + 3840},
        // 0.1 x 200000 + 0.22 x 50000 + 0.08 x 248000
        {300000, 20000 + 11000 + 19840},
        // 20000 + 0.22 x 400000 + 0.35 x 150000 + 0.08 x 520000 + 0.02 x 176000
        {800000, 205620},
        // 20000 + 88000 + 0.35 x 350000 + 41600 + 0.02 x 376000
        {1000000, 20000 + 88000 + 122500 + 41600 + 7520},
    };
    for (const auto& k : cases) {
        // A fresh chunk for each income keeps a tax written by one case from standing in for the
        // next.
        Chunk c;
        SetUpFixtureLoan(c);
        c.Cell(c.table.borrPrimaryGrossIncome, std::to_string(k.gross));
        c.Cell(c.table.borrSecondaryGrossIncome, std::to_string(k.gross));
        c.algo.CalcIncomeTax(0);
        EXPECT_NEAR(c.table.cPriBorrTax->GetValue(0), k.tax, 1e-9) << k.gross;
        EXPECT_NEAR(c.table.cSecBorrTax->GetValue(0), k.tax, 1e-9) << k.gross;
        // The borrowers' gross income must not leak into the guarantor's tax, which stays 0 in
        // each case.
        EXPECT_EQ(c.table.cPriGuarTax->GetValue(0), 0.0);
    }
}

// A gross income counts only when it is above 0: "0", an empty cell and "-5" all fall back on the
// net column. With a gross of 100000 the result is 91160 and the tape's 30000 is ignored; with
// neither income it is 0.
TEST(AlgoNORIncome, WithoutAGrossIncomeTheTapesNetIncomeCounts) {
    const struct {
        const char* gross;
        const char* net;
        double expected;
    } cases[] = {{"0", "30000", 30000}, {"", "30000", 30000}, {"-5", "30000", 30000},
                 {"100000", "30000", 100000 - 8840}, {"0", "", 0}};
    for (const auto& k : cases) {
        Chunk c;
        SetUpFixtureLoan(c);
        c.Cell(c.table.borrPrimaryGrossIncome, k.gross);
        c.Cell(c.table.borrPrimaryNetncome, k.net);
        c.Cell(c.table.borrSecondaryGrossIncome, k.gross);
        c.Cell(c.table.borrSecondaryNetIncome, k.net);
        // 12000 lies below both the allowance of 50000 and the insurance threshold of 52000, so
        // the guarantor's net income equals the gross.
        c.Cell(c.table.guarGrossIncome, "12000");
        c.algo.CalcNetIncome(0);
        EXPECT_DOUBLE_EQ(c.table.cNetPriBorrIncome->GetValue(0), k.expected) << k.gross << " " << k.net;
        EXPECT_DOUBLE_EQ(c.table.cNetSecBorrIncome->GetValue(0), k.expected) << k.gross << " " << k.net;
        EXPECT_EQ(c.table.cNetGuarIncome->GetValue(0), 12000.0);
    }
}

TEST(AlgoNORIncome, TheNetIncomeColumnIsReadOnlyWhenNeeded) {
    // A configuration without the Norwegian columns: a gross income needs none.
    Chunk c(1, false);
    c.Cell(c.table.borrPrimaryGrossIncome, "100000");
    c.Cell(c.table.borrSecondaryGrossIncome, "0");
    try {
        c.algo.CalcNetIncome(0);
        // FAIL() returns from the test instead of throwing, so the handler below sees only what
        // the step threw.
        FAIL();
    } catch (const std::runtime_error& e) {
        // The secondary column is named because the primary's gross of 100000 was enough: its
        // absent net column was not asked for.
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,borrSecondaryNetIncome,Loan: 0");
    }
    // With both gross incomes at 0 the primary column is the one named, so the primary borrower is
    // handled first.
    c.Cell(c.table.borrPrimaryGrossIncome, "0");
    try {
        c.algo.CalcNetIncome(0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,borrPrimaryNetncome,Loan: 0");
    }
}

TEST(AlgoNORIncome, TheFixtureLoansNetIncomeAndDebtToIncome) {
    Chunk c;
    SetUpFixtureLoan(c);
    nortest::RunLoan(c);
    const DataContainerNOR& t = c.table;
    EXPECT_NEAR(t.cPriBorrTax->GetValue(0), 205620, 1e-9);
    // 800000 less the tax of 205620, the same tax as in the 800000 row of the band test.
    EXPECT_NEAR(t.cNetPriBorrIncome->GetValue(0), 594380, 1e-9);
    EXPECT_EQ(t.cSecBorrTax->GetValue(0), 0.0);
    EXPECT_EQ(t.cNetSecBorrIncome->GetValue(0), 0.0);
    // 9823.2468013139 / (594380 / 12), class 2 (0.15 to 0.3).
    EXPECT_NEAR(t.cTotalMDIBorr->GetValue(0), 9823.2468013139, 1e-9);
    EXPECT_NEAR(t.cDTIBorr->GetValue(0), 0.19832255731311, 1e-13);
    EXPECT_EQ(t.cDTIClass->GetValue(0), 2.0);
}

TEST(AlgoNORIncome, ADebtToIncomeOutsideItsLimitsIsReplacedBeforeTheBand) {
    // The ratio is 12 instalments over the income: 0.2, then 1.2 above the maximum of 1.0, then
    // 0.02 below the minimum of 0.05. The income of 900 gives 0.133, inside both limits, so only
    // the income minimum can explain its 0.5.
    const struct {
        const char* what;
        double instalment, income, expected;
    } cases[] = {
        {"within", 1000, 60000, 0.2},
        {"above the maximum", 6000, 60000, 0.5},
        {"below the minimum", 100, 60000, 0.5},
        {"income below its minimum", 10, 900, 0.5},
        // No income: the ratio keeps its value, the income minimum replaces it.
        {"no income", 1000, 0, 0.5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Chunk c;
        SetUpFixtureLoan(c);
        c.set.aBorrDTIMinLimit = 0.05;
        c.set.aBorrDTIMaxLimit = 1.0;
        c.table.cTotalMDIBorr->SetNumber(0, k.instalment);
        c.table.cNetPriBorrIncome->SetNumber(0, k.income);
        c.table.cNetSecBorrIncome->SetNumber(0, 0);
        c.algo.CalcDTIClass(0);
        EXPECT_DOUBLE_EQ(c.table.cDTIBorr->GetValue(0), k.expected);
        // The class follows the replaced ratio: 0.5 is class 3, while the raw 0.02 and 0.133 lie
        // below the 0.15 at which class 2 starts.
        EXPECT_EQ(c.table.cDTIClass->GetValue(0), k.expected < 0.3 ? 2.0 : 3.0);
    }
    // Without income and without a floor the earlier ratio stays.
    Chunk c;
    SetUpFixtureLoan(c);
    // An income of 0 is not below -1, so the income minimum no longer replaces the ratio and the
    // 0.7 written beforehand must survive.
    c.set.aBorrTotalNetIncomeMinLimit = -1;
    c.table.cDTIBorr->SetNumber(0, 0.7);
    c.algo.CalcDTIClass(0);
    EXPECT_EQ(c.table.cDTIBorr->GetValue(0), 0.7);
}

TEST(AlgoNORIncome, ABuyToLetLoanIsClassedByItsInterestCover) {
    // Interest cover 1.0 is class 1 of lstICRClass; the ratio 0.2 would be
    // class 2 of lstDTIClass.
    for (const auto& [btl, expected] : {std::pair<const char*, double>{"Y", 1.0}, {"N", 2.0}}) {
        Chunk c;
        SetUpFixtureLoan(c);
        c.Cell(c.table.loanFlagBTL, btl);
        c.Cell(c.table.loanICR, "1.0");
        c.table.cNetPriBorrIncome->SetNumber(0, 60000);
        c.table.cTotalMDIBorr->SetNumber(0, 1000);
        c.algo.CalcDTIClass(0);
        EXPECT_EQ(c.table.cDTIClass->GetValue(0), expected) << btl;
        // The ratio is still written for the buy-to-let loan; only the source of the class
        // changes.
        EXPECT_DOUBLE_EQ(c.table.cDTIBorr->GetValue(0), 0.2);
    }
}

}  // namespace
