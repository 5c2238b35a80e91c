#pragma once
// The UK credit algorithm (model code 0): the country base with the UK steps
// for loan preparation, affordability, property values, foreclosure
// frequency, market value decline, recovery and the pool results.

#include <array>
#include <string>
#include <vector>

#include "engine/algo_country_base.h"
#include "models/uk/algo_state_uk.h"
#include "models/uk/assumptions_uk.h"
#include "models/uk/data_container_uk.h"

class AlgoUK : public AlgoCountryBase {
public:
    AlgoUK(AssumptionsUK* assumptions, AlgoStateUK* state);

    void SetCountryDataContainer(DataContainer* table) override;

    // Preparation pass and grouping keys.
    void PrepareLoan(int row) override;
    std::string GetBorrowerGroupKey(int row) override;
    std::string GetPropertyGroupKey(int row) override;
    void CalcGeoConcentration() override;
    void CheckRequiredAssumptions() override;

    // Looks up, once per scenario run, what every thread of the market-value
    // and recovery phases reads, and sizes the run state's loan balances for
    // the chunk's first scenario.
    void PrepareScenario(bool isFirstScenario) override;

    // Steps the UK keeps empty although the country base fills them.
    void CalcPropertyGroups(int rowCount) override;
    void CalcGroupTotalPropValueBorr(const LoanGroup& group) override;
    void CalcDTIBorr(int row) override;
    void CalcJumboAdj(const LoanGroup& group) override;

    // Loan preparation, terms and affordability.
    void CalcLoanPre(int row) override;
    void CalcLoanTerm(int row) override;
    void CalcGroupTotalBalBorr(const LoanGroup& group) override;
    void CalcGroupSumMthlyIntPmt(const LoanGroup& group) override;
    void CalcGroupTotalMDIBorr(const LoanGroup& group) override;
    void CalcNetIncome(int row) override;
    void CalcDTIClass(int row) override;

    // Property values, indexation and loan-to-value.
    void CalcPropValueLatestAdj(int row) override;
    void CalcPropertyGroupCLTV(const LoanGroup& group) override;
    void CalcPropIndex(int row) override;
    void CalcIndexation(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTVBand(int row) override;
    void CalcGroupAggregOLTV(const LoanGroup& group) override;

    // Foreclosure frequency.
    void CalcBaseFoF(int row) override;
    void CalcUnderwriterHit(int row) override;
    void CalcBankrupcyOrderHit(int row) override;
    void CalcEmploymentHit(int row) override;
    void CalcLoanPurposeHit(int row) override;
    void CalcMortgageTypeHit(int row) override;
    void CalcPropPurposeTypeHit(int row) override;
    void CalcPriorMortgArrHit(int row) override;
    void CalcFTBHit(int row) override;
    void CalcFoFHitTotal(int row) override;
    void CalcFoFAdjperLoan(int row) override;

    // Market value decline, recovery and loss severity.
    void CalcBaseMVD(int row) override;
    void CalcMVDHits(int row) override;
    void CalcMVDHitTotal(int row) override;
    void CalcMVDAdj(int row) override;
    void CalcPropValuePostMVDAdj(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    void CalcLoanRRAndLS(int row) override;

    // Pool results.
    void CalcDealResults() override;
    double GetDealResult(int index, int resultId) override;
    std::string GetDealResultText(int resultId) override;

    // The region code 0 to 13 of a loan from its postcode and tape region.
    int LoanRegion(int row) const;

    // The rate fraction of the reference rate with its floor, as the loan
    // preparation uses it; set with each chunk's table, before any loop.
    double FlooredReferenceRate() const { return flooredLibor_; }

private:
    DataContainerUK& UK() const { return *uk_; }
    // The collateral type of a loan: 1 prime, 2 sub-prime; any other type
    // fails with the name of the assumption that gave it.
    int CollateralType(int row) const;
    // The text of a repayment loan in the active tape template.
    const char* RepaymentText() const;
    // Income tax and national insurance of one yearly gross income.
    void TaxOf(double gross, double& tax, double& ni) const;

    // The yearly factors of the recovery loop that depend on the
    // assumptions only: the house-price growth after the recession and the
    // inflation of the fixed foreclosure cost. Worked out at the start of
    // each scenario run, read by every thread of the recovery phase.
    struct RecoveryYearFactors {
        double hpi = 0.0;
        double recession = 0.0;
        double inflation = 0.0;
        bool filled = false;
        std::array<double, DataContainerUK::kVectorYears> growth{};
        std::array<double, DataContainerUK::kVectorYears> costInflation{};
        bool Fits(double h, double r, double i) const { return filled && hpi == h && recession == r && inflation == i; }
    };
    static RecoveryYearFactors MakeYearFactors(double hpi, double recession, double inflation);

    // A loan's yearly recovery rates and yearly balances (worked out in the
    // first scenario, read from the run state in later ones), before they go
    // to the run state.
    struct RecoveryYears {
        std::array<double, DataContainerUK::kVectorYears> rate{};
        std::array<double, DataContainerUK::kVectorYears> drawn{};
        std::array<double, DataContainerUK::kVectorYears> current{};
    };
    // The recovery step of a loan up to the run state: every column of the
    // loan and its yearly figures.
    void ComputeLoanRecovery(int row, bool isFirstScenario, const RecoveryYearFactors& factors,
                             RecoveryYears& years);
    // The rest of the recovery step: the loan's balances of the first
    // scenario go to its row of the run state, the yearly pool sums to the
    // block sums of the recovery phase.
    void FileLoanRecovery(int row, bool isFirstScenario, const RecoveryYears& years);

    // The dates every loan's indexation and recovery read, worked out at the
    // start of each scenario run for the assumption dates they come from.
    struct RunDates {
        int start = 0;
        int end = 0;
        int run = 0;
        int startYear = 0;
        int startQuarter = 0;
        int endQuarter = 0;    // index quarter of the index end date
        int closeQuarter = 0;  // index quarter of the run date
        int runYear = 0;
        bool filled = false;
    };
    static RunDates MakeRunDates(const AssumptionsUK& a);
    // The dates of the scenario run, or, when the assumption dates differ
    // from those it saw, `own` filled from them.
    const RunDates& Dates(RunDates& own) const;
    RunDates runDates_;

    // The region of each row of the chunk, as its first scenario run found
    // it (-1 until then): a loan's postcode and tape region stay the same
    // over the scenarios of a chunk, and looking the postcode up is the
    // dearest part of the loan preparation.
    std::vector<int> rowRegions_;

    // Items of the property type names in "lstPropertyIndexQSA" as the
    // scenario run found them at its start (-1 for a name not there).
    const LookupList* qsaList_ = nullptr;
    std::array<int, 5> qsaItems_{};

    AssumptionsUK* ukAssumptions_;
    AlgoStateUK* ukState_;
    DataContainerUK* uk_ = nullptr;
    double flooredLibor_ = 0.0;
    RecoveryYearFactors yearFactors_;
};
