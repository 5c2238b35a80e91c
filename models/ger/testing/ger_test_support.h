#pragma once
// A small German chunk for the unit tests: a German assumption set, run state
// and loan table with every column the German and default steps read, the
// algorithm bound to them, and the one-loan deal of the end-to-end fixture
// (tests/fixtures/ger) set up member by member.

#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/matrix.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/ger/algo_ger.h"

namespace gertest {

// Data type codes of the field definitions.
constexpr int kDecimal = 0;
constexpr int kInteger = 1;
constexpr int kDate = 2;
constexpr int kText = 3;
constexpr int kBoolean = 5;

// Rating scenario "AAA".
constexpr int kAAA = 1;

using assumptions_test::ListXml;
using assumptions_test::SpectrumXml;

struct Chunk {
    explicit Chunk(int rows = 1) : table(&set, rows), algo(&set, &state) {
        const std::pair<int, const char*> columns[] = {
            // base columns
            {kText, "loanID"}, {kText, "borrowerID"}, {kText, "propertyID"}, {kDate, "loanDateOrig"},
            {kDate, "loanMaturityDate"}, {kInteger, "loanTermOrig"}, {kDecimal, "loanBalOrig"},
            {kDecimal, "loanBalOrigAdj"}, {kDecimal, "loanBalCurr"}, {kDecimal, "loanBalCurrAdj"},
            {kDecimal, "loanPriorChargeAmt"}, {kDecimal, "loanAssoLoanBalOrig"}, {kDecimal, "loanAssoLoanBalCurr"},
            {kInteger, "loanPayFreq"}, {kDecimal, "loanPayInstallment"}, {kInteger, "loanMortgageType"},
            {kInteger, "loanPurposeType"}, {kInteger, "loanIRType"}, {kDecimal, "loanIREffective"},
            {kInteger, "loanOriginator"}, {kDecimal, "loanArrsMonths"}, {kDecimal, "loanCLTV"},
            {kInteger, "propPropertyType"}, {kDecimal, "propValueOrig"}, {kDecimal, "propValueLatest"},
            {kDate, "propValueDateLatest"}, {kDecimal, "borrPrimaryGrossIncome"},
            {kDecimal, "borrSecondaryGrossIncome"}, {kDecimal, "guarGrossIncome"}, {kDecimal, "borrDTI"},
            {kInteger, "borrEmplType"}, {kInteger, "borrCertificationType"},
            // German columns
            {kDecimal, "loanInternalPriorCharge"}, {kDecimal, "loanArrsDays"}, {kDecimal, "propValueOrigLender"},
            {kInteger, "propUse"}, {kInteger, "borrPostCodeGer"}, {kInteger, "propPostCodeGer"},
        };
        for (const auto& [code, name] : columns) loantabletest::Define(table, code, name);
        table.CreateCalculatedFields(0);
        algo.SetDataContainer(&table);
    }

    void Spectrum(const std::string& code, const std::vector<std::pair<double, int>>& bands) {
        set.SetSpectrum(xml.Parse(SpectrumXml(code, bands)));
    }
    void List(const std::string& code, const std::vector<std::pair<std::string, int>>& items) {
        set.AddLookupList(xml.Parse(ListXml(code, items)));
    }
    // Sets an input cell from its tape text.
    void Cell(DataFieldBase* column, const std::string& text, int row = 0) { column->SetText(text, row); }

