/*
 * Checks the operator table through its public functions: the keyword order, the nodes created,
 * the refusal of unknown names and the wording of wrong argument counts. The last test walks the
 * whole keyword list and compares the accepted counts with the arity of the node, so a new
 * operator is covered there at once. The expected total and the fixed positions in the first test
 * have to be adjusted by hand when the table changes.
 */
#include "results/operator_factory.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(OperatorFactory, KnowsTheFortyFiveKeywordsInTestOrder) {
    const auto& keywords = OperatorKeywords();
    // An assertion that ends the test: with a shorter list the fixed positions read below could
    // lie past its end.
    ASSERT_EQ(keywords.size(), 45u);
    EXPECT_EQ(keywords.front(), "SUM");
    // Positions count from 0. Two inner positions are pinned besides the ends, so a keyword moved
    // or inserted in the middle is noticed as well.
    EXPECT_EQ(keywords[26], "=");
    EXPECT_EQ(keywords[39], "ROUND");
    EXPECT_EQ(keywords.back(), "ADJUST");
    for (auto keyword : keywords) EXPECT_NE(CreateOperator(keyword), nullptr) << keyword;
}

TEST(OperatorFactory, ArityDecidesWhenOperandsAreBound) {
    const struct {
        const char* keyword;
        int arity;
    } cases[] = {{"SUM", 1}, {"IIFEQUAL", 4}, {"IN", 1}, {"AMORTSET", 6}, {"ADJUST", 2}, {"GETASSUMPTION", 1}};
    for (const auto& c : cases) EXPECT_EQ(CreateOperator(c.keyword)->Arity(), c.arity) << c.keyword;
}

TEST(OperatorFactory, UnknownKeywordsAreRefusedByExactName) {
    // These differ from real keywords in case or by a trailing space, or are empty; nothing is
    // trimmed or folded before the comparison.
    for (const char* keyword : {"sum", "", "SUM ", "Round"}) {
        try {
            CreateOperator(keyword);
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the next name.
            ADD_FAILURE() << keyword;
        } catch (const std::runtime_error& e) {
            // The message repeats the name exactly as given, trailing space included.
            EXPECT_EQ(std::string(e.what()), std::string("ResultFunctorbase - unknown operation: ") + keyword);
        }
    }
}

// The counts as the operator table of the configuration page gives them:
// an operator given fewer arguments than it binds, or more than it reads,
// is named with its counts.
TEST(OperatorFactory, ArgumentCountsAreNamedWhenTheArgsGiveOthers) {
    // An empty `slip` means the count is accepted. `firstIsVar` changes the answer only for
    // LISTSUM; for the other operators it is ignored, as the IN rows with true show.
    const struct {
        const char* keyword;
        int count;
        bool firstIsVar;
        const char* slip;
    } cases[] = {
        {"/", 1, false, "the operator / takes 2 arguments, and its Args give 1"},
        {"/", 3, false, "the operator / takes 2 arguments, and its Args give 3"},
        {"/", 2, false, ""},
        {"ROUND", 1, false, "the operator ROUND takes 2 arguments, and its Args give 1"},
        {"IIF", 2, false, "the operator IIF takes 3 arguments, and its Args give 2"},
        {"IIFEQUAL", 3, false, "the operator IIFEQUAL takes 4 arguments, and its Args give 3"},
        {"GETDATE", 1, false, "the operator GETDATE takes 2 arguments, and its Args give 1"},
        {"MAXIMUM", 1, false, "the operator MAXIMUM takes 2 arguments, and its Args give 1"},
        {"CONVERTIF", 2, false, "the operator CONVERTIF takes 3 arguments, and its Args give 2"},
        {"SUM", 0, false, "the operator SUM takes 1 argument, and its Args give 0"},
        {"AMORTSET", 5, false, "the operator AMORTSET takes 6 arguments, and its Args give 5"},
        // IN of the tested value alone, no candidate, is 0 whatever the loans.
        {"IN", 0, false, "the operator IN takes 2 arguments or more, and its Args give 0"},
        {"IN", 1, true, "the operator IN takes 2 arguments or more, and its Args give 1"},
        {"IN", 2, true, ""},
        {"IN", 9, true, ""},
        {"GETASSUMPTION", 4, false, "the operator GETASSUMPTION takes 1 to 3 arguments, and its Args give 4"},
        {"GETASSUMPTION", 3, false, ""},
        {"TOP", 1, false, "the operator TOP takes 2 to 4 arguments, and its Args give 1"},
        {"SUMSPECTRUMITEMS", 4, false, "the operator SUMSPECTRUMITEMS takes 2 or 3 arguments, and its Args give 4"},
        // Every cell of SCALARTOMATRIX1D of no argument would be empty.
        {"SCALARTOMATRIX1D", 0, false, "the operator SCALARTOMATRIX1D takes 1 argument or more, and its Args give 0"},
        {"SCALARTOMATRIX1D", 1, false, ""},
        {"SCALARTOMATRIX1D", 40, false, ""},
        {"LISTSUM", 2, true, ""},
        {"LISTSUM", 3, false, ""},
        {"LISTSUM", 2, false,
         "the operator LISTSUM takes 2 arguments when the first is a Var and 3 otherwise, and its Args give 2, the "
         "first not a Var"},
        {"LISTSUM", 3, true,
         "the operator LISTSUM takes 2 arguments when the first is a Var and 3 otherwise, and its Args give 3, the "
         "first a Var"},
        {"LISTSUM", 0, false,
         "the operator LISTSUM takes 2 arguments when the first is a Var and 3 otherwise, and its Args give 0"},
    };
    // The count is printed with the keyword because several keywords occur in more than one row.
    for (const auto& c : cases)
        EXPECT_EQ(ArgumentCountSlip(c.keyword, c.count, c.firstIsVar), c.slip) << c.keyword << " " << c.count;
}

// Every operator binds its operands within the counts it takes: the least
// count reaches the arity at which a fixed operator binds.
TEST(OperatorFactory, EveryOperatorBindsWithinItsCounts) {
    for (const auto keyword : OperatorKeywords()) {
        const ArgumentCounts counts = ArgumentCountsOf(keyword);
        const int arity = CreateOperator(keyword)->Arity();
        EXPECT_TRUE(counts.most == kAnyNumber || counts.least <= counts.most) << keyword;
        // An arity of 0 sets no number to compare with, and an operator judged by its first
        // argument has no single least count, so both are left out.
        if (arity > 0 && !counts.byFirstArgument) {
            // If the least count were below the arity, a definition could pass the count check and
            // its node would still never bind. IN meets the rule with 2 against 1.
            EXPECT_GE(counts.least, arity) << keyword;
        }
    }
    // The count lookup has to refuse a wrongly cased name just as creation does.
    EXPECT_THROW(ArgumentCountsOf("sum"), std::runtime_error);
}

}  // namespace
