/*
 * Adds the Brazilian columns to the base loan table. Tape columns are bound by name to members one
 * at a time, calculated columns are created in a fixed order, and the names the steps read are
 * added to the base's own list. Steps reach the columns through the member pointers, which start
 * as null: a calculated one is set when the columns are created, an input one only if its column
 * is bound.
 */
#include "models/bra/data_container_bra.h"

#include <string_view>

DataContainerBRA::DataContainerBRA(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

// Compares the whole name, case included, with each Brazilian input column. A name that matches
// none leaves every member as it was, and if a name is bound twice the later column wins.
void DataContainerBRA::BindCountryInputField(const std::string& name, int position) {
    // The column must already stand at this position in the table, since the member keeps a
    // pointer to it and not a copy.
    DataFieldBase* column = GetInputField(position);
// The text compared is made from the member's own name, so renaming a member also changes the tape
// column it answers to. The return ends the search at the first match.
#define LUMO_BRA_BIND_INPUT(member) \
    if (name == #member) {          \
        member = column;            \
        return;                     \
    }
    LUMO_BRA_INPUT_FIELDS(LUMO_BRA_BIND_INPUT)
#undef LUMO_BRA_BIND_INPUT
}

// Decimal columns with the default "0" are created without filling: with a
// default of 0 every row holds 0 either way.
void DataContainerBRA::CreateCountryCalculatedFields(int /*runMode*/) {
    // The order of these calls sets the order of the columns after the base's. The table's test
    // finds them by position, so a column added or moved here must be added or moved in its
    // kColumns as well.
    cPropertyValue = AddCalculatedFieldDecimal(false, true, "cPropertyValue", "0");
    cRegion = AddCalculatedFieldInteger(true, "cRegion", "0");
    cMortgagePayment2Income = AddCalculatedFieldDecimal(true, true, "cMortgagePayment2Income", "0.0");
    cTotalDti = AddCalculatedFieldDecimal(true, true, "cTotalDti", "0.0");
    // An Integer column takes the default "0.0" too and starts at 0.
    cLumpyInstallmentCategory = AddCalculatedFieldInteger(true, "cLumpyInstallmentCategory", "0.0");
    cloanArrsMonths = AddCalculatedFieldInteger(true, "cloanArrsMonths", "0.0");
    cOLTV_CLTV = AddCalculatedFieldDecimal(true, true, "cOLTV_CLTV", "0.0");
    // The factors from here to cTotalAdj start at 1, which changes nothing in a product; a start
    // of 0 would turn the whole product to 0 for any factor left unset.
    cEmplTypeAdj = AddCalculatedFieldDecimal(true, true, "cEmplTypeAdj", "1.0");
    cCreditPurpAdj = AddCalculatedFieldDecimal(true, true, "cCreditPurpAdj", "1.0");
    cOccupancyAdj = AddCalculatedFieldDecimal(true, true, "cOccupancyAdj", "1.0");
    cStateAdj = AddCalculatedFieldDecimal(true, true, "cStateAdj", "1.0");
    cPropValAdj = AddCalculatedFieldDecimal(true, true, "cPropValAdj", "1.0");
    cTypeIRAdj = AddCalculatedFieldDecimal(true, true, "cTypeIRAdj", "1.0");
    cLTVSeasonAdj = AddCalculatedFieldDecimal(true, true, "cLTVSeasonAdj", "1.0");
    cOrigTermAdj = AddCalculatedFieldDecimal(true, true, "cOrigTermAdj", "1.0");
    cInfonativAdj = AddCalculatedFieldDecimal(true, true, "cInfonativAdj", "1.0");
    cLenderAdj = AddCalculatedFieldDecimal(true, true, "cLenderAdj", "1.0");
    cServiceAdj = AddCalculatedFieldDecimal(true, true, "cServiceAdj", "1.0");
    cCreditBureauAdj = AddCalculatedFieldDecimal(true, true, "cCreditBureauAdj", "1.0");
    cFiduciaryAdj = AddCalculatedFieldDecimal(true, true, "cFiduciaryAdj", "1.0");
    cAmortTypeAdj = AddCalculatedFieldDecimal(true, true, "cAmortTypeAdj", "1.0");
    cTotalAdj = AddCalculatedFieldDecimal(true, true, "cTotalAdj", "1.0");
    cLenderType = AddCalculatedFieldDecimal(true, true, "cLenderType", "0.0");
    cServicerType = AddCalculatedFieldDecimal(true, true, "cServicerType", "0.0");
    cLoanYearOrig = AddCalculatedFieldDecimal(true, true, "cLoanYearOrig", "0.0");
    cYearMaturity = AddCalculatedFieldDecimal(true, true, "cYearMaturity", "0.0");
    cSeasoningClass = AddCalculatedFieldDecimal(true, true, "cSeasoningClass", "0.0");
    cMiTotalCoverage = AddCalculatedFieldDecimal(true, true, "cMiTotalCoverage", "0.0");
    cRptSeasoning = AddCalculatedFieldDecimal(true, true, "cRptSeasoning", "0.0");
    cDtiClassSsc = AddCalculatedFieldInteger(true, "cDtiClassSsc", "0.0");
    cFofSsc = AddCalculatedFieldDecimal(false, true, "cFofSsc", "0");
    cFinFofSsc = AddCalculatedFieldDecimal(false, true, "cFinFofSsc", "0");
    cLgdNoMi = AddCalculatedFieldDecimal(false, true, "cLgdNoMi", "0");
    cCprY1 = AddCalculatedFieldDecimal(false, true, "cCprY1", "0");
    cCprY2 = AddCalculatedFieldDecimal(false, true, "cCprY2", "0");
    cCprY3 = AddCalculatedFieldDecimal(false, true, "cCprY3", "0");
    cCprY4 = AddCalculatedFieldDecimal(false, true, "cCprY4", "0");
    cMVD = AddCalculatedFieldDecimal(false, true, "cMVD", "0");
}

namespace {

// The tape columns the Brazilian steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kBraColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanBalOrig", "loanBalCurr",
    "loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmt", "loanAssoLoanBalOrig", "loanAssoLoanBalCurr",
    "loanPayInstallment", "loanMIProvider", "loanPrimaryServicer", "propValueOrig", "borrPrimaryGrossIncome",
    "loanAssetType", "loanOccupancyType", "loanAmortizationType", "FiduciaryLien", "loanLumpyInstallment",
    "loanTermOrigDecim", "loanTermMaturityDecim", "PropCountryState", "borrCreditBureau", "loanArrsMonthsList"
};

}  // namespace

// The base's names come first and the Brazilian ones follow. The list covers what the steps read,
// not what can be bound: loanLumpyInstallmentCard has a member but no place in it.
TapeColumnsRead DataContainerBRA::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    // Names are added without looking for duplicates, so one the base already gives would appear
    // twice. The views point at string literals, which live as long as the program.
    for (const std::string_view name : kBraColumnsRead) columns.push_back({name});
    return columns;
}