    assumptions_test::Fragments xml;
    AssumptionsGER set;
    AlgoStateGER state;
    DataContainerGER table;
    AlgoGER algo;
};

// A table of `rows` rows of one cell per scenario 0 and 1 (AAA), with
// scenario AAA's values given from row 1 on.
inline Matrix2D ByScenario(const std::vector<double>& aaa) {
    Matrix2D table(aaa.size() + 1, std::vector<double>(2, 0.0));
    for (std::size_t i = 0; i < aaa.size(); ++i) table[i + 1][kAAA] = aaa[i];
    return table;
}

// The assumptions and the loan of the end-to-end fixture (rating scenario
// AAA): run date 2020-01-01; 200000 lent on 2019-07-01 until 2021-07-01,
// 150000 outstanding at 3 %; prior charges 20000 (external) and 30000
// (internal); the lender's value 240000 of 2018-06-30; a house (class 2,
// foreclosure class 1) in post code 10115 (Berlin, MVD region 2, state 11)
// with the borrower living there.
inline void SetUpFixtureAssumptions(Chunk& c) {
    AssumptionsGER& a = c.set;
    a.aScenario = kAAA;
    a.aDateRun = Date("2020-01-01");
    a.aIndexStartDate = Date("2015-01-01");
    a.aIndexEndDate = Date("2019-12-31");
    a.aMinValuationDate = Date("2016-06-30");
    a.aIndexTableHouse = Matrix2D(6, std::vector<double>(4, 1.0));
    a.aIndexTableHouse[4][2] = 1.14;
    a.aIndexTableFlat = Matrix2D(6, std::vector<double>(4, 1.0));
    a.aIndexTableFlat[4][2] = 1.02;
    a.aDefaultTable = Matrix2D(4, std::vector<double>(3, 0.0));
    a.aDefaultTable[3][2] = 0.05;
    a.aDefaultScen = {0, 2};
    a.aDefaultDTI = 0.35;
    a.aDTIDefault = 0.8;
    a.aPropTypetoMap = {0, 2};
    a.aPropTypeForclosetoMap = {0, 1};

    c.List("lstRegionIndex", {{"Hamburg", 1}, {"Berlin", 2}, {"Munich", 3}});
    c.List("lstStressScenarios", {{"AAA", 1}, {"AA", 2}});
    c.Spectrum("lstOLTVClass", {{0, 1}, {0.5, 2}, {0.8, 3}});
    c.Spectrum("lstDTIClass", {{0, 1}, {0.2, 2}});
    c.Spectrum("lstSeasoning", {{0, 1}, {12, 2}, {24, 3}});
    c.Spectrum("lstRTM", {{0, 1}, {12, 2}, {60, 3}});
    c.Spectrum("lstCurrentArrearsClass", {{0, 1}, {30, 2}, {90, 3}});
    // Originations before 2000 and from 2000 on.
    c.Spectrum("lstForeclosureTiming", {{0, 1}, {2451545, 2}});
    a.aMapZipToHPI = {{10115, 2}};
    a.aMapZipToPPI = {{10115, 2}};
    a.aMapZipToState = {{10115, 11}};

    a.aSeasoningHit = ByScenario({1.3, 1.1, 1.0});
    a.aRTMHit = ByScenario({1.2, 1.1, 0.9});
    a.aPriorChargeThres = 20000;
    a.aPriorChargeHit = 1.05;
    a.aPropertyTypeHit = ByScenario({1.1});
    a.aPropertyPurposeHit = ByScenario({1.03});
    a.aEmploymentTypeHit = ByScenario({1.02});
    a.aPPIHit = {0, 1.0, 1.05};
    a.aJumboThres = 250000;
    a.aJumboHit = 1.05;
    a.aUnderwriterHit = ByScenario({1.1});
    for (Matrix2D* table : {&a.aLoanPurposeHit, &a.aPayFreqHit, &a.aIRHit}) *table = ByScenario({1.0});
    a.aMortgageRepaymentType = ByScenario({1.0, 1.0, 1.0, 1.0});
    for (std::vector<double>* vector : {&a.aPaymethodHit, &a.aPropValuerHit, &a.aAggressiveLendingHit})
        *vector = {0, 1.0};
    a.aDefaultTableArrears = ByScenario({0.3, 0.6, 1.2});
    a.aRptStressScenario = kAAA;

    a.aMVDTableHouse = ByScenario({0.4, 0.45, 0.5});
    a.aMVDTableFlat = ByScenario({0.3, 0.35, 0.4});
    a.aForeclosureCostFixed = {0, 5000};
    a.aForeclosureCostVariable = {0, 0.05};
    a.aForeclosureCostBool = true;
    a.aForeclosureTimingHF = ByScenario({2.0, 1.5});
    a.aForeclosureTimingMFH = ByScenario({2.5, 2.0});
    a.aCarryIRSecureBool = true;
    a.aCarryIRSecureVariable = {0, 0.0};
    a.aCarryIRSecureCap = {0, 0.05};
    a.aCarryIRPriorChargeBool = true;
    a.aCarryIRPriorChargeVariable = {0, 0.04};
    a.aCarryIRPriorChargeCap = {0, 0.035};
    a.aCarryIRPriorLienBool = false;
    a.aCarryIRPriorLienVariable = {0, 0.06};
    a.aCarryIRPriorLienCap = {0, 0.1};

    a.aLTAvgFFCurveMths = {0, 0, 12, 24};
    a.aLTAvgFFCurveVal = {0, 0, 0.012, 0.03};
    a.aDIAAdj = std::vector<double>(25, 1.0);
    a.aDIAAdj[12] = 1.5;
    a.aAmmortiser = {"", "Annuity", "Linear", "Interest Only", "Bullet"};
    a.aRRUCap = 1.2;
    a.aWassFF = 0.5;
}

inline void SetUpFixtureRow(Chunk& c, int row = 0) {
    DataContainerGER& t = c.table;
    const std::pair<DataFieldBase*, const char*> cells[] = {
        {t.loanID, "DE1"}, {t.borrowerID, "B1"}, {t.propertyID, "P1"},
        {t.loanDateOrig, "2019-07-01"}, {t.loanMaturityDate, "2021-07-01"}, {t.loanBalOrig, "200000"},
        {t.loanBalCurr, "150000"}, {t.loanPriorChargeAmt, "20000"}, {t.loanInternalPriorCharge, "30000"},
        {t.loanAssoLoanBalOrig, "0"}, {t.loanAssoLoanBalCurr, "0"}, {t.loanPayFreq, "1"},
        {t.loanMortgageType, "1"}, {t.loanPurposeType, "1"}, {t.loanIRType, "1"}, {t.loanIREffective, "0.03"},
        {t.loanOriginator, "1"}, {t.loanArrsMonths, "0"}, {t.propPropertyType, "1"},
        {t.propValueOrigLender, "240000"}, {t.propValueDateLatest, "2018-06-30"}, {t.borrDTI, "0.25"},
        {t.borrEmplType, "1"}, {t.propUse, "1"}, {t.borrPostCodeGer, "10115"}, {t.propPostCodeGer, "10115"},
        // Missing on the tape.
        {t.loanTermOrig, ""}, {t.loanBalOrigAdj, ""}, {t.loanBalCurrAdj, ""}, {t.loanCLTV, ""},
        {t.propValueOrig, ""}, {t.propValueLatest, ""}, {t.loanArrsDays, ""},
    };
    for (const auto& [column, text] : cells) c.Cell(column, text, row);
    t.cLoanCount->SetInt(row, 1);
}

inline void SetUpFixtureLoan(Chunk& c, int row = 0) {
    SetUpFixtureAssumptions(c);
    SetUpFixtureRow(c, row);
}

// The steps of one loan in the run's order, up to the foreclosure frequency;
// the regions of every row of the chunk first, unless `regions` is false.
inline void RunToFoF(Chunk& c, int row = 0, bool regions = true) {
    AlgoGER& g = c.algo;
    if (regions) g.CalcPoolConcentration(c.table.RowCount(), true);
    g.CalcLoanPre(row);
    g.CalcLoanTerm(row);
    g.CalcGroupTotalBalBorr({row});
    g.CalcNetIncome(row);
    g.CalcDTIBorr(row);
    g.CalcDTIClass(row);
    g.CalcPropIndex(row);
    g.CalcIndexation(row);
    g.CalcIndexedPropValue(row);
    g.CalcLTVBand(row);
    g.CalcBaseFoF(row);
    g.CalcUnderwriterHit(row);
    g.CalcEmploymentHit(row);
    g.CalcFXHit(row);
    g.CalcLoanPurposeHit(row);
    g.CalcMortgageTypeHit(row);
    g.CalcPayFreqHit(row);
    g.CalcArrearHit(row);
    g.CalcPropPropertyTypeHit(row);
    g.CalcIRHit(row);
    g.CalcPropPurposeTypeHit(row);
    g.CalcFTBHit(row);
    g.CalcPaymethodHit(row);
    g.CalcSeasoningHit(row);
    g.CalcAggressiveLendingHit(row);
    g.CalcDiffVintageHit(row);
    g.CalcFoFHitTotal(row);
    g.CalcFoFAdjperLoan(row);
}

// Then market value decline and recovery.
inline void RunToRecovery(Chunk& c, int row = 0) {
    RunToFoF(c, row);
    AlgoGER& g = c.algo;
    g.CalcBaseMVD(row);
    g.CalcMVDHitTotal(row);
    g.CalcMVDAdj(row);
    g.CalcPropValuePostMVDAdj(row);
    g.CalcLoanRecovery(row, true);
}

}  // namespace gertest
