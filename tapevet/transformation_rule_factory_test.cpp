/*
 * Pins what the named rules do to sample values and how they are put together. One table gives
 * each sample its expected result and the chain position that must produce it, and one test runs
 * the table through rules made by the factory. The other tests compare the chains with the
 * catalogue's names in order, check that a wrong key is refused and show what a number too large
 * for 32 bits does. A further rule needs an entry in the table of chains too, because the full
 * list of keys is compared.
 */
#include "tapevet/transformation_rule_factory.h"

#include "tapevet/tapevet_exceptions.h"

#include "tapevet/testing/transformation_test_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One sample: a rule key, a value and what must come of it. The samples are written in braces
// without field names, so the order of the fields here is the order of the columns in kCases.
struct Case {
    const char* rule;
    // Chooses between a field with a list and one without. The list rules depend on it: RuleListND
    // keeps "A" on the list field and gives "ND" on the plain one.
    bool listField;
    const char* value;
    // Can equal the value although a sub-rule applied: RuleNDNumberToND turns "ND" into "ND" and
    // counts it at position 1.
    const char* expected;
    // 0 covers two ways of leaving a value alone: a sub-rule broke off the chain, as for
    // "2010-05-31" in the date rules, or none took the value, as for "nd" in RuleNDToNull.
    int appliedAt;  // 1-based chain position of the sub-rule that changed the value; 0 for none
    // Whether the flag for removing the row must be set afterwards; among the samples only those
    // of RuleRemoveLoanIfLessEqualZero set it.
    bool removed = false;
};

