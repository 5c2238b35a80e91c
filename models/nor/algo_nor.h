#pragma once
// The Norwegian credit algorithm (model code 11): the default steps of the
// base with the Norwegian preparation (postcode regions, defaults written into
// the tape's columns, a reference rate, a prior charge that shares the
// property), instalment, income tax and national insurance, valuation
// haircuts, the quarterly house-price index, loan-to-value ratios, hits,
// recovery and loss. Every step writes only its own loan's row, so no step
// takes a lock.

#include <string_view>

#include "engine/algo_country_base.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/cell_reads.h"
#include "models/nor/assumptions_nor.h"
#include "models/nor/data_container_nor.h"

class LookupList;
class SpectrumClass;

class AlgoNOR : public AlgoCountryBase {
public:
    // The region of a postcode the postcode list does not hold.
    static constexpr int kUnknownPostcodeRegion = 14;

    explicit AlgoNOR(AssumptionsNOR* assumptions);

    // Keeps the chunk's table typed as the Norwegian table (another class is
    // refused) and resolves the postcode list once per chunk.
    void SetCountryDataContainer(DataContainer* table) override;

    // Preparation, instalment, income and debt-to-income.
    void CalcLoanPreCountry(int row) override;
    void CalcMDI(int row) override;
    void CalcNetIncome(int row) override;
    void CalcIncomeTax(int row) override;
    void CalcDTIBorr(int row) override;
    void CalcDTIClass(int row) override;

    // Refuses a run date before the index table, which every loan reads at
    // it (models/common/run_date_check.h).
    void CheckRequiredAssumptions() override;

    // Property values, index and loan-to-value.
    void CalcPropValueLatestAdj(int row) override;
    void CalcPropIndex(int row) override;
    void CalcIndexation(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTV(int row) override;

    // Foreclosure frequency.
    void CalcBaseFoF(int row) override;
    void CalcBankrupcyOrderHit(int row) override;
    void CalcEmploymentHit(int row) override;
    void CalcFXHit(int row) override;
    void CalcLoanPurposeHit(int row) override;
    void CalcMortgageTypeHit(int row) override;
    void CalcPriorMortgArrHit(int row) override;
    void CalcGoodPerformanceAdj(int row) override;
    void CalcFoFHitTotal(int row) override;

    // Recovery and loss.
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    void CalcLoanRRAndLS(int row) override;

    // The postcode as the region look-up takes it: cut before its first blank
    // unless the blank is its first character.
    static std::string_view PostcodeKey(std::string_view postcode);
    // The quarter row of the index table that the value at origination takes
    // (row 1 three quarters after the first quarter of the index start year),
    // not yet limited to the table.
    static int OriginationIndexRow(int dayNumber, int indexStartDay);
    // The quarter row of the index table of a date (the quarter of the index
    // start date is row 1).
    static int IndexRow(int dayNumber, int indexStartDay);

protected:
    DataContainerNOR& Nor() const { return *norTable_; }
    AssumptionsNOR& Norwegian() const { return *norwegian_; }

    // The value code of a list or integer column (a date's day number), -1
    // for a value no int holds.
    static int ValueCode(const DataFieldBase& column, int row) { return TruncatedIndex(column.GetNumber(row)); }
    // aIndexTable[quarter row][region] of the loan at `row`.
    double IndexAt(int quarterRow, loan_read::Index region, int row) const;
    // The same at the origination row of a day, the row limited to 1 .. the
    // last row.
    double OriginationIndex(int dayNumber, loan_read::Index region, int row) const;

private:
    AssumptionsNOR* norwegian_;
    DataContainerNOR* norTable_ = nullptr;
    // The postcode list of the run; null when the configuration has none.
    const LookupList* postcodes_ = nullptr;
};
