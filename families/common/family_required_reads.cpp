/*
 * Builds the read lists as plain values, the EDW and UKP list extending that of the rating scale.
 */
#include "families/common/family_required_reads.h"

namespace family_reads {

namespace {

// The scenario value whose run works the portfolio adjustment factor out
// (family_run_steps.cpp).
constexpr int kPortfolioAdjustmentValue = 7;

}  // namespace

StepReads RatingScale() {
    return {{StepRead::Kind::kList, "lstStressScenarios", 0, 0, "the scenario's name, whose place on the complete "
                                                                "rating scale the run takes"},
            {StepRead::Kind::kList, "lstStressScenariosComplete", 0, 0,
             "the complete rating scale, on which each scenario run takes its place"}};
}

StepReads EdwAndUkp() {
    StepReads reads = RatingScale();
    // The scenario value given here must equal kLastScenarioValue in family_run_steps.cpp, the
    // value at which RunPipeline calls CalcPortfolioAdjFactor; change both together.
    reads.push_back({StepRead::Kind::kSpectrum, "lstPAFYears", kPortfolioAdjustmentValue, 0,
                     "the band of the years since closing, which sets the caps of the portfolio adjustment factor"});
    return reads;
}

}  // namespace family_reads
