#include "tapevet/configuration_shape.h"

#include <vector>

namespace {

using config_schema::Section;

// What a rule element holds: a text (the switches and bounds), or the
// fields and list items it compares with.
const Section kFieldNames{{{"FieldName", nullptr, true}}};
const Section kItemNames{{{"ItemName", nullptr, true}}};
const Section kFieldAndItemNames{
    {{"FieldName", nullptr, true}, {"ItemName", nullptr, true}, {"NotItemName", nullptr, true}}};

// A rule element: its tag, the kind it reports under, and what it holds.
struct RuleElement {
    std::string_view tag;
    FindingKind kind;
    const Section* parts;  // null for a rule whose value is its text
};

const std::vector<RuleElement>& RuleElements() {
    static const std::vector<RuleElement> elements = {
        {"IsMandatory", finding::Mandatory, nullptr},
        {"IsUnique", finding::Unique, nullptr},
        {"MinInclusive", finding::Minimum, nullptr},
        {"MinExclusive", finding::Minimum, nullptr},
        {"MaxInclusive", finding::Maximum, nullptr},
        {"MaxExclusive", finding::Maximum, nullptr},
        {"IsIn", finding::IsIn, &kItemNames},
        {"IsGreaterThan", finding::GreaterThan, &kFieldNames},
        {"IsGreaterEqualThan", finding::GreaterEqualThan, &kFieldNames},
        {"IsLessThan", finding::LessThan, &kFieldNames},
        {"IsLessEqualThan", finding::LessEqualThan, &kFieldNames},
        {"IfEmptyOneFieldIsSet", finding::IfEmptyOneFieldIsSet, &kFieldNames},
        {"IfNoEmptyOneFieldIsSet", finding::IfNoEmptyOneFieldIsSet, &kFieldAndItemNames},
        {"IfNoEmptyOneFieldIsNoSet", finding::IfNoEmptyOneFieldIsNoSet, &kFieldAndItemNames},
        {"IfEmptyOneFieldIsNoSet", finding::IfEmptyOneFieldIsNoSet, &kFieldNames},
    };
    return elements;
}

// A rule element may stand more than once: every one is a rule, run in the
// order written.
const Section& Validation() {
    static const Section section = [] {
        Section rules;
        for (const RuleElement& rule : RuleElements()) rules.children.push_back({rule.tag, rule.parts, true});
        return rules;
    }();
    return section;
}

// Each child is named after a transformation rule: its reader tells a rule
// name from any other.
const Section kTransformation{{{"*", nullptr, true}}};

const Section& Field() {
    static const Section section{{{"Code"},
                                  {"Name"},
                                  {"ListCode"},
                                  {"Datatype"},
                                  {"Transformation", &kTransformation},
                                  {"ValidationError", &Validation(), true},
                                  {"ValidationWarning", &Validation(), true}}};
    return section;
}

const Section kGeneral{{{"SampleSize"}, {"MaxDetailErrors"}, {"MaxDetailWarnings"}}};
const Section kLists{{{"List", &config_schema::List(), true}}, true};
const Section kAutoList{{{"Code"}}};
const Section kAutoLists{{{"FieldRef", &kAutoList, true}}};
const Section kRuleFields{{{"FieldRef", nullptr, true}}};
const Section kParameter{{{"Code"}, {"Datatype"}, {"Value"}}};
const Section kParameters{{{"Parameter", &kParameter, true}}};
const Section kBusinessRule{{{"Code"}, {"Fields", &kRuleFields}, {"ValueParameters", &kParameters}}};
const Section kBusinessRules{{{"*", &kBusinessRule, true}}, true};

}  // namespace

const config_schema::Section& TapevetConfigurationShape() {
    static const Section fields{{{"*", &Field(), true}}, true};
    static const Section root{{{"General", &kGeneral},
                               {"Lists", &kLists},
                               {"FieldsAndBaseValidation", &fields},
                               {"AutoLists", &kAutoLists},
                               {"BusinessValidationErrors", &kBusinessRules},
                               {"BusinessValidationWarnings", &kBusinessRules}}};
    return root;
}

FindingKind ValidationElementKind(std::string_view tag) {
    for (const RuleElement& rule : RuleElements())
        if (rule.tag == tag) return rule.kind;
    return -1;
}
