/*
 * Turns the header's two field lists into code: each entry becomes one name comparison in the
 * binder and one creation call for the calculated columns, so both follow the lists without edits
 * here. The constructor sizes two per-row arrays, which stay unfilled until TapePropValueLatest is
 * asked for a row. The list of tape columns the model reads is separate: kItaColumnsRead is
 * written by hand and is not derived from the macro lists.
 */
#include "models/ita/data_container_ita.h"

#include <string_view>

// A zero or negative row count gives empty arrays; cast directly to std::size_t, a count of -1
// would ask for an enormous one.
DataContainerITA::DataContainerITA(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount),
      tapePropValueLatest_(static_cast<std::size_t>(rowCount > 0 ? rowCount : 0), 0.0),
      tapePropValueLatestKept_(static_cast<std::size_t>(rowCount > 0 ? rowCount : 0), 0) {}

void DataContainerITA::BindCountryInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
// #member makes the compared text from the member's own name, so the two cannot differ. The return
// ends the search at the first match, and a name that matches no entry leaves the Italian members
// unchanged.
#define LUMO_ITA_BIND_INPUT(member) \
    if (name == #member) {          \
        member = column;            \
        return;                     \
    }
    LUMO_ITA_INPUT_FIELDS(LUMO_ITA_BIND_INPUT)
#undef LUMO_ITA_BIND_INPUT
}

void DataContainerITA::CreateCountryCalculatedFields(int /*runMode*/) {
// The expansion order is the creation order, so moving an entry in the header's list moves its
// column's index.
#define LUMO_ITA_CREATE_CALC(member, defaultText) \
    member = AddCalculatedFieldDecimal(true, true, #member, defaultText);
    LUMO_ITA_CALC_FIELDS(LUMO_ITA_CREATE_CALC)
#undef LUMO_ITA_CREATE_CALC
}

namespace {

// The tape columns the Italian steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kItaColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanTermOrig", "loanBalOrig",
    "loanBalCurr", "loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmt", "loanAssoLoanBalOrig",
    "loanAssoLoanBalCurr", "loanPayFreq", "loanPayInstallment", "loanPayMethod", "loanMortgageType",
    "loanPurposeType", "loanFlagFTB", "loanPayHoliday", "loanIRType", "loanIRMargin", "loanIREffective",
    "loanCurrCoupon", "loanCLTV", "loanDenominationCurrency", "loanOriginator", "loanUWSource", "loanArrsMonths",
    "loanWorstArrearsLast5yAmt", "loanEmployeeLoan", "loanServicer", "loanOther1", "loanOther2", "loanOther3",
    "loanOther4", "loanOther5", "propPropertyType", "propPurposeType", "propValueOrig", "propValueLatest",
    "propValueDateOrig", "propValuationTypeOrig", "propRegion1", "propRegion2", "borrPrimaryGrossIncome",
    "borrSecondaryGrossIncome", "guarGrossIncome", "borrDTI", "borrEmplType", "borrCertificationType",
    "borrNationality", "borrRegion1", "borrRegion2", "loanEconomicRank", "loanFractionated", "loanMortgageAmount",
    "loanFlagMultiProperty", "loanProductType", "borrFlagDefaultable", "loanFlagPublicEntity",
    "loanFlagOriginationPriorGroup", "loanPreAmortizingEndDate", "loanAmortisationMethod", "propInsuranceCost",
    "loanPropertyValueAdjRRCond1", "loanPropertyValueAdjRRCond2", "loanPropertyValueAdjRRCond3",
    "loanPropertyValueAdjRRCond4", "propValueOrigAPV", "loanIRSwitchDate"
};

}  // namespace

TapeColumnsRead DataContainerITA::TapeColumnsTheModelReads() const {
    // The base's columns stay in front and the Italian ones are appended; a name the base already
    // lists is not filtered out.
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kItaColumnsRead) columns.push_back({name});
    return columns;
}
