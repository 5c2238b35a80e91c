/*
 * Turns a field's configured rules into rule objects and checks single cells with them. The Add
 * methods pick a concrete rule class by data type and append it to the one vector of that type;
 * Validate parses the cell and hands the typed value to RunRules, which walks the same vector and
 * stops at the first finding. A rule's index in that vector is the position reported through
 * `failed` and kept in uniquePositions_, so rules are only ever appended. Prepare belongs between
 * the last Add and the first checked cell.
 */
#include "tapevet/field_rule.h"

#include <utility>

#include "tapevet/comparison_rules.h"
#include "tapevet/single_field_rules.h"
#include "tapevet/tape_values.h"

// Reads the type through field_, because the parameter has already been moved from. This relies on
// field_ being declared before datatype_, and on the pointer not being null.
FieldRule::FieldRule(std::shared_ptr<FieldDef> field) : field_(std::move(field)), datatype_(field_->Datatype()) {}

bool FieldRule::AddMandatory(Severity severity) {
    switch (datatype_) {
        case EDatatype::Decimal: decimalRules_.push_back(std::make_unique<IsMandatoryDecimal>(severity)); return true;
        case EDatatype::Integer: integerRules_.push_back(std::make_unique<IsMandatory>(severity)); return true;
        case EDatatype::Date: dateRules_.push_back(std::make_unique<IsMandatoryDate>(severity)); return true;
        case EDatatype::Text: textRules_.push_back(std::make_unique<IsMandatoryText>(severity)); return true;
        case EDatatype::List: listRules_.push_back(std::make_unique<IsMandatoryList>(severity)); return true;
        default: return false;
    }
}

namespace {

// Stores one rule in two roles: `rules` owns it, `uniques` holds a plain pointer to it. That
// pointer stays valid when the vector grows, since only the owning pointers move, not the rule
// itself. The result is constantly true so that AddUnique can return the call directly.
template <typename Rules, typename Rule>
bool AppendUnique(Rules& rules, std::vector<UniqueCheck*>& uniques, std::vector<int>& positions,
                  std::unique_ptr<Rule> rule) {
    // The pointer has to be taken before the move below, which leaves `rule` null.
    uniques.push_back(rule.get());
    // The size before the append is the index the rule is about to get: behind one mandatory rule,
    // the unique rule has position 1.
    positions.push_back(static_cast<int>(rules.size()));
    rules.push_back(std::move(rule));
    return true;
}

bool IsOrderKind(FindingKind kind) {
    return kind == finding::GreaterThan || kind == finding::GreaterEqualThan || kind == finding::LessThan ||
           kind == finding::LessEqualThan;
}

}  // namespace

bool FieldRule::AddUnique(Severity severity) {
    switch (datatype_) {
        case EDatatype::Decimal: return AppendUnique(decimalRules_, uniques_, uniquePositions_, std::make_unique<IsUniqueDecimal>(severity));
        case EDatatype::Integer: return AppendUnique(integerRules_, uniques_, uniquePositions_, std::make_unique<IsUnique>(severity));
        case EDatatype::Date: return AppendUnique(dateRules_, uniques_, uniquePositions_, std::make_unique<IsDateUnique>(severity));
        case EDatatype::Text: return AppendUnique(textRules_, uniques_, uniquePositions_, std::make_unique<IsUniqueText>(severity));
        default: return false;
    }
}

// The rule gets the field's list besides the items, so that a configured alias can stand for its
// item: if Yes is an alias of Y, {"Yes"} accepts the cells Y and Yes.
bool FieldRule::AddIsIn(std::set<std::string> items, Severity severity) {
    if (datatype_ != EDatatype::List) return false;
    listRules_.push_back(std::make_unique<IsIn>(items, field_->List(), severity));
    return true;
}

