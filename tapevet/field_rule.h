#pragma once
// How a field's cells are checked: the cell is parsed by the field's data
// type, then the field's rules run in configuration order until one fails.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tapevet/field_def.h"
#include "tapevet/field_functors.h"

class FieldRule {
public:
    explicit FieldRule(std::shared_ptr<FieldDef> field);

    // Rules a data type does not support add nothing.
    void AddMandatory(Severity severity);
    void AddUnique(Severity severity);
    void AddIsIn(std::set<std::string> items, Severity severity);
    void AddBound(Severity severity, bool isMinimum, bool isInclusive, double bound);
    void AddComparison(Severity severity, std::vector<std::string> fieldCodes, FindingKind kind,
                       std::vector<std::string> items, bool allowedItems);

    // Checks one cell. The caller starts with kind finding::Start and severity
    // None; a finding leaves severity not None. Returns the bytes the value
    // takes in its typed form (also after a format error).
    int Validate(const std::string& cell, FindingKind& kind, Severity& severity, const RowValues& row);

    const std::shared_ptr<FieldDef>& Field() const { return field_; }
    EDatatype Datatype() const { return datatype_; }
    // Number of rules that run for the field's data type.
    size_t RuleCount() const;

private:
    template <typename Rules, typename Value>
    static bool RunRules(Rules& rules, Value value, FindingKind& kind, Severity& severity, const RowValues& row);

    std::shared_ptr<FieldDef> field_;
    EDatatype datatype_;
    std::vector<std::unique_ptr<FunctorInteger>> integerRules_;
    std::vector<std::unique_ptr<FunctorDecimal>> decimalRules_;
    std::vector<std::unique_ptr<FunctorDate>> dateRules_;
    std::vector<std::unique_ptr<FunctorText>> textRules_;
    std::vector<std::unique_ptr<FunctorList>> listRules_;
    std::vector<std::unique_ptr<FunctorBool>> boolRules_;
};
