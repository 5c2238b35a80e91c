#pragma once
// A small Brazilian chunk for the unit tests: the Brazilian assumption set
// with the year list and the spectra given as configuration elements, a
// Brazilian loan table with every column the Brazilian steps read, and the
// algorithm bound to both. WorkedExample fills the tables and the loan of the
// one-loan example that the end-to-end fixture also runs.

#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/bra/algo_bra.h"
#include "models/common/testing/model_chunk.h"

namespace bratest {

using namespace modeltest::datatypes;

using assumptions_test::SpectrumXml;

// The year list: 2010 to 2013 are the codes 1 to 4.
inline std::string YearListXml() {
    return assumptions_test::ListXml("lstYearPropValueIndexator",
                                     {{"2010", 1}, {"2011", 2}, {"2012", 3}, {"2013", 4}});
}

struct Chunk : modeltest::ChunkSet<AssumptionsBRA> {
    explicit Chunk(int rows = 1, bool withYearList = true) : table(&set, rows), algo(&set) {
        if (withYearList) set.AddLookupList(Parse(YearListXml()));
        const std::pair<int, const char*> columns[] = {
            {kText, "loanID"}, {kText, "borrowerID"}, {kText, "propertyID"},
            {kDate, "loanDateOrig"}, {kDate, "loanMaturityDate"},
            {kDecimal, "loanBalOrig"}, {kDecimal, "loanBalOrigAdj"}, {kDecimal, "loanBalCurr"},
            {kDecimal, "loanBalCurrAdj"}, {kDecimal, "loanPriorChargeAmt"}, {kDecimal, "loanAssoLoanBalOrig"},
            {kDecimal, "loanAssoLoanBalCurr"}, {kDecimal, "loanPayInstallment"}, {kInteger, "loanMIProvider"},
            {kInteger, "loanPrimaryServicer"}, {kDecimal, "propValueOrig"}, {kDecimal, "borrPrimaryGrossIncome"},
            {kInteger, "loanAssetType"}, {kInteger, "loanOccupancyType"}, {kInteger, "loanAmortizationType"},
            {kInteger, "FiduciaryLien"}, {kDecimal, "loanLumpyInstallment"}, {kText, "loanLumpyInstallmentCard"},
            {kInteger, "loanTermOrigDecim"}, {kInteger, "loanTermMaturityDecim"}, {kInteger, "PropCountryState"},
            {kDecimal, "borrCreditBureau"}, {kInteger, "loanArrsMonthsList"},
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
    // The whole twenty steps of a row, as the pre-loan loop runs them.
    void Run(int row = 0) { algo.CalcLoanPre(row); }

    DataContainerBRA table;
    AlgoBRA algo;
};

// The one-loan example, scenario 1 (AAA). Every table is indexed as the
// configuration's cells give it: codes and bands from 1, column 0 unused.
inline void WorkedExampleAssumptions(Chunk& c) {
    AssumptionsBRA& a = c.set;
    a.aScenario = 1;
    a.aDateRun = Date("2020-06-30");
    a.aMortgagePayment2Income = 0.3;
    a.aQsa = 0.1;
    a.aState2Region = {0, 1, 2};
    a.aOccupancyFactor = {0, 1.0, 1.2};
    a.aRegionFactor = {0, 1.2, 1.1};
    a.aLTVFactor = {0, -0.05, -0.1, -0.15};
    a.aLoanTermMonthFactor = {0, 1.0, 1.05};
    a.aMapLoanMIProvider = {0, 1, 2};
    a.aLenderFactor = {0, 0.95, 1.1};
    a.aMapPrimaryServicerName = {0, 3};
    a.aServicerFactor = {0, 1.0};
    a.aCreditBureauRestClass = {0, 1.2, 1.0, 0.9, 0.8};
    a.aFiduciaryLienFactor = {0, 0.95};
    a.aAmortFactor = {0, 1.0, 1.02};
    a.aDtiIGPMAdj = {{0, 0, 0}, {0, 0.1, 0.4}};
    a.aDtiFactorSce = {0, 1, 2, 3, 4};
    a.aLtvFofFactor = {{0, 0, 0, 0}, {0, 0.005, 0.01, 0.02}, {0, 0.01, 0.015, 0.025},
                       {0, 0.015, 0.02, 0.03}, {0, 0.03, 0.04, 0.05}};
    a.aFofMultipleSce = {0, 4};
    a.aLoanArrearSce = {{0, 0, 0, 0, 0, 0, 0}, {0, 0.03, 0.1, 0.2, 0.4, 0.6, 1.0}};
    a.aLumpyInstallmentPDs = {0, 0.15};
    a.aHPDMatrixRJandDFSce = {0, 0.3};
    a.aHPDMatrixSPandOtherSce = {0, 0.35};
    a.aForeclosureCostsSce = {0, 0.1};
    a.aPropertyValueIndexator = {{0, 0, 0}, {0, 1.1, 1.05}, {0, 1.0, 0.95}, {0, 0.95, 0.9}, {0, 0.9, 0.85}};
    a.aCprBanksSce = {{0, 0, 0, 0, 0}, {0, 0.05, 0.06, 0.07, 0.08}};
    a.aCprHomeBuildersSce = {{0, 0, 0, 0, 0}, {0, 0.02, 0.03, 0.04, 0.05}};
    c.Spectrum("lstLTVClass", {{0, 1}, {0.1, 2}, {0.3, 3}});
    c.Spectrum("lstLoanTermMonthClass", {{0, 1}, {241, 2}});
    c.Spectrum("lstCreditBureauRestClass", {{0, 1}, {500, 2}, {650, 3}, {800, 4}});
    c.Spectrum("lstSeasoningClass", {{0, 1}, {60, 2}, {120, 3}, {180, 4}});
    c.Spectrum("lstRemainTermGPMClass", {{0, 1}, {240, 2}});
    c.Spectrum("lstDTIRangeClass", {{0, 1}, {0.2, 2}, {0.3, 3}, {0.4, 4}});
    c.Spectrum("lstLtvFoFClass", {{0, 1}, {0.5, 2}, {0.75, 3}, {0.9, 4}});
}

// The loan: 400000 lent on 2012-03-15 over 360 months, 260 left (300000),
// on a property worth 500000 in state 2; income 12000 and instalment 3000;
// asset type 1, bureau score 700, one month in arrears.
inline void WorkedExampleLoan(Chunk& c, int row = 0) {
    DataContainerBRA& t = c.table;
    const std::pair<DataFieldBase*, const char*> cells[] = {
        {t.loanID, "L1"}, {t.borrowerID, "B1"}, {t.propertyID, "P1"},
        {t.loanDateOrig, "2012-03-15"}, {t.loanMaturityDate, ""},
        {t.loanBalOrig, "400000"}, {t.loanBalOrigAdj, ""}, {t.loanBalCurr, "300000"}, {t.loanBalCurrAdj, ""},
        {t.loanPriorChargeAmt, "0"}, {t.loanAssoLoanBalOrig, "0"}, {t.loanAssoLoanBalCurr, "0"},
        {t.loanPayInstallment, "3000"}, {t.loanMIProvider, "1"}, {t.loanPrimaryServicer, "1"},
        {t.propValueOrig, "500000"}, {t.borrPrimaryGrossIncome, "12000"},
        {t.loanAssetType, "1"}, {t.loanOccupancyType, "1"}, {t.loanAmortizationType, "2"},
        {t.FiduciaryLien, "1"}, {t.loanLumpyInstallment, "0"}, {t.loanLumpyInstallmentCard, ""},
        {t.loanTermOrigDecim, "360"}, {t.loanTermMaturityDecim, "260"}, {t.PropCountryState, "2"},
        {t.borrCreditBureau, "700"}, {t.loanArrsMonthsList, "1"},
    };
    for (const auto& [column, text] : cells) c.Cell(column, text, row);
}

inline void WorkedExample(Chunk& c) {
    WorkedExampleAssumptions(c);
    WorkedExampleLoan(c);
}

}  // namespace bratest
