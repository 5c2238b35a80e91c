// Pool figures added from the parallel loops are those of one loop over the
// groups in order, whatever the number of threads.

#include "families/common/pool_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "families/common/family_run_steps.h"

namespace {

struct Figures {
    double sum = 0.0;
    double largest = 0.0;
    int smallest = 3000;
    std::map<int, double> byKey;
};

// Values whose sum depends on the order of addition (1e16 swallows a 1).
double Value(int group, int k) { return (group % 3 == 0 ? 1e16 : 1.0) * (k % 2 ? -1.0 : 1.0) + group * 1e-3; }

Figures AddUp(int threads) {
    parallel_groups::SetThreadCount(threads);
    std::vector<LoanGroup> groups;
    for (int g = 0; g < 3000; ++g) groups.push_back({2 * g, 2 * g + 1});
    Figures f;
    // Slices of 2048 rows: three loops one after the other.
    family_run::ForEachGroup(
        groups,
        [&f](const LoanGroup& group) {
            for (int row : group) {
                const int g = row / 2;
                pool_sums::Add(f.sum, Value(g, row));
                pool_sums::RaiseTo(f.largest, g == 1234 ? NAN : static_cast<double>(g % 997));
                pool_sums::LowerTo(f.smallest, 2000 + g % 500);
                pool_sums::AddToEntry(f.byKey, g % 7, Value(g, row + 1));
            }
        },
        2048);
    parallel_groups::SetThreadCount(0);
    return f;
}

TEST(PoolSums, EightThreadsGiveTheFiguresOfOne) {
    const Figures one = AddUp(1), eight = AddUp(8);
    EXPECT_EQ(one.sum, eight.sum);
    EXPECT_EQ(one.largest, 996.0);
    EXPECT_EQ(eight.largest, 996.0);
    EXPECT_EQ(eight.smallest, 2000);
    EXPECT_EQ(one.byKey, eight.byKey);
    EXPECT_EQ(eight.byKey.size(), 7u);
    // The order is the groups' own.
    double sequential = 0.0;
    for (int g = 0; g < 3000; ++g)
        for (int row : {2 * g, 2 * g + 1}) sequential += Value(g, row);
    EXPECT_EQ(eight.sum, sequential);
}

TEST(PoolSums, TheFailureOfTheFirstFailingGroupIsRethrownAfterTheLoop) {
    parallel_groups::SetThreadCount(8);
    std::vector<LoanGroup> groups(5000, LoanGroup{0});
    int index = 0;
    for (LoanGroup& group : groups) group = {index++};
    try {
        family_run::ForEachGroup(groups, [](const LoanGroup& group) {
            if (group[0] == 4100 || group[0] == 4700) throw std::runtime_error("group " + std::to_string(group[0]));
        });
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "group 4100");
    }
    parallel_groups::SetThreadCount(0);
}

}  // namespace
