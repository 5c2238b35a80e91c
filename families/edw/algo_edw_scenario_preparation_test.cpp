// Scenario-run preparation of the EDW family: arrears, the index quarters,
// the guarantee weighting, the borrower's monthly profile and ratios.

#include <gtest/gtest.h>

#include "core/annuity.h"
#include "core/dates.h"
#include "families/edw/testing/edw_test_support.h"

namespace {

using edwtest::Chunk;
using edwtest::Deal;
using edwtest::Row;

// The standard loan of these tests: floating, granted five years before the cut-off with twenty
// years left, 9131 days in all. The two ids decide which rows form a borrower or property group,
// so tests steer the grouping through them.
Row PrepLoan(const std::string& borrower, const std::string& property) {
    return {{"rowNumber", "1"},
            {"iBorr_id", borrower},
            {"iProperty_id", property},
            {"iPool_Cut_Off_Date", "2020-01-01"},
            {"iLoan_origination_date", "2015-01-01"},
            {"iLoan_maturity_date", "2040-01-01"},
            {"iCurr_bal", "90000"},
            {"iOrig_bal", "100000"},
            {"iCurr_int_rate", "3.0"},
            {"iInt_rate_type", "1"},
            {"iPmt_type", "1"},
            {"iGeo_region", "1"},
            {"iAccount_status", "1"},
            {"iCurr_val_type", "1"},
            {"iCurr_val_Amt", "150000"},
            {"iCurr_val_date", "2015-01-01"},
            {"iOrig_val_date", "2015-01-01"}};
}

// The row is taken by value, so a shared base row stays unchanged and can be varied several times.
// A key that the row lacks is added.
Row PrepWith(Row row, const std::map<std::string, std::string>& changes) {
    for (const auto& [k, v] : changes) row[k] = v;
    return row;
}

// Sets the assumptions the tests share. The reference rate and margin make 0.035, above the
// standard loan's own 3 %, so that loan runs at 0.035. A type 1 valuation loses 10 %, which turns
// 150000 into the 135000 seen in later tests.
void Basics(Deal& deal) {
    deal.List("lstPropRegion", {{1, "North"}, {2, "South"}, {3, "Other"}});
    deal.List("lstPostcode", {{10, "10"}});
    deal.Vector("aGeoRegionToGeoArea", {{1, 1}, {2, 2}});
    deal.Vector("aPostcodeToGeoRegion", {{0, 1}, {1, 2}});
    deal.Vector("aValuationAdj", {{1, 0.1}, {2, 0.2}});
    deal.Value("aAssumedRefRate", "DECIMAL", ".02");
    deal.Value("aAssumedLoanMargin", "DECIMAL", ".015");
}

// Runs the property-group steps of a scenario run on every property group.
void PrepareProperties(Chunk& chunk, AlgoCountryBaseEDW& algo) {
    // All rows of a group are prepared before the group step runs, because that step sums and
    // compares columns over the whole group.
    for (const LoanGroup& group : chunk.manager->PropertyGroups()) {
        for (int row : group) {
            algo.PrepareLoanData(row);
            algo.CalcApplLoanInterestRate(row);
        }
        algo.CalcPropertyFields_BP(group, true);
    }
}

// Each row varies one input of PrepareLoanData, and the rows have different borrowers and
// properties. The loan step alone is called, since it needs no group.
TEST(EdwLoanData, PaymentsInArrearsAndTheTermForTheDebtRatio) {
    Deal deal;
    Basics(deal);
    Chunk chunk(deal, {PrepWith(PrepLoan("B1", "P1"), {{"iArrearsBalance", "1000"}, {"iPmt_due", "0"}}),
                       PrepWith(PrepLoan("B2", "P2"), {{"iArrearsBalance", "1000"}, {"iPmt_due", "250"}}),
                       PrepWith(PrepLoan("B3", "P3"), {{"iArrearsBalance", "0"}, {"iPmt_due", "250"}}),
                       // 12784 days: 420.0 months, interest only.
                       PrepWith(PrepLoan("B4", "P4"), {{"iLoan_maturity_date", "2050-01-01"}, {"iPmt_type", "7"}}),
                       PrepWith(PrepLoan("B5", "P5"), {{"iLast_arrears_date", "2019-06-01"}})});
    for (int row = 0; row < 5; ++row) deal.algo.PrepareLoanData(row);
    const DataContainerEDW& t = chunk.Table();
    // Without a payment due, 500 a payment.
    EXPECT_EQ(t.pPaymentsInArrears->GetValue(0), 2.0);
    // With a payment due, the arrears are divided by it: 1000 / 250 = 4.
    EXPECT_EQ(t.pPaymentsInArrears->GetValue(1), 4.0);
    EXPECT_EQ(t.pPaymentsInArrears->GetValue(2), 0.0);
    // The divisor is the average month, 365.25 / 12 days. The full term stays in pOTM, and the
    // next check shows the cap in the separate debt ratio column.
    EXPECT_NEAR(t.pOTM->GetValue(3), 12784 / 30.4375, 1e-12);
    EXPECT_EQ(t.pOTMForDTI->GetValue(3), 360.0);
    // Payment type 1 is outside the capped range, and its term of about 300 months would be below
    // the cap anyway.
    EXPECT_NEAR(t.pOTMForDTI->GetValue(0), 9131 / 30.4375, 1e-12);
    // 35 years of 365.25 days; 5 years of seasoning.
    EXPECT_EQ(t.pOTMYears->GetValue(3), 35.0);
    // From January 2015 to January 2020 there are 1826 days, 59.99 months, which round to 5 years.
    EXPECT_EQ(t.pSeasoningYrs->GetValue(0), 5.0);
    // 214 days since the last arrears: 7.03 months.
    EXPECT_EQ(t.rMonthsSinceLastArrears->GetValue(4), 7.0);
    // Rate type 1 is not one of the fixed codes 3, 4 and 5.
    EXPECT_TRUE(t.pFloatingLoanFlag->GetBool(0));
}

// Covers the choice between current and original valuation, and the two flags that tell whether
// the region and the postcode led to a known area.
TEST(EdwLoanData, ValuationAndTheAreaFlagsOfThePostcodePath) {
    Deal deal;
    Basics(deal);
    Chunk chunk(deal, {PrepWith(PrepLoan("B1", "P1"), {{"iCurr_val_type", "3"}, {"iOrig_val_type", "2"},
                                                       {"iOrig_val_amt", "140000"}}),
                       PrepWith(PrepLoan("B2", "P2"), {{"iGeo_region", "3"}, {"iProp_postcode", "XY1"}}),
                       PrepWith(PrepLoan("B3", "P3"), {{"iGeo_region", ""}, {"iProp_postcode", ""}}),
                       PrepWith(PrepLoan("B4", "P4"), {{"iGeo_region", "3"}, {"iProp_postcode", "10345"}})});
    for (int row = 0; row < 4; ++row) deal.algo.PrepareLoanData(row);
    const DataContainerEDW& t = chunk.Table();
    // Not a current valuation: the original one.
    EXPECT_EQ(t.pPropertyValue->GetValue(0), 140000.0);
    // The type follows the chosen value: both come from the original valuation, so the haircut
    // looked up later fits the amount.
    EXPECT_EQ(t.pValuationType->GetInt(0), 2);
    EXPECT_EQ(t.pPropertyValue->GetValue(1), 150000.0);
    EXPECT_EQ(t.pValuationType->GetInt(1), 1);
    EXPECT_FALSE(t.rOtherRegion->GetBool(0));
    EXPECT_FALSE(t.rOtherPostcode->GetBool(0));
    // Region 3 has no entry in aGeoRegionToGeoArea, and XY1 matches no listed postcode, so both
    // flags are raised.
    EXPECT_TRUE(t.rOtherRegion->GetBool(1));
    EXPECT_TRUE(t.rOtherPostcode->GetBool(1));
    EXPECT_FALSE(t.rOtherRegion->GetBool(2));
    EXPECT_TRUE(t.rOtherPostcode->GetBool(2));
    // The flags are independent. This row has the same region 3, but its postcode 10345 begins
    // with the listed 10.
    EXPECT_TRUE(t.rOtherRegion->GetBool(3));
    EXPECT_FALSE(t.rOtherPostcode->GetBool(3));
    // The area comes from the postcode here, since region 3 maps to none.
    EXPECT_EQ(t.pRegionNumber->GetValue(3), 1.0);
}

// The four rows share their rates and margins and differ in rate type and revision date, so
// differences in the result come from the length of the fixed period.
TEST(EdwLoanData, ApplicableRateByRateType) {
    Deal deal;
    Basics(deal);
    // Reference .02, margin .015; the loan's own rate 3 %, margins 1 % and
    // 2.5 % (revised).
    const Row base = PrepWith(PrepLoan("B1", "P1"), {{"iCurr_margin", "1.0"}, {"iRev_margin2", "2.5"}});
    Chunk chunk(deal, {base, PrepWith(base, {{"iInt_rate_type", "3"}}),
                       PrepWith(base, {{"iInt_rate_type", "4"}, {"iInt_Rev_Date1", "2022-01-01"}}),
                       PrepWith(base, {{"iInt_rate_type", "5"}, {"iInt_Rev_Date1", "2026-01-01"}})});
    // The loan step runs before the rate step on each row, the same order as in PrepareProperties.
    for (int row = 0; row < 4; ++row) {
        deal.algo.PrepareLoanData(row);
        deal.algo.CalcApplLoanInterestRate(row);
    }
    const DataContainerEDW& t = chunk.Table();
    // Floating: max(.02 + max(.015, .025), .03).
    EXPECT_DOUBLE_EQ(t.pApplLoanMargin->GetValue(0), 0.025);
    // The revised margin of 0.025 beats the assumed 0.015, and 0.02 + 0.025 = 0.045 lies above the
    // loan's own 0.03.
    EXPECT_DOUBLE_EQ(t.cApplLoanInterestRate->GetValue(0), 0.045);
    // Fixed for the whole term: the loan's own rate.
    EXPECT_DOUBLE_EQ(t.pOrigFixedRatePeriodYear->GetValue(1), 9131 / 30.4375 / 12);
    EXPECT_DOUBLE_EQ(t.cApplLoanInterestRate->GetValue(1), 0.03);
    // Fixed for 7 years: at least reference and margin.
    EXPECT_EQ(t.pOrigFixedRatePeriodYear->GetValue(2), 7.0);
    // The sum uses the assumed margin, 0.02 + 0.015, not the loan's own 0.025 as in the floating
    // case. It is above the loan's 0.03 and therefore replaces it.
    EXPECT_DOUBLE_EQ(t.cApplLoanInterestRate->GetValue(2), 0.035);
    // Fixed for 11 years: the loan's own rate.
    EXPECT_EQ(t.pOrigFixedRatePeriodYear->GetValue(3), 11.0);
    EXPECT_DOUBLE_EQ(t.cApplLoanInterestRate->GetValue(3), 0.03);
}

// Checks which table position each kind of guarantee uses, then how the average behaves when an
// NHG loan shares its property with a guarantee-fund loan.
TEST(EdwPropertyFields, GuaranteeWeighting) {
    Deal deal;
    Basics(deal);
    // Payment ratios .9, .8, .7 and conversion factors .95, .85, .75 at 1 to
    // 3 for scenario 1.
    deal.Table("aPaymentRatio", {{1, 1, 0.9}, {1, 2, 0.8}, {1, 3, 0.7}});
    deal.Table("aMortgageConversionFactor", {{1, 1, 0.95}, {1, 2, 0.85}, {1, 3, 0.75}});
    // The first key of both tables is the scenario, so this value has to match the 1 in their
    // cells.
    deal.assumptions.aScenario = 1;
    // The first three members are raw input texts, the last two the factors the single loan should
    // end up with.
    struct Case {
        const char* type;
        const char* origination;
        const char* provider;
        double ratio;
        double conversion;
    };
    const Case cases[] = {
        {"7", "2013-12-31", "", 0.9, 0.95},                  // NHG before 2014
        {"7", "2014-01-01", "", 0.8, 0.95},                  // NHG from 2014
        {"9", "2015-01-01", "Credit Logement", 0.9, 0.95},   // the exact name
        {"9", "2015-01-01", "Credit Logement ", 0.8, 0.85},  // not the exact name
        {"10", "2015-01-01", "", 0.7, 0.75},
    };
    std::vector<Row> rows;
    // Every row names the property P but has its own borrower. The expected values hold only if
    // property groups also separate borrowers; otherwise the cases would blend into one average.
    for (std::size_t k = 0; k < std::size(cases); ++k)
        rows.push_back(PrepWith(PrepLoan("B" + std::to_string(k), "P"),
                                {{"iType_of_gurantee_provider", cases[k].type},
                                 {"iLoan_origination_date", cases[k].origination},
                                 {"iGuarantee_provider", cases[k].provider}}));
    // A property of an NHG loan and a guarantee-fund loan: the NHG loan
    // counts in the guaranteed balance only.
    rows.push_back(PrepWith(PrepLoan("B9", "P"), {{"iType_of_gurantee_provider", "7"}, {"iCurr_bal", "30000"}}));
    // Same borrower and property as the row before, so these two rows, 5 and 6, form one group.
    rows.push_back(PrepWith(PrepLoan("B9", "P"), {{"iType_of_gurantee_provider", "9"}, {"iCurr_bal", "60000"},
                                                  {"iGuarantee_provider", "Other"}}));
    Chunk chunk(deal, rows);
    PrepareProperties(chunk, deal.algo);
    const DataContainerEDW& t = chunk.Table();
    // In a group of one loan the balance cancels out, for example 90000 x 0.9 / 90000, so the
    // average equals the table cell.
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const int row = static_cast<int>(k);
        EXPECT_DOUBLE_EQ(t.pWAPaymentRatio_GBP->GetValue(row), cases[k].ratio) << k;
        EXPECT_DOUBLE_EQ(t.pWAMortgageConversionFactor_GBP->GetValue(row), cases[k].conversion) << k;
    }
    EXPECT_TRUE(t.pNHGFlag_BP->GetBool(0));
    // Row 5 is an NHG loan itself, but the flag describes the group, and the guarantee-fund loan
    // beside it makes it false.
    EXPECT_FALSE(t.pNHGFlag_BP->GetBool(5));
    // The code 7 is replaced by 1 in a mixed group, while the other loan keeps its 9.
    EXPECT_EQ(t.pTypeOfGuaranteeProvider_BP->GetValue(5), 1.0);
    EXPECT_EQ(t.pTypeOfGuaranteeProvider_BP->GetValue(6), 9.0);
    // 60000 x .8 / (30000 + 60000) and 60000 x .85 / 90000.
    EXPECT_DOUBLE_EQ(t.pWAPaymentRatio_GBP->GetValue(5), 60000 * 0.8 / 90000);
    // Read from the other row of the pair on purpose of coverage: both rows carry the group's
    // average.
    EXPECT_DOUBLE_EQ(t.pWAMortgageConversionFactor_GBP->GetValue(6), 60000 * 0.85 / 90000);
    EXPECT_EQ(t.pCurrBal_BP->GetValue(6), 90000.0);
}

