// The Belgian debt-to-income class and foreclosure-frequency hits, one step
// at a time on prepared columns.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "models/bel/testing/bel_test_support.h"

namespace {

using beltest::Chunk;

TEST(AlgoBELFoF, DebtToIncomeClassUsesTheOwnRatioFromTheIncomeFloorOnThenTheCap) {
    struct Case {
        const char* name;
        const char* dti;  // "" marks the ratio missing
        double income, expected;
        int dtiClass;
    } cases[] = {
        {"the fixture borrower", "0.216", 50000, 0.216, 1},
        {"income exactly at the floor", "0.32", 10000, 0.32, 2},
        {"income just below the floor", "0.18", 9999.99, 0.25, 1},
        {"no ratio", "0", 50000, 0.25, 1},
        {"ratio missing", "", 50000, 0.25, 1},
        {"ratio above the cap", "0.9", 50000, 0.6, 3},
    };
    for (const Case& k : cases) {
        Chunk c;
        c.set.aBorrIncomeMinLimit = 10000;
        c.set.aDefaultDTI = 0.25;
        c.set.aMaxDTI = 0.6;
        c.Spectrum("lstDTIClass", {{0, 1}, {0.3, 2}, {0.5, 3}});
        c.table.cDTIBorr->SetText(k.dti, 0);
        c.table.cNetPriBorrIncome->SetNumber(0, k.income);
        c.algo.CalcDTIClass(0);
        EXPECT_DOUBLE_EQ(c.table.cDTIBorr->GetValue(0), k.expected) << k.name;
        EXPECT_EQ(c.table.cDTIClass->GetValue(0), k.dtiClass) << k.name;
    }
    // Below the floor the default stands whatever the ratio, and the cap
    // applies to the default too.
    Chunk capped;
    capped.set.aBorrIncomeMinLimit = 10000;
    capped.set.aDefaultDTI = 0.8;
    capped.set.aMaxDTI = 0.6;
    capped.Spectrum("lstDTIClass", {{0, 1}, {0.3, 2}, {0.5, 3}});
    capped.table.cDTIBorr->SetNumber(0, 0.1);
    capped.table.cNetPriBorrIncome->SetNumber(0, 5000);
    capped.algo.CalcDTIClass(0);
    EXPECT_EQ(capped.table.cDTIBorr->GetValue(0), 0.6);

    Chunk unset;
    unset.table.cDTIBorr->SetNumber(0, 0.2);
    unset.table.cNetPriBorrIncome->SetNumber(0, 50000);
    try {
        unset.algo.CalcDTIClass(0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,lstDTIClass,Loan: 0");
    }
}

TEST(AlgoBELFoF, ABorrowerWithPriorChargesCarriesTheSecurityHitSquared) {
    for (auto [priorCharges, hit] : {std::pair{10000.0, 1.2}, std::pair{0.0, 1.0}}) {
        Chunk c;
        c.set.aSecondChargeLoanBELHit = 1.2;
        c.table.cTotalPriorChargeAmtBorr->SetNumber(0, priorCharges);
        c.table.cUnderwriterHit->SetNumber(0, 1.1);
        c.algo.CalcSecurityTypeHit(0);
        EXPECT_EQ(c.table.cSecurityTypeHit->GetValue(0), hit) << priorCharges;
        // The default product holds the hit once, the Belgian product again:
        // 1.1 x 1.2 x 1.2 = 1.584 in the fixture.
        c.algo.CalcFoFHitTotal(0);
        EXPECT_DOUBLE_EQ(c.table.cFoFHitTotal->GetValue(0), 1.1 * hit * hit) << priorCharges;
    }
}

TEST(AlgoBELFoF, BelgianHitsMultiplyIntoTheHitTotal) {
    struct Case {
        const char* name;
        const char* other1;
        const char* other2;
        const char* amortFlag;
        bool nonAmort;
        double bkr, substitution, total, nonAmortHit;
    } cases[] = {
        {"no flags", "N", "N", "N", false, 1.0, 1.0, 2.0, 1.0},
        {"both other hits", "Y", "Y", "N", false, 1.0, 1.0, 2.0 * 1.2 * 1.5, 1.0},
        // The value stays in its column: the default product was taken before.
        {"non-amortising, switch off", "N", "N", "Y", false, 1.0, 1.0, 2.0, 0.0},
        {"non-amortising, switch on", "N", "N", "Y", true, 1.0, 1.0, 2.0, 1.0},
        // Supplied by an override file: no Belgian step writes them.
        {"supplied credit-bureau and substitution hits", "N", "N", "N", false, 1.05, 1.1, 2.0 * 1.05 * 1.1, 1.0},
    };
    for (const Case& k : cases) {
        Chunk c;
        c.set.aScenario = 1;
        c.set.aOther1Hit = {0, 1.2};
        c.set.aOther2Hit = {0, 1.5};
        c.set.aNonAmortBool = k.nonAmort;
        c.Cell(c.table.loanOther1, k.other1);
        c.Cell(c.table.loanOther2, k.other2);
        c.Cell(c.table.loanAmortFlag, k.amortFlag);
        c.table.cBorrBKRHit->SetNumber(0, k.bkr);
        c.table.cSustitutionHit->SetNumber(0, k.substitution);
        c.table.cFoFHitTotal->SetNumber(0, 2.0);
        c.algo.CalcCountryFoFHits(0);
        EXPECT_DOUBLE_EQ(c.table.cFoFHitTotal->GetValue(0), k.total) << k.name;
        EXPECT_EQ(c.table.cNonAmortHit->GetValue(0), k.nonAmortHit) << k.name;
    }

    // The base step rejects a total that a supplied hit brings to 0.
    Chunk zero;
    zero.table.cSustitutionHit->SetNumber(0, 0.0);
    try {
        zero.algo.CalcFoFHitTotal(0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "CALC,cFoFHitTotal<=0,Loan: 0: the hit product is 0, the model's own hits of 0 or less or no "
                     "number: cSustitutionHit 0 (the configuration leaves out aSecondChargeLoanBELHit, whose "
                     "absence makes a hit 0)");
    }

    Chunk outside;
    outside.set.aScenario = 2;
    outside.set.aOther1Hit = {0, 1.2};
    outside.Cell(outside.table.loanOther1, "Y");
    try {
        outside.algo.CalcCountryFoFHits(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aOther1Hit,Loan: 0");
    }
}

TEST(AlgoBELFoF, TheBaseNamedForeignBorrowerHitOfTheTableIsNotInTheProduct) {
    // A value given under the name reaches the Belgian column; the default
    // product multiplies the base column of the name, which stays 1.0.
    Chunk c;
    c.table.GetCalculatedField("cForeignBorrowerHit")->StoreNumber(0, 1.3);
    c.algo.CalcFoFHitTotal(0);
    EXPECT_EQ(c.table.DataContainerBEL::cForeignBorrowerHit->GetValue(0), 1.3);
    EXPECT_EQ(c.table.DataContainer::cForeignBorrowerHit->GetValue(0), 1.0);
    EXPECT_EQ(c.table.cFoFHitTotal->GetValue(0), 1.0);
}

TEST(AlgoBELFoF, CurrencyLoanToValueAndInstalmentStepsKeepWhatTheyFind) {
    Chunk c;
    c.Spectrum("lstOLTVClass", {{0, 1}, {0.8, 2}});
    c.table.cFXHit->SetNumber(0, 1.3);
    c.algo.CalcFXHit(0);
    EXPECT_EQ(c.table.cFXHit->GetValue(0), 1.3);

    // The supplied "cOLTV" stands and gives the band.
    c.table.cOLTV->SetNumber(0, 0.85);
    c.table.cCLTV->SetNumber(0, 0.5);
    c.Cell(c.table.propValueLatest, "100000");
    c.Cell(c.table.loanBalOrig, "200000");
    c.algo.CalcLTVBand(0);
    EXPECT_EQ(c.table.cOLTV->GetValue(0), 0.85);
    EXPECT_EQ(c.table.cCLTV->GetValue(0), 0.5);
    EXPECT_EQ(c.table.cOLTVBand->GetValue(0), 2);

    // The tape's instalment over the payment frequency; no annuity without it.
    c.set.aDateRun = Date("2020-01-01");
    c.Cell(c.table.loanPayInstallment, "2700");
    c.Cell(c.table.loanPayFreq, "3");
    c.Cell(c.table.loanTermOrig, "360");
    c.table.cEffectiveLoanIR->SetNumber(0, 0.03);
    c.table.cTotalBalOrigLoan->SetNumber(0, 200000);
    c.algo.CalcLoanTerm(0);
    EXPECT_EQ(c.table.cMDI->GetValue(0), 900);
    c.table.cMDI->SetNumber(0, 0);
    c.Cell(c.table.loanPayFreq, "0");
    c.algo.CalcLoanTerm(0);
    EXPECT_EQ(c.table.cMDI->GetValue(0), 0);
}

}  // namespace
