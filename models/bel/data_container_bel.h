#pragma once
// The loan table of the Belgian model: the base table plus the Belgian tape
// columns (the postcode region, the non-amortisation flag, construction
// deposits, the guarantee flag, other claims and eleven carried through) and
// the Belgian calculated columns. The Belgian algorithm reaches every column
// through the member of its name.
//
// Two Belgian calculated columns carry the names of base calculated columns,
// "cBorrowerFromMultiFamilyHit" and "cForeignBorrowerHit". The Belgian set
// creates them a second time: the name (every look-up by name, the result
// rows, the reports and the override files) and the members declared here
// refer to the new columns, while the base members, reached as
// `DataContainer::cForeignBorrowerHit`, keep the earlier ones, which the
// default hit product of the foreclosure frequency reads.

#include <string>

#include "core/data_container.h"
#include "core/list_source.h"

// The Belgian tape columns, in the order the binder compares them.
#define LUMO_BEL_INPUT_FIELDS(X)                                                                       \
    X(loanConstructionDeposit) X(loanNHGguarantee) X(loanCreditInvestmentFund) X(loanSaving)           \
    X(loanUpfrontPaymentInvFund) X(borrBKRCode) X(propPostCodeL) X(loanFlagBKW) X(loanAmortFlag)       \
    X(loanCapBuildInsCompany) X(loanCapBuildInsParentCompany) X(loanCapBuildIInsAmount)               \
    X(loanPriorChargeOrigAmt) X(loanPriorChargeIR) X(borrSavingDepositWithOrigAmt) X(loanNumericOther1)

// The Belgian calculated columns in creation order, with their defaults: D
// decimal (fill and reset flags set), T text (reset flag set).
#define LUMO_BEL_CALC_FIELDS(D, T)                                                                          \
    D(cTotalConstructionDepositBorr, "0.0") D(cBorrowerFromMultiFamilyHit, "1.0")                           \
    D(cForeignBorrowerHit, "1.0") D(cLoanEAD, "1.0") D(cLoanEADOnNHG, "1.0") D(cPayoutRatio, "0.0")         \
    D(cFoFAmtperBorrower, "0.0") D(cFoFAmtperBorrowerWithServCredit, "0.0")                                 \
    D(cFoFAdjperBorrowerWithServCredit, "0.0") D(cBalEADperBorrower, "0.0") D(cBalRRperBorrower, "0.0")     \
    D(cCarryCostperBorrower, "0.0") D(cBorrowerRRBeforeNHG, "0.0") D(cBorrowerRRBeforeNHGPostOC, "0.0")     \
    D(cEADperBorrower, "0.0") D(cEADOnNHGperBorrower, "0.0") D(cFoFAdjperBorrower, "0.0")                   \
    D(cBorrowerRR, "0.0") D(cBorrowerLS, "0.0") D(cBorrowerLSWithServCredit, "0.0")                         \
    D(cBorrowerNHGCover, "0.0") D(cBorrBKRHit, "1.0") D(cSustitutionHit, "1.0") D(cOTMNotCapped, "0.0")     \
    D(cOLTFV, "0.0") D(cCLTFV, "0.0") D(cCLTFVIndexed, "0.0") D(cMVDHaircutNewBuild, "1.0")                 \
    D(cPriorChargeIR, "0.0") D(cWAIR, "0.0") D(cTotalPriorChargeOrigAmtBorr, "0.0")                         \
    D(cLoanPriorChargeCost, "0.0") D(cPriorChargeCostperBorrower, "0.0") D(cLoanNHGOrigIO, "0.0")           \
    D(cLoanNHGCurrIO, "0.0") D(cNHGOrigIOPerBorrower, "0.0") D(cNHGCurrIOPerBorrower, "0.0")                \
    D(cLoanNHGOrigInvest, "0.0") D(cLoanNHGCurrInvest, "0.0") D(cNHGOrigInvestPerBorrower, "0.0")           \
    D(cNHGCurrInvestPerBorrower, "0.0") D(cLoanSeasoning, "0.0") D(cOTMWithPerpetual, "0.0")                \
    D(cRTMWithPerpetual, "0.0") T(cAmortProfile, "") D(cTotalDepositsBorr, "0.0")                           \
    D(cRatioDepositsBorr, "0.0") D(cRptEndPeriodIRReset, "0.0") D(cTotalOtherClaims, "0.0")

class DataContainerBEL : public DataContainer {
public:
    DataContainerBEL(const ListSource* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;

    static constexpr int kInputFieldCount = 16;
    static constexpr int kCalculatedFieldCount = 49;

    // Tape columns; empty when the configuration defines no column of the name.
#define LUMO_BEL_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_BEL_INPUT_FIELDS(LUMO_BEL_DECLARE_INPUT)
#undef LUMO_BEL_DECLARE_INPUT

#define LUMO_BEL_DECLARE_D(name, text) DataFieldDecimal* name = nullptr;
#define LUMO_BEL_DECLARE_T(name, text) DataFieldText* name = nullptr;
    LUMO_BEL_CALC_FIELDS(LUMO_BEL_DECLARE_D, LUMO_BEL_DECLARE_T)
#undef LUMO_BEL_DECLARE_D
#undef LUMO_BEL_DECLARE_T
};
