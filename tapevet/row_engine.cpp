// The per-row work of the engine: header order, splitting, transforming,
// joining and checking a data line.

#include <algorithm>
#include <stdexcept>

#include "core/csv_quotes.h"
#include "tapevet/control_characters.h"
#include "tapevet/tape_engine.h"
#include "tapevet/tape_values.h"
#include "tapevet/transformation_catalogue.h"

namespace {

// Calls each(cell) for every field of a line's text as the one CSV rule
// cuts it (core/csv_quotes.h; with kValues, the cell as its value, a doubled
// quote one quote; otherwise as it stands between its quotes); returns
// their number. `unclosed`, when given, is set to the number of the field
// (from 1) that a quote opens and no quote closes on the line, or left.
template <bool kValues, class Each>
int ForEachField(std::string_view text, Each&& each, int* unclosed = nullptr) {
    int count = 0;
    std::string value;
    for (std::size_t at = 0;;) {
        ++count;
        const csv::Field field = csv::CutField(text, at);
        if (kValues && field.doubled) {
            csv::AssignUnquoted(field.inner, value);
            each(std::string_view(value));
        } else {
            each(field.inner);
        }
        if (!field.closed && unclosed != nullptr) *unclosed = count;
        if (field.next == std::string_view::npos) return count;
        at = field.next;
    }
}

std::string Fields(int count) { return std::to_string(count) + (count == 1 ? " field" : " fields"); }

// The warning of a row that a byte-order mark begins: the mark is read as
// the file's own is, as no part of the first cell.
void NameByteOrderMark(const TapeLine& line, std::int32_t row, RowBatch& batch) {
    if (!line.byteOrderMark) return;
    batch.rowWarnings.push_back({row, "row " + std::to_string(row) +
                                          " starts with a byte-order mark (U+FEFF), which belongs at the start of a "
                                          "file: the row is read and written to the normalised tape without it"});
}

}  // namespace

int TapeEngine::CountFields(std::string_view text, int* unclosed) {
    return ForEachField<false>(text, [](std::string_view) {}, unclosed);
}

bool TapeEngine::IsHeaderLine(const TapeLine& line) const {
    int named = 0;
    const int cells = ForEachField<true>(line.text, [&](std::string_view cell) {
        if (fieldNames_.count(std::string(cell))) ++named;
    });
    return 2 * named > cells;
}

namespace {

// A code of the header file as written: by the one CSV rule, without the
// blanks around it (a code of the configuration has none: its reading drops
// them).
std::string HeaderCode(std::string_view cell) {
    const std::size_t first = cell.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string();
    return std::string(cell.substr(first, cell.find_last_not_of(" \t") - first + 1));
}

}  // namespace

void TapeEngine::CheckHeaderLine(const TapeLine& line) {
    const std::string_view text = line.text;
    if (text.empty() && !line.lineEnd) throw std::runtime_error("Cannot validation header file: wrong format.");
    std::vector<std::string> seen;
    int unclosed = 0;
    std::vector<std::string> codes;
    ForEachField<true>(text, [&](std::string_view cell) { codes.push_back(HeaderCode(cell)); }, &unclosed);
    // A quote that no quote closes would take the codes after it into one.
    if (unclosed > 0)
        throw std::runtime_error("Quote not closed in header file: the quote that opens column " +
                                 std::to_string(unclosed) + " is closed by no quote of the line");
    unnamedColumns_.clear();
    for (std::size_t column = 0; column < codes.size(); ++column) {
        const std::string& code = codes[column];
        // A column without a code (two commas in a row, a comma at the end)
        // is a column of the tape that no field reads.
        if (code.empty()) {
            unnamedColumns_.push_back(static_cast<int>(column) + 1);
            headerOrder_.push_back(-1);
            continue;
        }
        // A control character of the code (a NUL, a tab) is shown, as the
        // result document shows one, so that the log line stays one line.
        if (std::find(seen.begin(), seen.end(), code) != seen.end())
            throw std::runtime_error("Duplication of code in header file: " + ShownText(code));
        const FieldResult* result = FindResult(code);
        if (!result || !result->Field()) throw std::runtime_error("Unexpected code in header file: " + ShownText(code));
        seen.push_back(code);
        headerOrder_.push_back(result->Field()->Slot());
    }
    fieldsWithoutColumn_.clear();
    for (const std::string& code : configOrder_)
        if (std::find(seen.begin(), seen.end(), code) == seen.end()) fieldsWithoutColumn_.push_back(code);
    headerFromFile_ = true;
}

