#pragma once
// The loan table of the Portuguese model: the base table plus the Portuguese
// tape columns (guarantors, net income, birth date, payment holidays, foreign
// borrowers ...) and the Portuguese calculated columns. The Portuguese
// algorithm reaches every column through the member of its name.
//
// Two Portuguese calculated columns carry the names of base calculated
// columns, "cBorrowerFromMultiFamilyHit" and "cForeignBorrowerHit". The
// Portuguese set creates them a second time: the name (and so every look-up by
// name, the result rows and the reports) and the members declared here refer
// to the new columns, while the base members, reached as
// `DataContainer::cForeignBorrowerHit`, keep the earlier ones, which the
// default hit product of the foreclosure frequency reads. The same holds for
// the input column "loanFlagSubsidised", but there both members refer to the
// one input column.

#include <string>

#include "core/data_container.h"
#include "core/list_source.h"

// The Portuguese input columns, in the order the binder compares them.
#define LUMO_POR_INPUT_FIELDS(X) \
    X(loanConstructionDeposit) \
    X(loanNHGguarantee) \
    X(loanCreditInvestmentFund) \
    X(loanSaving) \
    X(loanUpfrontPaymentInvFund) \
    X(borrBKRCode) \
    X(loanFlagBKW) \
    X(loanCapBuildInsCompany) \
    X(loanPriorChargeOrigAmt) \
    X(loanPriorChargeIR) \
    X(guarNumber) \
    X(loanResidualOptionAmount) \
    X(borrPrimaryNetIncome) \
    X(guarNetIncome) \
    X(guarDTI) \
    X(borrRelevantDTI) \
    X(borrBirthDate) \
    X(loanLengthOfPaymentHoliday) \
    X(loanFlagLifeInsurance) \
    X(loanFlagSubsidised) \
    X(flagForeignBorr)

// The Portuguese calculated columns (all Decimal, filled, reset before every
// scenario but the first), in creation order, with their defaults.
#define LUMO_POR_CALC_FIELDS(X) \
    X(cTotalConstructionDepositBorr, "0.0") \
    X(cBorrowerFromMultiFamilyHit, "1.0") \
    X(cForeignBorrowerHit, "1.0") \
    X(cLoanEAD, "1.0") \
    X(cLoanEADOnNHG, "1.0") \
    X(cPayoutRatio, "0.0") \
    X(cFoFAmtperBorrower, "0.0") \
    X(cFoFAmtperBorrowerWithServCredit, "0.0") \
    X(cFoFAdjperBorrowerWithServCredit, "0.0") \
    X(cBalEADperBorrower, "0.0") \
    X(cBalRRperBorrower, "0.0") \
    X(cCarryCostperBorrower, "0.0") \
    X(cBorrowerRRBeforeNHG, "0.0") \
    X(cEADperBorrower, "0.0") \
    X(cEADOnNHGperBorrower, "0.0") \
    X(cFoFAdjperBorrower, "0.0") \
    X(cBorrowerRR, "0.0") \
    X(cBorrowerLS, "0.0") \
    X(cBorrowerLSWithServCredit, "0.0") \
    X(cBorrowerNHGCover, "0.0") \
    X(cBorrBKRHit, "1.0") \
    X(cSustitutionHit, "1.0") \
    X(cOTMNotCapped, "0.0") \
    X(cOLTFV, "0.0") \
    X(cCLTFV, "0.0") \
    X(cCLTFVIndexed, "0.0") \
    X(cMVDHaircutNewBuild, "1.0") \
    X(cPriorChargeIR, "0.0") \
    X(cWAIR, "0.0") \
    X(cTotalPriorChargeOrigAmtBorr, "0.0") \
    X(cLoanPriorChargeCost, "0.0") \
    X(cForeclosureCostVariable, "0.0") \
    X(cGuarantorHit, "1.0") \
    X(cResidualValueOptionHit, "1.0") \
    X(cRptDTIBorrOnly, "0.0") \
    X(cRptDTIGuarOnly, "0.0") \
    X(cBorrAgeCurrent, "0.0") \
    X(cFlagNewProperty, "0.0")

class DataContainerPOR : public DataContainer {
public:
    DataContainerPOR(const ListSource* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;

    // The number of Portuguese calculated columns.
    static constexpr int kCalculatedFieldCount = 38;

#define LUMO_POR_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_POR_INPUT_FIELDS(LUMO_POR_DECLARE_INPUT)
#undef LUMO_POR_DECLARE_INPUT

#define LUMO_POR_DECLARE_CALC(name, defaultText) DataFieldDecimal* name = nullptr;
    LUMO_POR_CALC_FIELDS(LUMO_POR_DECLARE_CALC)
#undef LUMO_POR_DECLARE_CALC
};
