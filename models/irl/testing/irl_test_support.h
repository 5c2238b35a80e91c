/*
 * Builds a ready-to-run Irish model for the tests. Constructing a Chunk defines the tape columns,
 * creates the calculated ones and hands the finished table to the algorithm, so a test only has to
 * fill in cells and assumptions before it calls a step.
 */
#pragma once
// A small Irish chunk for the unit tests: an Irish assumption set with the
// spectra given as configuration elements, an Irish loan table with every
// column the Irish steps read, and the algorithm bound to both.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/common/testing/model_chunk.h"
#include "models/irl/algo_irl.h"

namespace irltest {

using namespace modeltest::datatypes;

using assumptions_test::SpectrumXml;

// The assumption set comes from the base struct, so it exists before the table and the algorithm
// that are given its address.
struct Chunk : modeltest::ChunkSet<AssumptionsIRL> {
    explicit Chunk(int rows = 1) : table(&set, rows), algo(&set) {
        // Each pair gives a data type and a tape name. Mortgage and employment types are plain
        // text here, whereas the example deal defines them as list columns, so a test that depends
        // on list codes needs its own setup.
        const std::pair<int, const char*> columns[] = {
            {kText, "loanID"}, {kText, "borrowerID"}, {kText, "propertyID"},
            {kDate, "loanDateOrig"}, {kDate, "loanMaturityDate"}, {kInteger, "loanTermOrig"},
            {kDecimal, "loanBalOrig"}, {kDecimal, "loanBalOrigAdj"}, {kDecimal, "loanBalCurr"},
            {kDecimal, "loanBalCurrAdj"}, {kDecimal, "loanPriorChargeAmt"}, {kBoolean, "loanIsFlexible"},
            {kDecimal, "loanMaxDrawableAmt"}, {kDecimal, "loanAssoLoanBalOrig"}, {kDecimal, "loanAssoLoanBalCurr"},
            {kInteger, "loanPayFreq"}, {kDecimal, "loanPayInstallment"}, {kText, "loanMortgageType"},
            {kInteger, "loanPurposeType"}, {kBoolean, "loanFlagBTL"}, {kDecimal, "loanIRMargin"},
            {kInteger, "loanOriginator"}, {kDecimal, "loanICR"}, {kDecimal, "loanArrsMonths"},
            {kDecimal, "propValueLatest"}, {kDate, "propValueDateLatest"}, {kInteger, "propValuationTypeLatest"},
            {kInteger, "propRegion2"}, {kDecimal, "borrPrimaryGrossIncome"}, {kDecimal, "borrSecondaryGrossIncome"},
            {kText, "borrEmplType"}, {kDecimal, "guarGrossIncome"}, {kBoolean, "borrFlagBOIVA"},
            {kDecimal, "borrBOIVAYearDischarged"}, {kDecimal, "borrPriorMortgageArr_upto6M"},
            {kDecimal, "borrPriorMortgageArr_above6M"}, {kDecimal, "loanCurrCoupon"},
            {kBoolean, "loanFlagDebtConsolidation"}, {kBoolean, "loanOther1"}, {kBoolean, "loanOther2"},
            {kBoolean, "loanOther3"}, {kBoolean, "loanOther4"}, {kBoolean, "loanOther5"},
            {kDecimal, "loanWorstArrearsLast5yAmt"},
            {kDecimal, "borrJudgValue_satisfied"}, {kDecimal, "borrJudgValue_unsatisfied"},
            {kInteger, "borrJudgNo_satisfied"}, {kInteger, "borrJudgNo_unsatisfied"},
            {kDecimal, "borrJudgYears"}, {kDecimal, "borrSatisfiedJudgYears"},
            {kBoolean, "loanFlagScheduledPayment"}, {kDate, "dateRestructureStarted"},
            {kDate, "dateRestructureEnded"}, {kInteger, "propConstructionLoan"},
            {kInteger, "propRestructuredLoan"}, {kDecimal, "worstArrearsSinceRestructureEnded"},
        };
        // Defining a column also binds it by name, so afterwards the table's members point at
        // these columns.
        for (const auto& [code, name] : columns) loantabletest::Define(table, code, name);
        // The calculated columns are added before the algorithm receives the table, so it is
        // handed one with both kinds in place.
        table.CreateCalculatedFields(0);
        algo.SetDataContainer(&table);
    }


    // Declared before the algorithm so that it is built first and destroyed last, and the
    // algorithm never outlives the table it was given.
    DataContainerIRL table;
    AlgoIRL algo;
};

}  // namespace irltest
