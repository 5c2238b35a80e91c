/*
 * Supplies what the EDW tests run on: the traits that fit the family's types into the shared test
 * templates, one worked loan as a tape row, and one worked deal with its assumptions. A test fills
 * a Deal with WorkedDeal, builds rows with Loan and hands both to Passes, which runs the first
 * pass and then the scenarios. The figures of loan and deal belong together: the loan's region,
 * types and dates pick particular entries of the deal's vectors and tables, so a change on one
 * side can shift the expected results of tests that use both.
 */
#pragma once
// Test helpers of the EDW family: the family's deal and chunks
// (families/common/family_test_support.h) with its types and tape columns,
// and the worked loan and deal of the family's pool examples.

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "families/common/algo_manager_edw.h"
#include "families/common/family_test_support.h"
#include "families/edw/algo_country_base_edw.h"
#include "families/common/register_family_drivers.h"
#include "families/edw/register_edw.h"

namespace edwtest {

// The shared templates take these types and constants as their single parameter, so the names of
// the members are fixed by what the templates ask for.
struct Traits {
    using Assumptions = AssumptionsEDW;
    using State = AlgoState;
    using Algorithm = AlgoCountryBaseEDW;
    using Manager = AlgoManagerEDW;
    using Table = DataContainerEDW;
    static constexpr int kModelCode = 5;
    static constexpr bool kBespoke = true;
    // The family's registration and run driver, its model codes by text
    // and the calculated columns of its loan table.
    static CountryClasses Classes() { return EdwCountryClasses(); }
    static country_registry::FamilyDriver Driver() { return EdwFamilyDriver(); }
    // The call refers to a function of register_edw.cpp. That makes the linker keep that file's
    // object when it comes from a static library, and with it the static object that registers the
    // model codes.
    static void LinkRegistration() { (void)Classes(); }
    // The list is built on the first call and lives until the program ends, so returning a
    // reference is enough.
    static const std::vector<std::pair<const char*, int>>& CodeTexts() {
        static const std::vector<std::pair<const char*, int>> codes = {
            {"GRE", 5},  {"ESE", 15}, {"PTE", 16}, {"ITE", 17}, {"NLE", 18}, {"BEE", 19},
            {"IEE", 20}, {"FRE", 21}, {"BSP", 22}, {"SKE", 23}, {"SWI", 26}, {"GEE", 28}};
        return codes;
    }
    // Taken from the registered codes themselves, so the count follows when a code is added there;
    // the text list above has to be extended by hand.
    static constexpr std::size_t kModelCodeCount = kEdwModelCodes.size();
    // 158 named columns plus seven series of 31 years.
    static constexpr int kCalculatedColumns = 375;
    // The EDW tape columns with the types the steps read them by.
    static const std::vector<familytest::TapeField>& TapeFields() {
        // Decimals, integers, dates, Booleans, texts.
        static const std::vector<familytest::TapeField> fields = familytest::TapeColumns(
            {"iOrig_bal", "iCurr_bal", "iCurr_val_Amt", "iOrig_val_amt", "iArrearsBalance", "iPrimary_inc",
             "iSecondary_inc", "iPmt_due", "iCurr_int_rate", "iFinal_margin", "iCurr_margin", "iPrior_balances",
             "iMax_Bal", "iSubsidy_received", "iRev_margin1", "iRev_margin2", "iRev_margin3", "iPari_passu",
             "iGross_rental_income", "iMortgage_mandate", "iMortgage_inscription", "iDefault_or_foreclosure",
             "iSale_price_lower_limit"},
            {"iOrigination_Channel", "iProp_type", "iPurpose", "iOrig_val_type", "iCurr_val_type", "iGeo_region",
             "iRestructure_arrangement", "iOccupancy_type", "iBorr_empl_status", "iForeign_national", "iPmt_freq",
             "iPmt_type", "iInt_rate_type", "iSubsidy", "iPrimary_Inc_Verif", "iBankruptcy_arrangment_flag",
             "iAccount_status", "iType_of_gurantee_provider", "iLast_county_court_judgements_year"},
            {"iLoan_origination_date", "iLoan_maturity_date", "iCurr_val_date", "iLast_arrears_date",
             "iPool_Cut_Off_Date", "iInt_Rev_Date1", "iOrig_val_date", "iDefault_foreclosure_date",
             "iBKR1To10_reg_date", "iSale_date"},
            {"iLoan_other_1", "iLoan_other_2", "iLoan_other_3", "iLoan_other_4", "iLoan_other_5"},
            {"iProp_postcode", "iBorr_id", "iGuarantee_provider", "iProperty_id", "iOriginator", "iLoan_id"});
        // The five lists go in by type, so moving a name from one list to another changes the type
        // of its column.
        return fields;
    }
};

using Row = familytest::Row;
using Deal = familytest::Deal<Traits>;
using Chunk = familytest::Chunk<Traits>;
using familytest::With;

// The worked loan: cut-off 2020-01-01, lent 2015-01-01 until 2040-01-01,
// 100000 lent and 90000 outstanding at 3 % (margin 1 %), an annuity paid
// monthly; valued 150000 (full valuation) on 2015-01-01, region 1, income
// 60000, a registered charge of 120000.
inline Row Loan(const std::string& borrower = "B1", const std::string& property = "P1") {
    // The cells are text, as on a tape. Two loans made with the default arguments share borrower
    // and property; pass other identifiers to get separate groups. The loan identifier stays "L1"
    // whatever the arguments are.
    return {{"rowNumber", "1"},
            {"iBorr_id", borrower},
            {"iProperty_id", property},
            {"iLoan_id", "L1"},
            {"iOriginator", "Bank"},
            {"iPool_Cut_Off_Date", "2020-01-01"},
            {"iLoan_origination_date", "2015-01-01"},
            {"iLoan_maturity_date", "2040-01-01"},
            {"iOrig_bal", "100000"},
            {"iCurr_bal", "90000"},
            {"iCurr_int_rate", "3.0"},
            {"iCurr_margin", "1.0"},
            {"iInt_rate_type", "1"},
            {"iPmt_type", "1"},
            {"iPmt_freq", "1"},
            {"iPmt_due", "500"},
            {"iArrearsBalance", "0"},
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
            {"iForeign_national", "0"},
            {"iSubsidy", "0"},
            {"iRestructure_arrangement", "0"},
            {"iBankruptcy_arrangment_flag", "0"},
            {"iType_of_gurantee_provider", "0"},
            {"iPrior_balances", "0"},
            {"iPari_passu", "0"},
            {"iMortgage_mandate", "0"},
            {"iMortgage_inscription", "120000"},
            {"iDefault_or_foreclosure", "0"},
            {"iGross_rental_income", "0"},
            {"iLast_arrears_date", "2018-01-01"},
            {"iProp_postcode", "10001"}};
}

// Both passes over the rows: the first pass in a chunk of its own, then the
// scenario runs of the values, in order, in a fresh chunk of the same rows.
inline Chunk Passes(Deal& deal, const std::vector<Row>& rows, const std::vector<int>& values) {
    // This chunk is a temporary and is gone at the end of the statement, so whatever the scenario
    // runs need from the first pass has to be kept outside it.
    Chunk(deal, rows).manager->PrepareLoans(0);
    Chunk second(deal, rows);
    // The order of the values matters to callers, since the runs follow one another in the same
    // chunk.
    second.RunAll(deal, values);
    return second;
}

// The worked deal's assumptions (the end-to-end fixture's Greek deal): the
// values 1 to 7 are AAA to EXP at the positions 1, 3, 6, 9, 12, 15, 17;
// regions 1 and 2 lie in areas 1 and 2 (population .6 and .4); index 100
// in 2015 Q1 and 110 in 2019 Q4 in area 1; base frequency .02 for the
// loan-to-value class 1 and debt class 1, prime multipliers 5, 4, 3, 2.5,
// 2, 1.5, 1 and 1.2 times those with the geographic concentration; hits
// 1.05 (underwriter), 1.1 (occupancy 1), 1.1 (certification 1, 1), 1.05
// (payment type 1); house-price declines .45 to .1 in area 1; 18 months to
// foreclose in area 1, 24 in area 2; recoveries capped at .9; loss floors
// .02 x 1 to .4; a portfolio hit of 1.1 on half the pool; the factor's
// floor 1 and cap 1.2 in the first two years after closing (2019-01-01).
inline void WorkedDeal(Deal& deal) {
    // The names tie this list to the complete scale below: value 4 is "BBB", and "BBB" stands at
    // position 9 there. A name spelled differently in the two lists would break that link.
    deal.List("lstStressScenarios", {{1, "AAA"}, {2, "AA"}, {3, "A"}, {4, "BBB"}, {5, "BB"}, {6, "B"}, {7, "EXP"}});
    const char* complete[] = {"AAA", "AA_PLS", "AA", "AA_MNS", "A_PLS", "A", "A_MNS", "BBB_PLS", "BBB",
                              "BBB_MNS", "BB_PLS", "BB", "BB_MNS", "B_PLS", "B", "B_MNS", "EXP"};
    std::vector<std::pair<int, std::string>> items;
    // The position is the index plus one, so the array's order is the scale's order and 17 must
    // match its length.
    for (int k = 0; k < 17; ++k) items.emplace_back(k + 1, complete[k]);
    deal.List("lstStressScenariosComplete", items);
    // These identifiers return as the second key of the multiplier tables: 1 picks the prime
    // column, 2 the other.
    deal.List("lstLoanType", {{1, "Prime"}, {2, "NoPrime"}});
    deal.List("lstPropRegion", {{1, "North"}, {2, "South"}, {3, "Other"}});
    deal.List("lstPostcode", {{10, "10"}, {7, "7"}});
    deal.List("lstQuarnGeoArea", {{1, "Attica"}, {2, "Rest"}});
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"aAssumedRefRate", ".02"}, {"aAssumedLoanMargin", ".015"}, {"aGeoConcThresholdFactor", "1"},
             {"aUnderwriterHit", "1.05"}, {"aStressedJumboPropValueAdj", ".9"}, {"aFSAAdj", ".1"},
             {"aForeclosureCostFixed", "2000"}, {"aForeclosureCostVariable", ".05"},
             {"aTimingDelayedRecOutDefault", "6"}, {"aAssumedMonthsArrearRestructuring", "3"},
             {"aPortfolioLossFloorAAA", ".02"}, {"aDTI_DSCR_Class", "2"}, {"aIOMaturityConcTreshold", ".3"},
             {"aCPR", ".02"}, {"aInterestRate", ".03"}, {"aIOPerc", "0"}, {"aAverageCDR", ".0035"},
             {"aOther1Hit", "1.3"}, {"aOther2Hit", "1"}, {"aOther3Hit", "1"}, {"aOther4Adj", ".05"},
             {"aOther5Adj", "0"}, {"aPortfolioAdjFactorHit1", "1.1"}, {"aPortfolioAdjFactorAssPortfolio1", ".5"}})
        deal.Value(name, "DECIMAL", value);
    // A hit of 1 on a share of 0 is neutral, which leaves the first portfolio hit as the one that
    // counts.
    for (int k = 2; k <= 5; ++k) {
        deal.Value("aPortfolioAdjFactorHit" + std::to_string(k), "DECIMAL", "1");
        deal.Value("aPortfolioAdjFactorAssPortfolio" + std::to_string(k), "DECIMAL", "0");
    }
    // From 2015-01-01 to 2019-12-31 there are 20 calendar quarters, the number of rows the index
    // tables get below. Moving one of these two dates means changing that loop too.
    deal.Value("aIndexStartDate", "DATE", "2015-01-01");
    deal.Value("aMVDIndexDate", "DATE", "2019-12-31");
    deal.Value("aClosingDate", "DATE", "2019-01-01");
    // A list value is given by its item's name, so "Prime" stands for identifier 1 of lstLoanType.
    deal.Value("aLoanType", "LIST", "Prime", "lstLoanType");
    deal.Value("aDTICalculate", "BOOLEAN", "TRUE");

    // Areas 1 and 2 are the keys of the population, index, decline and timing figures. The worked
    // loan's region 1 leads to area 1 with a population share of .6; region 3 shares area 2 with
    // region 2.
    deal.Vector("aGeoRegionToGeoArea", {{1, 1}, {2, 2}, {3, 2}});
    deal.Vector("aPostcodeToGeoRegion", {{0, 1}, {1, 2}, {2, 2}});
    deal.Vector("aPopulationDistrib", {{1, 0.6}, {2, 0.4}});
    deal.Vector("aGeoAreaToJumboGroup", {{1, 1}, {2, 1}});
    deal.Vector("aLargeJumboValues", {{1, 1000000}});
    deal.Vector("aValuationAdj", {{1, 0.1}, {2, 0.2}});
    deal.Vector("aOccupancyTypeHit", {{1, 1.1}, {2, 1.0}, {3, 1.2}});
    deal.Vector("aPayFreqHit", {{1, 1.0}, {2, 1.0}, {3, 1.05}});
    deal.Vector("aLoanPurposeHit", {{1, 1.0}, {2, 1.1}});
    deal.Vector("aOriginationChannelHit", {{1, 1.0}, {2, 1.15}});
    deal.Vector("aIRTypeHit", {{1, 1.0}, {2, 1.0}, {3, 1.0}, {4, 1.05}});
    std::vector<std::pair<int, double>> paymentTypes;
    // Payment type 1, the worked loan's, gets 1.05, and the types 2 to 9 get the neutral 1.
    for (int k = 1; k <= 9; ++k) paymentTypes.emplace_back(k, k == 1 ? 1.05 : 1.0);
    deal.Vector("aPaymentTypeHit", paymentTypes);
    deal.Vector("aForeignBorrowerHit", {{0, 1.0}, {1, 1.2}});
    deal.Vector("aBankruptcyVoluntaryArrangementHit", {{1, 1.4}, {2, 1.0}, {3, 1.6}});
    deal.Vector("aCCJHit", {{1, 1.3}, {2, 1.0}});
    deal.Vector("aBKRHit", {{1, 1.25}, {2, 1.0}});
    // Types 7, 9 and 10, those IsGuaranteed accepts, carry the different hits .8, .85 and .95, so
    // a result shows which of them was read.
    deal.Vector("aGuaranteeProviderHit", {{1, 0.9}, {2, 1.0}, {3, 1.0}, {4, 1.0}, {5, 1.0}, {6, 1.0}, {7, 0.8},
                                          {8, 1.0}, {9, 0.85}, {10, 0.95}});
    deal.Vector("aRestructuringArrangmentHit", {{1, 1.5}, {2, 1.2}});
    deal.Vector("aOriginalTerm", {{1, 1.1}, {2, 1.0}});
    deal.Table("aCertificationTypeHit", {{1, 1, 1.1}, {1, 2, 1.3}, {2, 1, 1.2}, {2, 2, 1.4}});
    deal.Table("aInterestOnlyHit", {{1, 1, 1.1}, {1, 2, 1.2}, {2, 1, 1.3}, {2, 2, 1.4}});
    // The keys are the loan-to-value class, then the debt class. The worked loan lent 100000 on
    // 150000, a ratio of about .67, which lies below .8 and so in loan-to-value class 1.
    deal.Table("aDefaultTable", {{1, 1, 0.02}, {1, 2, 0.03}, {2, 1, 0.04}, {2, 2, 0.05}, {3, 1, 0.06}, {3, 2, 0.08}});
    // By scenario value and loan type (1 prime, 2 not).
    const double prime[] = {5, 4, 3, 2.5, 2, 1.5, 1};
    // The rows keep fixed ratios: the geographic multipliers are 1.2 times the plain ones (6 = 1.2
    // x 5), and those of loan type 2 are 1.5 times the prime ones (7.5 = 1.5 x 5, 9 = 1.5 x 6).
    // Change the four arrays together to keep them.
    const double primeGeo[] = {6, 4.8, 3.6, 3, 2.4, 1.8, 1.2};
    const double other[] = {7.5, 6, 4.5, 3.75, 3, 2.25, 1.5};
    const double otherGeo[] = {9, 7.2, 5.4, 4.5, 3.6, 2.7, 1.8};
    std::vector<std::tuple<int, int, double>> multipliers, geoMultipliers;
    for (int v = 1; v <= 7; ++v) {
        // The scenario value is the first key and the loan type the second. Values start at 1 and
        // the arrays at 0, hence v - 1.
        multipliers.insert(multipliers.end(), {{v, 1, prime[v - 1]}, {v, 2, other[v - 1]}});
        geoMultipliers.insert(geoMultipliers.end(), {{v, 1, primeGeo[v - 1]}, {v, 2, otherGeo[v - 1]}});
    }
    deal.Table("aScenarioMultiplier", multipliers);
    deal.Table("aGeoScenarioMultiplier", geoMultipliers);
    std::vector<std::tuple<int, int, double>> arrears, hpd, timing;
    // One row for each arrears class and one column for each scenario value; class 2 at value 1 is
    // .6.
    const double rates[3][7] = {{0.3, 0.28, 0.26, 0.24, 0.22, 0.2, 0.1},
                                {0.6, 0.55, 0.5, 0.45, 0.4, 0.35, 0.2},
                                {0.9, 0.85, 0.8, 0.75, 0.7, 0.65, 0.4}};
    const double declines[2][7] = {{0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.1}, {0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.15}};
    for (int v = 1; v <= 7; ++v) {
        // Here the class or area is the first key and the scenario value the second, the reverse
        // of the multiplier tables. Swapping them would still compile, as both are integers.
        for (int c = 1; c <= 3; ++c) arrears.emplace_back(c, v, rates[c - 1][v - 1]);
        for (int g = 1; g <= 2; ++g) {
            hpd.emplace_back(g, v, declines[g - 1][v - 1]);
            // The months depend on the area alone, but the table is keyed by scenario too, so each
            // area's figure is repeated for the seven values.
            timing.emplace_back(g, v, g == 1 ? 18 : 24);
        }
    }
    deal.Table("aDefaultTableArrears", arrears);
    deal.Table("aHPDTable", hpd);
    deal.Table("aForeclosureTiming", timing);
    std::vector<std::tuple<int, int, double>> index, subsidised;
    // Twenty quarters make 19 steps, hence the division by 19: area 1 starts at exactly 100 and
    // reaches 110 at quarter 20, area 2 reaches 105. The factors 10.0 and 5.0 keep the division in
    // floating point; with integers the index would move in whole steps.
    for (int q = 1; q <= 20; ++q) {
        index.emplace_back(q, 1, 100 + 10.0 * (q - 1) / 19);
        index.emplace_back(q, 2, 100 + 5.0 * (q - 1) / 19);
        // The subsidised index stays at 100 in both areas, so it shows no growth between two
        // quarters.
        subsidised.emplace_back(q, 1, 100);
        subsidised.emplace_back(q, 2, 100);
    }
    deal.Table("aIndexTable", index);
    deal.Table("aSubsidisedIndexTable", subsidised);
    // Vectors set by Values have no keys, so the place in the list counts: seven figures, from AAA
    // to EXP.
    deal.Values("aCommercialMVDAdjustment", {0.6, 0.55, 0.5, 0.45, 0.4, 0.35, 0.25});
    deal.Values("aMandateCredit", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    deal.Values("aRRCap", {0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9});
    // Guarantees by scenario: payment ratios and conversion factors at 1 to 3.
    std::vector<std::tuple<int, int, double>> paymentRatio, conversion;
    const double ratios[] = {0.9, 0.8, 0.7}, factors[] = {0.95, 0.85, 0.75};
    for (int v = 1; v <= 7; ++v)
        for (int k = 1; k <= 3; ++k) {
            // These tables have the scenario value first again, then the position 1 to 3. The
            // ratios do not vary by scenario.
            paymentRatio.emplace_back(v, k, ratios[k - 1]);
            conversion.emplace_back(v, k, factors[k - 1]);
        }
    deal.Table("aPaymentRatio", paymentRatio);
    deal.Table("aMortgageConversionFactor", conversion);
    // Three ways to spread defaults over 30 entries. Each adds up to 1: the middle one as .4 + .3
    // + .2 + .1, the front one in its first entry, the back one in halves on the fourth and fifth.
    // A changed entry has to be balanced by another to keep that total.
    std::vector<double> mid(30, 0.0), front(30, 0.0), back(30, 0.0);
    mid[0] = 0.4, mid[1] = 0.3, mid[2] = 0.2, mid[3] = 0.1;
    front[0] = 1.0;
    back[3] = back[4] = 0.5;
    deal.Values("aMidDefaultDistr", mid);
    deal.Values("aFrontDefaultDistr", front);
    deal.Values("aBackDefaultDistr", back);
    // With the AAA floor of .02 these factors give .02 for AAA, .018 for AA and .008 for EXP.
    deal.Values("aLossFloorScalingFactor", {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4});
    // The two entries of cap and floor belong to the two classes of lstPAFYears below: 1.2 and 1
    // for less than two years, 1.3 and .9 from two years on.
    deal.Values("aPAFCap", {1.2, 1.3});
    deal.Values("aPAFFloor", {1.0, 0.9});
    deal.Values("aIOExposureFFMatrix", {0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.2});
    // Each pair is a lower bound, which is included, and the class that starts there: .79 is class
    // 1, .8 class 2 and 1.0 class 3.
    deal.Spectrum("lstOLTVBuckets", {{0, 1}, {0.8, 2}, {1.0, 3}});
    deal.Spectrum("lstDTIBuckets", {{0, 1}, {0.3, 2}});
    // Interest cover: none is "Class -1", then classes 1 and 2.
    deal.assumptions.SetSpectrum(deal.xml(
        "<Spectrum><Code>lstICRBuckets</Code><Items>"
        "<Item><Name>Class -1</Name><ID>-1</ID><MinInclusive>0</MinInclusive></Item>"
        "<Item><Name>Class 1</Name><ID>1</ID><MinInclusive>0.000001</MinInclusive></Item>"
        "<Item><Name>Class 2</Name><ID>2</ID><MinInclusive>1.25</MinInclusive></Item></Items></Spectrum>"));
    // The class numbers are the first keys of aDefaultTableArrears, so a class added here needs
    // its seven rates there.
    deal.Spectrum("lstCurrentArrearsClass", {{0, 1}, {1, 2}, {3, 3}});
    deal.Spectrum("lstIOCLTVClass", {{0, 1}, {0.8, 2}});
    deal.Spectrum("lstIORTMClass", {{0, 1}, {120, 2}});
    deal.Spectrum("lstRestructuringArrears", {{0, 1}, {12, 2}});
    deal.Spectrum("lstPAFYears", {{0, 1}, {2, 2}});
    deal.Spectrum("lstAVMClass", {{0, 1}});
    // This comes last because what it derives can draw only on assumptions already set. A test
    // that changes an input afterwards should bear in mind that the derivation ran before the
    // change.
    deal.assumptions.SetDerivedAssumptions();
}

}  // namespace edwtest
