/*
 * Ties the members of the UK loan table to its columns. Tape columns are bound one at a time as
 * their names and positions come in, while calculated columns are created together in a fixed
 * order, with the yearly recovery vectors between two macro lists. A separate report names the
 * tape columns the model reads, some of them only under certain settings. The same macro lists
 * declare the members in the header, so a name added there is declared and handled here together.
 */
#include "models/uk/data_container_uk.h"

#include <string>
#include <string_view>

#include "models/uk/assumptions_uk.h"

// Expands to one comparison per listed name. The first match stores the field at that position and
// returns; a name outside the list falls through without effect, and a member whose name never
// arrives stays null.
void DataContainerUK::BindCountryInputField(const std::string& name, int position) {
#define LUMO_UK_BIND(member)                  \
    if (name == #member) {                    \
        member = GetInputField(position);     \
        return;                               \
    }
    LUMO_UK_INPUT_FIELDS(LUMO_UK_BIND)
#undef LUMO_UK_BIND
}

// The run mode is ignored, so every run gets the same columns in the same order.
void DataContainerUK::CreateCountryCalculatedFields(int /*runMode*/) {
#define LUMO_UK_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
// Differs from the D macro only in the first argument, the fill flag.
#define LUMO_UK_ADD_N(name, text) name = AddCalculatedFieldDecimal(false, true, #name, text);
#define LUMO_UK_ADD_T(name, text) name = AddCalculatedFieldDate(true, #name, text);
#define LUMO_UK_ADD_I(name, text) name = AddCalculatedFieldInteger(true, #name, text);
#define LUMO_UK_ADD_L(name, text) name = AddCalculatedFieldList(true, #name, text);
#define LUMO_UK_ADD_B(name, text) name = AddCalculatedFieldBoolean(true, #name, text);
    LUMO_UK_CALC_FIELDS_HEAD(LUMO_UK_ADD_D, LUMO_UK_ADD_T, LUMO_UK_ADD_I, LUMO_UK_ADD_L, LUMO_UK_ADD_B)
    for (int year = 0; year < kVectorYears; ++year) {
        // The suffix is the array index without padding, so the names run from cLoanRRVectorSce0
        // to cLoanRRVectorSce30. The four vectors alternate year by year, which puts 31 x 4 = 124
        // columns between head and tail.
        const std::string suffix = std::to_string(year);
        cPropertyRRVectorSce[year] = AddCalculatedFieldDecimal(true, true, "cPropertyRRVectorSce" + suffix, "0.0");
        cLoanCurrBalRRVectorSce[year] =
            AddCalculatedFieldDecimal(true, true, "cLoanCurrBalRRVectorSce" + suffix, "0.0");
        cLoanCurrBalRRVectorSceWA[year] =
            AddCalculatedFieldDecimal(true, true, "cLoanCurrBalRRVectorSceWA" + suffix, "0.0");
        cLoanRRVectorSce[year] = AddCalculatedFieldDecimal(true, true, "cLoanRRVectorSce" + suffix, "0.0");
    }
    // The arguments go by position: swapping D and N would still compile, since both make decimal
    // columns, but would reverse their fill flags.
    LUMO_UK_CALC_FIELDS_TAIL(LUMO_UK_ADD_D, LUMO_UK_ADD_N, LUMO_UK_ADD_L, LUMO_UK_ADD_B)
#undef LUMO_UK_ADD_D
#undef LUMO_UK_ADD_N
#undef LUMO_UK_ADD_T
#undef LUMO_UK_ADD_I
#undef LUMO_UK_ADD_L
#undef LUMO_UK_ADD_B
}

