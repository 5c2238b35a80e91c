#pragma once
// A small South African chunk for the unit tests: the South African
// assumption set, run state and loan table (with every column the South
// African and the inherited base steps read) and the algorithm bound to them.
// WorkedExample fills the tables and the loan of the one-loan example that
// the end-to-end fixture also runs; RunScenario calls the steps in the order
// and with the groups of the chunk manager (one loan per group).

#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/matrix.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/common/testing/model_chunk.h"
#include "models/zaf/algo_zaf.h"

namespace zaftest {

using namespace modeltest::datatypes;

using assumptions_test::SpectrumXml;

struct Chunk : modeltest::ChunkSet<AssumptionsZAF> {
    explicit Chunk(int rows = 1) : table(&set, rows), algo(&set, &state) {
        const std::pair<int, const char*> columns[] = {
            // base columns of the South African and the inherited steps
            {kText, "loanID"}, {kText, "borrowerID"}, {kText, "propertyID"}, {kDate, "loanDateOrig"},
            {kDate, "loanMaturityDate"}, {kInteger, "loanTermOrig"}, {kDecimal, "loanBalOrig"},
            {kDecimal, "loanBalOrigAdj"}, {kDecimal, "loanBalCurr"}, {kDecimal, "loanBalCurrAdj"},
            {kDecimal, "loanPriorChargeAmt"}, {kDecimal, "loanAssoLoanBalOrig"}, {kDecimal, "loanAssoLoanBalCurr"},
            {kDecimal, "loanMaxDrawableAmt"}, {kInteger, "loanPayFreq"}, {kDecimal, "loanPayInstallment"},
            {kDecimal, "loanCurrCoupon"}, {kInteger, "loanIRIndex"}, {kInteger, "loanPurposeType"},
            {kBoolean, "loanFlagFTB"}, {kBoolean, "loanPayHoliday"}, {kDecimal, "propValueOrig"},
            {kDecimal, "propValueLatest"}, {kDate, "propValueDateLatest"}, {kDecimal, "borrPrimaryGrossIncome"},
            {kDecimal, "borrSecondaryGrossIncome"}, {kDecimal, "guarGrossIncome"}, {kInteger, "borrEmplType"},
            {kDecimal, "borrDTI"},
            // South African columns
            {kDecimal, "propValueAtLoanAdv"}, {kDecimal, "referenceIndexMargin"}, {kDate, "loanAdvDate"},
            {kDate, "loanDateMaturity"}, {kDecimal, "loanCouponAtLoanAdv"}, {kInteger, "propertyOwnerOccupied"},
            {kDecimal, "loanArrsAmt"}, {kDecimal, "scheduledAmt"}, {kDecimal, "largestArrsAmtInLastThreeMonths"},
            {kDecimal, "largestArrsAmtInLastTwelveMonths"}, {kDecimal, "largestArrsAmtInLastTwentyFourMonths"},
            {kDate, "loanDateRestructuring"}, {kDate, "loanDateLegalStatus"}, {kDate, "loanDateDebtReview"},
            {kBoolean, "loanFlagDebtReview"}, {kInteger, "province"}, {kInteger, "propAVMProviderLatest"},
            {kDecimal, "mortgageDeedValue"}, {kDecimal, "propAVMValuationConfidLatest"},
        };
        for (const auto& [code, name] : columns) loantabletest::Define(table, code, name);
        table.CreateCalculatedFields(0);
        algo.SetDataContainer(&table);
    }

    // Sets an input cell from its tape text. An empty text leaves a cell as
    // a fresh tape line does: missing, holding 0.
    void Cell(DataFieldBase* column, const std::string& text, int row = 0) {
        if (text.empty()) column->StoreNumber(row, 0);
        column->SetText(text, row);
    }

    // The first pass of a pool run of this chunk alone: the pool's sums
    // start over and take every row.
    void FirstPass() {
        algo.ResetState();
        for (int row = 0; row < table.RowCount(); ++row) algo.PrepareLoan(row);
    }

