/*
 * Checks how a loan is prepared before the loan loop proper: its postcode classes, stressed rate
 * and repayment, "loanID" group totals and data check, along with the assumptions a scenario
 * completes first. Each test builds a Chunk, from the fixture loan or from changed tape lines, and
 * reads results from its table (loan cells), set (assumptions) and state (pool figures).
 * PrepareScenario has to come before CalcLoanPre, which handles one row; tests that need group
 * totals or several scenarios go through Run instead. Expected numbers are worked out by hand, not
 * taken from the model.
 */
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/testing/assumptions_test_support.h"
#include "core/dates.h"
#include "core/parallel_groups.h"
#include "models/aus/testing/aus_test_support.h"

namespace {

using austest::ChangedLine;
using austest::Chunk;

// The fixture loan through the pre-loan loop of scenario AAA (slot 1):
//   classes of postcode 6000: state band 20 -> "2 WA" -> 2; region band 32 ->
//   "2" -> 2; capital city band 42 -> 2 (Perth, not a listed city, so the
//   illiquidity area is the MVD area); MVD band 52 -> 2, criteria region
//   aMVDRegionToCriteriaRegion[2] = 1; high-risk zone 1 (6000 -> 1);
//   property value 350000 / 0.7 = 500000;
//   rate max(0.05, 0.05 - 0.01 + 0.04) = 0.08 (the deal's swap rate 0.01);
//   2020-06-30 to 2045-06-30 is 9131 days: 9131 / 365.25 x 12 = 299.99 ->
//   n = 300 months; r = 0.08 / 12, F = (1 + r)^300, instalment r / (F - 1) x
//   F x 400000 = 3087.264877492;
//   seasoning 2015-06-30 to 2020-06-30 = 1827 days / 30.4375 =
//   60.024640657084 months, 5.0020533880903 years; remaining life 9131 /
//   30.4375 = 299.99178644764 months; balance max(400000, 350000, 0.01).
TEST(AlgoAUSPreparation, TheFixtureLoanThroughThePreLoanLoop) {
    Chunk c;
    c.Run(1);
    const DataContainerAUS& t = *c.table;
    const struct {
        const DataFieldBase* column;
        double expected;
    } cells[] = {
        {t.cStateClass, 2}, {t.cRegionClass, 2}, {t.cCapitalCityClass, 2}, {t.cHighRiskZoneClass, 1},
        {t.cMVDAreaClass, 2}, {t.cIlliqAreaClass, 2}, {t.cCriteriaRegionIndex, 1},
        {t.cPropValueLatestAdj, 500000}, {t.cLoanIREffective, 0.08}, {t.cRptSeasoningYear, 1827 / 30.4375 / 12},
        {t.cRptRemainingLife, 9131 / 30.4375}, {t.cTotalBalCurrLoan, 400000}, {t.cValidationCount, 0},
        // the "loanID" group of one loan
        {t.cTotalBalCurrBorr, 350000}, {t.cTotalBalOrigBorr, 400000}, {t.cTotalMaxBal, 400000},
        {t.cLoanDateOrigBorr, static_cast<double>(Date("2015-06-30").GetDayNumber())}, {t.cBorrSalary_B, 120000},
        {t.cTotalBalCurrLoan_B, 350000}, {t.cTotalBalOrigLoan_B, 400000},
    };
    // The expected values are written as the same quotients the code forms, so they agree to a few
    // units in the last place; figures typed as rounded decimals are compared with EXPECT_NEAR
    // further down.
    for (const auto& cell : cells) EXPECT_DOUBLE_EQ(c.Value(cell.column), cell.expected) << cell.column->Name();
    EXPECT_NEAR(c.Value(t.cQuarnRepayment), 3087.264877492, 1e-9);
    // A group of one sums a single instalment, so the group's figure equals the loan's own
    // exactly.
    EXPECT_EQ(c.Value(t.cQuarnRepayment_B), c.Value(t.cQuarnRepayment));
    EXPECT_NEAR(c.Value(t.cRptSeasoning), 60.024640657084, 1e-12);
    EXPECT_EQ(t.cValidationMessage->GetText(0), "");
    // The loan's own copy loses its inner blank, while the pool text taken from the same column
    // keeps it as "Pool A".
    EXPECT_EQ(t.cLoanTextOther2->GetText(0), "PoolA");
    EXPECT_EQ(t.cLoanTextOther3->GetText(0), "");

    const AssumptionsAUS& a = c.set;
    EXPECT_EQ(c.state.groupCount_, 1);
    // One flag and one factor for each of five adjustments: one that does not apply leaves its
    // factor at 1, so the multiplier is the plain product, here 1.05 x 1 x 1 x 1 x 1.
    EXPECT_EQ(a.adjustmentApplied_, (std::array<bool, 5>{true, false, false, false, false}));
    EXPECT_EQ(a.adjustmentFactor_, (std::array<double, 5>{1.05, 1, 1, 1, 1}));
    EXPECT_EQ(a.globalDefaultMultiplier_, 1.05);
    // The pool texts: loanTextOther1 is a blank, so stays empty.
    EXPECT_EQ(a.poolTexts_, (std::array<std::string, 3>{"", "Pool A", ""}));
}

TEST(AlgoAUSPreparation, ARepaymentAtRateZeroSpreadsTheLargerBalanceOverTheMonths) {
    // The stressed rate is max(0, 0 - 0.01 + 0.04) = 0.03 with the usual equilibrium rate, so the
    // tape's 0 alone would not reach the branch for rate 0.
    Chunk c;
    // An equilibrium rate at the swap rate leaves the tape's 0 %.
    c.set.aEquilibriumRate = 0.01;
    c.Cell(c.table->loanIREffective, "0");
    c.algo.PrepareScenario(true);
    c.algo.CalcLoanPre(0);
    // Has to be exactly 0, not merely close: the code chooses the plain division by r == 0, and
    // the annuity formula would give 0 / 0 there because F - 1 is 0.
    EXPECT_EQ(c.Value(c.table->cLoanIREffective), 0.0);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cQuarnRepayment), 400000.0 / 300);
    // The current balance when it is the larger.
    c.Cell(c.table->loanBalCurr, "450000");
    // Runs again on the same row without a new PrepareScenario; the repayment is worked out afresh
    // from the tape cells, now max(400000, 450000) / 300 = 1500.
    c.algo.CalcLoanPre(0);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cQuarnRepayment), 1500.0);
}

