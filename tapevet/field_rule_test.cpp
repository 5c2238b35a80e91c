// Checking one cell: format errors, the single-field rules and the list check.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tapevet/field_rule.h"
#include "tapevet/testing/test_configuration.h"
#include "tapevet/tape_values.h"

namespace {

struct Outcome {
    FindingKind kind;
    Severity severity;
    int bytes;
};

// Runs one cell through Validate with the starting kind and severity it requires. The shared row
// stays empty, which is enough here because no test in this file adds a rule that compares with
// other fields.
Outcome Check(FieldRule& rule, const std::string& cell) {
    static const RowValues row;
    FindingKind kind = finding::Start;
    Severity severity = Severity::None;
    const int bytes = rule.Validate(cell, kind, severity, row);
    // Validate leaves finding::Empty in `kind` when an empty cell passes. Mapping each pass to
    // finding::Start gives all passing cells the same kind.
    return {severity == Severity::None ? finding::Start : kind, severity, bytes};
}

// Each call makes a new field, so invalid items and the values seen by unique rules don't carry
// over from one rule to the next. Only a list field needs `list`.
FieldRule MakeRule(EDatatype type, std::shared_ptr<ItemList> list = nullptr) {
    return FieldRule(std::make_shared<FieldDef>("F", "Field", type, std::move(list)));
}

// Two items, of which only Y has an alias, so the tests can tell names, aliases and unknown texts
// apart.
std::shared_ptr<ItemList> YesNoList() {
    using tapevet_test::Item;
    return tapevet_test::TestList("lstYN", {Item("Y", "1", {"Yes"}), Item("N", "2")});
}

constexpr auto E = Severity::Error;
constexpr auto W = Severity::Warning;
constexpr auto N = Severity::None;

TEST(TapevetFieldRule, FormatErrorsAreErrorsAndStopTheRules) {
    struct Case {
        EDatatype type;
        std::string cell;
        Outcome expected;
    };
    // The rows pair near misses with accepted spellings: "5.0" is no integer though "5." is a
    // decimal, and February 29 exists in 2020 but not in 2019.
    const Case cases[] = {
        {EDatatype::Integer, "5.0", {finding::Format, E, 4}},
        {EDatatype::Integer, "", {finding::Start, N, 4}},
        {EDatatype::Decimal, "1,5", {finding::Format, E, 8}},
        {EDatatype::Decimal, "5.", {finding::Start, N, 8}},
        {EDatatype::Date, "2019-02-29", {finding::Format, E, 16}},
        {EDatatype::Date, "2020-02-29", {finding::Start, N, 16}},
        {EDatatype::Boolean, "yes", {finding::Format, E, 1}},
        {EDatatype::Boolean, "S", {finding::Start, N, 1}},
        {EDatatype::Text, "héllo", {finding::Start, N, 6}},  // bytes, not characters
        {EDatatype::Text, "", {finding::Start, N, 0}},
    };
    for (const auto& c : cases) {
        auto rule = MakeRule(c.type);
        rule.AddMandatory(W);  // a format error is an error whatever the rules' severity
        const Outcome o = Check(rule, c.cell);
        // The mandatory rule turns an empty cell into a warning, so for those rows only the byte
        // count of the table is used. Booleans are left out because AddMandatory adds nothing to
        // them.
        const Outcome expected = c.cell.empty() && c.type != EDatatype::Boolean
                                     ? Outcome{finding::Mandatory, W, c.expected.bytes}
                                     : c.expected;
        EXPECT_EQ(o.kind, expected.kind) << c.cell;
        EXPECT_EQ(o.severity, expected.severity) << c.cell;
        EXPECT_EQ(o.bytes, expected.bytes) << c.cell;
    }
}

// A cell of 0.1 is rounded to single precision, about 0.1000000015, and so lies above the double
// bound 0.1: it fails an inclusive maximum and passes an exclusive minimum. With 0.5, which has no
// rounding error, only the inclusive bounds accept the equal value.
TEST(TapevetFieldRule, DecimalBoundsCompareSinglePrecisionCellsWithDoubleBounds) {
    struct Case {
        bool isMinimum, isInclusive;
        double bound;
        std::string cell;
        bool passes;
    };
    const Case cases[] = {
        {false, true, 0.1, "0.1", false},  // 0.1f is just above 0.1
        {true, false, 0.1, "0.1", true},
        {false, true, 0.5, "0.5", true},   // exact in both precisions
        {false, false, 0.5, "0.5", false},
        {true, true, 0.5, "0.5", true},
        {true, false, 0.5, "0.5", false},
        {true, true, 0.5, "", true},       // empty cells pass bounds
    };
    for (const auto& c : cases) {
        auto rule = MakeRule(EDatatype::Decimal);
        rule.AddBound(E, c.isMinimum, c.isInclusive, c.bound);
        const Outcome o = Check(rule, c.cell);
        EXPECT_EQ(o.severity == N, c.passes) << c.cell << " min=" << c.isMinimum << " incl=" << c.isInclusive;
        if (!c.passes) {
            // The kind tells only the side of the bound; inclusive and exclusive rules report the
            // same one.
            EXPECT_EQ(o.kind, c.isMinimum ? finding::Minimum : finding::Maximum);
        }
    }
}

TEST(TapevetFieldRule, IntegerAndDateBoundsAreCutToWholeNumbers) {
    auto integer = MakeRule(EDatatype::Integer);
    integer.AddBound(W, true, true, 2.7);  // bound 2
    EXPECT_EQ(Check(integer, "2").severity, N);
    EXPECT_EQ(Check(integer, "1").kind, finding::Minimum);
    EXPECT_EQ(Check(integer, "1").severity, W);

    auto date = MakeRule(EDatatype::Date);
    // The day number passes through a double and is cut back to the same whole number. As the
    // maximum is exclusive, January 30 passes and the 31st itself fails, here also written without
    // a leading zero in the month.
    date.AddBound(E, false, false, JulianDayNumber(2020, 1, 31));
    EXPECT_EQ(Check(date, "2020-01-30").severity, N);
    EXPECT_EQ(Check(date, "2020-1-31").kind, finding::Maximum);
}

TEST(TapevetFieldRule, UniqueComparesTypedValuesOverTheRun) {
    struct Case {
        EDatatype type;
        std::vector<std::string> cells;
        std::vector<bool> passes;
    };
    // Repeats are found by value, not spelling: "007" repeats 7, "1.0" repeats 1, and 2020-01-05
    // repeats 2020-1-5. Text is compared exactly, so "A" is new after "a". The two empty integer
    // cells both pass, as they never enter the set.
    const Case cases[] = {
        {EDatatype::Integer, {"7", "007", "", "", "8"}, {true, false, true, true, true}},
        {EDatatype::Decimal, {"1", "1.0", "1.5"}, {true, false, true}},
        {EDatatype::Date, {"2020-1-5", "2020-01-05", "2020-01-06"}, {true, false, true}},
        {EDatatype::Text, {"a", "A", "a"}, {true, true, false}},
    };
    for (const auto& c : cases) {
        // One rule has to serve all cells of a case, since it remembers the values seen; a new
        // rule per cell would find no repeats.
        auto rule = MakeRule(c.type);
        rule.AddUnique(E);
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const Outcome o = Check(rule, c.cells[i]);
            EXPECT_EQ(o.severity == N, c.passes[i]) << c.cells[i];
            if (!c.passes[i]) {
                EXPECT_EQ(o.kind, finding::Unique);
            }
        }
    }
}

