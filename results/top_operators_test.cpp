/*
 * Runs the ranking operators over hand-made leaves, built by keyword as the engine builds them.
 * The TOP tests feed rows one by one and then read the sum, whole, by count list or after a merge.
 * The action tests need no rows and read by 1-based rank. The leaves are locals declared before
 * the operator, which keeps only pointers to them.
 */
#include "results/testing/test_leaves.h"
#include "results/top_operators.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testleaves::List;
using testleaves::Numbers;
using testleaves::Op;

// The keys 9, 7 and 5 are kept and 1 is dropped: 21. A row itself returns 0.
TEST(Top, SumsTheNLargestKeys) {
    ResultFunctorVal three(false, 3);
    Numbers x({5, 1, 9, 7});
    auto top = Op("TOP", {&three, &x});
    for (int row = 0; row < 4; ++row) EXPECT_EQ(top->CalcDatarow(row), 0);
    EXPECT_EQ(top->GetResult(), 21);
}

// Keys 9 and 7 pick the rows; their values 90 and 70 make 160.
TEST(Top, ValuesOfTheRowsWithTheLargestKeys) {
    ResultFunctorVal two(false, 2);
    Numbers key({5, 1, 9, 7});
    Numbers value({50, 10, 90, 70});
    auto top = Op("TOP", {&two, &key, &value});
    for (int row = 0; row < 4; ++row) top->CalcDatarow(row);
    EXPECT_EQ(top->GetResult(), 160);
}

TEST(Top, PruningAtTheBufferLimitGivesTheSameResult) {
    std::vector<double> values(60000);
    // 7919 shares no factor with 60000, so this is a shuffle of 0 to 59999 without repeats and the
    // ten largest are known: 59990 to 59999.
    for (int i = 0; i < 60000; ++i) values[static_cast<std::size_t>(i)] = (i * 7919) % 60000;
    Numbers x(values);
    ResultFunctorVal ten(false, 10);
    auto top = Op("TOP", {&ten, &x});
    // The buffer reaches 50000 pairs once, is cut to 10, and takes the remaining 10000 rows.
    for (int row = 0; row < 60000; ++row) top->CalcDatarow(row);
    double expected = 0;
    for (int k = 59990; k < 60000; ++k) expected += k;
    EXPECT_EQ(top->GetResult(), expected);
}

TEST(Top, CountsOutsideZeroTo50000AreDefinitionErrors) {
    Numbers x({1});
    ResultFunctorVal tooMany(false, 60000), negative(false, -1), most(false, 50000);
    // The throw comes while the operator is being built, as the second argument triggers the
    // binding that reads N.
    EXPECT_THROW(Op("TOP", {&tooMany, &x}), std::out_of_range);
    EXPECT_THROW(Op("TOP", {&negative, &x}), std::out_of_range);
    EXPECT_NO_THROW(Op("TOP", {&most, &x}));
}

TEST(Top, ByIndexSumsAsManyRowsAsTheCountListSays) {
    List counts({"one", "two", "three"}, {"x", "5", "2 loans"});
    Numbers key({1, 2, 3, 4, 5, 6, 7});
    Numbers value({10, 20, 30, 40, 50, 60, 70});
    ResultFunctorVal ten(false, 10);
    auto top = Op("TOP", {&ten, &key, &value, &counts});
    for (int row = 0; row < 7; ++row) top->CalcDatarow(row);
    // Code 2 shows "5", so the five largest keys, 7 down to 3, count.
    EXPECT_EQ(top->GetResultAt(2), 70 + 60 + 50 + 40 + 30);
    EXPECT_EQ(top->GetResultAt(3), 130);
    EXPECT_EQ(top->GetResultAt(1), 0);  // "x" has no leading number
    // N is 10 but there are 7 rows, so the sum is of them all; reading it last shows that the
    // reads by index dropped no pairs.
    EXPECT_EQ(top->GetResult(), 280);
}

TEST(Top, ByIndexWithoutACountListFails) {
    ResultFunctorVal ten(false, 10);
    Numbers x({1});
    auto top = Op("TOP", {&ten, &x});
    top->CalcDatarow(0);
    EXPECT_THROW(top->GetResultAt(1), std::runtime_error);
}

TEST(Top, MergeKeepsTheLargestKeysOfAllChunks) {
    ResultFunctorVal two(false, 2);
    Numbers a({3, 8});
    Numbers b({9, 1});
    Numbers c({4, 5});
    Numbers none({});
    // The collecting operator reads no rows of its own; it receives pairs only through merges.
    auto run = Op("TOP", {&two, &none});
    for (Numbers* chunk : {&a, &b, &c}) {
        auto part = Op("TOP", {&two, chunk});
        part->CalcDatarow(0);
        part->CalcDatarow(1);
        // The part is destroyed at the end of each pass, so the merge has to copy its pairs. The
        // two largest keys, 9 and 8, come from different chunks.
        run->MergeResult(part.get());
    }
    EXPECT_EQ(run->GetResult(), 17);
}

TEST(Actions, TopListNamesTheItemsByValue) {
    List list({"a", "b", "c", "d", "e"});  // 5 items: codes 1 .. 4 take part
    Numbers values({0, 3, 9, 1, 7, 100});  // code 5 is left out
    ResultFunctorVal three(false, 3);
    auto top = Op("ACTIONTOPLIST", {&list, &values, &three});
    // Codes 2, 4 and 1 rank first with 9, 7 and 3, and names count from 1, so code 2 is "b".
    EXPECT_EQ(top->GetTextResultAt(1), "b");
    EXPECT_EQ(top->GetTextResultAt(2), "d");
    EXPECT_EQ(top->GetTextResultAt(3), "a");
    EXPECT_EQ(top->GetTextResultAt(4), "");  // beyond N
    EXPECT_EQ(top->GetTextResultAt(0), "");
}

TEST(Actions, CodeZeroRanksAmongTheValues) {
    List list({"a", "b", "c", "d", "e"});
    Numbers values({0, 0, 6, 0, 0});
    ResultFunctorVal four(false, 4);
    auto top = Op("ACTIONTOPLIST", {&list, &values, &four});
    // Ranked pairs are (2, 6), (0, 0), (1, 0), (3, 0); only the first has a value to show.
    EXPECT_EQ(top->GetTextResultAt(1), "b");
    EXPECT_EQ(top->GetTextResultAt(2), "");  // the pair (0, 0)
    EXPECT_EQ(top->GetTextResultAt(3), "");  // code 1 with value 0
}

TEST(Actions, SortReadsResultsAtTheRankedCodesOnceSorted) {
    List list({"a", "b", "c", "d"});
    Numbers values({0, 1, 5, 3});
    Numbers results({0, 100, 500, 300});
    ResultFunctorVal two(false, 2);
    auto sort = Op("ACTIONSORT", {&list, &values, &results, &two});
    // Values 5 and 3 rank codes 2 and 3 first, and the results at those codes are 500 and 300;
    // rank 3 lies beyond N and gives 0.
    EXPECT_EQ(sort->GetResultAt(1), 500);
    EXPECT_EQ(sort->GetResultAt(2), 300);
    EXPECT_EQ(sort->GetResultAt(3), 0);
    EXPECT_EQ(sort->GetTextResultAt(1), "");
    // The count of reads stays put because the ranking is kept after the first read; only the
    // results are read again.
    const int readsAfterSort = values.reads;
    sort->GetResultAt(1);
    EXPECT_EQ(values.reads, readsAfterSort);
}

}  // namespace
