#pragma once
// The registry of named transformation rules: a configuration switches a rule
// on by its key, and the make operation builds a fresh rule for the field.

#include "tapevet/transformation_rule.h"

#include <string>
#include <utility>
#include <vector>

class TransformationRuleFactory {
public:
    using MakeFunction = TransformationRule (*)(const std::string& fieldCode);

    // Builds the registry on the first call (which also documents every rule);
    // throws TransformRuleException with the name when it is not a key.
    static TransformationRule Make(const std::string& name, const std::string& fieldCode);
    // True when `name` is a key of the registry (exact, case-sensitive).
    static bool IsRegistered(const std::string& name);
    // The keys in registration order.
    static std::vector<std::string> Keys();
    // Whether the rule `name` changes a value by the field's list (RuleListND,
    // RuleListLastElement): on a field without a list it changes every one.
    static bool ReadsList(const std::string& name);
    // Opens the documentation section of the rule definitions and documents
    // every registered rule, made with its key as field code. Building the
    // registry does this once; a second call documents the rules again.
    static void WriteDocumentation();

    static TransformationRule makeRuleDateDefaultNull(const std::string& fieldCode);
    static TransformationRule makeRuleDateDefault2100(const std::string& fieldCode);
    static TransformationRule makeRuleDecimalNull(const std::string& fieldCode);
    static TransformationRule makeRuleGenerateAutoNumber(const std::string& fieldCode);
    static TransformationRule makeRuleI15ND(const std::string& fieldCode);
    static TransformationRule makeRuleListND(const std::string& fieldCode);
    static TransformationRule makeRuleListLastElem(const std::string& fieldCode);
    static TransformationRule makeRuleNDToNull(const std::string& fieldCode);
    static TransformationRule makeRuleYearDefault2100(const std::string& fieldCode);
    static TransformationRule makeRuleUnsignedIntegerNull(const std::string& fieldCode);
    static TransformationRule makeNDNumberToNull(const std::string& fieldCode);
    static TransformationRule makeNDNumberToND(const std::string& fieldCode);
    static TransformationRule makeNDNumberTo0(const std::string& fieldCode);
    static TransformationRule makeRuleTextNull(const std::string& fieldCode);
    static TransformationRule makeZeroToNull(const std::string& fieldCode);
    static TransformationRule makeRuleRemoveLoanIfLessEqualZero(const std::string& fieldCode);

private:
    using Registry = std::vector<std::pair<std::string, MakeFunction>>;
    static const Registry& GetRegistry();
    static void Document(const Registry& registry);
};
