#pragma once
// The check interfaces of the field rules, one per value type. A check
// returns true when the value passes and leaves kind and severity alone;
// when it fails it sets both to its own finding. An empty cell reaches the
// checks with kind finding::Empty.

#include <string>

#include "tapevet/field_types.h"
#include "tapevet/unique_values.h"

// A rule that remembers the values of every row before: its verdict on a row
// depends on the rows before it, so the data pass decides it in row order
// apart from the rest of the row's checks.
class UniqueCheck {
public:
    // Whether the value is new to the rule; it is remembered from now on.
    virtual bool InsertNew(const UniqueKey& key) = 0;
    virtual Severity GetSeverity() const = 0;

protected:
    ~UniqueCheck() = default;
};

template <typename Value, typename Tag>
class FieldFunctor {
public:
    virtual bool Check(Value value, FindingKind& kind, Severity& severity, const RowValues& row) = 0;
    virtual ~FieldFunctor() = default;
    // Looks up whatever the rule needs of the row's layout; runs once,
    // before rows are checked on several threads.
    virtual void Prepare(const RowValues&) {}
    // This rule as a unique rule; null for every other rule.
    virtual UniqueCheck* AsUnique() { return nullptr; }
};

struct IntegerCheckTag {};
struct DecimalCheckTag {};
struct DateCheckTag {};
struct TextCheckTag {};
struct ListCheckTag {};
struct BoolCheckTag {};

using FunctorInteger = FieldFunctor<int, IntegerCheckTag>;
using FunctorDecimal = FieldFunctor<double, DecimalCheckTag>;
using FunctorDate = FieldFunctor<int, DateCheckTag>;  // the date as day number
using FunctorText = FieldFunctor<const std::string&, TextCheckTag>;
using FunctorList = FieldFunctor<const std::string&, ListCheckTag>;
using FunctorBool = FieldFunctor<bool, BoolCheckTag>;
