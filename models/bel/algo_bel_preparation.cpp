// Loan preparation and debt-to-income: the region codes from the postcode,
// the shared debt-to-income step and the Belgian class with its income floor.

#include <algorithm>

#include "core/rounding.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "models/bel/algo_bel.h"
#include "models/common/benelux_steps.h"

void AlgoBEL::CalcLoanPreCountry(int row) {
    DataContainerBEL& dc = Bel();
    const int code = LUMO_COLUMN(dc, propPostCodeL, row).GetInt(row);
    // The setters leave a column made read-only by an override file alone.
    LUMO_COLUMN(dc, cRegionMVD, row).SetInt(row, code);
    LUMO_COLUMN(dc, cRegionIndex, row).SetInt(row, code);
    DataFieldInteger& jumbo = LUMO_COLUMN(dc, cRegionJumbo, row);
    if (jumbo.IsReadOnly()) return;
    jumbo.SetInt(row, RoundToInt(TableEntry(Belgian().aRegionsToJRegions, code, "aRegionsToJRegions", row)));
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