TEST(AlgoAUSPreparation, CanberraTakesItsIlliquidityAreaFromTheMVDAreaListSydneyItsMVDArea) {
    const struct {
        const char* postcode;
        int state, region, city, mvdArea, illiquidityArea, criteria, zone;
    } cases[] = {
        // Canberra: MVD area 3 ("3"), illiquidity "4 Canberra illiquid" -> 4.
        {"2600", 1, 3, 3, 3, 4, 2, 0},
        {"2000", 1, 1, 1, 1, 1, 1, 0},
        {"2700", 1, 1, 1, 1, 1, 1, 0},
        {"6100", 2, 2, 2, 2, 2, 1, 0},
    };
    for (const auto& k : cases) {
        // A new Chunk for each postcode matters for the zone: CalcLoanPreCountry writes that cell
        // only when the map knows the postcode, so a value left by an earlier loan would stay.
        Chunk c({ChangedLine({{"propPostCodeInt", k.postcode}})});
        c.algo.PrepareScenario(true);
        c.algo.CalcLoanPre(0);
        const DataContainerAUS& t = *c.table;
        EXPECT_EQ(c.Value(t.cStateClass), k.state) << k.postcode;
        EXPECT_EQ(c.Value(t.cRegionClass), k.region) << k.postcode;
        EXPECT_EQ(c.Value(t.cCapitalCityClass), k.city) << k.postcode;
        EXPECT_EQ(c.Value(t.cMVDAreaClass), k.mvdArea) << k.postcode;
        // For a listed city the area is the leading number of the display text its name has in the
        // MVD area list; any other city copies the MVD area class.
        EXPECT_EQ(c.Value(t.cIlliqAreaClass), k.illiquidityArea) << k.postcode;
        // The criteria region follows the MVD area, not the illiquidity area: Canberra reads entry
        // 3 of the map and gets 2, although its illiquidity area is 4.
        EXPECT_EQ(c.Value(t.cCriteriaRegionIndex), k.criteria) << k.postcode;
        // None of these postcodes is in the high-risk map, so the cell is never written and reads
        // 0.
        EXPECT_EQ(c.Value(t.cHighRiskZoneClass), k.zone) << k.postcode;
    }
}