    // One scenario over every row, as the chunk manager runs it; the first
    // scenario of a pool run of this chunk alone starts with its first pass.
    void RunScenario(bool first = true) {
        AlgoCountryBaseSuper& a = algo;
        const int n = table.RowCount();
        if (first) FirstPass();
        a.PrepareScenario(first);
        for (int row = 0; row < n; ++row) {
            a.CalcLoanPre(row);
            a.CalcLoanTerm(row);
            a.CalcGroupTotalBalBorr({row});
        }
        a.CalcPropertyGroups(n);
        a.CalcPoolConcentration(n, first);
        for (int row = 0; row < n; ++row) a.CalcGroupTotalPropValueBorr({row});
        for (int row = 0; row < n; ++row) {
            a.CalcGroupTotalMDIBorr({row});
            a.CalcNetIncome(row);
            a.CalcDTIBorr(row);
            a.CalcDTIClass(row);
        }
        for (int row = 0; row < n; ++row) RunFrequency(row);
        for (int row = 0; row < n; ++row) {
            a.CalcBaseMVD(row);
            a.CalcJumboAdj({row});
            a.CalcMVDHits(row);
            a.CalcMVDHitTotal(row);
            a.CalcMVDAdj(row);
            a.CalcPropValuePostMVDAdj(row);
        }
        for (int row = 0; row < n; ++row) {
            a.CalcLoanRecovery(row, first);
            a.CalcLoanRRAndLS(row);
        }
    }
    // The frequency phase of one loan.
    void RunFrequency(int row) {
        AlgoCountryBaseSuper& a = algo;
        a.CalcPropValueLatestAdj(row);
        a.CalcPropIndex(row);
        a.CalcIndexation(row);
        a.CalcIndexedPropValue(row);
        a.CalcLTVBand(row);
        a.CalcBaseFoF(row);
        a.CalcUnderwriterHit(row);
        a.CalcBankrupcyOrderHit(row);
        a.CalcEmploymentHit(row);
        a.CalcFXHit(row);
        a.CalcLoanPurposeHit(row);
        a.CalcMortgageTypeHit(row);
        a.CalcPayFreqHit(row);
        a.CalcArrearHit(row);
        a.CalcPropPropertyTypeHit(row);
        a.CalcIRHit(row);
        a.CalcPropPurposeTypeHit(row);
        a.CalcPriorMortgArrHit(row);
        a.CalcFTBHit(row);
        a.CalcPaymethodHit(row);
        a.CalcSeasoningHit(row);
        a.CalcAggressiveLendingHit(row);
        a.CalcDiffVintageHit(row);
        a.CalcFoFHitTotal(row);
        a.CalcFoFAdjperLoan(row);
    }

