/*
 * Pins down what a default-constructed AlgoState holds before anything is added to it: scalar
 * start values, empty maps, and vectors already sized and filled with zeros. Each test builds its
 * own state, so none depends on another or on their order. ExpectZeros carries the size and
 * content check for flat vectors and for the rows of nested tables. The last test leaves the start
 * values aside and checks ownership, deleting a subclass through a base pointer.
 */
#include "engine/algo_state.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// The size assertion returns from this helper only, so a wrong size skips the element loop here
// while the calling test goes on to its next vector. `name` is what tells the vectors apart in the
// failure output.
void ExpectZeros(const std::vector<double>& values, std::size_t size, const char* name) {
    ASSERT_EQ(values.size(), size) << name;
    for (double v : values) EXPECT_EQ(v, 0.0) << name;
}

TEST(AlgoState, StartsWithEmptyPoolAndMaturityYearsThatTheFirstLoanSets) {
    const AlgoState state;
    // The two years start crossed, minimum above maximum, so that a running minimum and maximum
    // both take the first loan's year: 2031 is below 2200 and above 0.
    EXPECT_EQ(state.MinMaturityYear_, 2200);
    EXPECT_EQ(state.MaxMaturityYear_, 0);
    EXPECT_EQ(state.GeoConcentrationExposure_, 0.0);
    EXPECT_EQ(state.PerformingBalance_, 0.0);
    EXPECT_EQ(state.CalculatedPaf_, 0.0);
    EXPECT_EQ(state.UniquePropertyCount_, 0);
    EXPECT_EQ(state.PoolCount2_, 0);
    EXPECT_TRUE(state.MaxIOMaturityExposurePeriod3Y_.empty());
    EXPECT_TRUE(state.TestMaturityConcentration_.empty());
    EXPECT_TRUE(state.IOMaturityWindows_.empty());
    EXPECT_TRUE(state.GeoAreaLoanCount_.empty());
    EXPECT_TRUE(state.IOCurrBalStatus2ByMaturityYear_.empty());
    EXPECT_TRUE(state.PoolMap01_.empty());
    for (bool flag : state.BucketFlags_) EXPECT_FALSE(flag);
}

TEST(AlgoState, ScaleYearAndMonthAxesAreZeroFilledAtTheirSizes) {
    const AlgoState state;
    const struct {
        const std::vector<double>* values;
        const char* name;
    } scale[] = {{&state.WAFF_, "WAFF_"},
                 {&state.WARR_, "WARR_"},
                 {&state.WAMVD_, "WAMVD_"},
                 {&state.WAFFPerforming_, "WAFFPerforming_"},
                 {&state.WAFFArrear_, "WAFFArrear_"},
                 {&state.WALGD_, "WALGD_"},
                 {&state.FlooredWARR_, "FlooredWARR_"},
                 {&state.WAFFConcentrationIO_, "WAFFConcentrationIO_"},
                 {&state.PerformingFFBalance_, "PerformingFFBalance_"},
                 {&state.ScaleVec22_, "ScaleVec22_"}};
    for (const auto& v : scale) ExpectZeros(*v.values, 18, v.name);

    const struct {
        const std::vector<double>* values;
        const char* name;
    } months[] = {{&state.ScheduledBalanceByMonth_, "ScheduledBalanceByMonth_"},
                  {&state.AmortisationProfile_, "AmortisationProfile_"},
                  {&state.FloatingLoansPerc_, "FloatingLoansPerc_"},
                  {&state.MonthVec15_, "MonthVec15_"}};
    for (const auto& v : months) ExpectZeros(*v.values, 601, v.name);

    ExpectZeros(state.OutstandingBalanceByYear_, 31, "OutstandingBalanceByYear_");
    // The list holds pointers, so the loop reads the state's own tables without copying them.
    for (const auto* table : {&state.RRVec_, &state.FFRecoveryBalanceByYear_, &state.RRByYear_,
                              &state.FFBalanceYearly_}) {
        // Unlike in ExpectZeros, a wrong size here ends the whole test, before any row is read.
        ASSERT_EQ(table->size(), 31u);
        for (const auto& row : *table) ExpectZeros(row, 18, "year table row");
    }
    for (const auto* table : {&state.RecTimingOutDefault_, &state.RemRecoveriesOutDefault_}) {
        ASSERT_EQ(table->size(), 6u);
        for (const auto& row : *table) ExpectZeros(row, 18, "timing bucket row");
    }
    ASSERT_EQ(state.RemainingRecoveriesByTiming_.size(), 18u);
    for (const auto& m : state.RemainingRecoveriesByTiming_) EXPECT_TRUE(m.empty());
}

TEST(AlgoState, InterestOnlyTopListsStartWithFourZeroEntries) {
    const AlgoState state;
    ASSERT_EQ(state.IoTopConcentration_.size(), 5u);
    for (const auto& list : state.IoTopConcentration_) {
        ASSERT_EQ(list.size(), 4u);
        for (const auto& [label, amount] : list) {
            // The label is the text "0", not an empty string.
            EXPECT_EQ(label, "0");
            EXPECT_EQ(amount, 0.0);
        }
    }
}

TEST(AlgoState, WeightedRecordsStartWithAnEighthWeight) {
    const AlgoState state;
    for (const auto* records : {&state.WeightedMaps1_, &state.WeightedMaps2_}) {
        ASSERT_EQ(records->size(), 8u);
        for (const auto& r : *records) {
            // Eight records of 0.125 sum to 1, and 0.125 is exact in binary, so comparing with ==
            // is sound.
            EXPECT_EQ(r.weight, 0.125);
            EXPECT_EQ(r.value, 0.0);
            EXPECT_TRUE(r.map.empty());
        }
    }
}

// A country run state adds its own members; deleting it through the base
// must release them as well.
class CountingState : public AlgoState {
public:
    // Keeps a reference, so the caller's counter must outlive the object.
    explicit CountingState(int& destroyed) : destroyed_(destroyed) {}
    // `override` compiles only while the AlgoState destructor is virtual.
    ~CountingState() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST(AlgoState, SubclassIsDestroyedCompletelyThroughTheBase) {
    int destroyed = 0;
    std::unique_ptr<AlgoState> state = std::make_unique<CountingState>(destroyed);
    state->WAFF_[3] = 0.5;
    // Deletes through AlgoState*; the count reaches 1 only if the subclass destructor ran, exactly
    // once.
    state.reset();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
