/*
 * Runs single steps of the Italian algorithm on one loan row and compares the factor a step leaves
 * in its output column with a value known beforehand. A case builds its own Chunk, puts
 * assumptions in c.set and loan inputs in c.table, calls the step and reads the result back from
 * the same c.table, so nothing carries over between cases. Position 0 of the lookup tables is
 * padding, because the codes and the scenario used here start at 1. Lookups that run past a table
 * are checked through the text of the std::out_of_range they raise.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/matrix.h"
#include "models/ita/testing/ita_test_support.h"

namespace {

using itatest::Chunk;

// Scenario 2 of two.
constexpr int kScenario = 2;

// Turns a step's std::out_of_range into its text so that a test can compare the whole message.
// Another exception type is not caught here and fails the test through the framework.
std::string FailureOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    // A step that completes gives a text that no expected message equals, so the comparison fails
    // and prints the reason.
    return "no failure";
}

TEST(AlgoITAFoF, PaymentMethodAndFractionatedLoans) {
    for (const char* fractionated : {"Y", "N"}) {
        Chunk c;
        c.set.aScenario = kScenario;
        c.set.aFractionalLoanHit = {0, 1.1, 1.2};
        c.set.aPaymethodHit = {0, 1.0, 1.3, 1.5};  // by payment method, not by scenario
        c.Cell(c.table.loanFractionated, fractionated);
        // Code 3 selects 1.5 where scenario 2 would select 1.3, so the expected 1.5 can come only
        // from the payment method.
        c.Cell(c.table.loanPayMethod, "3");
        c.algo.CalcPaymethodHit(0);
        // This hit does go by scenario: "Y" takes position 2, which is 1.2, and "N" leaves the
        // neutral 1.0.
        EXPECT_EQ(c.table.cFractionalLoanHit->GetValue(0), fractionated[0] == 'Y' ? 1.2 : 1.0);
        EXPECT_EQ(c.table.cPaymethodHit->GetValue(0), 1.5);
        EXPECT_EQ(c.table.cPropValuerHit->GetValue(0), 1.0);  // the base's second hit is not Italian
    }
}

TEST(AlgoITAFoF, SeasoningHitStaysAtItsDefaultAndAggressiveLendingGoesByUnderwritingSource) {
    Chunk c;
    c.set.aScenario = kScenario;
    c.set.aAggressiveLendingHit = {0, 1.0, 1.25};
    c.Cell(c.table.loanUWSource, "2");
    c.algo.CalcSeasoningHit(0);
    c.algo.CalcAggressiveLendingHit(0);
    EXPECT_EQ(c.table.cSeasoningHit->GetValue(0), 1.0);
    EXPECT_EQ(c.table.cAggressiveLendingHit->GetValue(0), 1.25);
}

TEST(AlgoITAFoF, ForeignAndItalianBorrowers) {
    const struct {
        const char* nationality;
        double hit;
    } cases[] = {{"ITA", 1.0}, {"FRA", 1.4}, {"", 1.4}};
    // A blank nationality counts as foreign: it takes 1.4 from position 2 just as "FRA" does, and
    // "ITA" alone stays at 1.0.
    for (const auto& k : cases) {
        Chunk c;
        c.set.aScenario = kScenario;
        c.set.aForeignBorrowerHit = {0, 1.2, 1.4};
        c.Cell(c.table.borrNationality, k.nationality);
        c.algo.CalcForeignBorrowerHit(0);
        EXPECT_EQ(c.table.cForeignBorrowerHit->GetValue(0), k.hit) << k.nationality;
    }
}

// The row read is the table's years less the full years since origination, the latter held to 9:
// 10 - 4 = 6, 10 - 9 = 1, 10 - 0 = 10. In these cases the table applies with the switch on, an
// amortising mortgage type and worst arrears of 0 or -5; arrears of 100 or a blank give 1.0.
TEST(AlgoITAFoF, GoodPerformanceReadsTheSeasoningTableFromTheLongestSeasoningDown) {
    const struct {
        bool use;
        const char* mortgageType;
        const char* worstArrears;
        const char* originated;
        double adjustment;
    } cases[] = {
        // Ten years of table, run 2020: 2015 gives four full years, row 6.
        {true, "Italian Amortisation", "0", "2015-07-01", 6},
        {true, "French Amortisation", "-5", "2015-07-01", 6},
        {true, "Italian Amortisation", "0", "2000-01-01", 1},  // at most 9 years: row 1
        {true, "Italian Amortisation", "0", "2020-01-01", 10},  // no full year: row 10
        {true, "IO", "0", "2015-07-01", 1.0},
        {true, "Bullet", "0", "2015-07-01", 1.0},
        {true, "Italian Amortisation", "100", "2015-07-01", 1.0},
        {true, "Italian Amortisation", "", "2015-07-01", 1.0},
        {false, "Italian Amortisation", "0", "2015-07-01", 1.0},
    };
    for (const auto& k : cases) {
        Chunk c;
        c.set.aGoodPerformanceAdjUse = k.use;
        c.set.aSeasoningTotalYears = 10;
        c.set.aDateRun = Date("2020-03-31");
        // Row r, DTI class 2 holds r.
        c.set.aSeasoningHit = MakeMatrix2D(11, 3);
        // With the row number stored as the value, the result itself tells which row was read. Ten
        // years need 11 rows because row 0 is not used.
        for (int r = 1; r <= 10; ++r) c.set.aSeasoningHit[r][2] = r;
        // The class has to be cut to 2: rounding 2.7 would give 3, past the last of the columns 0
        // to 2.
        c.table.cDTIClass->SetNumber(0, 2.7);
        c.Cell(c.table.loanMortgageType, k.mortgageType);
        c.Cell(c.table.loanWorstArrearsLast5yAmt, k.worstArrears);
        c.Cell(c.table.loanDateOrig, k.originated);
        c.algo.CalcGoodPerformanceAdj(0);
        EXPECT_EQ(c.table.cGoodPerformanceAdj->GetValue(0), k.adjustment)
            << k.mortgageType << " " << k.worstArrears << " " << k.originated;
    }
}

// Every Italian hit table holds, at row 1 of scenario 2, the factor named.
void SetUpHits(Chunk& c) {
    // Call this before a test sets its own cells, since it writes the list codes and blanks the
    // pre-amortising date. The factors all differ, so two tables taken for each other change a
    // result.
    AssumptionsITA& a = c.set;
    a.aScenario = kScenario;
    // Rows go by list code and columns by scenario. The table ends at row 1, so code 1 is the
    // highest it can serve.
    auto table = [](double hit) {
        Matrix2D t = MakeMatrix2D(2, 3);
        t[1][kScenario] = hit;
        return t;
    };
    a.aAmortisationMethodHit = table(1.1);
    a.aProductTypeHit = table(1.2);
    a.aRegionConcentrationPDHit = table(1.3);
    a.aProvinceConcentrationPDHit = table(1.4);
    a.aDefaultableBorrowerHit = {0, 0, 1.5};
    a.aPublicEntityHit = {0, 0, 1.6};
    a.aOriginationPriorGroupHit = {0, 0, 1.7};
    a.aPreAmortisationHit = {0, 0, 1.8};
    a.aEmployeeLoanHit = {0, 0, 1.9};
    a.aOther1Hit = {0, 0, 2.1};
    a.aOther2Hit = {0, 0, 2.2};
    a.aOther3Hit = {0, 0, 2.3};
    a.aOther4Hit = {0, 0, 2.4};
    a.aOther5Hit = {0, 0, 2.5};
    a.aOTMHit = {0, 0, 2.6};
    // The limit is in years while cOTM holds months: 360 / 12 = 30 does not exceed it, 372 / 12 =
    // 31 does.
    a.aOTMHitMinPeriod = 30;
    c.Cell(c.table.loanPreAmortizingEndDate, "");
    for (DataFieldBase* list : {c.table.loanAmortisationMethod, c.table.loanProductType, c.table.borrRegion2,
                                c.table.borrRegion1})
        c.Cell(list, "1");
    // A start of 0.5 instead of 1 shows whether the step multiplies into the total or overwrites
    // it.
    c.table.cFoFHitTotal->SetNumber(0, 0.5);  // the product of the common hits
}

TEST(AlgoITAFoF, TheItalianHitsMultiplyOntoTheCommonProductOnlyWhereTheirConditionHolds) {
    {
        Chunk c;
        SetUpHits(c);
        c.table.cOTM->SetNumber(0, 360);  // 30 years is not above 30
        c.algo.CalcCountryFoFHits(0);
        const DataContainerITA& t = c.table;
        EXPECT_EQ(t.cAmortisationMethodHit->GetValue(0), 1.1);
        EXPECT_EQ(t.cProductTypeHit->GetValue(0), 1.2);
        EXPECT_EQ(t.cRegionConcentrationPDHit->GetValue(0), 1.3);
        EXPECT_EQ(t.cProvinceConcentrationPDHit->GetValue(0), 1.4);
        // SetUpHits loaded a factor for the flagged hits, such as 1.5 for the defaultable
        // borrower, so their 1.0 comes from the unmet condition and not from an absent table.
        for (const DataFieldDecimal* kept : {t.cDefaultableBorrowerHit, t.cPublicEntityHit, t.cOriginationPriorGroupHit,
                                             t.cPreAmortizingHit, t.cEmployeeLoanHit, t.cOther1Hit, t.cOther5Hit,
                                             t.cOTMHit, t.cCreditScoreFromLenderHit, t.cCreditScoreBasedCRIFHit})
            EXPECT_EQ(kept->GetValue(0), 1.0) << kept->GetName();
        EXPECT_DOUBLE_EQ(t.cFoFHitTotal->GetValue(0), 0.5 * 1.1 * 1.2 * 1.3 * 1.4);
    }
    {
        Chunk c;
        SetUpHits(c);
        c.table.cOTM->SetNumber(0, 372);
        for (DataFieldBase* flag : {c.table.borrFlagDefaultable, c.table.loanFlagPublicEntity,
                                    c.table.loanFlagOriginationPriorGroup, c.table.loanEmployeeLoan, c.table.loanOther1,
                                    c.table.loanOther2, c.table.loanOther3, c.table.loanOther4, c.table.loanOther5})
            c.Cell(flag, "Y");
        c.Cell(c.table.loanPreAmortizingEndDate, "2019-01-01");
        c.algo.CalcCountryFoFHits(0);
        const DataContainerITA& t = c.table;
        EXPECT_EQ(t.cDefaultableBorrowerHit->GetValue(0), 1.5);
        EXPECT_EQ(t.cPublicEntityHit->GetValue(0), 1.6);
        EXPECT_EQ(t.cOriginationPriorGroupHit->GetValue(0), 1.7);
        EXPECT_EQ(t.cPreAmortizingHit->GetValue(0), 1.8);
        EXPECT_EQ(t.cEmployeeLoanHit->GetValue(0), 1.9);
        EXPECT_EQ(t.cOther3Hit->GetValue(0), 2.3);
        EXPECT_EQ(t.cOTMHit->GetValue(0), 2.6);
        // Left to right in the model's order.
        double expected = 0.5;
        // Rounding depends on the order of the factors and EXPECT_EQ below allows no tolerance, so
        // the list must follow the step's order; the two 1.0 entries do not change the product.
        for (double f : {1.1, 1.2, 1.3, 1.4, 1.0, 1.0, 1.9, 1.5, 1.6, 1.7, 1.8, 2.1, 2.2, 2.3, 2.4, 2.5, 2.6})
            expected *= f;
        EXPECT_EQ(t.cFoFHitTotal->GetValue(0), expected);
    }
}

TEST(AlgoITAFoF, AListValueOutsideAHitTableEndsTheRunWithTheTable) {
    Chunk c;
    SetUpHits(c);
    // Product code 2 needs row 2, but the table has only rows 0 and 1.
    c.Cell(c.table.loanProductType, "2");
    EXPECT_EQ(FailureOf([&] { c.algo.CalcCountryFoFHits(0); }), "ASSUMPTION,aProductTypeHit,Loan: 0");
}

TEST(AlgoITAFoF, AnUnemployedBorrowerDefaults) {
    for (const char* employment : {"UNEMPLOYED", "EMPLOYED"}) {
        Chunk c;
        c.Cell(c.table.borrEmplType, employment);
        // The earlier 0.2 is replaced by 1.0 for an unemployed borrower, not scaled, and is kept
        // for an employed one.
        c.table.cFoFAdjperLoan->SetNumber(0, 0.2);
        c.algo.AdjustFoFAdjperLoan(0);
        EXPECT_EQ(c.table.cFoFAdjperLoan->GetValue(0), employment[0] == 'U' ? 1.0 : 0.2) << employment;
    }
}

// The lookup has two stages: the servicer code gives a rating, and the rating gives the row of the
// credit table, read in the scenario's column. A blank servicer skips the first stage and uses
// rating 3, hence 0.85.
TEST(AlgoITAFoF, ServicerCreditByTheServicersRating) {
    const struct {
        const char* servicer;
        double credit;
    } cases[] = {{"1", 0.95}, {"2", 0.9}, {"", 0.85}};
    for (const auto& k : cases) {
        Chunk c;
        c.set.aScenario = kScenario;
        c.set.aServicerRating = {0, 1, 2};
        c.set.aServicerRatingIfMissing = 3;
        c.set.aPrimaryServicerCredit = {{0, 0, 0}, {0, 0, 0.95}, {0, 0, 0.9}, {0, 0, 0.85}};
        c.Cell(c.table.loanServicer, k.servicer);
        c.algo.CalcServicerCredit(0);
        EXPECT_EQ(c.table.cServicerCredit->GetValue(0), k.credit) << k.servicer;
    }
}

TEST(AlgoITAFoF, AServicerBeyondTheRatingTableEndsTheRunWithTheServicerText) {
    // The failing loan sits in the second of two rows, so the message must carry the row it was
    // called with and not a fixed 0.
    Chunk c(2);
    c.set.aScenario = kScenario;
    c.set.aServicerRating = {0, 1};
    c.set.aPrimaryServicerCredit = {{0, 0, 0}, {0, 0, 0.95}};
    c.Cell(c.table.loanServicer, "2", 1);
    EXPECT_EQ(FailureOf([&] { c.algo.CalcServicerCredit(1); }),
              "ASSUMPTION,aServicerRating or aPrimaryServicerCredit or aSpecialServicerCredit,Loan: 1");
}

}  // namespace
