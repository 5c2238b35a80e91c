// The year series that no scenario changes (the capital accumulation, the
// outstanding and the guaranteed balances, and their borrower totals) are
// kept from one scenario run of a chunk to the next: writing them again, and
// refilling them with their defaults before, is most of the memory traffic of
// a Dutch scenario run. What they were worked out from is kept per loan, so
// that a borrower whose inputs changed after all is worked out afresh.

#include <bit>
#include <cstdint>

#include "models/ned/algo_ned.h"

namespace {

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

bool AlgoNED::LoanSeriesInputs::operator==(const LoanSeriesInputs& other) const {
    return SameBits(years, other.years) && SameBits(balance, other.balance) &&
           SameBits(monthlyRate, other.monthlyRate) && SameBits(current, other.current) && last == other.last &&
           applied == other.applied && linear == other.linear;
}

bool AlgoNED::GuaranteeSeriesInputs::operator==(const GuaranteeSeriesInputs& other) const {
    return SameBits(original, other.original) && SameBits(years, other.years) &&
           SameBits(seasoned, other.seasoned) && SameBits(monthlyRate, other.monthlyRate) && last == other.last &&
           guaranteed == other.guaranteed;
}

void AlgoNED::ForgetSeriesInputs() {
    const std::size_t rows = ned_ != nullptr ? static_cast<std::size_t>(ned_->RowCount()) : 0;
    loanSeriesInputs_.assign(rows, {});
    guaranteeSeriesInputs_.assign(rows, {});
}

template <class Inputs>
bool AlgoNED::KeepSeriesInputs(std::vector<Inputs>& kept, int row, const Inputs& inputs) {
    const auto index = static_cast<std::size_t>(row);
    // A row the vectors do not cover is worked out every time.
    if (row < 0 || index >= kept.size()) return false;
    Inputs& slot = kept[index];
    if (slot.known && slot == inputs) return true;
    slot = inputs;
    slot.known = false;
    return false;
}

template <class Inputs>
void AlgoNED::MarkSeriesKnown(std::vector<Inputs>& kept, const LoanGroup& group) {
    for (int row : group) {
        const auto index = static_cast<std::size_t>(row);
        if (row >= 0 && index < kept.size()) kept[index].known = true;
    }
}

template bool AlgoNED::KeepSeriesInputs(std::vector<LoanSeriesInputs>&, int, const LoanSeriesInputs&);
template bool AlgoNED::KeepSeriesInputs(std::vector<GuaranteeSeriesInputs>&, int, const GuaranteeSeriesInputs&);
template void AlgoNED::MarkSeriesKnown(std::vector<LoanSeriesInputs>&, const LoanGroup&);
template void AlgoNED::MarkSeriesKnown(std::vector<GuaranteeSeriesInputs>&, const LoanGroup&);

void AlgoNED::RestoreSeries(const LoanGroup& group,
                            std::initializer_list<const DataContainerNED::YearColumns*> series) {
    for (const DataContainerNED::YearColumns* columns : series)
        for (DataFieldDecimal* column : *columns) {
            // As the reset: a read-only column keeps its cells (SetNumber
            // leaves them), and a column that holds no cells of its own
            // reads its default already.
            if (!column->HasCellStorage()) continue;
            // Only cells that differ are written: a chunk's first run finds
            // them at their defaults.
            const double value = column->default_;
            for (int row : group)
                if (!SameBits(column->GetValue(row), value)) column->SetNumber(row, value);
        }
}
