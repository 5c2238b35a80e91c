// The per-row work of the engine: header order, splitting, transforming,
// joining and checking a data line.

#include <algorithm>
#include <stdexcept>

#include "tapevet/tape_engine.h"

void TapeEngine::CheckHeaderLine(const TapeLine& line) {
    const std::string_view text = line.text;
    if (text.empty() && !line.lineEnd) throw std::runtime_error("Cannot validation header file: wrong format.");
    std::vector<std::string> seen;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string code(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (std::find(seen.begin(), seen.end(), code) != seen.end())
            throw std::runtime_error("Duplication of code in header file: " + code);
        const FieldResult* result = FindResult(code);
        if (!result || !result->Field()) throw std::runtime_error("Unexpected code in header file: " + code);
        seen.push_back(code);
        headerOrder_.push_back(result->Field()->Slot());
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

void TapeEngine::PrepareFirstRow() {
    row_.Define(configOrder_);
    if (headerOrder_.empty())
        for (int i = 0; i < static_cast<int>(configOrder_.size()); ++i) headerOrder_.push_back(i);
    boundTransforms_.clear();
    for (const auto& rule : transformations_) {
        const FieldResult* result = FindResult(rule->GetFieldCode());
        if (!result || !result->Field()) throw std::out_of_range("invalid unordered_map<K, T> key");
        boundTransforms_.push_back({rule.get(), result->Field().get(), result->Field()->Slot()});
    }
    prepared_ = true;
}

const std::string* TapeEngine::NormaliseRow(const TapeLine& line, std::int32_t row) {
    if (!prepared_) PrepareFirstRow();
    if (!SplitRow(line, FieldDef::CreatedCount())) {
        results_.at(kNoFieldCode)->Add(Severity::Error, finding::FieldCount, row, RowCap(Severity::Error, finding::FieldCount));
        return nullptr;
    }
    removal_.store(false);
    // Every rule runs, also after one has removed the row; a later rule of the
    // same field sees what the earlier one made of the value.
    for (const auto& t : boundTransforms_) t.rule->ApplyInPlace(row, row_.At(t.slot), *t.field, removal_);
    if (removal_.load()) normalised_.clear();
    else BuildNormalisedLine();
    return &normalised_;
}

bool TapeEngine::SplitRow(const TapeLine& line, int /*expectedFields*/) {
    if (!row_.Defined()) row_.Define(configOrder_);
    row_.Clear();
    const std::string_view text = line.text;
    const size_t size = text.size();
    const size_t length = size + (line.lineEnd ? 1 : 0);  // the line feed counts as the line's last character
    if (length == 0) return false;

    size_t i = 0;
    int lastFilled = -1;
    const int columns = static_cast<int>(headerOrder_.size());
    for (int b = 0; b < columns; ++b) {
        std::string& cell = row_.At(headerOrder_[static_cast<size_t>(b)]);
        bool endOfLine = false;
        if (i < size && text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            if (close != std::string_view::npos) {
                cell.assign(text.substr(i + 1, close - i - 1));
                // Whatever follows the closing quote is taken as the separator.
                endOfLine = close + 1 >= length;
                i = close + 2;
            } else {
                // The rest of the line without its last character.
                const size_t end = length - 1;
                if (i + 1 < end) cell.assign(text.substr(i + 1, end - i - 1));
                endOfLine = true;
            }
        } else {
            const size_t comma = i < size ? text.find(',', i) : std::string_view::npos;
            if (comma != std::string_view::npos) {
                cell.assign(text.substr(i, comma - i));
                i = comma + 1;
            } else if (line.lineEnd && i <= size) {
                cell.assign(text.substr(i));
                i = size + 1;  // after the line feed
            } else {
                if (i < size) cell.assign(text.substr(i));
                endOfLine = true;
            }
        }
        lastFilled = b;
        if (endOfLine) break;
    }
    if (lastFilled >= 0) {
        std::string& last = row_.At(headerOrder_[static_cast<size_t>(lastFilled)]);
        if (last == "-9999") last.clear();
    }
    return true;
}

void TapeEngine::BuildNormalisedLine() {
    normalised_.clear();
    const int n = row_.Size();
    for (int i = 0; i < n; ++i) {
        const std::string& value = row_.At(i);
        if (value.find(',') != std::string::npos) {
            normalised_ += '"';
            normalised_ += value;
            normalised_ += '"';
        } else {
            normalised_ += value;
        }
        if (i + 1 < n) normalised_ += ',';
    }
}

std::int64_t TapeEngine::CheckRow(std::int32_t row) {
    std::int64_t size = 0;
    FindingKind kind = finding::Start;
    for (const auto& rule : fieldRules_) {
        const FieldDef& field = *rule->Field();
        kind = finding::Start;
        Severity severity = Severity::None;
        size += rule->Validate(row_.At(field.Slot()), kind, severity, row_);
        if (severity != Severity::None)
            results_.at(field.Code())->Add(severity, kind, row, RowCap(severity, kind));
    }
    // One running position per severity: a rule's position among the rules
    // of its severity is its slot in the counters.
    size_t position[kSeverityCount] = {0, 0, 0};
    for (const auto& rule : businessRules_) {
        const int hit = rule->Evaluate(row_, kind);
        const auto s = static_cast<size_t>(rule->GetSeverity());
        const size_t k = position[s]++;
        if (hit == 0) continue;
        auto& counts = businessCounts_[s];
        auto& rows = businessRows_[s];
        if (counts.size() <= k) {
            counts.resize(k + 1, 0);
            rows.resize(k + 1);
        }
        if (++counts[k] <= warningDetailLimit_) rows[k].push_back(row);
    }
    for (const auto& [list, slot] : boundAutoLists_) list->Collect(row_.At(slot));
    return size;
}
