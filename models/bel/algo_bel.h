#pragma once
// The Belgian credit algorithm (model code 7): the default steps of the base
// with the Belgian region codes from the postcode, a monthly house-price
// index applied to the supplied adjusted value "cPropValueLatestAdj", the
// debt-to-income ratio with its income floor, the second-charge security hit,
// the Belgian hits multiplied into the hit total, and recovery and loss
// measured once per borrower, on the borrower's last loan, with the part of
// the loss that the national mortgage guarantee (NHG) covers.
//
// Four steps are the Dutch model's too (debt-to-income, construction
// deposit, good performance, servicer credit): both models call the one
// implementation in models/common/benelux_steps.h.
//
// All three grouping maps are keyed by "borrowerID". Every step writes only
// its own loan's row or its own group's rows, so no step takes a lock. The
// Belgian model keeps no run state and writes no files of its own.

#include "engine/algo_country_base.h"
#include "models/bel/assumptions_bel.h"
#include "models/bel/data_container_bel.h"
#include "models/common/column_text_match.h"

class AlgoBEL : public AlgoCountryBase {
public:
    explicit AlgoBEL(AssumptionsBEL* assumptions);

    // Keeps the chunk's table typed as the Belgian table; a table of another
    // class is refused.
    void SetCountryDataContainer(DataContainer* table) override;
    // Resolves the texts of the chunk's text columns.
    void PrepareScenario(bool isFirstScenario) override;

    // Preparation: the region codes. The instalment, terms and balances are
    // the base's; the rate is not set here ("cEffectiveLoanIR" keeps what an
    // override file gives it).
    void CalcLoanPreCountry(int row) override;
    void CalcMDI(int row) override;

    // Debt-to-income.
    void CalcDTIBorr(int row) override;
    void CalcDTIClass(int row) override;

    // House-price index by month and the indexed value; loan-to-value is
    // supplied, not computed.
    void CalcPropIndex(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTV(int row) override;

    // Foreclosure frequency.
    void CalcFXHit(int row) override;
    void CalcConstructionDepositHit(int row) override;
    void CalcSecurityTypeHit(int row) override;
    void CalcGoodPerformanceAdj(int row) override;
    void CalcCountryFoFHits(int row) override;
    void CalcServicerCredit(int row) override;

    // Market value decline, recovery, guarantee cover and loss per borrower.
    void CalcMVDHits(int row) override;
    void CalcMVDHitTotal(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    void CalcPerBorrowerTotals(const LoanGroup& group) override;
    void CalcBorrowerRRAndLS(const LoanGroup& group) override;
    // Loan-level recovery and loss severity are not computed.
    void CalcLoanRRAndLS(int row) override;

protected:
    DataContainerBEL& Bel() const { return *belTable_; }
    const AssumptionsBEL& Belgian() const { return *belgian_; }

private:
    AssumptionsBEL* belgian_;
    DataContainerBEL* belTable_ = nullptr;
    // The words the steps look for in text columns, resolved per scenario run.
    ColumnTextMatch mortgageTypes_;
    ColumnTextMatch newOrOld_;
};
