#pragma once
// A small Belgian chunk for the unit tests: a Belgian assumption set with the
// spectra given as configuration elements, a Belgian loan table with every
// column the Belgian, shared and default steps read (the text columns as
// plain texts), and the algorithm bound to both.

#include <string>
#include <utility>
#include <vector>

#include "config/assumptions_test_support.h"
#include "core/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/bel/algo_bel.h"

namespace beltest {

// Data type codes of the field definitions.
constexpr int kDecimal = 0;
constexpr int kInteger = 1;
constexpr int kDate = 2;
constexpr int kText = 3;
constexpr int kBoolean = 5;

struct Chunk {
    explicit Chunk(int rows = 1) : table(&set, rows), algo(&set) {
        const std::pair<int, const char*> columns[] = {
            {kInteger, "rowNumber"}, {kText, "loanID"}, {kText, "borrowerID"}, {kText, "propertyID"},
            {kDate, "loanDateOrig"}, {kDate, "loanMaturityDate"}, {kInteger, "loanTermOrig"},
            {kDecimal, "loanBalOrig"}, {kDecimal, "loanBalOrigAdj"}, {kDecimal, "loanBalCurr"},
            {kDecimal, "loanBalCurrAdj"}, {kDecimal, "loanPriorChargeAmt"}, {kDecimal, "loanAssoLoanBalOrig"},
            {kDecimal, "loanAssoLoanBalCurr"}, {kInteger, "loanPayFreq"}, {kDecimal, "loanPayInstallment"},
            {kText, "loanMortgageType"}, {kDate, "loanInterestResetDate"}, {kDecimal, "loanArrsMonths"},
            {kBoolean, "loanIsFlexible"}, {kBoolean, "loanOther1"}, {kBoolean, "loanOther2"},
            {kInteger, "loanPrimaryServicer"}, {kInteger, "loanSpecialServicer"},
            {kDecimal, "loanWorstArrearsLast5yAmt"}, {kDecimal, "propValueOrig"}, {kDecimal, "propValueLatest"},
            {kDate, "propValueDateLatest"}, {kDecimal, "propForeclosureValue"}, {kText, "propNewOld"},
            {kDecimal, "borrPrimaryGrossIncome"}, {kDecimal, "borrSecondaryGrossIncome"},
            {kDecimal, "guarGrossIncome"},
            // Belgian
            {kDecimal, "loanConstructionDeposit"}, {kBoolean, "loanNHGguarantee"}, {kInteger, "propPostCodeL"},
            {kBoolean, "loanAmortFlag"}, {kDecimal, "loanNumericOther1"},
        };
        for (const auto& [code, name] : columns) loantabletest::Define(table, code, name);
        table.CreateCalculatedFields(0);
        algo.SetDataContainer(&table);
    }

    void Spectrum(const std::string& code, const std::vector<std::pair<double, int>>& bands) {
        set.SetSpectrum(parser.ParseMemory("<?xml version=\"1.0\"?>" + assumptions_test::SpectrumXml(code, bands), code)
                            ->getDocumentElement());
    }
    // Sets an input cell from its tape text.
    void Cell(DataFieldBase* column, const std::string& text, int row = 0) { column->SetText(text, row); }
    // What the framework does at the start of a scenario run.
    void StartScenario(int scenario, bool first = true) {
        set.aScenario = scenario;
        algo.PrepareScenario(first);
    }

    xmldom::SafeParser parser;
    AssumptionsBEL set;
    DataContainerBEL table;
    AlgoBEL algo;
};

}  // namespace beltest
