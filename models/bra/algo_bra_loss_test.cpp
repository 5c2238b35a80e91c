#include <cmath>

#include <gtest/gtest.h>

#include "models/bra/testing/bra_test_support.h"

namespace {

using bratest::Chunk;

TEST(AlgoBRALoss, TheDeclineIsTheQuickSaleDiscountOnTheRegionsHousePriceFall) {
    // Region 1 falls by the Rio and Federal District table (0.3), any other
    // region by the other table (0.35): 1 - 0.9 x 0.7 and 1 - 0.9 x 0.65.
    const std::pair<const char*, double> cases[] = {{"1", 0.37}, {"2", 0.415}};
    for (const auto& [state, mvd] : cases) {
        Chunk c;
        bratest::WorkedExample(c);
        c.Cell(c.table.PropCountryState, state);
        c.Run();
        EXPECT_NEAR(c.table.cMVD->GetValue(0), mvd, 1e-15) << state;
    }
    // State 1, region 1: indexator 0.95 of year code 3, 0.95 x 0.7 x 0.9 x
    // 0.9 / 0.6 = 0.89775, LGD 0.10225.
    Chunk c;
    bratest::WorkedExample(c);
    c.Cell(c.table.PropCountryState, "1");
    c.Run();
    EXPECT_NEAR(c.table.cLgdNoMi->GetValue(0), 0.10225, 1e-15);
}

TEST(AlgoBRALoss, TheLossGivenDefaultIsOneLessTheBoundedRecovery) {
    struct Case {
        const char* balanceCurr;
        double expected;
    } cases[] = {
        {"300000", 1 - 0.78975},              // the example
        {"100000", 0.0},                      // 0.2 CLTV: recovery 2.369 capped at 1
        {"-50000", 1.0},                      // a negative recovery floored at 0
    };
    for (const Case& k : cases) {
        Chunk c;
        bratest::WorkedExample(c);
        c.Cell(c.table.loanBalCurr, k.balanceCurr);
        c.Run();
        EXPECT_NEAR(c.table.cLgdNoMi->GetValue(0), k.expected, 1e-15) << k.balanceCurr;
    }
    // No property value: the CLTV is infinite, the recovery 0 and the LGD 1
    // (the decline and ratios are left as the divisions give them).
    Chunk c;
    bratest::WorkedExample(c);
    c.Cell(c.table.propValueOrig, "0");
    c.Run();
    EXPECT_TRUE(std::isinf(c.table.cCLTV->GetValue(0)));
    EXPECT_EQ(c.table.cLgdNoMi->GetValue(0), 1.0);
}

TEST(AlgoBRALoss, PrepaymentsRunFromTheSeasoningClassToTheLastColumn) {
    struct Case {
        const char* remaining;  // seasoning 360 - remaining
        int seasoningClass;
        double cpr[4];
    } cases[] = {
        {"350", 1, {0.05, 0.06, 0.07, 0.08}},
        {"260", 2, {0.06, 0.07, 0.08, 0.08}},
        {"210", 3, {0.07, 0.08, 0.08, 0.08}},  // columns 3, 4, 4, 4
        {"100", 4, {0.08, 0.08, 0.08, 0.08}},
    };
    for (const Case& k : cases) {
        Chunk c;
        bratest::WorkedExample(c);
        c.Cell(c.table.loanTermMaturityDecim, k.remaining);
        c.Run();
        const DataContainerBRA& t = c.table;
        EXPECT_EQ(t.cSeasoningClass->GetValue(0), k.seasoningClass) << k.remaining;
        const DataFieldDecimal* cprs[] = {t.cCprY1, t.cCprY2, t.cCprY3, t.cCprY4};
        for (int y = 0; y < 4; ++y) EXPECT_DOUBLE_EQ(cprs[y]->GetValue(0), k.cpr[y]) << k.remaining << " year " << y + 1;
    }
}

TEST(AlgoBRALoss, HomeBuildersPrepayAtTheirOwnRates) {
    Chunk c;
    bratest::WorkedExample(c);
    // Lender code 2 maps to lender type 2 (factor 1.1).
    c.Cell(c.table.loanMIProvider, "2");
    c.Run();
    EXPECT_EQ(c.table.cLenderType->GetValue(0), 2);
    EXPECT_DOUBLE_EQ(c.table.cCprY1->GetValue(0), 0.03);
    EXPECT_DOUBLE_EQ(c.table.cCprY4->GetValue(0), 0.05);
}

}  // namespace
