#include "models/uk/assumptions_uk.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/checked_read.h"
#include "core/matrix.h"

std::string AssumptionsUK::GetMissingAssumptions() { return std::string(); }

void AssumptionsUK::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                              const std::string& /*listCode*/) {
    RecordAssumptionDatatype(name, code);
    if (code == 0) {
#define LUMO_UK_SET_DECIMAL(member) \
    if (name == #member) {          \
        member = AtofLike(value);   \
        return;                     \
    }
        LUMO_UK_DECIMALS(LUMO_UK_SET_DECIMAL)
        LUMO_UK_SET_DECIMAL(aRTBDefaultCurve1to6)
        LUMO_UK_SET_DECIMAL(aRTBDefaultCurve7to18)
        LUMO_UK_SET_DECIMAL(aRTBDefaultCurve19to30)
        LUMO_UK_SET_DECIMAL(aRTBDefaultCurve31to42)
        LUMO_UK_SET_DECIMAL(aLIBOR)
        LUMO_UK_SET_DECIMAL(aBOHit)
#undef LUMO_UK_SET_DECIMAL
    } else if (code == 5) {
#define LUMO_UK_SET_BOOLEAN(member)  \
    if (name == #member) {           \
        member = IsTrueText(value);  \
        return;                      \
    }
        LUMO_UK_BOOLEANS(LUMO_UK_SET_BOOLEAN)
#undef LUMO_UK_SET_BOOLEAN
    }
    // LIST values were mapped to their list by the base already.
}

void AssumptionsUK::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == 6) {
#define LUMO_UK_SIZE_VECTOR(member)                                               \
    if (name == #member) {                                                        \
        member.assign(static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1))), 0.0); \
        return;                                                                   \
    }
        LUMO_UK_VECTORS(LUMO_UK_SIZE_VECTOR)
#undef LUMO_UK_SIZE_VECTOR
    } else if (code == 7) {
        // The certification table carries one cell more per row than its
        // second dimension counts.
        const int extra = name == "aEmplCertifHitUK" ? 1 : 0;
#define LUMO_UK_SIZE_TABLE(member)                                                                       \
    if (name == #member) {                                                                               \
        member = MakeMatrix2D(GetSizeDimMatrix(element, 1), std::max(0, GetSizeDimMatrix(element, 2)) + extra); \
        return;                                                                                          \
    }
        LUMO_UK_TABLES(LUMO_UK_SIZE_TABLE)
#undef LUMO_UK_SIZE_TABLE
    } else if (code == 9 && name == "aIlliquidPropertyValues") {
        std::map<int, int> cellsPerIndex;
        CountCellsPerIndex(element, cellsPerIndex);
        aIlliquidPropertyValues.clear();
        const int distinct = static_cast<int>(cellsPerIndex.size());
        for (int i = 0; i <= distinct; ++i) {
            auto count = cellsPerIndex.find(i);
            aIlliquidPropertyValues.emplace_back(count == cellsPerIndex.end() ? 0 : count->second);
        }
    }
    // Three-dimensional elements: the UK keeps none.
}

namespace {

void StoreVectorCell(std::vector<double>& target, const std::string& name, const std::string& value, int idx1,
                     int idx2) {
    if (idx1 < 0 || idx1 >= static_cast<int>(target.size())) {
        throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
    }
    target[static_cast<std::size_t>(idx1)] = AtofLike(value);
}

void StoreTableCell(Matrix2D& target, const std::string& name, const std::string& value, int idx1, int idx2) {
    if (idx1 < 0 || idx1 >= static_cast<int>(target.size()) || idx2 < 0 ||
        idx2 >= static_cast<int>(target[static_cast<std::size_t>(idx1)].size())) {
        throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
    }
    target[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = AtofLike(value);
}

}  // namespace

void AssumptionsUK::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                         int idx2, int /*idx3*/) {
    if (code == 6) {
#define LUMO_UK_CELL_VECTOR(member)                         \
    if (name == #member) {                                  \
        StoreVectorCell(member, name, value, idx1, idx2);   \
        if (&member == &aInterestRateIndexRate && idx1 == 3) aLIBOR = member[3]; \
        return;                                             \
    }
        LUMO_UK_VECTORS(LUMO_UK_CELL_VECTOR)
#undef LUMO_UK_CELL_VECTOR
    } else if (code == 7) {
#define LUMO_UK_CELL_TABLE(member)                        \
    if (name == #member) {                                \
        StoreTableCell(member, name, value, idx1, idx2);  \
        return;                                           \
    }
        LUMO_UK_TABLES(LUMO_UK_CELL_TABLE)
#undef LUMO_UK_CELL_TABLE
    }
}

