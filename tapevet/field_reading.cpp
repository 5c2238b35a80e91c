// The fields of "FieldsAndBaseValidation": each child element one field, its
// parts found by their tags wherever they stand (tapevet/configuration_shape.h),
// its checks added in the order written.

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "config/model_vocabulary.h"
#include "config/value_reading.h"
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

}  // namespace

// A FieldName of a comparison, with the field whose rule it stands in.
struct TapeEngine::FieldReference {
    ConfigElement name;
    EDatatype ownType;
    FindingKind kind;
};

namespace {

bool ComparesOrder(FindingKind kind) {
    return kind == finding::GreaterThan || kind == finding::GreaterEqualThan || kind == finding::LessThan ||
           kind == finding::LessEqualThan;
}

bool HoldsNumbers(EDatatype type) { return type == EDatatype::Decimal || type == EDatatype::Integer; }

// What a comparison of a field with itself would do.
std::string AgainstItself(FindingKind kind) {
    switch (kind) {
        case finding::GreaterThan:
        case finding::LessThan:
        case finding::IfNoEmptyOneFieldIsSet: return "compared with itself, the rule would check nothing";
        case finding::IfEmptyOneFieldIsSet: return "compared with itself, the rule would flag every empty value";
        default: return "compared with itself, the rule would flag every filled value";
    }
}

// The values the bounds of a field leave, as a value of its type compares
// with them; a bound that leaves none is refused. The bounds of INTEGER and
// DATE fields are whole numbers, and so are their values: an exclusive
// bound is the inclusive one next to it.
class BoundsInReading {
public:
    explicit BoundsInReading(EDatatype type) : type_(type), whole_(type != EDatatype::Decimal) {}

