// Cross-field comparisons: emptiness conditions, order conditions and list items.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tapevet/field_rule.h"
#include "tapevet/testing/test_configuration.h"

namespace {

// The list behind the LIST cases. X can also be written as EX, so the item tests can tell a
// comparison of items from a comparison of texts.
std::shared_ptr<ItemList> ListXYQ() {
    using tapevet_test::Item;
    return tapevet_test::TestList("l", {Item("X", std::nullopt, {"EX"}), Item("Y"), Item("Q")});
}

// Checks field A (of `type`) with one comparison rule against a row A, B, C.
FindingKind Finding(EDatatype type, FindingKind ruleKind, const std::vector<std::string>& codes,
                    const std::vector<std::string>& cells, std::vector<std::string> items = {}, bool allowed = true) {
    FieldRule rule(std::make_shared<FieldDef>("A", "A", type, type == EDatatype::List ? ListXYQ() : nullptr));
    rule.AddComparison(Severity::Warning, codes, ruleKind, std::move(items), allowed);
    RowValues row;
    // Cells are filled by position, so these codes must stay in the order of the three cells. X
    // and Y are not defined here, and the unknown-code cases depend on that.
    row.Define({"A", "B", "C"});
    for (int i = 0; i < 3; ++i) row.At(i) = cells[static_cast<size_t>(i)];
    FindingKind kind = finding::Start;
    Severity severity = Severity::None;
    rule.Validate(cells[0], kind, severity, row);
    // The severity alone tells whether a finding was made: it stays None when the rule is
    // satisfied, and -1 then stands for no finding.
    if (severity == Severity::None) return -1;
    EXPECT_EQ(severity, Severity::Warning);
    return kind;
}

constexpr FindingKind kNone = -1;

TEST(TapevetComparison, EmptinessConditions) {
    struct Case {
        FindingKind kind;
        std::vector<std::string> cells;  // A, B, C
        FindingKind expected;
    };
    // B and C are both named by the rule, so one of them meeting the condition is enough. With A,
    // B and C empty, IfEmptyOneFieldIsSet reports; filling C alone satisfies it, and a filled A
    // leaves nothing to demand.
    const Case cases[] = {
        {finding::IfEmptyOneFieldIsSet, {"", "", ""}, finding::IfEmptyOneFieldIsSet},
        {finding::IfEmptyOneFieldIsSet, {"", "", "c"}, kNone},
        {finding::IfEmptyOneFieldIsSet, {"a", "", ""}, kNone},
        {finding::IfNoEmptyOneFieldIsSet, {"a", "", ""}, finding::IfNoEmptyOneFieldIsSet},
        {finding::IfNoEmptyOneFieldIsSet, {"", "", ""}, kNone},
        {finding::IfNoEmptyOneFieldIsSet, {"a", "b", ""}, kNone},
        {finding::IfNoEmptyOneFieldIsNoSet, {"a", "b", "c"}, finding::IfNoEmptyOneFieldIsNoSet},
        {finding::IfNoEmptyOneFieldIsNoSet, {"a", "", "c"}, kNone},
        {finding::IfNoEmptyOneFieldIsNoSet, {"", "b", "c"}, kNone},
        {finding::IfEmptyOneFieldIsNoSet, {"", "b", "c"}, kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Finding(EDatatype::Text, c.kind, {"B", "C"}, c.cells), c.expected)
            << c.kind << " " << c.cells[0] << "|" << c.cells[1] << "|" << c.cells[2];
}

TEST(TapevetComparison, OrderConditionsOnNumbersAndDates) {
    struct Case {
        EDatatype type;
        FindingKind kind;
        std::string a, b;
        FindingKind expected;
    };
    // A row is reported when the named relation holds, so 5 against 3 is a GreaterThan finding and
    // 5 against 5 is none. An empty or unreadable B cannot satisfy the rule, so a filled A is
    // reported; an empty A is not. The pair 2 and 2.5 shows that B keeps its fraction: cut to 2,
    // it would give no LessThan finding.
    const Case cases[] = {
        {EDatatype::Integer, finding::GreaterThan, "5", "3", finding::GreaterThan},
        {EDatatype::Integer, finding::GreaterThan, "5", "5", kNone},
        {EDatatype::Integer, finding::GreaterThan, "5", "7", kNone},
        {EDatatype::Integer, finding::GreaterThan, "5", "", finding::GreaterThan},
        {EDatatype::Integer, finding::GreaterThan, "5", "abc", finding::GreaterThan},
        {EDatatype::Integer, finding::GreaterThan, "", "3", kNone},
        {EDatatype::Integer, finding::GreaterEqualThan, "5", "5", finding::GreaterEqualThan},
        {EDatatype::Integer, finding::GreaterEqualThan, "5", "6", kNone},
        {EDatatype::Integer, finding::LessThan, "2", "2.5", finding::LessThan},
        {EDatatype::Integer, finding::LessThan, "2", "2", kNone},
        {EDatatype::Decimal, finding::LessEqualThan, "0.1", "0.1", finding::LessEqualThan},  // both single precision
        {EDatatype::Decimal, finding::LessEqualThan, "0.2", "0.1", kNone},
        {EDatatype::Date, finding::LessEqualThan, "2020-01-05", "2020-01-05", finding::LessEqualThan},
        {EDatatype::Date, finding::LessEqualThan, "2020-01-06", "2020-01-05", kNone},
        {EDatatype::Date, finding::LessEqualThan, "2020-01-06", "", finding::LessEqualThan},
        {EDatatype::Text, finding::GreaterThan, "9", "1", kNone},  // order rules never report on text
        {EDatatype::Boolean, finding::LessThan, "1", "0", kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Finding(c.type, c.kind, {"B"}, {c.a, c.b, ""}), c.expected) << c.a << " vs " << c.b;
}

TEST(TapevetComparison, UnknownCodesNeverSatisfy) {
    // A is filled, which would satisfy this rule if B were named. Neither X nor Y is in the row,
    // so no other field is left to satisfy it and the finding is made all the same.
    EXPECT_EQ(Finding(EDatatype::Text, finding::IfEmptyOneFieldIsSet, {"X", "Y"}, {"a", "b", "c"}),
              finding::IfEmptyOneFieldIsSet);
    EXPECT_EQ(Finding(EDatatype::Integer, finding::GreaterThan, {}, {"", "", ""}), finding::GreaterThan);
    // The unknown X is passed over and B decides: 5 is not greater than 9, so the rule is
    // satisfied.
    EXPECT_EQ(Finding(EDatatype::Integer, finding::GreaterThan, {"X", "B"}, {"5", "9", ""}), kNone);
}

TEST(TapevetComparison, ListItemsSelectTheCells) {
    const auto kind = finding::IfNoEmptyOneFieldIsSet;
    // B is empty in each of these rows, so a filled cell that the items select is reported, and
    // kNone for a filled cell means it was not selected.
    EXPECT_EQ(Finding(EDatatype::List, kind, {"B"}, {"X", "", ""}, {"X"}, true), kind);
    EXPECT_EQ(Finding(EDatatype::List, kind, {"B"}, {"Y", "", ""}, {"X"}, true), kNone);
    EXPECT_EQ(Finding(EDatatype::List, kind, {"B"}, {"Y", "", ""}, {"X"}, false), kind);
    EXPECT_EQ(Finding(EDatatype::List, kind, {"B"}, {"X", "", ""}, {"X"}, false), kNone);
    EXPECT_EQ(Finding(EDatatype::List, kind, {"B"}, {"", "", ""}, {"X"}, false), kNone);  // empty cell: condition holds
    EXPECT_EQ(Finding(EDatatype::List, kind, {"B"}, {"X", "", ""}, {"X", "Z"}, false), kind);  // differs from Z
    EXPECT_EQ(Finding(EDatatype::List, kind, {"B"}, {"Q", "", ""}, {""}, true), kind);  // an empty item selects all
    // An alias is its item's: as a cell, and as an item of the rule.
    EXPECT_EQ(Finding(EDatatype::List, kind, {"B"}, {"EX", "", ""}, {"X"}, true), kind);
    EXPECT_EQ(Finding(EDatatype::List, kind, {"B"}, {"X", "", ""}, {"EX"}, true), kind);
    // EX counts as X, which is excluded, so the cell is not selected. Compared as texts, EX would
    // differ from X and be reported.
    EXPECT_EQ(Finding(EDatatype::List, kind, {"B"}, {"EX", "", ""}, {"X"}, false), kNone);
    // Without items, and for an order, a list comparison adds no rule (its
    // reader refuses the element): nothing is checked.
    EXPECT_EQ(Finding(EDatatype::List, kind, {"B"}, {"X", "", ""}, {}, true), kNone);
    // A rule whose fields are all unknown would report, as the test above shows, so kNone here
    // proves that no rule was added.
    EXPECT_EQ(Finding(EDatatype::List, finding::GreaterThan, {"NotAField"}, {"X", "", ""}), kNone);
}

}  // namespace
