#include "models/aus/algo_aus.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/cell_number.h"
#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/parallel_groups.h"
#include "engine/algo_step_checks.h"
#include "engine/list_item_reads.h"
#include "engine/loan_id_group_key.h"
#include "engine/loan_reads.h"
#include "models/aus/aus_cells.h"
#include "models/common/program_lock.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace aus_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsAUS::List;
// A text the list does not know is entered as its first item, whose value
// every loan with that text then reads: the reading of the tape counts such
// a cell already (the column's items are the list's).
const ItemRead kConforming{kOwn, "lstLoanConforming", "loanConforming", Miss::kUnsaid};
const WordRead kCertification{kOwn, "loanCertificationType", "RDM|"};
}  // namespace aus_reads

namespace {

// What the map look-up of a missing list says.
[[noreturn]] void ThrowMissingList() { throw std::out_of_range("invalid map<K, T> key"); }

// Rows of one block of the search for a pool text.
constexpr int kPoolTextRowsPerBlock = 8192;

// The first row of the block whose cell holds a non-blank text, or -1.
int FirstRowWithTextIn(const DataFieldBase& column, int begin, int end, std::string& buffer) {
    for (int row = begin; row < end; ++row)
        if (!column.IsNull(row) && aus_cells::HasNonBlank(aus_cells::Text(column, row, buffer))) return row;
    return -1;
}

// The first row in row order whose cell holds a non-blank text, or -1. The
// first block is searched on the calling thread (a pool that carries the
// text mostly has it at once); the rest on all threads, each block skipped
// once a block below it has found a text. A cell that fails to print fails
// the search only when no row before it holds a text, as row by row.
int FirstRowWithText(const DataFieldBase& column, int rowCount) {
    std::string buffer;
    const int firstEnd = std::min(rowCount, kPoolTextRowsPerBlock);
    if (const int row = FirstRowWithTextIn(column, 0, firstEnd, buffer); row >= 0) return row;
    const int blocks = rowCount <= firstEnd ? 0 : (rowCount - firstEnd - 1) / kPoolTextRowsPerBlock + 1;
    std::vector<int> found(static_cast<std::size_t>(blocks), -1);
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(blocks));
    std::atomic<int> lowestFound{blocks};
    parallel_groups::ForEachGroupInBlocks(blocks, 1, rowCount - firstEnd, [&](int block) {
        if (block > lowestFound.load(std::memory_order_relaxed)) return;
        const auto at = static_cast<std::size_t>(block);
        const int begin = firstEnd + block * kPoolTextRowsPerBlock;
        try {
            std::string cell;
            found[at] = FirstRowWithTextIn(column, begin, std::min(rowCount, begin + kPoolTextRowsPerBlock), cell);
        } catch (...) {
            failures[at] = std::current_exception();
        }
        if (found[at] < 0 && !failures[at]) return;
        int lowest = lowestFound.load(std::memory_order_relaxed);
        while (block < lowest && !lowestFound.compare_exchange_weak(lowest, block, std::memory_order_relaxed)) {
        }
    });
    // The loop's end orders every block's writes before these reads.
    for (std::size_t block = 0; block < found.size(); ++block) {
        if (failures[block]) std::rethrow_exception(failures[block]);
        if (found[block] >= 0) return found[block];
    }
    return -1;
}

}  // namespace

AlgoAUS::AlgoAUS(AssumptionsAUS* assumptions, AlgoStateAUS* state)
    : AlgoCountryBase(assumptions, state), assumptionsAUS_(assumptions), stateAUS_(state) {}

void AlgoAUS::SetCountryDataContainer(DataContainer* table) {
    // The keys counted in the chunk before go to the run's counted groups
    // now, on this one thread: a run of one chunk never needs them.
    EnterKeptGroupKeys();
    containerAUS_ = dynamic_cast<DataContainerAUS*>(table);
    if (table == nullptr) return;
    if (containerAUS_ == nullptr)
        throw std::runtime_error("AUS model: the loan table is not an Australian loan table");
    const AssumptionsAUS& a = Set();
    lists_.translateStateClass = a.FindLookupList("lstTranslateStateClass");
    lists_.translateCountryRegion = a.FindLookupList("lstTranslateCountryRegion");
    lists_.translateCapitalCity = a.FindLookupList("lstTranslateCapitalCity");
    lists_.translateMVDRegion = a.FindLookupList("lstTranslateMVDRegion");
    lists_.capitalCity = a.FindLookupList("lstCapitalCity");
    lists_.mvdArea = a.FindLookupList("lstMVDArea");
    lists_.confidenceRegions = a.FindLookupList("lstConfidenceRegions");
    lists_.loanConforming = a.FindLookupList("lstLoanConforming");
    firstRowOfBorrower_.assign(static_cast<std::size_t>(table->RowCount()), -1);
    groupCounted_.assign(static_cast<std::size_t>(table->RowCount()), 0);
}

