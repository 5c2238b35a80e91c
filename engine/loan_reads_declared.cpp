/*
 * Turns the declarations that loan readers register as linked objects into the per-model summaries
 * other steps ask for. DeclaredFor walks the chain and keeps those in the model's scope, and the
 * other gatherers start from its result, each picking the kinds it needs. DeclaredTables merges
 * table reads into flags per dimension and answers queries from them; DeclaredWords merges
 * compared words and caches them per model; LeadsTo formats text lines, replacing calculated
 * columns by their tape columns. The declarations must be constructed before these run, as a later
 * one is missed by tables already built and words already cached.
 */
#include "engine/loan_reads_declared.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

#include "config/assumption_list.h"
#include "config/assumptions.h"

namespace loan_read {

std::vector<const Declared*> DeclaredFor(const AssumptionList& model) {
    std::vector<const Declared*> declared;
    for (const Declared* d = Declared::All(); d != nullptr; d = d->next())
        if (InScope(d->scope(), model)) declared.push_back(d);
    // Constructed last first: in the order of construction.
    std::reverse(declared.begin(), declared.end());
    return declared;
}

DeclaredTables::DeclaredTables(const AssumptionList& model) {
    // Readers of one table are merged: a flag set by one stays set whatever the others declare, so
    // their order does not matter.
    for (const Declared* d : DeclaredFor(model)) {
        if (d->kind() != Kind::kTable) continue;
        const auto& read = static_cast<const SlotRead&>(*d);
        auto found = tables_.find(read.table());
        if (found == tables_.end()) found = tables_.emplace(std::string(read.table()), std::vector<Ways>()).first;
        std::vector<Ways>& ways = found->second;
        // Grows to the reader with the most dimensions and never shrinks, so a reader of fewer
        // leaves the rest intact.
        if (ways.size() < static_cast<std::size_t>(read.dimensions()))
            ways.resize(static_cast<std::size_t>(read.dimensions()));
        for (int k = 0; k < read.dimensions(); ++k) {
            Ways& way = ways[static_cast<std::size_t>(k)];
            switch (read.dim(k).from) {
                case From::kCode:
                    way.code = true;
                    break;
                case From::kBand:
                case From::kPlace:
                case From::kFixed:
                    way.band = true;
                    break;
                case From::kScenario:
                    way.scenario = true;
                    break;
                case From::kScenarioSlot:
                    way.slot = true;
                    break;
            }
        }
    }
}

DeclaredTables::Tables::const_iterator DeclaredTables::Find(std::string_view table) const {
    // The exact name wins over the stem. Only the last suffix is cut, and once: "aHit_P" falls
    // back to "aHit", but "aHit_P_Q" only to "aHit_P".
    auto found = tables_.find(table);
    // A variant's table ("aCRA_P") is read under its stem.
    if (const std::size_t cut = table.rfind('_'); found == tables_.end() && cut != std::string_view::npos && cut > 0)
        found = tables_.find(table.substr(0, cut));
    return found;
}

std::optional<GivenTableSlots::Read> DeclaredTables::ReadOf(const std::string& table, int dimension) const {
    const auto found = Find(table);
    if (found == tables_.end() || dimension < 0 || static_cast<std::size_t>(dimension) >= found->second.size())
        return std::nullopt;
    // Where readers differ, code outranks band, and band outranks scenario or slot: a dimension
    // one reader indexes by code and another by band gives kByCellCode.
    const Ways& way = found->second[static_cast<std::size_t>(dimension)];
    using Read = GivenTableSlots::Read;
    // A code's slot 0 is published: its reader tells a loan without a code,
    // one whose cells give it and an item of ID 0 apart.
    if (way.code) return Read::kByCellCode;
    if (way.band) return Read::kByCode;
    return Read::kByRun;
}

// A dimension that some reader also indexes by code or band is left out. An empty vector means the
// table is declared but has no such dimension, unlike nullopt.
std::optional<std::vector<int>> DeclaredTables::ScenarioDimensions(std::string_view table) const {
    const auto found = Find(table);
    if (found == tables_.end()) return std::nullopt;
    std::vector<int> dimensions;
    for (std::size_t k = 0; k < found->second.size(); ++k)
        if (found->second[k].scenario && !found->second[k].code && !found->second[k].band)
            dimensions.push_back(static_cast<int>(k));
    return dimensions;
}

const std::map<std::string, std::string, std::less<>>& DeclaredWords(const AssumptionList& model) {
    static std::mutex lock;
    static std::map<const AssumptionList*, std::map<std::string, std::string, std::less<>>> gathered;
    // Held through the gathering, so a second thread cannot see a half-filled entry. The reference
    // stays valid after release because adding another model does not move a std::map's nodes.
    std::lock_guard guard(lock);
    // Keyed by the list's address, not its content: each model's list must keep one address for
    // the program's life.
    const auto [found, fresh] = gathered.try_emplace(&model);
    std::map<std::string, std::string, std::less<>>& words = found->second;
    if (!fresh) return words;
    for (const Declared* d : DeclaredFor(model)) {
        if (d->kind() != Kind::kWord) continue;
        std::string& held = words[std::string(d->columns().front())];
        std::string_view more = d->what();
        // The capitals mark leads the column's words.
        if (more.starts_with('*')) {
            if (!held.starts_with('*')) held.insert(0, "*");
            more.remove_prefix(1);
        }
        // A closing bar yields no empty word: in "CL|Credit Logement|" the second word ends at the
        // last character, which puts from at the size.
        for (std::size_t from = 0; from < more.size();) {
            std::size_t end = more.find('|', from);
            if (end == std::string_view::npos) end = more.size();
            const std::string word(more.substr(from, end - from));
            from = end + 1;
            // The bars make whole words match, so "CL" is not found within "CLX|". The leading
            // mark hides the first word from that test, hence the second one. With "Credit
            // Logement|" held and "*CL|Credit Logement|" added, held becomes "*Credit Logement|",
            // gains "CL|", and the repeated word is caught by the second test.
            if (("|" + held).find("|" + word + "|") == std::string::npos &&
                !(held.starts_with('*') && held.substr(1).starts_with(word + "|")))
                held += word + "|";
        }
    }
    return words;
}

void NameMissingDeclaredLists(const Assumptions& assumptions) {
    // Has each list looked up once however many readers need it. The insert comes last in the
    // condition, so only lists declared without a column enter the set.
    std::set<std::string_view> named;
    for (const Declared* d : DeclaredFor(assumptions.ModelAssumptionList()))
        if (d->kind() == Kind::kList && d->columns().front().empty() && named.insert(d->what()).second)
            assumptions.FindLookupList(std::string(d->what()));
}

namespace {

// The columns of a declaration's text, "|" between them ("iCurr_val_type|
// iOrig_val_type"); none of an empty one.
std::vector<std::string_view> Columns(std::string_view text) {
    std::vector<std::string_view> columns;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('|', from);
        if (end == std::string_view::npos) end = text.size();
        // Empty pieces are dropped, and the views point into the declaration's own text.
        if (end > from) columns.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return columns;
}

// Whether a name is an assumption table's ("aRegionsToJRegions"), not a
// loan column's.
bool NamesTable(std::string_view name) {
    // The cast is needed because isupper is undefined for a negative char.
    return name.size() >= 2 && name[0] == 'a' && std::isupper(static_cast<unsigned char>(name[1])) != 0;
}

}  // namespace

std::vector<std::string> LeadsTo(const AssumptionList& model) {
    // The set both sorts the lines and drops repeats, as when two readers index the same table by
    // the same column.
    std::set<std::string> lines;
    const std::vector<const Declared*> declared = DeclaredFor(model);
    // A calculated column a Through names leads from its tape columns (a
    // value of several, from each); one derived by a table's read (a
    // Through naming the table) is no tape column's: it stays the column it
    // is.
    std::map<std::string_view, std::vector<std::string_view>> through;
    for (const Declared* d : declared)
        if (d->kind() == Kind::kThrough && !NamesTable(d->columns().front()))
            through[d->what()].push_back(d->columns().front());
    // Follows one step only, and a column without a Through stands for itself. For example,
    // cLtvBand gives iBalance and iValuation, while cJRegion, derived from aRegionHit, stays
    // cJRegion.
    const auto tape = [&through](std::string_view column) {
        const auto found = through.find(column);
        return found != through.end() ? found->second : std::vector<std::string_view>{column};
    };
    for (const Declared* d : declared) {
        // What every model may read is no column of this model's own.
        if (d->scope().list == nullptr && d->scope().fragment == nullptr) continue;
        switch (d->kind()) {
            case Kind::kTable: {
                const auto& read = static_cast<const SlotRead&>(*d);
                for (int k = 0; k < read.dimensions(); ++k) {
                    const Dim& dim = read.dim(k);
                    const char* how = dim.from == From::kCode    ? "code"
                                      : dim.from == From::kBand  ? "band"
                                      : dim.from == From::kPlace ? "place"
                                                                 : nullptr;
                    // Scenario, scenario slot and fixed dimensions come from no loan column, so
                    // they give no line.
                    if (how == nullptr) continue;
                    for (const std::string_view column : Columns(dim.column))
                        for (const std::string_view from : tape(column))
                            lines.insert(std::string(from) + "\ttable\t" + std::string(read.table()) + " IDX" +
                                         std::to_string(k + 1) + "\t" + how);
                }
                break;
            }
            case Kind::kList:
                // A list needed without a column has nothing to lead from;
                // NameMissingDeclaredLists handles those.
                if (d->columns().front().empty()) break;
                // The closing tab keeps the fourth field, left empty, so these lines split like
                // the table lines.
                lines.insert(std::string(d->columns().front()) + "\tlist\t" + std::string(d->what()) + "\t");
                break;
            case Kind::kMap:
                lines.insert(std::string(d->columns().front()) + "\tmap\t" + std::string(d->what()) + "\t");
                break;
            case Kind::kWord:
                // Words are listed per declaration, not merged as in DeclaredWords: two word reads
                // of iGuarantor with different words give two lines.
                lines.insert(std::string(d->columns().front()) + "\tword\t" + std::string(d->what()) + "\t");
                break;
            case Kind::kUnmoved:
            case Kind::kThrough:
                break;
        }
    }
    return {lines.begin(), lines.end()};
}

}  // namespace loan_read
