/*
 * Builds transformation rules from chains of numbered catalogue definitions and finds them by key.
 * Each make function hands Build its own name, the field code and the numbers in the order in
 * which the entries are to be tried; the registry maps the configuration keys to these functions.
 * The order inside a chain matters, because the first entry that applies or breaks ends it.
 */
#include "tapevet/transformation_rule_factory.h"

#include "tapevet/documentation_writer.h"
#include "tapevet/transformation_catalogue.h"

#include <initializer_list>

namespace {

// A rule whose last sub-rule empties every value that the ones before it
// did not read (`emptiesUnread`) loses that value: the row engine names it.
TransformationRule Build(const char* makeName, const std::string& fieldCode, std::initializer_list<int> chain,
                         bool emptiesUnread = false) {
    TransformationRule rule(std::string("TransformationRuleFactory::") + makeName, fieldCode);
    std::size_t place = 0;
    for (int number : chain) {
        SubRuleEntry entry(CatalogueDefinition(number));
        // Counted from 1, place equals the size of the chain exactly at the last entry, the 7th of
        // 7 for makeRuleDateDefaultNull. Without the flag && stops at its left side and place
        // stays 0.
        if (emptiesUnread && ++place == chain.size()) entry.SetEmptiesUnread();
        rule.AddSubRule(entry);
    }
    return rule;
}

}  // namespace

// 1 breaks on values already in year-month-day form and so keeps them from 8, which empties what
// the others leave. A definition for a further date form has to stand before 8.
TransformationRule TransformationRuleFactory::makeRuleDateDefaultNull(const std::string& fieldCode) {
    return Build("makeRuleDateDefaultNull", fieldCode, {1, 5, 6, 2, 3, 4, 8}, true);
}
// The first six are those of the rule above; 7 in place of 8 writes 2100-01-01, so nothing is
// emptied and the flag stays off.
TransformationRule TransformationRuleFactory::makeRuleDateDefault2100(const std::string& fieldCode) {
    return Build("makeRuleDateDefault2100", fieldCode, {1, 5, 6, 2, 3, 4, 7});
}
// 15 breaks on decimals, so "12.5" stays as it is, while "1,5" falls through to 25 and is reported
// as lost.
TransformationRule TransformationRuleFactory::makeRuleDecimalNull(const std::string& fieldCode) {
    return Build("makeRuleDecimalNull", fieldCode, {15, 25}, true);
}
TransformationRule TransformationRuleFactory::makeRuleGenerateAutoNumber(const std::string& fieldCode) {
    return Build("makeRuleGenerateAutoNumber", fieldCode, {17});
}
// 28 has the same name as 25 but writes ND where 25 empties: "1.0" becomes "ND" here.
TransformationRule TransformationRuleFactory::makeRuleI15ND(const std::string& fieldCode) {
    return Build("makeRuleI15ND", fieldCode, {24, 28});
}
TransformationRule TransformationRuleFactory::makeRuleListND(const std::string& fieldCode) {
    return Build("makeRuleListND", fieldCode, {22});
}
TransformationRule TransformationRuleFactory::makeRuleListLastElem(const std::string& fieldCode) {
    return Build("makeRuleListLastElem", fieldCode, {23});
}
TransformationRule TransformationRuleFactory::makeRuleNDToNull(const std::string& fieldCode) {
    return Build("makeRuleNDToNull", fieldCode, {18});
}
TransformationRule TransformationRuleFactory::makeRuleYearDefault2100(const std::string& fieldCode) {
    return Build("makeRuleYearDefault2100", fieldCode, {9, 10, 11, 12, 13, 14});
}
TransformationRule TransformationRuleFactory::makeRuleUnsignedIntegerNull(const std::string& fieldCode) {
    return Build("makeRuleUnsignedIntegerNull", fieldCode, {16, 25}, true);
}
TransformationRule TransformationRuleFactory::makeNDNumberToNull(const std::string& fieldCode) {
    return Build("makeNDNumberToNull", fieldCode, {21});
}
TransformationRule TransformationRuleFactory::makeNDNumberToND(const std::string& fieldCode) {
    return Build("makeNDNumberToND", fieldCode, {19});
}
TransformationRule TransformationRuleFactory::makeNDNumberTo0(const std::string& fieldCode) {
    return Build("makeNDNumberTo0", fieldCode, {20});
}
// Uses 25 without the flag, so ApplyInPlace returns false for the text it empties, unlike in the
// decimal rule.
TransformationRule TransformationRuleFactory::makeRuleTextNull(const std::string& fieldCode) {
    return Build("makeRuleTextNull", fieldCode, {25});
}
TransformationRule TransformationRuleFactory::makeZeroToNull(const std::string& fieldCode) {
    return Build("makeZeroToNull", fieldCode, {26});
}
TransformationRule TransformationRuleFactory::makeRuleRemoveLoanIfLessEqualZero(const std::string& fieldCode) {
    return Build("makeRuleRemoveLoanIfLessEqualZero", fieldCode, {27});
}

