// The fields of "FieldsAndBaseValidation": each child element one field, its
// parts found by their tags wherever they stand (tapevet/configuration_shape.h),
// its checks added in the order written.

#include <algorithm>
#include <set>

#include "config/model_vocabulary.h"
#include "tapevet/configuration_shape.h"
#include "tapevet/configuration_texts.h"
#include "tapevet/documentation_writer.h"
#include "tapevet/tape_engine.h"
#include "tapevet/tapevet_exceptions.h"
#include "tapevet/transformation_rule_factory.h"

namespace {

// Refuses an item name (ItemName, NotItemName) that names no item of the
// field's list: the rule would select no value, or every value.
void CheckItem(const ConfigElement& item, const ItemList& list, std::string_view consequence) {
    if (list.Contains(item.Text())) return;
    std::string why = "names no item of " + list.Code() + ": " + std::string(consequence);
    const std::vector<std::string> names(list.Names().begin() + 1, list.Names().end());
    if (const auto same = model_vocabulary::SameButCase(item.Text(), names))
        why += " (the item " + *same + " differs only in letter case)";
    RefuseText(item, why);
}

// What a field's checks need to know of it while they are read.
struct FieldInReading {
    FieldRule& rule;
    EDatatype datatype;
    const ItemList* list;  // null but for a LIST field
    // Each check added joins them with its element.
    FieldElements& elements;
};

// The rules of one ValidationError or ValidationWarning element, in the
// order written.
void ReadChecks(const ConfigElement& section, Severity severity, const FieldInReading& field,
                std::vector<ConfigElement>& references) {
    const std::string type = DatatypeWord(field.datatype);
    for (const ConfigElement& element : section.Children()) {
        const std::string tag = element.Tag();
        const FindingKind kind = ValidationElementKind(tag);
        bool added = false;
        std::string why = "it would check nothing on a " + type + " field";
        if (kind == finding::Mandatory || kind == finding::Unique) {
            if (!ReadCheckSwitch(element)) continue;
            added = kind == finding::Mandatory ? field.rule.AddMandatory(severity) : field.rule.AddUnique(severity);
        } else if (kind == finding::Minimum || kind == finding::Maximum) {
            // Only a value of a number or date type has a bound; the bound of
            // a date field is a date.
            if (field.datatype == EDatatype::Decimal || field.datatype == EDatatype::Integer ||
                field.datatype == EDatatype::Date) {
                const double bound = field.datatype == EDatatype::Date
                                         ? static_cast<double>(ReadDate(element))
                                         : ReadNumber(element, field.datatype == EDatatype::Integer);
                added = field.rule.AddBound(severity, kind == finding::Minimum,
                                            tag == "MinInclusive" || tag == "MaxInclusive", bound);
            }
        } else if (kind == finding::IsIn) {
            const std::vector<ConfigElement> items = element.Children("ItemName");
            if (items.empty()) RefuseElement(element, "it lists no ItemName: it would flag every value");
            std::set<std::string> names;
            for (const ConfigElement& item : items) {
                if (field.list) CheckItem(item, *field.list, "no value of it could pass");
                names.insert(item.Text());
            }
            added = field.rule.AddIsIn(std::move(names), severity);
        } else {
            const std::vector<ConfigElement> fieldNames = element.Children("FieldName");
            if (fieldNames.empty()) RefuseElement(element, "it names no FieldName: it would flag every row");
            std::vector<std::string> codes;
            for (const ConfigElement& name : fieldNames) {
                references.push_back(name);
                codes.push_back(name.Text());
            }
            // The items select the list values the rule compares.
            std::vector<std::string> items;
            bool allowed = true;
            for (const ConfigElement& item : element.Children()) {
                if (item.Tag() == "FieldName") continue;
                if (!field.list) {
                    NameText(item, "ReadChecks", __LINE__, "is not read: the field is " + type + ", not LIST");
                    continue;
                }
                CheckItem(item, *field.list,
                          item.Tag() == "ItemName" ? "the rule would compare no value"
                                                   : "the rule would compare every value");
                items.push_back(item.Text());
                allowed = allowed && item.Tag() == "ItemName";
            }
            if (kind == finding::IfEmptyOneFieldIsNoSet)
                why = "it has no condition: it would check nothing";
            else if (field.list && items.empty() &&
                     (kind == finding::IfNoEmptyOneFieldIsSet || kind == finding::IfNoEmptyOneFieldIsNoSet))
                why = "on a LIST field it compares only the values its ItemName or NotItemName select, and it has "
                      "none: it would check nothing";
            added = field.rule.AddComparison(severity, std::move(codes), kind, std::move(items), allowed);
        }
        if (!added) RefuseElement(element, why);
        field.elements.checks.push_back({element, severity, kind});
    }
}

}  // namespace

