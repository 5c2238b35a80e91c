#pragma once
// How a field's cells are checked: the cell is parsed by the field's data
// type, then the field's rules run in configuration order until one fails.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tapevet/field_def.h"
#include "tapevet/field_functors.h"

// The unique rules a cell has reached, in the order in which they run, and
// the cell's value as they compare it. A check that defers them leaves the
// cell's verdict as it stands if all of them find the value new.
struct UniqueDeferral {
    int reached = 0;
    UniqueKey key;
};

class FieldRule {
public:
    explicit FieldRule(std::shared_ptr<FieldDef> field);

    // Each returns whether it added a rule: a rule that would check nothing
    // on the field's data type adds none (IsMandatory of a BOOLEAN, a bound
    // of a text, an order comparison of a text or list, an emptiness
    // comparison of a list without items to select, IfEmptyOneFieldIsNoSet,
    // which has no condition).
    bool AddMandatory(Severity severity);
    bool AddUnique(Severity severity);
    bool AddIsIn(std::set<std::string> items, Severity severity);
    bool AddBound(Severity severity, bool isMinimum, bool isInclusive, double bound);
    bool AddComparison(Severity severity, std::vector<std::string> fieldCodes, FindingKind kind,
                       std::vector<std::string> items, bool allowedItems);

    // Checks one cell. The caller starts with kind finding::Start and severity
    // None; a finding leaves severity not None. Returns the bytes the value
    // takes in its typed form (also after a format error).
    // With `deferral` the check changes nothing that outlives the row: unique
    // rules are not run but noted in it, the checks going on as if the value
    // were new to them, and a list value the list does not know (a format
    // error of a list field) is left to the caller to note as invalid item.
    // With `failed`, the position among the field's rules (in the order
    // added) of the rule whose finding the cell has is set there, -1 for
    // none (no finding, a format error, a finding left to unique rules).
    int Validate(const std::string& cell, FindingKind& kind, Severity& severity, const RowValues& row,
                 UniqueDeferral* deferral = nullptr, int* failed = nullptr);
    // Looks up what the rules need of the row's layout (once, before the pass).
    void Prepare(const RowValues& row);
    // The field's unique rules in the order in which they run, and the
    // position of each among the field's rules.
    const std::vector<UniqueCheck*>& Uniques() const { return uniques_; }
    int UniquePosition(std::size_t unique) const { return uniquePositions_[unique]; }

    const std::shared_ptr<FieldDef>& Field() const { return field_; }
    EDatatype Datatype() const { return datatype_; }
    // Number of rules that run for the field's data type.
    size_t RuleCount() const;

private:
    template <typename Rules, typename Value>
    static bool RunRules(Rules& rules, const Value& value, FindingKind& kind, Severity& severity, const RowValues& row,
                         UniqueDeferral* deferral, int* failed);

    std::shared_ptr<FieldDef> field_;
    EDatatype datatype_;
    std::vector<std::unique_ptr<FunctorInteger>> integerRules_;
    std::vector<std::unique_ptr<FunctorDecimal>> decimalRules_;
    std::vector<std::unique_ptr<FunctorDate>> dateRules_;
    std::vector<std::unique_ptr<FunctorText>> textRules_;
    std::vector<std::unique_ptr<FunctorList>> listRules_;
    std::vector<std::unique_ptr<FunctorBool>> boolRules_;
    std::vector<UniqueCheck*> uniques_;
    std::vector<int> uniquePositions_;
};
