/*
 * Builds the pool record with its vectors at full length and its figures at zero, so that
 * algorithms can index by scale position, year or month without resizing first.
 */
#include "engine/algo_state.h"

namespace {

// One zero for each of the 18 scale positions.
AlgoState::ScaleVector ScaleZeros() { return AlgoState::ScaleVector(AlgoState::kScalePositions, 0.0); }

// 31 rows, so a year from 0 to 30 is itself the row index.
AlgoState::YearTable YearZeros() { return AlgoState::YearTable(AlgoState::kYears, ScaleZeros()); }

// 601 entries, as months 0 and 600 both count.
AlgoState::MonthVector MonthZeros() { return AlgoState::MonthVector(AlgoState::kMonths, 0.0); }

}  // namespace

// The initialisers follow the order of declaration in the class, which is the order in which
// members are built; a new table belongs at the same place in both. The recoveries by timing start
// as 18 empty maps, the interest-only lists as four entries labelled "0". Each weighted record
// keeps its default weight of 0.125, so the eight in a list add up to 1.
AlgoState::AlgoState()
    : WAFFPerforming_(ScaleZeros()),
      PerformingFFBalance_(ScaleZeros()),
      ArrearsFFBalance_(ScaleZeros()),
      WAFFArrear_(ScaleZeros()),
      FFLGDBalance_(ScaleZeros()),
      WAFF_(ScaleZeros()),
      MVDBalance_(ScaleZeros()),
      MaxForeclosureTime_(ScaleZeros()),
      WAFFPerformingUnadj_(ScaleZeros()),
      WARR_(ScaleZeros()),
      WARRFront_(ScaleZeros()),
      WARRBack_(ScaleZeros()),
      WAMVD_(ScaleZeros()),
      FlooredLoss_(ScaleZeros()),
      WALGD_(ScaleZeros()),
      FlooredWARR_(ScaleZeros()),
      WALGDScale_(ScaleZeros()),
      Loss_(ScaleZeros()),
      FloorRRRatio_(ScaleZeros()),
      WAFFConcentrationIO_(ScaleZeros()),
      ScaleVec21_(ScaleZeros()),
      RecTimingOutDefault_(kTimingBuckets, ScaleZeros()),
      RemainingRecoveriesByTiming_(kScalePositions),
      RemRecoveriesOutDefault_(kTimingBuckets, ScaleZeros()),
      ScaleVec22_(ScaleZeros()),
      FFRecoveryBalanceByYear_(YearZeros()),
      OutstandingBalanceByYear_(kYears, 0.0),
      RRVec_(YearZeros()),
      FFBalanceByYear_(YearZeros()),
      FFRecoveryYearly_(YearZeros()),
      FFBalanceYearly_(YearZeros()),
      RRByYear_(YearZeros()),
      IoTopConcentration_(kIoTopLists, LabelledList(kIoTopEntries, {"0", 0.0})),
      ScheduledBalanceByMonth_(MonthZeros()),
      MonthVec02_(MonthZeros()),
      AmortisationProfile_(MonthZeros()),
      FixedBalanceByMonth_(MonthZeros()),
      FixedRateWeightByMonth_(MonthZeros()),
      FloatingBalanceByMonth_(MonthZeros()),
      MarginUpWeightByMonth_(MonthZeros()),
      MarginFlatWeightByMonth_(MonthZeros()),
      WAFixedRate_(MonthZeros()),
      WAFloatingRateRising_(MonthZeros()),
      WAFloatingRateSD_(MonthZeros()),
      FixedLoansPerc_(MonthZeros()),
      FloatingLoansPerc_(MonthZeros()),
      MonthVec14_(MonthZeros()),
      MonthVec15_(MonthZeros()),
      WeightedMaps1_(kWeightedRecords),
      WeightedMaps2_(kWeightedRecords) {}

AlgoState::~AlgoState() = default;
