#pragma once
// A UK algorithm on a small hand-filled UK loan table, for the step tests.

#include <string>
#include <vector>

#include "models/uk/algo_uk.h"
#include "models/uk/testing/uk_test_support.h"

namespace uktest {

class AlgoFixture {
public:
    explicit AlgoFixture(int rows) : algo(&set, &state), table(&set, rows) {}

    // Creates the tape columns the UK steps read and the calculated columns,
    // and hands the table to the algorithm.
    void Build() {
        for (const char* name : {"loanBalCurr", "loanBalOrig", "loanPriorChargeAmt", "loanMaxDrawableAmt",
                                 "loanIRMargin", "borrPrimaryGrossIncome", "borrSecondaryGrossIncome",
                                 "loanTermOrig", "propValueLatest", "propAVMValue", "propAVMValuationConfidence",
                                 "propAVMValuationConfidLatest", "borrRentalIncome", "loanFlagDebtConsolidation",
                                 "loanFlagFTB", "loanArrsMonths", "loanOther1", "loanOther2", "loanOther3",
                                 "loanOther4", "loanOther5", "loanCurrCoupon", "loanPayHoliday", "loanPayHolidayMths",
                                 "borrFlagBOIVA", "borrCCJNo_satisfiedUK", "borrCCJNo_unsatisfiedUK",
                                 "borrPriorMortgageArr_upto6MUK", "borrPriorMortgageArr_above6MUK"}) {
            Define(0, name);
        }
        for (const char* name : {"loanDateOrig", "propValueDateLatest", "propAVMValuationDate", "interestRevisionDate",
                                 "dateLastArrears", "loanMaturityDate"}) {
            Define(2, name);
        }
        for (const char* name : {"loanIRIndex", "loanPurposeType", "loanOriginator", "propAVMProvider",
                                 "propAVMProviderLatest", "currentValuation", "loanFlagFTBList", "occupancyType",
                                 "interestIndexRevised", "loanFlagBTLUK", "geoRegion", "borrCertificationType",
                                 "borrEmplType", "propPropertyType"}) {
            Define(4, name);
        }
        for (const char* name : {"borrowerID", "propertyID", "propPostCode"}) Define(3, name);
        set.AddLookupList(fragments.Parse(ListXml("lstValType", {{"FULL", 1}, {"DESKTOP", 2}, {"AVM", 3}})));
        const int position = table.AddInputField(4, "propValuationTypeLatest", "", "lstValType");
        table.BindInputField("propValuationTypeLatest", position);
        set.AddLookupList(fragments.Parse(ListXml("lstMortgageType", {{"IO", 1}, {"REPAY", 2}})));
        const int mortgageType = table.AddInputField(4, "loanMortgageType", "", "lstMortgageType");
        table.BindInputField("loanMortgageType", mortgageType);
        table.CreateCalculatedFields(0);
        // Hit columns start neutral, as after the reset before a scenario.
        table.ResetCalculatedFields();
        algo.SetDataContainer(&table);
    }

    void Define(int type, const std::string& name) {
        table.BindInputField(name, table.AddInputField(type, name, "", ""));
    }
    // Writes a tape cell by column name.
    void Cell(const std::string& name, int row, const std::string& text) { table.GetField(name)->SetText(text, row); }
    double Number(const std::string& name, int row) const { return table.GetField(name)->GetNumber(row); }
    void AddSpectrum(const std::string& code, const std::vector<std::pair<double, int>>& bands) {
        set.SetSpectrum(fragments.Parse(SpectrumXml(code, bands)));
    }

    Fragments fragments;
    AssumptionsUK set;
    AlgoStateUK state;
    AlgoUK algo;
    DataContainerUK table;
};

// The recovery assumptions of scenario 1 (before Build): carry 12 months,
// loss severity at least 10 %, a recession of 24 months and 12 more to the
// bottom, then 2 % a year, a one-year maturity overhang, foreclosure 1000
// fixed plus 10 %, OLTV bands from 0 and 0.75.
inline void SetRecoveryAssumptions(AlgoFixture& f) {
    AssumptionsUK& a = f.set;
    a.aScenario = 1;
    a.aDateRun = Date("2020-06-30");
    a.aMonthsCarry = {0, 12};
    a.aLossSeverityFloor = {0, 0.1};
    a.aMaxOLTV = 2;
    a.aRecessionLength = 24;
    a.aPeriodToBottom = 12;
    a.aHPI = 0.02;
    a.aMaturityOverhang = 1;
    a.aForeclosureCostFixed = {0, 1000};
    a.aForeclosureCostVariable = {0, 0.1};
    f.AddSpectrum("lstOLTVClass", {{0, 1}, {0.75, 2}});
}

}  // namespace uktest
