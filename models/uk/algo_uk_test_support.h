/*
 * Bundles assumptions, state, algorithm and loan table so that a test can run single UK steps
 * without reading a deal or a tape. A test fills the assumptions, calls Build, writes cells, runs
 * steps on the algorithm and reads the calculated columns. Algorithm and table are given the
 * addresses of sibling members, so a copied or moved fixture would not be wired to its own parts.
 */
#pragma once
// A UK algorithm on a small hand-filled UK loan table, for the step tests.

#include <string>
#include <vector>

#include "models/uk/algo_uk.h"
#include "models/uk/uk_test_support.h"

namespace uktest {

class AlgoFixture {
public:
    // Members are built in the order of their declaration: set and state exist before algo and
    // table receive their addresses, and are destroyed after them.
    explicit AlgoFixture(int rows) : algo(&set, &state), table(&set, rows) {}

    // Creates the tape columns the UK steps read and the calculated columns,
    // and hands the table to the algorithm.
    void Build() {
        for (const char* name : {"loanBalCurr", "loanBalOrig", "loanPriorChargeAmt", "loanMaxDrawableAmt",
                                 "loanIRMargin", "borrPrimaryGrossIncome", "borrSecondaryGrossIncome",
                                 "loanTermOrig", "propValueLatest", "propAVMValue", "propAVMValuationConfidence",
                                 "propAVMValuationConfidLatest", "borrRentalIncome", "loanFlagDebtConsolidation",
                                 "loanFlagFTB"}) {
            Define(0, name);
        }
        for (const char* name : {"loanDateOrig", "propValueDateLatest", "propAVMValuationDate", "interestRevisionDate"}) {
            Define(2, name);
        }
        for (const char* name : {"loanIRIndex", "loanPurposeType", "loanOriginator", "propAVMProvider",
                                 "propAVMProviderLatest", "currentValuation", "loanFlagFTBList", "occupancyType",
                                 "interestIndexRevised", "loanFlagBTLUK", "geoRegion"}) {
            Define(4, name);
        }
        for (const char* name : {"borrowerID", "propertyID", "propPostCode"}) Define(3, name);
        set.AddLookupList(fragments.Parse(ListXml("lstValType", {{"FULL", 1}, {"DESKTOP", 2}, {"AVM", 3}})));
        // Not made through Define, because this column names a lookup list: FULL stands for code
        // 1, AVM for 3.
        const int position = table.AddInputField(4, "propValuationTypeLatest", "", "lstValType");
        table.BindInputField("propValuationTypeLatest", position);
        table.CreateCalculatedFields(0);
        algo.SetDataContainer(&table);
    }

    void Define(int type, const std::string& name) {
        table.BindInputField(name, table.AddInputField(type, name, "", ""));
    }
    // Writes a tape cell by column name.
    void Cell(const std::string& name, int row, const std::string& text) { table.GetField(name)->SetText(text, row); }
    double Number(const std::string& name, int row) const { return table.GetField(name)->GetNumber(row); }
    // Each pair is a lower bound and the class from there up: with {0, 1} and {0.6, 2}, 0.7 is of
    // class 2.
    void AddSpectrum(const std::string& code, const std::vector<std::pair<double, int>>& bands) {
        set.SetSpectrum(fragments.Parse(SpectrumXml(code, bands)));
    }

    Fragments fragments;
    AssumptionsUK set;
    AlgoStateUK state;
    AlgoUK algo;
    DataContainerUK table;
};

}  // namespace uktest