// The two flags select one of four rule classes; a decimal field keeps the bound as a double, with
// its fraction.
bool FieldRule::AddBound(Severity severity, bool isMinimum, bool isInclusive, double bound) {
    if (datatype_ == EDatatype::Decimal) {
        if (isMinimum && isInclusive) decimalRules_.push_back(std::make_unique<IsGreaterOrEqualDecimal>(severity, bound));
        else if (isMinimum) decimalRules_.push_back(std::make_unique<IsGreaterDecimal>(severity, bound));
        else if (isInclusive) decimalRules_.push_back(std::make_unique<IsSmallerOrEqualDecimal>(severity, bound));
        else decimalRules_.push_back(std::make_unique<IsSmallerDecimal>(severity, bound));
        return true;
    }
    // Integer and date bounds are cut toward zero: MinInclusive 2.7 is 2.
    const int whole = static_cast<int>(bound);
    if (datatype_ == EDatatype::Integer) {
        if (isMinimum && isInclusive) integerRules_.push_back(std::make_unique<IsGreaterOrEqual>(severity, whole));
        else if (isMinimum) integerRules_.push_back(std::make_unique<IsGreater>(severity, whole));
        else if (isInclusive) integerRules_.push_back(std::make_unique<IsSmallerOrEqual>(severity, whole));
        else integerRules_.push_back(std::make_unique<IsSmaller>(severity, whole));
        return true;
    }
    // A date bound is a day number, as JulianDayNumber yields it, and is compared as a whole
    // number like an integer bound.
    if (datatype_ == EDatatype::Date) {
        if (isMinimum && isInclusive) dateRules_.push_back(std::make_unique<IsDateGreaterOrEqual>(severity, whole));
        else if (isMinimum) dateRules_.push_back(std::make_unique<IsDateGreater>(severity, whole));
        else if (isInclusive) dateRules_.push_back(std::make_unique<IsDateSmallerOrEqual>(severity, whole));
        else dateRules_.push_back(std::make_unique<IsDateSmaller>(severity, whole));
        return true;
    }
    return false;
}

bool FieldRule::AddComparison(Severity severity, std::vector<std::string> fieldCodes, FindingKind kind,
                              std::vector<std::string> items, bool allowedItems) {
    // IfEmptyOneFieldIsNoSet has no condition; on a text or flag an order
    // holds always; a list compares only the values its items select.
    if (kind == finding::IfEmptyOneFieldIsNoSet) return false;
    switch (datatype_) {
        case EDatatype::Decimal:
            decimalRules_.push_back(std::make_unique<IsValidComparisonDecimal>(std::move(fieldCodes), kind, severity));
            return true;
        case EDatatype::Integer:
            integerRules_.push_back(std::make_unique<IsValidComparison>(std::move(fieldCodes), kind, severity));
            return true;
        case EDatatype::Date:
            dateRules_.push_back(std::make_unique<IsValidComparisonDate>(std::move(fieldCodes), kind, severity));
            return true;
        case EDatatype::Text:
            if (IsOrderKind(kind)) return false;
            textRules_.push_back(std::make_unique<IsValidComparisonText>(std::move(fieldCodes), kind, severity));
            return true;
        case EDatatype::List:
            // `items` is tested here, before it is moved into the rule below; the other data types
            // ignore both it and `allowedItems`.
            if (IsOrderKind(kind) || kind == finding::IfEmptyOneFieldIsSet || items.empty()) return false;
            listRules_.push_back(std::make_unique<IsValidComparisonList>(std::move(fieldCodes), std::move(items),
                                                                         field_->List(), kind, allowedItems, severity));
            return true;
        case EDatatype::Boolean:
            if (IsOrderKind(kind)) return false;
            boolRules_.push_back(std::make_unique<IsValidComparisonBoolean>(std::move(fieldCodes), kind, severity));
            return true;
        default: return false;
    }
}

// Only the vector of the field's own type is ever filled, so its size is the number of all rules,
// and valid positions run from 0 to one below it.
size_t FieldRule::RuleCount() const {
    switch (datatype_) {
        case EDatatype::Decimal: return decimalRules_.size();
        case EDatatype::Integer: return integerRules_.size();
        case EDatatype::Date: return dateRules_.size();
        case EDatatype::Text: return textRules_.size();
        case EDatatype::List: return listRules_.size();
        case EDatatype::Boolean: return boolRules_.size();
        default: return 0;
    }
}

void FieldRule::Prepare(const RowValues& row) {
    for (auto& r : integerRules_) r->Prepare(row);
    for (auto& r : decimalRules_) r->Prepare(row);
    for (auto& r : dateRules_) r->Prepare(row);
    for (auto& r : textRules_) r->Prepare(row);
    for (auto& r : listRules_) r->Prepare(row);
    for (auto& r : boolRules_) r->Prepare(row);
}

