// What the pool steps of family_scale_steps.h read. The portfolio
// adjustment, the final results and the interest-only maturity
// concentration run with the last scenario value, 7.

#include "config/assumption_list.h"
#include "engine/loan_reads.h"
#include "families/common/family_step_reads.h"

namespace family_step_reads {

// Five pairs of a hit and an assumed portfolio share, and each half of a pair has its own text for
// being absent. With aPortfolioAdjFactorHit3 missing, the share of pair 3 still counts, at a hit
// of 0; with aPortfolioAdjFactorAssPortfolio3 missing, hit 3 has no effect. A sixth pair would
// need both entries, each with the text of its kind.
const AssumptionFragment& ScenarioWAFF() {
    static constexpr const char* kHit = "its assumed portfolio share counts at a hit of 0";
    static constexpr const char* kShare = "its hit counts for nothing";
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid, and a caller in another source file does not depend on the order in which files set
    // up their globals. The step's name is plain text that the compiler does not check: it has to
    // follow a renaming of the step by hand.
    static const AssumptionFragment fragment("family_steps::CalcScenarioWAFF",
                                             {
                                                 {"aPortfolioAdjFactorHit1", "", WhenAbsent::kHeld, kHit},
                                                 {"aPortfolioAdjFactorAssPortfolio1", "", WhenAbsent::kHeld, kShare},
                                                 {"aPortfolioAdjFactorHit2", "", WhenAbsent::kHeld, kHit},
                                                 {"aPortfolioAdjFactorAssPortfolio2", "", WhenAbsent::kHeld, kShare},
                                                 {"aPortfolioAdjFactorHit3", "", WhenAbsent::kHeld, kHit},
                                                 {"aPortfolioAdjFactorAssPortfolio3", "", WhenAbsent::kHeld, kShare},
                                                 {"aPortfolioAdjFactorHit4", "", WhenAbsent::kHeld, kHit},
                                                 {"aPortfolioAdjFactorAssPortfolio4", "", WhenAbsent::kHeld, kShare},
                                                 {"aPortfolioAdjFactorHit5", "", WhenAbsent::kHeld, kHit},
                                                 {"aPortfolioAdjFactorAssPortfolio5", "", WhenAbsent::kHeld, kShare},
                                             });
    return fragment;
}

// WhenAbsent::kHeld does not by itself mean that a run gets through: aAverageCDR and aClosingDate
// are marked so, yet their texts say that the run ends unless the deal overrides them. Only the
// cap and the floor are kEndsRun. Those two texts also lack the limit to scenario value 7 that the
// other five carry.
const AssumptionFragment& PortfolioAdjFactor() {
    static const AssumptionFragment fragment(
        "family_steps::CalcPortfolioAdjFactor",
        {
            {"aInterestRate", "", WhenAbsent::kHeld,
             "the simulated pool's rate is 1e-13, read at scenario value 7 only"},
            {"aIOPerc", "", WhenAbsent::kHeld,
             "the simulated pool has no interest-only share, read at scenario value 7 only"},
            {"aAverageCDR", "", WhenAbsent::kHeld,
             "the deal must override it: the run ends with UPDATE THESE ASSUMPTIONS"},
            {"aCPR", "", WhenAbsent::kHeld,
             "the simulated pool of the portfolio adjustment has no prepayments, read at scenario value 7 only"},
            {"aClosingDate", "", WhenAbsent::kHeld,
             "the deal must override it: the run ends with UPDATE THESE ASSUMPTIONS"},
            {"aPAFCap", "IDX1 band of the years since closing (lstPAFYears)", WhenAbsent::kEndsRun,
             "read at scenario value 7 only"},
            {"aPAFFloor", "IDX1 band of the years since closing (lstPAFYears)", WhenAbsent::kEndsRun,
             "read at scenario value 7 only"},
        });
    return fragment;
}

// All three distributions end the run when absent; no value stands in for them. Each is an entry
// of its own because a family may need the mid distribution without the front and back ones.
const AssumptionFragment& FinalScenarioResults() {
    static const AssumptionFragment fragment(
        "family_steps::CalcFinalScenarioResults",
        {
            {"aMidDefaultDistr", "IDX1 year of default 1 to 30", WhenAbsent::kEndsRun, "read at scenario value 7 only"},
            {"aFrontDefaultDistr", "IDX1 year of default 1 to 30", WhenAbsent::kEndsRun,
             "read at scenario value 7 only"},
            {"aBackDefaultDistr", "IDX1 year of default 1 to 30", WhenAbsent::kEndsRun,
             "read at scenario value 7 only"},
        });
    return fragment;
}

// Neither absence is marked as ending the run, but they work differently: without the threshold
// every concentration tests Yes, while without the matrix each of the eight scenario values, 0 to
// 7, finds an entry of 0.
const AssumptionFragment& IOMaturityConcentration() {
    static const AssumptionFragment fragment(
        "family_steps::CalcIOMaturityConcentration",
        {
            {"aIOMaturityConcTreshold", "", WhenAbsent::kHeld,
             "every interest-only maturity concentration is tested Yes, read at scenario value 7 only"},
            {"aIOExposureFFMatrix", "IDX1 scenario value 0 to 7", WhenAbsent::kHeld,
             "the model holds one entry per scenario value, each 0"},
        });
    return fragment;
}

}  // namespace family_step_reads

// The tables these pool steps read, by indexes of the pool's own (the band
// of the years since closing, a year of default), never by a loan's value:
// declared for the checks before the first loan (engine/loan_reads.h).
namespace family_scale_pool_reads {
using namespace loan_read;
// The five tables declared from here on are exactly those the fragments above mark kEndsRun. Each
// declaration names the fragment's function and repeats the entry's code as text, so a code
// changed in the fragment has to be changed here too.
const SlotRead kPAFCap{family_step_reads::PortfolioAdjFactor, "aPAFCap", {ByBand()}};
const SlotRead kPAFFloor{family_step_reads::PortfolioAdjFactor, "aPAFFloor", {ByBand()}};
// ByFixed, not the ByBand of the cap and floor: the index is a year of default from 1 to 30, not a
// band looked up from the years since closing.
const SlotRead kMidDefaultDistr{family_step_reads::FinalScenarioResults, "aMidDefaultDistr", {ByFixed()}};
const SlotRead kFrontDefaultDistr{family_step_reads::FinalScenarioResults, "aFrontDefaultDistr", {ByFixed()}};
const SlotRead kBackDefaultDistr{family_step_reads::FinalScenarioResults, "aBackDefaultDistr", {ByFixed()}};
}  // namespace family_scale_pool_reads
