// The scenario runs of the UKP family up to the foreclosure frequency: the
// worked loan's values, sustainable loan-to-value, debt and interest cover
// classes, the hit factors with the bankruptcy and judgement rules, terms
// with the interest-only extension, arrears and the frequency's limits.

#include <gtest/gtest.h>

#include <tuple>

#include "engine/algo_step_checks.h"
#include "engine/table_read_detail.h"
#include "families/ukp/testing/ukp_test_support.h"

namespace {

using ukptest::Chunk;
using ukptest::Deal;
using ukptest::Loan;
using ukptest::Passes;
using ukptest::Row;
using ukptest::With;

TEST(UkpFoF, TheWorkedLoanInTheAAAScenario) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk = Passes(deal, {Loan()}, {1});
    const DataContainerUKP& t = chunk.Table();
    // The full valuation of 150000 less 10 %, indexed 100 -> 110 in area 1.
    EXPECT_EQ(t.pPropertyValue->GetValue(0), 150000.0);
    EXPECT_DOUBLE_EQ(t.pAdjOrigPropValue_BP->GetValue(0), 135000.0);
    EXPECT_EQ(t.pOrigHPI_BP->GetValue(0), 100.0);
    EXPECT_DOUBLE_EQ(t.pLatestHPI_BP->GetValue(0), 110.0);
    EXPECT_DOUBLE_EQ(t.cPropValueIndexed_BP->GetValue(0), 148500.0);
    // Sustainable value: 148500 x (1 - .3); SLTV 90000 / 103950, class 3.
    EXPECT_DOUBLE_EQ(t.cSusPropValue_BP->GetValue(0), 103950.0);
    EXPECT_DOUBLE_EQ(t.cSusPropValue_B->GetValue(0), 103950.0);
    EXPECT_EQ(t.cSLTV_B->GetValue(0), 0.8658008658);
    EXPECT_EQ(t.cSLTVClass_B->GetValue(0), 3.0);
    // The annuity of 100000 at .035 / 12 over 299.99 months: 500.63 a
    // month against an income of 5000, class 1.
    EXPECT_NEAR(t.cDTI_B->GetValue(0), 0.10012643, 1e-8);
    EXPECT_EQ(t.cDTIClass_B->GetValue(0), 1.0);
    EXPECT_NEAR(t.cOLTV_B->GetValue(0), 100000.0 / 135000, 1e-10);
    EXPECT_EQ(t.cBaseFFClass_B->GetValue(0), 1.0);
    EXPECT_DOUBLE_EQ(t.cBaseFof_B->GetValue(0), 0.04);
    // Exposure .4: (1 - .4) x 5 + 6 x .4 = 5.4.
    EXPECT_DOUBLE_EQ(deal.assumptions.ScenarioMultiplierAdj_[1], 5.4);
    EXPECT_DOUBLE_EQ(t.cBaseFofSS_B->GetValue(0), 0.216);
    // Judgements 500 (class 2): 1.3; bankruptcy flags 2 and 2: entry 2 (1.0).
    EXPECT_EQ(t.cTotalCCJValue->GetValue(0), 500.0);
    EXPECT_EQ(t.cCCJClass->GetValue(0), 2.0);
    EXPECT_EQ(t.cCCJHit->GetValue(0), 1.3);
    EXPECT_EQ(t.cBankruptcyHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cCombinedBankruptcy->GetInt(0), 2);
    EXPECT_EQ(t.cAdverseCreditHit->GetValue(0), 1.3);
    EXPECT_EQ(t.cAdvCreditFlagReport->GetInt(0), 3);
    EXPECT_EQ(t.cFTBHit->GetValue(0), 1.1);
    // 300 months: the first term band (1.0).
    EXPECT_EQ(t.cOriginalLoanTermHit->GetValue(0), 1.0);
    // 1.05 x 1.1 x 1.1 x 1.05 x 1.1 x 1.3 (underwriter, occupancy,
    // certification, payment type, first-time buyer, judgements).
    EXPECT_NEAR(t.cFoFHitTotal->GetValue(0), 1.90765575, 1e-12);
    EXPECT_NEAR(t.cFoFAdjperLoan_B->GetValue(0), 0.412053642, 1e-12);
    EXPECT_NEAR(t.cLoanFF_B->GetValue(0), 0.412053642, 1e-12);
    EXPECT_EQ(t.cArrearsFF_B->GetValue(0), 0.0);
    // The borrower's first row; the property's first row.
    EXPECT_EQ(t.cOneRecordBorr->GetValue(0), 1.0);
    EXPECT_TRUE(t.cMinIDUniqueFlag_BP->GetBool(0));
    EXPECT_EQ(t.rSector->GetValue(0), 0.0);
}

