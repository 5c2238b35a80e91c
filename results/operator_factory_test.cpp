#include "results/operator_factory.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(OperatorFactory, KnowsTheFortyFiveKeywordsInTestOrder) {
    const auto& keywords = OperatorKeywords();
    ASSERT_EQ(keywords.size(), 45u);
    EXPECT_EQ(keywords.front(), "SUM");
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
    for (const char* keyword : {"sum", "", "SUM ", "Round"}) {
        try {
            CreateOperator(keyword);
            ADD_FAILURE() << keyword;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("ResultFunctorbase - unknown operation: ") + keyword);
        }
    }
}

}  // namespace
