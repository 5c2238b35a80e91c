/*
 * Runs the bucket operators by name on small in-memory leaves and checks the slots they fill,
 * merge and add up. Most tests build an operator with its arguments through Op, feed it rows by
 * CalcDatarow and read GetResultAt. Merge tests build a run side and separate chunk operators,
 * then fold the chunks in one by one. The leaves are locals passed by address, so they are
 * declared before the operator that reads them.
 */
#include "results/bucket_operators.h"
#include "results/testing/test_leaves.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testleaves::Column;
using testleaves::List;
using testleaves::Numbers;
using testleaves::Op;
using testleaves::Spectrum;

// Code 4 occurs in rows 1 and 2, giving 20 + 30 = 50, while code 0 from the last row lands in a
// slot of its own.
TEST(ListSum, SumsPerValueCodeOfTheColumnsList) {
    Column codes({1, 4, 4, 0}, 4);  // list of 4 items: sums for codes 0 .. 4
    Numbers amount({10, 20, 30, 5});
    auto sum = Op("LISTSUM", {&codes, &amount});
    for (int row = 0; row < 4; ++row) EXPECT_EQ(sum->CalcDatarow(row), 0);
    EXPECT_EQ(sum->GetResultSize(), 5);
    EXPECT_EQ(sum->GetResultAt(0), 5);
    EXPECT_EQ(sum->GetResultAt(1), 10);
    EXPECT_EQ(sum->GetResultAt(4), 50);
    // The plain result stays 0 because the sums can only be read by index.
    EXPECT_EQ(sum->GetResult(), 0);
    try {
        // Index 5 is the first one past the slots for codes 0 to 4.
        sum->GetResultAt(5);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
}

// Arguments are added one at a time to show that a List in first place makes the operator wait for
// three; the size of 3 proves that the last AddArg has bound it.
TEST(ListSum, ListFormBindsAtThreeArguments) {
    List list({"a", "b"});
    Numbers key({2, 2});
    Numbers amount({1.5, 2});
    auto sum = CreateOperator("LISTSUM");
    sum->AddArg(&list);
    sum->AddArg(&key);
    sum->AddArg(&amount);
    EXPECT_EQ(sum->GetResultSize(), 3);
    sum->CalcDatarow(0);
    sum->CalcDatarow(1);
    EXPECT_EQ(sum->GetResultAt(2), 3.5);
}

TEST(ListSum, AKeyOutsideTheListFailsWithAMessage) {
    Column codes({7}, 4);
    Numbers amount({1});
    auto sum = Op("LISTSUM", {&codes, &amount});
    // Capturing has to start before the call, since the message is written just ahead of the
    // throw.
    testing::internal::CaptureStderr();
    EXPECT_THROW(sum->CalcDatarow(0), std::out_of_range);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nResultFunctorExprListSum::operator ()for access at index:7\n");
}

// The run side sees no rows, so its slots hold merged amounts alone: three chunks of 1 and 2 give
// 3 and 6.
TEST(ListSum, MergesChunkSumsCodeByCode) {
    Column codes({1, 2}, 2);
    Numbers amount({1, 2});
    auto run = Op("LISTSUM", {&codes, &amount});
    for (int chunk = 0; chunk < 3; ++chunk) {
        auto part = Op("LISTSUM", {&codes, &amount});
        part->CalcDatarow(0);
        part->CalcDatarow(1);
        run->MergeResult(part.get());
    }
    EXPECT_EQ(run->GetResultAt(1), 3);
    EXPECT_EQ(run->GetResultAt(2), 6);
}

// Each row falls into a different band: -5 into 0, 49 into 1, 50 into 2 and 95 into 3. A value
// equal to a bound belongs to the band that starts there.
TEST(SpectrumSum, OneSumPerBandIncludingTheOneBelow) {
    Spectrum s({0, 50, 80});  // 3 bounds, 4 entries
    Numbers ltv({-5, 49, 50, 95});
    Numbers amount({1, 2, 3, 4});
    auto sum = Op("SPECTRUMSUM", {&ltv, &s, &amount});
    for (int row = 0; row < 4; ++row) sum->CalcDatarow(row);
    EXPECT_EQ(sum->GetResultSize(), 4);
    EXPECT_EQ(sum->GetResultAt(0), 1);
    EXPECT_EQ(sum->GetResultAt(1), 2);
    EXPECT_EQ(sum->GetResultAt(2), 3);
    EXPECT_EQ(sum->GetResultAt(3), 4);
    EXPECT_THROW(sum->GetResultAt(4), std::out_of_range);
}

// Code 1 skips row 0, whose condition is 0, and takes 11 from row 1. Code 3 has a row but no match
// and code 0 has no row; both keep -1e19.
TEST(FirstIfPerBucket, ListFirstIfKeepsTheFirstMatchPerCode) {
    Column codes({1, 1, 2, 3}, 3);
    Numbers cond({0, 1, 1, 0});
    Numbers value({10, 11, 12, 13});
    auto first = Op("LISTFIRSTIF", {&codes, &cond, &value});
    for (int row = 0; row < 4; ++row) EXPECT_EQ(first->CalcDatarow(row), 0);
    EXPECT_EQ(first->GetResultSize(), 4);
    EXPECT_EQ(first->GetResultAt(0), -1e19);
    EXPECT_EQ(first->GetResultAt(1), 11);
    EXPECT_EQ(first->GetResultAt(2), 12);
    EXPECT_EQ(first->GetResultAt(3), -1e19);
}

TEST(FirstIfPerBucket, ACodeOutsideTheListFailsInsteadOfWritingPastIt) {
    Column codes({9}, 3);
    Numbers cond({1});
    // The same leaf serves as condition and value, as only the range check on code 9 against 4
    // slots matters here.
    EXPECT_THROW(Op("LISTFIRSTIF", {&codes, &cond, &cond})->CalcDatarow(0), std::out_of_range);
    Spectrum s({0});
    Numbers negative({-1});
    // band 0 exists, so only a band beyond the spectrum can fail
    EXPECT_NO_THROW(Op("SPECTRUMFIRSTIF", {&negative, &s, &cond, &cond})->CalcDatarow(0));
}

TEST(FirstIfPerBucket, TheTwoMergesDiffer) {
    // Run side: code/band 1 has a value, 2 is pending. Chunk: values 100, 200.
    Column codes({1}, 2);
    Numbers yes({1});
    Numbers runValue({5});
    auto runList = Op("LISTFIRSTIF", {&codes, &yes, &runValue});
    runList->CalcDatarow(0);
    Column chunkCodes({1, 2}, 2);
    Numbers chunkValue({100, 200});
    Numbers yes2({1, 1});
    auto chunkList = Op("LISTFIRSTIF", {&chunkCodes, &yes2, &chunkValue});
    chunkList->CalcDatarow(0);
    chunkList->CalcDatarow(1);
    // Slot 1 refuses the chunk's 100 because the run side already matched there; slot 2 is pending
    // and takes 200.
    runList->MergeResult(chunkList.get());
    EXPECT_EQ(runList->GetResultAt(1), 5);
    EXPECT_EQ(runList->GetResultAt(2), 200);
    EXPECT_EQ(runList->GetResultAt(0), -1e19);

    // With bounds 0 and 10, the value 5 is in band 1 and 15 in band 2, which mirrors the codes of
    // the list half.
    Spectrum s({0, 10});
    Numbers band1({5});
    auto runSpec = Op("SPECTRUMFIRSTIF", {&band1, &s, &yes, &runValue});
    runSpec->CalcDatarow(0);
    Numbers bands({5, 15});
    auto chunkSpec = Op("SPECTRUMFIRSTIF", {&bands, &s, &yes2, &chunkValue});
    chunkSpec->CalcDatarow(0);
    chunkSpec->CalcDatarow(1);
    runSpec->MergeResult(chunkSpec.get());
    EXPECT_EQ(runSpec->GetResultAt(1), 5);
    EXPECT_EQ(runSpec->GetResultAt(2), 200);
    // A second chunk does not replace a band that a merge has filled.
    Numbers later({300, 400});
    auto chunk3 = Op("SPECTRUMFIRSTIF", {&bands, &s, &yes2, &later});
    chunk3->CalcDatarow(0);
    chunk3->CalcDatarow(1);
    runSpec->MergeResult(chunk3.get());
    EXPECT_EQ(runSpec->GetResultAt(2), 200);
}

TEST(SumsOverItems, SumFromTheFirstOrAGivenItem) {
    Spectrum s({0, 10, 20});  // m = 3
    List l({"a", "b"});       // n = 2
    // The 1000 in slot 0 and the 8 in slot 4 lie outside every range summed below, so a loop
    // starting or ending one off would show at once.
    Numbers v({1000, 1, 2, 4, 8});
    Numbers w({0, 10, 10, 10});
    EXPECT_EQ(Op("SUMLISTITEMS", {&s, &v})->GetResult(), 7);
    EXPECT_EQ(Op("NEWSUMLISTITEMS", {&l, &v})->GetResult(), 3);
    // 1 * 10 + 2 * 10 + 4 * 10 = 70.
    EXPECT_EQ(Op("SUMPRODUCTLISTITEMS", {&s, &v, &w})->GetResult(), 70);
    EXPECT_EQ(Op("SUMSPECTRUMITEMS", {&s, &v})->GetResult(), 7);
    ResultFunctorVal two(false, 2);
    auto fromTwo = Op("SUMSPECTRUMITEMS", {&s, &v, &two});
    // Starting at item 2 leaves 2 + 4.
    EXPECT_EQ(fromTwo->GetResult(), 6);
    EXPECT_EQ(fromTwo->GetResult(), 6);  // evaluated afresh on every read
}

TEST(SumsOverItems, WrongLeafKindsAreDefinitionErrors) {
    List l({"a"});
    Spectrum s({0});
    Numbers v({1});
    const struct {
        const char* op;
        ResultFunctorBase* first;
    } cases[] = {{"NEWSUMLISTITEMS", &s}, {"SUMSPECTRUMITEMS", &l}, {"SUMLISTITEMS", &l},
                 {"SUMPRODUCTLISTITEMS", &v}, {"SPECTRUMSUM", &v}};
    // Every case gets its full argument count, because the kind check sits in BindArgs.
    // SPECTRUMSUM expects its spectrum in second place, so the wrong leaf goes there.
    for (const auto& c : cases) {
        try {
            if (std::string(c.op) == "SPECTRUMSUM")
                Op(c.op, {&v, c.first, &v});
            else if (std::string(c.op) == "SUMPRODUCTLISTITEMS")
                Op(c.op, {c.first, &v, &v});
            else
                Op(c.op, {c.first, &v});
            // Unlike FAIL, this records the failure and lets the remaining cases run.
            ADD_FAILURE() << c.op;
        } catch (const std::runtime_error& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(std::string(e.what()).rfind("REPORTCALC,", 0), 0u) << c.op;
        }
    }
}

}  // namespace