// Every example of the named rules and of the catalogue's definitions as they
// occur in the chains. The value goes through a fresh rule; afterwards only
// the sub-rule that applied has a count, with the value as its first example.
const std::vector<Case> kCases = {
    // Dates: already year-month-day, no calendar check, the breaking sub-rule counts nothing.
    {"RuleDateDefaultNull", false, "2010-05-31", "2010-05-31", 0},
    {"RuleDateDefaultNull", false, "2010-13-45", "2010-13-45", 0},
    {"RuleDateDefaultNull", false, "", "", 0},
    {"RuleDateDefaultNull", false, "2010/12/31", "", 7},
    // Day-month-year separated by "/", "-" or ".", optional trailing text.
    {"RuleDateDefaultNull", false, "31/12/2010", "2010-12-31", 2},
    {"RuleDateDefaultNull", false, "1/2/2010", "2010-2-1", 2},
    {"RuleDateDefaultNull", false, "12/31/2010", "2010-31-12", 2},
    {"RuleDateDefaultNull", false, "01.02.2010 extra", "2010-02-01", 2},
    {"RuleDateDefaultNull", false, "15-03.2020", "2020-03-15", 2},
    {"RuleDateDefaultNull", false, "01/02/2010x", "", 7},
    // Any other separator is no date; neither are compact values of six or
    // more digits, which no sub-rule before the last takes.
    {"RuleDateDefaultNull", false, "15x03x2020", "", 7},
    {"RuleDateDefaultNull", false, "15 03 2020", "", 7},
    {"RuleDateDefaultNull", false, "15x3x20", "", 7},
    {"RuleDateDefaultNull", false, "01022010", "", 7},
    {"RuleDateDefaultNull", false, "150320", "", 7},
    {"RuleDateDefaultNull", false, "20200315", "", 7},
    {"RuleDateDefaultNull", false, "20050725", "", 7},
    {"RuleDateDefaultNull", false, "123456", "", 7},
    {"RuleDateDefaultNull", false, "1234567", "", 7},
    // Day counts after 30 December 1899.
    {"RuleDateDefaultNull", false, "0", "1899-12-31", 3},
    {"RuleDateDefaultNull", false, "1", "1899-12-31", 3},
    {"RuleDateDefaultNull", false, "2", "1900-01-01", 3},
    {"RuleDateDefaultNull", false, "61", "1900-03-01", 3},
    {"RuleDateDefaultNull", false, "36526", "2000-01-01", 3},
    {"RuleDateDefaultNull", false, "99999", "2173-10-13", 3},
    {"RuleDateDefaultNull", false, "2010", "1905-07-02", 3},
    {"RuleDateDefaultNull", false, "123456789", "", 7},
    // Quarters.
    {"RuleDateDefaultNull", false, "Q3-2010", "2010-09-30", 4},
    {"RuleDateDefaultNull", false, "Q2-2015", "2015-06-30", 4},
    {"RuleDateDefaultNull", false, "Q4-1999", "1999-12-31", 4},
    {"RuleDateDefaultNull", false, "2010-Q1", "2010-03-31", 5},
    {"RuleDateDefaultNull", false, "1999-Q4", "1999-12-31", 5},
    {"RuleDateDefaultNull", false, "Q5-2010", "", 7},
    {"RuleDateDefaultNull", false, "Q3-3010", "", 7},
    // Two-digit years: 1970 to 2069.
    {"RuleDateDefaultNull", false, "31/12/99", "1999-12-31", 6},
    {"RuleDateDefaultNull", false, "1-1-70", "1970-1-1", 6},
    {"RuleDateDefaultNull", false, "1/1/05", "2005-1-1", 6},
    {"RuleDateDefaultNull", false, "5.6.69", "2069-6-5", 6},
    {"RuleDateDefault2100", false, "", "2100-01-01", 7},
    {"RuleDateDefault2100", false, "ND", "2100-01-01", 7},
    {"RuleDateDefault2100", false, "2010-05-31", "2010-05-31", 0},
    {"RuleDateDefault2100", false, "Q1-2020", "2020-03-31", 4},
    {"RuleDateDefault2100", false, "36526", "2000-01-01", 3},
    {"RuleDateDefault2100", false, "20200315", "2100-01-01", 7},
    {"RuleDateDefault2100", false, "15x03x2020", "2100-01-01", 7},
    // Years.
    {"RuleYearDefault2100", false, "31/12/2010", "2010", 1},
    {"RuleYearDefault2100", false, "01/01/69", "2069", 2},
    {"RuleYearDefault2100", false, "01/01/70", "1970", 2},
    {"RuleYearDefault2100", false, "01/02/2010 x", "2010", 3},
    {"RuleYearDefault2100", false, "01/02/2010x", "2100", 6},
    {"RuleYearDefault2100", false, "15.03.2020", "2020", 1},
    {"RuleYearDefault2100", false, "15x03x2020", "2100", 6},
    {"RuleYearDefault2100", false, "15x03x20", "2100", 6},
    {"RuleYearDefault2100", false, "15x03x2020 x", "2100", 6},
    {"RuleYearDefault2100", false, "150320", "150320", 0},
    {"RuleYearDefault2100", false, "20200315", "20200315", 0},
    {"RuleYearDefault2100", false, "2010", "2010", 0},
    {"RuleYearDefault2100", false, "40000", "40000", 0},
    {"RuleYearDefault2100", false, "2010-05-31", "2100", 6},
    {"RuleYearDefault2100", false, "ND", "2100", 6},
    {"RuleYearDefault2100", false, "", "2100", 6},
    // Decimals and unsigned integers.
    {"RuleDecimalNull", false, "12.5", "12.5", 0},
    {"RuleDecimalNull", false, "-3", "-3", 0},
    {"RuleDecimalNull", false, "5.", "5.", 0},
    {"RuleDecimalNull", false, "1,5", "", 2},
    {"RuleDecimalNull", false, ".5", "", 2},
    {"RuleDecimalNull", false, "+3", "", 2},
    {"RuleDecimalNull", false, "", "", 0},
    {"RuleUnsignedIntegerNull", false, "12", "12", 0},
    {"RuleUnsignedIntegerNull", false, "-3", "", 2},
    {"RuleUnsignedIntegerNull", false, "1.0", "", 2},
    {"RuleUnsignedIntegerNull", false, "", "", 0},
    // One to five, else ND.
    {"RuleI15ND", false, "3", "3", 0},
    {"RuleI15ND", false, "03", "03", 0},
    {"RuleI15ND", false, "0", "ND", 1},
    {"RuleI15ND", false, "6", "ND", 1},
    {"RuleI15ND", false, "7", "ND", 1},
    {"RuleI15ND", false, "1.0", "ND", 2},
    {"RuleI15ND", false, "", "ND", 2},
    // Lists.
    {"RuleListND", true, "A", "A", 0},
    {"RuleListND", true, "BB", "BB", 0},
    {"RuleListND", true, "Z", "ND", 1},
    {"RuleListND", true, "a", "ND", 1},
    {"RuleListND", true, "", "ND", 1},
    {"RuleListND", false, "A", "ND", 1},
    {"RuleListLastElement", true, "B", "B", 0},
    {"RuleListLastElement", true, "BB", "BB", 0},
    {"RuleListLastElement", true, "", "", 0},
    {"RuleListLastElement", true, "Z", "C", 1},
    {"RuleListLastElement", false, "Z", "", 1},
    // ND forms.
    {"RuleNDToNull", false, "ND", "", 1},
    {"RuleNDToNull", false, "ND1", "ND1", 0},
    {"RuleNDToNull", false, "nd", "nd", 0},
    {"RuleNDNumberToNull", false, "ND", "", 1},
    {"RuleNDNumberToNull", false, "ND1", "", 1},
    {"RuleNDNumberToNull", false, "NDX", "", 1},
    {"RuleNDNumberToNull", false, "nd", "nd", 0},
    {"RuleNDNumberToNull", false, "XND", "XND", 0},
    {"RuleNDNumberToND", false, "ND", "ND", 1},
    {"RuleNDNumberToND", false, "ND1", "ND", 1},
    {"RuleNDNumberToND", false, "XND", "XND", 0},
    {"RuleNDNumberTo0", false, "ND5", "0", 1},
    {"RuleNDNumberTo0", false, "NDX", "0", 1},
    {"RuleNDNumberTo0", false, "nd", "nd", 0},
    // Text and zeros.
    {"RuleTextToNull", false, "abc", "", 1},
    {"RuleTextToNull", false, "", "", 0},
    {"RuleZeroToNull", false, "0", "", 1},
    {"RuleZeroToNull", false, "00", "", 1},
    {"RuleZeroToNull", false, "0.", "", 1},
    {"RuleZeroToNull", false, "0.00", "", 1},
    {"RuleZeroToNull", false, "00.0", "", 1},
    {"RuleZeroToNull", false, "100", "100", 0},
    {"RuleZeroToNull", false, "-0", "-0", 0},
    {"RuleZeroToNull", false, ".0", ".0", 0},
    {"RuleZeroToNull", false, "0.5", "0.5", 0},
    // Loan removal.
    {"RuleRemoveLoanIfLessEqualZero", false, "-5", "", 1, true},
    {"RuleRemoveLoanIfLessEqualZero", false, "-", "", 1, true},
    {"RuleRemoveLoanIfLessEqualZero", false, "-0.0", "", 1, true},
    {"RuleRemoveLoanIfLessEqualZero", false, "-0.", "", 1, true},
    {"RuleRemoveLoanIfLessEqualZero", false, "0", "", 1, true},
    {"RuleRemoveLoanIfLessEqualZero", false, "00", "", 1, true},
    {"RuleRemoveLoanIfLessEqualZero", false, "000", "", 1, true},
    {"RuleRemoveLoanIfLessEqualZero", false, "0.0", "", 1, true},
    {"RuleRemoveLoanIfLessEqualZero", false, "0.00", "", 1, true},
    {"RuleRemoveLoanIfLessEqualZero", false, "ND", "", 1, true},
    {"RuleRemoveLoanIfLessEqualZero", false, "ND5", "", 1, true},
    {"RuleRemoveLoanIfLessEqualZero", false, "-5.5", "-5.5", 0},
    {"RuleRemoveLoanIfLessEqualZero", false, "0.5", "0.5", 0},
    {"RuleRemoveLoanIfLessEqualZero", false, "00.0", "00.0", 0},
    {"RuleRemoveLoanIfLessEqualZero", false, "5", "5", 0},
    {"RuleRemoveLoanIfLessEqualZero", false, "", "", 0},
};

