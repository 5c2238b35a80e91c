/*
 * Turns the two field lists of the header into working columns: one list drives the binding of
 * tape columns to members, the other the creation of the calculated columns, so member and column
 * names cannot drift apart. An input member stays null until a tape column of its name is bound,
 * and a calculated member until the creation step has run. The names the model reads are reported
 * apart from both, as an addition to the base table's own.
 */
#include "models/por/data_container_por.h"

#include <string_view>

#define LUMO_POR_COUNT_CALC(member, defaultText) +1
// Each list entry expands to "+1", so 38 entries sum to 38; adding or dropping one without
// changing the constant stops the build.
static_assert(0 LUMO_POR_CALC_FIELDS(LUMO_POR_COUNT_CALC) == DataContainerPOR::kCalculatedFieldCount,
              "the count of the Portuguese calculated columns");
#undef LUMO_POR_COUNT_CALC

DataContainerPOR::DataContainerPOR(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount) {}

void DataContainerPOR::BindCountryInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
#define LUMO_POR_BIND_INPUT(member) \
    if (name == #member) {          \
        member = column;            \
        return;                     \
    }
    // The comparison is exact, case included, and a name that matches no entry leaves the members
    // as they were.
    LUMO_POR_INPUT_FIELDS(LUMO_POR_BIND_INPUT)
#undef LUMO_POR_BIND_INPUT
}

void DataContainerPOR::CreateCountryCalculatedFields(int /*runMode*/) {
    // The same columns in every run mode.
#define LUMO_POR_CREATE_CALC(member, defaultText) member = AddCalculatedFieldDecimal(true, true, #member, defaultText);
    // The list order becomes the column order, and the assignment reaches the member declared in
    // this class even where the base has one of that name.
    LUMO_POR_CALC_FIELDS(LUMO_POR_CREATE_CALC)
#undef LUMO_POR_CREATE_CALC
}

namespace {

// The tape columns the Portuguese steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kPorColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanTermOrig", "loanTermMaturity",
    "loanBalOrig", "loanBalCurr", "loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmt", "loanAssoLoanBalOrig",
    "loanAssoLoanBalCurr", "loanIsFlexible", "loanPayFreq", "loanPayInstallment", "loanMortgageType",
    "loanPurposeType", "loanFlagFTB", "loanPayHoliday", "loanIRType", "loanInterestResetDate", "loanIRMargin",
    "loanIREffective", "loanDenominationCurrency", "loanOriginator", "loanArrsMonths", "loanWorstArrearsLast5yAmt",
    "loanOther1", "loanOther2", "propValueOrig", "propValueLatest", "propValueDateLatest", "propRegion1",
    "propRegion2", "propPurposeType", "propConstructionYear", "borrPrimaryGrossIncome", "borrSecondaryGrossIncome",
    "borrEmplType", "borrCertificationType", "guarGrossIncome", "borrDTI", "loanConstructionDeposit", "guarNumber",
    "loanResidualOptionAmount", "borrPrimaryNetIncome", "borrBirthDate", "loanLengthOfPaymentHoliday",
    "flagForeignBorr"
};

}  // namespace

TapeColumnsRead DataContainerPOR::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kPorColumnsRead) columns.push_back({name});
    return columns;
}
