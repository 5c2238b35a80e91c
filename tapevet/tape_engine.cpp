#include "tapevet/tape_engine.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "tapevet/documentation_writer.h"
#include "tapevet/dom_text.h"
#include "tapevet/element_lines.h"
#include "tapevet/ignored_names.h"
#include "tapevet/run_settings.h"
#include "tapevet/tape_values.h"
#include "tapevet/tapevet_exceptions.h"
#include "tapevet/transformation_rule_factory.h"
#include "core/int_text.h"
#include "tapevet/validation_elements.h"

using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

std::vector<std::string> ChildValues(const DOMNode* parent, const std::string& name) {
    std::vector<std::string> out;
    for (const auto* e : xmldom::Children(parent, name)) out.push_back(xmldom::Text(e));
    return out;
}

// How the warnings name a field: by the Code it gives itself.
std::string FieldLabel(const DOMElement* field) {
    const DOMElement* code = xmldom::FirstChild(field, "Code");
    return code ? "field " + tapedom::Value(code) : "a field without Code";
}

bool IsFieldElement(const std::string& name) {
    return name == "Code" || name == "Name" || name == "ListCode" || name == "Datatype" || name == "Transformation" ||
           name == "ValidationWarning" || name == "ValidationError";
}

// Whether a rule element of the kind reads an element of this name; the
// bound, mandatory and unique rules read their text only.
bool IsRulePart(FindingKind kind, const std::string& name) {
    switch (kind) {
        case finding::IsIn: return name == "ItemName";
        case finding::IfNoEmptyOneFieldIsSet:
        case finding::IfNoEmptyOneFieldIsNoSet: return name == "FieldName" || name == "ItemName" || name == "NotItemName";
        case finding::GreaterThan:
        case finding::GreaterEqualThan:
        case finding::LessThan:
        case finding::LessEqualThan:
        case finding::IfEmptyOneFieldIsSet:
        case finding::IfEmptyOneFieldIsNoSet: return name == "FieldName";
        default: return true;
    }
}

void WarnUnknownElement(const DOMNode* element, const std::string& where) {
    WarnIgnoredName(UnknownElementText(tapedom::NodeName(element), where, ElementLines::LineOf(element)));
}

// The elements of a rule element of `section` that its rule does not read.
void WarnUnknownRuleParts(const DOMNode* rule, FindingKind kind, const DOMElement* section, const DOMElement* field) {
    for (const auto* part : xmldom::Children(rule))
        if (!IsRulePart(kind, xmldom::Name(part)))
            WarnUnknownElement(part, tapedom::NodeName(rule) + " of " + xmldom::Name(section) + " of " + FieldLabel(field));
}

}  // namespace

TapeEngine::TapeEngine() {
    errorDetailLimit_ = Settings().MaxDetailErrors;
    warningDetailLimit_ = Settings().MaxDetailWarnings;
    SetWarningDetailLimit(warningDetailLimit_);
    SubRuleEntry::SetDetailLimit(warningDetailLimit_);
    results_.emplace(kNoFieldCode, std::make_unique<FieldResult>(nullptr));
}

TapeEngine::TapeEngine(const DOMElement* section, const ListRegistry& lists) : TapeEngine() {
    ReadFieldDefinitions(section, lists);
}

void TapeEngine::ReadFieldDefinitions(const DOMElement* section, const ListRegistry& lists) {
    for (const auto* field : xmldom::Children(section)) ReadField(field, lists);
}

