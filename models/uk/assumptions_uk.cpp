#include "models/uk/assumptions_uk.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "config/model_vocabulary.h"
#include "config/value_reading.h"
#include "core/checked_read.h"
#include "core/matrix.h"
#include "engine/loan_reads.h"
#include "models/common/index_end_date.h"

// What the derivations below read before the first loan, each by an index
// of its own (a region of the list, a column the copy takes, a scenario
// value), never by a loan's value: declared so that the checks before the
// first loan know how each dimension is read (engine/loan_reads.h).
namespace uk_assumption_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUK::List;
const SlotRead kPropertyHaircutOLTVUK{kOwn, "aPropertyHaircutOLTVUK", {ByFixed(), ByFixed()}};
const SlotRead kDisposableIncome{kOwn, "aDisposableIncome", {ByFixed()}};
const SlotRead kHalifaxHousePriceToIncomeRatio{kOwn, "aHalifaxHousePriceToIncomeRatio", {ByFixed()}};
const SlotRead kSustainableHousePriceUK{kOwn, "aSustainableHousePriceUK", {ByFixed()}};
const SlotRead kMVDStressBelowSust{kOwn, "aMVDStressBelowSust", {ByScenario()}};
const SlotRead kMVDInflationAdjustment{kOwn, "aMVDInflationAdjustment", {ByScenario()}};
}  // namespace uk_assumption_reads

std::string AssumptionsUK::GetMissingAssumptions() { return std::string(); }

const AssumptionBinder<AssumptionsUK>& AssumptionsUK::Binder() {
#define LUMO_UK_BIND(kind, member, ...) LUMO_BIND(AssumptionsUK, kind, member __VA_OPT__(, ) __VA_ARGS__),
#define LUMO_UK_DECIMAL(member) LUMO_UK_BIND(Decimal, member)
#define LUMO_UK_BOOLEAN(member) LUMO_UK_BIND(Boolean, member)
#define LUMO_UK_VECTOR(member) LUMO_UK_BIND(Vector, member)
#define LUMO_UK_TABLE(member) LUMO_UK_BIND(Table, member)
#define LUMO_UK_SPECTRUM(member) LUMO_UK_BIND(Spectrum, member)
    // The fourth index rate is the LIBOR as well.
    static constexpr AssumptionBinder<AssumptionsUK>::Hooks kSetsLibor{.afterCell = [](AssumptionsUK& set, int idx1) {
        if (idx1 == 3) set.aLIBOR = set.aInterestRateIndexRate[3];
    }};
    static const AssumptionBinder<AssumptionsUK> binder({
        LUMO_UK_DECIMALS(LUMO_UK_DECIMAL)
        LUMO_UK_DECIMAL(aRTBDefaultCurve1to6) LUMO_UK_DECIMAL(aRTBDefaultCurve7to18)
        LUMO_UK_DECIMAL(aRTBDefaultCurve19to30) LUMO_UK_DECIMAL(aRTBDefaultCurve31to42)
        LUMO_UK_DECIMAL(aLIBOR) LUMO_UK_DECIMAL(aBOHit)
        LUMO_UK_BOOLEANS(LUMO_UK_BOOLEAN)
        LUMO_UK_VECTORS(LUMO_UK_VECTOR)
        LUMO_UK_BIND(Vector, aInterestRateIndexRate, kSetsLibor)
        LUMO_UK_TABLES(LUMO_UK_TABLE)
        LUMO_UK_BIND(Table, aEmplCertifHitUK, {.extraColumns = 1})
        LUMO_UK_BIND(SpectrumTable, aIlliquidPropertyValues)
        LUMO_UK_SPECTRA(LUMO_UK_SPECTRUM)
    }, {.unboundSpectrumReadsAsNone = true});
#undef LUMO_UK_SPECTRUM
#undef LUMO_UK_TABLE
#undef LUMO_UK_VECTOR
#undef LUMO_UK_BOOLEAN
#undef LUMO_UK_DECIMAL
#undef LUMO_UK_BIND
    return binder;
}

int AssumptionsUK::IndexQuarter(int dayNumber) const {
    return 4 * (YearOfDayNumber(dayNumber) - aIndexStartDate.GetYear()) + QuarterOfDayNumber(dayNumber) -
           aIndexStartDate.GetQuarter() + 1;
}

