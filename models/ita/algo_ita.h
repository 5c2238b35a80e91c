#pragma once
// The Italian credit algorithm (model code 3): the default steps of the base
// with the Italian preparation (reference rate, regions, the tape's latest
// value replaced by the original one), a yearly house-price index, the DTI
// class of the borrower's region, the Italian foreclosure-frequency hits and
// servicer credit, the market value decline with its multi-property and
// commercial branches, and the recovery through the court (Legal) and the
// out-of-court (DPO) routes. Every step writes only its own loan's row, so
// no step takes a lock.

#include <string_view>

#include "engine/algo_country_base.h"
#include "models/common/cell_reads.h"
#include "models/ita/assumptions_ita.h"
#include "models/ita/data_container_ita.h"

class AlgoITA : public AlgoCountryBase {
public:
    explicit AlgoITA(AssumptionsITA* assumptions);

    // Keeps the chunk's table typed as the Italian table; a table of another
    // class is refused.
    void SetCountryDataContainer(DataContainer* table) override;

    // Preparation, index, value and loan-to-value.
    void CalcLoanPreCountry(int row) override;
    void CalcPropIndex(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTV(int row) override;
    void CalcDTIClass(int row) override;

    // Foreclosure frequency.
    void CalcPaymethodHit(int row) override;
    void CalcSeasoningHit(int row) override;
    void CalcAggressiveLendingHit(int row) override;
    void CalcForeignBorrowerHit(int row) override;
    void CalcGoodPerformanceAdj(int row) override;
    void CalcCountryFoFHits(int row) override;
    void AdjustFoFAdjperLoan(int row) override;
    void CalcServicerCredit(int row) override;

    // Market value decline.
    void CalcBaseMVD(int row) override;
    void CalcJumboAdj(const LoanGroup& group) override;
    void CalcMVDHits(int row) override;
    void CalcMVDHitTotal(int row) override;
    void CalcMVDAdj(int row) override;
    void CalcPropValuePostMVDAdj(int row) override;

    // Recovery and loss severity.
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    void CalcLoanRRAndLS(int row) override;

    // The region a missing region maps to.
    static constexpr int kDefaultRegion = 4;

protected:
    DataContainerITA& Ita() const { return *itaTable_; }
    AssumptionsITA& Italian() const { return *italian_; }

    // Whether the property is residential ("propPropertyType").
    bool IsResidential(int row) const;

private:
    AssumptionsITA* italian_;
    DataContainerITA* itaTable_ = nullptr;
};