void TapeEngine::Prepare() {
    if (prepared_) return;
    if (headerOrder_.empty())
        for (int i = 0; i < static_cast<int>(configOrder_.size()); ++i) headerOrder_.push_back(i);
    RowValues layout;
    layout.Define(configOrder_);
    boundTransforms_.clear();
    tallyCount_ = 0;
    bool numbersPerRowKnown = true;
    int numbersPerRow = 0;
    for (const auto& rule : transformations_) {
        const FieldResult* result = FindResult(rule->GetFieldCode());
        if (!result || !result->Field()) throw std::out_of_range("invalid unordered_map<K, T> key");
        boundTransforms_.push_back({rule.get(), result->Field().get(), result->Field()->Slot(), tallyCount_});
        const auto& chain = rule->GetSubRules();
        for (std::size_t e = 0; e < chain.size(); ++e) {
            if (chain[e].GetName() != kAutoNumberDefinition) continue;
            // First in its chain and without search pattern, the sub-rule
            // takes one number for every row; anywhere else it takes one
            // only for the values that reach it.
            if (e == 0 && chain[e].GetSearchPattern().empty()) ++numbersPerRow;
            else numbersPerRowKnown = false;
        }
        tallyCount_ += chain.size();
    }
    autoNumbersPerRow_ = numbersPerRowKnown ? numbersPerRow : -1;
    ruleResults_.clear();
    for (const auto& rule : fieldRules_) {
        rule->Prepare(layout);
        ruleResults_.push_back(results_.at(rule->Field()->Code()).get());
    }
    for (const auto& rule : businessRules_) rule->Prepare(layout);
    fieldNames_.clear();
    for (const std::string& code : configOrder_) {
        fieldNames_.insert(code);
        if (const FieldResult* result = FindResult(code); result && result->Field() && !result->Field()->Name().empty())
            fieldNames_.insert(result->Field()->Name());
    }
    prepared_ = true;
    PrepareRow(own_);
}

void TapeEngine::PrepareRow(RowState& state) const { state.row.Define(configOrder_); }

void TapeEngine::StartBatch(RowBatch& batch, std::int32_t firstRow) const {
    batch.Clear(tallyCount_, boundAutoLists_.size());
    batch.firstRow = firstRow;
}

const std::string* TapeEngine::NormaliseRow(const TapeLine& line, std::int32_t row) {
    Prepare();
    if (!ownBatch_) ownBatch_ = std::make_unique<RowBatch>();
    RowBatch& batch = *ownBatch_;
    StartBatch(batch, row);
    NameByteOrderMark(line, row, batch);
    if (!Split(line, own_)) {
        batch.findings.push_back({row, -1, Severity::Error, finding::FieldCount, -1});
        Merge(batch);
        return nullptr;
    }
    bool kept = false;
    try {
        kept = Normalise(line, row, own_, batch);
    } catch (...) {
        Merge(batch);
        throw;
    }
    Merge(batch);
    own_.normalised.clear();
    if (kept) BuildLine(own_.row, own_.normalised);
    return &own_.normalised;
}

