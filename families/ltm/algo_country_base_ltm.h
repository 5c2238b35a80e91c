#pragma once
// The algorithm of the LTM family: one class for the ten LTM model codes.
// Per loan and rating scenario it computes a probability of default (a base
// table by asset type, original LTV bucket and payment-to-income class,
// moved by the pool's regional concentration between two scenario
// multipliers, times seven hits, floored by the arrears and modification
// PDs) and a loss given default (the indexed property value after the
// scenario's home-price decline, a forced-sale haircut and the foreclosure
// cost). Per scenario it keeps the balance-weighted PD (WAFF) and the
// PD-weighted LGD (WALGD) of the pool on the complete rating scale, which
// the report engine reads through the result getters.
//
// Everything runs on the run's single thread under AlgoManagerLTM. The run
// state is a plain AlgoState owned by the model; the loan table is the
// chunk's DataContainerLTM.

#include <string>

#include "engine/algo_state.h"
#include "engine/loan_findings.h"
#include "families/ltm/algo_family_ltm.h"
#include "families/ltm/assumptions_ltm.h"
#include "families/ltm/data_container_ltm.h"

class AlgoCountryBaseLTM : public AlgoFamilyLTM {
public:
    // The family's highest scenario value: the final steps run in its run,
    // and fill the complete rating scale from the scenarios run before it.
    static constexpr int kLastScenarioValue = 17;

    AlgoCountryBaseLTM(AssumptionsLTM* assumptions, AlgoState* state);

    // A logical group's run starts from the run state as built and with no
    // scale positions.
    void ResetState() override;
    // Keeps the chunk's LTM table.
    void SetDataContainer(DataContainer* table) override;

    // ---- First pass and scenario start ----
    // "pDefaultFlag" of every row.
    void PrepareBorrowerGroup(const LoanGroup& group) override;
    // "pRegionNumber" of every row; the region counts of the pool. A
    // region the concentration does not read (beyond the items of
    // lstPropRegion) is noted in the whole pool's run.
    void PreparePropertyGroup(const LoanGroup& group) override;
    // The scale positions of the scenario; in the whole pool's first
    // scenario, tells the regions noted (engine/loan_findings.h).
    void PrepareScenario(bool isFirstScenario) override;
    // The text of "iLoanId" for all three maps.
    std::string GetDTIGroupKey(int row) override;
    std::string GetBorrowerGroupKey(int row) override;
    std::string GetPropertyGroupKey(int row) override;
    // The closing date the deal must override; and names the scenarios the
    // run runs after the last scenario value, whose scale figures stay 0.
    void CheckRequiredAssumptions() override;
    // The regional concentration exposure of the pool.
    void CalcGeoConcentration() override;

    // ---- Result getters ----
    double getLTM_GeoConcentrationExposure() override;
    double GetDealResult(int index, int resultId) override;

    // ---- 150 to 163: the pipeline ----
    void PrepareLoanValues(int row) override;
    void CalcLTVAndPTI(int row) override;
    void CalcPropValueIndexed(int row) override;
    void CalcBasePd(int row) override;
    void CalcOriginatorHit(int row) override;
    void CalcSegmentHits(int row) override;
    void CalcBasePdSSAdj(int row) override;
    void CalcFinalPd(int row) override;
    void CalcDistressedPropValue(int row) override;
    void CalcNetProceeds(int row) override;
    void CalcLgd(int row) override;
    void AccumulateLoanLoss(bool isFirstScenario, int row) override;
    void CalcPoolResults(bool isFirstScenario) override;
    void FillScenarioScale(int scenarioValue, bool isLast) override;

    AssumptionsLTM& LTMAssumptions() const { return *ltmAssumptions_; }
    AlgoState& State() const { return *algoState_; }
    DataContainerLTM& Table() const;

    // The quarter of `dayNumber` counted from the quarter of `startDay` (the
    // start's quarter is 1), limited to 1 .. `last` (the highest position
    // first, then the lowest).
    static int QuarterPosition(int dayNumber, int startDay, int last);

private:
    AssumptionsLTM* ltmAssumptions_;
    DataContainerLTM* ltm_ = nullptr;
    // The loans whose region the concentration does not read.
    LoanFindings regionsBeyondList_;
};
