/*
 * Builds a ready-to-use Portuguese model for a test in one declaration. The constructor defines
 * the tape columns, creates the calculated ones and only then hands the table to the algorithm, so
 * a test can fill cells and call steps at once. The assumption set comes from the base struct and
 * is shared by the table and the algorithm.
 */
#pragma once
// A small Portuguese chunk for the unit tests: a Portuguese assumption set
// with the spectra given as configuration elements, a Portuguese loan table
// with every column the Portuguese and default steps read, and the algorithm
// bound to both.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/common/testing/model_chunk.h"
#include "models/por/algo_por.h"

namespace portest {

using namespace modeltest::datatypes;

using assumptions_test::SpectrumXml;

struct Chunk : modeltest::ChunkSet<AssumptionsPOR> {
    // The set belongs to the base struct, which is constructed before the members, so its address
    // can already be given to both of them here.
    explicit Chunk(int rows = 1) : table(&set, rows), algo(&set) {
        // Pairs of data type and exact tape name. A Portuguese input column not listed here, such
        // as loanSaving, leaves its member null, so a test of a step that reads one has to define
        // it first.
        const std::pair<int, const char*> columns[] = {
            // base columns
            {kText, "loanID"}, {kText, "borrowerID"}, {kText, "propertyID"},
            {kDate, "loanDateOrig"}, {kDate, "loanMaturityDate"}, {kInteger, "loanTermOrig"},
            {kInteger, "loanTermMaturity"}, {kDecimal, "loanBalOrig"}, {kDecimal, "loanBalOrigAdj"},
            {kDecimal, "loanBalCurr"}, {kDecimal, "loanBalCurrAdj"}, {kDecimal, "loanPriorChargeAmt"},
            {kDecimal, "loanAssoLoanBalOrig"}, {kDecimal, "loanAssoLoanBalCurr"}, {kBoolean, "loanIsFlexible"},
            {kInteger, "loanPayFreq"}, {kDecimal, "loanPayInstallment"}, {kInteger, "loanMortgageType"},
            {kInteger, "loanPurposeType"}, {kBoolean, "loanFlagFTB"}, {kBoolean, "loanPayHoliday"},
            {kText, "loanIRType"}, {kDate, "loanInterestResetDate"}, {kDecimal, "loanIRMargin"},
            {kDecimal, "loanIREffective"}, {kInteger, "loanOriginator"}, {kDecimal, "loanArrsMonths"},
            {kDecimal, "loanWorstArrearsLast5yAmt"}, {kBoolean, "loanOther1"}, {kBoolean, "loanOther2"},
            {kDecimal, "propValueOrig"}, {kDecimal, "propValueLatest"}, {kDate, "propValueDateLatest"},
            {kInteger, "propRegion1"}, {kInteger, "propRegion2"}, {kInteger, "propConstructionYear"},
            {kDecimal, "borrPrimaryGrossIncome"}, {kDecimal, "borrSecondaryGrossIncome"},
            {kDecimal, "guarGrossIncome"}, {kDecimal, "borrDTI"}, {kInteger, "borrEmplType"},
            {kInteger, "borrCertificationType"}, {kInteger, "loanDenominationCurrency"}, {kInteger, "propPurposeType"},
            // Portuguese columns
            {kDecimal, "loanConstructionDeposit"}, {kDecimal, "guarNumber"}, {kDecimal, "loanResidualOptionAmount"},
            {kDecimal, "borrPrimaryNetIncome"}, {kDate, "borrBirthDate"}, {kDecimal, "loanLengthOfPaymentHoliday"},
            {kBoolean, "flagForeignBorr"},
        };
        // Defining a column also binds the member of its name, so a misspelt name here would show
        // up as a null member.
        for (const auto& [code, name] : columns) loantabletest::Define(table, code, name);
        table.CreateCalculatedFields(0);
        algo.SetDataContainer(&table);
    }


    // The order of these two matters: members are built from top to bottom and destroyed in
    // reverse, so the algorithm goes before the table it was given.
    DataContainerPOR table;
    AlgoPOR algo;
};

}  // namespace portest