TEST(UkpFoF, TheWorkedLoanInEveryScenario) {
    // FoF .04 x ((1 - .4) x m + g x .4) x 1.90765575 for the multipliers m
    // 5, 4, 3, 2.5, 2, 1.5, 1 and g 6, 4.8, 3.6, 3, 2.4, 1.8, 1.2.
    const double expected[] = {0.412053642, 0.3296429136, 0.2472321852, 0.206026821,
                               0.1648214568, 0.1236160926, 0.0824107284};
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk(deal, {Loan()}).manager->PrepareLoans(0);
    Chunk chunk(deal, {Loan()});
    for (int v = 1; v <= 7; ++v) {
        chunk.Run(deal, v, v == 1);
        EXPECT_NEAR(chunk.Table().cLoanFF_B->GetValue(0), expected[v - 1], 1e-12) << v;
    }
}

TEST(UkpFoF, BankruptcyHitAndCombinedFlag) {
    // (primary, secondary, hit entry, combined flag); an empty flag is null.
    const std::vector<std::tuple<std::string, std::string, double, int>> cases = {
        {"2", "2", 1.0, 2}, {"3", "2", 1.6, 3}, {"2", "3", 1.6, 3}, {"1", "3", 1.4, 1}, {"3", "", 1.6, 3},
        {"", "3", 1.6, 3},  {"", "", 1.0, 0},   {"1", "1", 1.4, 1}, {"3", "3", 1.6, 3}, {"2", "", 1.0, 0},
    };
    Deal deal;
    ukptest::WorkedDeal(deal);
    std::vector<Row> rows;
    for (std::size_t k = 0; k < cases.size(); ++k)
        rows.push_back(With(Loan("B" + std::to_string(k), "P"), {{"iBankruptcy_flag_primary", std::get<0>(cases[k])},
                                                               {"iBankruptcy_flag_secondary", std::get<1>(cases[k])}}));
    Chunk chunk = Passes(deal, rows, {1});
    const DataContainerUKP& t = chunk.Table();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const int row = static_cast<int>(k);
        EXPECT_EQ(t.cBankruptcyHit->GetValue(row), std::get<2>(cases[k])) << k;
        EXPECT_EQ(t.cCombinedBankruptcy->GetInt(row), std::get<3>(cases[k])) << k;
        // The larger of bankruptcy and judgements (1.3); flag 2 when the
        // bankruptcy decides.
        const double adverse = std::max(std::get<2>(cases[k]), 1.3);
        EXPECT_EQ(t.cAdverseCreditHit->GetValue(row), adverse) << k;
        EXPECT_EQ(t.cAdvCreditFlagReport->GetInt(row), adverse == 1.3 ? 3 : 2) << k;
    }
}

TEST(UkpFoF, AdverseCreditFlagWithoutJudgements) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk = Passes(deal, {With(Loan(), {{"iCCJ_value_unsatisfied_primary", "0"}}),
                                With(Loan("B2", "P2"), {{"iCCJ_value_satisfied_secondary", "1500"}})},
                         {1});
    const DataContainerUKP& t = chunk.Table();
    // No hit at all: flag 1; judgements of 1500 (class 3, 1.6): flag 3.
    EXPECT_EQ(t.cAdverseCreditHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cAdvCreditFlagReport->GetInt(0), 1);
    EXPECT_EQ(t.cCCJHit->GetValue(1), 1.6);
    EXPECT_EQ(t.cAdvCreditFlagReport->GetInt(1), 3);
}

