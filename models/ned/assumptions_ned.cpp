#include "models/ned/assumptions_ned.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/int_text.h"
#include "core/matrix.h"
#include "core/spectrum.h"
#include "models/common/index_end_date.h"

AssumptionsNED::AssumptionsNED() = default;

std::string AssumptionsNED::GetMissingAssumptions() { return std::string(); }

const AssumptionBinder<AssumptionsNED>& AssumptionsNED::Binder() {
#define LUMO_NED_BIND(kind, member) LUMO_BIND(AssumptionsNED, kind, member),
#define LUMO_NED_DECIMAL(member) LUMO_NED_BIND(Decimal, member)
#define LUMO_NED_DATE(member) LUMO_NED_BIND(DateValue, member)
#define LUMO_NED_BOOLEAN(member) LUMO_NED_BIND(Boolean, member)
#define LUMO_NED_VECTOR(member) LUMO_NED_BIND(Vector, member)
#define LUMO_NED_TABLE(member) LUMO_NED_BIND(Table, member)
#define LUMO_NED_SPECTRUM_TABLE(member) LUMO_NED_BIND(SpectrumTable, member)
#define LUMO_NED_SPECTRUM(member) LUMO_NED_BIND(Spectrum, member)
    static const AssumptionBinder<AssumptionsNED> binder({
        LUMO_NED_DECIMALS(LUMO_NED_DECIMAL)
        LUMO_NED_DATES(LUMO_NED_DATE)
        LUMO_NED_BOOLEANS(LUMO_NED_BOOLEAN)
        LUMO_NED_VECTORS(LUMO_NED_VECTOR)
        LUMO_NED_VECTOR(aSustitutionHit) LUMO_NED_VECTOR(aPayoutRatio)
        LUMO_NED_TABLES(LUMO_NED_TABLE)
        LUMO_NED_SPECTRUM_TABLES(LUMO_NED_SPECTRUM_TABLE)
        LUMO_NED_SPECTRA(LUMO_NED_SPECTRUM)
    });
#undef LUMO_NED_SPECTRUM
#undef LUMO_NED_SPECTRUM_TABLE
#undef LUMO_NED_TABLE
#undef LUMO_NED_VECTOR
#undef LUMO_NED_BOOLEAN
#undef LUMO_NED_DATE
#undef LUMO_NED_DECIMAL
#undef LUMO_NED_BIND
    return binder;
}

void AssumptionsNED::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& listCode) {
    BoundAssumptions::SetCountryValueAssumption(name, code, value, listCode);
    // The base entered a named list already; a value without a list code is
    // entered with the first list, whatever the name.
    if (code == assumption_code::kList && listCode.empty()) assumptionListIndex_[name] = 0;
}

void AssumptionsNED::SetDerivedAssumptions() {
    DeriveIndexEndDate(*this);
    // The guarantee results read rows 1 to 31 and columns 1 to 3 of the
    // default timing table; a smaller table is refused before the run instead
    // of being read past its end.
    bool fits = static_cast<int>(aNHGDefaultDistribution.size()) > kDistributionRows;
    for (int row = 1; fits && row <= kDistributionRows; ++row)
        fits = static_cast<int>(aNHGDefaultDistribution[static_cast<std::size_t>(row)].size()) > kDistributionColumns;
    if (!fits)
        throw std::out_of_range(
            MatrixIndexErrorText("aNHGDefaultDistribution", kDistributionRows, kDistributionColumns));
}