// Checks more than the result, since the wrong sub-rule could give the right text. For "Q2-2015"
// in RuleDateDefaultNull the result must be 2015-06-30 and position 4 must have a count of 1. The
// other six must still be at 0: the three before it passed the value on, and the three after it
// were not reached.
TEST(NamedTransformationRules, EveryExampleGivesItsValueThroughItsSubRule) {
    const TestListField listField;
    const NoListField plainField;
    for (const Case& c : kCases) {
        // Adds rule, value and kind of field to each failure message in this pass of the loop; the
        // messages alone would not tell which sample failed.
        SCOPED_TRACE(std::string(c.rule) + " on [" + c.value + "]" + (c.listField ? " (list field)" : ""));
        // A rule keeps its counts from call to call, so a shared one would carry those of earlier
        // samples into the checks below.
        TransformationRule rule = TransformationRuleFactory::Make(c.rule, "F1");
        // New for each sample, as Apply sets the flag but does not clear it.
        std::atomic<bool> removed{false};
        // The two fields are of different classes; the casts to their common base give both arms
        // of the conditional one type and let the reference bind to the object itself, without a
        // copy.
        const TransformationField& field = c.listField ? static_cast<const TransformationField&>(listField)
                                                       : static_cast<const TransformationField&>(plainField);
        // Row 17 must come back below in the row numbers of the entry, which shows that the row
        // given is stored and not a position or a count.
        EXPECT_EQ(rule.Apply(17, c.value, field, removed), c.expected);
        EXPECT_EQ(removed.load(), c.removed);
        const auto& chain = rule.GetSubRules();
        for (std::size_t p = 0; p < chain.size(); ++p) {
            // Positions start at 1, so an appliedAt of 0 matches no entry and the whole chain must
            // then show counts of 0.
            const bool applied = static_cast<int>(p + 1) == c.appliedAt;
            EXPECT_EQ(chain[p].GetAppliedCount(), applied ? 1 : 0) << "position " << p + 1;
            if (!applied) continue;
            // The braces make a vector holding the one number 17; parentheses would make one of 17
            // zeros.
            EXPECT_EQ(chain[p].GetRowNumbers(), std::vector<int32_t>{17});
            EXPECT_EQ(chain[p].GetSourceExample(), c.value);
            // The target example must be the very text that Apply returned.
            EXPECT_EQ(chain[p].GetTargetExample(), c.expected);
        }
    }
}