TEST(UkpFoF, TheBuyToLetSectorClassesByInterestCover) {
    // Rental income 3000 a year: 250 a month against the interest of
    // 100000 x .035 / 12 = 291.67: cover .857, class 1; none: "aDTI_DSCR_Class" 2.
    const std::vector<Row> rows = {With(Loan(), {{"iGross_rental_income", "3000"}}), Loan("B2", "P2")};
    for (const char* sector : {"BTL", "RMBS"}) {
        Deal deal;
        ukptest::WorkedDeal(deal);
        deal.assumptions.sector_ = sector;
        Chunk chunk = Passes(deal, rows, {1});
        const DataContainerUKP& t = chunk.Table();
        EXPECT_NEAR(t.cICR_B->GetValue(0), 250.0 / (100000 * 0.035 / 12), 1e-12);
        EXPECT_EQ(t.cICRClass_B->GetValue(0), 1.0);
        EXPECT_EQ(t.cICR_B->GetValue(1), 0.0);
        EXPECT_EQ(t.cICRClass_B->GetValue(1), 2.0);
        const bool btl = std::string(sector) == "BTL";
        EXPECT_EQ(t.rSector->GetValue(0), btl ? 2.0 : 0.0);
        // Buy-to-let: the cover class; otherwise the debt class (1).
        EXPECT_EQ(t.cBaseFFClass_B->GetValue(1), btl ? 2.0 : 1.0) << sector;
        EXPECT_DOUBLE_EQ(t.cBaseFof_B->GetValue(1), btl ? 0.05 : 0.04) << sector;
        EXPECT_DOUBLE_EQ(t.cBaseFof_B->GetValue(0), 0.04) << sector;
    }
}

TEST(UkpFoF, ArrearsAboveATenthOfAPaymentTakeTheArrearsFrequency) {
    // 50 over a due payment of 500 is .1: performing. 1000 is 2 payments:
    // class 2, .6 in AAA. 12000 over 500 is 24: class 3, .9.
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk = Passes(deal, {With(Loan(), {{"iArrearsBalance", "50"}, {"iPmt_due", "500"}}),
                                With(Loan("B2", "P2"), {{"iArrearsBalance", "1000"}, {"iPmt_due", "500"}}),
                                With(Loan("B3", "P3"), {{"iArrearsBalance", "12000"}, {"iPmt_due", ""}})},
                         {1});
    const DataContainerUKP& t = chunk.Table();
    EXPECT_DOUBLE_EQ(t.pPaymentsInArrears_B->GetValue(0), 0.1);
    EXPECT_EQ(t.cArrearsFF_B->GetValue(0), 0.0);
    EXPECT_NEAR(t.cLoanFF_B->GetValue(0), 0.412053642, 1e-12);
    EXPECT_EQ(t.cArrearsFF_B->GetValue(1), 0.6);
    EXPECT_EQ(t.cLoanFF_B->GetValue(1), 0.6);
    // No due payment: the arrears over 500.
    EXPECT_EQ(t.pPaymentsInArrears_B->GetValue(2), 24.0);
    EXPECT_EQ(t.cLoanFF_B->GetValue(2), 0.9);
    // An arrears class beyond the table: the standard library's text, the
    // table and the loan.
    Deal other;
    ukptest::WorkedDeal(other);
    other.Spectrum("lstCurrentArrearsClass", {{0, 1}, {1, 4}});
    try {
        Passes(other, {With(Loan(), {{"iArrearsBalance", "1000"}, {"iPmt_due", "500"}})}, {1});
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript,assumption aDefaultTableArrears,Loan: 0");
    }
}

// A band read past its table names the loan's tape cells the banded value
// is taken from: the judgement value the four judgement values summed
// (1500 + 600 = 2100, band 4 of bands from 0, 1, 1000 and 2000), the
// borrower's arrears the arrears balance over the payment due (1000 / 500
// = 2, band 4 of bands from 0 and 1); both tables end at slot 3.
TEST(UkpFoF, ABandPastItsTableNamesTheTapeCellsOfItsValue) {
    const struct {
        const char* spectrum;
        std::vector<std::pair<double, int>> bands;
        Row loan;
        const char* text;
    } cases[] = {
        {"lstCCJBuckets",
         {{0, 1}, {1, 2}, {1000, 3}, {2000, 4}},
         With(Loan(), {{"iCCJ_value_unsatisfied_primary", "1500"}, {"iCCJ_value_satisfied_secondary", "600"}}),
         ": IDX1 4 of aCCJHit is past its last slot, 3; the loan's IDX1 is its judgement value band "
         "(lstCCJBuckets): iCCJ_value_unsatisfied_primary 1500, iCCJ_value_satisfied_primary empty, "
         "iCCJ_value_satisfied_secondary 600, iCCJ_value_unsatisfied_secondary empty"},
        {"lstCurrentArrearsClass",
         {{0, 1}, {1, 4}},
         With(Loan(), {{"iArrearsBalance", "1000"}, {"iPmt_due", "500"}}),
         ": IDX1 4 of aDefaultTableArrears is past its last slot, 3; the loan's IDX1 is its arrears band of "
         "pPaymentsInArrears_B (lstCurrentArrearsClass): iArrearsBalance 1000, iPmt_due 500"},
    };
    for (const auto& c : cases) {
        Deal deal;
        ukptest::WorkedDeal(deal);
        deal.Spectrum(c.spectrum, c.bands);
        Chunk(deal, {c.loan}).manager->PrepareLoans(0);
        Chunk chunk(deal, {c.loan});
        try {
            chunk.RunAll(deal, {1});
            ADD_FAILURE() << c.spectrum;
        } catch (const TableReadFailure& failure) {
            EXPECT_EQ(table_read_detail::Text(failure, chunk.Table(), deal.assumptions), c.text);
        }
    }
}

