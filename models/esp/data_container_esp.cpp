/*
 * Fills the Spanish column members of the loan table from the two field lists in the fields
 * header, so a name added there is declared, bound or created without further code here. The
 * members start out null: an input member is set when a column of its name is bound, a calculated
 * one when the calculated columns are created, and both must happen before a step goes through
 * them. The table also reports which tape columns the model reads, as the base list plus the
 * Spanish one.
 */
#include "models/esp/data_container_esp.h"

#include <string_view>

DataContainerESP::DataContainerESP(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount) {}

// Compares the name with each listed member in turn, case-sensitively, and returns at the first
// match, so at most one member is set. "propFlagVPO", for instance, fails seventeen comparisons
// and matches the eighteenth. A name outside the list falls through to the end and changes
// nothing.
void DataContainerESP::BindCountryInputField(const std::string& name, int position) {
#define LUMO_ESP_BIND_INPUT(member)             \
    if (name == #member) {                      \
        member = GetInputField(position);       \
        return;                                 \
    }
    LUMO_ESP_INPUT_FIELDS(LUMO_ESP_BIND_INPUT)
#undef LUMO_ESP_BIND_INPUT
}

// The run mode is ignored, so the same sixteen columns are created in every mode: the fifteen
// decimals in list order, then the integer class. The tests find them by counting back from the
// last column, so a new column or another order shifts those positions.
void DataContainerESP::CreateCountryCalculatedFields(int /*runMode*/) {
// The member's own spelling becomes the column name, so renaming a list entry also renames its
// column.
#define LUMO_ESP_CREATE_DECIMAL(member, defaultText) \
    member = AddCalculatedFieldDecimal(true, true, #member, defaultText);
    LUMO_ESP_CALC_DECIMAL(LUMO_ESP_CREATE_DECIMAL)
#undef LUMO_ESP_CREATE_DECIMAL
    cRestructuredLoanClass = AddCalculatedFieldInteger(true, "cRestructuredLoanClass", "0");
}

namespace {

// The tape columns the Spanish steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kEspColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanTermOrig", "loanTermMaturity",
    "loanBalOrig", "loanBalCurr", "loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmt", "loanAssoLoanBalOrig",
    "loanAssoLoanBalCurr", "loanIsFlexible", "loanMaxDrawableAmt", "loanPayFreq", "loanPayInstallment",
    "loanMortgageType", "loanPurposeType", "loanFlagFTB", "loanPayHoliday", "loanIRType", "loanIRMargin",
    "loanIREffective", "loanDenominationCurrency", "loanOriginator", "loanUWSource", "loanArrsMonths",
    "loanSecurityType", "loanMILoanMaxCoverAmt", "loanWorstArrearsLast5yAmt", "loanOther1", "loanOther2",
    "loanOther3", "loanOther4", "loanOther5", "propPropertyType", "propPurposeType", "propValueOrig",
    "propValueDateOrig", "propValueLatest", "propValueDateLatest", "propRegion1", "propRegion2", "propPostCode",
    "borrPrimaryGrossIncome", "borrSecondaryGrossIncome", "guarGrossIncome", "borrEmplType",
    "borrCertificationType", "borrDTI", "borrNationality", "propNumberAsSecurity", "loanPriorChargeAmtOrig",
    "loanPriorChargeAmtCurr", "loanTeaserRateEffective", "loanFlagTeaserRate", "loanFlagPrincGracePeriod",
    "propFlagVPO", "updatedValuationDateRestruct", "restructDate", "loanNegotiableMaturity",
    "borrNumberOfFamilyUnit", "loan2ndDrawBalOrig", "loan2ndDrawBalCurr", "propUpFrontSubsidy", "borrFlagResident",
    "loanPayHolidayMths", "loanFlagRestructured", "lastDateArrearsAfterRestructuring", "updatedPropValRestruct",
    "annualIncomeRestruct", "loanBalRestruct"
};

}  // namespace

TapeColumnsRead DataContainerESP::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    // Appended without looking for names the base list already holds, so a column can appear
    // twice. The views point at string literals, which live for the whole run.
    for (const std::string_view name : kEspColumnsRead) columns.push_back({name});
    return columns;
}
