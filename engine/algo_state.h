#pragma once
// Pool figures that a model accumulates over every chunk, data file and rating
// scenario of one country's run. The algorithms read and write the members
// directly; updates from inside the parallel loops are made under the lock or
// through the ordered sums of the model that makes them, the record itself
// has no lock.
//
// Axes: a scale vector has one entry per position of the complete rating
// scale, a year table one row per year 0 to 30 of such vectors, a month vector
// one entry per month 0 to 600.

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

class AlgoState {
public:
    static constexpr int kScalePositions = 18;
    static constexpr int kYears = 31;
    static constexpr int kMonths = 601;
    static constexpr int kTimingBuckets = 6;
    static constexpr int kIoTopLists = 5;
    static constexpr int kIoTopEntries = 4;
    static constexpr int kWeightedRecords = 8;

    using ScaleVector = std::vector<double>;
    using YearTable = std::vector<ScaleVector>;
    using MonthVector = std::vector<double>;
    using TextMap = std::map<std::string, double>;
    using IntMap = std::map<int, double>;
    // (label, amount) pairs, such as a maturity window and its balance.
    using LabelledList = std::vector<std::pair<std::string, double>>;

    struct WeightedMap {
        double weight = 0.125;
        double value = 0.0;
        TextMap map;
    };

    AlgoState();
    virtual ~AlgoState();
    AlgoState(const AlgoState&) = delete;
    AlgoState& operator=(const AlgoState&) = delete;

    // Pool balances and scalar results.
    TextMap PoolMap01_, PoolMap02_;
    double PerformingBalance_ = 0.0;
    double ArrearsBalance_ = 0.0;
    double TotalBalance_ = 0.0;
    double FinalPaf_ = 0.0;
    int UniquePropertyCount_ = 0;
    double GeoConcentrationExposure_ = 0.0;
    double AppliedPaf_ = 0.0;
    double CalculatedPaf_ = 0.0;
    double RTMBalance_ = 0.0;
    double DefaultedBalance_ = 0.0;
    double PortfolioHitFactor_ = 0.0;

    // Figures per rating-scale position.
    ScaleVector WAFFPerforming_, PerformingFFBalance_, ArrearsFFBalance_;
    double SimulatedDefaultRate_ = 0.0;
    ScaleVector WAFFArrear_, FFLGDBalance_;
    double YearsSinceClosing_ = 0.0;
    double PafCap_ = 0.0;
    ScaleVector WAFF_, MVDBalance_, MaxForeclosureTime_, WAFFPerformingUnadj_, WARR_, WARRFront_,
        WARRBack_, WAMVD_, FlooredLoss_, WALGD_, FlooredWARR_, WALGDScale_, Loss_, FloorRRRatio_,
        WAFFConcentrationIO_, ScaleVec21_;
    std::array<bool, kTimingBuckets> BucketFlags_{};
    // Recovery timing and remaining recoveries of loans already in default,
    // by default-time bucket (rows 1 to 5 used).
    std::vector<ScaleVector> RecTimingOutDefault_;
    // Remaining recoveries per scale position, by month of recovery.
    std::vector<IntMap> RemainingRecoveriesByTiming_;
    std::vector<ScaleVector> RemRecoveriesOutDefault_;
    ScaleVector ScaleVec22_;
    double PafFloor_ = 0.0;
    double PerformingShare_ = 0.0;
    double ArrearsShare_ = 0.0;

    // Figures per year 0 to 30.
    YearTable FFRecoveryBalanceByYear_;
    std::vector<double> OutstandingBalanceByYear_;
    YearTable RRVec_, FFBalanceByYear_, FFRecoveryYearly_, FFBalanceYearly_, RRByYear_;

    // Interest-only maturity concentration.
    TextMap PoolMap03_;
    double MaxIOMaturityExposure3YPerc_ = 0.0;
    std::string MaxIOMaturityExposurePeriod3Y_;
    std::string TestMaturityConcentration_;
    IntMap GeoAreaLoanCount_, GeoAreaThreshold_, IOBalanceByMaturityYear_,
        IOCurrBalByMaturityYear_, IOCurrBalNotDefaultedByMaturityYear_;
    // All loans, performing, excluding defaulted, in arrears, defaulted.
    std::vector<LabelledList> IoTopConcentration_;
    LabelledList IOMaturityWindows_;
    int PoolCount2_ = 0;
    int PoolCount3_ = 0;
    int PoolCount4_ = 0;

    // Figures per month 0 to 600.
    MonthVector ScheduledBalanceByMonth_, MonthVec02_, AmortisationProfile_,
        FixedBalanceByMonth_, FixedRateWeightByMonth_, FloatingBalanceByMonth_,
        MarginUpWeightByMonth_, MarginFlatWeightByMonth_, WAFixedRate_, WAFloatingRateRising_,
        WAFloatingRateSD_, FixedLoansPerc_, FloatingLoansPerc_, MonthVec14_, MonthVec15_;
    double ExpWAFF_ = 0.0;
    // The first loan seen sets both.
    int MinMaturityYear_ = 2200;
    int MaxMaturityYear_ = 0;
    double PoolValue14_ = 0.0;
    double PoolValue15_ = 0.0;
    IntMap IOCurrBalStatus1ByMaturityYear_, IOCurrBalStatus2ByMaturityYear_;
    std::vector<WeightedMap> WeightedMaps1_, WeightedMaps2_;
};