// Only the exact text "RDM" together with an empty self-employed cell fails; "rdm" in lower case
// does not count as reduced documentation. The two blanks at the end of the message belong to it.
TEST(AlgoAUSPreparation, AReducedDocumentationLoanMustSayWhetherItsBorrowerIsSelfEmployed) {
    const struct {
        const char* certification;
        const char* selfEmployed;
        const char* message;
    } cases[] = {
        {"RDM", "", "1. RDM SAL/SE Check  "},
        {"RDM", "SE", ""},
        {"FULL", "", ""},
        {"", "", ""},
        {"rdm", "", ""},
    };
    for (const auto& k : cases) {
        Chunk c({ChangedLine({{"loanCertificationType", k.certification}, {"borrSelfEmployed", k.selfEmployed}})});
        c.algo.PrepareScenario(true);
        c.algo.CalcLoanPre(0);
        EXPECT_EQ(c.table->cValidationMessage->GetText(0), k.message) << k.certification << "/" << k.selfEmployed;
        // The count is written only when the check fails, so a loan that passes shows the 0 of an
        // untouched cell.
        EXPECT_EQ(c.Value(c.table->cValidationCount), std::string(k.message).empty() ? 0 : 1);
    }
}

TEST(AlgoAUSPreparation, AGroupTakesTheLatestSalaryAndOnOneDateTheSmaller) {
    // Three parts of loan L1: the later origination's salaries count, and of
    // the two on 2016-01-31 the smaller; a part without salary does not.
    Chunk c({ChangedLine({{"borrSalary", "150000"}}),
             ChangedLine({{"loanDateOrig", "2016-01-31"}, {"borrSalary", "90000"}, {"loanBalCurr", "0"}}),
             ChangedLine({{"loanDateOrig", "2016-01-31"}, {"borrSalary", "80000"}, {"loanBalOrig", "100"}}),
             ChangedLine({{"loanDateOrig", "2019-01-31"}, {"borrSalary", "0"}})});
    // The salary goes 150000 (2015), then 90000 at the later date, then 80000 as the smaller on
    // that same date; the 2019 part is skipped for its salary of 0, so its date does not count
    // either.
    c.Run(1);
    const DataContainerAUS& t = *c.table;
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(c.Value(t.cBorrSalary_B, row), 80000) << row;
        EXPECT_EQ(c.Value(t.cLoanDateOrigBorr, row), Date("2016-01-31").GetDayNumber()) << row;
        EXPECT_EQ(c.Value(t.cTotalBalCurrLoan_B, row), 350000 * 3) << row;
        EXPECT_EQ(c.Value(t.cTotalBalOrigLoan_B, row), 400000 * 3 + 100) << row;
        // Rows 0, 1 and 3 repay on 400000 each, the larger of their balances. Row 2 has an
        // original balance of 100 and so repays on its current 350000, which is why its own cell
        // is added separately.
        EXPECT_NEAR(c.Value(t.cQuarnRepayment_B, row), 3 * 3087.264877492 + c.Value(t.cQuarnRepayment, 2), 1e-8);
        // Only the group's first loan carries the totals.
        EXPECT_EQ(c.Value(t.cTotalBalCurrBorr, row), row == 0 ? 350000 * 3 : 0) << row;
        EXPECT_EQ(c.Value(t.cTotalBalOrigBorr, row), row == 0 ? 400000 * 3 + 100 : 0) << row;
    }
    // max(orig, curr) summed: 400000 + 400000 + 350000 + 400000.
    EXPECT_EQ(c.Value(t.cTotalMaxBal, 0), 1550000);
    // This total is written on the group's first row alone; the other rows are not even set to 0,
    // unlike the two borrower totals above.
    EXPECT_EQ(c.Value(t.cTotalMaxBal, 1), 0);
    EXPECT_EQ(c.state.groupCount_, 1);
}