void AlgoAUS::ResetState() {
    State().Clear();
    loanBalances_.Forget();
    Set().ClearRunValues();
    std::fill(firstRowOfBorrower_.begin(), firstRowOfBorrower_.end(), -1);
    std::fill(groupCounted_.begin(), groupCounted_.end(), 0);
    keptKeys_.clear();
    groupsCountedSinceKept_.store(false, std::memory_order_relaxed);
}

std::string AlgoAUS::GetBorrowerGroupKey(int row) { return LoanIdGroupKey(AUS(), row); }

void AlgoAUS::CheckRequiredAssumptions() {
    AssumptionsAUS& a = Set();
    if (a.runMode_ == 4) a.aBankBillSwapRate = kStratsBankBillSwapRate;
    a.CheckOverriddenAssumptions({{"aBankBillSwapRate", "Bank Bill Swap Rate(%)"}});
}

int AlgoAUS::Translate(const LookupList* list, const loan_read::ItemRead& read, const SpectrumClass& spectrum,
                       const DataFieldBase& column, double x, int row) {
    if (list == nullptr) ThrowMissingList();
    const int band = spectrum.GetBandIDInt(x);
    // The band's figure, not the cell, is what the run names.
    if (!list->CarriesValue(band)) [[unlikely]]
        ThrowNoListItem(read.list(), row, "of ID " + IntToString(band),
                        ", the band of " + spectrum.GetCode() + " for " + column.Name() + " " +
                            cellnumber::FormatGeneral14(x));
    return static_cast<int>(AtolLike(read.DisplayNameOf(*list, band, column, row)));
}

bool AlgoAUS::IsReducedDoc(int row) const {
    return aus_cells::Reads(aus_reads::kCertification, LUMO_COLUMN(AUS(), loanCertificationType, row), row, "RDM");
}

int AlgoAUS::ConformityCode(int row) const {
    if (lists_.loanConforming == nullptr) ThrowMissingList();
    LookupList& list = *lists_.loanConforming;
    thread_local std::string buffer;
    const DataFieldBase& column = LUMO_COLUMN(AUS(), loanConforming, row);
    const std::string_view text = aus_cells::Text(column, row, buffer);
    const int item = aus_reads::kConforming.IndexOf(list, text, column, row, -1);
    if (item >= 0) return item < list.ItemCount() ? list.ValueCodes()[static_cast<std::size_t>(item)] : 0;
    // The list enters a text it does not know (as its first item) under the
    // program lock; every loan with that text reads the first item's value.
    ProgramLock::Guard guard;
    return list.GetValue(text);
}

double AlgoAUS::MVDFactor(int row) const {
    const double factor = LUMO_COLUMN(AUS(), loanMVDAdj, row).GetNumber(row);
    return factor != 0.0 ? factor : 1.0;
}

void AlgoAUS::PrepareScenario(bool isFirstScenario) {
    AssumptionsAUS& a = Set();
    AlgoStateAUS::ScenarioSlot(a.aScenario);
    a.firstScenario_ = isFirstScenario;
    if (isFirstScenario) {
        // Loans of an earlier chunk are added before their rows are taken
        // again.
        AddPendingLoanBalances();
        const int rows = containerAUS_ != nullptr ? std::max(containerAUS_->RowCount(), 0) : 0;
        loanBalances_.Prepare(static_cast<std::size_t>(rows), AusPoolFigures::kMonths - 1);
        a.acGeographicHit.assign(static_cast<std::size_t>(a.GetLookupList("lstCountryState").ItemCount()) + 1, 0.0);
        a.regionHit_.assign(static_cast<std::size_t>(a.GetLookupList("lstCountryRegion").ItemCount()) + 1, 1.0);

        a.lmiTableWorking_ = a.aLmiTable;
        for (auto& row : a.lmiTableWorking_)
            for (double& value : row) value = std::min(value, 1.0);

        // Applied once: the Australian run reads its one data file in one
        // chunk, and the set starts every pool run with factors of 1.
        const struct {
            double adjustment;
            bool applicableIf, applicableState;
        } adjustments[AssumptionsAUS::kGlobalAdjustments] = {
            {a.aEmploymentDataSupplieAdj, a.aEmploymentDataSupplieAdjApplicableIf,
             a.aEmploymentDataSupplieAdjApplicableState},
            {a.aFTBIdentifiedFinalAdj, a.aFTBIdentifiedFinalAdjApplicableIf, a.aFTBIdentifiedFinalAdjApplicableState},
            {a.aFurtherAdvancedAdj, a.aFurtherAdvancedAdjApplicableIf, a.aFurtherAdvancedAdjApplicableState},
            {a.aOtherGlobalFactorAdj, a.aOtherGlobalFactorApplicableIf, a.aOtherGlobalFactorApplicableState},
            {a.aWaffSentitivityTestAdj, a.aWaffSentitivityTestApplicableIf, a.aWaffSentitivityTestApplicableState},
        };
        a.globalDefaultMultiplier_ = 1.0;
        for (std::size_t i = 0; i < AssumptionsAUS::kGlobalAdjustments; ++i) {
            if (adjustments[i].applicableIf == adjustments[i].applicableState) {
                a.adjustmentApplied_[i] = true;
                a.adjustmentFactor_[i] += adjustments[i].adjustment;
            }
            a.globalDefaultMultiplier_ *= a.adjustmentFactor_[i];
        }
    }
    // The pre-loan step of every loan would bring these to the same values;
    // a chunk without rows never reaches it.
    if (containerAUS_ != nullptr && containerAUS_->RowCount() > 0) PreparePoolValues();
}

