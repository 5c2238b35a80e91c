/*
 * Checks the borrowers' taxes and net incomes and the debt-to-income class against amounts worked
 * out by hand. The tax tests fill the tables with SetUpTaxes and the loan with Incomes, then call
 * CalcNetIncome, which also brings about the ordering of the incomes and the taxes. The class test
 * writes the net incomes itself and runs CalcDTIClass alone, so it does not depend on the tax
 * tables.
 */
#include <gtest/gtest.h>

#include "models/irl/testing/irl_test_support.h"

namespace {

using irltest::Chunk;

// Levy bands from 0, 12012 and 70044 at 0.5 %, 2 % and 4.5 % above the
// amounts 0, 1000 and 2000; income tax at 20 % and 40 % with the second
// single band from 35300; employee insurance of 4 % above 18304; the
// self-employed insurance band 2 starts at 100000.
void SetUpTaxes(Chunk& c) {
    c.Spectrum("lstIncomeTaxClassLevy", {{0, 1}, {12012, 2}, {70044, 3}});
    c.Spectrum("lstIncomeTaxClassSingle", {{0, 1}, {35300, 2}});
    c.Spectrum("lstIncomeNIEmplClass", {{0, 1}, {18304, 2}});
    c.Spectrum("lstIncomeNISelfEmplClass", {{0, 1}, {100000, 2}});
    AssumptionsIRL& a = c.set;
    // Entry 0 of each table is padding, as the bands start at 1.
    a.aTaxTableLevy = {0, 0.005, 0.02, 0.045};
    a.aTaxTableCumulLevy = {0, 0, 1000, 2000};
    a.aTaxTable = {0, 0.2, 0.4};
    // The -3400 acts as a tax credit. The second entry continues the first band without a jump:
    // 35300 x 0.2 - 3400 = 3660.
    a.aTaxTableCumulSingle = {0, -3400, 3660};
    a.aTaxTableCumulSelfEmp = {0, -5000, 3660};
    // The zero for band 1 matches the rule that this band pays no insurance.
    a.aNIEmplTable = {0, 0, 0.04};
    a.aNIEmplTableCumul = {0, 0, 0};
    a.aNISelfEmplTable = {0, 0, 0.04};
    a.aNISelfEmplTableCumul = {0, 0, 0};
}

void Incomes(Chunk& c, const char* primary, const char* secondary, const char* employment) {
    c.Cell(c.table.borrPrimaryGrossIncome, primary);
    c.Cell(c.table.borrSecondaryGrossIncome, secondary);
    c.Cell(c.table.borrEmplType, employment);
    // A guarantor without income keeps the expected values down to the two borrowers.
    c.Cell(c.table.guarGrossIncome, "0");
}

// The larger income stands in the second column, so the test fails if the two are not exchanged
// before the tax is computed.
TEST(AlgoIRLIncome, JointAssessmentTreatsTheHigherEarnerAsPrimary) {
    Chunk c;
    SetUpTaxes(c);
    Incomes(c, "30000", "60000", "EMPLOYEE");
    c.algo.CalcNetIncome(0);
    const DataContainerIRL& t = c.table;
    EXPECT_EQ(t.cBorrPrimaryGrossIncomeAdj->GetValue(0), 60000);
    EXPECT_EQ(t.cBorrSecondaryGrossIncomeAdj->GetValue(0), 30000);
    // Standard band 32800 + 2800 = 35600 for both incomes.
    // Higher: tax 0.2 x 19100 + 0.4 x 24400 = 13580, levy (60000 - 1000) x 0.02
    // = 1180, insurance (60000 - 18304) x 0.04 = 1667.84.
    EXPECT_NEAR(t.cPriBorrTax->GetValue(0), 13580 + 1180 + 1667.84, 1e-9);
    // Lower: tax 0.2 x 13500 = 2700, levy 580, insurance 467.84.
    EXPECT_NEAR(t.cSecBorrTax->GetValue(0), 2700 + 580 + 467.84, 1e-9);
    // The net income is the adjusted gross income less the whole tax column: 13580 + 1180 +
    // 1667.84 = 16427.84.
    EXPECT_NEAR(t.cNetPriBorrIncome->GetValue(0), 60000 - 16427.84, 1e-9);
    EXPECT_NEAR(t.cNetSecBorrIncome->GetValue(0), 30000 - 3747.84, 1e-9);
    EXPECT_EQ(t.cPriGuarTax->GetValue(0), 0.0);
}

// The 1667.84 belongs to the income of 60000. With an employment text the 30000 would bear only
// 467.84.
TEST(AlgoIRLIncome, EmptyEmploymentTextChargesTheHigherInsuranceTwice) {
    Chunk c;
    SetUpTaxes(c);
    Incomes(c, "30000", "60000", "");
    c.algo.CalcNetIncome(0);
    EXPECT_NEAR(c.table.cSecBorrTax->GetValue(0), 2700 + 580 + 1667.84, 1e-9);
}

TEST(AlgoIRLIncome, SingleAssessmentAndAnUntouchedSecondTax) {
    Chunk c;
    SetUpTaxes(c);
    Incomes(c, "25000", "0", "EMPLOYEE");
    // A marker to show that a second income of 0 leaves this column unwritten; the net income then
    // becomes 0 - 77.
    c.table.cSecBorrTax->SetNumber(0, 77);
    c.algo.CalcNetIncome(0);
    // Tax 25000 x 0.2 - 3400, levy 480, insurance 267.84.
    EXPECT_NEAR(c.table.cPriBorrTax->GetValue(0), 1600 + 480 + 267.84, 1e-9);
    EXPECT_EQ(c.table.cSecBorrTax->GetValue(0), 77);
    EXPECT_EQ(c.table.cNetSecBorrIncome->GetValue(0), -77);

    // The same income in the second column must give the same result, as the order of the columns
    // does not matter.
    Chunk swapped;
    SetUpTaxes(swapped);
    Incomes(swapped, "0", "25000", "EMPLOYEE");
    swapped.algo.CalcNetIncome(0);
    EXPECT_EQ(swapped.table.cBorrPrimaryGrossIncomeAdj->GetValue(0), 25000);
    EXPECT_NEAR(swapped.table.cPriBorrTax->GetValue(0), 1600 + 480 + 267.84, 1e-9);
}

// The incomes are low enough for tax and insurance to come out at 0, so the column shows the levy
// alone. For 10000 the tax would be 2000 - 5000, which is raised to 0, and insurance starts only
// at 100000.
TEST(AlgoIRLIncome, SelfEmployedLevyHasAMinimumAndTheTextMustMatchExactly) {
    struct Case {
        const char* income;
        const char* employment;
        double tax;
    } cases[] = {
        {"5000", "SELFEMPLOYED", 253},  // 4 % would be 200
        {"10000", "SELFEMPLOYED", 400},
        // Not self-employed: employee levy 5000 x 0.005, tax and insurance 0.
        {"5000", "SelfEmployed", 25},
    };
    for (const Case& k : cases) {
        Chunk c;
        SetUpTaxes(c);
        Incomes(c, k.income, "0", k.employment);
        c.algo.CalcNetIncome(0);
        EXPECT_NEAR(c.table.cPriBorrTax->GetValue(0), k.tax, 1e-9) << k.income << " " << k.employment;
    }
}

// Covers the smallest divisor, the replacement value and the separate class of buy-to-let loans.
TEST(AlgoIRLIncome, DebtToIncomeAndItsClass) {
    struct Case {
        double netPrimary, netSecondary;
        bool buyToLet;
        double dti, dtiClass;
    } cases[] = {
        {6, 0, false, 1000, 3},           // m = 0.5: divided by 1
        {60000, 0, false, 0.2, 1},        // 1000 / 5000
        {100, 0, false, 0.35, 2},         // below the income floor of 1000: replaced
        {100, 0, true, 0.35, 1},          // buy-to-let: classed by its ICR 1.0
        {1200, 0, false, 0.35, 2},        // 1000 / 100 above the maximum 50: replaced
    };
    for (const Case& k : cases) {
        Chunk c;
        // The ratio 0.2 falls in class 1, the replacement value 0.35 in class 2 and 1000 in class
        // 3, so the class also shows which ratio was used.
        c.Spectrum("lstDTIClass", {{0, 1}, {0.3, 2}, {0.5, 3}});
        c.Spectrum("lstICRClass", {{0, 1}, {1.25, 2}});
        c.set.aBorrDTIMinLimit = 0;
        c.set.aBorrDTIMaxLimit = 5000;
        // The case with a net income of 6 needs a floor of 0, or its ratio would be replaced
        // before the divisor could be seen.
        c.set.aBorrTotalNetIncomeMinLimit = k.dti == 1000 ? 0 : 1000;
        c.set.aBorrDTIReplaceValue = 0.35;
        // Here the ratio is 1000 / 100 = 10. The general maximum of 5000 would let it pass, so the
        // limit is lowered to 5 to force the replacement.
        if (k.netPrimary == 1200) c.set.aBorrDTIMaxLimit = 5;
        c.table.cTotalMDIBorr->SetNumber(0, 1000);
        c.table.cNetPriBorrIncome->SetNumber(0, k.netPrimary);
        c.table.cNetSecBorrIncome->SetNumber(0, k.netSecondary);
        c.Cell(c.table.loanFlagBTL, k.buyToLet ? "Y" : "N");
        c.Cell(c.table.loanICR, "1.0");
        c.algo.CalcDTIClass(0);
        EXPECT_DOUBLE_EQ(c.table.cDTIBorr->GetValue(0), k.dti) << k.netPrimary;
        EXPECT_EQ(c.table.cDTIClass->GetValue(0), k.dtiClass) << k.netPrimary;
    }
}

}  // namespace
