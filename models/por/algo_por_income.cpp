// Income tax by bands of the gross income, and the debt-to-income ratio on
// the primary borrower's net income.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/por/algo_por.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace por_income_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsPOR::List;
// By the band of the gross income taxed: the primary borrower's or the
// guarantor's.
const SlotRead kTaxTableCumul{kOwn, "aTaxTableCumul", {ByBand("borrPrimaryGrossIncome|guarGrossIncome")}};
const SlotRead kTaxTable{kOwn, "aTaxTable", {ByBand("borrPrimaryGrossIncome|guarGrossIncome")}};
}  // namespace por_income_reads

void AlgoPOR::CalcIncomeTax(int row) {
    DataContainerPOR& dc = Por();
    const AssumptionsPOR& a = Portuguese();

    // Social security on the whole income, the tax due up to the band's lower
    // bound (cut to whole euros) and the band's rate on the rest. An income of
    // 0 or less leaves the tax as it was.
    auto tax = [&](const DataFieldBase& gross, DataFieldDecimal& out) {
        const double income = gross.GetNumber(row);
        if (!(income > 0)) return;
        const SpectrumClass& bands = BoundSpectrum(a.lstIncomeTaxClass, "lstIncomeTaxClass", row);
        const int band = TruncatedIndex(bands.GetBandID(income));
        const int position = band - 1;
        if (position < 0 || position >= bands.GetNumberOfBounds())
            throw std::out_of_range(AssumptionFailureText("lstIncomeTaxClass", row));
        const double lowerBound = std::trunc(bands.GetLowerBound(position));
        const double dueBelow = por_income_reads::kTaxTableCumul(a.aTaxTableCumul, loan_read::Band(band, &gross), row);
        const double rate = por_income_reads::kTaxTable(a.aTaxTable, loan_read::Band(band, &gross), row);
        out.SetNumber(row, income * a.aSocialSecurityContribution + dueBelow + (income - lowerBound) * rate);
    };
    // The secondary borrower's tax is not computed.
    tax(LUMO_COLUMN(dc, borrPrimaryGrossIncome, row), LUMO_COLUMN(dc, cPriBorrTax, row));
    tax(LUMO_COLUMN(dc, guarGrossIncome, row), LUMO_COLUMN(dc, cGuarTax, row));
}

void AlgoPOR::CalcDTIClass(int row) {
    DataContainerPOR& dc = Por();
    const AssumptionsPOR& a = Portuguese();

    // The tape's net income replaces the derived one.
    DataFieldDecimal& netIncome = LUMO_COLUMN(dc, cNetPriBorrIncome, row);
    const DataFieldBase& tapeNetIncome = LUMO_COLUMN(dc, borrPrimaryNetIncome, row);
    if (!tapeNetIncome.IsNull(row) && tapeNetIncome.GetNumber(row) > 0)
        netIncome.SetNumber(row, tapeNetIncome.GetNumber(row));

    // Only the primary borrower's income counts, whatever the default step
    // found.
    DataFieldDecimal& dti = LUMO_COLUMN(dc, cDTIBorr, row);
    if (netIncome.GetValue(row) > 0) {
        const double ratio = LUMO_COLUMN(dc, cTotalMDIBorr, row).GetValue(row) / (netIncome.GetValue(row) / 12);
        dti.SetNumber(row, ratio);
        LUMO_COLUMN(dc, cRptDTIBorrOnly, row).SetNumber(row, ratio);
    } else {
        dti.SetNumber(row, 0.0);
    }
    if (dti.IsNull(row) || dti.GetValue(row) <= 0) dti.SetNumber(row, a.aDefaultDTI);
    dti.SetNumber(row, std::min(dti.GetValue(row), a.aMaxDTI));

    const SpectrumClass& classes = BoundSpectrum(a.lstDTIClass, "lstDTIClass", row);
    LUMO_COLUMN(dc, cDTIClass, row).SetNumber(row, std::trunc(classes.GetBandID(dti.GetValue(row))));
}