void AlgoAUS::PreparePoolValues() {
    AssumptionsAUS& a = Set();
    for (int& rating : a.aMortInsurerRating) rating = std::clamp(rating, 1, kWorstRating);

    // One column per provider and one for "no provider"; at least ten.
    LookupList& providers = a.GetLookupList("lstLoanMIProvider");
    const int providerCount = providers.ItemCount();
    const std::size_t columns = static_cast<std::size_t>(std::max(10, providerCount + 1));
    a.notchTable_.assign(AssumptionsAUS::kNotches, std::vector<int>(columns, 0));
    for (int provider = 1; provider <= providerCount; ++provider) {
        const int rating = CheckedAt(a.aMortInsurerRating, static_cast<std::size_t>(provider));
        for (int notch = 0; notch < AssumptionsAUS::kNotches; ++notch)
            a.notchTable_[static_cast<std::size_t>(notch)][static_cast<std::size_t>(provider)] =
                notch == AssumptionsAUS::kNotches - 1 ? kWorstRating : std::min(rating + notch, kWorstRating);
    }

    int worst = 0;
    for (int rating : a.aMortInsurerRating) worst = std::max(worst, rating);
    a.worstInsurerRating_ = std::min(worst, kWorstRating);
    // not a loan's value: the worst rating the configuration gives its insurers
    a.worstInsurerRatingName_ = a.GetLookupList("lstLoanMIRatingLevel").GetNameOfValue(a.worstInsurerRating_);

    // On the main thread, before the loops: the list may enter a name.
    a.genworthRating_ = CheckedAt(a.aMortInsurerRating, static_cast<std::size_t>(providers.GetValue("Genworth")));
    a.qbeRating_ = CheckedAt(a.aMortInsurerRating, static_cast<std::size_t>(providers.GetValue("QBE")));

    SetPoolTexts();

    if (a.aMinFloorPercOfInitPool < a.aMinFloorPercOfInitPoolLowCutOff ||
        a.aMinFloorPercOfInitPool > a.aMinFloorPercOfInitPoolHighCutOff)
        a.aMinFloorPercOfInitPool = a.aMinFloorPercOfInitPoolDefault;
}

void AlgoAUS::SetPoolTexts() {
    AssumptionsAUS& a = Set();
    DataContainerAUS& t = AUS();
    DataFieldBase* const columns[3] = {t.loanTextOther1, t.loanTextOther2, t.loanTextOther3};
    const char* const names[3] = {"loanTextOther1", "loanTextOther2", "loanTextOther3"};
    std::string buffer;
    for (std::size_t i = 0; i < a.poolTexts_.size(); ++i) {
        if (!a.poolTexts_[i].empty()) continue;
        const DataFieldBase& column = BoundColumn(columns[i], names[i], 0);
        const int row = FirstRowWithText(column, t.RowCount());
        if (row >= 0) a.poolTexts_[i].assign(aus_cells::Text(column, row, buffer));
    }
}

// Steps the Australian model keeps empty.
void AlgoAUS::CalcIncomeTax(int /*row*/) {}
void AlgoAUS::CalcDTIBorr(int /*row*/) {}
void AlgoAUS::CalcUnderwriterHit(int /*row*/) {}
void AlgoAUS::CalcFXHit(int /*row*/) {}
void AlgoAUS::CalcLoanPurposeHit(int /*row*/) {}
void AlgoAUS::CalcPayFreqHit(int /*row*/) {}
void AlgoAUS::CalcArrearHit(int /*row*/) {}
void AlgoAUS::CalcIRHit(int /*row*/) {}
void AlgoAUS::CalcPaymethodHit(int /*row*/) {}
void AlgoAUS::CalcAggressiveLendingHit(int /*row*/) {}
void AlgoAUS::CalcJumboAdj(const LoanGroup& /*group*/) {}