TEST(AlgoAUSPreparation, EachLoanGroupWithABalanceCountsOnceWhateverTheScenariosAndPasses) {
    // The filter's Run switched off: the pre-loan loop runs twice a scenario.
    Chunk one(austest::TapeLines(), {{"@FILTERRUN@", "FALSE"}});
    // Guards the premise: without this flag the loop would run once a scenario and the count of 1
    // would prove less.
    ASSERT_TRUE(one.set.filterPreLoanEnable_);
    for (int slot : {1, 2, 3}) one.Run(slot);
    EXPECT_EQ(one.state.groupCount_, 1);

    // Groups L1 and L2 have balances, L3 none; L1 has two parts.
    Chunk three({ChangedLine({}), ChangedLine({}), ChangedLine({{"loanID", "L2"}}),
                 ChangedLine({{"loanID", "L3"}, {"loanBalCurr", "0"}})});
    // L3 sums to a current balance of 0, so it is neither marked nor counted; L1 counts once for
    // its two rows.
    three.Run(1);
    // A second scenario meets the same groups again, and the marks on their rows keep the count at
    // 2.
    three.Run(2);
    EXPECT_EQ(three.state.groupCount_, 2);
}

TEST(AlgoAUSPreparation, TheRunDriversCheckNeedsTheDealsSwapRateExceptInStratificationRuns) {
    {
        Chunk c;
        EXPECT_NO_THROW(c.algo.CheckRequiredAssumptions());
        EXPECT_EQ(c.set.aBankBillSwapRate, 0.01);
    }
    {
        Chunk c(austest::TapeLines(), {{"@OVERRIDDEN@", "FALSE"}});
        try {
            c.algo.CheckRequiredAssumptions();
            FAIL();
        } catch (const std::runtime_error& e) {
            // The whole text is compared because it is the user's instruction: it names the
            // assumption and where to override it.
            EXPECT_EQ(std::string(e.what()), "UPDATE THESE ASSUMPTIONS:[Bank Bill Swap Rate(%)] is aBankBillSwapRate, which "
                "the deal does not override: the run stops before its first loan; override it in "
                "Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption "
                "with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
        }
    }
    // In this run mode the check passes either way, and the rate reads 0.0175 even when
    // overridden, not the deal's 0.01 as in the first block.
    for (const char* overridden : {"TRUE", "FALSE"}) {
        Chunk c(austest::TapeLines(), {{"@OVERRIDDEN@", overridden}, {"@RUNMODE@", "RezadediStrats"}});
        EXPECT_NO_THROW(c.algo.CheckRequiredAssumptions());
        EXPECT_EQ(c.set.aBankBillSwapRate, 0.0175);
    }
}

TEST(AlgoAUSPreparation, TheSharedInsurerValuesOfEveryScenario) {
    Chunk c;
    c.Run(1);
    const AssumptionsAUS& a = c.set;
    // Entry 0 (no provider) clamped to 1 like the others.
    EXPECT_EQ(a.aMortInsurerRating, (std::vector<int>{1, 3, 6}));
    // One row for each of six notches and one column for each provider id; the table keeps ten
    // columns even though only ids 0 to 2 have a rating here.
    ASSERT_EQ(a.notchTable_.size(), 6u);
    for (const auto& notches : a.notchTable_) ASSERT_EQ(notches.size(), 10u);
    // Genworth (AA, 3) and QBE (A, 6), one notch a row, the last one 19.
    const int genworth[6] = {3, 4, 5, 6, 7, 19}, qbe[6] = {6, 7, 8, 9, 10, 19};
    for (std::size_t n = 0; n < 6; ++n) {
        // Column 0 stands for no provider and stays 0, although its rating was clamped to 1 above;
        // column 3, past the rated providers, is 0 too.
        EXPECT_EQ(a.notchTable_[n][0], 0) << n;
        EXPECT_EQ(a.notchTable_[n][1], genworth[n]) << n;
        EXPECT_EQ(a.notchTable_[n][2], qbe[n]) << n;
        EXPECT_EQ(a.notchTable_[n][3], 0) << n;
    }
    // A higher number is a worse rating, so the worst of 3 and 6 is 6.
    EXPECT_EQ(a.worstInsurerRating_, 6);
    EXPECT_EQ(a.worstInsurerRatingName_, "A");
    EXPECT_EQ(a.genworthRating_, 3);
    EXPECT_EQ(a.qbeRating_, 6);
}

TEST(AlgoAUSPreparation, TheNotchTableHasAColumnForEveryProviderAndReadsAreChecked) {
    Chunk c;
    assumptions_test::Fragments fragments;
    std::vector<std::pair<std::string, int>> providers = {{"Genworth", 1}, {"QBE", 2}};
    for (int i = 3; i <= 11; ++i) providers.emplace_back("Insurer" + std::to_string(i), i);
    c.set.AddLookupList(fragments.Parse(assumptions_test::ListXml("lstLoanMIProvider", providers)));
    // Indexed by provider id, with entry 0 for no provider, so eleven providers need twelve
    // entries.
    c.set.aMortInsurerRating = {0, 3, 6, 1, 2, 3, 4, 5, 6, 7, 8, 25};
    c.algo.PrepareScenario(true);
    const AssumptionsAUS& a = c.set;
    for (const auto& notches : a.notchTable_) ASSERT_EQ(notches.size(), 12u);
    // Provider 11 is rated 25, clamped to 19.
    EXPECT_EQ(a.notchTable_[0][11], 19);
    // Provider 10 is rated 8, and row 2 lies two notches lower: 8 + 2 = 10.
    EXPECT_EQ(a.notchTable_[2][10], 10);
    EXPECT_EQ(a.worstInsurerRating_, 19);
    EXPECT_EQ(a.worstInsurerRatingName_, "C");

    // A provider without a rating fails the index read.
    c.set.aMortInsurerRating.resize(11);
    try {
        c.algo.PrepareScenario(false);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "invalid vector<T> subscript");
    }
}

