#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "models/fra/testing/fra_test_support.h"

namespace {

using fratest::Chunk;

// Loan 1 (mortgage): V = 189815.47619047621 (see the preparation test),
// costs 5000 + 5 % of V, prior liens 10000, nothing pari passu, balance
// 180000, a fixed rate of 1 % over 18 months of accrued interest:
//   cap = 1 + 0.01 x 18 / 12 = 1.015;
//   rr = (V - 5000 - 0.05 V - 10000) / 180000 = 165324.70238095238 / 180000
//      = 0.91847056878306878, below the cap;
//   after the 5 % haircut 0.87254704034391534.
// Loan 2 (guaranteed by "CL", no fixed rate): V = 210000; credit 0.35,
// unsecured share 0.4 recovering 0.6, 10 % of the balance for the
// guarantee's foreclosure period of 12 months; rate 0.005 + 0.003:
//   cap = 1 + 0.008 x (12 + 18) / 12 = 1.02;
//   w = (210000 - 5000 - 10500 - 18000 - 10000) / 180000 = 0.925;
//   rr = 0.35 + 0.65 x (0.4 x 0.6 + 0.6 x 0.925) = 0.86675; haircut: 0.8234125.
constexpr double kValue1 = 250000 * (223.0 / 210) * 1.1 * 0.65;

struct Loan {
    const char* what;
    bool guaranteed;
    std::vector<std::pair<DataFieldBase* DataContainerFRA::*, const char*>> cells;
    double recovery;  // cBorrRecoveriesPerBorrower
};

double Recover(const Loan& loan, Chunk& c) {
    loan.guaranteed ? c.LoanTwo() : c.LoanOne();
    for (const auto& [column, text] : loan.cells) c.Cell(c.table.*column, text);
    c.Prepare();
    c.Frequency();
    c.algo.CalcLoanRRAndLS(0);
    return c.table.cBorrRecoveriesPerBorrower->GetValue(0);
}

TEST(AlgoFRARecovery, MortgagesAndGuaranteedLoans) {
    using T = DataContainerFRA;
    const Loan loans[] = {
        {"loan 1", false, {}, 0.95 * (kValue1 * 0.95 - 15000) / 180000},
        // Above the cap of the balance plus accrued interest.
        {"capped mortgage", false, {{&T::loanBalCurr, "150000"}}, 0.95 * 1.015},
        {"prior liens above the value", false, {{&T::lienPriorAmounts, "500000"}}, 0.0},
        {"half pari passu", false, {{&T::loanPariPassu, "0.5"}}, 0.95 * 0.5 * (kValue1 * 0.95 - 15000) / 180000},
        {"no haircut", false, {{&T::specificRecHaircut, "0"}}, (kValue1 * 0.95 - 15000) / 180000},
        {"loan 2", true, {}, 0.95 * (0.35 + 0.65 * (0.24 + 0.6 * 0.925))},
        // A guarantor that differs only in case gets no credit.
        {"guarantor cl", true, {{&T::loanGuarantorID, "cl"}}, 0.95 * (0.24 + 0.6 * 0.925)},
        // A self-employed borrower's guaranteed loan is unsecured as a whole.
        {"self-employed", true, {{&T::borrProfile, "2"}}, 0.95 * (0.35 + 0.65 * 0.6)},
        // w = (210000 - 5000 - 10500 - 15000 - 10000) / 150000 = 1.13 above
        // the cap of 1.02 (floating) or 1 + 0.02 x 30 / 12 = 1.05 (fixed 2 %).
        {"capped guarantee", true, {{&T::loanBalCurr, "150000"}}, 0.95 * (0.35 + 0.65 * (0.24 + 0.6 * 1.02))},
        {"capped guarantee, fixed rate", true, {{&T::loanBalCurr, "150000"}, {&T::loanIRFixed, "0.02"}},
         0.95 * (0.35 + 0.65 * (0.24 + 0.6 * 1.05))},
        // A mortgage (security type 1) of the second loan's figures recovers
        // its value: (210000 x 0.95 - 15000) / 180000 = 1.025 above the
        // floating cap of 1 + 0.008 x 18 / 12 = 1.012.
        {"guarantor's loan as a mortgage", true, {{&T::loanSecurityType, "1"}}, 0.95 * 1.012},
    };
    for (const Loan& loan : loans) {
        Chunk c;
        EXPECT_NEAR(Recover(loan, c), loan.recovery, 1e-14) << loan.what;
    }
}

TEST(AlgoFRARecovery, ACreditOfOneRecoversTheWholeLoanBeforeTheHaircut) {
    Chunk c;
    c.set.aCreditGivenToCL[1] = 1.0;
    EXPECT_EQ(Recover({"full credit", true, {{&DataContainerFRA::specificRecHaircut, "0"}}, 1.0}, c), 1.0);
}

TEST(AlgoFRARecovery, WeightedByTheBalanceAndTheAdjustedFrequency) {
    Chunk c(2);
    c.LoanOne(0);
    c.LoanTwo(1);
    for (int row : {0, 1}) {
        c.Prepare(row);
        c.Frequency(row);
        c.algo.CalcLoanRRAndLS(row);
    }
    const DataContainerFRA& t = c.table;
    EXPECT_NEAR(t.cBorrRecoveriesPerBorrower->GetValue(0), 0.87254704034392, 1e-14);
    EXPECT_NEAR(t.cBorrRecoveriesPerBorrower->GetValue(1), 0.8234125, 1e-15);
    // 180000 x RR x FoF and 180000 x FoF.
    EXPECT_NEAR(t.cBorrRecoveriesPerBorrowerWeighted->GetValue(0), 180000 * 0.87254704034391534 * 0.1085842989,
                1e-9);
    EXPECT_NEAR(t.cBorrTotalForRecDenominator->GetValue(0), 180000 * 0.1085842989, 1e-9);
    EXPECT_NEAR(t.cBorrRecoveriesPerBorrowerWeighted->GetValue(1), 180000 * 0.8234125 * 0.2, 1e-9);
    EXPECT_NEAR(t.cBorrTotalForRecDenominator->GetValue(1), 36000, 1e-9);
    // The base recovery columns are not the French model's.
    EXPECT_EQ(t.cLoanRR->GetValue(0), 0.0);
    EXPECT_EQ(t.cLoanLS->GetValue(0), 0.0);
}

}  // namespace
