/*
 * Checks single cells against rules fixed at construction. The caller passes the cell's value
 * together with its current kind, where finding::Empty marks an empty cell. A Check that returns
 * true leaves kind and severity as they came; a failing one goes through the shared Fail, which
 * overwrites both. Only the mandatory rule fails an empty cell, so the other rules must be
 * combined with it where a value is required. The uniqueness rule alone gathers state from cell to
 * cell; the others give the same answer in whatever order cells arrive.
 */
#pragma once
// Rules that look at one cell only: mandatory, unique, bounds and item membership.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

#include "tapevet/field_functors.h"
#include "tapevet/item_list.h"

namespace detail {

template <typename Interface>
class SeverityRule : public Interface {
protected:
    explicit SeverityRule(Severity severity) : severity_(severity) {}
    // Returns false so that a Check can report and fail in one statement. The kind that came in is
    // lost here, so a rule must test for finding::Empty before calling it.
    bool Fail(FindingKind ownKind, FindingKind& kind, Severity& severity) const {
        kind = ownKind;
        severity = severity_;
        return false;
    }
    Severity severity_;
};

template <typename Interface, typename Value>
class MandatoryRule : public SeverityRule<Interface> {
public:
    explicit MandatoryRule(Severity severity) : SeverityRule<Interface>(severity) {}
    // The value is ignored: emptiness is read from kind alone, so a zero or an empty string passes
    // unless the caller has set finding::Empty.
    bool Check(Value, FindingKind& kind, Severity& severity, const RowValues&) override {
        if (kind != finding::Empty) return true;
        return this->Fail(finding::Mandatory, kind, severity);
    }
};

// Every non-empty value of the run enters the set; a value seen before fails.
template <typename Interface, typename Value>
class UniqueRule : public SeverityRule<Interface>, public UniqueCheck {
public:
    // The flag is true for text rules only: const std::string& decays to std::string, while int
    // and double do not match.
    explicit UniqueRule(Severity severity)
        : SeverityRule<Interface>(severity), seen_(std::is_same_v<std::decay_t<Value>, std::string>) {}
    bool Check(Value value, FindingKind& kind, Severity& severity, const RowValues&) override {
        if (kind == finding::Empty) return true;
        // Testing and remembering are one step. With the values 7, 9, 7 the first two are inserted
        // and pass, and the third fails; the first 7 is not reported afterwards.
        if (seen_.Insert(MakeUniqueKey(value))) return true;
        return this->Fail(finding::Unique, kind, severity);
    }
    UniqueCheck* AsUnique() override { return this; }
    // Shares seen_ with Check, so passing the same cell through both would make it a duplicate of
    // itself.
    bool InsertNew(const UniqueKey& key) override { return seen_.Insert(key); }
    Severity GetSeverity() const override { return this->severity_; }

private:
    UniqueValueSet seen_;
};

// Passes an empty cell, or a value for which `Compare(value, bound)` holds.
template <typename Interface, typename Value, typename Compare, FindingKind OwnKind>
class BoundRule : public SeverityRule<Interface> {
public:
    BoundRule(Severity severity, Value bound) : SeverityRule<Interface>(severity), bound_(bound) {}
    // The value is the left operand. With a bound of 5, IsGreater fails 5 with finding::Minimum,
    // while IsGreaterOrEqual passes it. A decimal NaN fails under each of the comparisons used
    // below.
    bool Check(Value value, FindingKind& kind, Severity& severity, const RowValues&) override {
        if (kind == finding::Empty || Compare()(value, bound_)) return true;
        return this->Fail(OwnKind, kind, severity);
    }
    Value Bound() const { return bound_; }

private:
    Value bound_;
};

}  // namespace detail

using IsMandatory = detail::MandatoryRule<FunctorInteger, int>;
using IsMandatoryDecimal = detail::MandatoryRule<FunctorDecimal, double>;
using IsMandatoryDate = detail::MandatoryRule<FunctorDate, int>;
using IsMandatoryText = detail::MandatoryRule<FunctorText, const std::string&>;
using IsMandatoryList = detail::MandatoryRule<FunctorList, const std::string&>;

using IsUnique = detail::UniqueRule<FunctorInteger, int>;
using IsUniqueDecimal = detail::UniqueRule<FunctorDecimal, double>;
using IsDateUnique = detail::UniqueRule<FunctorDate, int>;
using IsUniqueText = detail::UniqueRule<FunctorText, const std::string&>;

using IsGreater = detail::BoundRule<FunctorInteger, int, std::greater<int>, finding::Minimum>;
using IsGreaterOrEqual = detail::BoundRule<FunctorInteger, int, std::greater_equal<int>, finding::Minimum>;
using IsSmaller = detail::BoundRule<FunctorInteger, int, std::less<int>, finding::Maximum>;
using IsSmallerOrEqual = detail::BoundRule<FunctorInteger, int, std::less_equal<int>, finding::Maximum>;
using IsGreaterDecimal = detail::BoundRule<FunctorDecimal, double, std::greater<double>, finding::Minimum>;
using IsGreaterOrEqualDecimal = detail::BoundRule<FunctorDecimal, double, std::greater_equal<double>, finding::Minimum>;
using IsSmallerDecimal = detail::BoundRule<FunctorDecimal, double, std::less<double>, finding::Maximum>;
using IsSmallerOrEqualDecimal = detail::BoundRule<FunctorDecimal, double, std::less_equal<double>, finding::Maximum>;
using IsDateGreater = detail::BoundRule<FunctorDate, int, std::greater<int>, finding::Minimum>;
using IsDateGreaterOrEqual = detail::BoundRule<FunctorDate, int, std::greater_equal<int>, finding::Minimum>;
using IsDateSmaller = detail::BoundRule<FunctorDate, int, std::less<int>, finding::Maximum>;
using IsDateSmallerOrEqual = detail::BoundRule<FunctorDate, int, std::less_equal<int>, finding::Maximum>;

// A list cell that must be of one of the rule's items. An item is named by
// its name or an alias, and a cell written as any of them is that item: an
// alias belongs to its item. A text the list does not know names itself.
class IsIn : public detail::SeverityRule<FunctorList> {
public:
    IsIn(const std::set<std::string>& items, std::shared_ptr<const ItemList> list, Severity severity)
        : SeverityRule(severity), list_(std::move(list)) {
        // Names are resolved once, here. If "R" is an alias of the item at index 3, items_ holds
        // 3, and a cell reading "Red", that item's name, also resolves to 3 and passes. Without a
        // list, each text goes to texts_ and must match exactly.
        for (const std::string& item : items) {
            const int index = list_ ? list_->IndexOf(item) : -1;
            if (index >= 0) items_.insert(index);
            else texts_.insert(item);
        }
    }
    bool Check(const std::string& value, FindingKind& kind, Severity& severity, const RowValues&) override {
        if (kind == finding::Empty) return true;
        // The lookup must mirror the constructor's: the stored indexes mean something only in the
        // same list with its numbering unchanged.
        const int index = list_ ? list_->IndexOf(value) : -1;
        if (index >= 0 ? items_.count(index) != 0 : texts_.count(value) != 0) return true;
        return Fail(finding::IsIn, kind, severity);
    }

private:
    std::shared_ptr<const ItemList> list_;
    std::set<int> items_;
    std::set<std::string> texts_;
};