// Two loans on one property with different valuations, areas and property types show which group
// figures are sums and which come from the loan valued last.
TEST(EdwPropertyFields, SumsValuesAndTheLatestValuationOfAProperty) {
    Deal deal;
    Basics(deal);
    // Applies to the second row alone, whose iLoan_other_4 of Y is read as a number other than 0.
    deal.Value("aOther4Adj", "DECIMAL", "0.05");
    Chunk chunk(deal, {PrepWith(PrepLoan("B1", "P1"),
                                {{"iMortgage_inscription", "50000"}, {"iPrior_balances", "1000"}}),
                       PrepWith(PrepLoan("B1", "P1"), {{"iCurr_val_type", "2"}, {"iCurr_val_date", "2018-03-01"},
                                                       {"iCurr_val_Amt", "160000"}, {"iLoan_other_4", "Y"},
                                                       {"iGeo_region", "2"}, {"iProp_type", "8"}})});
    PrepareProperties(chunk, deal.algo);
    const DataContainerEDW& t = chunk.Table();
    // The group's figures are written to each of its rows, so both must show the same values.
    for (int row : {0, 1}) {
        // The second row's desktop valuation is the latest: type 2, 20 %
        // off for both rows, area 2, property type 8.
        EXPECT_EQ(t.pValuationType_BP->GetInt(row), 2);
        EXPECT_EQ(t.pValuationDate_BP->GetDate(row), DayNumberFromYMD(2018, 3, 1));
        EXPECT_EQ(t.pGeoRegion_BP->GetValue(row), 2.0);
        EXPECT_EQ(t.pPropertyType_BP->GetInt(row), 8);
        EXPECT_EQ(t.pOrigBalance_BP->GetValue(row), 200000.0);
        EXPECT_EQ(t.pMortgageInscription_BP->GetValue(row), 50000.0);
        // The second row has no inscription, but the flag needs all loans of the group to lack
        // one.
        EXPECT_FALSE(t.pMortgageInscriptionIsNull_BP->GetBool(row));
        EXPECT_EQ(t.pPriorBalances_BP->GetValue(row), 1000.0);
        // 150000 x .8 + 160000 x .8 x 1.05.
        EXPECT_DOUBLE_EQ(t.pAdjOrigPropValue_BP->GetValue(row), 120000 + 134400);
    }
    // The area number stands on the group's first row only; the second keeps 0. The first row
    // shows 2, the area of the later valuation, although its own region is 1.
    EXPECT_EQ(t.pGeoRegionNumberUnique->GetValue(0), 2.0);
    EXPECT_EQ(t.pGeoRegionNumberUnique->GetValue(1), 0.0);
}

