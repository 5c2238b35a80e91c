/*
 * Runs the comparison, logic, membership, missing-value and conditional operators on small
 * hand-made leaves. A leaf is given its row values and its whole value separately, so an operator
 * that reads the wrong form gives a different number. Some leaves also count their reads, which
 * shows that an operand was left alone. The operators hold pointers to the leaves, so each test
 * keeps its leaves in local variables for as long as it evaluates the node.
 */
#include "results/logic_operators.h"
#include "results/testing/test_leaves.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using testleaves::Column;
using testleaves::Numbers;
using testleaves::Op;

TEST(Comparisons, GreaterAndLessInNumberAndBooleanForms) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // row 0: 2 vs 1; index 1: 1 vs 2; whole: 5 vs 5
    Numbers a({2, 1}, 5);
    Numbers b({1, 2}, 5);
    auto gt = Op("GT", {&a, &b});
    auto lt = Op("LT", {&a, &b});
    EXPECT_EQ(gt->CalcDatarow(0), 1);
    EXPECT_TRUE(gt->CalcBoolDatarow(0));
    EXPECT_FALSE(gt->GetBoolResultAt(1));
    EXPECT_TRUE(lt->GetBoolResultAt(1));
    // The whole values are 5 and 5. Both comparisons are strict, so neither GT nor LT holds on a
    // tie.
    EXPECT_EQ(gt->GetResult(), 0);
    EXPECT_FALSE(lt->GetBoolResult());
    EXPECT_EQ(gt->GetResultAt(0), 0);  // no number form by index
    // NaN is tried in the whole form and in the row form, since each reads its operands by a
    // different call.
    Numbers n({nan}, nan);
    EXPECT_FALSE(Op("GT", {&n, &b})->GetBoolResult());
    EXPECT_FALSE(Op("LT", {&n, &b})->CalcBoolDatarow(0));
}

TEST(Comparisons, EqualAnswersEveryFormAndZeroAsInteger) {
    // The rows are equal (3 and 3) but the whole values are not (4 and 5), so a mix-up of row and
    // whole reads shows.
    Numbers a({3}, 4);
    Numbers b({3}, 5);
    auto eq = Op("=", {&a, &b});
    EXPECT_EQ(eq->CalcDatarow(0), 1);
    EXPECT_EQ(eq->GetResultAt(0), 1);
    EXPECT_EQ(eq->GetResult(), 0);
    EXPECT_TRUE(eq->CalcBoolDatarow(0));
    EXPECT_TRUE(eq->GetBoolResultAt(0));
    EXPECT_FALSE(eq->GetBoolResult());
    // The integer forms answer 0 even in row 0, where 3 equals 3. A caller that needs the outcome
    // has to read the number or boolean form.
    EXPECT_EQ(eq->CalcIntDatarow(0), 0);
    EXPECT_EQ(eq->GetIntResult(), 0);
}

