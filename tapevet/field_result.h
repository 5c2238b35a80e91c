#pragma once
// Per field: how often each finding occurred, and in which rows.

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

private:
    std::shared_ptr<FieldDef> field_;
    std::array<std::array<std::atomic<std::int32_t>, finding::Count>, kSeverityCount> counts_{};
    std::array<std::array<std::vector<std::int32_t>, finding::Count>, kSeverityCount> rows_;
};