TEST(AlgoAUSPreparation, TheFloorPercentageOutsideItsCutOffsTakesTheDefault) {
    const struct {
        double percentage, expected;
    } cases[] = {{0.0075, 0.0075}, {0.004, 0.01}, {0.03, 0.01}, {0.005, 0.005}, {0.02, 0.02}};
    // The cut-offs 0.005 and 0.02 themselves are still accepted; 0.004 and 0.03 lie outside and
    // become 0.01. PrepareScenario writes the result back into the same assumption, hence a new
    // Chunk for each case.
    for (const auto& k : cases) {
        Chunk c;
        c.set.aMinFloorPercOfInitPool = k.percentage;
        c.algo.PrepareScenario(false);
        EXPECT_EQ(c.set.aMinFloorPercOfInitPool, k.expected) << k.percentage;
    }
}

TEST(AlgoAUSPreparation, ThePoolTextsAreTheFirstNonBlankTextsInRowOrder) {
    Chunk c({ChangedLine({{"loanTextOther1", ""}, {"loanTextOther2", "\t "}, {"loanTextOther3", ""}}),
             ChangedLine({{"loanID", "L2"}, {"loanTextOther1", " first one "}, {"loanTextOther3", ""}}),
             ChangedLine({{"loanID", "L3"}, {"loanTextOther1", "second"}, {"loanTextOther3", "x y"}})});
    c.Run(1);
    // Each column is searched on its own, so the three texts may come from different loans: the
    // first two from row 1, the third from row 2. Outer blanks are kept, and a text of only tabs
    // and blanks is passed over.
    EXPECT_EQ(c.set.poolTexts_, (std::array<std::string, 3>{" first one ", "Pool A", "x y"}));
    EXPECT_EQ(c.table->cLoanTextOther3->GetText(2), "xy");
    // Kept for the run: a later scenario changes nothing.
    c.Cell(c.table->loanTextOther1, "changed", 0);
    c.Run(2);
    EXPECT_EQ(c.set.poolTexts_[0], " first one ");
}

