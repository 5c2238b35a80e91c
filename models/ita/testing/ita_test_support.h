/*
 * Gives step tests a ready Italian model in one object. The constructor loads the lookup lists,
 * defines the input columns, creates the calculated ones and then hands the table to the
 * algorithm, in that order. A test then adds the spectra it needs, fills cells from text and calls
 * the steps on the algorithm.
 */
#pragma once
// A small Italian chunk for the unit tests: an Italian assumption set with
// the lists the Italian texts come from, an Italian loan table with every
// column the Italian steps read, and the algorithm bound to both.

#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/ita/algo_ita.h"

namespace itatest {

// Data type codes of the field definitions.
constexpr int kDecimal = 0;
constexpr int kInteger = 1;
constexpr int kDate = 2;
constexpr int kText = 3;
constexpr int kList = 4;
constexpr int kBoolean = 5;

using assumptions_test::ListXml;
using assumptions_test::SpectrumXml;

// The table and the algorithm are built with the address of this object's own set, and the
// algorithm is also given the table's address. Keep a Chunk in place: the members of a copy would
// not be rewired to each other.
struct Chunk {
    explicit Chunk(int rows = 1) : table(&set, rows), algo(&set) {
        // The list names here must match those given to the list columns further down. The texts
        // are the ones a test can use in such a column, for example "Office", which has code 2.
        AddList(ListXml("lstPropertyType", {{"Residential", 1}, {"Office", 2}, {"Shop", 3}}));
        AddList(ListXml("lstMortgageType",
                        {{"Italian Amortisation", 1}, {"French Amortisation", 2}, {"IO", 3}, {"Bullet", 4}}));
        AddList(ListXml("lstNationality", {{"ITA", 1}, {"FRA", 2}}));
        AddList(ListXml("lstEmplType", {{"EMPLOYED", 1}, {"UNEMPLOYED", 2}}));
        // Each pair is a type code and a column name. Columns that need a lookup list are left
        // out, because a pair has no room for the list's name. A step that reads a column missing
        // from both groups needs it added here.
        const std::pair<int, const char*> columns[] = {
            {kText, "loanID"}, {kText, "borrowerID"}, {kText, "propertyID"},
            {kDate, "loanDateOrig"}, {kDecimal, "loanBalOrig"}, {kDecimal, "loanBalOrigAdj"},
            {kDecimal, "loanBalCurr"}, {kDecimal, "loanBalCurrAdj"}, {kDecimal, "loanPriorChargeAmt"},
            {kDecimal, "loanAssoLoanBalOrig"}, {kDecimal, "loanAssoLoanBalCurr"}, {kDecimal, "loanIREffective"},
            {kDecimal, "loanIRMargin"}, {kDecimal, "loanCurrCoupon"}, {kDecimal, "loanCLTV"},
            {kInteger, "loanPayMethod"}, {kInteger, "loanUWSource"}, {kDecimal, "loanWorstArrearsLast5yAmt"},
            {kBoolean, "loanEmployeeLoan"}, {kBoolean, "loanOther1"}, {kBoolean, "loanOther2"},
            {kBoolean, "loanOther3"}, {kBoolean, "loanOther4"}, {kBoolean, "loanOther5"},
            {kInteger, "loanServicer"}, {kDecimal, "propValueOrig"}, {kDecimal, "propValueLatest"},
            {kDate, "propValueDateOrig"}, {kInteger, "propValuationTypeOrig"}, {kInteger, "propRegion1"},
            {kInteger, "propRegion2"}, {kInteger, "borrRegion1"}, {kInteger, "borrRegion2"},
            // Italian columns.
            {kInteger, "loanEconomicRank"}, {kBoolean, "loanFractionated"}, {kDecimal, "loanMortgageAmount"},
            {kBoolean, "loanFlagMultiProperty"}, {kInteger, "loanProductType"}, {kBoolean, "borrFlagDefaultable"},
            {kBoolean, "loanFlagPublicEntity"}, {kBoolean, "loanFlagOriginationPriorGroup"},
            {kDate, "loanPreAmortizingEndDate"}, {kInteger, "loanAmortisationMethod"},
            {kDecimal, "propInsuranceCost"}, {kBoolean, "loanPropertyValueAdjRRCond1"},
            {kBoolean, "loanPropertyValueAdjRRCond2"}, {kBoolean, "loanPropertyValueAdjRRCond3"},
            {kBoolean, "loanPropertyValueAdjRRCond4"}, {kDecimal, "propValueOrigAPV"}, {kDate, "loanIRSwitchDate"},
        };
        for (const auto& [code, name] : columns) loantabletest::Define(table, code, name);
        // The last argument ties the column to one of the lists loaded above.
        loantabletest::Define(table, kList, "propPropertyType", "", "lstPropertyType");
        loantabletest::Define(table, kList, "loanMortgageType", "", "lstMortgageType");
        loantabletest::Define(table, kList, "borrNationality", "", "lstNationality");
        loantabletest::Define(table, kList, "borrEmplType", "", "lstEmplType");
        // Until this call the Italian calculated members are null, so a step that writes one would
        // have no column to write to.
        table.CreateCalculatedFields(0);
        // Comes last, so the algorithm receives a table whose columns are already defined and
        // created.
        algo.SetDataContainer(&table);
    }

    // Also open to tests, for a list the constructor does not load.
    void AddList(const std::string& xml) { set.AddLookupList(xml_.Parse(xml)); }
    // The constructor sets no spectrum, so a test whose steps look one up has to call this first.
    void Spectrum(const std::string& code, const std::vector<std::pair<double, int>>& bands) {
        set.SetSpectrum(xml_.Parse(SpectrumXml(code, bands)));
    }
    // Sets an input cell from its tape text.
    void Cell(DataFieldBase* column, const std::string& text, int row = 0) { column->SetText(text, row); }

    // Declaration order matters here. Members are built from top to bottom, so the set exists
    // before the table and the algorithm take its address. They are destroyed in reverse, so xml_,
    // which parsed the fragments given to the set, goes last.
    assumptions_test::Fragments xml_;
    AssumptionsITA set;
    DataContainerITA table;
    AlgoITA algo;
};

}  // namespace itatest