void AssumptionsUK::SetCountrySpectrum(const xercesc::DOMElement* spectrum) {
    // The UK keeps a copy of its own, which takes the code over.
    SpectrumClass* copy = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
    const std::string& code = copy->GetCode();
#define LUMO_UK_BIND_SPECTRUM(member) \
    if (code == #member) member = copy;
    LUMO_UK_SPECTRA(LUMO_UK_BIND_SPECTRUM)
#undef LUMO_UK_BIND_SPECTRUM
}

void AssumptionsUK::SetCountrySpectrumCell(const std::string& name, int code, const std::string& value,
                                           int spectrumIndex, const std::string& lowerBound) {
    if (code != 9 || name != "aIlliquidPropertyValues") return;
    if (spectrumIndex < 0 || spectrumIndex >= static_cast<int>(aIlliquidPropertyValues.size())) {
        throw std::out_of_range(MatrixIndexErrorText(name, spectrumIndex, 0));
    }
    SpectrumClass& target = aIlliquidPropertyValues[static_cast<std::size_t>(spectrumIndex)];
    if (target.BandCount() >= target.GetNumberOfBounds()) {
        throw std::out_of_range(MatrixIndexErrorText(name, spectrumIndex, target.BandCount()));
    }
    target.AddBand(lowerBound, value);
}

AssumptionMember AssumptionsUK::FindAssumption(const std::string& name) const {
#define LUMO_UK_FIND(member) \
    if (name == #member) return &member;
    LUMO_UK_DECIMALS(LUMO_UK_FIND)
    LUMO_UK_BOOLEANS(LUMO_UK_FIND)
    LUMO_UK_VECTORS(LUMO_UK_FIND)
    LUMO_UK_TABLES(LUMO_UK_FIND)
    LUMO_UK_FIND(aIlliquidPropertyValues)
#undef LUMO_UK_FIND
#define LUMO_UK_FIND_SPECTRUM(member) \
    if (name == #member) return member ? AssumptionMember(static_cast<const SpectrumClass*>(member)) : AssumptionMember();
    LUMO_UK_SPECTRA(LUMO_UK_FIND_SPECTRUM)
#undef LUMO_UK_FIND_SPECTRUM
    return Assumptions::FindAssumption(name);
}

int AssumptionsUK::IndexQuarter(int dayNumber) const {
    return 4 * (YearOfDayNumber(dayNumber) - aIndexStartDate.GetYear()) + QuarterOfDayNumber(dayNumber) -
           aIndexStartDate.GetQuarter() + 1;
}

void AssumptionsUK::SetDerivedAssumptions() {
    minDateDay_ = kMinDateDay;
    indexTableLast_ = static_cast<int>(aIndexTable.size()) - 1;
    const int endDay = std::max(aIndexStartDate.GetDayNumber(),
                                std::min(aIndexEndDateLimit.GetDayNumber(), aIndexEndDate.GetDayNumber()));
    aIndexEndDate.SetDayNumber(endDay);
    aToday = aDateRun;
    CopyPropertyHaircuts();
    DeriveSustainableDiscounts();
    DeriveMarketValueDeclines();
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
        if (closingRow < 0) ThrowVectorSubscriptError();
        const double index = CheckedAt(CheckedAt(aIndexTable, static_cast<std::size_t>(closingRow)), r);
        CheckedAt(aSustainableDiscount, r) = (index - sustainable) / index;
    }
    // Loans without a known postcode take the harshest regional discount.
    // A list without that item points at its first item.
    const LookupList& regions = GetLookupList("lstRegionIndex");
    const int item = regions.GetIndex("INVALID POSTCODE", 0);
    const int code = CheckedAt(regions.ValueCodes(), static_cast<std::size_t>(item));
    const double largest =
        aSustainableDiscount.empty() ? 0.0 : *std::max_element(aSustainableDiscount.begin(), aSustainableDiscount.end());
    if (code < 0) ThrowVectorSubscriptError();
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