const TransformationRuleFactory::Registry& TransformationRuleFactory::GetRegistry() {
    // A function-local static is built once, on first use; other threads that arrive meanwhile
    // wait until it is complete.
    static const Registry registry = [] {
        Registry r = {
            {"RuleDateDefaultNull", &makeRuleDateDefaultNull},
            {"RuleDateDefault2100", &makeRuleDateDefault2100},
            {"RuleDecimalNull", &makeRuleDecimalNull},
            {"RuleGenerateAutoNumber", &makeRuleGenerateAutoNumber},
            {"RuleI15ND", &makeRuleI15ND},
            {"RuleListND", &makeRuleListND},
            {"RuleListLastElement", &makeRuleListLastElem},
            {"RuleNDToNull", &makeRuleNDToNull},
            {"RuleYearDefault2100", &makeRuleYearDefault2100},
            {"RuleUnsignedIntegerNull", &makeRuleUnsignedIntegerNull},
            {"RuleNDNumberToNull", &makeNDNumberToNull},
            {"RuleNDNumberToND", &makeNDNumberToND},
            {"RuleNDNumberTo0", &makeNDNumberTo0},
            {"RuleTextToNull", &makeRuleTextNull},
            {"RuleZeroToNull", &makeZeroToNull},
            {"RuleRemoveLoanIfLessEqualZero", &makeRuleRemoveLoanIfLessEqualZero},
        };
        // Works on the local r, because calling GetRegistry from here would enter the
        // initialisation of the static again, which is undefined behaviour.
        Document(r);
        return r;
    }();
    return registry;
}

void TransformationRuleFactory::WriteDocumentation() { Document(GetRegistry()); }

void TransformationRuleFactory::Document(const Registry& registry) {
    DocumentationWriter::WriteHeading("TRANSFORMATION RULE DEFINITIONS");
    // Calls the make function directly for the same reason: Make would go back to GetRegistry
    // while the registry is still being built.
    for (const auto& [key, make] : registry) make(key).WriteDocumentation();
}

TransformationRule TransformationRuleFactory::Make(const std::string& name, const std::string& fieldCode) {
    for (const auto& [key, make] : GetRegistry())
        if (key == name) {
            TransformationRule rule = make(fieldCode);
            // Build knows only the name of the make function, which can differ from the key:
            // RuleTextToNull is made by makeRuleTextNull.
            rule.SetKey(key);
            return rule;
        }
    // Has to throw, as there is no rule to return once no key has matched.
    ThrowTransformRuleException(name);
}

bool TransformationRuleFactory::IsRegistered(const std::string& name) {
    for (const auto& entry : GetRegistry())
        if (entry.first == name) return true;
    return false;
}

// The names are spelled out here apart from the registry, so a further rule that looks at the
// field's list has to be added by hand.
bool TransformationRuleFactory::ReadsList(const std::string& name) {
    return name == "RuleListND" || name == "RuleListLastElement";
}

std::vector<std::string> TransformationRuleFactory::Keys() {
    std::vector<std::string> keys;
    for (const auto& entry : GetRegistry()) keys.push_back(entry.first);
    return keys;
}