// Holds the whole registry a second time, so a change to a chain, a key, the order of the keys or
// the name of a make function must be made here too. Sub-rules are compared by name only, and both
// quarter forms are called rule_date_quarter. It is the samples that tell them apart: "Q3-2010"
// must apply at position 4 and "2010-Q1" at 5.
TEST(NamedTransformationRules, ChainsAreBuiltFromTheCatalogueInOrder) {
    struct Chain {
        const char* key;
        const char* makeName;
        std::vector<std::string> subRules;
    };
    const std::vector<Chain> chains = {
        {"RuleDateDefaultNull", "makeRuleDateDefaultNull",
         {"rule_date_break", "rule_date_SEP_DDMMYYYY_TEXT", "rule_date_LEQ_5_DIGIT", "rule_date_quarter",
          "rule_date_quarter", "rule_date_SEP_DDMMYY", "rule_date_ELSE_NULL"}},
        {"RuleDateDefault2100", "makeRuleDateDefault2100",
         {"rule_date_break", "rule_date_SEP_DDMMYYYY_TEXT", "rule_date_LEQ_5_DIGIT", "rule_date_quarter",
          "rule_date_quarter", "rule_date_SEP_DDMMYY", "rule_date_ANY_2100"}},
        {"RuleDecimalNull", "makeRuleDecimalNull", {"rule_decimal_break", "rule_ELSE_to_NULL"}},
        {"RuleGenerateAutoNumber", "makeRuleGenerateAutoNumber", {"rule_generate_auto_number"}},
        {"RuleI15ND", "makeRuleI15ND", {"rule_Int_15_ND", "rule_ELSE_to_NULL"}},
        {"RuleListND", "makeRuleListND", {"rule_list_unfind_to_ND"}},
        {"RuleListLastElement", "makeRuleListLastElem", {"rule_list_unfind_to_LastOne"}},
        {"RuleNDToNull", "makeRuleNDToNull", {"rule_ND_to_NULL"}},
        {"RuleYearDefault2100", "makeRuleYearDefault2100",
         {"rule_year_SEP_DDMMYYYY", "rule_year_SEP_DDMMYY", "rule_year_SEP_DDMMYYYY_TEXT", "rule_year_break_4_DIGIT",
          "rule_year_LEQ_5_DIGIT", "rule_year_ANY_2100"}},
        {"RuleUnsignedIntegerNull", "makeRuleUnsignedIntegerNull", {"rule_unsigned_integer_break", "rule_ELSE_to_NULL"}},
        {"RuleNDNumberToNull", "makeNDNumberToNull", {"rule_NDNumber_to_NULL"}},
        {"RuleNDNumberToND", "makeNDNumberToND", {"rule_NDNumber_to_ND"}},
        {"RuleNDNumberTo0", "makeNDNumberTo0", {"rule_NDNumber_to_0"}},
        {"RuleTextToNull", "makeRuleTextNull", {"rule_ELSE_to_NULL"}},
        {"RuleZeroToNull", "makeZeroToNull", {"rule_Zero_to_NULL"}},
        {"RuleRemoveLoanIfLessEqualZero", "makeRuleRemoveLoanIfLessEqualZero", {"RuleRemoveLoanIfLessEqualZero"}},
    };
    std::vector<std::string> keys;
    for (const Chain& chain : chains) {
        keys.push_back(chain.key);
        const TransformationRule rule = TransformationRuleFactory::Make(chain.key, "LoanBal");
        // Build puts the class name before the name of the make function, which need not follow
        // the key: RuleListLastElement comes from makeRuleListLastElem.
        EXPECT_EQ(rule.GetName(), std::string("TransformationRuleFactory::") + chain.makeName);
        EXPECT_EQ(rule.GetFieldCode(), "LoanBal");
        std::vector<std::string> names;
        for (const SubRuleEntry& entry : rule.GetSubRules()) names.push_back(entry.GetName());
        // Compares complete lists, so a missing, extra or moved sub-rule fails, with the key in
        // the message.
        EXPECT_EQ(names, chain.subRules) << chain.key;
    }
    // Catches what the loop cannot see: a registered rule that is absent from the table, or the
    // same keys in another order.
    EXPECT_EQ(TransformationRuleFactory::Keys(), keys);
}

