/*
 * Gathers, from many threads at once, the loans that fall under each finding, and reports them in
 * one go. Noting files a loan's tape row in the shard that row picks, under that shard's lock
 * alone; the readers merge the shards into one map sorted by text. Telling writes a log record per
 * finding and sets a summary line, after which a flag keeps later calls silent.
 */
#include "engine/loan_findings.h"

#include <vector>

#include "config/name_findings.h"
#include "core/data_container.h"
#include "core/debug_log.h"

namespace {

// A table without a row number names the loan by its row from 1.
std::int64_t TapeRow(const DataContainer& table, int row) {
    // A row past the end of rowNumber falls back the same way: row 0 becomes 1.
    return table.rowNumber != nullptr && row < table.rowNumber->RowCount() ? table.rowNumber->GetInt(row) : row + 1;
}

}  // namespace

void LoanFindings::Note(std::string_view what, const DataContainer& table, int row) {
    const std::int64_t tapeRow = TapeRow(table, row);
    Shard& shard = ShardOf(tapeRow);
    std::lock_guard lock(shard.mutex);
    // The map compares with std::less<>, so a string is built only for a text new to this shard.
    auto found = shard.noted.find(what);
    if (found == shard.noted.end()) found = shard.noted.emplace(std::string(what), RowPlaces()).first;
    found->second.Add(tapeRow);
}

void LoanFindings::NoteOnce(std::string_view what, const DataContainer& table, int row) {
    const std::int64_t tapeRow = TapeRow(table, row);
    Shard& shard = ShardOf(tapeRow);
    std::lock_guard lock(shard.mutex);
    auto seen = shard.notedOnce.find(what);
    if (seen == shard.notedOnce.end())
        seen = shard.notedOnce.emplace(std::string(what), std::unordered_set<std::int64_t>()).first;
    // A failed insert means this loan already stands under this text, so it must not reach the
    // count again.
    if (!seen->second.insert(tapeRow).second) return;
    auto found = shard.noted.find(what);
    if (found == shard.noted.end()) found = shard.noted.emplace(std::string(what), RowPlaces()).first;
    found->second.Add(tapeRow);
}

// Locks one shard at a time, so findings noted meanwhile may be missing from the result.
std::map<std::string, RowPlaces, std::less<>> LoanFindings::Joined() const {
    std::map<std::string, RowPlaces, std::less<>> joined;
    for (const Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        for (const auto& [what, rows] : shard.noted) joined[what].Merge(rows);
    }
    return joined;
}

bool LoanFindings::Empty() const {
    for (const Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        if (!shard.noted.empty()) return false;
    }
    return true;
}

std::vector<std::pair<std::string, long long>> LoanFindings::Noted() const {
    std::vector<std::pair<std::string, long long>> noted;
    for (const auto& [what, rows] : Joined()) noted.emplace_back(what, rows.Count());
    return noted;
}

// Leaves told_ as it is: once Tell has reported, it stays silent even for findings noted after a
// Clear.
void LoanFindings::Clear() {
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        shard.noted.clear();
        shard.notedOnce.clear();
    }
}

void LoanFindings::Tell(std::string_view function, const std::string& then, const std::string& key,
                        const std::function<std::string(std::size_t findings, long long loans)>& summary) {
    std::lock_guard toldLock(toldMutex_);
    if (told_) return;
    const std::map<std::string, RowPlaces, std::less<>> noted = Joined();
    if (noted.empty()) return;
    // Set only after the empty check, so a call with nothing to tell does not use up the one
    // report.
    told_ = true;
    // A loan two findings name (a post code both maps lack) is one loan of
    // the count: the findings noted once per loan count their loans once.
    // A tape row falls to one shard, so the shards' loans add up.
    long long loans = 0;
    std::set<std::string, std::less<>> notedOnce;
    for (const Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        // One set across the shard's findings: tape row 7 under two texts goes in twice and counts
        // as 1.
        std::unordered_set<std::int64_t> loansOnce;
        for (const auto& [what, rows] : shard.notedOnce) {
            notedOnce.insert(what);
            loansOnce.insert(rows.begin(), rows.end());
        }
        loans += static_cast<long long>(loansOnce.size());
    }
    for (const auto& [what, rows] : noted) {
        if (!notedOnce.contains(what)) loans += rows.Count();
        std::string text = what + then + (rows.Count() == 1 ? ": tape row " : ": tape rows ");
        const long long more = rows.Count() - static_cast<long long>(rows.KeptCount());
        for (std::size_t k = 0; k < rows.KeptCount(); ++k) {
            // With rows 3, 9 and 12 kept of 3 this gives "3, 9 and 12"; of 5, "3, 9, 12 and 2
            // more".
            if (k > 0) text += k + 1 == rows.KeptCount() && more == 0 ? " and " : ", ";
            text += std::to_string(rows.Place(k));
        }
        if (more > 0) text += " and " + std::to_string(more) + " more";
        rmbs::logWriter::WriteDebugRecord("Warning", function, __LINE__, text);
    }
    name_findings::SetSummaryLine(key, summary(noted.size(), loans));
}
