/*
 * Compares a cell with the cells of other fields in the same row, by emptiness or by order. A
 * Check passes as soon as one of the other fields meets the condition; if none does, it writes the
 * rule's own kind and severity into its reference arguments and returns false. The kind argument
 * is also an input: finding::Empty on entry says that the cell itself is empty. The other fields
 * are looked up by code on the first row and their positions are kept, so the rows that follow
 * must have the same layout.
 */
#include "tapevet/comparison_rules.h"

#include <utility>

#include "tapevet/tape_values.h"

namespace detail {

// The first call fills the list without a lock, so it must be finished before several threads use
// the same rule.
const std::vector<int>& OtherFields::Slots(const RowValues& row) {
    if (!resolved_) {
        for (const auto& code : codes_) {
            const int slot = row.IndexOf(code);
            // Codes that are no field of the row are left out, so the list can be shorter than the
            // codes, or empty.
            if (slot >= 0) slots_.push_back(slot);
        }
        resolved_ = true;
    }
    return slots_;
}

// True means that the pair of cells gives no reason for a finding. For IfNoEmptyOneFieldIsSet, a
// filled cell beside an empty one gives false, and an empty cell gives true whatever the other
// holds.
bool EmptinessHolds(FindingKind kind, bool thisEmpty, bool otherEmpty) {
    switch (kind) {
        case finding::IfEmptyOneFieldIsSet: return !(thisEmpty && otherEmpty);
        case finding::IfNoEmptyOneFieldIsSet: return !(!thisEmpty && otherEmpty);
        case finding::IfNoEmptyOneFieldIsNoSet: return !(!thisEmpty && !otherEmpty);
        default: return true;  // IfEmptyOneFieldIsNoSet has no condition; order kinds are decided elsewhere
    }
}

}  // namespace detail

namespace {

bool IsOrderKind(FindingKind kind) {
    return kind == finding::GreaterThan || kind == finding::GreaterEqualThan || kind == finding::LessThan ||
           kind == finding::LessEqualThan;
}

// The kind names the fault, so the test is its opposite: GreaterThan is reported when the own
// value is greater and holds while other >= self. With 5 on both sides GreaterThan holds and
// GreaterEqualThan does not.
template <typename T>
bool OrderHolds(FindingKind kind, T other, T self) {
    switch (kind) {
        case finding::GreaterThan: return other >= self;
        case finding::GreaterEqualThan: return other > self;
        case finding::LessThan: return other <= self;
        case finding::LessEqualThan: return other < self;
        default: return true;
    }
}

// An integer or decimal cell of another field, as a double.
bool OtherNumber(const std::string& text, double& value) {
    // Whole numbers are tried first and widened to double without loss; a text that is no integer
    // gets a second chance as a decimal.
    int i = 0;
    if (ParseInteger(text, i)) {
        value = i;
        return true;
    }
    return ParseDecimal(text, value);
}

// Returns false so that a Check can end with it. It overwrites the incoming kind, so emptiness
// must be read from that before this call.
bool Report(FindingKind ownKind, Severity ownSeverity, FindingKind& kind, Severity& severity) {
    kind = ownKind;
    severity = ownSeverity;
    return false;
}

// The loop shared by every type: `holds(other cell)` decides one field.
template <typename Holds>
bool CheckOthers(detail::OtherFields& others, const RowValues& row, Holds holds) {
    for (const int slot : others.Slots(row))
        if (holds(row.At(slot))) return true;
    // Also reached when no listed code is a field of the row.
    return false;
}

// Integer, decimal and date fields: emptiness kinds, and order kinds on numbers.
template <typename T, typename Convert>
bool NumericCheck(detail::OtherFields& others, FindingKind ownKind, T self, bool thisEmpty, const RowValues& row,
                  Convert convert) {
    return CheckOthers(others, row, [&](const std::string& other) {
        // Emptiness kinds are settled before any conversion, so they work on cells that hold no
        // number.
        if (!IsOrderKind(ownKind)) return detail::EmptinessHolds(ownKind, thisEmpty, other.empty());
        // An empty cell has no value to put in order, so its neighbours raise no finding.
        if (thisEmpty) return true;
        T otherValue{};
        // A cell that cannot be converted does not meet the condition, but another listed field
        // still can.
        if (!convert(other, otherValue)) return false;
        return OrderHolds(ownKind, otherValue, self);
    });
}

}  // namespace

IsValidComparison::IsValidComparison(std::vector<std::string> codes, FindingKind kind, Severity severity)
    : others_(std::move(codes)), kind_(kind), severity_(severity) {}