namespace {

// The tape columns the UK steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kUkColumnsRead[] = {
    "borrowerID", "propertyID", "loanDateOrig", "loanTermOrig", "loanTermMaturity", "loanBalOrig", "loanBalCurr",
    "loanPriorChargeAmt", "loanDenominationCurrency", "loanPayFreq", "loanMortgageType", "loanIRType",
    "loanIRIndex", "loanIRMargin", "loanCurrCoupon", "loanOriginator", "loanArrsMonths", "dateLastArrears",
    "propPropertyType", "propValueLatest", "propValueDateLatest", "propValuationTypeLatest", "propAVMProvider",
    "propAVMValuationConfidence", "propAVMProviderLatest", "propAVMValuationConfidLatest", "borrPrimaryGrossIncome",
    "borrSecondaryGrossIncome", "borrRentalIncome", "borrEmplType", "borrCertificationType",
    "borrCCJNo_satisfiedUK", "borrCCJNo_unsatisfiedUK", "borrPriorMortgageArr_upto6MUK",
    "borrPriorMortgageArr_above6MUK"
};

// Read by the first tape template alone (aBOEFlag FALSE).
constexpr std::string_view kUkFirstTemplateColumns[] = {
    "loanPayHoliday", "loanFlagBTLUK", "loanFlagFTB", "loanFlagDebtConsolidation", "borrFlagBOIVA", "loanOther1",
    "loanOther2", "loanOther3", "loanOther4", "loanOther5"
};

// Read by the Bank of England template alone (aBOEFlag TRUE).
constexpr std::string_view kUkBoeTemplateColumns[] = {
    "occupancyType", "loanFlagFTBList", "interestRevisionDate", "interestIndexRevised", "loanPurposeType",
    "borrFlagStaticBOIVAList", "borr2FlagStaticBOIVAList", "borr2CCJNo_unsatisfied", "borr2CCJNo_satisfied",
    "loanPayHolidayMths", "currentValuation", "propAVMValue", "loanMaturityDate"
};

// The cast gives null for a null pointer or for settings of another type. The three conditions
// below then answer false, so neither template applies.
const AssumptionsUK* UkSettings(const ListSource* settings) { return dynamic_cast<const AssumptionsUK*>(settings); }
bool FirstTemplate(const ListSource* settings) { return UkSettings(settings) && !UkSettings(settings)->aBOEFlag; }
bool BoeTemplate(const ListSource* settings) { return UkSettings(settings) && UkSettings(settings)->aBOEFlag; }
bool DrawnToMax(const ListSource* settings) { return UkSettings(settings) && UkSettings(settings)->aDrawnToMaxDrawAmt; }

}  // namespace

// Starts from the base table's list and appends the UK entries. A condition is stored as a text
// for the reader and a function that tests the settings, so it can be evaluated later against the
// loaded assumptions.
TapeColumnsRead DataContainerUK::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kUkColumnsRead) columns.push_back({name});
    for (const std::string_view name : kUkFirstTemplateColumns)
        columns.push_back({name, "", "with aBOEFlag FALSE", &FirstTemplate});
    for (const std::string_view name : kUkBoeTemplateColumns)
        columns.push_back({name, "", "with aBOEFlag TRUE", &BoeTemplate});
    columns.push_back({"propPostCode", "every loan takes its region from geoRegion"});
    // The empty text and the null function mean no condition; they are spelled out only to reach
    // the fifth argument.
    columns.push_back(
        {"geoRegion", "a loan whose postcode lstPostcode does not know, or that has none, is of no known region", "",
         nullptr, "the loan's region is its postcode's; without one lstPostcode knows, no known region"});
    // This name is also in the Bank of England list above, there without a fallback text. The two
    // conditions exclude each other, so at most one of the entries applies in a run.
    columns.push_back({"propAVMValue", "no loan counts as having an automated valuation of its own",
                       "with aBOEFlag FALSE", &FirstTemplate});
    columns.push_back({"propAVMValuationDate", "no loan counts as having an automated valuation of its own"});
    columns.push_back({"secBorrPriorMortArr_upto6MUK", "the second borrower's prior arrears count as none",
                       "with aBOEFlag TRUE", &BoeTemplate});
    columns.push_back({"secBorrPriorMortArr_above6MUK", "the second borrower's prior arrears count as none",
                       "with aBOEFlag TRUE", &BoeTemplate});
    // Depends on the drawing setting alone, whichever template is in use.
    columns.push_back({"loanMaxDrawableAmt", "", "with aDrawnToMaxDrawAmt TRUE", &DrawnToMax});
    return columns;
}
