// Loan preparation and debt-to-income: the region codes from the postcode,
// the shared debt-to-income step and the Belgian class with its income floor.

#include <algorithm>

#include "core/rounding.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/bel/algo_bel.h"
#include "models/common/benelux_steps.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h):
// the regions of the shared steps are the loan's postcode region.
namespace bel_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsBEL::List;
const SlotRead kRegionsToJRegions{kOwn, "aRegionsToJRegions", {ByCode("propPostCodeL")}};
const Through kRegionMVD{kOwn, "cRegionMVD", "propPostCodeL"};
const Through kRegionIndex{kOwn, "cRegionIndex", "propPostCodeL"};
const Through kRegionJumbo{kOwn, "cRegionJumbo", "propPostCodeL"};
}  // namespace bel_preparation_reads

void AlgoBEL::CalcLoanPreCountry(int row) {
    DataContainerBEL& dc = Bel();
    const DataFieldBase& postcode = LUMO_COLUMN(dc, propPostCodeL, row);
    const int code = postcode.GetInt(row);
    // The setters leave a column made read-only by an override file alone.
    LUMO_COLUMN(dc, cRegionMVD, row).SetInt(row, code);
    LUMO_COLUMN(dc, cRegionIndex, row).SetInt(row, code);
    DataFieldInteger& jumbo = LUMO_COLUMN(dc, cRegionJumbo, row);
    if (jumbo.IsReadOnly()) return;
    jumbo.SetInt(row, RoundToInt(bel_preparation_reads::kRegionsToJRegions(Belgian().aRegionsToJRegions,
                                                                          loan_read::Code(postcode, row), row)));
}

// The base's instalment from the tape (instalment over payment frequency)
// stands: no annuity is computed when the tape gives none.
void AlgoBEL::CalcMDI(int /*row*/) {}

void AlgoBEL::CalcDTIBorr(int row) { benelux_steps::CalcDTIBorr(Bel(), row); }

void AlgoBEL::CalcDTIClass(int row) {
    DataContainerBEL& dc = Bel();
    const AssumptionsBEL& a = Belgian();
    DataFieldDecimal& dti = LUMO_COLUMN(dc, cDTIBorr, row);
    const double own = dti.GetValue(row);
    const bool useOwn = !dti.IsNull(row) && own > 0 &&
                        LUMO_COLUMN(dc, cNetPriBorrIncome, row).GetValue(row) >= a.aBorrIncomeMinLimit;
    dti.SetNumber(row, std::min(useOwn ? own : a.aDefaultDTI, a.aMaxDTI));
    const SpectrumClass& classes = BoundSpectrum(a.lstDTIClass, "lstDTIClass", row);
    LUMO_COLUMN(dc, cDTIClass, row).SetNumber(row, TruncatedIndex(classes.GetBandID(dti.GetValue(row))));
}
