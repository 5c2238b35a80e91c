/*
 * Supplies the UKP tests with a family description, one worked loan and one worked deal. Traits
 * plugs the UKP types into the shared Deal and Chunk templates and the registration suite. A test
 * typically fills a Deal through WorkedDeal, builds rows from Loan and hands both to Passes, which
 * runs the first pass and then the scenario runs. The loan's codes and the deal's tables are
 * matched to each other, so changing a code, a bucket bound or a table cell here shifts the
 * expected figures of the tests that use them.
 */
#pragma once
// Test helpers of the UKP family: the family's deal and chunks
// (families/common/testing/family_test_support.h) with its types and tape
// columns, and the worked loan and deal of the family's examples.

#include <string>
#include <utility>
#include <vector>

#include "families/common/testing/family_test_support.h"
#include "families/ukp/algo_country_base_ukp.h"
#include "families/ukp/algo_manager_ukp.h"
#include "families/ukp/algo_state_ukp.h"
#include "families/ukp/register_ukp.h"

namespace ukptest {

// What the shared test templates need to know of the family, given as types, constants and static
// functions; no object of it is needed.
struct Traits {
    using Assumptions = AssumptionsUKP;
    using State = AlgoStateUKP;
    using Algorithm = AlgoCountryBaseUKP;
    using Manager = AlgoManagerUKP;
    using Table = DataContainerUKP;
    // One of the three codes stands for the family, since all three are registered with the same
    // classes.
    static constexpr int kModelCode = 24;
    static constexpr bool kBespoke = false;
    // The family's registration and run driver, its model codes by text
    // and the calculated columns of its loan table.
    static CountryClasses Classes() { return UkpCountryClasses(); }
    static country_registry::FamilyDriver Driver() { return UkpFamilyDriver(); }
    // The call is made for its reference to register_ukp.cpp: a linker may drop an object file of
    // a static library that nothing refers to, and with it the static object that registers the
    // model codes. The result itself is not needed.
    static void LinkRegistration() { (void)Classes(); }
    static const std::vector<std::pair<const char*, int>>& CodeTexts() {
        static const std::vector<std::pair<const char*, int>> codes = {
            {"UKP", 24}, {"UKB", 25}, {"UKN", 27}};
        return codes;
    }
    static constexpr std::size_t kModelCodeCount = kUkpModelCodes.size();
    // 152 named columns and 5 series of 31 years; it has to change together with the column lists.
    static constexpr int kCalculatedColumns = 307;
    // The UKP tape columns with the types the steps read them by.
    static const std::vector<familytest::TapeField>& TapeFields() {
        // Decimals, integers, dates, Booleans, texts.
        static const std::vector<familytest::TapeField> fields = familytest::TapeColumns(
            {"iOrig_bal", "iCurr_bal", "iCurr_val_Amt", "iOrig_val_amt", "iArrearsBalance", "iPrimary_inc",
             "iSecondary_inc", "iPmt_due", "iCurr_int_rate", "iFinal_margin", "iPrior_balances", "iMax_Bal",
             "iSubordinated_claims", "iGross_rental_income", "iDefault_or_foreclosure",
             "iCCJ_value_satisfied_primary", "iCCJ_value_unsatisfied_primary", "iCCJ_value_satisfied_secondary",
             "iCCJ_value_unsatisfied_secondary", "iSale_price"},
            {"iOrigination_Channel", "iProp_type", "iCurr_int_rate_index", "iRevised_int_rate_index", "iPurpose",
             "iOrig_val_type", "iCurr_val_type", "iGeo_region", "iRestructure_arrangement", "iOccupancy_type",
             "iBorr_empl_status", "iPmt_type", "iInt_rate_type", "iPrimary_Inc_Verif", "iAccount_status",
             "iBankruptcy_flag_primary", "iBankruptcy_flag_secondary", "iFirst_time_buyer"},
            {"iLoan_origination_date", "iLoan_maturity_date", "iCurr_val_date", "iFinal_step_date",
             "iLast_arrears_date", "iPool_Cut_Off_Date", "iOrig_val_date", "iDefault_foreclosure_date", "iSale_date"},
            {"iLoan_other_1", "iLoan_other_2", "iLoan_other_3", "iLoan_other_4", "iLoan_other_5"},
            {"iProp_postcode", "iBorr_id", "iProperty_id", "iLoan_id", "iHelp_to_buy"});
        // The groups hold 20, 18, 9, 5 and 5 names, 57 in all, which is the whole of
        // LUMO_UKP_INPUT_FIELDS. "rowNumber" is not among them.
        return fields;
    }
};

using Row = familytest::Row;
using Deal = familytest::Deal<Traits>;
using Chunk = familytest::Chunk<Traits>;
using familytest::With;

// The worked loan: cut-off 2020-01-01, lent 2015-01-01 until 2040-01-01,
// 100000 lent and 90000 outstanding at .03 with a final margin of .015 over
// rate index 1, an annuity; valued 150000 (full valuation) on 2015-01-01,
// region 1, income 60000, a first-time buyer with bankruptcy flags 2 and 2
// and an unsatisfied judgement of 500.
inline Row Loan(const std::string& borrower = "B1", const std::string& property = "P1") {
    // Values are texts, as on a tape. The row number "1" and loan "L1" are the same in every row
    // made here, and so are borrower and property unless the caller passes others, so a test with
    // several loans must tell them apart itself. The dates give 60 months since origination, 240
    // months to maturity and an original term of 300.
    return {{"rowNumber", "1"},
            {"iBorr_id", borrower},
            {"iProperty_id", property},
            {"iLoan_id", "L1"},
            {"iPool_Cut_Off_Date", "2020-01-01"},
            {"iLoan_origination_date", "2015-01-01"},
            {"iLoan_maturity_date", "2040-01-01"},
            {"iOrig_bal", "100000"},
            {"iCurr_bal", "90000"},
            {"iCurr_int_rate", ".03"},
            {"iFinal_margin", ".015"},
            {"iCurr_int_rate_index", "1"},
            {"iInt_rate_type", "1"},
            {"iPmt_type", "1"},
            {"iGeo_region", "1"},
            {"iAccount_status", "1"},
            {"iCurr_val_Amt", "150000"},
            {"iOrig_val_amt", "150000"},
            {"iCurr_val_type", "1"},
            {"iOrig_val_type", "1"},
            {"iCurr_val_date", "2015-01-01"},
            {"iOrig_val_date", "2015-01-01"},
            {"iPrimary_inc", "60000"},
            {"iSecondary_inc", "0"},
            {"iProp_type", "1"},
            {"iOccupancy_type", "1"},
            {"iPurpose", "1"},
            {"iOrigination_Channel", "1"},
            {"iBorr_empl_status", "1"},
            {"iPrimary_Inc_Verif", "1"},
            {"iFirst_time_buyer", "1"},
            {"iBankruptcy_flag_primary", "2"},
            {"iBankruptcy_flag_secondary", "2"},
            {"iCCJ_value_unsatisfied_primary", "500"},
            {"iProp_postcode", "AB1 2CD"},
            {"iLast_arrears_date", "2018-01-01"}};
}

// Both passes over the rows: the first pass in a chunk of its own, then the
// scenario runs of the values, in order, in a fresh chunk of the same rows.
inline Chunk Passes(Deal& deal, const std::vector<Row>& rows, const std::vector<int>& values) {
    // This chunk is a temporary that is gone at the end of the statement, so only what the first
    // pass leaves in the deal can reach the second one. The scenario runs therefore start from
    // freshly built rows.
    Chunk(deal, rows).manager->PrepareLoans(0);
    Chunk second(deal, rows);
    // The values run in the order given, and the returned chunk is as the last of them left it.
    second.RunAll(deal, values);
    return second;
}

// The scale of the family: values 1 to 7 are AAA, AA, A, BBB, BB, B, EXP at
// positions 1, 3, 6, 9, 12, 15, 17 of the complete scale.
inline void Scale(Deal& deal) {
    deal.List("lstStressScenarios", {{1, "AAA"}, {2, "AA"}, {3, "A"}, {4, "BBB"}, {5, "BB"}, {6, "B"}, {7, "EXP"}});
    const char* complete[] = {"AAA", "AA_PLS", "AA", "AA_MNS", "A_PLS", "A", "A_MNS", "BBB_PLS", "BBB",
                              "BBB_MNS", "BB_PLS", "BB", "BB_MNS", "B_PLS", "B", "B_MNS", "EXP"};
    std::vector<std::pair<int, std::string>> items;
    // Positions count from 1, the array from 0: "BBB" is complete[8] and gets position 9.
    for (int k = 0; k < 17; ++k) items.emplace_back(k + 1, complete[k]);
    deal.List("lstStressScenariosComplete", items);
}

// The worked deal's assumptions (the same as the end-to-end fixture's):
// regions 1 and 2 lie in areas 1 and 2; region 3 ("Other") and a missing
// region leave the area to the postcode: "AB1" area 1, "Other" area 2.
// Index 100 in 2015 Q1 and 110 in 2019 Q4 in area 1; hits 1.05
// (underwriter), 1.1 (occupancy 1), 1.1 (certification 1, 1), 1.05
// (payment type 1), first-time buyer 1.1, judgements of 1 to 999 1.3; the
// regulator's adjustment 10 % for houses and flats, 20 % for shops.
inline void WorkedDeal(Deal& deal) {
    // The seven-entry vectors and the scenario tables below are laid out by the values 1 to 7 of
    // this scale, AAA first and EXP last.
    Scale(deal);
    deal.List("lstPropRegion", {{1, "North"}, {2, "South"}, {3, "Other"}});
    deal.List("lstPostcode", {{1, "AB1"}, {2, "Other"}});
    deal.List("lstQuarnGeoArea", {{1, "North"}, {2, "South"}});
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"aAssumedRefRate", ".02"}, {"aGeoConcThresholdFactor", "1"}, {"aUnderwriterHit", "1.05"},
             {"aStressedJumboPropValueAdj", ".9"}, {"aForeclosureCostFixed", "2000"},
             {"aForeclosureCostVariable", ".05"}, {"aAssumedMonthsArrearRestructuring", "3"},
             {"aPortfolioLossFloorAAA", ".02"}, {"aDTI_DSCR_Class", "2"}, {"aIOMaturityConcTreshold", ".3"},
             {"aCPR", ".02"}, {"aInterestRate", ".03"}, {"aIOPerc", "0"}, {"aAverageCDR", ".0035"},
             {"aOther1Hit", "1.3"}, {"aOther2Hit", "1"}, {"aOther3Hit", "1"}, {"aOther4Adj", ".05"},
             {"aOther5Adj", "0"}, {"aAssumedSVRMarginIncreasing", ".02"},
             {"aAssumedSVRMarginStableDecreasing", ".01"}, {"aAssumedIOMaturityExtension", "30.9"},
             {"aPortfolioAdjFactorHit1", "1.1"}, {"aPortfolioAdjFactorAssPortfolio1", ".5"}})
        deal.Value(name, "DECIMAL", value);
    // Slots 2 to 5 are neutral, with factor 1 and share 0, which leaves slot 1 with its 1.1 and .5
    // as the only one with an effect.
    for (int k = 2; k <= 5; ++k) {
        deal.Value("aPortfolioAdjFactorHit" + std::to_string(k), "DECIMAL", "1");
        deal.Value("aPortfolioAdjFactorAssPortfolio" + std::to_string(k), "DECIMAL", "0");
    }
    // The start date makes 2015 Q1 quarter 1, and the index date at the end of 2019 falls in
    // quarter 20, the last one that "aIndexTable" holds below.
    deal.Value("aIndexStartDate", "DATE", "2015-01-01");
    deal.Value("aMVDIndexDate", "DATE", "2019-12-31");
    deal.Value("aClosingDate", "DATE", "2019-01-01");

    // Entries count from 1, so region 1 gives area 1 and region 2 area 2. There is no third entry,
    // which is what sends region 3 to the postcode.
    deal.Values("aGeoRegionToGeoArea", {1, 2});
    deal.Values("aPostcodeToGeoRegion", {1, 2});
    deal.Values("aPopulationDistrib", {0.6, 0.4});
    deal.Values("aLargeJumboValues", {1000000, 1000000});
    deal.Values("aValuationAdj", {0.1, 0.2});
    deal.Values("aSustainableHPD", {0.3, 0.25});
    // The loan's code picks the entry, counted from 1: occupancy type 1 takes 1.1.
    deal.Values("aOccupancyTypeHit", {1.1, 1.0, 1.2});
    deal.Values("aLoanPurposeHit", {1.0, 1.1});
    deal.Values("aOriginationChannelHit", {1.0, 1.15});
    deal.Values("aIRTypeHit", {1.0, 1.0, 1.0, 1.05, 1.0});
    deal.Values("aPaymentTypeHit", {1.05, 1, 1, 1, 1, 1, 1});
    deal.Values("aFTBHit", {1.1, 1.0});
    // Entry 2 is the neutral 1.0, and both flags of the worked loan are 2.
    deal.Values("aBankruptcyVoluntaryArrangementHit", {1.4, 1.0, 1.6});
    // One entry per class of "lstCCJBuckets": the worked loan's judgement of 500 lies between the
    // bounds 1 and 1000, which is class 2, and so takes 1.3.
    deal.Values("aCCJHit", {1.0, 1.3, 1.6});
    deal.Values("aRestructuringArrangmentHit", {1.5, 1.2});
    deal.Values("aOriginalTerm", {1.0, 1.05, 1.1});
    // Entries 1 and 2 are the houses and flats, entry 8 the shops; the worked loan has property
    // type 1 and takes 0.1.
    deal.Values("aFSAAdj", {0.1, 0.1, 0, 0, 0, 0, 0, 0.2});
    deal.Values("aInterestRateIndexValuesMatrix", {0.01, 0.005});
    deal.Values("aScenarioMultiplier", {5, 4, 3, 2.5, 2, 1.5, 1});
    // Each entry is 1.2 times the plain multiplier above, for instance 5 * 1.2 = 6 for AAA and 1 *
    // 1.2 = 1.2 for EXP.
    deal.Values("aGeoScenarioMultiplier", {6, 4.8, 3.6, 3, 2.4, 1.8, 1.2});
    deal.Values("aCommercialMVDAdjustment", {0.6, 0.55, 0.5, 0.45, 0.4, 0.35, 0.25});
    deal.Values("aForeclosureTiming", {18, 18, 18, 18, 18, 18, 18});
    deal.Values("aRRCap", {0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9});
    std::vector<double> mid(30, 0.0);
    // The four shares add up to 1, so the other 26 entries stay 0 and nothing is left
    // undistributed.
    mid[0] = 0.4, mid[1] = 0.3, mid[2] = 0.2, mid[3] = 0.1;
    deal.Values("aMidDefaultDistr", mid);
    deal.Values("aLossFloorScalingFactor", {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4});
    deal.Values("aPAFCap", {1.2, 1.3});
    deal.Values("aPAFFloor", {0.8, 0.9});
    deal.Values("aIOExposureFFMatrix", {0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.2});
    // A cell is first index, second index, value, with both indexes counted from 1.
    deal.Table("aCertificationTypeHit", {{1, 1, 1.1}, {1, 2, 1.3}, {2, 1, 1.2}, {2, 2, 1.4}});
    // Four cells cover the two classes of "lstIOCLTVClass" combined with the two of
    // "lstIORTMClass"; another bound in either list would need further cells.
    deal.Table("aInterestOnlyHit", {{1, 1, 1.1}, {1, 2, 1.2}, {2, 1, 1.3}, {2, 2, 1.4}});
    // The first index runs over the four classes of "lstSLTVBuckets" and the second over two
    // classes, as in "lstDTIBuckets". With ratios of 0.7 and 0.35, for example, both classes are 2
    // and the cell is 0.03.
    deal.Table("aDefaultTable", {{1, 1, 0.01}, {1, 2, 0.015}, {2, 1, 0.02}, {2, 2, 0.03}, {3, 1, 0.04},
                                 {3, 2, 0.05}, {4, 1, 0.06}, {4, 2, 0.08}});
    std::vector<std::tuple<int, int, double>> index;
    // A straight line over 20 quarters has 19 steps, hence the division by 19: quarter 1 gives 100
    // in both areas, quarter 20 gives 110 in area 1 and 105 in area 2. For a valuation in the
    // first quarter, area 1 has thus risen by 10 %.
    for (int q = 1; q <= 20; ++q) {
        index.emplace_back(q, 1, 100 + 10.0 * (q - 1) / 19);
        index.emplace_back(q, 2, 100 + 5.0 * (q - 1) / 19);
    }
    deal.Table("aIndexTable", index);
    std::vector<std::tuple<int, int, double>> hpd;
    const double north[] = {0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.1};
    const double south[] = {0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.15};
    // Cells are area, scenario value, decline. Area 2 lies 0.05 above area 1 at every value, so a
    // loan put in the wrong area shows in the result.
    for (int v = 1; v <= 7; ++v) {
        hpd.emplace_back(1, v, north[v - 1]);
        hpd.emplace_back(2, v, south[v - 1]);
    }
    deal.Table("aHPDTable", hpd);
    std::vector<std::tuple<int, int, double>> arrears;
    const double rates[3][7] = {{0.3, 0.28, 0.26, 0.24, 0.22, 0.2, 0.1},
                                {0.6, 0.55, 0.5, 0.45, 0.4, 0.35, 0.2},
                                {0.9, 0.85, 0.8, 0.75, 0.7, 0.65, 0.4}};
    // Three arrears classes by seven scenario values, both moved from the array's 0-based to the
    // table's 1-based count: class 2 at BBB (value 4) is rates[1][3] = 0.45.
    for (int c = 1; c <= 3; ++c)
        for (int v = 1; v <= 7; ++v) arrears.emplace_back(c, v, rates[c - 1][v - 1]);
    deal.Table("aDefaultTableArrears", arrears);
    // Each pair is the lower bound of a bucket and its class, and a bucket reaches up to the next
    // bound. The last one is open, so a ratio of 1.2 is still class 4.
    deal.Spectrum("lstSLTVBuckets", {{0, 1}, {0.6, 2}, {0.8, 3}, {1.0, 4}});
    deal.Spectrum("lstDTIBuckets", {{0, 1}, {0.3, 2}});
    deal.Spectrum("lstICRBuckets", {{0, 1}, {1.25, 2}});
    deal.Spectrum("lstCCJBuckets", {{0, 1}, {1, 2}, {1000, 3}});
    deal.Spectrum("lstIOCLTVClass", {{0, 1}, {0.8, 2}});
    deal.Spectrum("lstIORTMClass", {{0, 1}, {120, 2}});
    // A figure of 2 falls in class 2 and one of 3 in class 3; the classes are the first index of
    // "aDefaultTableArrears".
    deal.Spectrum("lstCurrentArrearsClass", {{0, 1}, {1, 2}, {3, 3}});
    deal.Spectrum("lstRestructuringArrears", {{0, 1}, {12, 2}});
    deal.Spectrum("lstPAFYears", {{0, 1}, {2, 2}});
    // The deal overrides the three required assumptions.
    for (const char* name : {"aClosingDate", "aAverageCDR"})
        deal.Load(std::string("<Assumption><Code>") + name + "</Code><IsOverridden>TRUE</IsOverridden><Value>" +
                      (name[1] == 'C' ? "2019-01-01" : ".0035") + "</Value></Assumption>",
                  true);
    // The same two cells as the vector set above, now marked as overridden: index 1 is 0.01 and
    // index 2 is 0.005.
    deal.Load("<Assumption><Code>aInterestRateIndexValuesMatrix</Code><IsOverridden>TRUE</IsOverridden><Matrix1D>"
              "<Cell><IDX1>1</IDX1><Value>0.01</Value></Cell><Cell><IDX1>2</IDX1><Value>0.005</Value></Cell>"
              "</Matrix1D></Assumption>",
              true);
    // Comes last so that the lists, the values and the overrides are in place when the derived
    // assumptions are set.
    deal.assumptions.SetDerivedAssumptions();
}

}  // namespace ukptest