void TapeEngine::ReadField(const DOMElement* fieldElement, const ListRegistry& lists) {
    DocumentationWriter::WriteLine("<li>");
    std::shared_ptr<FieldRule> definedHere;
    for (const auto* child : xmldom::Children(fieldElement)) {
        const std::string name = xmldom::Name(child);
        if (!IsFieldElement(name)) {
            WarnUnknownElement(child, FieldLabel(fieldElement));
        } else if (name == "Code") {
            code_ = tapedom::Value(child);
            DocumentationWriter::WriteLineBr("<b><i>Field</b></i>: " + HtmlEscape(code_));
        } else if (name == "Name") {
            name_ = tapedom::Value(child);
            DocumentationWriter::WriteLineBr("Name: " + HtmlEscape(name_));
        } else if (name == "ListCode") {
            listCode_ = tapedom::Value(child);
            DocumentationWriter::WriteLineBr("<b><i>ListCode</b></i>: " + HtmlEscape(listCode_));
        } else if (name == "Datatype") {
            const std::string text = tapedom::Value(child);
            DocumentationWriter::WriteLineBr("<b><i>Datetype</b></i>: " + HtmlEscape(text));
            datatype_ = ParseDatatype(text);
            std::shared_ptr<ItemList> list;
            if (datatype_ == EDatatype::List) {
                const auto it = lists.find(listCode_);
                if (it == lists.end())
                    throw std::runtime_error("Unknown list code for field " + code_ + ": " + listCode_);
                list = it->second;
            }
            currentRule_ = std::make_shared<FieldRule>(DefineField(code_, name_, datatype_, list));
            definedHere = currentRule_;
        } else if (name == "Transformation") {
            if (code_.empty()) throw std::runtime_error("Transformation element before the field's Code");
            DocumentationWriter::WriteLine("<b><i>Transformations</b></i>: ");
            for (const DOMNode* rule = child->getFirstChild(); rule; rule = rule->getNextSibling()) {
                if (!tapedom::IsElement(rule)) continue;
                const std::string ruleName = tapedom::NodeName(rule);
                if (!TransformationRuleFactory::IsRegistered(ruleName)) {
                    // Switched on, the rule was meant to change the values: the run cannot go on without it.
                    if (tapedom::SwitchedOn(rule))
                        throw TransformRuleException(ruleName, FieldLabel(fieldElement), ElementLines::LineOf(rule));
                    WarnUnknownElement(rule, "Transformation of " + FieldLabel(fieldElement));
                    continue;
                }
                if (!tapedom::SwitchedOn(rule)) continue;
                DocumentationWriter::WriteLine(ruleName + " ");
                AddTransformation(TransformationRuleFactory::Make(ruleName, code_));
            }
            DocumentationWriter::WriteLineBr("");
        } else if (name == "ValidationWarning" || name == "ValidationError") {
            if (!definedHere)
                throw std::runtime_error(name + " element before the Datatype of field " + code_);
            const Severity severity = name == "ValidationWarning" ? Severity::Warning : Severity::Error;
            for (const DOMNode* rule = child->getFirstChild(); rule; rule = rule->getNextSibling()) {
                if (!tapedom::IsElement(rule)) continue;
                const std::string ruleName = tapedom::NodeName(rule);
                const FindingKind kind = ValidationElementKind(ruleName);
                if (kind < 0) {
                    WarnUnknownElement(rule, name + " of " + FieldLabel(fieldElement));
                    continue;
                }
                if (!tapedom::HasContent(rule)) continue;
                WarnUnknownRuleParts(rule, kind, child, fieldElement);
                if (kind == finding::Mandatory || kind == finding::Unique) {
                    const std::string text = tapedom::Value(rule);
                    if (text != "True" && text != "TRUE") continue;
                    if (kind == finding::Mandatory) currentRule_->AddMandatory(severity);
                    else currentRule_->AddUnique(severity);
                } else if (kind == finding::IsIn) {
                    const auto items = ChildValues(rule, "ItemName");
                    currentRule_->AddIsIn(std::set<std::string>(items.begin(), items.end()), severity);
                } else if (kind == finding::Minimum || kind == finding::Maximum) {
                    const std::string text = tapedom::Value(rule);
                    const double bound = datatype_ == EDatatype::Date ? static_cast<double>(DateToDayNumber(text))
                                                                      : AtofLike(text);
                    currentRule_->AddBound(severity, kind == finding::Minimum,
                                           ruleName == "MinInclusive" || ruleName == "MaxInclusive", bound);
                } else if (kind == finding::IfNoEmptyOneFieldIsSet || kind == finding::IfNoEmptyOneFieldIsNoSet) {
                    std::vector<std::string> items;
                    bool allowed = true;
                    for (const auto* item : xmldom::Children(rule)) {
                        const std::string itemName = xmldom::Name(item);
                        if (itemName == "ItemName") items.push_back(xmldom::Text(item));
                        if (itemName == "NotItemName") {
                            items.push_back(xmldom::Text(item));
                            allowed = false;
                        }
                    }
                    currentRule_->AddComparison(severity, ChildValues(rule, "FieldName"), kind, std::move(items), allowed);
                } else {
                    currentRule_->AddComparison(severity, ChildValues(rule, "FieldName"), kind, {}, true);
                }
            }
        }
    }
    DocumentationWriter::WriteLineBr("");
    DocumentationWriter::WriteLine("</li>");
    // Without a Datatype of its own the element would check the previous
    // field a second time (or, as the first element, no field at all).
    if (!definedHere) throw std::runtime_error("Field definition without Datatype: " + code_);
    fieldRules_.push_back(currentRule_);
}

std::shared_ptr<FieldDef> TapeEngine::DefineField(const std::string& code, const std::string& name,
                                                  EDatatype datatype, std::shared_ptr<ItemList> list) {
    if (results_.count(code) != 0) throw MapMultiEntryException(code);
    auto field = list ? std::make_shared<FieldDef>(code, name, datatype, std::move(list))
                      : std::make_shared<FieldDef>(code, name, datatype);
    field->SetSlot(static_cast<int>(configOrder_.size()));
    results_.emplace(code, std::make_unique<FieldResult>(field));
    configOrder_.push_back(code);
    booleanSlots_.push_back(datatype == EDatatype::Boolean);
    return field;
}

void TapeEngine::SizeBusinessResults(Severity severity) {
    const auto n = static_cast<size_t>(std::count_if(businessRules_.begin(), businessRules_.end(),
                                                     [&](const auto& r) { return r->GetSeverity() == severity; }));
    businessCounts_[static_cast<size_t>(severity)].resize(n, 0);
    businessRows_[static_cast<size_t>(severity)].resize(n);
}

void TapeEngine::BindAutoList(const std::shared_ptr<AutoList>& list) {
    const FieldResult* result = FindResult(list->Code());
    if (!result || !result->Field())
        throw std::runtime_error("AutoLists names a field that is not defined: " + list->Code());
    list->SetColumn(result->Field()->Index());
    autoLists_.push_back(list);
    boundAutoLists_.emplace_back(list.get(), result->Field()->Slot());
}

const FieldResult* TapeEngine::FindResult(const std::string& code) const {
    const auto it = results_.find(code);
    return it == results_.end() ? nullptr : it->second.get();
}

std::size_t TapeEngine::RowCap(Severity severity, FindingKind kind) const {
    std::int64_t limit = severity == Severity::Error ? errorDetailLimit_ : warningDetailLimit_;
    if (kind == finding::FieldCount) limit += 1;  // the wrong-field-count list shows one more
    return static_cast<std::size_t>(std::max<std::int64_t>(limit, 1));
}