bool TapeEngine::Normalise(const TapeLine& line, std::int32_t row, RowState& state, RowBatch& batch) {
    // A first line that names the fields holds no loan: it is named, and
    // neither transformed, written nor checked.
    if (row == 1 && IsHeaderLine(line)) {
        std::string cells;
        int shown = 0;
        const int count = ForEachField<true>(line.text, [&](std::string_view cell) {
            if (++shown > 3) return;
            cells += (shown > 1 ? ", " : "");
            cells += cell;
        });
        batch.rowFindings.push_back({row, "row 1 is a header line: its cells are the names of fields (" + cells +
                                              (count > 3 ? ", ..." : "") +
                                              "); it is not checked and not written to the normalised tape"});
        return false;
    }
    const int expected = static_cast<int>(headerOrder_.size());
    if (expected > 0) {
        int unclosed = 0;
        const int fields = CountFields(line.text, &unclosed);
        if (fields != expected)
            batch.rowFindings.push_back({row, "row " + std::to_string(row) + " has " + Fields(fields) + "; the " +
                                                  (headerFromFile_ ? "header file has " : "definitions have ") +
                                                  std::to_string(expected)});
        if (unclosed > 0) NameUnclosedQuote(line, row, unclosed, batch);
    }
    const std::size_t findings = batch.rowFindings.size();
    Transform(row, state, batch);
    // A removed row's values go nowhere: what a rule emptied in it is lost to no one.
    if (state.removal.load()) {
        batch.rowFindings.resize(findings);
        return false;
    }
    // No rule makes a control character: a line without one has no value
    // with one.
    if (HoldsControlCharacter(line.text)) NameControlCharacters(row, state.row, batch);
    return true;
}

void TapeEngine::NameUnclosedQuote(const TapeLine& line, std::int32_t row, int field, RowBatch& batch) const {
    // The field's value as the split reads it: the rest of the line.
    std::string value;
    int at = 0;
    ForEachField<true>(line.text, [&](std::string_view cell) {
        if (++at == field) value.assign(cell);
    });
    const int slot = field <= static_cast<int>(headerOrder_.size()) ? headerOrder_[static_cast<std::size_t>(field - 1)]
                                                                    : -1;
    const std::string named = slot >= 0 ? " (" + configOrder_[static_cast<std::size_t>(slot)] + ")" : std::string();
    batch.rowFindings.push_back({row, "row " + std::to_string(row) + ": the quote that opens field " +
                                          std::to_string(field) + named +
                                          " is closed by no quote of the line: the value runs to the line's end, '" +
                                          value + "' (a line end inside quotes cuts a row in two)"});
}

void TapeEngine::NameControlCharacters(std::int32_t row, const RowValues& values, RowBatch& batch) const {
    for (int slot = 0; slot < values.Size(); ++slot) {
        const std::string& value = values.At(slot);
        if (!HoldsControlCharacter(value)) continue;
        // The characters as they are: the result document shows them, in the
        // value and in this list, as \x01, \t, ...
        const std::string found = ControlCharactersOf(value);
        std::string listed;
        for (const char c : found) listed += (listed.empty() ? "" : ", ") + std::string(1, c);
        batch.rowFindings.push_back({row, "row " + std::to_string(row) + ": the " +
                                              configOrder_[static_cast<std::size_t>(slot)] + " value '" + value +
                                              "' holds " +
                                              (found.size() == 1 ? "a control character (" : "control characters (") +
                                              listed + "), written to the normalised tape as it is"});
    }
}

std::int64_t TapeEngine::CheckRow(std::int32_t row) {
    Prepare();
    if (!ownBatch_) ownBatch_ = std::make_unique<RowBatch>();
    RowBatch& batch = *ownBatch_;
    StartBatch(batch, row);
    CheckInto(row, own_, batch);
    const std::vector<RowBatch*> batches{&batch};
    for (int shard = 0; shard < UniqueValueSet::kShards; ++shard) ResolveUniques(batches, shard);
    Merge(batch);
    return static_cast<std::int64_t>(batch.sizeBytes);
}

