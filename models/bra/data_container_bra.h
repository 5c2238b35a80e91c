#pragma once
// The loan table of the Brazilian model: the base table plus the Brazilian
// tape columns (asset, occupancy and amortisation types, fiduciary lien, the
// terms in months, the state, bureau score and arrears) and the Brazilian
// calculated columns: the nine risk factors and their product, the scenario
// DTI class, the foreclosure frequencies, the loss given default, the market
// value decline and four yearly prepayment rates.
//
// "cRptSeasoning" is created a second time here: the name (reports,
// visibility, override files) finds this Brazilian column, the months between
// the original and the remaining term, while the base column of that name
// (months since origination) stays in the table and is still written through
// the base member by the inherited preparation step. The member below hides
// the base one, so a step reaching the table as DataContainerBRA writes the
// Brazilian column.

#include <string>

#include "config/assumptions.h"
#include "core/data_container.h"

// The Brazilian input columns, in the order the binder compares them.
#define LUMO_BRA_INPUT_FIELDS(X) \
    X(loanAssetType)             \
    X(loanOccupancyType)         \
    X(loanAmortizationType)      \
    X(FiduciaryLien)             \
    X(loanLumpyInstallment)      \
    X(loanLumpyInstallmentCard)  \
    X(loanTermOrigDecim)         \
    X(loanTermMaturityDecim)     \
    X(PropCountryState)          \
    X(borrCreditBureau)          \
    X(loanArrsMonthsList)

class DataContainerBRA : public DataContainer {
public:
    DataContainerBRA(Assumptions* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;

#define LUMO_BRA_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_BRA_INPUT_FIELDS(LUMO_BRA_DECLARE_INPUT)
#undef LUMO_BRA_DECLARE_INPUT

    // Calculated columns, in creation order.
    DataFieldDecimal* cPropertyValue = nullptr;
    DataFieldInteger* cRegion = nullptr;
    DataFieldDecimal* cMortgagePayment2Income = nullptr;
    DataFieldDecimal* cTotalDti = nullptr;
    DataFieldInteger* cLumpyInstallmentCategory = nullptr;
    DataFieldInteger* cloanArrsMonths = nullptr;
    DataFieldDecimal* cOLTV_CLTV = nullptr;
    DataFieldDecimal* cEmplTypeAdj = nullptr;
    DataFieldDecimal* cCreditPurpAdj = nullptr;
    DataFieldDecimal* cOccupancyAdj = nullptr;
    DataFieldDecimal* cStateAdj = nullptr;
    DataFieldDecimal* cPropValAdj = nullptr;
    DataFieldDecimal* cTypeIRAdj = nullptr;
    DataFieldDecimal* cLTVSeasonAdj = nullptr;
    DataFieldDecimal* cOrigTermAdj = nullptr;
    DataFieldDecimal* cInfonativAdj = nullptr;
    DataFieldDecimal* cLenderAdj = nullptr;
    DataFieldDecimal* cServiceAdj = nullptr;
    DataFieldDecimal* cCreditBureauAdj = nullptr;
    DataFieldDecimal* cFiduciaryAdj = nullptr;
    DataFieldDecimal* cAmortTypeAdj = nullptr;
    DataFieldDecimal* cTotalAdj = nullptr;
    DataFieldDecimal* cLenderType = nullptr;
    DataFieldDecimal* cServicerType = nullptr;
    DataFieldDecimal* cLoanYearOrig = nullptr;
    DataFieldDecimal* cYearMaturity = nullptr;
    DataFieldDecimal* cSeasoningClass = nullptr;
    DataFieldDecimal* cMiTotalCoverage = nullptr;
    DataFieldDecimal* cRptSeasoning = nullptr;  // the Brazilian column (see above)
    DataFieldInteger* cDtiClassSsc = nullptr;
    DataFieldDecimal* cFofSsc = nullptr;
    DataFieldDecimal* cFinFofSsc = nullptr;
    DataFieldDecimal* cLgdNoMi = nullptr;
    DataFieldDecimal* cCprY1 = nullptr;
    DataFieldDecimal* cCprY2 = nullptr;
    DataFieldDecimal* cCprY3 = nullptr;
    DataFieldDecimal* cCprY4 = nullptr;
    DataFieldDecimal* cMVD = nullptr;
};
