/*
 * Points the members of the Australian loan table at its columns and lists the tape columns that
 * the model's steps read. Two X-macro lists drive the binding and the creation, so a member, the
 * name it is matched or created under and its place in the order come from one entry. The members
 * only hold pointers: one whose column was not bound or created stays null.
 */
#include "models/aus/data_container_aus.h"

#include <string>
#include <string_view>

// Tries the entries of the input list in turn and stops at the first match. A name on no entry
// changes nothing, and binding a name again replaces the pointer.
void DataContainerAUS::BindCountryInputField(const std::string& name, int position) {
// For the entry loanStaff this compares `name` with "loanStaff" and sets the member loanStaff. The
// return leaves the whole function, so later entries are not tried.
#define LUMO_AUS_BIND(member)             \
    if (name == #member) {                \
        member = GetInputField(position); \
        return;                           \
    }
    LUMO_AUS_INPUT_FIELDS(LUMO_AUS_BIND)
#undef LUMO_AUS_BIND
}

// The order of the list fixes the positions of the columns, so an entry put in the middle shifts
// those after it.
void DataContainerAUS::CreateCountryCalculatedFields(int /*runMode*/) {
#define LUMO_AUS_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
#define LUMO_AUS_ADD_I(name, text) name = AddCalculatedFieldInteger(true, #name, text);
#define LUMO_AUS_ADD_B(name, text) name = AddCalculatedFieldBoolean(true, #name, text);
#define LUMO_AUS_ADD_T(name, text) name = AddCalculatedFieldText(true, #name, text);
#define LUMO_AUS_ADD_A(name, text) name = AddCalculatedFieldDate(true, #name, text);
    LUMO_AUS_CALC_FIELDS(LUMO_AUS_ADD_D, LUMO_AUS_ADD_I, LUMO_AUS_ADD_B, LUMO_AUS_ADD_T, LUMO_AUS_ADD_A)
#undef LUMO_AUS_ADD_D
#undef LUMO_AUS_ADD_I
#undef LUMO_AUS_ADD_B
#undef LUMO_AUS_ADD_T
#undef LUMO_AUS_ADD_A
}

namespace {

// The tape columns the Australian steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kAusColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanTermOrig", "loanBalOrig",
    "loanBalCurr", "loanBalOrigAdj", "loanBalCurrAdj", "loanAssoLoanBalOrig", "loanAssoLoanBalCurr", "loanPayFreq",
    "loanPayInstallment", "loanIREffective", "loanOLTV", "loanCLTV", "loanMIProvider", "loanOther1", "loanOther2",
    "loanOther3", "propPropertyType", "propPurposeType", "propValueOrig", "propValueLatest",
    "borrPrimaryGrossIncome", "borrSecondaryGrossIncome", "guarGrossIncome", "borrFlagBOIVA", "borrResident",
    "loanCertificationType", "borrSelfEmployed", "loanArrsMonthsList", "loanPrincGracePeriodEndDate",
    "borrBOIVAMonthDischarged", "borrCraaMonthSinceLast", "borrCraaDefaultJudgement", "propPostCodeInt",
    "loanFTBType", "loanTextOther1", "loanTextOther2", "loanTextOther3", "loanConforming", "loanStaff",
    "loanValuationDate", "loanLMIIssuer", "loanMVDAdj", "borrSalary"
};

}  // namespace

TapeColumnsRead DataContainerAUS::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kAusColumnsRead) columns.push_back({name});
    // Goes over the base table's entries as well as those just added, by reference, so the details
    // are written into the list that is returned.
    for (TapeColumnRead& column : columns)
        if (column.name == "loanMIProvider")
            column.emptyMeans = "no mortgage insurer: insurer rating 0 and no recovery from insurance";
        else if (column.name == "loanConforming")
            column.itemOf = "lstLoanConforming";
    return columns;
}