void AssumptionsUK::SetDerivedAssumptions() {
    minDateDay_ = kMinDateDay;
    indexTableLast_ = static_cast<int>(aIndexTable.size()) - 1;
    DeriveIndexEndDate(*this);
    aToday = aDateRun;
    CopyPropertyHaircuts();
    DeriveSustainableDiscounts();
    DeriveMarketValueDeclines();
}

std::vector<FixedText> AssumptionsUK::FixedTexts() const {
    std::vector<FixedText> texts{
        {FixedText::In::kList, "lstRegionIndex", "INVALID POSTCODE",
         "its first item, {first}, takes the largest sustainable discount, meant for the loans without a known "
         "postcode"}};
    // The property type names the loans of the active tape template look up
    // in the QSA index list; a name it lacks takes its first item.
    static const std::vector<std::string> kNames{"House", "Flat", "Maisonette", "Other"};
    static const std::vector<std::string> kBoeNames{"House", "Bungalow", "Flat", "Other"};
    for (const std::string& name : aBOEFlag ? kBoeNames : kNames)
        texts.push_back({FixedText::In::kList, "lstPropertyIndexQSA", name,
                         "a loan of property type " + name + " takes the QSA haircut of its first item, {first}"});
    return texts;
}

void AssumptionsUK::CopyPropertyHaircuts() {
    // The UK table holds four valuation types; they land in the columns the
    // base table uses for them in the active tape template.
    static constexpr int kBoeTargets[4] = {1, 3, 6, 9};
    static constexpr int kBoeSources[4] = {3, 2, 1, 4};
    static constexpr int kTargets[4] = {3, 4, 5, 6};
    static constexpr int kSources[4] = {1, 2, 3, 4};
    const int* targets = aBOEFlag ? kBoeTargets : kTargets;
    const int* sources = aBOEFlag ? kBoeSources : kSources;
    for (std::size_t row = 0; row < aPropertyHaircutOLTVUK.size(); ++row) {
        const std::vector<double>& source = aPropertyHaircutOLTVUK[row];
        std::vector<double>& target = CheckedAt(aPropertyHaircutOLTV, row);
        for (int i = 0; i < 4; ++i) {
            CheckedAt(target, static_cast<std::size_t>(targets[i])) =
                CheckedAt(source, static_cast<std::size_t>(sources[i]));
        }
    }
}

void AssumptionsUK::DeriveSustainableDiscounts() {
    const int closingRow = std::min(IndexQuarter(aIndexEndDate.GetDayNumber()), IndexQuarter(aDateRun.GetDayNumber()));
    for (std::size_t r = 1; r < aDisposableIncome.size(); ++r) {
        const double sustainable = CheckedAt(aHalifaxHousePriceToIncomeRatio, r) * aDisposableIncome[r];
        CheckedAt(aSustainableHousePriceUK, r) = sustainable;
        // A run date or index end before the index starts reads before
        // its first quarter.
        if (closingRow < 0) ThrowVectorSubscriptError(&aIndexTable);
        const double index = CheckedAt(CheckedAt(aIndexTable, static_cast<std::size_t>(closingRow)), r);
        CheckedAt(aSustainableDiscount, r) = (index - sustainable) / index;
    }
    // Loans without a known postcode take the harshest regional discount.
    // A list without that item points at its first item (named: FixedTexts).
    const LookupList& regions = GetLookupList("lstRegionIndex");
    const int item = regions.GetIndex("INVALID POSTCODE", 0);
    const int code = CheckedAt(regions.ValueCodes(), static_cast<std::size_t>(item));
    const double largest =
        aSustainableDiscount.empty() ? 0.0 : *std::max_element(aSustainableDiscount.begin(), aSustainableDiscount.end());
    if (code < 0) ThrowVectorSubscriptError(&aSustainableDiscount);
    CheckedAt(aSustainableDiscount, static_cast<std::size_t>(code)) = largest;
}

void AssumptionsUK::DeriveMarketValueDeclines() {
    for (std::size_t j = 1; j < aSustainableDiscount.size(); ++j) {
        const double overvaluation = aSustainableDiscount[j];
        std::vector<double>& row = CheckedAt(aMVDTable, j);
        for (std::size_t k = 1; k <= 7; ++k) {
            const double stress = CheckedAt(aMVDStressBelowSust, k);
            CheckedAt(row, k) = overvaluation > 0
                                    ? 1 - (1 - overvaluation - CheckedAt(aMVDInflationAdjustment, k)) * (1 - stress)
                                    : stress;
        }
    }
}