TEST(UkpFoF, TheFrequencyIsNeverAboveOne) {
    // Other flag 1 (1.3), purpose 2 (1.1), channel 2 (1.15) and a sustainable
    // LTV of class 4 (.06 x 5.4) give a product above 1.
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk = Passes(deal, {With(Loan(), {{"iLoan_other_1", "Y"}, {"iPurpose", "2"},
                                              {"iOrigination_Channel", "2"}, {"iCurr_bal", "140000"}})},
                         {1});
    const DataContainerUKP& t = chunk.Table();
    EXPECT_EQ(t.cOther1Hit->GetValue(0), 1.3);
    EXPECT_EQ(t.cSLTVClass_B->GetValue(0), 4.0);
    EXPECT_GT(t.cFoFHitTotal->GetValue(0) * t.cBaseFofSS_B->GetValue(0), 1.0);
    EXPECT_EQ(t.cFoFAdjperLoan_B->GetValue(0), 1.0);
    EXPECT_EQ(t.cLoanFF_B->GetValue(0), 1.0);
}

TEST(UkpFoF, OriginalTermBands) {
    // 300 months, 32 years (384) and 40 years (480 months).
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk = Passes(deal, {Loan(), With(Loan("B2", "P2"), {{"iLoan_maturity_date", "2047-01-01"}}),
                                With(Loan("B3", "P3"), {{"iLoan_maturity_date", "2055-01-01"}})},
                         {1});
    const DataContainerUKP& t = chunk.Table();
    EXPECT_EQ(t.cOriginalLoanTermHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cOriginalLoanTermHit->GetValue(1), 1.05);
    EXPECT_EQ(t.cOriginalLoanTermHit->GetValue(2), 1.1);
}

TEST(UkpFoF, AnInterestOnlyLoanTakesTheInterestOnlyHit) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk = Passes(deal, {With(Loan(), {{"iPmt_type", "6"}})}, {1});
    const DataContainerUKP& t = chunk.Table();
    EXPECT_EQ(t.rIOTypeFlag->GetValue(0), 1.0);
    // 90000 / 148500 (class 1); 240 months to maturity (class 2): 1.2.
    EXPECT_NEAR(t.cCLTVIndexedIO->GetValue(0), 90000.0 / 148500, 1e-15);
    EXPECT_EQ(t.cIOCLTVClass->GetValue(0), 1.0);
    EXPECT_EQ(t.cIORTMClass->GetValue(0), 2.0);
    EXPECT_EQ(t.cIOHitTotal->GetValue(0), 1.2);
    EXPECT_EQ(t.cPaymentTypeHit->GetValue(0), 1.2);
    // 30 months add 2.5 years here.
    EXPECT_EQ(t.pRTMYearsIOExtn->GetValue(0), 22.5);
}

TEST(UkpFoF, TheInterestOnlyExtensionTurnsFiveAndAHalfYearsIntoSevenAndAHalf) {
    // A remaining term of 5.5 years, fixed by an override file (read-only),
    // on an interest-only loan: the first pass adds 30 / 12 = 2 whole years,
    // the scenario runs 30 / 12.0 = 2.5.
    Deal deal;
    ukptest::WorkedDeal(deal);
    const Row loan = With(Loan(), {{"iPmt_type", "6"}});
    Chunk first(deal, {loan});
    first.Table().pRTMYears->SetNumber(0, 5.5);
    first.Table().pRTMYears->SetReadOnly();
    first.manager->PrepareLoans(0);
    EXPECT_EQ(first.Table().pRTMYearsIOExtn->GetValue(0), 7.5);
    // The first pass's balances run over 7.5 years: year 7 is written, year
    // 8 is past the term.
    EXPECT_EQ(deal.state.OutstandingBalanceByYear_[7], 90000.0);
    EXPECT_EQ(deal.state.OutstandingBalanceByYear_[8], 0.0);

    Chunk chunk(deal, {loan});
    chunk.Table().pRTMYears->SetNumber(0, 5.5);
    chunk.Table().pRTMYears->SetReadOnly();
    chunk.Run(deal, 1, true);
    const DataContainerUKP& t = chunk.Table();
    EXPECT_EQ(t.pRTMYearsIOExtn->GetValue(0), 8.0);
    // The yearly balances run over 8 whole years: no capital builds up, the
    // term's own year holds 0.
    EXPECT_EQ(t.pOutstandingBalance[7]->GetValue(0), 90000.0);
    EXPECT_EQ(t.pOutstandingBalance[8]->GetValue(0), 0.0);
    EXPECT_EQ(t.pOutstandingBalance_B[7]->GetValue(0), 90000.0);
    // The month profile over 96 months.
    EXPECT_EQ(deal.state.ScheduledBalanceByMonth_[95], 90000.0);
    EXPECT_EQ(deal.state.ScheduledBalanceByMonth_[96], 0.0);
}

