/*
 * Fills in what the Irish loan table adds to the base one. Tape columns are attached by name to
 * the members generated from LUMO_IRL_INPUT_FIELDS, calculated columns are created with their
 * starting values, and the tape columns read by the model are reported on top of the base's own
 * list. Members stay null until their column is bound or created, so a step may use one only after
 * that.
 */
#include "models/irl/data_container_irl.h"

#include <string_view>

#include "config/assumptions.h"

DataContainerIRL::DataContainerIRL(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

// Compares the name with each entry of the Irish list and stores the column in the first member
// that matches. The match is exact, including case and underscores: "borrJudgValue_satisfied"
// binds, "borrJudgValueSatisfied" falls through and leaves every Irish member as it was.
void DataContainerIRL::BindCountryInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
// The member's own spelling becomes the text compared, so renaming a member also changes the tape
// name it binds to.
#define LUMO_IRL_BIND_INPUT(member)   \
    if (name == #member) {            \
        member = column;              \
        return;                       \
    }
    // The header declares the members from this same list, so one new entry there both adds the
    // pointer and binds it.
    LUMO_IRL_INPUT_FIELDS(LUMO_IRL_BIND_INPUT)
#undef LUMO_IRL_BIND_INPUT
}

// Creation order fixes each column's position, and the unit test checks these columns by position,
// so a new one also changes the expected order there. Multiplying hits such as cRestructureHit
// start at 1.0, which leaves a product unchanged, while amounts and rates start at 0.0.
void DataContainerIRL::CreateCountryCalculatedFields(int /*runMode*/) {
    cPriorChargeIR = AddCalculatedFieldDecimal(true, true, "cPriorChargeIR", "0.0");
    cWAIR = AddCalculatedFieldDecimal(true, true, "cWAIR", "0.0");
    cOTMAdj = AddCalculatedFieldDecimal(true, true, "cOTMAdj", "0.0");
    // A list column starts from the text of an entry, not from a number.
    cStructureClass = AddCalculatedFieldList(true, "cStructureClass", "None");
    cRestructureHit = AddCalculatedFieldDecimal(true, true, "cRestructureHit", "1.0");
    cConstructionLoanHit = AddCalculatedFieldDecimal(true, true, "cConstructionLoanHit", "1.0");
    cForeclosureCostVariable = AddCalculatedFieldDecimal(true, true, "cForeclosureCostVariable", "0.0");
    cForeclosureCostFixed = AddCalculatedFieldDecimal(true, true, "cForeclosureCostFixed", "0.0");
    cLoanMIAttachmentFloorAdj = AddCalculatedFieldDecimal(true, true, "cLoanMIAttachmentFloorAdj", "0.0");
    cLoanLossExposure = AddCalculatedFieldDecimal(true, true, "cLoanLossExposure", "0.0");
    cArrMonths = AddCalculatedFieldDecimal(true, true, "cArrMonths", "0.0");
    cLoanTypeHit = AddCalculatedFieldDecimal(true, true, "cLoanTypeHit", "1.0");
    cTaxNI = AddCalculatedFieldDecimal(false, true, "cTaxNI", "0.0");
    cTaxLevy = AddCalculatedFieldDecimal(false, true, "cTaxLevy", "0.0");
    cBorrPrimaryGrossIncomeAdj = AddCalculatedFieldDecimal(false, true, "cBorrPrimaryGrossIncomeAdj", "0.0");
    cBorrSecondaryGrossIncomeAdj = AddCalculatedFieldDecimal(false, true, "cBorrSecondaryGrossIncomeAdj", "0.0");
    cAdverseCredit = AddCalculatedFieldDecimal(false, true, "cAdverseCredit", "0.0");
    cPropRestructuredLoanRpt = AddCalculatedFieldList(true, "cPropRestructuredLoanRpt", "0.0");
    cCCJTimingHit = AddCalculatedFieldDecimal(false, true, "cCCJTimingHit", "0.0");
}

namespace {

// The tape columns the Irish steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kIrlColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanTermOrig", "loanBalOrig",
    "loanBalCurr", "loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmt", "loanIsFlexible", "loanMaxDrawableAmt",
    "loanAssoLoanBalOrig", "loanAssoLoanBalCurr", "loanPayFreq", "loanPayInstallment", "loanMortgageType",
    "loanPurposeType", "loanFlagBTL", "loanFlagFTB", "loanFlagDebtConsolidation", "loanIRMargin", "loanCurrCoupon",
    "loanOriginator", "loanICR", "loanArrsMonths", "propValueLatest", "propValueDateLatest",
    "propValuationTypeLatest", "propRegion2", "borrPrimaryGrossIncome", "borrSecondaryGrossIncome", "borrEmplType",
    "borrCertificationType", "guarGrossIncome", "borrFlagBOIVA", "borrPriorMortgageArr_upto6M",
    "borrPriorMortgageArr_above6M", "loanOther1", "loanOther2", "loanOther3", "loanOther4", "loanOther5",
    "borrJudgYears", "borrSatisfiedJudgYears", "dateRestructureEnded", "propConstructionLoan",
    "worstArrearsSinceRestructureEnded", "loanTermMaturity", "loanDenominationCurrency", "loanPayHoliday",
    "loanIRType", "propPurposeType", "propValueOrig", "borrDTI", "borrBOIVAYearDischarged"
};

}  // namespace

TapeColumnsRead DataContainerIRL::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kIrlColumnsRead) columns.push_back({name});
    // These four carry a second text that states the effect on the loans when the tape has no such
    // column.
    columns.push_back({"loanWorstArrearsLast5yAmt", "no loan takes the good-performance adjustment"});
    columns.push_back({"borrJudgValue_satisfied", "no loan adds satisfied judgement amounts"});
    columns.push_back({"propRestructuredLoan", "every loan counts as not restructured"});
    columns.push_back({"borrJudgValue_unsatisfied", "no loan adds unsatisfied judgement amounts"});
    return columns;
}
