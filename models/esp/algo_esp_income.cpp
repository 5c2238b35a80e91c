// The debt-to-income ratio and class from the annual income.

#include <cmath>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "models/esp/algo_esp.h"

void AlgoESP::CalcDTIClass(int row) {
    DataContainerESP& dc = Esp();
    const AssumptionsESP& a = Spanish();
    // A restructured loan is measured against the income declared at its
    // restructuring; no income, or too little, takes the default ratio.
    const DataFieldBase& income =
        IsRestructured(row) ? LUMO_COLUMN(dc, annualIncomeRestruct, row) : LUMO_COLUMN(dc, borrPrimaryGrossIncome, row);
    DataFieldDecimal& dti = LUMO_COLUMN(dc, cDTIBorr, row);
    if (income.IsNull(row) || income.GetNumber(row) < a.aBorrTotalNetIncomeMinLimit)
        dti.SetNumber(row, a.aDefaultDTI);
    else
        dti.SetNumber(row, LUMO_COLUMN(dc, cMDI, row).GetValue(row) * 12 / income.GetNumber(row));
    const SpectrumClass& classes = BoundSpectrum(a.lstDTIClass, "lstDTIClass", row);
    LUMO_COLUMN(dc, cDTIClass, row).SetNumber(row, std::trunc(classes.GetBandID(dti.GetValue(row))));
}
