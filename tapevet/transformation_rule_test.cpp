/*
 * Sends single cell values through transformation rules built by the factory and checks the
 * returned text together with what each sub-rule records: applied count, row numbers and the first
 * source and target example. The search, match and body counters, the detail limit and the auto
 * number sequence belong to the whole process, so the tests compare differences, put the old limit
 * back or reset the sequence first. The catalogue and function tests go below the chain and apply
 * one sub-rule at a time, where the outcome state can be seen. The last test repeats the checks
 * with very long cells.
 */
#include "tapevet/transformation_rule.h"

#include "tapevet/tapevet_exceptions.h"
#include "tapevet/testing/transformation_test_fields.h"
#include "tapevet/transformation_catalogue.h"
#include "tapevet/transformation_rule_factory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const NoListField kRuleField;

// Drops the removal mark after the call, so a test that checks the mark calls rule.Apply itself.
// The rule is not const because its sub-rules record counts, rows and examples as they run.
std::string Apply(TransformationRule& rule, const std::string& value, int32_t row = 1) {
    std::atomic<bool> removed{false};
    return rule.Apply(row, value, kRuleField, removed);
}

// A snapshot of the process-wide totals. Other tests in the same run raise them too, so one
// snapshot means nothing by itself and the difference of two is what gets checked.
struct Counts {
    uint32_t search, match, body;
    static Counts Now() {
        return {TransformationCounters::searchTests.load(), TransformationCounters::matchSearches.load(),
                TransformationCounters::bodyCalls.load()};
    }
};

TEST(TransformationRule, ProcessCountersCountSearchTestsMatchSearchesAndBodyCalls) {
    struct Case {
        const char* rule;
        const char* value;
        uint32_t search, match, body;
    };
    const std::vector<Case> cases = {
        {"RuleNDToNull", "X", 1, 0, 0},                 // no sub-rule acts
        {"RuleDateDefaultNull", "2010-05-31", 1, 0, 0},  // breaking sub-rule: no body call
        {"RuleDateDefaultNull", "Q3-2010", 4, 1, 1},     // four search tests, then the quarter body
        {"RuleDateDefaultNull", "2010", 3, 0, 1},        // day count: a body without match pattern
        {"RuleTextToNull", "abc", 0, 0, 1},             // an empty search pattern is not counted
        {"RuleTextToNull", "", 0, 0, 1},                // the body runs and declines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " on " + c.value);
        TransformationRule rule = TransformationRuleFactory::Make(c.rule, "F");
        // Taken after Make, so that the two snapshots enclose nothing but the one Apply.
        const Counts before = Counts::Now();
        Apply(rule, c.value);
        const Counts after = Counts::Now();
        EXPECT_EQ(after.search - before.search, c.search);
        EXPECT_EQ(after.match - before.match, c.match);
        EXPECT_EQ(after.body - before.body, c.body);
    }
    const std::string text = TransformationCountersText();
    EXPECT_EQ(text.rfind("m,s,t: ", 0), 0u);
    // The totals stand in the order search tests, match searches, body calls. They are loaded
    // again here, so the texts agree only if no rule runs between the two readings.
    EXPECT_EQ(text, "m,s,t: " + std::to_string(TransformationCounters::searchTests.load()) + ", " +
                        std::to_string(TransformationCounters::matchSearches.load()) + ", " +
                        std::to_string(TransformationCounters::bodyCalls.load()));
}

TEST(TransformationRule, RowNumbersStopAtTheDetailLimitCountsDoNot) {
    // The limit is static and holds for all entries, so it is saved here and put back at the end
    // for the tests that follow.
    const int32_t saved = SubRuleEntry::GetDetailLimit();
    SubRuleEntry::SetDetailLimit(50000);
    TransformationRule rule = TransformationRuleFactory::Make("RuleNDNumberToNull", "F");
    for (int32_t row = 1; row <= 60000; ++row) Apply(rule, row == 1 ? "ND1" : "ND" + std::to_string(row), row);
    const SubRuleEntry& entry = rule.GetSubRules()[0];
    EXPECT_EQ(entry.GetAppliedCount(), 60000);
    // The list keeps the first 50000 rows and drops the later 10000, while the applied count above
    // goes on to 60000.
    ASSERT_EQ(entry.GetRowNumbers().size(), 50000u);
    EXPECT_EQ(entry.GetRowNumbers().front(), 1);
    EXPECT_EQ(entry.GetRowNumbers().back(), 50000);
    // Each row has a different text, which shows that the example is the first value replaced and
    // not the last, ND60000.
    EXPECT_EQ(entry.GetSourceExample(), "ND1");
    EXPECT_EQ(entry.GetTargetExample(), "");
    SubRuleEntry::SetDetailLimit(saved);
}