bool IsValidComparison::Check(int value, FindingKind& kind, Severity& severity, const RowValues& row) {
    // The integer is compared as a double, so that 3 against a neighbour of 3.5 is not cut to 3
    // against 3.
    if (NumericCheck<double>(others_, kind_, static_cast<double>(value), kind == finding::Empty, row, OtherNumber))
        return true;
    return Report(kind_, severity_, kind, severity);
}

IsValidComparisonDecimal::IsValidComparisonDecimal(std::vector<std::string> codes, FindingKind kind, Severity severity)
    : others_(std::move(codes)), kind_(kind), severity_(severity) {}

bool IsValidComparisonDecimal::Check(double value, FindingKind& kind, Severity& severity, const RowValues& row) {
    if (NumericCheck<double>(others_, kind_, value, kind == finding::Empty, row, OtherNumber)) return true;
    return Report(kind_, severity_, kind, severity);
}

IsValidComparisonDate::IsValidComparisonDate(std::vector<std::string> codes, FindingKind kind, Severity severity)
    : others_(std::move(codes)), kind_(kind), severity_(severity) {}

bool IsValidComparisonDate::Check(int dayNumber, FindingKind& kind, Severity& severity, const RowValues& row) {
    // Dates are compared as whole day numbers, and the neighbours must be readable as dates.
    if (NumericCheck<int>(others_, kind_, dayNumber, kind == finding::Empty, row, ParseTapeDate)) return true;
    return Report(kind_, severity_, kind, severity);
}

IsValidComparisonText::IsValidComparisonText(std::vector<std::string> codes, FindingKind kind, Severity severity)
    : others_(std::move(codes)), kind_(kind), severity_(severity) {}

bool IsValidComparisonText::Check(const std::string&, FindingKind& kind, Severity& severity, const RowValues& row) {
    // Taken before Report can change the kind. The text itself plays no part, just whether there
    // is one.
    const bool thisEmpty = kind == finding::Empty;
    if (CheckOthers(others_, row, [&](const std::string& other) {
            return detail::EmptinessHolds(kind_, thisEmpty, other.empty());
        }))
        return true;
    return Report(kind_, severity_, kind, severity);
}

IsValidComparisonBoolean::IsValidComparisonBoolean(std::vector<std::string> codes, FindingKind kind, Severity severity)
    : others_(std::move(codes)), kind_(kind), severity_(severity) {}

bool IsValidComparisonBoolean::Check(bool, FindingKind& kind, Severity& severity, const RowValues& row) {
    const bool thisEmpty = kind == finding::Empty;
    // Order kinds have no meaning for a boolean; they reach the default of EmptinessHolds, which
    // accepts.
    if (CheckOthers(others_, row, [&](const std::string& other) {
            return detail::EmptinessHolds(kind_, thisEmpty, other.empty());
        }))
        return true;
    return Report(kind_, severity_, kind, severity);
}

IsValidComparisonList::IsValidComparisonList(std::vector<std::string> codes, std::vector<std::string> items,
                                             std::shared_ptr<const ItemList> list, FindingKind kind, bool allowedItems,
                                             Severity severity)
    : others_(std::move(codes)),
      items_(std::move(items)),
      list_(std::move(list)),
      kind_(kind),
      allowedItems_(allowedItems),
      severity_(severity) {
    // Filled in the order of the items, because Selects pairs the two lists by position.
    for (const std::string& item : items_) itemIndexes_.push_back(IndexOf(item));
}

bool IsValidComparisonList::Selects(const std::string& value) const {
    const int index = IndexOf(value);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::string& item = items_[i];
        // An empty item stands for any value.
        if (item.empty()) return true;
        // An item known to the list is compared by its index, one that is not by its text. A value
        // unknown to the list has a negative index and so cannot match a known item.
        const bool same = itemIndexes_[i] >= 0 ? index == itemIndexes_[i] : value == item;
        if (allowedItems_ ? same : !same) return true;
    }
    return false;
}

bool IsValidComparisonList::Check(const std::string& value, FindingKind& kind, Severity& severity, const RowValues& row) {
    const bool thisEmpty = kind == finding::Empty;
    if (CheckOthers(others_, row, [&](const std::string& other) {
            // Without items, or for a value they do not select, the condition counts as met and
            // the neighbour's cell is not looked at.
            if (items_.empty() || !Selects(value)) return true;
            return detail::EmptinessHolds(kind_, thisEmpty, other.empty());
        }))
        return true;
    return Report(kind_, severity_, kind, severity);
}