// Far enough down a long pool for the search to run on the team: the first
// text in row order wins, whichever thread meets it first.
TEST(AlgoAUSPreparation, ThePoolTextsOfALongPoolAreTheFirstInRowOrderOnAnyNumberOfThreads) {
    constexpr int kRows = 20000;
    const std::string blank = ChangedLine({{"loanTextOther1", " "}, {"loanTextOther2", ""}, {"loanTextOther3", ""}});
    std::vector<std::string> lines(kRows, blank);
    // A tab alone is still blank, so this row must not end the search for the second text.
    lines[9000] = ChangedLine({{"loanTextOther2", "\t"}, {"loanTextOther3", ""}}, blank);
    lines[12000] = ChangedLine({{"loanTextOther2", "mid"}}, blank);
    // Wins the first text ahead of row 18000, but its second text loses to "mid" at row 12000. The
    // third text is blank in every row, so it stays empty.
    lines[17000] = ChangedLine({{"loanTextOther1", "late one"}, {"loanTextOther2", "later"}}, blank);
    lines[18000] = ChangedLine({{"loanTextOther1", "later"}}, blank);
    Chunk c(lines);
    for (int threads : {1, 2, 8}) {
        // Texts once found are kept for the run, so without clearing them the later thread counts
        // would merely repeat the first result.
        c.set.poolTexts_ = {};
        parallel_groups::SetThreadCount(threads);
        c.algo.PrepareScenario(false);
        // Put back to one thread, so the setting does not carry over into the tests that follow.
        parallel_groups::SetThreadCount(1);
        EXPECT_EQ(c.set.poolTexts_, (std::array<std::string, 3>{"late one", "mid", ""})) << threads;
    }
}

TEST(AlgoAUSPreparation, TheGlobalAdjustmentsApplyOnceInTheChunksFirstScenario) {
    Chunk c;
    c.set.aFurtherAdvancedAdjApplicableIf = true;  // now equal to its state
    c.Run(1);
    c.Run(2);
    c.Run(3);
    EXPECT_EQ(c.set.adjustmentFactor_, (std::array<double, 5>{1.05, 1, 1.2, 1, 1}));
    // Multiplying the factors in at each of the three scenarios would give 1.26 x 1.26 x 1.26,
    // about 2.0, instead of 1.26.
    EXPECT_DOUBLE_EQ(c.set.globalDefaultMultiplier_, 1.05 * 1.2);
}

TEST(AlgoAUSPreparation, AScenarioWithoutASlotEndsTheRunNamingIt) {
    Chunk c;
    // One past the last slot, 6; PrepareScenario refuses it before any loan is read.
    c.set.aScenario = 7;
    try {
        c.algo.PrepareScenario(true);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "AUS model: scenario 7 has no slot in the Australian pool figures (slots 0 to 6)");
    }
}

TEST(AlgoAUSPreparation, MissingTapeColumnsAndListsEndTheRunNamingThem) {
    Chunk c;
    c.table->propPostCodeInt = nullptr;
    // Stays outside the try block because it must succeed: the absent column is noticed only when
    // a loan reads it.
    c.algo.PrepareScenario(true);
    try {
        c.algo.CalcLoanPre(0);
        FAIL();
    } catch (const std::runtime_error& e) {
        // The message gives the column's name and the row index, 0 for the first loan.
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,propPostCodeInt,Loan: 0");
    }
}

}  // namespace
