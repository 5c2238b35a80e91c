#include "engine/loan_read_findings.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "engine/loan_reads_declared.h"

namespace {

std::atomic<LoanReadFindings*> current{nullptr};

}  // namespace

void LoanReadFindings::Start(const Assumptions& assumptions, bool noting) {
    assumptions_ = &assumptions;
    loans_ = nullptr;
    noting_ = noting;
    unmoved_.clear();
    through_.clear();
    for (const loan_read::Declared* declared : loan_read::DeclaredFor(assumptions.ModelAssumptionList())) {
        if (declared->kind() == loan_read::Kind::kUnmoved) unmoved_.push_back(declared->what());
        if (declared->kind() == loan_read::Kind::kThrough)
            through_.emplace_back(declared->what(), declared->columns().front());
    }
    slotZero_.Clear();
    missed_.Clear();
}

void LoanReadFindings::NoteSlotZero(std::string_view finding, int row) {
    if (noting_ && loans_ != nullptr) slotZero_.NoteOnce(finding, *loans_, row);
}

void LoanReadFindings::NoteMissed(std::string_view finding, int row) {
    if (noting_ && loans_ != nullptr) missed_.NoteOnce(finding, *loans_, row);
}

void LoanReadFindings::Tell() {
    slotZero_.Tell("table_read::Entry", ", and the loan's code is 0: the slot reads 0", "slot zero reads",
                   [](std::size_t tables, long long /*loans*/) {
                       const std::string which = tables == 1 ? "a table" : std::to_string(tables) + " tables";
                       return "slot 0 of " + which +
                              ", which no Cell gives, read as 0 for loans whose code is 0: run with -dlog true to "
                              "list " +
                              (tables == 1 ? "it" : "them");
                   });
    missed_.Tell("loan_read::Missed", "", "items lists lack", [](std::size_t /*findings*/, long long loans) {
        return std::to_string(loans) + (loans == 1 ? " loan leads" : " loans lead") +
               " to an item or key a list or map of the configuration lacks, read as the model reads "
               "it then: run with -dlog true to list " +
               (loans == 1 ? "it" : "them");
    });
}

bool LoanReadFindings::Unmoved(std::string_view table) const {
    return std::find(unmoved_.begin(), unmoved_.end(), table) != unmoved_.end();
}

std::vector<const DataFieldBase*> LoanReadFindings::Sources(const DataFieldBase& cell) const {
    if (loans_ == nullptr || loans_->GetInputField(cell.Name()) == &cell) return {&cell};
    // A value derived from several tape columns (a band of the balance over
    // the valuation) has a Through for each: every one is the loan's, in
    // the order the model declares them. A Through naming a table (the
    // column is derived by that table's read, which says its slot 0) names
    // no tape cell: the read neither says slot 0 again nor names another
    // cell than the calculated one.
    std::vector<const DataFieldBase*> sources;
    bool named = false;
    for (const auto& [calculated, tape] : through_) {
        if (calculated != cell.Name()) continue;
        named = true;
        const DataFieldBase* source = loans_->GetInputField(std::string(tape));
        if (source != nullptr && std::find(sources.begin(), sources.end(), source) == sources.end())
            sources.push_back(source);
    }
    // A calculated column the model names no source of is the cell read.
    return named ? sources : std::vector<const DataFieldBase*>{&cell};
}

LoanReadFindings* LoanReadFindings::Current() { return current.load(std::memory_order_acquire); }

LoanReadFindings::Publish::Publish(LoanReadFindings& findings) { current.store(&findings, std::memory_order_release); }

LoanReadFindings::Publish::~Publish() { current.store(nullptr, std::memory_order_release); }