// The index table's rows hold their quarter number plus 100 in area 1.
void QuarterIndex(Deal& deal, int quarters) {
    std::vector<std::tuple<int, int, double>> cells;
    // Area 1 alone is filled, which is where the standard loan lies. Because a cell holds 100 plus
    // its quarter, an expected index figure shows directly which quarter was read.
    for (int q = 1; q <= quarters; ++q) cells.emplace_back(q, 1, 100.0 + q);
    deal.Table("aIndexTable", cells);
    // Has to follow the table: the indexation limits its quarters by UsableIndexQuarters_, and the
    // tests expect that limit to match the number of rows filled here.
    deal.assumptions.SetDerivedAssumptions();
}

// The three rows cover a valuation inside the index, one before its start and a commercial
// property. The latest quarter is the same for all of them.
TEST(EdwIndexation, QuarterNumbersFromTheStartOfTheIndex) {
    Deal deal;
    Basics(deal);
    QuarterIndex(deal, 12);
    deal.Value("aIndexStartDate", "DATE", "2016-01-15");
    deal.Value("aMVDIndexDate", "DATE", "2019-12-31");
    // May 2018: 4 x 2 + 2 = 10. Before the start: 1. The index end lies past
    // the 12 usable quarters (16): 12.
    Chunk chunk(deal, {PrepWith(PrepLoan("B1", "P1"),
                                {{"iCurr_val_date", "2018-05-20"}, {"iOrig_val_date", "2014-01-01"}}),
                       PrepWith(PrepLoan("B2", "P2"),
                                {{"iCurr_val_date", "2015-06-01"}, {"iOrig_val_date", "2014-01-01"}}),
                       PrepWith(PrepLoan("B3", "P3"), {{"iCurr_val_date", "2018-05-20"}, {"iProp_type", "9"}})});
    PrepareProperties(chunk, deal.algo);
    // The indexation works row by row but reads group columns, so all property groups are finished
    // first.
    for (int row = 0; row < 3; ++row) deal.algo.CalcPropValueIndexed_BP(row);
    const DataContainerEDW& t = chunk.Table();
    // A start in the middle of January counts like the first of the month, since only the quarter
    // matters.
    EXPECT_EQ(t.pOrigHPI_BP->GetValue(0), 110.0);
    EXPECT_EQ(t.pLatestHPI_BP->GetValue(0), 112.0);
    // June 2015 gives 4 x (-1) + 2 = -2, which is raised to quarter 1.
    EXPECT_EQ(t.pOrigHPI_BP->GetValue(1), 101.0);
    EXPECT_DOUBLE_EQ(t.pQuarnIndexation_BP->GetValue(0), 112.0 / 110.0);
    EXPECT_DOUBLE_EQ(t.rValuationAdj_BP->GetValue(0), 0.9);
    // 150000 less 10 % is 135000. The haircut enters once, although rValuationAdj_BP holds it as a
    // factor as well.
    EXPECT_DOUBLE_EQ(t.cPropValueIndexed_BP->GetValue(0), 135000 * 112.0 / 110.0);
    // Commercial properties are not indexed.
    EXPECT_DOUBLE_EQ(t.cPropValueIndexed_BP->GetValue(2), 135000);

    // A start in May counts May's quarter as 1.
    deal.Value("aIndexStartDate", "DATE", "2016-05-01");
    // Just the indexation is run again. It reads the start date on each call, and the property
    // columns from before are still valid: 4 x 2 + 2 - 1 = 9.
    deal.algo.CalcPropValueIndexed_BP(0);
    EXPECT_EQ(t.pOrigHPI_BP->GetValue(0), 109.0);
}