// Keys are compared character by character, with no trimming and no folding of case: a small first
// letter or a space at the end is enough for a refusal.
TEST(NamedTransformationRules, UnknownOrMiscasedNameIsATransformRuleError) {
    // The list holds C strings; the loop variable turns each into a std::string, which the
    // comparison and the joined message below need.
    for (const std::string name : {"ruleDateDefaultNull", "ruledatedefaultnull", "RuleDateDefaultNull ", ""}) {
        try {
            TransformationRuleFactory::Make(name, "F");
            // Reached only when Make returned a rule. FAIL records the failure and returns from
            // the test.
            FAIL() << "made " << name;
        } catch (const TransformRuleException& e) {
            // The refused name comes back unaltered, a space at its end included.
            EXPECT_EQ(e.Detail(), name);
            EXPECT_EQ(std::string(e.what()), "class TransformRuleException - With TransformationRule\n--> " + name);
        }
    }
    // The key is registered while the name of its make function is not, though both belong to the
    // same rule.
    EXPECT_TRUE(TransformationRuleFactory::IsRegistered("RuleZeroToNull"));
    EXPECT_FALSE(TransformationRuleFactory::IsRegistered("makeZeroToNull"));
}

// Shows where the conversion to a 32-bit int stops. 2147483647 is the largest int, converts, and
// is simply not one to five, so it gives ND. One more cannot be converted, and the exception
// reaches the caller because neither ApplyInPlace nor the entry's Apply catches it.
TEST(NamedTransformationRules, AnOneToFiveValueBeyond32BitsEndsTheRun) {
    TransformationRule rule = TransformationRuleFactory::Make("RuleI15ND", "F");
    std::atomic<bool> removed{false};
    const NoListField field;
    EXPECT_EQ(rule.Apply(1, "2147483647", field, removed), "ND");
    try {
        // The exception leaves RunBody before anything is counted, so the record of the sub-rules
        // stays as the first call left it.
        rule.Apply(2, "2147483648", field, removed);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        // The wording of a std::stoi error is up to the standard library, so this check holds the
        // program to one exact text.
        EXPECT_STREQ(e.what(), "stoi argument out of range");
    }
}

}  // namespace