TapeEngine::TapeEngine(const ConfigElement& section, const ListRegistry& lists) : TapeEngine() {
    ReadFieldDefinitions(section, lists);
}

void TapeEngine::ReadFieldDefinitions(const ConfigElement& section, const ListRegistry& lists) {
    std::vector<ConfigElement> references;
    for (const ConfigElement& field : section.Children())
        ReadField(field, lists, configOrder_.empty() ? std::string() : configOrder_.back(), references);
    // A comparison may name a field defined after its own.
    for (const ConfigElement& reference : references)
        CheckFieldReference(reference, configOrder_, "the rule would compare with nothing in its place");
}

void TapeEngine::ReadField(const ConfigElement& field, const ListRegistry& lists, const std::string& previous,
                           std::vector<ConfigElement>& references) {
    DocumentationWriter::WriteLine("<li>");
    const ConfigElement codeElement = field.Child("Code");
    const std::string code = codeElement.Text();
    if (code.empty())
        RefuseElement(field, std::string(codeElement ? "the Code of the field" : "the field") +
                                 (previous.empty() ? ", the first," : " after " + previous + ",") +
                                 (codeElement ? " is empty" : " has no Code") + ": no finding could name it");
    DocumentationWriter::WriteLineBr("<b><i>Field</b></i>: " + HtmlEscape(code));
    const ConfigElement nameElement = field.Child("Name");
    if (nameElement) DocumentationWriter::WriteLineBr("Name: " + HtmlEscape(nameElement.Text()));
    const ConfigElement listCode = field.Child("ListCode");
    if (listCode) DocumentationWriter::WriteLineBr("<b><i>ListCode</b></i>: " + HtmlEscape(listCode.Text()));

    const ConfigElement datatypeElement = field.Child("Datatype");
    if (!datatypeElement) RefuseElement(field, "the field has no Datatype: none of its values could be checked");
    DocumentationWriter::WriteLineBr("<b><i>Datetype</b></i>: " + HtmlEscape(datatypeElement.Text()));
    const EDatatype datatype = ReadDatatype(
        datatypeElement, "the field would be read as a text, without the check of its type, bounds or comparisons");
    std::shared_ptr<ItemList> list;
    if (datatype == EDatatype::List) {
        if (listCode.Text().empty())
            RefuseElement(field, "the LIST field has no ListCode: its values could be checked against no list");
        const auto found = lists.find(listCode.Text());
        if (found == lists.end()) {
            std::vector<std::string> codes;
            for (const auto& [known, unused] : lists) codes.push_back(known);
            std::sort(codes.begin(), codes.end());
            std::string why = "names no List of Lists: the field's values could be checked against no list";
            if (const auto same = model_vocabulary::SameButCase(listCode.Text(), codes))
                why += " (" + *same + " differs only in letter case)";
            RefuseText(listCode, why);
        }
        list = found->second;
    } else if (listCode) {
        NameText(listCode, "TapeEngine::ReadField", __LINE__,
                 "is not read: the field is " + DatatypeWord(datatype) + ", not LIST");
    }
    const auto rule = std::make_shared<FieldRule>(DefineField(code, nameElement.Text(), datatype, list));
    FieldElements elements;
    elements.result = FindResult(code);
    elements.datatype = datatypeElement;

    if (const ConfigElement transformation = field.Child("Transformation")) {
        DocumentationWriter::WriteLine("<b><i>Transformations</b></i>: ");
        for (const ConfigElement& element : transformation.Children()) {
            const std::string name = element.Tag();
            if (!TransformationRuleFactory::IsRegistered(name)) {
                // Switched on, the rule was meant to change the values: the
                // run cannot go on without it.
                if (!IsRuleSwitchOff(element.Text()))
                    throw TransformRuleException(name, "field " + code, element.Line());
                element.Note(ConfigFindings::Kind::kName, "TapeEngine::ReadField", __LINE__,
                             transformation.Place() + ": element " + name +
                                 " is no transformation rule: switched off, it is ignored");
                continue;
            }
            if (!ReadRuleSwitch(element)) continue;
            DocumentationWriter::WriteLine(name + " ");
            const TransformationRule& added = AddTransformation(TransformationRuleFactory::Make(name, code));
            elements.transformations.push_back({element, &added});
        }
        DocumentationWriter::WriteLineBr("");
    }

    // The checks run in the order written, the errors' and the warnings'
    // taking turns as their elements do.
    const FieldInReading reading{*rule, datatype, list.get(), elements};
    for (const ConfigElement& child : field.Children()) {
        if (child.Tag() == "ValidationError") ReadChecks(child, Severity::Error, reading, references);
        if (child.Tag() == "ValidationWarning") ReadChecks(child, Severity::Warning, reading, references);
    }
    DocumentationWriter::WriteLineBr("");
    DocumentationWriter::WriteLine("</li>");
    fieldRules_.push_back(rule);
    fieldElements_.push_back(std::move(elements));
}
