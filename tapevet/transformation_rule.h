#pragma once
// A named transformation rule applied to one field: a chain of sub-rule
// entries, each with its own counts, row numbers and first example. The first
// entry that applies or breaks ends the chain.

#include "tapevet/transformation_function.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// What a sub-rule did in a batch of consecutive rows, kept apart from the
// sub-rule so that batches can run on several threads: its count, the row
// numbers it keeps (the first ones, as many as the detail limit) and its
// first example.
struct SubRuleTally {
    int32_t count = 0;
    std::vector<int32_t> rows;
    std::string sourceExample;
    std::string targetExample;
    void Clear() {
        count = 0;
        rows.clear();
        sourceExample.clear();
        targetExample.clear();
    }
};

class SubRuleEntry {
public:
    explicit SubRuleEntry(const TransformationFunctionSharedImpl& definition);

    // Tests the value against the search pattern, runs the body and, when it
    // applied, counts it and keeps the row number and the first example.
    // With a tally, what it did goes to the tally and `counts` instead.
    TransformOutcome Apply(int32_t row, const std::string& value, const TransformationField& field,
                           SubRuleTally* tally = nullptr, TransformationCounts* counts = nullptr);
    TransformOutcome RunBody(const std::string& value, const TransformationField& field,
                             TransformationCounts* counts = nullptr) const;
    // Adds a batch's tally, the batches taken in row order.
    void Merge(const SubRuleTally& tally);

    void WriteDocumentation() const;

    const std::string& GetName() const { return definition_.GetName(); }
    // True for the sub-rule whose application removes the loan from the tape.
    bool RemovesLoan() const { return removesLoan_; }
    // True for the last sub-rule of a rule that keeps the values of forms it
    // reads and empties every other: what it empties is a value lost.
    bool EmptiesUnread() const { return emptiesUnread_; }
    void SetEmptiesUnread() { emptiesUnread_ = true; }
    const std::string& GetSearchPattern() const { return definition_.GetSearchPattern(); }
    const std::string& GetMatchPattern() const { return definition_.GetMatchPattern(); }
    const std::string& GetSourcePattern() const { return definition_.GetSourcePattern(); }
    const std::string& GetTargetPattern() const { return definition_.GetTargetPattern(); }
    int32_t GetAppliedCount() const { return appliedCount_.load(); }
    const std::vector<int32_t>& GetRowNumbers() const { return rowNumbers_; }
    const std::string& GetSourceExample() const { return sourceExample_; }
    const std::string& GetTargetExample() const { return targetExample_; }

    // Most row numbers an entry keeps: the warning detail limit in force when
    // the field definitions were read (50,000 unless configured).
    static void SetDetailLimit(int32_t limit) { detailLimit_.store(limit); }
    static int32_t GetDetailLimit() { return detailLimit_.load(); }

    SubRuleEntry(const SubRuleEntry& other);
    SubRuleEntry& operator=(const SubRuleEntry&) = delete;

private:
    TransformationFunctionSharedImpl definition_;
    bool removesLoan_;
    bool emptiesUnread_ = false;
    std::atomic<int32_t> appliedCount_{0};
    std::vector<int32_t> rowNumbers_;
    std::string sourceExample_;
    std::string targetExample_;

    static std::atomic<int32_t> detailLimit_;
};

class TransformationRule {
public:
    // `name` is the full name of the make operation that built the rule.
    explicit TransformationRule(std::string name, std::string fieldCode = "");

    void AddSubRule(const SubRuleEntry& entry) { chain_.push_back(entry); }

    // The new value of `value` for row `row`; sets `removeRow` when an entry
    // that removes the loan applied.
    std::string Apply(int32_t row, const std::string& value, const TransformationField& field,
                      std::atomic<bool>& removeRow);
    // The same in place: `value` is replaced only when an entry applied.
    // With `tallies` (one per entry of the chain) what the entries did goes
    // there and to `counts` instead of to the entries. True when the entry
    // that applied emptied a value it does not read (EmptiesUnread); that
    // value is then moved to `emptied`, when given.
    bool ApplyInPlace(int32_t row, std::string& value, const TransformationField& field,
                      std::atomic<bool>& removeRow, SubRuleTally* tallies = nullptr,
                      TransformationCounts* counts = nullptr, std::string* emptied = nullptr);
    // Adds a batch's tallies (one per entry), the batches taken in row order.
    void Merge(const SubRuleTally* tallies);

    void WriteDocumentation() const;

    const std::string& GetName() const { return name_; }
    // The name the configuration switches the rule on by ("RuleDateDefaultNull").
    const std::string& GetKey() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }
    const std::string& GetFieldCode() const { return fieldCode_; }
    const std::vector<SubRuleEntry>& GetSubRules() const { return chain_; }

private:
    std::string name_;
    std::string fieldCode_;
    std::vector<SubRuleEntry> chain_;
    std::string key_;
};