// Returns false at the first finding, leaving `kind` and `severity` as that rule set them; later
// rules don't run. On input `kind` is finding::Empty for an empty cell, whose `value` is then a
// mere placeholder.
template <typename Rules, typename Value>
bool FieldRule::RunRules(Rules& rules, const Value& value, FindingKind& kind, Severity& severity, const RowValues& row,
                         UniqueDeferral* deferral, int* failed) {
    for (std::size_t position = 0; position < rules.size(); ++position) {
        auto& rule = rules[position];
        if (deferral && rule->AsUnique()) {
            // An empty cell passes a unique rule without entering its set.
            if (kind == finding::Empty) continue;
            // The key is built once, at the first unique rule reached, as all of them compare the
            // same value. `reached` counts from the front of Uniques(): with the rules unique,
            // bound, unique and a failing bound it ends at 1, so only the first unique rule
            // concerns this cell.
            if (deferral->reached++ == 0) deferral->key = MakeUniqueKey(value);
            continue;
        }
        if (!rule->Check(value, kind, severity, row)) {
            if (failed) *failed = static_cast<int>(position);
            return false;
        }
    }
    return true;
}

namespace {

// The return value is not used: callers write `return FormatError(...), 8`, where the comma
// operator drops the false and returns the byte count.
bool FormatError(FindingKind& kind, Severity& severity) {
    kind = finding::Format;
    severity = Severity::Error;
    return false;
}

}  // namespace

int FieldRule::Validate(const std::string& cell, FindingKind& kind, Severity& severity, const RowValues& row,
                        UniqueDeferral* deferral, int* failed) {
    // Set before anything else because a format error returns without reaching RunRules, and -1
    // must then tell the caller that no rule is to blame.
    if (failed) *failed = -1;
    const bool empty = cell.empty();
    // An empty cell skips parsing and goes to the rules as 0, false or an empty string. Only
    // `kind` tells them that there is no value, so a real 0 and an empty cell stay distinct.
    if (empty) {
        kind = finding::Empty;
        severity = Severity::None;
    }
    switch (datatype_) {
        case EDatatype::Decimal: {
            double value = 0.0;
            if (!empty && !ParseDecimal(cell, value)) return FormatError(kind, severity), 8;
            // Passing resets the severity but not `kind`, which may still be finding::Empty;
            // callers must therefore read `severity` to learn whether there is a finding.
            if (RunRules(decimalRules_, value, kind, severity, row, deferral, failed)) severity = Severity::None;
            return 8;
        }
        case EDatatype::Integer: {
            int value = 0;
            if (!empty && !ParseInteger(cell, value)) return FormatError(kind, severity), 4;
            if (RunRules(integerRules_, value, kind, severity, row, deferral, failed)) severity = Severity::None;
            return 4;
        }
        case EDatatype::Date: {
            int value = 0;
            if (!empty && !ParseTapeDate(cell, value)) return FormatError(kind, severity), 16;
            if (RunRules(dateRules_, value, kind, severity, row, deferral, failed)) severity = Severity::None;
            return 16;
        }
        case EDatatype::Text:
            if (RunRules(textRules_, cell, kind, severity, row, deferral, failed)) severity = Severity::None;
            // Length in bytes, not characters: "héllo" in UTF-8 gives 6, an empty cell 0.
            return static_cast<int>(cell.size());
        case EDatatype::List:
            // Unlike the parsed types, a list cell meets its rules first and the format check
            // second. A rule's finding therefore stands, and the list is not asked about the cell.
            if (!RunRules(listRules_, cell, kind, severity, row, deferral, failed)) return 4;
            if (empty || field_->ListTakes(cell)) {
                severity = Severity::None;
            } else {
                FormatError(kind, severity);
                // The invalid items live in the field, which outlasts the row, so a deferring
                // check must not touch them.
                if (!deferral) field_->AddInvalidItem(cell);
            }
            return 4;
        case EDatatype::Boolean: {
            bool value = false;
            if (!empty && !ParseBoolean(cell, value)) return FormatError(kind, severity), 1;
            if (RunRules(boolRules_, value, kind, severity, row, deferral, failed)) severity = Severity::None;
            return 1;
        }
        default:
            return 0;
    }
}
