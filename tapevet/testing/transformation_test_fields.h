#pragma once
// Fields for the transformation tests: one with a list, one without.

#include "tapevet/transformation_function.h"

#include <set>
#include <string>

// A list field with the items "A", "B" (alias "BB") and "C", "C" last.
class TestListField : public TransformationField {
public:
    bool ListKnows(const std::string& value) const override { return known_.count(value) > 0; }
    std::string LastListItemName() const override { return "C"; }

private:
    std::set<std::string> known_ = {"A", "B", "BB", "C"};
};