// One borrower with two properties, so the property step sees two groups of one loan and the
// borrower step one group of two. The loans differ in payment type and term to make their shares
// in the monthly profile distinguishable.
TEST(EdwBorrowerFields, AggregatesOfABorrowerAndItsMonthlyProfile) {
    Deal deal;
    Basics(deal);
    QuarterIndex(deal, 4);
    // Two loans of one borrower: the later one's income is the borrower's;
    // a linear loan with 182 days left (5.98 months, 6 whole).
    Chunk chunk(deal, {PrepWith(PrepLoan("B1", "P1"), {{"iPrimary_inc", "24000"}, {"iPrior_balances", "5000"}}),
                       PrepWith(PrepLoan("B1", "P2"), {{"iLoan_origination_date", "2016-01-01"},
                                                       {"iPrimary_inc", "36000"}, {"iCurr_bal", "6000"},
                                                       {"iOrig_bal", "6000"}, {"iPmt_type", "2"},
                                                       {"iLoan_maturity_date", "2020-07-01"}})});
    PrepareProperties(chunk, deal.algo);
    const LoanGroup& group = chunk.manager->BorrowerGroups().GroupAt(0);
    // Indexed values are filled for all the borrower's rows before the borrower step, the order
    // the ratio test follows too.
    for (int row : group) deal.algo.CalcPropValueIndexed_BP(row);
    deal.algo.CalcBorrowerFields_B(group, true);
    const DataContainerEDW& t = chunk.Table();
    // The last row of the group carries the borrower's record, so summing this column counts a
    // borrower once.
    EXPECT_EQ(t.cOneRecordBorr->GetValue(0), 0.0);
    EXPECT_EQ(t.cOneRecordBorr->GetValue(1), 1.0);
    // 36000 / 12 = 3000, from the loan granted in 2016. The incomes are not added up, which would
    // give 5000.
    EXPECT_EQ(t.pMnthIncome_B->GetValue(0), 3000.0);
    EXPECT_EQ(t.pLatestOriginationDate_BP->GetDate(0), DayNumberFromYMD(2016, 1, 1));
    // The claim was entered on the first loan and is read here from the second, as a borrower sum.
    EXPECT_EQ(t.pPriorBalances_B->GetValue(1), 5000.0);
    // 5000 prior + 100000 + 6000 originally lent.
    EXPECT_EQ(t.pAssumedOrigBal_B->GetValue(1), 111000.0);
    EXPECT_EQ(t.pCurrBal_B->GetValue(1), 96000.0);
    // Both loans are floating at 0.02 + 0.015, so the balance weights make no difference.
    EXPECT_DOUBLE_EQ(t.pWAIR_B->GetValue(1), 0.035);
    EXPECT_EQ(t.pOutstandingBalance_B[0]->GetValue(0), 96000.0);
    // This figure stays the loan's own balance, unlike the 96000 of the borrower.
    EXPECT_EQ(t.pBalForWeighting->GetValue(1), 6000.0);
    // The linear loan repays 1000 a month and nothing is left in its sixth
    // month; the annuity of 90000 over 240 months at 3.5 % adds its own
    // schedule.
    const std::vector<double>& pool = deal.state.ScheduledBalanceByMonth_;
    // Rebuilds the remaining balance independently, by taking the principal parts of the first
    // months off 90000. The balance goes in with a minus sign so that the principal parts come out
    // positive.
    const auto annuity = [](int months) {
        double repaid = 0;
        for (int m = 1; m <= months; ++m) repaid += PrincipalPayment(0, -90000, 0, m, 240, 0.035 / 12);
        return 90000 - repaid;
    };
    // Month 0 is the balance before any repayment, 90000 + 6000.
    EXPECT_DOUBLE_EQ(pool[0], 96000.0);
    EXPECT_DOUBLE_EQ(pool[1], 5000 + annuity(1));
    EXPECT_DOUBLE_EQ(pool[5], 1000 + annuity(5));
    // The linear loan has ended, so from here on the pool holds the annuity alone.
    EXPECT_DOUBLE_EQ(pool[6], annuity(6));
    EXPECT_DOUBLE_EQ(pool[239], annuity(239));
    // Twenty years are 240 months, numbered 0 to 239 with a balance left; the next one must be
    // exactly 0, not a rounding remainder.
    EXPECT_EQ(pool[240], 0.0);

    // Only the chunk's first scenario adds the profile.
    const std::vector<double> before = pool;
    // The same group runs again with the flag false. A second addition would double every month,
    // so comparing the whole vector reveals it.
    deal.algo.CalcBorrowerFields_B(group, false);
    EXPECT_EQ(pool, before);
}

