#pragma once
// A small Spanish chunk for the unit tests: a Spanish assumption set with
// lists and spectra given as configuration elements, a Spanish loan table with
// every column the Spanish steps read, and the algorithm bound to both.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/common/testing/model_chunk.h"
#include "models/esp/algo_esp.h"

namespace esptest {

using namespace modeltest::datatypes;

using assumptions_test::ListXml;
using assumptions_test::SpectrumXml;

// The columns of the table, with the types a Spanish tape gives them.
inline const std::vector<std::pair<int, const char*>>& Columns() {
    static const std::vector<std::pair<int, const char*>> columns = {
        {kText, "loanID"}, {kText, "borrowerID"}, {kText, "propertyID"},
        {kDate, "loanDateOrig"}, {kDate, "loanMaturityDate"}, {kInteger, "loanTermOrig"},
        {kInteger, "loanTermMaturity"}, {kDecimal, "loanBalOrig"}, {kDecimal, "loanBalOrigAdj"},
        {kDecimal, "loanBalCurr"}, {kDecimal, "loanBalCurrAdj"}, {kDecimal, "loanPriorChargeAmt"},
        {kBoolean, "loanIsFlexible"}, {kDecimal, "loanMaxDrawableAmt"}, {kDecimal, "loanAssoLoanBalOrig"},
        {kDecimal, "loanAssoLoanBalCurr"}, {kInteger, "loanPayFreq"}, {kDecimal, "loanPayInstallment"},
        {kText, "loanMortgageType"}, {kDecimal, "loanIRMargin"}, {kDecimal, "loanIREffective"},
        {kInteger, "loanUWSource"}, {kDecimal, "loanArrsMonths"}, {kInteger, "loanSecurityType"},
        {kDecimal, "loanMILoanMaxCoverAmt"}, {kText, "propPropertyType"}, {kText, "propPurposeType"},
        {kDecimal, "propValueOrig"}, {kDate, "propValueDateOrig"}, {kDecimal, "propValueLatest"},
        {kDate, "propValueDateLatest"}, {kInteger, "propRegion1"}, {kInteger, "propRegion2"},
        {kText, "propPostCode"}, {kDecimal, "borrPrimaryGrossIncome"}, {kDecimal, "borrDTI"},
        {kText, "borrNationality"}, {kBoolean, "loanOther1"}, {kBoolean, "loanOther2"},
        {kBoolean, "loanOther3"}, {kBoolean, "loanOther4"}, {kBoolean, "loanOther5"},
        {kDecimal, "loanWorstArrearsLast5yAmt"},
        // Spanish columns
        {kInteger, "propNumberAsSecurity"}, {kDecimal, "loanPriorChargeAmtOrig"},
        {kDecimal, "loanPriorChargeAmtCurr"}, {kDate, "loanTeaserRateEffective"}, {kBoolean, "loanFlagTeaserRate"},
        {kBoolean, "loanFlagPrincGracePeriod"}, {kBoolean, "propFlagVPO"}, {kDate, "updatedValuationDateRestruct"},
        {kDate, "restructDate"}, {kBoolean, "loanNegotiableMaturity"}, {kInteger, "borrNumberOfFamilyUnit"},
        {kDecimal, "loan2ndDrawBalOrig"}, {kDecimal, "loan2ndDrawBalCurr"}, {kDecimal, "propUpFrontSubsidy"},
        {kBoolean, "borrFlagResident"}, {kInteger, "loanPayHolidayMths"}, {kBoolean, "loanFlagRestructured"},
        {kDate, "lastDateArrearsAfterRestructuring"}, {kDecimal, "updatedPropValRestruct"},
        {kDecimal, "annualIncomeRestruct"}, {kDecimal, "loanBalRestruct"},
    };
    return columns;
}

struct Chunk : modeltest::ChunkSet<AssumptionsESP> {
    // `types` gives some columns another type than the usual one.
    explicit Chunk(int rows = 1, const std::map<std::string, int>& types = {}) : table(&set, rows), algo(&set) {
        for (const auto& [code, name] : Columns()) {
            const auto other = types.find(name);
            loantabletest::Define(table, other == types.end() ? code : other->second, name);
        }
        // As a tape of empty cells leaves them: every input cell is missing.
        for (const auto& [code, name] : Columns())
            for (int row = 0; row < rows; ++row) Cell(name, "", row);
        table.CreateCalculatedFields(0);
        Bind();
    }

    // Binds the table again, so that the algorithm takes up assumptions set
    // after construction (the index dates, the postcode list).
    void Bind() { algo.SetDataContainer(&table); }

    void List(const std::string& code, const std::vector<std::pair<std::string, int>>& items) {
        set.AddLookupList(Parse(ListXml(code, items)));
    }
    // Loads one "Assumption" element as the configuration reader does.
    void Load(const std::string& xml) { set.LoadAssumption(Parse(xml), false); }
    // Sets an input cell from its tape text.
    void Cell(const char* column, const std::string& text, int row = 0) {
        table.GetInputField(column)->SetText(text, row);
    }
    double Get(const char* column, int row = 0) const { return table.GetField(column)->GetNumber(row); }

    DataContainerESP table;
    AlgoESP algo;
};

}  // namespace esptest
