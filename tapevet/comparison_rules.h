#pragma once
// Rules that compare a cell with other cells of the same row. A rule is
// satisfied as soon as one of its other fields satisfies its condition and
// reports its own kind only when none does. The element names describe the
// faulty case: "IsGreaterThan" B on field A reports rows where A > B.

#include <memory>
#include <string>
#include <vector>

#include "tapevet/field_functors.h"
#include "tapevet/item_list.h"

namespace detail {

// The other fields of a comparison rule, found in the row once.
class OtherFields {
public:
    explicit OtherFields(std::vector<std::string> codes) : codes_(std::move(codes)) {}
    const std::vector<int>& Slots(const RowValues& row);
    const std::vector<std::string>& Codes() const { return codes_; }

private:
    std::vector<std::string> codes_;
    std::vector<int> slots_;  // configured fields only, in rule order
    bool resolved_ = false;
};

// Whether the emptiness condition of `kind` holds (order kinds always hold).
bool EmptinessHolds(FindingKind kind, bool thisEmpty, bool otherEmpty);

}  // namespace detail

class IsValidComparison : public FunctorInteger {
public:
    IsValidComparison(std::vector<std::string> codes, FindingKind kind, Severity severity);
    bool Check(int value, FindingKind& kind, Severity& severity, const RowValues& row) override;
    void Prepare(const RowValues& row) override { others_.Slots(row); }

private:
    detail::OtherFields others_;
    FindingKind kind_;
    Severity severity_;
};

class IsValidComparisonDecimal : public FunctorDecimal {
public:
    IsValidComparisonDecimal(std::vector<std::string> codes, FindingKind kind, Severity severity);
    bool Check(double value, FindingKind& kind, Severity& severity, const RowValues& row) override;
    void Prepare(const RowValues& row) override { others_.Slots(row); }

private:
    detail::OtherFields others_;
    FindingKind kind_;
    Severity severity_;
};

class IsValidComparisonDate : public FunctorDate {
public:
    IsValidComparisonDate(std::vector<std::string> codes, FindingKind kind, Severity severity);
    bool Check(int dayNumber, FindingKind& kind, Severity& severity, const RowValues& row) override;
    void Prepare(const RowValues& row) override { others_.Slots(row); }

private:
    detail::OtherFields others_;
    FindingKind kind_;
    Severity severity_;
};

class IsValidComparisonText : public FunctorText {
public:
    IsValidComparisonText(std::vector<std::string> codes, FindingKind kind, Severity severity);
    bool Check(const std::string& value, FindingKind& kind, Severity& severity, const RowValues& row) override;
    void Prepare(const RowValues& row) override { others_.Slots(row); }

private:
    detail::OtherFields others_;
    FindingKind kind_;
    Severity severity_;
};

class IsValidComparisonBoolean : public FunctorBool {
public:
    IsValidComparisonBoolean(std::vector<std::string> codes, FindingKind kind, Severity severity);
    bool Check(bool value, FindingKind& kind, Severity& severity, const RowValues& row) override;
    void Prepare(const RowValues& row) override { others_.Slots(row); }

private:
    detail::OtherFields others_;
    FindingKind kind_;
    Severity severity_;
};

// On a list field the rule applies only to the cells its items select:
// with allowed items (ItemName) a cell of one of them, with excluded items
// (NotItemName) a cell of another item than one of them; an empty item
// selects every cell. A cell written as an item's name or alias is that
// item; a text the list does not know is itself. A rule without items is
// always satisfied.
class IsValidComparisonList : public FunctorList {
public:
    IsValidComparisonList(std::vector<std::string> codes, std::vector<std::string> items,
                          std::shared_ptr<const ItemList> list, FindingKind kind, bool allowedItems,
                          Severity severity);
    bool Check(const std::string& value, FindingKind& kind, Severity& severity, const RowValues& row) override;
    void Prepare(const RowValues& row) override { others_.Slots(row); }

private:
    bool Selects(const std::string& value) const;

    // The item's place in the list, or -1 for a text the list does not know.
    int IndexOf(const std::string& text) const { return list_ ? list_->IndexOf(text) : -1; }

    detail::OtherFields others_;
    std::vector<std::string> items_;
    std::vector<int> itemIndexes_;  // of each of items_
    std::shared_ptr<const ItemList> list_;
    FindingKind kind_;
    bool allowedItems_;
    Severity severity_;
};
