/*
 * Runs the income tax, net income and debt-to-income steps on small loan tables and checks the
 * columns they leave behind. Each case starts from a fresh Chunk, gets its assumptions from
 * SetUpTax and SetUpDTI and its incomes from tape cells. The steps communicate through those
 * columns, so RunIncome fixes their order: the derived net income first, the class step last. One
 * test goes through preparation, instalment and group totals first, so that the ratio rests on
 * computed instalments instead of a preset figure.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "config/testing/config_fragment.h"
#include "models/por/testing/por_test_support.h"

namespace {

using portest::Chunk;

// Social security 11 %; tax 15 % up to 20000.7 and 25 % above it, with 2000
// due up to the bound.
void SetUpTax(Chunk& c) {
    c.set.aSocialSecurityContribution = 0.11;
    // Both tables are read with the band ID itself as the index, so entry 0 is only a filler: band
    // 2 reads 0.25 here and 2000 below.
    c.set.aTaxTable = {0, 0.15, 0.25};
    c.set.aTaxTableCumul = {0, 0, 2000};
    // Each pair is a band's inclusive lower bound and its ID.
    c.Spectrum("lstIncomeTaxClass", {{0, 1}, {20000.7, 2}});
    // Clears both taxed incomes, so a test has to fill its own cells after calling this.
    c.Cell(c.table.borrPrimaryGrossIncome, "");
    c.Cell(c.table.guarGrossIncome, "");
}

void SetUpDTI(Chunk& c) {
    c.set.aDefaultDTI = 0.35;
    c.set.aMaxDTI = 1.0;
    // A ratio below 0.4 is class 1. From 0.4 on it is class 2, which includes the cap of 1.0.
    c.Spectrum("lstDTIClass", {{0, 1}, {0.4, 2}});
}

// CalcDTIClass has to come last: it reads the net income CalcNetIncome derived and overwrites the
// ratio in cDTIBorr. The caller sets cTotalMDIBorr beforehand, since no step here computes it.
void RunIncome(Chunk& c, int row = 0) {
    c.algo.CalcNetIncome(row);
    c.algo.CalcDTIBorr(row);
    c.algo.CalcDTIClass(row);
}

TEST(AlgoPORIncome, TaxIsSocialSecurityPlusTheTaxDueUpToTheBandPlusTheBandsRate) {
    const struct {
        const char* income;
        double tax;
    } cases[] = {
        // 40000 x 0.11 + 2000 + (40000 - 20000) x 0.25: the bound 20000.7 counts as 20000.
        {"40000", 4400 + 2000 + 5000},
        // first band, lower bound 0: 10000 x 0.11 + 0 + 10000 x 0.15
        {"10000", 1100 + 1500},
        // on the bound (inclusive): the second band
        {"20000.7", 20000.7 * 0.11 + 2000 + 0.7 * 0.25},
        {"20000.6", 20000.6 * 0.11 + 20000.6 * 0.15},
    };
    // 2000 is not 15 % of 20000, so the tax jumps at the bound and shows which band was taken:
    // 20000.6 gives 5200.156, 20000.7 only 4200.252.
    for (const auto& k : cases) {
        Chunk c;
        SetUpTax(c);
        c.Cell(c.table.borrPrimaryGrossIncome, k.income);
        // The tax is not requested separately: CalcNetIncome leaves it in cPriBorrTax as well as
        // the net income, for 40000 a tax of 11400 and a net of 28600.
        c.algo.CalcNetIncome(0);
        EXPECT_NEAR(c.table.cPriBorrTax->GetValue(0), k.tax, 1e-9) << k.income;
        EXPECT_NEAR(c.table.cNetPriBorrIncome->GetValue(0), std::stod(k.income) - k.tax, 1e-9) << k.income;
    }
}

TEST(AlgoPORIncome, ThirdBandOfThreeTakesTheLowerBoundOfPositionTwo) {
    Chunk c;
    SetUpTax(c);
    c.set.aTaxTable = {0, 0.1, 0.2, 0.3};
    c.set.aTaxTableCumul = {0, 0, 1000, 3000};
    // Replaces the two bands of SetUpTax. Band IDs count from 1 and bounds from 0, so band 3 reads
    // entry 3 of the tables but the bound at position 2.
    c.Spectrum("lstIncomeTaxClass", {{0, 1}, {10000, 2}, {20000.7, 3}});
    c.Cell(c.table.borrPrimaryGrossIncome, "30000");
    c.algo.CalcIncomeTax(0);
    // 3300 + 3000 + 3000 = 9300, again with the bound cut to 20000.
    EXPECT_DOUBLE_EQ(c.table.cPriBorrTax->GetValue(0), 30000 * 0.11 + 3000 + 10000 * 0.3);
}

TEST(AlgoPORIncome, TheGuarantorIsTaxedAlikeTheSecondBorrowerNotAtAllAndNoIncomeLeavesTheTax) {
    Chunk c;
    SetUpTax(c);
    c.Cell(c.table.borrPrimaryGrossIncome, "0");
    c.Cell(c.table.borrSecondaryGrossIncome, "30000");
    c.Cell(c.table.guarGrossIncome, "10000");
    // Marker values: an income of 0 returns before the column is written, so 55 must survive. The
    // 123 must survive as well, and is then deducted from the second borrower's income.
    c.table.cPriBorrTax->SetNumber(0, 55);
    c.table.cSecBorrTax->SetNumber(0, 123);
    c.algo.CalcNetIncome(0);
    EXPECT_EQ(c.table.cPriBorrTax->GetValue(0), 55);
    EXPECT_EQ(c.table.cSecBorrTax->GetValue(0), 123);
    // First band: 10000 x 0.11 + 10000 x 0.15.
    EXPECT_DOUBLE_EQ(c.table.cGuarTax->GetValue(0), 2600);
    EXPECT_DOUBLE_EQ(c.table.cNetGuarIncome->GetValue(0), 7400);
    EXPECT_EQ(c.table.cNetSecBorrIncome->GetValue(0), 30000 - 123);
}

TEST(AlgoPORIncome, BandsAndRatesOutsideTheTablesEndTheRunWithTheLoan) {
    const struct {
        const char* what;
        const char* income;
        const char* text;
    } cases[] = {{"band 0", "10000", "ASSUMPTION,lstIncomeTaxClass,Loan: 0"},
                 {"short rates", "40000", "ASSUMPTION,aTaxTable,Loan: 0"},
                 {"short cumulative", "40000", "ASSUMPTION,aTaxTableCumul,Loan: 0"},
                 {"no spectrum", "40000", "ASSUMPTION,lstIncomeTaxClass,Loan: 0"}};
    for (const auto& k : cases) {
        Chunk c;
        const std::string what = k.what;
        if (what == "no spectrum") {
            // The tables are long enough for band 2, so only the absent spectrum can cause the
            // error.
            c.set.aTaxTable = c.set.aTaxTableCumul = {0, 0, 0};
        } else {
            SetUpTax(c);
            // Band 0 would be position -1 among the bounds, which CalcIncomeTax rejects before it
            // reads either table.
            if (what == "band 0") c.Spectrum("lstIncomeTaxClass", {{0, 0}, {20000.7, 2}});
            // An income of 40000 is in band 2, one past the end of a table with two entries. The
            // other table stays complete, so the message names the short one.
            if (what == "short rates") c.set.aTaxTable = {0, 0.15};
            if (what == "short cumulative") c.set.aTaxTableCumul = {0, 0};
        }
        c.Cell(c.table.borrPrimaryGrossIncome, k.income);
        try {
            c.algo.CalcIncomeTax(0);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error: " << what;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), k.text) << what;
        }
    }
}

TEST(AlgoPORIncome, DebtToIncomeOnThePrimaryNetIncomeWithDefaultAndCap) {
    const struct {
        const char* gross;
        const char* secondary;
        const char* tapeNet;
        double totalMDI;
        // The reported ratio is written before the default and the cap apply, so the two differ
        // when either takes effect: 3000 / (24000 / 12) = 1.5 is reported, while 1.0 is kept.
        double dti, reported;
        // Taken from the ratio after default and cap, so the default 0.35 gives class 1.
        int dtiClass;
    } cases[] = {
        // The fixture: 40000 gross, 11400 tax.
        {"40000", "0", "", 554.42920903322, 554.42920903322 / (28600.0 / 12), 554.42920903322 / (28600.0 / 12), 1},
        // The tape's net income replaces the derived one.
        {"40000", "0", "24000", 600, 0.3, 0.3, 1},
        {"40000", "0", "0", 600, 600 / (28600.0 / 12), 600 / (28600.0 / 12), 1},
        // The secondary borrower does not count.
        {"0", "50000", "", 600, 0.35, 0, 1},
        // Capped at aMaxDTI; the reported ratio is not.
        {"", "0", "24000", 3000, 1.0, 1.5, 2},
        {"40000", "0", "", 0, 0.35, 0, 1},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpTax(c);
        SetUpDTI(c);
        // Has to follow SetUpTax, which clears this cell.
        c.Cell(c.table.borrPrimaryGrossIncome, k.gross);
        c.Cell(c.table.borrSecondaryGrossIncome, k.secondary);
        c.Cell(c.table.borrPrimaryNetIncome, k.tapeNet);
        c.table.cTotalMDIBorr->SetNumber(0, k.totalMDI);
        RunIncome(c);
        const std::string label = std::string(k.gross) + "/" + k.tapeNet + "/" + std::to_string(k.totalMDI);
        EXPECT_NEAR(c.table.cDTIBorr->GetValue(0), k.dti, 1e-13) << label;
        EXPECT_NEAR(c.table.cRptDTIBorrOnly->GetValue(0), k.reported, 1e-13) << label;
        EXPECT_EQ(c.table.cDTIClass->GetValue(0), k.dtiClass) << label;
    }
}

TEST(AlgoPORIncome, TheClassIsTheBandIdCutToAWholeNumber) {
    Chunk c;
    SetUpTax(c);
    SetUpDTI(c);
    // IDs with fractions tell cutting from rounding: 1.9 would round to 2 but is cut to 1.
    c.set.SetSpectrum(config_test::Fragment(c.parser
                          .ParseMemory("<?xml version=\"1.0\"?><Spectrum><Code>lstDTIClass</Code><Items>"
                                       "<Item><Name>a</Name><ID>1.9</ID><MinInclusive>0</MinInclusive></Item>"
                                       "<Item><Name>b</Name><ID>2.5</ID><MinInclusive>0.4</MinInclusive></Item>"
                                       "</Items></Spectrum>",
                                       "s")
                          ->getDocumentElement()));
    c.Cell(c.table.borrPrimaryNetIncome, "24000");
    c.table.cTotalMDIBorr->SetNumber(0, 600);
    RunIncome(c);
    EXPECT_EQ(c.table.cDTIClass->GetValue(0), 1.0);
    // 600 / 2000 = 0.3 lies in the first band, 900 / 2000 = 0.45 in the second, whose ID 2.5 is
    // cut to 2.
    c.table.cTotalMDIBorr->SetNumber(0, 900);
    RunIncome(c);
    EXPECT_EQ(c.table.cDTIClass->GetValue(0), 2.0);
}

TEST(AlgoPORIncome, ABorrowerWithTwoPropertiesHasTwoGroupsButOneDebtToIncomeGroup) {
    // Two loans of 150000 over 360 months at 2 %, on properties P1 and P2.
    Chunk c(2);
    SetUpTax(c);
    SetUpDTI(c);
    // With the margin of 1.5 % this gives the 2 % a year at which both instalments are computed.
    c.set.aEURIBOR = 0.005;
    c.set.aAdjFactorForBalCurr = 1.0;
    c.set.aRegionsToJRegions = {0, 1};
    for (int row = 0; row < 2; ++row) {
        DataContainerPOR& t = c.table;
        c.Cell(t.loanID, "L" + std::to_string(row), row);
        c.Cell(t.borrowerID, "B1", row);
        c.Cell(t.propertyID, row == 0 ? "P1" : "P2", row);
        c.Cell(t.loanTermOrig, "360", row);
        c.Cell(t.loanBalOrig, "150000", row);
        c.Cell(t.loanBalCurr, "140000", row);
        c.Cell(t.loanBalOrigAdj, "", row);
        c.Cell(t.loanBalCurrAdj, "", row);
        c.Cell(t.loanIRType, "FLOATING", row);
        c.Cell(t.loanIRMargin, "0.015", row);
        c.Cell(t.propRegion2, "1", row);
        c.Cell(t.borrPrimaryGrossIncome, "40000", row);
    }
    EXPECT_NE(c.algo.GetBorrowerGroupKey(0), c.algo.GetBorrowerGroupKey(1));
    EXPECT_NE(c.algo.GetPropertyGroupKey(0), c.algo.GetPropertyGroupKey(1));
    // The property separates the first two keys but not this one, so the instalments of both loans
    // count against one income.
    EXPECT_EQ(c.algo.GetDTIGroupKey(0), c.algo.GetDTIGroupKey(1));
    for (int row = 0; row < 2; ++row) {
        c.algo.CalcLoanPre(row);
        c.algo.CalcLoanTerm(row);
        // Each loan forms a balance group of its own, in line with the differing borrower group
        // keys.
        c.algo.CalcGroupTotalBalBorr({row});
    }
    // Needs the instalments of both loans, so it follows the loop above, and precedes RunIncome,
    // which divides by the income what it leaves in cTotalMDIBorr.
    c.algo.CalcGroupTotalMDIBorr({0, 1});
    for (int row = 0; row < 2; ++row) RunIncome(c, row);
    for (int row = 0; row < 2; ++row) {
        // Balances per property, instalments per borrower.
        EXPECT_EQ(c.table.cTotalBalOrigBorr->GetValue(row), 150000);
        EXPECT_NEAR(c.table.cTotalMDIBorr->GetValue(row), 2 * 554.42920903322, 1e-9);
        EXPECT_NEAR(c.table.cDTIBorr->GetValue(row), 2 * 554.42920903322 / (28600.0 / 12), 1e-13);
        // Both instalments give about 0.465, class 2. One alone would give about 0.233, class 1.
        EXPECT_EQ(c.table.cDTIClass->GetValue(row), 2);
    }
}

}  // namespace
