#pragma once
// The Irish credit algorithm (model code 9): the default steps of the base
// with the Irish rate and region preparation, instalments, income taxes,
// haircut property values, foreclosure-frequency hits, foreclosure costs and
// losses. Every step writes only its own loan's row, so no step takes a lock.

#include <string_view>

#include "engine/algo_country_base.h"
#include "models/common/cell_reads.h"
#include "models/irl/assumptions_irl.h"
#include "models/irl/data_container_irl.h"

class SpectrumClass;

class AlgoIRL : public AlgoCountryBase {
public:
    explicit AlgoIRL(AssumptionsIRL* assumptions);

    // Keeps the chunk's table typed as the Irish table; a table of another
    // class is refused.
    void SetCountryDataContainer(DataContainer* table) override;

    // Preparation (rates, regions, income floor, term and instalment).
    void CalcLoanPreCountry(int row) override;
    void CalcMDI(int row) override;

    // Income, taxes and debt-to-income.
    void CalcIncomeTax(int row) override;
    void CalcDTIClass(int row) override;

    // Property values and loan-to-value.
    void CalcPropValueLatestAdj(int row) override;
    void CalcPropIndex(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTV(int row) override;

    // Foreclosure frequency.
    void CalcBaseFoF(int row) override;
    void CalcBankrupcyOrderHit(int row) override;
    void CalcLoanPurposeHit(int row) override;
    void CalcPriorMortgArrHit(int row) override;
    void CalcDiffVintageHit(int row) override;
    void CalcGoodPerformanceAdj(int row) override;
    void CalcFoFHitTotal(int row) override;
    void CalcFoFAdjperLoan(int row) override;

    // Market value decline, recovery and loss.
    void CalcPropValuePostMVDAdj(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    void CalcLoanRRAndLS(int row) override;

    // The restructuring code that stands for "not restructured".
    static constexpr int kNotRestructured = 13;
    // A restructuring counts as recent for this many days after its end.
    static constexpr int kRecentRestructureDays = 730;
    // A construction-loan value above this sets the construction hit.
    static constexpr int kConstructionLoanThreshold = 2500;
    // The month of the remaining term, in days.
    static constexpr double kDaysPerMonthIRL = 30.42;

protected:
    // The net incomes are the base's, of the incomes the preparation adjusts
    // ("cBorrPrimaryGrossIncomeAdj", "cBorrSecondaryGrossIncomeAdj"); the
    // guarantor's is the tape's.
    double GrossIncome(Earner earner, int row) override;

    DataContainerIRL& Irl() const { return *irlTable_; }
    AssumptionsIRL& Irish() const { return *irish_; }

    // The lower bound of band `band` (position band - 1) truncated toward zero.
    static int LowerBoundOfBand(const SpectrumClass* spectrum, std::string_view name, int band, int row);
    // Whether a bound input column has a value in the row.
    static bool Present(const DataFieldBase* column, int row) { return column != nullptr && !column->IsNull(row); }

private:
    AssumptionsIRL* irish_;
    DataContainerIRL* irlTable_ = nullptr;
};
