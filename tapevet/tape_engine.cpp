/*
 * Registers fields, business rules and automatic lists one at a time, and answers lookups of
 * results and row caps. A field's slot is its place in configuration order and its result is
 * stored under its code, so a list can be bound only after its field is defined. The counters of a
 * severity are sized from the rules held at that moment, so that call belongs after the rules are
 * added.
 */
#include "tapevet/tape_engine.h"

#include <algorithm>
#include <stdexcept>

#include "tapevet/run_settings.h"
#include "tapevet/tapevet_exceptions.h"

TapeEngine::TapeEngine() {
    errorDetailLimit_ = Settings().MaxDetailErrors;
    warningDetailLimit_ = Settings().MaxDetailWarnings;
    SetWarningDetailLimit(warningDetailLimit_);
    SubRuleEntry::SetDetailLimit(warningDetailLimit_);
    // The pseudo code holds a result without a field: NoFieldResult relies on it, and DefineField
    // refuses "0" as a duplicate.
    results_.emplace(kNoFieldCode, std::make_unique<FieldResult>(nullptr));
}

std::shared_ptr<FieldDef> TapeEngine::DefineField(const std::string& code, const std::string& name,
                                                  EDatatype datatype, std::shared_ptr<ItemList> list) {
    if (results_.count(code) != 0) throw MapMultiEntryException(code);
    auto field = list ? std::make_shared<FieldDef>(code, name, datatype, std::move(list))
                      : std::make_shared<FieldDef>(code, name, datatype);
    // Taken before the push below, so the first field gets slot 0 and the slot indexes both
    // configOrder_ and booleanSlots_.
    field->SetSlot(static_cast<int>(configOrder_.size()));
    results_.emplace(code, std::make_unique<FieldResult>(field));
    configOrder_.push_back(code);
    booleanSlots_.push_back(datatype == EDatatype::Boolean);
    return field;
}

void TapeEngine::AddBusinessRule(std::shared_ptr<BaseBusinessRule> rule, ConfigElement element) {
    const Severity severity = rule->GetSeverity();
    // Counted before the rule is added: after an Error and a Warning rule, a second Error rule
    // gets index 1, its position in that severity's counters.
    const auto index = static_cast<std::size_t>(std::count_if(
        businessRules_.begin(), businessRules_.end(), [&](const auto& r) { return r->GetSeverity() == severity; }));
    businessRuleElements_.push_back({std::move(element), severity, index});
    businessRules_.push_back(std::move(rule));
}

void TapeEngine::SizeBusinessResults(Severity severity) {
    const auto n = static_cast<size_t>(std::count_if(businessRules_.begin(), businessRules_.end(),
                                                     [&](const auto& r) { return r->GetSeverity() == severity; }));
    businessCounts_[static_cast<size_t>(severity)].resize(n, 0);
    businessRows_[static_cast<size_t>(severity)].resize(n);
}

void TapeEngine::BindAutoList(const std::shared_ptr<AutoList>& list) {
    const FieldResult* result = FindResult(list->Code());
    // The pseudo code is found but has no field, so both tests are needed.
    if (!result || !result->Field())
        throw std::runtime_error("AutoLists names a field that is not defined: " + list->Code());
    list->SetColumn(result->Field()->Index());
    autoLists_.push_back(list);
    boundAutoLists_.emplace_back(list.get(), result->Field()->Slot());
}

const FieldResult* TapeEngine::FindResult(const std::string& code) const {
    const auto it = results_.find(code);
    return it == results_.end() ? nullptr : it->second.get();
}

std::size_t TapeEngine::RowCap(Severity severity, FindingKind kind) const {
    std::int64_t limit = severity == Severity::Error ? errorDetailLimit_ : warningDetailLimit_;
    if (kind == finding::FieldCount) limit += 1;  // the wrong-field-count list shows one more
    // A limit of 0 still gives one row; a limit of 5 gives 5, or 6 for FieldCount.
    return static_cast<std::size_t>(std::max<std::int64_t>(limit, 1));
}
