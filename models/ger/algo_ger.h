#pragma once
// The German credit algorithm (model code 6): regions from post codes, the
// market value from the lender's valuation, a house-price index by year and
// region, loan-to-value figures capped at 2, the German hits (seasoning and
// remaining term interpolated between bands, prior charges by threshold
// steps, the borrower's region, jumbo values) and the foreclosure frequency;
// market value decline by property class and region, recovery with carry
// costs on the loan and on the prior charges; and the portfolio amortisation
// profile behind the report operators "AMORTSETCOMMON" and "AMORTSET" and the
// getters getWAFF_AM, getWAGL_AM, getWAGLInclCC_AM, getWARR_AM and
// getWARRInclCC_AM.
//
// The loan steps write only their loan's row and take no lock; the
// amortisation step keeps what its loan adds to the portfolio profiles, and
// the loans are added to the German run state, in the loans' order, before
// the profiles are next read. Every other operation that reads or changes
// the run state holds the program lock; they all run outside the parallel
// loops.

#include <string>
#include <vector>

#include "core/cell_array.h"
#include "engine/algo_country_base.h"
#include "models/ger/algo_state_ger.h"
#include "models/ger/assumptions_ger.h"
#include "models/ger/data_container_ger.h"
#include "models/ger/loan_amortisation_ger.h"
#include "models/ger/loan_schedules_ger.h"

class SpectrumClass;
namespace loan_read {
class SlotRead;
}  // namespace loan_read

class AlgoGER : public AlgoCountryBase {
public:
    AlgoGER(AssumptionsGER* assumptions, AlgoStateGER* state);

    // Keeps the chunk's table typed as the German table; a table of another
    // class is refused.
    void SetCountryDataContainer(DataContainer* table) override;
    // Clears every profile, curve and result set, the result key and the
    // common balance (before a logical-group run).
    void ResetState() override;

    // Regions, market value, index and loan-to-value.
    void CalcPoolConcentration(int rowCount, bool isFirstScenario) override;
    void CalcLoanPreCountry(int row) override;
    void CalcPropIndex(int row) override;
    void CalcIndexation(int row) override;
    void CalcLTV(int row) override;
    void CalcDTIBorr(int row) override;
    void CalcDTIClass(int row) override;

    // Hits and foreclosure frequency.
    void CalcEmploymentHit(int row) override;
    void CalcFXHit(int row) override;
    void CalcArrearHit(int row) override;
    void CalcPropPropertyTypeHit(int row) override;
    void CalcPropPurposeTypeHit(int row) override;
    void CalcFTBHit(int row) override;
    void CalcSeasoningHit(int row) override;
    void CalcCountryFoFHits(int row) override;
    void CalcFoFAdjperLoan(int row) override;

    // Market value decline and recovery; the base's jumbo adjustment and
    // loan-level recovery and loss severity do not apply.
    void CalcBaseMVD(int row) override;
    void CalcJumboAdj(const LoanGroup& group) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    void CalcLoanRRAndLS(int row) override;

    // Portfolio amortisation profile.
    void PrepareScenario(bool isFirstScenario) override;
    void CalcLoanAmortisation(int row, bool isFirstScenario) override;
    // Adds the loans the amortisation step kept to the profiles.
    void CalcDealResults() override;
    void AmortSetCommon(double value) override;
    void AmortSet(double index, double waff, double rrExclCarryCost, double rrInclCarryCost, double fifth) override;
    double getWAFF_AM(int key) override;
    // Writes the amortisation result file of the key first when "aInternal"
    // is true.
    double getWAGL_AM(int key) override;
    double getWAGLInclCC_AM(int key) override;
    double getWARR_AM(int key) override;
    double getWARRInclCC_AM(int key) override;

    // The parts of the amortisation profile. Each holds the program lock
    // while it reads or changes the run state (the lock is re-entrant), and
    // first adds the pending loans. CalcLoanAmortisation runs on all threads
    // and keeps its loan; the loans of a parallel loop join the pending
    // loans in the loans' order when the loop ends.
    //
    // Adds the pending loans to the profiles, on all threads when they are
    // many (each month takes the loans in order: the sums are those of
    // adding the loans one after the other).
    void AddPendingLoans();
    void BuildLongTermFFCurve();
    // The loan's cumulative frequency curve into the run state's
    // "ffCurveLoan_".
    void CalcLoanFFCurve(int row);
    void CalcEADProfile(double balance);
    void DivideByCommonBalance();
    double CalcMarginalDefaultsDIA();
    void CalcMarginalDefaultTiming(double sum);
    void CalcCumulativeDefaultTiming();
    void CalcAmortisationProfile(double balance);

    // The number of months of the result sets: the last month of the
    // long-term average curve, truncated, plus one; 0 without a curve.
    int CurveMonths() const;
    // The months of the monthly profiles ("k < amortisationHorizon_").
    int HorizonMonths() const;
    // The amortisation result file's name for a result key.
    std::string AmortisationFileName(int key) const;
    double CommonBalance() const { return commonBalance_; }

    // Days per year of the German seasoning and remaining term in months.
    static constexpr double kDaysPerYear = 365.0;
    // The months of the amortisation profiles.
    static constexpr int kAmortisationHorizon = 600;

protected:
    DataContainerGER& Ger() const { return *gerTable_; }
    AssumptionsGER& German() const { return *german_; }
    AlgoStateGER& State() const { return *state_; }

private:
    // The terms of a row's schedule of principal. Throws the mortgage-type
    // failure for a profile text that is none of the three.
    ScheduleTerms LoanTerms(int row) const;
    // Brings `scheduledBalanceChange_` up to date with `installment_`.
    void RefreshScheduledBalanceChange();
    // The loan's cumulative frequency curve, given its seasoning.
    LoanCurve LoanCurveOf(int row) const;
    // Interpolates a hit between the two bands of the spectrum around x.
    // `read` declares the table `hits`; `figure`, the loan's column x is
    // measured from.
    double InterpolatedHit(const SpectrumClass* bands, const char* bandsName, const Matrix2D& hits,
                           const loan_read::SlotRead& read, double x, const DataFieldBase& figure, int row) const;

    AssumptionsGER* german_;
    AlgoStateGER* state_;
    DataContainerGER* gerTable_ = nullptr;
    // The value last given to AmortSetCommon.
    double commonBalance_ = 0.0;
    // Whether loans were added since `scheduledBalanceChange_` was last
    // brought up to date.
    bool scheduledBalanceStale_ = false;

    // The amortisation step's loans by row of the chunk, each written by its
    // own loan, and the rows of the loans not yet added to the profiles, in
    // the loans' order. The slots stay as the loans left them until they are
    // added: PrepareScenario adds them before the rows are taken again.
    // Room without fill (the loans write their slots on the threads that
    // take them, so no thread faults in every page of a chunk's slots).
    CellArray<LoanAmortisation> loanSlots_;
    std::vector<int> pendingRows_;
};
