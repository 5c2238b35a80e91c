#include "engine/loan_findings.h"

#include <vector>

#include "config/name_findings.h"
#include "core/data_container.h"
#include "core/debug_log.h"

namespace {

// A table without a row number names the loan by its row from 1.
std::int64_t TapeRow(const DataContainer& table, int row) {
    return table.rowNumber != nullptr && row < table.rowNumber->RowCount() ? table.rowNumber->GetInt(row) : row + 1;
}

}  // namespace

void LoanFindings::Note(std::string_view what, const DataContainer& table, int row) {
    const std::int64_t tapeRow = TapeRow(table, row);
    std::lock_guard lock(mutex_);
    auto found = noted_.find(what);
    if (found == noted_.end()) found = noted_.emplace(std::string(what), RowPlaces()).first;
    found->second.Add(tapeRow);
}

void LoanFindings::NoteOnce(std::string_view what, const DataContainer& table, int row) {
    const std::int64_t tapeRow = TapeRow(table, row);
    std::lock_guard lock(mutex_);
    auto seen = notedOnce_.find(what);
    if (seen == notedOnce_.end()) seen = notedOnce_.emplace(std::string(what), std::set<std::int64_t>()).first;
    if (!seen->second.insert(tapeRow).second) return;
    auto found = noted_.find(what);
    if (found == noted_.end()) found = noted_.emplace(std::string(what), RowPlaces()).first;
    found->second.Add(tapeRow);
}

bool LoanFindings::Empty() const {
    std::lock_guard lock(mutex_);
    return noted_.empty();
}

std::vector<std::pair<std::string, long long>> LoanFindings::Noted() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, long long>> noted;
    for (const auto& [what, rows] : noted_) noted.emplace_back(what, rows.Count());
    return noted;
}

void LoanFindings::Clear() {
    std::lock_guard lock(mutex_);
    noted_.clear();
    notedOnce_.clear();
}

void LoanFindings::Tell(std::string_view function, const std::string& then, const std::string& key,
                        const std::function<std::string(std::size_t findings, long long loans)>& summary) {
    std::lock_guard lock(mutex_);
    if (told_ || noted_.empty()) return;
    told_ = true;
    // A loan two findings name (a post code both maps lack) is one loan of
    // the count: the findings noted once per loan count their loans once.
    std::set<std::int64_t> loansOnce;
    for (const auto& [what, rows] : notedOnce_) loansOnce.insert(rows.begin(), rows.end());
    long long loans = static_cast<long long>(loansOnce.size());
    for (const auto& [what, rows] : noted_) {
        if (!notedOnce_.contains(what)) loans += rows.Count();
        std::string text = what + then + (rows.Count() == 1 ? ": tape row " : ": tape rows ");
        const long long more = rows.Count() - static_cast<long long>(rows.KeptCount());
        for (std::size_t k = 0; k < rows.KeptCount(); ++k) {
            if (k > 0) text += k + 1 == rows.KeptCount() && more == 0 ? " and " : ", ";
            text += std::to_string(rows.Place(k));
        }
        if (more > 0) text += " and " + std::to_string(more) + " more";
        rmbs::logWriter::WriteDebugRecord("Warning", function, __LINE__, text);
    }
    name_findings::SetSummaryLine(key, summary(noted_.size(), loans));
}