bool TapeEngine::SplitRow(const TapeLine& line, int /*expectedFields*/) {
    if (!own_.row.Defined()) own_.row.Define(configOrder_);
    return Split(line, own_);
}

void TapeEngine::ProcessLine(const TapeLine& line, std::int32_t row, RowState& state, RowBatch& batch) {
    if (batch.failure) return;
    ++batch.rowsDone;
    try {
        NameByteOrderMark(line, row, batch);
        if (!Split(line, state)) {
            batch.findings.push_back({row, -1, Severity::Error, finding::FieldCount, -1});
            return;
        }
        if (!Normalise(line, row, state, batch)) return;
        const std::size_t start = batch.normalised.size();
        BuildLine(state.row, batch.normalised);
        // An empty normalised line is not written and its row not checked,
        // like a removed row.
        if (batch.normalised.size() == start) return;
        batch.normalised += '\n';
        CheckInto(row, state, batch);
    } catch (...) {
        batch.failure = std::current_exception();
    }
}

bool TapeEngine::Split(const TapeLine& line, RowState& state) const {
    RowValues& values = state.row;
    values.Clear();
    const std::string_view text = line.text;
    const size_t size = text.size();
    const size_t length = size + (line.lineEnd ? 1 : 0);  // the line feed counts as the line's last character
    if (length == 0) return false;

    size_t i = 0;
    int lastFilled = -1;
    const int columns = static_cast<int>(headerOrder_.size());
    for (int b = 0; b < columns; ++b) {
        // A column the header file names no field for is read into none.
        const int slot = headerOrder_[static_cast<size_t>(b)];
        std::string& cell = slot >= 0 ? values.At(slot) : state.unread;
        bool endOfLine = false;
        if (i < size && text[i] == '"') {
            // Two quotes in a row are one quote of the text; a quote that no
            // quote closes leaves the value running to the line's end, every
            // byte of it (Normalise names the row).
            const csv::Field field = csv::CutField(text, i);
            csv::AssignUnquoted(field.inner, cell);
            if (field.closed) {
                const size_t close = i + 1 + field.inner.size();
                // Whatever follows the closing quote is taken as the separator.
                endOfLine = close + 1 >= length;
                i = close + 2;
            } else {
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
        const int slot = headerOrder_[static_cast<size_t>(lastFilled)];
        if (slot >= 0 && values.At(slot) == "-9999") values.At(slot).clear();
    }
    return true;
}

namespace {

// Four digits that read as a year of loans (1900 to 2100).
bool IsYearAlone(const std::string& value) {
    if (value.size() != 4) return false;
    for (const char c : value)
        if (c < '0' || c > '9') return false;
    const int year = std::stoi(value);
    return year >= 1900 && year <= 2100;
}

// The rules that read a count of days as a date.
bool IsDateRule(const std::string& name) {
    return name.find("RuleDateDefaultNull") != std::string::npos || name.find("RuleDateDefault2100") != std::string::npos;
}

}  // namespace

void TapeEngine::Transform(std::int32_t row, RowState& state, RowBatch& batch) {
    state.removal.store(false);
    // Every rule runs, also after one has removed the row; a later rule of the
    // same field sees what the earlier one made of the value. A value that a
    // rule empties because it does not read it is a finding of the row.
    std::string emptied;
    for (const auto& t : boundTransforms_) {
        std::string& value = state.row.At(t.slot);
        const std::string& rule = t.rule->GetKey().empty() ? t.rule->GetName() : t.rule->GetKey();
        const bool yearAlone = IsYearAlone(value) && IsDateRule(rule);
        const std::string year = yearAlone ? value : std::string();
        const bool lost = t.rule->ApplyInPlace(row, value, *t.field, state.removal,
                                               batch.tallies.data() + t.firstTally, &batch.counts, &emptied);
        if (yearAlone && value != year) {
            // A year alone reads as a spreadsheet's count of days, a date
            // early in the last century that the tape never meant.
            batch.rowFindings.push_back({row, "row " + std::to_string(row) + ": " + rule + " took the " +
                                                  t.field->Code() + " value '" + year +
                                                  "', a year alone, for that many days after 1899-12-30: '" +
                                                  value + "'"});
        }
        if (!lost) continue;
        batch.rowFindings.push_back({row, "row " + std::to_string(row) + ": " + rule + " emptied the " +
                                              t.field->Code() + " value '" + emptied + "', which it does not read"});
    }
}

void TapeEngine::BuildNormalisedLine() {
    own_.normalised.clear();
    BuildLine(own_.row, own_.normalised);
}

void TapeEngine::BuildLine(const RowValues& row, std::string& out) const {
    const int n = row.Size();
    for (int i = 0; i < n; ++i) {
        const std::string& value = row.At(i);
        if (IsTrueReadFalseByLumorun(value) && static_cast<std::size_t>(i) < booleanSlots_.size() &&
            booleanSlots_[static_cast<std::size_t>(i)]) {
            // lumorun reads a flag by its first character and takes "T" for
            // false: the tape it is given says true as the check read it.
            out += '1';
        } else {
            // A value with a comma, or one that starts with a quote, enclosed
            // in quotes, its own quotes doubled: read again, it is the same.
            csv::AppendField(value, out);
        }
        if (i + 1 < n) out += ',';
    }
}

void TapeEngine::CheckInto(std::int32_t row, RowState& state, RowBatch& batch) {
    std::int64_t size = 0;
    const RowValues& values = state.row;
    FindingKind kind = finding::Start;
    for (std::size_t i = 0; i < fieldRules_.size(); ++i) {
        FieldRule& rule = *fieldRules_[i];
        const std::string& cell = values.At(rule.Field()->Slot());
        kind = finding::Start;
        Severity severity = Severity::None;
        UniqueDeferral deferral;
        int failed = -1;
        size += rule.Validate(cell, kind, severity, values, &deferral, &failed);
        const auto position = static_cast<std::int32_t>(i);
        if (rule.Datatype() == EDatatype::List && kind == finding::Format && severity == Severity::Error)
            batch.invalidItems.emplace_back(position, cell);
        if (deferral.reached > 0) {
            RowBatch::Deferred d{deferral.key.hash, deferral.key.bits, 0, position,
                                 static_cast<std::int16_t>(deferral.reached), -1};
            if (rule.Datatype() == EDatatype::Text) {
                d.bits = batch.deferredTexts.size();
                d.textLength = static_cast<std::uint32_t>(deferral.key.text.size());
                batch.deferredTexts.append(deferral.key.text);
            }
            const auto index = static_cast<std::int32_t>(batch.deferred.size());
            batch.deferred.push_back(d);
            batch.deferredByShard[static_cast<std::size_t>(UniqueValueSet::ShardOf(d.hash))].push_back(index);
            batch.findings.push_back({row, position, severity, kind, index, failed});
        } else if (severity != Severity::None) {
            batch.findings.push_back({row, position, severity, kind, -1, failed});
        }
    }
    // One running position per severity: a rule's position among the rules
    // of its severity is its slot in the counters.
    std::int32_t positions[kSeverityCount] = {0, 0, 0};
    for (const auto& rule : businessRules_) {
        const int hit = rule->Evaluate(values, kind);
        const auto s = static_cast<std::int32_t>(rule->GetSeverity());
        const std::int32_t k = positions[s]++;
        if (hit != 0) batch.businessHits.push_back({row, s, k});
    }
    for (std::size_t j = 0; j < boundAutoLists_.size(); ++j) {
        const std::string& value = values.At(boundAutoLists_[j].second);
        if (!value.empty() && batch.autoListSeen[j].insert(value).second) batch.autoListValues[j].push_back(value);
    }
    batch.sizeBytes += static_cast<std::uint64_t>(size);
}

void TapeEngine::ResolveUniques(const std::vector<RowBatch*>& batches, int shard) const {
    for (RowBatch* batch : batches) {
        for (const std::int32_t index : batch->deferredByShard[static_cast<std::size_t>(shard)]) {
            RowBatch::Deferred& d = batch->deferred[static_cast<std::size_t>(index)];
            const FieldRule& rule = *fieldRules_[static_cast<std::size_t>(d.field)];
            UniqueKey key;
            key.hash = d.hash;
            if (rule.Datatype() == EDatatype::Text) key.text = std::string_view(batch->deferredTexts).substr(d.bits, d.textLength);
            else key.bits = d.bits;
            for (int j = 0; j < d.reached; ++j) {
                if (!rule.Uniques()[static_cast<std::size_t>(j)]->InsertNew(key)) {
                    d.duplicateAt = static_cast<std::int16_t>(j);
                    break;
                }
            }
        }
    }
}

void TapeEngine::Merge(const RowBatch& batch) {
    for (const RowBatch::Finding& f : batch.findings) {
        Severity severity = f.severity;
        FindingKind kind = f.kind;
        int check = f.check;
        if (f.deferred >= 0) {
            const RowBatch::Deferred& d = batch.deferred[static_cast<std::size_t>(f.deferred)];
            if (d.duplicateAt >= 0) {
                const FieldRule& rule = *fieldRules_[static_cast<std::size_t>(f.field)];
                const auto unique = static_cast<std::size_t>(d.duplicateAt);
                severity = rule.Uniques()[unique]->GetSeverity();
                kind = finding::Unique;
                check = rule.UniquePosition(unique);
            }
        }
        if (severity == Severity::None) continue;
        FieldResult& result = f.field < 0 ? *results_.at(kNoFieldCode) : *ruleResults_[static_cast<std::size_t>(f.field)];
        const std::size_t cap = RowCap(severity, kind);
        result.Add(severity, kind, f.row, cap);
        // Each rule element holds what it found itself.
        if (check >= 0) result.AddCheck(check, f.row, cap);
    }
    const auto rowFindingCap = static_cast<std::size_t>(std::max<std::int32_t>(errorDetailLimit_, 1));
    for (const RowBatch::RowFinding& f : batch.rowFindings) {
        ++rowFindingCount_;
        if (rowFindings_.size() < rowFindingCap) rowFindings_.push_back(f);
    }
    const auto rowWarningCap = static_cast<std::size_t>(std::max<std::int32_t>(warningDetailLimit_, 1));
    for (const RowBatch::RowFinding& f : batch.rowWarnings) {
        ++rowWarningCount_;
        if (rowWarnings_.size() < rowWarningCap) rowWarnings_.push_back(f);
    }
    for (const RowBatch::BusinessHit& hit : batch.businessHits) {
        const auto s = static_cast<std::size_t>(hit.severity);
        const auto k = static_cast<std::size_t>(hit.position);
        auto& counts = businessCounts_[s];
        auto& rows = businessRows_[s];
        if (counts.size() <= k) {
            counts.resize(k + 1, 0);
            rows.resize(k + 1);
        }
        if (++counts[k] <= warningDetailLimit_) rows[k].push_back(hit.row);
    }
    if (batch.tallies.size() == tallyCount_)
        for (const auto& t : boundTransforms_) t.rule->Merge(batch.tallies.data() + t.firstTally);
    batch.counts.AddToProcess();
    for (std::size_t j = 0; j < boundAutoLists_.size() && j < batch.autoListValues.size(); ++j)
        for (const std::string& value : batch.autoListValues[j]) boundAutoLists_[j].first->Collect(value);
    for (const auto& [position, value] : batch.invalidItems)
        fieldRules_[static_cast<std::size_t>(position)]->Field()->AddInvalidItem(value);
}
