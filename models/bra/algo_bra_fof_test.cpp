#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "models/bra/testing/bra_test_support.h"

namespace {

using bratest::Chunk;

TEST(AlgoBRAFrequency, TheLTVFactorAppliesFromFortyNineMonthsOfSeasoning) {
    // Remaining terms 312 and 311 of 360: seasoning 48 keeps 1.0, 49 takes
    // the band 2 value -0.1 + 1.
    const std::pair<const char*, double> cases[] = {{"312", 1.0}, {"311", 0.9}, {"360", 1.0}};
    for (const auto& [remaining, expected] : cases) {
        Chunk c;
        bratest::WorkedExample(c);
        c.Cell(c.table.loanTermMaturityDecim, remaining);
        c.Run();
        EXPECT_DOUBLE_EQ(c.table.cLTVSeasonAdj->GetValue(0), expected) << remaining;
        // 1.1 x 1.05 x 0.95 x 0.9 x 0.95 x 1.02 = 0.95691172500, times the factor.
        EXPECT_NEAR(c.table.cTotalAdj->GetValue(0), 0.956911725 * expected, 1e-15) << remaining;
    }
}

TEST(AlgoBRAFrequency, TheProductMultipliesOntoTheColumnAndLeavesTheUnwrittenFactorsOut) {
    Chunk c;
    bratest::WorkedExample(c);
    // Factors no step writes, as an override file could fill them.
    for (DataFieldDecimal* unwritten :
         {c.table.cEmplTypeAdj, c.table.cCreditPurpAdj, c.table.cPropValAdj, c.table.cTypeIRAdj, c.table.cInfonativAdj})
        unwritten->SetNumber(0, 2.0);
    c.Run();
    EXPECT_NEAR(c.table.cTotalAdj->GetValue(0), 0.8612205525, 1e-15);
    // Run again without the reset between scenarios: the product goes onto
    // the value the first run left.
    c.Run();
    EXPECT_NEAR(c.table.cTotalAdj->GetValue(0), 0.8612205525 * 0.8612205525, 1e-15);
    // After the reset it starts from 1.0 again.
    c.table.ResetCalculatedFields();
    c.Run();
    EXPECT_NEAR(c.table.cTotalAdj->GetValue(0), 0.8612205525, 1e-15);
}

TEST(AlgoBRAFrequency, TheRemainingTermRaisesTheDTIOfAssetTypeOneOnly) {
    struct Case {
        const char* assetType;
        const char* remaining;
        int dtiClass;
    } cases[] = {
        {"1", "260", 3},  // (0.4 + 1) x 0.25 = 0.35: band 3
        {"1", "200", 2},  // (0.1 + 1) x 0.25 = 0.275: band 2
        {"2", "260", 2},  // 0.25 as it is: band 2
    };
    for (const Case& k : cases) {
        Chunk c;
        bratest::WorkedExample(c);
        c.Cell(c.table.loanAssetType, k.assetType);
        c.Cell(c.table.loanTermMaturityDecim, k.remaining);
        c.Run();
        EXPECT_EQ(c.table.cDtiClassSsc->GetInt(0), k.dtiClass) << k.assetType << " " << k.remaining;
    }
    // The class is the table's value truncated: 2.9 is class 2.
    Chunk c;
    bratest::WorkedExample(c);
    c.set.aDtiFactorSce = {0, 1, 2, 2.9, 4};
    c.Run();
    EXPECT_EQ(c.table.cDtiClassSsc->GetInt(0), 2);
    // Column 2 - 1 of LTV row 3: 0.015 x 4.
    EXPECT_DOUBLE_EQ(c.table.cFofSsc->GetValue(0), 0.06);
}

TEST(AlgoBRAFrequency, APaidOffLoanKeepsItsDefaultsAndHasNoFrequency) {
    // An original balance but no current one: steps 13, 15, 19 and 20 do not
    // run, so the DTI class stays 0, which names no column of the LTV table;
    // the frequency keeps its default 0 and is not floored.
    Chunk c;
    bratest::WorkedExample(c);
    c.Cell(c.table.loanBalCurr, "0");
    ASSERT_NO_THROW(c.Run());
    const DataContainerBRA& t = c.table;
    EXPECT_EQ(t.cTotalAdj->GetValue(0), 1.0);
    EXPECT_EQ(t.cDtiClassSsc->GetInt(0), 0);
    EXPECT_EQ(t.cFofSsc->GetValue(0), 0.0);
    EXPECT_EQ(t.cFinFofSsc->GetValue(0), 0.0);
    EXPECT_EQ(t.cLgdNoMi->GetValue(0), 0.0);
    for (const DataFieldDecimal* cpr : {t.cCprY1, t.cCprY2, t.cCprY3, t.cCprY4}) EXPECT_EQ(cpr->GetValue(0), 0.0);
    // The factors and the decline are written all the same.
    EXPECT_DOUBLE_EQ(t.cStateAdj->GetValue(0), 1.1);
    EXPECT_NEAR(t.cMVD->GetValue(0), 0.415, 1e-15);
}

TEST(AlgoBRAFrequency, WithoutAnOriginalBalanceThereIsNoFrequency) {
    Chunk c;
    bratest::WorkedExample(c);
    c.Cell(c.table.loanBalOrig, "0");
    c.Run();
    EXPECT_EQ(c.table.cDtiClassSsc->GetInt(0), 3);
    EXPECT_EQ(c.table.cFofSsc->GetValue(0), 0.0);
    EXPECT_EQ(c.table.cFinFofSsc->GetValue(0), 0.0);
}

TEST(AlgoBRAFrequency, TheFinalFrequencyLiesBetweenTheArrearsRateAndOne) {
    struct Case {
        const char* what;
        const char* arrears;
        double multiple;   // aFofMultipleSce of the scenario
        double region2;    // aRegionFactor of region 2
        const char* lumpy;
        double expected;
    } cases[] = {
        {"the adjusted frequency", "1", 4, 1.1, "0", 0.08 * 0.8612205525},
        {"the arrears rate above it", "4", 4, 1.1, "0", 0.4},
        {"six months and more in arrears", "9", 4, 1.1, "0", 1.0},
        {"the lumpy-instalment rate above both", "1", 4, 1.1, "1", 0.15},
        // 0.02 x 100 is capped at 1, the product 2.0 / 1.1 x 0.8612205525
        // lifts it above 1 again: capped.
        {"an adjusted frequency above one", "0", 100, 2.0, "0", 1.0},
    };
    for (const Case& k : cases) {
        Chunk c;
        bratest::WorkedExample(c);
        c.Cell(c.table.loanArrsMonthsList, k.arrears);
        c.Cell(c.table.loanLumpyInstallment, k.lumpy);
        c.set.aFofMultipleSce[1] = k.multiple;
        c.set.aRegionFactor[2] = k.region2;
        c.Run();
        const double final = c.table.cFinFofSsc->GetValue(0);
        EXPECT_NEAR(final, k.expected, 1e-15) << k.what;
        EXPECT_LE(final, 1.0) << k.what;
        const double arrearsRate = c.set.aLoanArrearSce[1][static_cast<std::size_t>(c.table.cloanArrsMonths->GetInt(0))];
        EXPECT_GE(final, std::min(1.0, arrearsRate)) << k.what;
    }
}

}  // namespace
