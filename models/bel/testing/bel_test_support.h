#pragma once
// A small Belgian chunk for the unit tests: a Belgian assumption set with the
// spectra given as configuration elements, a Belgian loan table with every
// column the Belgian, shared and default steps read (the text columns as
// plain texts), and the algorithm bound to both.

#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/bel/algo_bel.h"
#include "models/common/testing/model_chunk.h"

namespace beltest {

using namespace modeltest::datatypes;

struct Chunk : modeltest::ChunkSet<AssumptionsBEL> {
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

    // What the framework does at the start of a scenario run.
    void StartScenario(int scenario, bool first = true) {
        set.aScenario = scenario;
        algo.PrepareScenario(first);
    }

    DataContainerBEL table;
    AlgoBEL algo;
};

}  // namespace beltest