TEST(TapevetFieldRule, RulesRunInOrderAndTheFirstFailureStands) {
    auto rule = MakeRule(EDatatype::Text);
    // Unique comes first on purpose: the second "x" stops there with a warning, while the empty
    // cell passes it and goes on to the mandatory rule's error.
    rule.AddUnique(W);
    rule.AddMandatory(E);
    EXPECT_EQ(Check(rule, "x").severity, N);
    const Outcome repeated = Check(rule, "x");
    EXPECT_EQ(repeated.kind, finding::Unique);
    EXPECT_EQ(repeated.severity, W);
    const Outcome empty = Check(rule, "");
    EXPECT_EQ(empty.kind, finding::Mandatory);
    EXPECT_EQ(empty.severity, E);
}

TEST(TapevetFieldRule, ListCellsMustBeNamesOrAliases) {
    auto field = std::make_shared<FieldDef>("L", "List", EDatatype::List, YesNoList());
    FieldRule rule(field);
    rule.AddIsIn({"Y"}, W);
    EXPECT_EQ(Check(rule, "Y").severity, N);
    EXPECT_EQ(Check(rule, "").severity, N);
    const Outcome notIn = Check(rule, "N");  // a list item, but not among IsIn's items
    EXPECT_EQ(notIn.kind, finding::IsIn);
    EXPECT_EQ(notIn.severity, W);
    // An alias is its item's, in a cell and in IsIn alike.
    EXPECT_EQ(Check(rule, "Yes").severity, N);
    FieldRule byAlias(field);
    byAlias.AddIsIn({"Yes"}, W);
    EXPECT_EQ(Check(byAlias, "Y").severity, N);
    EXPECT_EQ(Check(byAlias, "Yes").severity, N);
    EXPECT_EQ(Check(byAlias, "N").kind, finding::IsIn);

    // Without rules, only the list lookup decides. It is case-sensitive, so "y" is a format error
    // although Y is an item.
    FieldRule plain(field);
    EXPECT_EQ(Check(plain, "Yes").severity, N);  // alias
    for (const char* cell : {"y", "maybe", "maybe"}) {
        const Outcome o = Check(plain, cell);
        EXPECT_EQ(o.kind, finding::Format) << cell;
        EXPECT_EQ(o.severity, E) << cell;
        EXPECT_EQ(o.bytes, 4);
    }
    // Three bad cells leave two entries, "y" and "maybe", because a repeated text is kept once.
    // The rules above share this field but add nothing to it, as their cells were all known to the
    // list or empty.
    EXPECT_EQ(field->InvalidItems().size(), 2u);
    EXPECT_EQ(field->InvalidItems().count("maybe"), 1u);
    EXPECT_EQ(field->GetLastListItemName(), "N");
}

// The results of the Add calls are ignored; the rule count of 0 shows that a rule without meaning
// for the data type leaves the field unchanged.
TEST(TapevetFieldRule, UnsupportedRulesAddNothing) {
    auto boolean = MakeRule(EDatatype::Boolean);
    boolean.AddMandatory(E);
    boolean.AddUnique(E);
    boolean.AddBound(E, true, true, 1);
    EXPECT_EQ(boolean.RuleCount(), 0u);
    auto text = MakeRule(EDatatype::Text);
    text.AddIsIn({"a"}, E);
    text.AddBound(E, true, true, 1);
    EXPECT_EQ(text.RuleCount(), 0u);
    auto list = MakeRule(EDatatype::List, YesNoList());
    list.AddUnique(E);
    list.AddBound(E, true, true, 1);
    EXPECT_EQ(list.RuleCount(), 0u);
}

}  // namespace
