// The end-of-row calculations of a scenario, report group by report group.

#include <algorithm>
#include <iostream>
#include <numeric>
#include <stdexcept>

#include "results/result_catalog.h"
#include "results/row_output.h"

namespace {

const char* const kWhere = "ResultCatalog::NotifyEndDatarow";

// Finds the representative of i in a union-find forest, where a root is its own parent. Each step
// points i at its grandparent, which shortens the path for later calls: with parents 0, 0, 1, 2 a
// call for 3 goes to 1 and then to 0.
int Root(std::vector<int>& parent, int i) {
    while (parent[static_cast<std::size_t>(i)] != i) {
        parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        i = parent[static_cast<std::size_t>(i)];
    }
    return i;
}

}  // namespace

// Joins linked reports, directly or through others, into one group. With 4 reports and the single
// link 1-3 the groups are {0}, {1, 3} and {2}.
std::vector<std::vector<int>> ResultCatalog::IndependentReportGroups() const {
    const int count = static_cast<int>(reports_.size());
    std::vector<int> parent(static_cast<std::size_t>(count));
    std::iota(parent.begin(), parent.end(), 0);
    for (const auto& [a, b] : reportLinks_) {
        // Links to positions outside the report list are skipped before they can index parent.
        if (a < 0 || b < 0 || a >= count || b >= count) continue;
        const int ra = Root(parent, a);
        const int rb = Root(parent, b);
        // The smaller root wins, so a root is the lowest position of its group and parents never
        // point upwards.
        if (ra != rb) parent[static_cast<std::size_t>(std::max(ra, rb))] = std::min(ra, rb);
    }
    // Groups in the order of their first report, positions ascending.
    std::vector<std::vector<int>> groups;
    std::vector<int> groupOfRoot(static_cast<std::size_t>(count), -1);
    for (int position = 0; position < count; ++position) {
        const auto root = static_cast<std::size_t>(Root(parent, position));
        if (groupOfRoot[root] < 0) {
            groupOfRoot[root] = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<std::size_t>(groupOfRoot[root])].push_back(position);
    }
    return groups;
}

ResultCatalog::EndOfRowPass::EndOfRowPass(ResultCatalog& catalog, std::vector<int> rows)
    : catalog_(catalog), rows_(std::move(rows)), groups_(catalog.IndependentReportGroups()) {
    named_.resize(catalog.reports_.size());
    for (std::size_t position = 0; position < named_.size(); ++position)
        named_[position] = catalog.IsNamed(static_cast<int>(position)) ? 1 : 0;
    // One event list per group, so that each task writes only to its own.
    events_.resize(groups_.size());
}

// Works through the rows for one group, keeping output and failures as events for Finish to
// replay. Within a row the reports run in ascending position.
void ResultCatalog::EndOfRowPass::RunTask(int task) {
    const std::vector<int>& group = groups_[static_cast<std::size_t>(task)];
    std::vector<Event>& events = events_[static_cast<std::size_t>(task)];
    row_output::Capture printed;
    const row_output::Capturing capturing(printed);
    for (std::size_t rowIndex = 0; rowIndex < rows_.size(); ++rowIndex) {
        const int row = rows_[rowIndex];
        for (const int position : group) {
            ResultAlgo& report = *catalog_.reports_[static_cast<std::size_t>(position)];
            bool failed = false;
            bool ends = false;
            std::string what;
            int resultSize = 0;
            std::exception_ptr foreign;
            try {
                report.NotifyEndDatarow(row);
            } catch (const std::exception& failure) {
                failed = true;
                what = failure.what();
                // Read now, because Finish works from the event alone; a report without a main
                // calculation counts as size 0.
                ResultFunctorBase* main = report.GetResultCalculation();
                resultSize = main == nullptr ? 0 : main->GetResultSize();
                // A named report's failure ends the run: the row-by-row form
                // never reaches what would follow it.
                ends = named_[static_cast<std::size_t>(position)] != 0;
            } catch (...) {
                failed = true;
                // An exception outside std::exception has no text to keep, so the object itself is
                // stored for Finish to rethrow.
                foreign = std::current_exception();
                ends = true;
            }
            // A report that succeeds without output leaves no event.
            if (!failed && !printed.used) continue;
            events.push_back({rowIndex, position, printed.out.str(), printed.err.str(), failed, std::move(what),
                              resultSize, foreign});
            printed.Clear();
            // Leaves only after the event is stored, so Finish still sees the failure. An unnamed
            // report's std::exception does not stop the group.
            if (ends) return;
        }
    }
}

// Replays the events of all groups by row, then by position. A report sits in one group and runs
// once per row, so no two events tie and the unstable sort gives a fixed order.
void ResultCatalog::EndOfRowPass::Finish() {
    std::vector<const Event*> all;
    for (const auto& list : events_)
        for (const Event& event : list) all.push_back(&event);
    std::sort(all.begin(), all.end(), [](const Event* a, const Event* b) {
        return a->rowIndex != b->rowIndex ? a->rowIndex < b->rowIndex : a->position < b->position;
    });
    for (const Event* event : all) {
        // What the report printed before failing comes out ahead of its failure text.
        if (!event->out.empty()) std::cout << event->out << std::flush;
        if (!event->err.empty()) std::cerr << event->err << std::flush;
        if (!event->failed) continue;
        if (event->foreign) std::rethrow_exception(event->foreign);
        const bool named = named_[static_cast<std::size_t>(event->position)] != 0;
        const std::string code = catalog_.CodeOfPosition(event->position);
        WriteFailureText(kWhere, event->what, event->position, event->resultSize, named ? &code : nullptr);
        // The throw drops every later event: if a named report fails at row index 2, output
        // another group stored for row index 5 is not printed.
        if (named) throw std::runtime_error("RESULT ALGO :" + code);
    }
}
