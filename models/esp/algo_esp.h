#pragma once
// The Spanish credit algorithm (model code 2): the default steps of the base
// with the Spanish preparation (reference rate, restructured values,
// provinces from postcodes, prior charges and second draws), the larger of
// two annuities as instalment, the regional concentration of the chunk, the
// quarterly house-price index with its protected-housing (VPO) variant, the
// Spanish foreclosure-frequency hits and the restructured-loan floor, market
// value decline hits, mortgage insurance cover, recovery and loss.
//
// Every per-loan step writes only its own loan's row, so none takes a lock.
// The concentration step is the one step that writes the assumption set; it
// runs on the manager's thread between the parallel loops.

#include <string_view>

#include "engine/algo_country_base.h"
#include "engine/algo_step_checks.h"
#include "models/common/cell_reads.h"
#include "models/esp/assumptions_esp.h"
#include "models/esp/data_container_esp.h"

class LookupList;
class SpectrumClass;

class AlgoESP : public AlgoCountryBase {
public:
    // A restructuring's age in months counts days of this length.
    static constexpr double kRestructuringDaysPerMonth = 30.3475;
    // Original terms above this many months take the tenor hit.
    static constexpr double kLongTenorMonths = 360;
    // Floors of the loan's total balances.
    static constexpr double kMinTotalBalance = 0.0001;

    explicit AlgoESP(AssumptionsESP* assumptions);

    // Keeps the chunk's table typed as the Spanish table (a table of another
    // class is refused) and resolves what every loan of the chunk shares.
    void SetCountryDataContainer(DataContainer* table) override;
    // Before a logical-group run: the concentration table as configured.
    void ResetState() override;

    // Preparation, instalment and per-loan totals.
    void CalcLoanPreCountry(int row) override;
    void CalcLoanPreCountryEnd(int row) override;
    void CalcMDI(int row) override;
    void CalcPoolConcentration(int rowCount, bool isFirstScenario) override;

    // Debt-to-income class.
    void CalcDTIClass(int row) override;

    // House-price index and loan-to-value.
    void CalcPropIndex(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTV(int row) override;

    // Foreclosure frequency.
    void CalcGracePeriodLoanHit(int row) override;
    void CalcAggressiveLendingHit(int row) override;
    void CalcBorrowerFromMultiFamilyHit(int row) override;
    void CalcForeignBorrowerHit(int row) override;
    void CalcGoodPerformanceAdj(int row) override;
    void CalcCountryFoFHits(int row) override;
    void AdjustFoFAdjperLoan(int row) override;

    // Market value decline, recovery and loss.
    void CalcMVDHits(int row) override;
    void CalcMVDHitTotal(int row) override;
    void CalcPropValuePostMVDAdj(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    void CalcLoanRRAndLS(int row) override;

protected:
    // Every loan is weighed alone: the borrower totals hold its own figures.
    bool SumsBalancesOverBorrower() const override { return false; }

    DataContainerESP& Esp() const { return *espTable_; }
    AssumptionsESP& Spanish() const { return *spanish_; }

    // The row's value truncated to an integer (a list's or integer column's
    // code, a date's day number); -1 for a value no int holds.
    static int ValueCode(const DataFieldBase& column, int row) { return TruncatedIndex(column.GetNumber(row)); }
    // Whether the loan is flagged as restructured.
    bool IsRestructured(int row) const;

private:
    AssumptionsESP* spanish_;
    DataContainerESP* espTable_ = nullptr;

    // Resolved once per chunk: the postcode list (null when the run has none)
    // and the quarter positions of the house-price index dates.
    const LookupList* postcodes_ = nullptr;
    int indexStartYear_ = 0;
    int indexStartQuarter_ = 0;  // 0 to 3
    int indexEndRow_ = 0;
};