    AlgoStateZAF state;
    DataContainerZAF table;
    AlgoZAF algo;
};

// The one-loan example, scenario 1 (AAA). Codes, bands and classes count
// from 1; the index table runs by quarter from 2015 Q1 (position 1) to
// 2020 Q2 (position 22).
inline void WorkedExampleAssumptions(Chunk& c) {
    AssumptionsZAF& a = c.set;
    a.aScenario = 1;
    a.aDateRun = Date("2020-06-30");
    a.aIndexStartDate = Date("2015-01-01");
    a.aIndexEndDate = Date("2020-06-30");
    a.aIndexEndDateLimit = Date("2025-12-31");
    a.aMaxOLTV = 1.0;
    a.aInflationPDExposure = 0.1;
    a.aEquilibriumValueForRateIndex = {0, 0.08};
    a.aBorrIncomeEvolution = 0.05;
    a.aMaxPTI = 0.35;
    a.aCreditForAmortizationToDate = 0.25;
    a.aBorrDTIReplaceValue = 0.4;
    a.aSelfEmplBorrowers = 0.2;
    a.aNonOwnerOccupiedProperties = 0.3;
    a.aRemortgageLoans = 0.2;
    a.aUnderwriterHit = 1.1;
    a.aEmploymentTypeHit = {0, 1.0, 1.1, 1.2, 1.3};
    a.aPropertyPurposeHit = {0, 1.0, 1.2};
    a.aLoanPurposeHit = {0, 1.0, 1.1};
    a.aVintagePDAdj = {0, 1.0, 1.02, 1.05};
    a.aVintageAdj = 1;
    a.aDisapplyVintageAdj = 2;
    a.aRecoveryAllocation = 2;
    a.aPDAdj1 = 1.05;
    a.aPDAdj2 = 1.0;
    a.aPDAdj3 = 1.0;
    a.aDefaultTable = MakeMatrix2D(5, 4);
    for (int o = 1; o < 5; ++o)
        for (int d = 1; d < 4; ++d) a.aDefaultTable[o][d] = 0.01 * d;
    a.aRatingStressCorrespondanceTable = {{0, 0, 0, 0, 0}, {0, 0.05, 0.25, 0.5, 0.9}};
    a.aDefaultTableCurrArrears = {{0, 0}, {0, 10}, {0, 20}, {0, 50}};
    a.aDefaultTablePriorArrears = {0, 30};
    a.aIndexTable = MakeMatrix2D(2, 23);
    for (int q = 1; q <= 22; ++q) a.aIndexTable[1][q] = q == 22 ? 100 : 88 + q;
    SpectrumClass jumbo(2);
    jumbo.AddBand("0", "1");
    jumbo.AddBand("2000000", "2");
    a.aJRegions = {SpectrumClass(0), jumbo, jumbo};
    a.aJumboAdj = {{0, 0}, {0, 0.97}, {0, 0.9}};
    a.aAVMHaircut = {0, 0.03, 0.04};
    a.aAVMReliabilityAdj = {0, 0.1, 0.05, 0.0};
    a.aAVMLiquidityCategoryAdj = {0, 0.02, 0.04};
    a.aMVDTable = {0, 0.25};
    a.aBorrowerConcMax = std::vector<double>(11, 0.5);
    a.aAdjustmentForRegionalConc = 0.6;
    a.aForeclosureSellingCost = {0, 0.08};
    a.aForeClosureCostFloor = {0, 5000};
    a.aRateOfAccrualOnDefaultLoans = 0.1;
    a.aPropertySaleTiming = {0, 18};
    a.aRecoveryRateCap = {{0, 0}, {0, 1.0}, {0, 0.9}, {0, 0.8}};
    c.Spectrum("lstOLTVClass", {{0, 1}, {0.5, 2}, {0.8, 3}, {0.95, 4}});
    c.Spectrum("lstDTIClass", {{0, 1}, {0.3, 2}, {0.45, 3}});
    c.Spectrum("lstBDefaultProbClass", {{0, 1}, {0.01, 2}, {0.05, 3}, {0.2, 4}});
    c.Spectrum("lstCurrentArrearsClass", {{0, 1}, {1, 2}, {3, 3}});
    c.Spectrum("lstVintageClass", {{0, 1}, {2455000, 2}, {2457000, 3}});
    c.Spectrum("lstAVMReliabilityClass", {{0, 1}, {80, 2}, {90, 3}});
    c.Spectrum("lstIndexedCLTVClass", {{0, 1}, {0.8, 2}, {1.0, 3}});
}

// The loan: advanced on 2015-06-30 until 2035-06-30, 1000000 lent and
// 900000 left of a drawable 1050000; coupon 0.09 (0.085 at advance), index 1
// with a margin of 0.02; valued 1300000 at advance and on 2015-06-30;
// incomes 300000 and 60000; province 1; arrears 10000 of 10000 scheduled; an
// automated valuation by provider 1 with confidence 85.7; deed 1200000.
inline void WorkedExampleLoan(Chunk& c, int row = 0) {
    DataContainerZAF& t = c.table;
    const std::pair<DataFieldBase*, const char*> cells[] = {
        {t.loanID, "L1"}, {t.borrowerID, "B1"}, {t.propertyID, "P1"}, {t.loanDateOrig, "2015-06-30"},
        {t.loanMaturityDate, "2035-06-30"}, {t.loanTermOrig, "300"}, {t.loanBalOrig, "1000000"},
        {t.loanBalOrigAdj, ""}, {t.loanBalCurr, "900000"}, {t.loanBalCurrAdj, ""}, {t.loanPriorChargeAmt, "0"},
        {t.loanAssoLoanBalOrig, "0"}, {t.loanAssoLoanBalCurr, "0"}, {t.loanMaxDrawableAmt, "1050000"},
        {t.loanPayFreq, "1"}, {t.loanPayInstallment, "9000"}, {t.loanCurrCoupon, "0.09"}, {t.loanIRIndex, "1"},
        {t.loanPurposeType, "1"}, {t.loanFlagFTB, "N"}, {t.loanPayHoliday, "N"}, {t.propValueOrig, "1300000"},
        {t.propValueLatest, "1300000"}, {t.propValueDateLatest, "2015-06-30"},
        {t.borrPrimaryGrossIncome, "300000"}, {t.borrSecondaryGrossIncome, "60000"}, {t.guarGrossIncome, "0"},
        {t.borrEmplType, "1"}, {t.borrDTI, ""},
        {t.propValueAtLoanAdv, "1300000"}, {t.referenceIndexMargin, "0.02"}, {t.loanAdvDate, "2015-06-30"},
        {t.loanDateMaturity, "2035-06-30"}, {t.loanCouponAtLoanAdv, "0.085"}, {t.propertyOwnerOccupied, "1"},
        {t.loanArrsAmt, "10000"}, {t.scheduledAmt, "10000"}, {t.largestArrsAmtInLastThreeMonths, "0"},
        {t.largestArrsAmtInLastTwelveMonths, "0"}, {t.largestArrsAmtInLastTwentyFourMonths, "0"},
        {t.loanFlagDebtReview, "N"}, {t.province, "1"}, {t.propAVMProviderLatest, "1"},
        {t.mortgageDeedValue, "1200000"}, {t.propAVMValuationConfidLatest, "85.7"},
    };
    for (const auto& [column, text] : cells) c.Cell(column, text, row);
    c.algo.IncludeLoan(row);
}

inline void WorkedExample(Chunk& c) {
    WorkedExampleAssumptions(c);
    WorkedExampleLoan(c);
}

}  // namespace zaftest
