// The UKP family's run driver: the first pass and the scenario pipeline in
// the order the driver calls them (the EDW family's sequence over the UKP
// steps), recorded by an algorithm that notes every operation it is given,
// and the driver's entry in the run driver's table.

#include <gtest/gtest.h>

#include "families/common/testing/family_recording_test_support.h"
#include "families/ukp/algo_manager_ukp.h"
#include "families/ukp/register_ukp.h"

namespace {

using familytest::kTape;
using familytest::PipelineRun;
using familytest::Trace;
using UkpChunk = familytest::RecordingChunk<AlgoManagerUKP, familytest::RecordingPipeline<AlgoFamilyUKP>>;

TEST(UkpDriverPrepareLoans, BorrowerGroupsThenEachPropertyGroupFollowedByItsLoans) {
    UkpChunk ukp(kTape);
    EXPECT_EQ(ukp.Prepare(), familytest::PreparedTape());
}

TEST(UkpDriverRun, RunsTheSameSequenceOverItsOwnSteps) {
    UkpChunk chunk(kTape);
    EXPECT_EQ(chunk.Run(7, true), PipelineRun(7));
    EXPECT_EQ(chunk.Run(3, true), PipelineRun(3));
}

TEST(UkpDriverRegistration, TheFamilyGetsItsOwnManagerOthersThePlainOne) {
    (void)UkpFamilyDriver();
    runtest::ScopedTestCountry country{familytest::kTestModelCode};
    runtest::TestAssumptions assumptions;
    Trace trace;
    familytest::RecordingPipeline<AlgoFamilyUKP> ukp(assumptions, trace);
    runtest::TraceAlgorithm plain(assumptions, nullptr);
    auto make = [&](AlgoCountryBaseSuper& algo) {
        return country_registry::MakeRunManager(&assumptions, &algo, 2, familytest::kTestModelCode);
    };
    EXPECT_NE(dynamic_cast<AlgoManagerUKP*>(make(ukp).get()), nullptr);
    const auto other = make(plain);
    EXPECT_EQ(dynamic_cast<AlgoManagerUKP*>(other.get()), nullptr);
    EXPECT_NE(other.get(), nullptr);
}

}  // namespace
