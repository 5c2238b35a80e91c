#pragma once
// The Portuguese credit algorithm (model code 4): the default steps of the
// base with the Portuguese preparation (rates, regions, adjusted balance,
// borrower age, new property), annuity instalment, income tax by bands, debt-
// to-income on the primary borrower's net income, quarterly house-price index,
// loan-to-value, the Portuguese hits and foreclosure frequency, and recovery
// and loss measured once per borrower and property, on the group's last loan.
//
// Borrower and property groups are the same, one per "borrowerID.propertyID";
// the debt-to-income groups keep the borrower alone. Every step writes only
// its own loan's row or its own group's rows, so no step takes a lock. The
// Portuguese model keeps no run state.
//
// The mortgage-type hit is the default step: the Portuguese one computes the
// same aMortgageRepaymentType[type][scenario].

#include <string>
#include <string_view>

#include "engine/algo_country_base.h"
#include "models/common/cell_reads.h"
#include "models/por/assumptions_por.h"
#include "models/por/data_container_por.h"

class SpectrumClass;

class AlgoPOR : public AlgoCountryBase {
public:
    explicit AlgoPOR(AssumptionsPOR* assumptions);

    // Keeps the chunk's table typed as the Portuguese table; a table of
    // another class is refused.
    void SetCountryDataContainer(DataContainer* table) override;

    // "borrowerID" + "." + "propertyID", for both maps.
    std::string GetBorrowerGroupKey(int row) override;
    std::string GetPropertyGroupKey(int row) override;

    // Preparation: rates, regions, balances, ages, instalments.
    void CalcLoanPreCountry(int row) override;
    void CalcMDI(int row) override;
    void CalcGroupTotalPropValueBorrCountry(const LoanGroup& group) override;

    // Income tax and debt-to-income.
    void CalcIncomeTax(int row) override;
    void CalcDTIClass(int row) override;

    // House-price index and loan-to-value.
    void CalcPropIndex(int row) override;
    void CalcLTV(int row) override;

    // Foreclosure frequency.
    void CalcArrearHit(int row) override;
    void CalcForeignBorrowerHit(int row) override;
    void CalcGoodPerformanceAdj(int row) override;
    void CalcCountryFoFHits(int row) override;
    void AdjustFoFAdjperLoan(int row) override;

    // Market value decline, recovery and loss per borrower and property.
    void CalcMVDHitTotal(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    void CalcPerBorrowerTotals(const LoanGroup& group) override;
    void CalcBorrowerRRAndLS(const LoanGroup& group) override;
    // Loan-level recovery and loss severity are not computed.
    void CalcLoanRRAndLS(int row) override;

    // A fixed-rate loan whose fixed period is shorter than this many days
    // pays the floating rate in the instalment.
    static constexpr int kShortFixedPeriodDays = 3652;
    // Days per year of the borrower's age.
    static constexpr double kDaysPerYear = 365.25;

protected:
    DataContainerPOR& Por() const { return *porTable_; }
    AssumptionsPOR& Portuguese() const { return *portuguese_; }


private:
    AssumptionsPOR* portuguese_;
    DataContainerPOR* porTable_ = nullptr;
};
