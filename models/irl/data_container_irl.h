#pragma once
// The loan table of the Irish model: the base table plus the Irish tape
// columns (court judgements, restructuring, construction) and the Irish
// calculated columns. The Irish algorithm reaches every column through the
// member of its name.

#include <string>

#include "config/assumptions.h"
#include "core/data_container.h"

// The Irish input columns, in the order the binder compares them.
#define LUMO_IRL_INPUT_FIELDS(X) \
    X(borrJudgValue_satisfied) \
    X(borrJudgValue_unsatisfied) \
    X(borrJudgNo_satisfied) \
    X(borrJudgNo_unsatisfied) \
    X(borrJudgYears) \
    X(borrSatisfiedJudgYears) \
    X(loanFlagScheduledPayment) \
    X(dateRestructureStarted) \
    X(dateRestructureEnded) \
    X(propConstructionLoan) \
    X(propRestructuredLoan) \
    X(worstArrearsSinceRestructureEnded)

class DataContainerIRL : public DataContainer {
public:
    DataContainerIRL(Assumptions* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;

#define LUMO_IRL_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_IRL_INPUT_FIELDS(LUMO_IRL_DECLARE_INPUT)
#undef LUMO_IRL_DECLARE_INPUT

    // Calculated columns, in creation order.
    DataFieldDecimal* cPriorChargeIR = nullptr;
    DataFieldDecimal* cWAIR = nullptr;
    DataFieldDecimal* cOTMAdj = nullptr;
    DataFieldList* cStructureClass = nullptr;
    DataFieldDecimal* cRestructureHit = nullptr;
    DataFieldDecimal* cConstructionLoanHit = nullptr;
    DataFieldDecimal* cForeclosureCostVariable = nullptr;
    DataFieldDecimal* cForeclosureCostFixed = nullptr;
    DataFieldDecimal* cLoanMIAttachmentFloorAdj = nullptr;
    DataFieldDecimal* cLoanLossExposure = nullptr;
    DataFieldDecimal* cArrMonths = nullptr;
    DataFieldDecimal* cLoanTypeHit = nullptr;
    DataFieldDecimal* cTaxNI = nullptr;
    DataFieldDecimal* cTaxLevy = nullptr;
    DataFieldDecimal* cBorrPrimaryGrossIncomeAdj = nullptr;
    DataFieldDecimal* cBorrSecondaryGrossIncomeAdj = nullptr;
    DataFieldDecimal* cAdverseCredit = nullptr;
    DataFieldList* cPropRestructuredLoanRpt = nullptr;
    DataFieldDecimal* cCCJTimingHit = nullptr;
};
