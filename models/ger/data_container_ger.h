#pragma once
// The loan table of the German model (code 6): the base table plus the German
// tape columns (internal prior charges, the lender's valuation, the property's
// use, arrears in days and the two post codes, among others no step reads)
// and the German calculated columns, created after the base ones.
//
// "loanServicer" and "borrCreditScoreFromLender" are also base input columns:
// the German member and the base member hold the same column.

#include <string>

#include "core/data_container.h"
#include "core/list_source.h"

// The German input columns, in the order the binder compares them.
#define LUMO_GER_INPUT_FIELDS(X) \
    X(loanSecurityAmt) \
    X(loanInternalPriorCharge) \
    X(loanServicer) \
    X(loanAltRepayScheme) \
    X(loanAltRepayProvider) \
    X(loanCoverageAtMaturity) \
    X(loanRemainingDisbursement) \
    X(loanBalCurrOtherLoans) \
    X(loanRepaymentScheme) \
    X(loanArrsDays) \
    X(propValueOrigLender) \
    X(propUse) \
    X(borrPrimaryNetIncomeMth) \
    X(borrCreditScoreFromLender) \
    X(borrFlagPrivateInsolvency) \
    X(TBDborrFlagArrearsExists) \
    X(TBDborrFlagArrearsExistsLast) \
    X(loanAltRepaySchemeCurrBal) \
    X(borrNumberGER) \
    X(borrPostCodeGer) \
    X(propPostCodeGer)

// The German calculated columns in creation order: DECIMAL columns are
// filled with "0.0" and reset before every scenario but the first, INTEGER
// columns start at 0 and are reset, KEPT columns (Decimal "0.0", neither
// filled nor reset) keep their last value through the scenarios of a chunk.
#define LUMO_GER_CALC_FIELDS(DECIMAL, INTEGER, KEPT) \
    DECIMAL(cPropPropertyTypeHit) \
    DECIMAL(cRTMHit) \
    DECIMAL(cPriorChargeHit) \
    DECIMAL(cPPIHit) \
    DECIMAL(cPropertyIndex) \
    DECIMAL(cPropMarketVal) \
    DECIMAL(cLoanAmort) \
    DECIMAL(cCarrySecurePart) \
    DECIMAL(cCarryInternal) \
    DECIMAL(cCarryExternal) \
    DECIMAL(cDisPropValue) \
    DECIMAL(cForecloseTime) \
    INTEGER(cBorrRegion) \
    DECIMAL(cLoanRRExclCarryCost) \
    DECIMAL(cBorrowerLossExclCarryCosts) \
    DECIMAL(cWeight) \
    DECIMAL(cLoanBalCurrInclPrior) \
    DECIMAL(cOLTVPriorCharges) \
    INTEGER(cBorrRegionRpt) \
    INTEGER(cBorrRegionState) \
    INTEGER(cPropRegionState) \
    INTEGER(cRptSeasonMonth) \
    KEPT(cRptFoFHitTotal) \
    KEPT(cRptPropAdjHit)

class DataContainerGER : public DataContainer {
public:
    DataContainerGER(const ListSource* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;
    // The post-code maps are keyed by the post code as a number: a post-code
    // column of another type would send every loan to the default regions,
    // so such a configuration is refused with a std::runtime_error naming
    // the column.
    void InputFieldsBound() override;

    // The number of German calculated columns.
    static constexpr int kCalculatedFieldCount = 24;

#define LUMO_GER_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_GER_INPUT_FIELDS(LUMO_GER_DECLARE_INPUT)
#undef LUMO_GER_DECLARE_INPUT

#define LUMO_GER_DECLARE_DECIMAL(name) DataFieldDecimal* name = nullptr;
#define LUMO_GER_DECLARE_INTEGER(name) DataFieldInteger* name = nullptr;
    LUMO_GER_CALC_FIELDS(LUMO_GER_DECLARE_DECIMAL, LUMO_GER_DECLARE_INTEGER, LUMO_GER_DECLARE_DECIMAL)
#undef LUMO_GER_DECLARE_DECIMAL
#undef LUMO_GER_DECLARE_INTEGER
};
