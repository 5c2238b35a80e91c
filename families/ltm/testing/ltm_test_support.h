#pragma once
// Test helpers of the LTM family: the family's deal and chunks
// (families/common/testing/family_test_support.h) with its types and tape
// columns, and the deal and loan of the worked example.

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "families/common/testing/family_test_support.h"
#include "families/ltm/algo_country_base_ltm.h"
#include "families/ltm/algo_manager_ltm.h"
#include "families/ltm/register_ltm.h"

namespace ltmtest {

struct Traits {
    using Assumptions = AssumptionsLTM;
    using State = AlgoState;
    using Algorithm = AlgoCountryBaseLTM;
    using Manager = AlgoManagerLTM;
    using Table = DataContainerLTM;
    static constexpr int kModelCode = 35;
    static constexpr bool kBespoke = true;
    // The family's registration and run driver, its model codes by text
    // and the calculated columns of its loan table.
    static CountryClasses Classes() { return LtmCountryClasses(); }
    static country_registry::FamilyDriver Driver() { return LtmFamilyDriver(); }
    static void LinkRegistration() { (void)Classes(); }
    static const std::vector<std::pair<const char*, int>>& CodeTexts() {
        static const std::vector<std::pair<const char*, int>> codes = {
            {"BRI", 29}, {"BRN", 30}, {"CLI", 31}, {"CLN", 32}, {"COI", 33},
            {"CON", 34}, {"MXI", 35}, {"MXN", 36}, {"PAI", 37}, {"SVI", 38}};
        return codes;
    }
    static constexpr std::size_t kModelCodeCount = kLtmModelCodes.size();
    static constexpr int kCalculatedColumns = DataContainerLTM::kCalculatedColumns;
    // The tape columns the steps read, with the types they read them by.
    static const std::vector<familytest::TapeField>& TapeFields() {
        static const std::vector<familytest::TapeField> fields = {
            {"rowNumber", "INTEGER"},
            {"iLoanId", "TEXT"},
            {"iUdiUvrValAtOrigination", "DECIMAL"},
            {"iUdiUvrCurrentVal", "DECIMAL"},
            {"icurLoanAmt", "DECIMAL"},
            {"iInitLoanAmt", "DECIMAL"},
            {"iPropAppraisalVal", "DECIMAL"},
            {"iMortgageMonthlyPmt", "DECIMAL"},
            {"iTotalMonthlyIncome", "DECIMAL"},
            {"iAssetType", "INTEGER"},
            {"iRestructure", "INTEGER"},
            {"iOrigTerm", "INTEGER"},
            {"iRegion", "INTEGER"},
            {"iOriginator", "INTEGER"},
            {"iSubsidy", "INTEGER"},
            {"iCollectionForm", "INTEGER"},
            {"iDaysInArrears", "INTEGER"},
            {"iOrigDate", "DATE"}};
        return fields;
    }
};

using Row = familytest::Row;
using Deal = familytest::Deal<Traits>;
using Chunk = familytest::Chunk<Traits>;
using familytest::With;

// The seventeen scenario values AAA (1) to EXP (17) at the positions 1 to 17
// of the complete scale.
inline void Scale(Deal& deal) {
    static const char* const names[] = {"AAA",     "AA_PLS", "AA", "AA_MNS", "A_PLS", "A",     "A_MNS",
                                        "BBB_PLS", "BBB",    "BBB_MNS", "BB_PLS", "BB", "BB_MNS", "B_PLS",
                                        "B",       "B_MNS",  "EXP"};
    std::vector<std::pair<int, std::string>> items;
    for (int k = 0; k < 17; ++k) items.emplace_back(k + 1, names[k]);
    deal.List("lstStressScenarios", items);
    deal.List("lstStressScenariosComplete", items);
}

// The deal of the worked example (the end-to-end fixture's as well):
// - index from 2015-01-01, quarters 1 to 4: 100, 102, 110, 120; MVD date
//   2019-12-31 and closing 2019-06-30 (both beyond the last quarter);
// - LTV buckets 1 below 0.8, 2 from it; PTI classes 1 below 0.3, 2 from it;
//   base PD of asset type 1: 0.03 (1, 1), 0.05 (1, 2), 0.06 (2, 1), 0.08
//   (2, 2); asset type 2: 0.04 (1, 1); class 2 without income;
// - two regions of 0.6 and 0.4 of the population, threshold factor 1;
//   multipliers of scenario s: without concentration 1.0 (type 1) and 1.1
//   (type 2), with it 1.2 and 1.3;
// - hits: performance 1.05; originator 1: 1.1, 2: 0.9; term bucket 1 (below
//   241 months) 1.1 / 1.0 by asset type, bucket 2 1.3 / 1.2; origination
//   year buckets 1 (to 2009), 2 (2010 to 2017), 3 (from 2018): 1.0, 0.95,
//   1.2; minimum wage 2000 to 2015, 2100 from 2016; property segment 1
//   below 400 wages (1.15 / 1.25), 2 from it (1.0 / 1.05); subsidy 1: 0.8 /
//   0.85; collection form 1: 1.3;
// - arrears PD of scenario s: 0.001 at arrears code 0, 0.017 at 1, 0.1 at
//   2 to 6, 0.5 at 7; modified-loan PD 0.05; home-price decline 0.02 x s; forced-sale
//   haircut 0.1, foreclosure cost 0.1.
inline void WorkedDeal(Deal& deal) {
    Scale(deal);
    deal.Value("aIndexStartDate", "DATE", "2015-01-01");
    deal.Value("aMVDIndexDate", "DATE", "2019-12-31");
    deal.Value("aClosingDate", "DATE", "2019-06-30");
    deal.Vector("aIndexTable", {{1, 100}, {2, 102}, {3, 110}, {4, 120}});
    deal.Spectrum("lstOLTVBuckets", {{0, 1}, {0.8, 2}});
    deal.Spectrum("lstPTIBuckets", {{0, 1}, {0.3, 2}});
    deal.Table("aDefaultTableAsset1", {{1, 1, 0.03}, {1, 2, 0.05}, {2, 1, 0.06}, {2, 2, 0.08}});
    deal.Table("aDefaultTableAsset2", {{1, 1, 0.04}, {1, 2, 0.07}, {2, 1, 0.09}, {2, 2, 0.1}});
    deal.Value("aPTI_Class", "INTEGER", "2");
    deal.List("lstPropRegion", {{1, "North"}, {2, "South"}});
    deal.Vector("aPopulationDistrib", {{1, 0.6}, {2, 0.4}});
    deal.Value("aGeoConcThresholdFactor", "DECIMAL", "1");
    std::vector<std::tuple<int, int, double>> without, with, arrears;
    std::vector<std::pair<int, double>> modified, decline;
    for (int s = 1; s <= 17; ++s) {
        without.insert(without.end(), {{s, 1, 1.0}, {s, 2, 1.1}});
        with.insert(with.end(), {{s, 1, 1.2}, {s, 2, 1.3}});
        for (int days = 0; days <= 7; ++days)
            arrears.emplace_back(days, s, days == 0 ? 0.001 : days == 1 ? 0.017 : days == 7 ? 0.5 : 0.1);
        modified.emplace_back(s, 0.05);
        decline.emplace_back(s, 0.02 * s);
    }
    deal.Table("aScenarioMultiplierWithoutRegConc", without);
    deal.Table("aScenarioMultiplierWithRegConc", with);
    deal.Value("aPerformanceAdjFactor", "DECIMAL", "1.05");
    deal.Vector("aOriginatorAdj", {{1, 1.1}, {2, 0.9}});
    deal.Spectrum("lstOriginalTermBuckets", {{0, 1}, {241, 2}});
    deal.Table("aOriginalTermAdj", {{1, 1, 1.1}, {1, 2, 1.0}, {2, 1, 1.3}, {2, 2, 1.2}});
    deal.Spectrum("lstOriginationYearBuckets", {{0, 1}, {2010, 2}, {2018, 3}});
    deal.Vector("aOriginationYearAdj", {{1, 1.0}, {2, 0.95}, {3, 1.2}});
    deal.Spectrum("lstMinWageBuckets", {{0, 1}, {2016, 2}});
    deal.Vector("aMinimumWageTable", {{1, 2000}, {2, 2100}});
    deal.Spectrum("lstPropertySegmentBuckets", {{0, 1}, {400, 2}});
    deal.Table("aPropertySegmentAdj", {{1, 1, 1.15}, {1, 2, 1.25}, {2, 1, 1.0}, {2, 2, 1.05}});
    deal.Table("aSubsidyAdj", {{1, 1, 0.8}, {1, 2, 0.85}});
    deal.Vector("aPaymentFormAdj", {{1, 1.3}});
    deal.Table("aDefaultTableArrears", arrears);
    deal.Vector("aDefaultTableModified", modified);
    deal.Vector("aHPDTable", decline);
    deal.Value("aFSAAdj", "DECIMAL", "0.1");
    deal.Value("aForeclosureCostVariable", "DECIMAL", "0.1");
    deal.assumptions.SetDerivedAssumptions();
}

// The loan of the worked example: UDI 5 at origination and 6 now, appraised
// 1000000, lent 150000 on 2015-06-15 over 240 months, 120000 outstanding,
// paying 1000 a month on an income of 20000, asset type 1, region 1,
// originator 1, one day in arrears, neither restructured nor subsidised.
inline Row WorkedLoan(const std::string& id = "L1") {
    return {{"rowNumber", "1"},
            {"iLoanId", id},
            {"iUdiUvrValAtOrigination", "5"},
            {"iUdiUvrCurrentVal", "6"},
            {"icurLoanAmt", "120000"},
            {"iInitLoanAmt", "150000"},
            {"iPropAppraisalVal", "1000000"},
            {"iMortgageMonthlyPmt", "1000"},
            {"iTotalMonthlyIncome", "20000"},
            {"iAssetType", "1"},
            {"iRestructure", "0"},
            {"iOrigTerm", "240"},
            {"iRegion", "1"},
            {"iOriginator", "1"},
            {"iSubsidy", "0"},
            {"iCollectionForm", "0"},
            {"iDaysInArrears", "1"},
            {"iOrigDate", "2015-06-15"}};
}

// The first pass, then the scenario steps of every row of the chunk up to
// and including the loss (the driver's order), as the run of scenario
// `scenario` would call them.
inline void RunLoanSteps(Deal& deal, Chunk& chunk, int scenario, bool first = true) {
    deal.assumptions.aScenario = scenario;
    AlgoCountryBaseLTM& algo = deal.algo;
    algo.PrepareScenario(first);
    const int rows = chunk.Table().RowCount();
    for (int row = 0; row < rows; ++row) algo.PrepareLoanValues(row);
    for (int row = 0; row < rows; ++row) algo.CalcPropValueIndexed(row);
    for (int row = 0; row < rows; ++row) algo.CalcLTVAndPTI(row);
    for (int row = 0; row < rows; ++row) {
        algo.CalcBasePd(row);
        algo.CalcOriginatorHit(row);
        algo.CalcSegmentHits(row);
        algo.CalcBasePdSSAdj(row);
        algo.CalcFinalPd(row);
        algo.CalcDistressedPropValue(row);
        algo.CalcNetProceeds(row);
        algo.CalcLgd(row);
    }
}

}  // namespace ltmtest