    void Take(const ConfigElement& element, bool isMinimum, bool isInclusive, double bound) {
        Side& side = isMinimum ? low_ : high_;
        bool open = !isInclusive;
        if (whole_ && open) {
            bound += isMinimum ? 1 : -1;
            open = false;
        }
        // A bound alone may leave no value of the type: an INTEGER field's
        // MinExclusive 2147483647, a DECIMAL field's at the largest float.
        if (const std::optional<double> extreme = Extreme(isMinimum)) {
            const bool none = isMinimum ? bound > *extreme || (bound == *extreme && open)
                                        : bound < *extreme || (bound == *extreme && open);
            if (none) RefuseText(element, "leaves no value of " + ADatatype(type_) + " field: the rule would flag every row");
        }
        const bool tighter = !side.element ||
                             (isMinimum ? bound > side.bound || (bound == side.bound && open)
                                        : bound < side.bound || (bound == side.bound && open));
        if (tighter) side = {bound, open, element};
        if (!low_.element || !high_.element) return;
        const bool none = low_.bound > high_.bound || (low_.bound == high_.bound && (low_.open || high_.open));
        if (!none) return;
        const Side& other = isMinimum ? high_ : low_;
        RefuseText(element, "leaves no value that " + value_reading::Element(other.element.Tag(), other.element.Text()) +
                                " passes: the field's bounds would flag every row");
    }

private:
    struct Side {
        double bound = 0;
        bool open = false;
        ConfigElement element;
    };
    // The greatest value of the type a minimum may leave, or the least a
    // maximum may; none for a date, whose bounds are dates.
    std::optional<double> Extreme(bool isMinimum) const {
        if (type_ == EDatatype::Integer)
            return isMinimum ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        if (type_ == EDatatype::Decimal)
            return isMinimum ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
        return std::nullopt;
    }
    EDatatype type_;
    bool whole_;
    Side low_;
    Side high_;
};

// What a field's checks need to know of it while they are read.
struct FieldInReading {
    FieldRule& rule;
    std::string code;
    EDatatype datatype;
    const ItemList* list;  // null but for a LIST field
    // Each check added joins them with its element.
    FieldElements& elements;
    BoundsInReading bounds;
    // How many switches of each tag and severity are still to come: a check
    // switched more than once is read once, by its last switch.
    std::map<std::pair<Severity, std::string>, int> switchesToCome;
};

bool IsSwitchTag(const std::string& tag) { return tag == "IsMandatory" || tag == "IsUnique"; }

// Names each check the field switches more than once, per severity: the
// last switch is read.
void CountSwitches(const ConfigElement& field, FieldInReading& reading) {
    std::map<std::pair<Severity, std::string>, std::pair<ConfigElement, ConfigElement>> last;  // section, switch
    for (const ConfigElement& child : field.Children()) {
        const std::string section = child.Tag();
        if (section != "ValidationError" && section != "ValidationWarning") continue;
        const Severity severity = section == "ValidationError" ? Severity::Error : Severity::Warning;
        for (const ConfigElement& element : child.Children()) {
            if (!IsSwitchTag(element.Tag())) continue;
            const auto key = std::make_pair(severity, element.Tag());
            ++reading.switchesToCome[key];
            last[key] = {child, element};
        }
    }
    for (const auto& [key, count] : reading.switchesToCome)
        if (count > 1) last[key].first.NameLastRead(key.second + "s", count, last[key].second);
}

// The rules of one ValidationError or ValidationWarning element, in the
// order written.
void ReadChecks(const ConfigElement& section, Severity severity, FieldInReading& field,
                std::vector<TapeEngine::FieldReference>& references) {
    const std::string type = DatatypeWord(field.datatype);
    for (const ConfigElement& element : section.Children()) {
        const std::string tag = element.Tag();
        const FindingKind kind = ValidationElementKind(tag);
        bool added = false;
        std::string why = "it would check nothing on a " + type + " field";
        if (kind == finding::Mandatory || kind == finding::Unique) {
            // A check switched again later is read there.
            if (--field.switchesToCome[{severity, tag}] > 0) continue;
            if (!ReadCheckSwitch(element)) continue;
            added = kind == finding::Mandatory ? field.rule.AddMandatory(severity) : field.rule.AddUnique(severity);
        } else if (kind == finding::Minimum || kind == finding::Maximum) {
            // Only a value of a number or date type has a bound; the bound of
            // a date field is a date.
            const bool isMinimum = kind == finding::Minimum;
            const bool isInclusive = tag == "MinInclusive" || tag == "MaxInclusive";
            std::optional<double> bound;
            if (field.datatype == EDatatype::Date) bound = ReadDate(element);
            if (field.datatype == EDatatype::Integer) bound = ReadWholeBound(element, isMinimum);
            if (field.datatype == EDatatype::Decimal) bound = ReadDecimalBound(element, isMinimum);
            if (bound) {
                added = field.rule.AddBound(severity, isMinimum, isInclusive, *bound);
                field.bounds.Take(element, isMinimum, isInclusive, *bound);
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
                if (name.Text() == field.code)
                    RefuseText(name, "names the field the rule stands in: " + AgainstItself(kind));
                // The rule compares with a field once, however often named.
                if (std::find(codes.begin(), codes.end(), name.Text()) != codes.end()) {
                    NameText(name, "ReadChecks", __LINE__, "names a field of the rule again: it is compared once");
                    continue;
                }
                references.push_back({name, field.datatype, kind});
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

// Refuses an order comparison with a field whose values the rule's own
// cannot be compared with: it would flag every row where both are filled.
void CheckComparedType(const TapeEngine::FieldReference& reference, EDatatype other) {
    if (!ComparesOrder(reference.kind)) return;
    const bool fits = reference.ownType == EDatatype::Date ? other == EDatatype::Date
                                                           : HoldsNumbers(reference.ownType) && HoldsNumbers(other);
    if (fits) return;
    RefuseText(reference.name, "is " + ADatatype(other) + " field: " + ADatatype(reference.ownType) +
                                   " value compares with " +
                                   (reference.ownType == EDatatype::Date ? "dates (DATE fields)"
                                                                         : "numbers (DECIMAL or INTEGER fields)") +
                                   ": the rule would flag every row");
}

}  // namespace

TapeEngine::TapeEngine(const ConfigElement& section, const ListRegistry& lists) : TapeEngine() {
    ReadFieldDefinitions(section, lists);
}

void TapeEngine::ReadFieldDefinitions(const ConfigElement& section, const ListRegistry& lists) {
    std::vector<FieldReference> references;
    for (const ConfigElement& field : section.Children())
        ReadField(field, lists, configOrder_.empty() ? std::string() : configOrder_.back(), references);
    // A comparison may name a field defined after its own.
    for (const FieldReference& reference : references) {
        CheckFieldReference(reference.name, configOrder_, "the rule would compare with nothing in its place");
        CheckComparedType(reference, FindResult(reference.name.Text())->Field()->Datatype());
    }
}

void TapeEngine::ReadField(const ConfigElement& field, const ListRegistry& lists, const std::string& previous,
                           std::vector<FieldReference>& references) {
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
        const std::vector<ConfigElement> switches = transformation.Children();
        // A rule switched more than once is read once, by its last switch.
        std::map<std::string, int> toCome;
        std::map<std::string, ConfigElement> last;
        for (const ConfigElement& element : switches) {
            if (!TransformationRuleFactory::IsRegistered(element.Tag())) continue;
            ++toCome[element.Tag()];
            last[element.Tag()] = element;
        }
        for (const auto& [name, count] : toCome)
            if (count > 1) transformation.NameLastRead(name + "s", count, last[name]);
        for (const ConfigElement& element : switches) {
            const std::string name = element.Tag();
            if (!TransformationRuleFactory::IsRegistered(name)) {
                // Switched on, the rule was meant to change the values: the
                // run cannot go on without it.
                if (!IsRuleSwitchOff(element.Text()))
                    throw TransformRuleException(name, "field " + code, element.Line(),
                                                 model_vocabulary::SameButCase(name, TransformationRuleFactory::Keys())
                                                     .value_or(""));
                element.Note(ConfigFindings::Kind::kName, "TapeEngine::ReadField", __LINE__,
                             transformation.Place() + ": element " + name +
                                 " is no transformation rule: switched off, it is ignored");
                continue;
            }
            if (--toCome[name] > 0) continue;
            if (!ReadRuleSwitch(element)) continue;
            // The list rules take a value the field's list does not know: a
            // field without a list knows none.
            if (TransformationRuleFactory::ReadsList(name) && !list)
                RefuseText(element, "takes the values of a LIST field: on " + ADatatype(datatype) +
                                        " field, which has no list, it would change every value");
            DocumentationWriter::WriteLine(name + " ");
            const TransformationRule& added = AddTransformation(TransformationRuleFactory::Make(name, code));
            elements.transformations.push_back({element, &added});
        }
        DocumentationWriter::WriteLineBr("");
    }

    // The checks run in the order written, the errors' and the warnings'
    // taking turns as their elements do.
    FieldInReading reading{*rule, code, datatype, list.get(), elements, BoundsInReading(datatype), {}};
    CountSwitches(field, reading);
    for (const ConfigElement& child : field.Children()) {
        if (child.Tag() == "ValidationError") ReadChecks(child, Severity::Error, reading, references);
        if (child.Tag() == "ValidationWarning") ReadChecks(child, Severity::Warning, reading, references);
    }
    DocumentationWriter::WriteLineBr("");
    DocumentationWriter::WriteLine("</li>");
    fieldRules_.push_back(rule);
    fieldElements_.push_back(std::move(elements));
}
