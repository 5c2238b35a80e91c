#pragma once
// The South African credit algorithm (model code 8). A default probability
// from the base default table by OLTV class and stressed-DTI class, times
// twelve hits (three of them charge the room the pool has left to move towards
// self-employed borrowers, non-owner-occupied properties and remortgages),
// mapped to the rating scenario and floored by arrears roll rates; a recovery
// rate from the indexed property value after the jumbo adjustment, a market
// value decline raised by the province's concentration, automated-valuation
// haircuts and foreclosure costs, with accrued interest and a recovery cap.
//
// Each step writes only its own loan's row and reads pool figures that only
// the pool concentration step writes, before the loops: no step takes a
// lock. The first pass adds each loan to the pool's sums in loan order.

#include <string>
#include <string_view>

#include "engine/algo_country_base.h"
#include "models/zaf/algo_state_zaf.h"
#include "models/zaf/assumptions_zaf.h"
#include "models/zaf/data_container_zaf.h"

class SpectrumClass;

class AlgoZAF : public AlgoCountryBase {
public:
    AlgoZAF(AssumptionsZAF* assumptions, AlgoStateZAF* state);

    // Keeps the chunk's table typed as the South African table; a table of
    // another class is refused.
    void SetCountryDataContainer(DataContainer* table) override;
    // Clears the pool shares and province figures before a logical group.
    void ResetState() override;
    // Remembers in the assumption set whether the scenario is the chunk's first.
    void PrepareScenario(bool isFirstScenario) override;
    // Refuses, before the first loan, what every loan would fail on: a run
    // date before the index table (models/common/run_date_check.h). (The
    // vectors by scenario the recovery reads are the registration's
    // required reads.)
    void CheckRequiredAssumptions() override;

    // Every group is one loan id.
    std::string GetDTIGroupKey(int row) override;
    std::string GetBorrowerGroupKey(int row) override;
    std::string GetPropertyGroupKey(int row) override;

    // Preparation: exposures, rates, instalments, income, DTIs, province and
    // months; the pool's sums in the first pass, over every loan of the run;
    // from them the pool shares and province factors.
    void CalcLoanPreCountry(int row) override;
    void PrepareLoan(int row) override;
    void CalcPoolConcentration(int rowCount, bool isFirstScenario) override;

    // Affordability.
    void CalcDTIBorr(int row) override;
    void CalcDTIClass(int row) override;

    // Property index, indexed value and loan-to-value.
    void CalcPropIndex(int row) override;
    void CalcIndexation(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTV(int row) override;

    // Default probability.
    void CalcBaseFoF(int row) override;
    void CalcUnderwriterHit(int row) override;
    void CalcEmploymentHit(int row) override;
    void CalcLoanPurposeHit(int row) override;
    void CalcArrearHit(int row) override;
    void CalcPropPurposeTypeHit(int row) override;
    void CalcPriorMortgArrHit(int row) override;
    void CalcDiffVintageHit(int row) override;
    void CalcFoFHitTotal(int row) override;
    void CalcFoFAdjperLoan(int row) override;

    // Recovery.
    void CalcMVDHits(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;

    // Steps the base fills that South Africa leaves empty.
    void CalcMDI(int row) override;
    void CalcFXHit(int row) override;
    void CalcMortgageTypeHit(int row) override;
    void CalcPayFreqHit(int row) override;
    void CalcIRHit(int row) override;
    void CalcPaymethodHit(int row) override;
    void CalcSeasoningHit(int row) override;
    void CalcAggressiveLendingHit(int row) override;
    void CalcBaseMVD(int row) override;
    void CalcJumboAdj(const LoanGroup& group) override;
    void CalcMVDAdj(int row) override;
    void CalcLoanRRAndLS(int row) override;

    // Months between two day numbers at 30.5 days a month, rounded half away
    // from zero with 1e-11 of slack.
    static int Months(double fromDay, double toDay);
    // The instalment of `amount` over `months` at the monthly `rate` (the
    // amount / months without interest).
    static double Instalment(double rate, int months, double amount);
    // The composition hit of a pool share: (hit - 1) x max(limit - share, 0) + 1.
    static double CompositionHit(double hit, double limit, double share);

    // The three pool shares.
    double SelfEmployedShare() const { return selfEmployedShare_; }
    double NonOwnerOccupiedShare() const { return nonOwnerOccupiedShare_; }
    double RemortgageShare() const { return remortgageShare_; }

    // Every DTI is capped at this.
    static constexpr double kMaxDTI = 0.65;
    // The employment type of the self-employed, the property purpose of a
    // non-owner-occupied property, the loan purpose of a remortgage.
    static constexpr int kSelfEmployed = 4;
    static constexpr int kNonOwnerOccupied = 2;
    static constexpr int kRemortgage = 2;
    // "aVintageAdj" code that switches the vintage hit off, and the code of
    // "aDisapplyVintageAdj" and "aRecoveryAllocation" that switches theirs on.
    static constexpr int kVintageAdjOff = 2;
    static constexpr int kDisapplyVintageAdj = 1;
    static constexpr int kInterestFirst = 1;
    // Months of arrears above which the vintage hit is off and prior arrears
    // floor the default probability; the arrears a loan under debt review
    // counts at least.
    static constexpr double kPriorArrearsMonths = 3.0;
    static constexpr double kDebtReviewArrearsMonths = 3.0;

protected:
    DataContainerZAF& Zaf() const { return *zafTable_; }
    const AssumptionsZAF& SouthAfrica() const { return *southAfrica_; }
    AlgoStateZAF& State() const { return *state_; }

    // The band ID of a value in a bound spectrum, truncated toward zero.
    static double TruncatedBand(const SpectrumClass* spectrum, std::string_view name, double value, int row);
    // The largest of the three largest-months-in-arrears columns.
    double LargestMonthsInArrears(int row) const;
    // Whether the loan is under debt review and the deal disapplies its vintage.
    bool DebtReviewDisapplied(int row) const;

private:
    AssumptionsZAF* southAfrica_;
    AlgoStateZAF* state_;
    DataContainerZAF* zafTable_ = nullptr;
    double selfEmployedShare_ = 0.0;
    double nonOwnerOccupiedShare_ = 0.0;
    double remortgageShare_ = 0.0;
};
