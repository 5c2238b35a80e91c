/*
 * Sets up and drives the Dutch steps in three stages. Constructing a Chunk defines the source
 * columns, adds the calculated ones and binds the algorithm; SetUpLoan then writes the assumptions
 * and the cells of one row; Prepare starts scenario 1 and runs the loan steps and after them the
 * borrower sums. A test calls them in this order and changes single cells or assumptions between
 * SetUpLoan and Prepare, because the preparation steps read what is there when they run.
 */
#pragma once
// A small Dutch chunk for the unit tests: a Dutch assumption set with the
// spectra given as configuration elements, a Dutch loan table with every
// column the Dutch steps read (the text columns as plain texts), and the
// algorithm bound to both and to a run state.

#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/common/testing/model_chunk.h"
#include "models/ned/algo_ned.h"

namespace nedtest {

using namespace modeltest::datatypes;

struct Chunk : modeltest::ChunkSet<AssumptionsNED> {
    // The base with the assumption set is constructed before the members, so the table and the
    // algorithm can take its address here.
    explicit Chunk(int rows = 1) : table(&set, rows), algo(&set, &state) {
        const std::pair<int, const char*> columns[] = {
            {kInteger, "rowNumber"}, {kText, "loanID"}, {kText, "borrowerID"}, {kText, "propertyID"},
            {kDate, "loanDateOrig"}, {kDate, "loanMaturityDate"}, {kInteger, "loanTermOrig"},
            {kInteger, "loanTermMaturity"}, {kDecimal, "loanBalOrig"}, {kDecimal, "loanBalOrigAdj"},
            {kDecimal, "loanBalCurr"}, {kDecimal, "loanBalCurrAdj"}, {kDecimal, "loanPriorChargeAmt"},
            {kDecimal, "loanAssoLoanBalOrig"}, {kDecimal, "loanAssoLoanBalCurr"}, {kInteger, "loanPayFreq"},
            {kDecimal, "loanPayInstallment"}, {kText, "loanMortgageType"}, {kInteger, "loanPurposeType"},
            {kBoolean, "loanFlagFTB"}, {kBoolean, "loanPayHoliday"}, {kText, "loanIRType"},
            {kDate, "loanInterestResetDate"}, {kDecimal, "loanIREffective"}, {kInteger, "loanOriginator"},
            {kDecimal, "loanArrsMonths"}, {kBoolean, "loanIsFlexible"}, {kInteger, "loanDenominationCurrency"},
            {kInteger, "borrEmplType"}, {kInteger, "borrCertificationType"}, {kInteger, "propPurposeType"},
            {kDecimal, "propValueOrig"}, {kDecimal, "propValueLatest"}, {kDate, "propValueDateLatest"},
            {kDecimal, "propForeclosureValue"}, {kInteger, "propRegion2"}, {kText, "propNewOld"},
            {kDecimal, "borrPrimaryGrossIncome"}, {kDecimal, "borrSecondaryGrossIncome"},
            {kDecimal, "guarGrossIncome"}, {kDecimal, "borrAge"}, {kBoolean, "loanOther1"},
            {kBoolean, "loanOther2"}, {kInteger, "loanPrimaryServicer"}, {kInteger, "loanSpecialServicer"},
            {kDecimal, "loanWorstArrearsLast5yAmt"},
            // Dutch
            {kDecimal, "loanConstructionDeposit"}, {kBoolean, "loanNHGguarantee"}, {kDecimal, "loanSaving"},
            {kInteger, "borrBKRCode"}, {kDecimal, "borrSavingDepositWithOrigAmt"}, {kDecimal, "loanOtherClaimsAmt"},
        };
        // The source columns come first, then the calculated fields, and only then does the
        // algorithm get the table, so it is bound to a table whose columns are all in place.
        for (const auto& [code, name] : columns) loantabletest::Define(table, code, name);
        table.CreateCalculatedFields(0);
        algo.SetDataContainer(&table);
    }

    // What the framework does at the start of a scenario run.
    void StartScenario(int scenario, bool first = true) {
        // The number is stored before PrepareScenario runs, so the preparation finds the new
        // scenario in the set.
        set.aScenario = scenario;
        algo.PrepareScenario(first);
    }

    // Members are constructed in this order, not in that of the initialiser list: the algorithm
    // takes the address of the state, so it stays last and is also destroyed first.
    AlgoStateNED state;
    DataContainerNED table;
    AlgoNED algo;
};

// The loan of the end-to-end fixture: an annuity of 200000 originated
// 2015-01-01 for 360 months, 170000 outstanding at the run of 2020-01-01,
// fixed at 3 % with its reset 1826 days after origination.
inline void SetUpLoan(Chunk& c, int row = 0, const std::string& borrower = "B1") {
    AssumptionsNED& a = c.set;
    // The assumptions belong to the whole chunk, so a call for a second row writes the same values
    // again; only the cells below depend on the row.
    a.aDateRun = Date("2020-01-01");
    a.aAdjFactorForBalCurr = 1.0;
    a.aForeclosureVsMarketValRatio = 0.8;
    a.aRegionsToJRegions = {0, 1.5, 2};
    a.aInterestTable = {0, 0.02, 0.025, 0.035};
    a.aIndexInterestStartDate = Date("2014-01-01");
    a.aIRForNonFixed = 0.045;
    a.aNHGPayoutReductionDate = Date("2014-01-01");
    a.aNHGAppliedOnCredit_WARR = true;
    DataContainerNED& t = c.table;
    auto cell = [&](DataFieldBase* column, const std::string& text) { c.Cell(column, text, row); };
    // Loan and property IDs follow the row (row 1 gives L1 and P1), while the borrower stays B1 by
    // default, so rows filled without a borrower share one.
    cell(t.loanID, "L" + std::to_string(row));
    cell(t.borrowerID, borrower);
    cell(t.propertyID, "P" + std::to_string(row));
    cell(t.loanDateOrig, "2015-01-01");
    cell(t.loanMaturityDate, "2045-01-01");
    cell(t.loanTermOrig, "360");
    // With the original value of 240000 below, this balance gives an original loan-to-value of
    // 200000 / 240000, about 83.3 %.
    cell(t.loanBalOrig, "200000");
    cell(t.loanBalCurr, "170000");
    cell(t.loanSaving, "0");
    cell(t.loanMortgageType, "Annuity");
    cell(t.loanIRType, "FIXED");
    cell(t.loanIREffective, "0.03");
    cell(t.loanInterestResetDate, "2020-01-01");
    cell(t.propValueOrig, "240000");
    cell(t.propForeclosureValue, "200000");
    cell(t.propValueDateLatest, "2018-06-15");
    cell(t.propRegion2, "1");
    cell(t.borrAge, "40");
    cell(t.loanNHGguarantee, "Y");
    cell(t.loanConstructionDeposit, "0");
    cell(t.loanArrsMonths, "0");
}

// The first `rows` rows must already be filled, for instance by SetUpLoan. They are put into one
// group whatever their borrower IDs say.
inline void Prepare(Chunk& c, int rows = 1) {
    c.StartScenario(1);
    LoanGroup group;
    for (int row = 0; row < rows; ++row) {
        c.algo.CalcLoanPre(row);
        c.algo.CalcLoanTerm(row);
        group.push_back(row);
    }
    // The borrower sums run after the loop, when both loan steps are done for the whole group and
    // not just for its first rows.
    c.algo.CalcGroupTotalBalBorr(group);
    c.algo.CalcGroupTotalPropValueBorr(group);
}

}  // namespace nedtest
