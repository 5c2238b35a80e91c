#pragma once
// The check interfaces of the field rules, one per value type. A check
// returns true when the value passes and leaves kind and severity alone;
// when it fails it sets both to its own finding. An empty cell reaches the
// checks with kind finding::Empty.

#include <string>

#include "tapevet/field_types.h"

template <typename Value, typename Tag>
class FieldFunctor {
public:
    virtual bool Check(Value value, FindingKind& kind, Severity& severity, const RowValues& row) = 0;
    virtual ~FieldFunctor() = default;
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
