#pragma once
// Per field: how often each finding occurred, and in which rows, by kind
// and severity, and by the rule that found it: two rules of one kind (two
// bounds, two comparisons) each hold what it found.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "tapevet/field_def.h"
#include "tapevet/field_types.h"

class FieldResult {
public:
    // `rowCap(severity, kind)` is how many row numbers are worth keeping for a
    // finding: the result document writes no more than that.
    explicit FieldResult(std::shared_ptr<FieldDef> field) : field_(std::move(field)) {}

    const std::shared_ptr<FieldDef>& Field() const { return field_; }

    // Counts a finding of row `row`; keeps the row number while fewer than
    // `rowCap` are kept.
    void Add(Severity severity, FindingKind kind, std::int32_t row, std::size_t rowCap) {
        const auto s = static_cast<size_t>(severity);
        const auto k = static_cast<size_t>(kind);
        counts_[s][k].fetch_add(1, std::memory_order_relaxed);
        if (rows_[s][k].size() < rowCap) rows_[s][k].push_back(row);
    }
    std::int32_t Count(Severity severity, FindingKind kind) const {
        return counts_[static_cast<size_t>(severity)][static_cast<size_t>(kind)].load(std::memory_order_relaxed);
    }
    const std::vector<std::int32_t>& Rows(Severity severity, FindingKind kind) const {
        return rows_[static_cast<size_t>(severity)][static_cast<size_t>(kind)];
    }

    // Counts a finding of the field's rule at `check` (its position among
    // the field's rules) in row `row`, as Add does; one thread at a time.
    void AddCheck(int check, std::int32_t row, std::size_t rowCap) {
        const auto k = static_cast<std::size_t>(check);
        if (checkCounts_.size() <= k) {
            checkCounts_.resize(k + 1, 0);
            checkRows_.resize(k + 1);
        }
        ++checkCounts_[k];
        if (checkRows_[k].size() < rowCap) checkRows_[k].push_back(row);
    }
    std::int32_t CheckCount(int check) const {
        const auto k = static_cast<std::size_t>(check);
        return k < checkCounts_.size() ? checkCounts_[k] : 0;
    }
    const std::vector<std::int32_t>& CheckRows(int check) const {
        static const std::vector<std::int32_t> kNone;
        const auto k = static_cast<std::size_t>(check);
        return k < checkRows_.size() ? checkRows_[k] : kNone;
    }

private:
    std::shared_ptr<FieldDef> field_;
    std::array<std::array<std::atomic<std::int32_t>, finding::Count>, kSeverityCount> counts_{};
    std::array<std::array<std::vector<std::int32_t>, finding::Count>, kSeverityCount> rows_;
    std::vector<std::int32_t> checkCounts_;
    std::vector<std::vector<std::int32_t>> checkRows_;
};