TEST(UkpFoF, YearlyBalancesOverTheTermRoundedUp) {
    // 3652 days to maturity: 9.9986 years, 10 whole years.
    Deal deal;
    ukptest::WorkedDeal(deal);
    const Row linear = With(Loan(), {{"iPmt_type", "2"}, {"iCurr_bal", "100000"}, {"iLoan_maturity_date", "2029-12-31"}});
    Chunk chunk = Passes(deal, {linear}, {1});
    const DataContainerUKP& t = chunk.Table();
    EXPECT_NEAR(t.pRTMYears->GetValue(0), 3652 / 365.25, 1e-10);
    EXPECT_DOUBLE_EQ(t.pOutstandingBalance[4]->GetValue(0), 60000.0);
    EXPECT_EQ(t.pOutstandingBalance[10]->GetValue(0), 0.0);
    // A term of 2.4 years (fixed by an override file) runs to year 3 and
    // writes 0 there; year 4 is not written.
    Chunk(deal, {Loan()}).manager->PrepareLoans(0);
    Chunk short_(deal, {With(Loan(), {{"iPmt_type", "2"}, {"iCurr_bal", "100000"}})});
    DataContainerUKP& s = short_.Table();
    s.pRTMYears->SetNumber(0, 2.4);
    s.pRTMYears->SetReadOnly();
    s.pOutstandingBalance[4]->SetNumber(0, -1);
    short_.Run(deal, 1, true);
    EXPECT_NEAR(s.pOutstandingBalance[2]->GetValue(0), 100000.0 / 3, 1e-9);
    EXPECT_EQ(s.pOutstandingBalance[3]->GetValue(0), 0.0);
    EXPECT_EQ(s.pOutstandingBalance[4]->GetValue(0), -1.0);
}

TEST(UkpFoF, TheBorrowerTakesTheIncomeOfItsLatestOrigination) {
    // Two loans of one borrower originated on the same day: the first
    // one's income; a later origination takes over.
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk = Passes(deal, {With(Loan("B1", "P1"), {{"iPrimary_inc", "60000"}}),
                                With(Loan("B1", "P2"), {{"iPrimary_inc", "36000"}}),
                                With(Loan("B2", "P3"), {{"iPrimary_inc", "60000"}}),
                                With(Loan("B2", "P4"), {{"iPrimary_inc", "36000"}, {"iLoan_origination_date", "2016-01-01"}})},
                         {1});
    const DataContainerUKP& t = chunk.Table();
    EXPECT_EQ(t.pMnthIncome_B->GetValue(1), 5000.0);
    EXPECT_EQ(t.pMnthIncome_B->GetValue(3), 3000.0);
    // Both properties of a borrower count in its values; its first row only
    // is its first record.
    EXPECT_DOUBLE_EQ(t.cPropValueIndexed_B->GetValue(0), 2 * 148500.0);
    EXPECT_EQ(t.cOneRecordBorr->GetValue(0), 1.0);
    EXPECT_EQ(t.cOneRecordBorr->GetValue(1), 0.0);
}

TEST(UkpFoF, ABuyToLetShareAcrossTheBorrower) {
    // A loan of occupancy type 3 with half the borrower's current balance.
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk = Passes(deal, {Loan("B1", "P1"), With(Loan("B1", "P2"), {{"iOccupancy_type", "3"}})}, {1});
    EXPECT_EQ(chunk.Table().pBTLProportion_B->GetValue(0), 0.5);
    EXPECT_EQ(chunk.Table().pBTLProportion_B->GetValue(1), 0.5);
}

}  // namespace