// The moved cut-off date leaves a term that is not a whole number of months, to show that the
// profile rounds it up and ends at zero.
TEST(EdwBorrowerFields, ThePoolProfileOfAShortAnnuity) {
    Deal deal;
    Basics(deal);
    QuarterIndex(deal, 4);
    // Half a year left (182 days, 5.98 months, 6 whole): months 0 to 5
    // decreasing, 6 holds 0, later months 0.
    Chunk chunk(deal, {PrepWith(PrepLoan("B1", "P1"), {{"iPool_Cut_Off_Date", "2039-07-03"}})});
    PrepareProperties(chunk, deal.algo);
    deal.algo.CalcPropValueIndexed_BP(0);
    deal.algo.CalcBorrowerFields_B(chunk.manager->BorrowerGroups().GroupAt(0), true);
    // The remaining term is stored in years, here about 0.498; the profile multiplies it by 12
    // again before rounding up.
    EXPECT_NEAR(chunk.Table().pRTM->GetValue(0), 182 / 30.4375 / 12, 1e-10);
    const std::vector<double>& pool = deal.state.ScheduledBalanceByMonth_;
    // The comparison starts with month 1 against month 0, so the first repayment is covered too.
    for (int m = 1; m <= 5; ++m) EXPECT_LT(pool[static_cast<std::size_t>(m)], pool[static_cast<std::size_t>(m) - 1]);
    EXPECT_GT(pool[5], 0.0);
    EXPECT_EQ(pool[6], 0.0);
    EXPECT_EQ(pool[7], 0.0);
    // A defaulted borrower adds nothing.
    Deal other;
    // A second deal brings its own state, so its pool profile does not contain the balances added
    // above.
    Basics(other);
    QuarterIndex(other, 4);
    // Account status 3 makes PrepareLoanData raise the default flag.
    Chunk defaulted(other, {PrepWith(PrepLoan("B1", "P1"), {{"iAccount_status", "3"}})});
    PrepareProperties(defaulted, other.algo);
    other.algo.CalcPropValueIndexed_BP(0);
    other.algo.CalcBorrowerFields_B(defaulted.manager->BorrowerGroups().GroupAt(0), true);
    // Month 0 is the telling one: a performing loan would put its full 90000 there.
    EXPECT_EQ(other.state.ScheduledBalanceByMonth_[0], 0.0);
}

