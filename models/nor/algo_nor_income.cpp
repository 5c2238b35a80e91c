// Income tax and national insurance in bands, net incomes and the
// debt-to-income class.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "models/nor/algo_nor.h"

namespace {

// Weeks of a year: the national insurance thresholds are weekly.
constexpr double kWeeks = 52;

// Income tax and national insurance of a gross income.
double TaxAndInsurance(const Assumptions& a, double gross) {
    // The two tax thresholds are measured from the allowance, not from zero. With an allowance of
    // 10, thresholds of 20 and 50 and a gross income of 100, the 90 above the allowance split into
    // 20, 30 and 40 at the three rates.
    const double allowance = a.aTaxPersonalAllowance;
    const double basic = a.aTaxBasicRateThreshold;
    const double higher = a.aTaxHigherRateThreshold;
    const double tax = a.aTaxStartingRate * std::min(std::max(gross - allowance, 0.0), basic) +
                       a.aTaxBasicRate * std::min(std::max(gross - allowance - basic, 0.0), higher - basic) +
                       a.aTaxHigherRate * std::max(gross - higher - allowance, 0.0);
    // Both parts are held at 0 or more, so an income below the weekly thresholds times 52 gives no
    // negative insurance.
    const double insurance =
        a.aNIRateBelowUpEarningLimit *
            std::max(std::min(gross - kWeeks * a.aNIPrimaryThreshold, kWeeks * a.aNIAdditionalThreshold), 0.0) +
        a.aNIRateAboveUpEarningLimit * std::max(gross - kWeeks * a.aUpEarningLimit, 0.0);
    return insurance + tax;
}

}  // namespace

void AlgoNOR::CalcIncomeTax(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    LUMO_COLUMN(dc, cPriBorrTax, row)
        .SetNumber(row, TaxAndInsurance(a, LUMO_COLUMN(dc, borrPrimaryGrossIncome, row).GetNumber(row)));
    LUMO_COLUMN(dc, cSecBorrTax, row)
        .SetNumber(row, TaxAndInsurance(a, LUMO_COLUMN(dc, borrSecondaryGrossIncome, row).GetNumber(row)));
    LUMO_COLUMN(dc, cPriGuarTax, row).SetNumber(row, 0.0);
}

// The taxes are calculated first because the net incomes below subtract the columns that
// CalcIncomeTax writes.
void AlgoNOR::CalcNetIncome(int row) {
    CalcIncomeTax(row);
    DataContainerNOR& dc = Nor();
    // Without a gross income the tape's net income counts.
    const double primary = LUMO_COLUMN(dc, borrPrimaryGrossIncome, row).GetNumber(row);
    // The tape's net income is taken as it stands; no tax is deducted from it.
    LUMO_COLUMN(dc, cNetPriBorrIncome, row)
        .SetNumber(row, primary > 0 ? primary - LUMO_COLUMN(dc, cPriBorrTax, row).GetValue(row)
                                    : LUMO_COLUMN(dc, borrPrimaryNetncome, row).GetNumber(row));
    const double secondary = LUMO_COLUMN(dc, borrSecondaryGrossIncome, row).GetNumber(row);
    LUMO_COLUMN(dc, cNetSecBorrIncome, row)
        .SetNumber(row, secondary > 0 ? secondary - LUMO_COLUMN(dc, cSecBorrTax, row).GetValue(row)
                                      : LUMO_COLUMN(dc, borrSecondaryNetIncome, row).GetNumber(row));
    LUMO_COLUMN(dc, cNetGuarIncome, row)
        .SetNumber(row, LUMO_COLUMN(dc, guarGrossIncome, row).GetNumber(row) -
                            LUMO_COLUMN(dc, cGuarTax, row).GetValue(row));
}

// Needs the net incomes and cTotalMDIBorr of the row to be filled beforehand.
void AlgoNOR::CalcDTIClass(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const double income = LUMO_COLUMN(dc, cNetPriBorrIncome, row).GetValue(row) +
                          LUMO_COLUMN(dc, cNetSecBorrIncome, row).GetValue(row);
    DataFieldDecimal& dti = LUMO_COLUMN(dc, cDTIBorr, row);
    // The yearly income is brought to a month: 2000 against 60000 a year is 2000 / 5000 = 0.4. The
    // condition also prevents a division by zero.
    if (income > 0) dti.SetNumber(row, LUMO_COLUMN(dc, cTotalMDIBorr, row).GetValue(row) / (income / 12));
    const double ratio = dti.GetValue(row);
    // A ratio equal to either limit is kept. Too low an income replaces the ratio even when it
    // lies within the limits.
    if (ratio < a.aBorrDTIMinLimit || ratio > a.aBorrDTIMaxLimit || income < a.aBorrTotalNetIncomeMinLimit)
        dti.SetNumber(row, a.aBorrDTIReplaceValue);

    // A buy-to-let loan is classed by its interest cover, as the band ID itself.
    DataFieldDecimal& dtiClass = LUMO_COLUMN(dc, cDTIClass, row);
    // The class of other loans uses the ratio read again from the column, so a replacement made
    // above counts.
    if (IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row))
        dtiClass.SetNumber(row, BandID(a.lstICRClass, "lstICRClass", LUMO_COLUMN(dc, loanICR, row).GetNumber(row), row));
    else
        dtiClass.SetNumber(row, Band(a.lstDTIClass, "lstDTIClass", dti.GetValue(row), row));
}
