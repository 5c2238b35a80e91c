#pragma once
// The pipeline operations of the LTM family: the 14 operations it adds
// behind the algorithm interface, in their slot order (150 to 163). The LTM
// algorithm base (AlgoCountryBaseLTM) implements them; AlgoManagerLTM calls
// them, and the family's run driver claims the algorithms that derive from
// it.

#include "families/common/algo_family_base.h"

class AlgoFamilyLTM : public AlgoFamilyBase {
public:
    using AlgoFamilyBase::AlgoFamilyBase;

    virtual void PrepareLoanValues(int row) = 0;
    virtual void CalcLTVAndPTI(int row) = 0;
    virtual void CalcPropValueIndexed(int row) = 0;
    virtual void CalcBasePd(int row) = 0;
    virtual void CalcOriginatorHit(int row) = 0;
    virtual void CalcSegmentHits(int row) = 0;
    virtual void CalcBasePdSSAdj(int row) = 0;
    virtual void CalcFinalPd(int row) = 0;
    virtual void CalcDistressedPropValue(int row) = 0;
    virtual void CalcNetProceeds(int row) = 0;
    virtual void CalcLgd(int row) = 0;
    virtual void AccumulateLoanLoss(bool isFirstScenario, int row) = 0;
    virtual void CalcPoolResults(bool isFirstScenario) = 0;
    virtual void FillScenarioScale(int scenarioValue, bool isLast) = 0;
};