TEST(Comparisons, EqualTracesOnlyInTheSeasoningReport) {
    Numbers a({3}, 3);
    auto eq = Op("=", {&a, &a});
    testing::internal::CaptureStdout();
    eq->GetResult();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    eq->SetReportCode("rSeasoning_Flag_RR_1");
    testing::internal::CaptureStdout();
    eq->GetResult();
    // The integer form traces as well, so two calls of different forms print two lines.
    eq->CalcIntDatarow(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Calc Right\nCalc Right\n");
}

TEST(Logic, AndOrShortCircuitAndAreFalseWhenReadWhole) {
    Numbers yes({1}, 1);
    Numbers no({0}, 0);
    Numbers probe({1}, 1);
    auto andNode = Op("AND", {&no, &probe});
    EXPECT_FALSE(andNode->CalcBoolDatarow(0));
    EXPECT_EQ(andNode->GetResult(), 0);
    // The count is still 0 after both the row form and the whole form, so neither touched the
    // second operand.
    EXPECT_EQ(probe.reads, 0);
    auto orNode = Op("OR", {&yes, &probe});
    EXPECT_TRUE(orNode->CalcBoolDatarow(0));
    EXPECT_EQ(orNode->GetResult(), 1);
    EXPECT_EQ(probe.reads, 0);
    EXPECT_EQ(Op("AND", {&yes, &probe})->GetResult(), 1);

    // A condition read whole is false when it is AND, OR or NOT.
    auto both = Op("AND", {&yes, &yes});
    Numbers one({1}, 1);
    Numbers two({2}, 2);
    // The number form of the same AND read whole is 1, but IIF asks for its boolean form, which is
    // false, and takes the third argument, 2. By row the condition is true and gives 1.
    auto iif = Op("IIF", {both.get(), &one, &two});
    EXPECT_EQ(iif->GetResult(), 2);
    EXPECT_EQ(iif->CalcDatarow(0), 1);
    auto orOfAnd = Op("OR", {both.get(), &no});
    EXPECT_EQ(orOfAnd->GetResult(), 0);
}

TEST(Logic, NotNegatesRowAndIndexForms) {
    Numbers a({1, 0});
    auto notNode = Op("NOT", {&a});
    EXPECT_FALSE(notNode->CalcBoolDatarow(0));
    EXPECT_EQ(notNode->CalcDatarow(1), 1);
    EXPECT_TRUE(notNode->GetBoolResultAt(1));
    // NOT defines only row and index forms, so this false is inherited and is no negation of the
    // operand.
    EXPECT_FALSE(notNode->GetBoolResult());
}

TEST(Membership, InComparesCandidatesWithTheIntegerForm) {
    // Row 1 holds 4, which is neither candidate; rows 0 and 2 match the first and the last one.
    Column codes({3, 4, 5});
    ResultFunctorVal three(false, 3), five(false, 5);
    auto in = Op("IN", {&codes, &three, &five});
    EXPECT_TRUE(in->CalcBoolDatarow(0));
    EXPECT_FALSE(in->CalcBoolDatarow(1));
    EXPECT_EQ(in->CalcDatarow(2), 1);
    // A constant's integer form is 0, so it never matches 3.
    EXPECT_EQ(Op("IN", {&three, &three})->GetResult(), 0);
    ResultFunctorVal zero(false, 0);
    // The tested constant 3 is read as integer 0, and that equals the candidate 0.
    EXPECT_EQ(Op("IN", {&three, &zero})->GetResult(), 1);
    EXPECT_EQ(Op("IN", {&codes})->CalcDatarow(0), 0);  // no candidates
}

TEST(Membership, InReadsEveryCandidateAfterBinding) {
    Column codes({9});
    std::vector<ResultFunctorVal> candidates;
    for (const double n : {1, 2, 3, 4, 9}) candidates.emplace_back(false, n);
    auto in = CreateOperator("IN");
    in->AddArg(&codes);
    // The addresses are taken only once the vector is full; growing it afterwards could move the
    // elements and leave the node with dangling pointers.
    for (auto& c : candidates) in->AddArg(&c);
    // The tested value and five candidates make 6. The match, 9, is the last one added, long after
    // the node bound at its first argument.
    EXPECT_EQ(in->Args().size(), 6u);
    EXPECT_TRUE(in->CalcBoolDatarow(0));
}

TEST(MissingValues, IsNullAndIsValueByOmissionReadTheColumnMarks) {
    Column col({1, 2, 3});
    // Each mark sits on a row of its own, so each operator is also shown to ignore the other's
    // mark.
    col.nulls[1] = true;
    col.omitted[2] = true;
    auto isNull = Op("ISNULL", {&col});
    auto byOmission = Op("ISVALUEBYOMISSION", {&col});
    EXPECT_EQ(isNull->CalcDatarow(1), 1);
    EXPECT_FALSE(isNull->CalcBoolDatarow(2));
    EXPECT_TRUE(byOmission->CalcBoolDatarow(2));
    EXPECT_FALSE(byOmission->CalcBoolDatarow(1));
    Numbers notAColumn({1});
    EXPECT_THROW(Op("ISNULL", {&notAColumn}), std::runtime_error);
}

TEST(Conditionals, IifAndIifEqualPickTheirBranches) {
    Numbers cond({0, 1}, 1);
    Numbers t({10, 11, 12}, 100);
    Numbers f({20, 21, 22}, 200);
    auto iif = Op("IIF", {&cond, &t, &f});
    EXPECT_EQ(iif->CalcDatarow(0), 20);
    EXPECT_EQ(iif->CalcDatarow(1), 11);
    EXPECT_EQ(iif->GetResult(), 100);
    EXPECT_EQ(iif->GetResultAt(0), 10);  // whole condition, not by index

    Numbers x({5, 6}, 6);
    // If y were read by row, x's 6 in row 1 would meet 0 and the false branch would be taken.
    Numbers y({0, 0}, 6);  // always read whole
    auto iifEqual = Op("IIFEQUAL", {&x, &y, &t, &f});
    EXPECT_EQ(iifEqual->CalcDatarow(0), 20);
    EXPECT_EQ(iifEqual->CalcDatarow(1), 11);
    EXPECT_EQ(iifEqual->GetResult(), 100);
    EXPECT_EQ(iifEqual->GetResultAt(1), 11);
    Numbers nan({std::numeric_limits<double>::quiet_NaN()}, std::numeric_limits<double>::quiet_NaN());
    // NaN is unequal even to itself, so the same leaf on both sides still gives the false branch,
    // 200.
    EXPECT_EQ(Op("IIFEQUAL", {&nan, &nan, &t, &f})->GetResult(), 200);
}

TEST(Conditionals, ConvertIfMarksDeletedCellsAndPrintsTheRestShort) {
    Numbers x({});
    Numbers drop({0, 1, 0});
    Numbers v({0.5, 2, 1234567.0}, 7.9);
    auto convert = Op("CONVERTIF", {&x, &drop, &v});
    EXPECT_EQ(convert->GetTextResultAt(0), "0.5");
    EXPECT_EQ(convert->GetTextResultAt(1), "DELETE");
    EXPECT_EQ(convert->GetTextResultAt(2), "1.23457e+06");
    EXPECT_EQ(convert->GetResultAt(2), 1234567.0);
    // The conversion to integer cuts the fraction off: 7.9 gives 7, not 8.
    EXPECT_EQ(convert->GetIntResult(), 7);
    // Row 1 is marked for deletion, yet its integer is still 2: the mark shows only in the text
    // form.
    EXPECT_EQ(convert->CalcIntDatarow(1), 2);
    EXPECT_EQ(x.reads, 0);
}

}  // namespace