// Runs the steps through to the ratios, for one borrower with income and one without.
TEST(EdwRatios, LoanToValueAndDebtToIncome) {
    Deal deal;
    Basics(deal);
    QuarterIndex(deal, 4);
    deal.Spectrum("lstOLTVBuckets", {{0, 1}, {0.8, 2}});
    deal.Spectrum("lstDTIBuckets", {{0, 1}, {0.3, 2}});
    // The class 5 appears in neither bucket list, so finding it in the result proves that it came
    // from this setting.
    deal.Value("aDTI_DSCR_Class", "DECIMAL", "5");
    Chunk chunk(deal, {PrepWith(PrepLoan("B1", "P1"), {{"iPrimary_inc", "60000"}}),
                       PrepWith(PrepLoan("B2", "P2"), {{"iPrimary_inc", "0"}})});
    PrepareProperties(chunk, deal.algo);
    // For each borrower the indexed values come first, then the borrower's sums, and last the
    // ratios, which read those sums.
    for (const LoanGroup& group : chunk.manager->BorrowerGroups()) {
        for (int row : group) deal.algo.CalcPropValueIndexed_BP(row);
        deal.algo.CalcBorrowerFields_B(group, true);
        for (int row : group) {
            deal.algo.CalcCLTVIndexedIO(row);
            deal.algo.CalcOLTVAndDTI_B(row);
        }
    }
    const DataContainerEDW& t = chunk.Table();
    // 100000 originally lent against 135000 of adjusted value, rounded to ten decimals, which is
    // why an exact comparison works.
    EXPECT_EQ(t.cOLTV_B->GetValue(0), 0.7407407407);
    EXPECT_EQ(t.cOLTVClass_B->GetValue(0), 1.0);
    // The monthly income is 60000 / 12 = 5000, so the ratio stands for a monthly debt of about
    // 500.63.
    EXPECT_NEAR(t.cDTI_B->GetValue(0), 0.10012643001957, 1e-13);
    EXPECT_EQ(t.rDTI_B->GetValue(0), t.cDTI_B->GetValue(0));
    // 0.10 lies below the bucket limit of 0.3, so the first class applies.
    EXPECT_EQ(t.cDTIClass_B->GetValue(0), 1.0);
    // Without income: no ratio, the configured class.
    EXPECT_EQ(t.cDTI_B->GetValue(1), 0.0);
    EXPECT_EQ(t.cDTI_NonBTL_B->GetValue(1), 0.0);
    // A ratio of 0 would fall into bucket 1. The configured class keeps a borrower without income
    // apart from one with little debt.
    EXPECT_EQ(t.cDTIClass_B->GetValue(1), 5.0);
    // The standard loan has payment type 1, for which the interest-only figure is expected to be
    // 0.
    EXPECT_EQ(t.cCLTVIndexedIO->GetValue(0), 0.0);
}

}  // namespace
