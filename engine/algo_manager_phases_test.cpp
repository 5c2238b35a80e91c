#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/codes.h"
#include "core/data_container.h"
#include "core/parallel_groups.h"
#include "core/time_profiler.h"
#include "engine/algo_manager.h"
#include "engine/testing/run_test_support.h"

namespace {

constexpr int kParallelCode = 41;

// Each block of a loop seems to take 100 us, so that the team takes every
// loop however small the test's tape.
long long handClock = 0;
long long SlowClock() { return handClock += 100000; }

// Adds each loan's "balance" to one pool figure in its amortisation.
class AmortisingAlgorithm : public runtest::TraceAlgorithm {
public:
    using TraceAlgorithm::TraceAlgorithm;
    void CalcLoanAmortisation(int row, bool) override {
        OrderedPoolSum::Add(amortised, dataContainer_->GetInputField("balance")->GetNumber(row));
    }
    double amortised = 0.0;
};

// The total of a run over `lines` ("borrowerID,propertyID,balance") at the
// given number of threads, with the group steps on all threads.
double AmortisedTotal(const std::vector<std::string>& lines, int threads) {
    runtest::ScopedTestCountry country(kParallelCode, true, [](CountryClasses& c) {
        c.groupStepsRunInParallel = true;
        c.makeAlgorithm = [](Assumptions& a, AlgoState* s) -> std::unique_ptr<AlgoCountryBaseSuper> {
            return std::make_unique<AmortisingAlgorithm>(a, s);
        };
    });
    parallel_groups::SetThreadCount(threads);
    parallel_groups::SetCostClock(SlowClock);
    runtest::TestAssumptions assumptions;
    AmortisingAlgorithm algo(assumptions, nullptr);
    AlgoManager manager(&assumptions, &algo, static_cast<int>(lines.size()), kParallelCode);
    manager.AddInputField(DataTypeCode("TEXT"), "borrowerID", "", "");
    manager.AddInputField(DataTypeCode("TEXT"), "propertyID", "", "");
    manager.AddInputField(DataTypeCode("DECIMAL"), "balance", "", "");
    algo.SetDataContainer(manager.GetDataContainer());
    for (const auto& line : lines) manager.AddDataRow(line + "\n");
    TimeProfiler::Create();
    manager.Run(true, 0);
    parallel_groups::SetCostClock(nullptr);
    parallel_groups::SetThreadCount(0);
    return algo.amortised;
}

TEST(AlgoManagerPhasesInParallel, TheLoansOfALargeGroupAmortiseAcrossThreadsAndAddInGroupOrder) {
    // Property P0 holds the first and the last loan, 1e16 and -1e16; property
    // P1 the 3999 loans between, 1 each. In group order the two large ones
    // cancel first and every 1 counts: 3999. In row order each 1 would be
    // lost against 1e16 (its neighbours are 2 apart), leaving 0.
    std::vector<std::string> lines{"B0,P0,1e16"};
    for (int i = 1; i < 4000; ++i) lines.push_back("B" + std::to_string(i) + ",P1,1");
    lines.push_back("B0,P0,-1e16");
    for (int threads : {1, 4, 8}) EXPECT_EQ(AmortisedTotal(lines, threads), 3999.0) << threads;
}

}  // namespace