TEST(TransformationRule, SameRuleOnTwoFieldsCountsSeparately) {
    TransformationRule first = TransformationRuleFactory::Make("RuleZeroToNull", "A");
    TransformationRule second = TransformationRuleFactory::Make("RuleZeroToNull", "B");
    Apply(first, "0", 3);
    Apply(first, "00", 4);
    // Three spellings of zero are used: "0" and "00" count for the first rule, "0.0" for the
    // second. Each rule made by the factory has its own entries, so neither sees the other's rows
    // or examples.
    Apply(second, "0.0", 9);
    EXPECT_EQ(first.GetSubRules()[0].GetAppliedCount(), 2);
    EXPECT_EQ(first.GetSubRules()[0].GetRowNumbers(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(first.GetSubRules()[0].GetSourceExample(), "0");
    EXPECT_EQ(second.GetSubRules()[0].GetAppliedCount(), 1);
    EXPECT_EQ(second.GetSubRules()[0].GetSourceExample(), "0.0");
}

TEST(TransformationRule, AutoNumberSequenceIsSharedAcrossFields) {
    // Without the reset the numbers expected below would depend on which tests drew from the
    // sequence before.
    ResetAutoNumberSequence();
    TransformationRule a = TransformationRuleFactory::Make("RuleGenerateAutoNumber", "A");
    TransformationRule b = TransformationRuleFactory::Make("RuleGenerateAutoNumber", "B");
    EXPECT_EQ(Apply(a, "1", 1), "1");  // already the next number: kept, not counted
    EXPECT_EQ(Apply(b, "x", 1), "2");  // the sequence moved on anyway
    EXPECT_EQ(Apply(a, "", 2), "3");
    EXPECT_EQ(Apply(b, "4", 2), "4");
    // The same "4" was kept for b one call earlier, when 4 was the number drawn. This call draws
    // 5, so the value is replaced and counted.
    EXPECT_EQ(Apply(a, "4", 3), "5");
    EXPECT_EQ(a.GetSubRules()[0].GetAppliedCount(), 2);
    EXPECT_EQ(a.GetSubRules()[0].GetRowNumbers(), (std::vector<int32_t>{2, 3}));
    // The first value that a replaced was the empty one in row 2, so an empty source example here
    // is a real record. Row 1 was kept and left none.
    EXPECT_EQ(a.GetSubRules()[0].GetSourceExample(), "");
    EXPECT_EQ(a.GetSubRules()[0].GetTargetExample(), "3");
    EXPECT_EQ(b.GetSubRules()[0].GetAppliedCount(), 1);
}

// The caller owns the mark and Apply only ever sets it. Code that reuses one mark for several rows
// has to clear it between them.
TEST(TransformationRule, RemovalMarkIsSetOnlyWhenTheRemovingSubRuleApplies) {
    TransformationRule rule = TransformationRuleFactory::Make("RuleRemoveLoanIfLessEqualZero", "LoanBal");
    std::atomic<bool> removed{false};
    EXPECT_EQ(rule.Apply(1, "125000.50", kRuleField, removed), "125000.50");
    EXPECT_FALSE(removed.load());
    // "-0.0" counts as less than or equal to zero: the value is emptied and the mark is set in the
    // same call.
    EXPECT_EQ(rule.Apply(2, "-0.0", kRuleField, removed), "");
    EXPECT_TRUE(removed.load());
    // A later value that stays does not clear the mark: the row engine clears it per row.
    EXPECT_EQ(rule.Apply(2, "5", kRuleField, removed), "5");
    EXPECT_TRUE(removed.load());
    // No other definition removes a loan, whatever it does to the value.
    for (int n = 1; n <= kCatalogueSize; ++n)
        EXPECT_EQ(SubRuleEntry(CatalogueDefinition(n)).RemovesLoan(), n == 27) << n;
}

// With no sub-rule to act or to break, the value comes out as it went in.
TEST(TransformationRule, EmptyChainReturnsTheValue) {
    TransformationRule rule("none");
    EXPECT_EQ(Apply(rule, "anything"), "anything");
}

TEST(TransformationRule, ApplyInPlaceLeavesUnchangedValuesAlone) {
    TransformationRule rule = TransformationRuleFactory::Make("RuleNDToNull", "F");
    std::atomic<bool> removed{false};
    std::string value = "kept";
    rule.ApplyInPlace(1, value, kRuleField, removed);
    EXPECT_EQ(value, "kept");
    value = "ND";
    rule.ApplyInPlace(2, value, kRuleField, removed);
    EXPECT_EQ(value, "");
}

// The day-count-to-year definition never acts in its chain (every digits-only
// value breaks before it), so its body is tested on its own.
TEST(TransformationCatalogue, DayCountToYear) {
    // The years fit a count whose day 0 is 30 December 1899: day 1 is still in 1899, day 2 is 1
    // January 1900, and 36526 is 36524 days later, 1 January 2000.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0", "1899"}, {"1", "1899"}, {"2", "1900"}, {"36526", "2000"}, {"99999", "2173"}};
    for (const auto& [value, year] : cases) {
        SubRuleEntry entry(CatalogueDefinition(13));
        const TransformOutcome outcome = entry.Apply(1, value, kRuleField);
        EXPECT_EQ(outcome.state, BoolBreak::Applied) << value;
        EXPECT_EQ(outcome.text, year) << value;
    }
    SubRuleEntry entry(CatalogueDefinition(13));
    // Six digits are declined, while the five digits of 99999 above still give a year.
    EXPECT_EQ(entry.Apply(1, "123456", kRuleField).state, BoolBreak::NotApplied);
}

// Applied replaces the value and counts it, Break ends the chain with the value kept and
// uncounted, and NotApplied leaves the value to the next sub-rule.
TEST(TransformationCatalogue, OutcomesOfTheBodies) {
    // A value equal to the constant is replaced and counted all the same.
    SubRuleEntry constant(CatalogueDefinition(19));
    EXPECT_EQ(constant.Apply(1, "ND", kRuleField).state, BoolBreak::Applied);
    EXPECT_EQ(constant.GetAppliedCount(), 1);
    // One-to-five keeps its value by breaking the chain.
    SubRuleEntry oneToFive(CatalogueDefinition(24));
    EXPECT_EQ(oneToFive.Apply(1, "05", kRuleField).state, BoolBreak::Break);
    EXPECT_EQ(oneToFive.GetAppliedCount(), 0);
    // The empty value: unlisted-to-ND applies, last-item and else-to-null decline.
    EXPECT_EQ(SubRuleEntry(CatalogueDefinition(22)).Apply(1, "", kRuleField).text, "ND");
    EXPECT_EQ(SubRuleEntry(CatalogueDefinition(23)).Apply(1, "", kRuleField).state, BoolBreak::NotApplied);
    EXPECT_EQ(SubRuleEntry(CatalogueDefinition(25)).Apply(1, "", kRuleField).state, BoolBreak::NotApplied);
    EXPECT_EQ(SubRuleEntry(CatalogueDefinition(28)).Apply(1, "", kRuleField).text, "ND");
}

TEST(TransformationFunction, PatternThatDoesNotCompileIsATransformRuleError) {
    struct Case {
        const char* search;
        const char* match;
        const char* label;
        const char* detail;
    };
    // The second case has a search pattern that compiles, so its error can only come from the
    // match pattern.
    const std::vector<Case> cases = {{"^(\\d$", "", "SOURCE REGEX", "^(\\d$"},
                                     {"^\\d$", "([", "TRANSFORMATION REGEX", "(["}};
    // A match pattern without a body is rejected as well, so a working body is passed to make sure
    // that the pattern is what fails.
    const TransformationBody body = [](const RegexGroups&, const std::string&, const TransformationField&) {
        return TransformOutcome{BoolBreak::Applied, "x"};
    };
    for (const Case& c : cases) {
        // Capturing starts before the constructor runs because the message is written during
        // construction. Each capture must be fetched before the next one starts.
        testing::internal::CaptureStderr();
        try {
            TransformationFunctionSharedImpl bad("bad", c.search, c.match, "", "", body);
            FAIL() << "compiled " << c.detail;
        } catch (const TransformRuleException& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("class TransformRuleException - With TransformationRule\n--> ") + c.detail);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string where = "TransformationFunctionSharedImpl::TransformationFunctionSharedImpl: ";
        // A search with rfind from position 0 tests for a prefix. The first line must hold the
        // label directly followed by the pattern, and the second must open with the same function
        // name; the text after that is left unchecked.
        EXPECT_EQ(err.rfind(where + c.label + c.detail + "\n" + where, 0), 0u) << err;
    }
}

TEST(TransformationFunction, MatchPatternWithoutBodyIsRejected) {
    EXPECT_THROW(TransformationFunctionSharedImpl("no body", "", "^(\\d)$", "", "", TransformationBody()),
                 TransformRuleException);
    // A search pattern alone, without body, is a breaking sub-rule.
    TransformationFunctionSharedImpl breaking("stop", "^x$", "", "", "", TransformationBody());
    SubRuleEntry entry(breaking);
    EXPECT_EQ(entry.Apply(1, "x", kRuleField).state, BoolBreak::Break);
    // A value that the search pattern does not match is passed on, so this sub-rule stops the
    // chain for "x" alone.
    EXPECT_EQ(entry.Apply(1, "y", kRuleField).state, BoolBreak::NotApplied);
}

// The longest cell a tape line holds goes through every named rule with the
// results a short cell of the same shape would give.
TEST(TransformationRule, LongCellsGoThroughEveryNamedRule) {
    const std::size_t n = 31998;
    const std::string digits(n, '7');
    const std::string zeros(n, '0');
    // Each cell is exactly n characters long: the date and its blank take 11, "ND" takes 2, and
    // the decimal has 15999 ones, a point and 15998 twos.
    const std::string dateText = "01/02/2010 " + std::string(n - 11, 'x');
    const std::string ndText = "ND" + std::string(n - 2, '9');
    const std::string decimal = std::string(n / 2, '1') + "." + std::string(n - n / 2 - 1, '2');
    for (const std::string& key : TransformationRuleFactory::Keys()) {
        for (const std::string* cell : {&digits, &zeros, &dateText, &ndText, &decimal}) {
            TransformationRule rule = TransformationRuleFactory::Make(key, "F");
            std::atomic<bool> removed{false};
            try {
                // The result is not looked at here. The loop checks that every rule gets through
                // every cell, since an exception other than the one caught below would fail the
                // test.
                rule.Apply(1, *cell, kRuleField, removed);
            } catch (const std::out_of_range&) {
                // The one-to-five rule converts every digits-only value: a long one is out of range.
                EXPECT_EQ(key, "RuleI15ND");
                // The zeros are digits-only too, but they convert to 0, so the sevens are the one
                // cell that may throw.
                EXPECT_TRUE(cell == &digits);
            }
        }
    }
    struct Case {
        const char* rule;
        // A reference, to avoid copying the long cells. It must name one of the strings above,
        // which outlive the list.
        const std::string& value;
        std::string expected;
        bool removed;
    };
    // The date is read day first, so 01/02/2010 becomes 1 February, and the x characters after it
    // are ignored. Text starting with ND removes the loan just as zero does. The one-to-five rule
    // turns the zeros into ND because 0 lies outside its range.
    const std::vector<Case> cases = {
        {"RuleDateDefaultNull", dateText, "2010-02-01", false},
        {"RuleDateDefaultNull", digits, "", false},
        {"RuleYearDefault2100", dateText, "2010", false},
        {"RuleYearDefault2100", digits, digits, false},
        {"RuleDecimalNull", decimal, decimal, false},
        {"RuleUnsignedIntegerNull", decimal, "", false},
        {"RuleZeroToNull", zeros, "", false},
        {"RuleRemoveLoanIfLessEqualZero", zeros, "", true},
        {"RuleRemoveLoanIfLessEqualZero", ndText, "", true},
        {"RuleNDNumberTo0", ndText, "0", false},
        {"RuleI15ND", zeros, "ND", false},
    };
    for (const Case& c : cases) {
        TransformationRule rule = TransformationRuleFactory::Make(c.rule, "F");
        // A new mark for each case, because one left set by an earlier case would not be cleared
        // by Apply.
        std::atomic<bool> removed{false};
        EXPECT_EQ(rule.Apply(1, c.value, kRuleField, removed), c.expected) << c.rule;
        EXPECT_EQ(removed.load(), c.removed) << c.rule;
    }
}

}  // namespace
