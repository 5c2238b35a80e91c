/*
 * Runs the shared steps on loan row 0 and compares the columns they write, or the text of the
 * exception, with figures worked by hand. Each case builds a fresh chunk, sets its assumptions and
 * cells, calls one step through the base interface and reads the result, so no case sees another's
 * values. The chunk type has to offer a loan table, an assumption set, an algorithm and the
 * helpers Cell, Spectrum and StartScenario.
 */
#pragma once
// The cases of the four foreclosure-frequency steps the Dutch and the Belgian
// models share (debt-to-income, construction deposit, good performance,
// servicer credit, models/common/benelux_steps.h), as a typed test over a
// model's test chunk: each model runs them through its own algorithm, so both
// give the same figures. A model's test file instantiates them:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(Dutch, BeneluxSteps, nedtest::Chunk);

#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/testing/loan_table_test_support.h"
#include "results/algo_country_base_super.h"

namespace benelux_steps_cases {

template <class Chunk>
class BeneluxSteps : public ::testing::Test {};
TYPED_TEST_SUITE_P(BeneluxSteps);

// The step as the run driver reaches it: through the algorithm interface.
template <class Chunk>
AlgoCountryBaseSuper& Algorithm(Chunk& c) {
    return c.algo;
}

// A negative or missing primary income counts as zero and is also written back as zero, which
// primaryAfter checks. The ratio is cTotalMDIBorr over a twelfth of the income: the fixture
// borrower gives 900 / (50000 / 12) = 0.216. With no income at all the expected ratio is 0, not a
// division by zero.
TYPED_TEST_P(BeneluxSteps, DebtToIncomeCountsMissingOrNegativeIncomesAsZero) {
    struct Case {
        const char* name;
        const char* primary;  // "" marks the income missing
        double secondary, mdi, dti, primaryAfter;
    } cases[] = {
        {"negative primary", "-500", 3000, 600, 2.4, 0},  // 600 / (3000 / 12)
        {"the fixture borrower", "50000", 0, 900, 0.216, 50000},
        {"missing primary", "", 12000, 300, 0.3, 0},
        {"no income", "0", 0, 600, 0, 0},
    };
    for (const Case& k : cases) {
        TypeParam c;
        c.table.cNetPriBorrIncome->SetText(k.primary, 0);
        c.table.cNetSecBorrIncome->SetNumber(0, k.secondary);
        c.table.cTotalMDIBorr->SetNumber(0, k.mdi);
        Algorithm(c).CalcDTIBorr(0);
        EXPECT_DOUBLE_EQ(c.table.cDTIBorr->GetValue(0), k.dti) << k.name;
        EXPECT_EQ(c.table.cNetPriBorrIncome->GetValue(0), k.primaryAfter) << k.name;
    }
    // A borrower's DTI on the tape is not read.
    TypeParam tape;
    loantabletest::Define(tape.table, 0, "borrDTI");
    // The step has to give 300 / (12000 / 12) = 0.3 and not this 0.5.
    tape.Cell(tape.table.borrDTI, "0.5");
    tape.table.cNetPriBorrIncome->SetNumber(0, 12000);
    tape.table.cTotalMDIBorr->SetNumber(0, 300);
    Algorithm(tape).CalcDTIBorr(0);
    EXPECT_DOUBLE_EQ(tape.table.cDTIBorr->GetValue(0), 0.3);
}

// The comparison is strict: a deposit of exactly 50000 keeps 1.0, while 60000 takes the hit.
// Scenario 1 reads entry 1 of the vector, so entry 0 is a filler.
TYPED_TEST_P(BeneluxSteps, ConstructionDepositHitAboveTheAssumptionOnly) {
    for (auto [deposit, hit] : {std::pair{60000.0, 1.3}, std::pair{50000.0, 1.0}}) {
        TypeParam c;
        c.set.aScenario = 1;
        c.set.aConstructionDepositAssumption = 50000;
        c.set.aConstructionDepositHit = {0, 1.3};
        c.table.cTotalConstructionDepositBorr->SetNumber(0, deposit);
        Algorithm(c).CalcConstructionDepositHit(0);
        EXPECT_EQ(c.table.cConstructionDepositHit->GetValue(0), hit) << deposit;
    }
    TypeParam outside;
    // Scenario 2 lies past the end of the two-entry vector, so the read throws, and the text names
    // the assumption and the loan row.
    outside.set.aScenario = 2;
    outside.set.aConstructionDepositHit = {0, 1.3};
    outside.table.cTotalConstructionDepositBorr->SetNumber(0, 1);
    try {
        Algorithm(outside).CalcConstructionDepositHit(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aConstructionDepositHit,Loan: 0");
    }
}

// The first case earns the adjustment and each later one changes a single input. A missing arrears
// amount denies the adjustment, the mortgage type is compared case-sensitively, and the reset date
// has to lie before the run date: 2019-12-31 qualifies, 2020-01-01 does not.
TYPED_TEST_P(BeneluxSteps, GoodPerformanceAdjustmentForSeasonedLoansWithoutArrears) {
    struct Case {
        const char* name;
        bool use;
        const char* worstArrears;
        const char* type;
        const char* flexible;
        const char* reset;
        double expected;
    } cases[] = {
        {"eligible", true, "0", "Annuity", "N", "2019-12-31", 0.9},
        {"switched off", false, "0", "Annuity", "N", "2019-12-31", 1.0},
        {"recent arrears", true, "100", "Annuity", "N", "2019-12-31", 1.0},
        {"arrears unknown", true, "", "Annuity", "N", "2019-12-31", 1.0},
        {"interest only", true, "0", "Interest Only", "N", "2019-12-31", 1.0},
        {"lower-case words are another type", true, "0", "interest only", "N", "2019-12-31", 0.9},
        {"flexible", true, "0", "Annuity", "Y", "2019-12-31", 1.0},
        {"reset on the run date", true, "0", "Annuity", "N", "2020-01-01", 1.0},
    };
    for (const Case& k : cases) {
        TypeParam c;
        c.set.aDateRun = Date("2020-01-01");
        c.set.aGoodPerformanceAdjUse = k.use;
        c.set.aGoodPerformanceAdj = {0, 1.0, 0.9};
        // A seasoning of 60 months falls in the band from 36, whose ID 2 selects the entry 0.9;
        // the band below it selects entry 1, which is 1.0.
        c.Spectrum("lstSeasoningGoodPerf", {{0, 1}, {36, 2}});
        c.Cell(c.table.loanWorstArrearsLast5yAmt, k.worstArrears);
        c.Cell(c.table.loanMortgageType, k.type);
        c.Cell(c.table.loanIsFlexible, k.flexible);
        c.Cell(c.table.loanInterestResetDate, k.reset);
        c.table.cRptSeasoning->SetNumber(0, 60);
        c.StartScenario(1);
        Algorithm(c).CalcGoodPerformanceAdj(0);
        EXPECT_EQ(c.table.cGoodPerformanceAdj->GetValue(0), k.expected) << k.name;
    }
}

TYPED_TEST_P(BeneluxSteps, ServicerCreditIsTheMeanOfBothServicersCredits) {
    struct Case {
        const char* name;
        const char* primary;
        const char* special;
        double credit;
    } cases[] = {
        {"both missing: the two ratings if missing", "", "", (1.0 + 0.95) * 0.5},
        {"both given", "1", "1", (0.8 + 0.9) * 0.5},
        {"primary missing", "", "1", (0.8 + 0.95) * 0.5},
    };
    // A servicer code picks a rating, then rating and scenario pick a credit. Primary code 1 has
    // rating 1 and credit 0.9; special code 1 has rating 2 and credit 0.8, so both given average
    // 0.85. A missing code takes the rating set for that case: primary rating 2 gives 0.95 and
    // special rating 1 gives 1.0, averaging 0.975.
    const auto setUp = [](TypeParam& c) {
        c.set.aScenario = 1;
        c.set.aPrimServicerRatingIfMissing = 2;
        c.set.aSpecServicerRatingIfMissing = 1;
        c.set.aPrimaryServicerRating = {0, 1};
        c.set.aSpecialServicerRating = {0, 2};
        c.set.aPrimaryServicerCredit = {{0, 0}, {0, 0.9}, {0, 0.95}};
        c.set.aSpecialServicerCredit = {{0, 0}, {0, 1.0}, {0, 0.8}};
    };
    for (const Case& k : cases) {
        TypeParam c;
        setUp(c);
        c.Cell(c.table.loanPrimaryServicer, k.primary);
        c.Cell(c.table.loanSpecialServicer, k.special);
        Algorithm(c).CalcServicerCredit(0);
        EXPECT_DOUBLE_EQ(c.table.cServicerCredit->GetValue(0), k.credit) << k.name;
    }
    // A servicer code outside its rating table names that table, so that a
    // rating table the configuration left out is told; a read outside the
    // credit tables keeps their shared text.
    struct Outside {
        const char* primary;
        const char* special;
        int scenario;
        const char* text;
    } outside[] = {
        {"2", "1", 1, "ASSUMPTION,aPrimaryServicerRating,Loan: 0"},
        {"1", "2", 1, "ASSUMPTION,aSpecialServicerRating,Loan: 0"},
        {"1", "1", 2, "ASSUMPTION,aServicerRating or aPrimaryServicerCredit or aSpecialServicerCredit,Loan: 0"},
    };
    for (const Outside& k : outside) {
        TypeParam c;
        setUp(c);
        // Scenario 2 runs past the two-entry rows of the credit tables, just as code 2 runs past
        // the two-entry rating tables.
        c.set.aScenario = k.scenario;
        c.Cell(c.table.loanPrimaryServicer, k.primary);
        c.Cell(c.table.loanSpecialServicer, k.special);
        try {
            Algorithm(c).CalcServicerCredit(0);
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << "no failure for " << k.text;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), k.text);
        }
    }
}

// googletest wants each test above listed here by name, so a new one has to be added.
REGISTER_TYPED_TEST_SUITE_P(BeneluxSteps, DebtToIncomeCountsMissingOrNegativeIncomesAsZero,
                            ConstructionDepositHitAboveTheAssumptionOnly,
                            GoodPerformanceAdjustmentForSeasonedLoansWithoutArrears,
                            ServicerCreditIsTheMeanOfBothServicersCredits);

}  // namespace benelux_steps_cases
