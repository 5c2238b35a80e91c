// Loan preparation, terms, instalments, borrower totals and debt-to-income.

#include <cmath>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/rounding.h"
#include "engine/algo_country_base.h"
#include "engine/algo_step_checks.h"

namespace {

// A missing text key takes the loan's own identifier; the missing mark stays.
void FillMissingKey(DataFieldBase& key, std::string_view name, const DataFieldBase& loanId, int row) {
    // A key that is present is never overwritten. Loans without one get different keys as long as
    // their loan identifiers differ.
    if (!key.IsNull(row)) return;
    auto* text = dynamic_cast<DataFieldText*>(&key);
    // The cast gives null when the column does not hold text, and the failure then names the
    // column and row. Because the null check comes first, such a column fails only at a row where
    // its value is missing.
    if (text == nullptr) ThrowAssumptionFailure(name, row);
    text->SetString(row, loanId.GetText(row));
}

}  // namespace

// The country steps enclose the common ones. CalcLoanPreCountry runs first, so an adjusted balance
// it sets is kept by the null checks below; CalcLoanPreCountryEnd runs last and can read the
// totals, keys and seasoning.
void AlgoCountryBase::CalcLoanPre(int row) {
    CalcLoanPreCountry(row);
    DataContainer& dc = Table();

    DataFieldBase& balOrigAdj = LUMO_COLUMN(dc, loanBalOrigAdj, row);
    DataFieldBase& balCurrAdj = LUMO_COLUMN(dc, loanBalCurrAdj, row);
    // The defaults must be in place before the totals, which read the adjusted columns. With no
    // adjusted balance, an original balance of 200000 and an associated loan of 50000 give a
    // cTotalBalOrigLoan of 250000.
    if (balOrigAdj.IsNull(row)) balOrigAdj.StoreNumber(row, LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row));
    if (balCurrAdj.IsNull(row)) balCurrAdj.StoreNumber(row, LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row));

    LUMO_COLUMN(dc, cTotalBalOrigLoan, row)
        .SetNumber(row, balOrigAdj.GetNumber(row) + LUMO_COLUMN(dc, loanAssoLoanBalOrig, row).GetNumber(row));
    LUMO_COLUMN(dc, cTotalBalCurrLoan, row)
        .SetNumber(row, balCurrAdj.GetNumber(row) + LUMO_COLUMN(dc, loanAssoLoanBalCurr, row).GetNumber(row));

    const DataFieldBase& loanId = LUMO_COLUMN(dc, loanID, row);
    FillMissingKey(LUMO_COLUMN(dc, propertyID, row), "propertyID", loanId, row);
    FillMissingKey(LUMO_COLUMN(dc, borrowerID, row), "borrowerID", loanId, row);

    // Both dates are day numbers, so their difference is in days. The months stay fractional here,
    // unlike the rounded terms in CalcLoanTerm, and are negative for a loan dated after the run.
    const double runDay = assumptions_->aDateRun.GetDayNumber();
    LUMO_COLUMN(dc, cRptSeasoning, row)
        .SetNumber(row, (runDay - LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row)) / kDaysPerMonth);

    CalcLoanPreCountryEnd(row);
}

// Sets the monthly instalment from the reported payment, then the original and remaining terms.
// CalcMDI comes last because its fallback needs cOTM and must see whether a reported instalment
// was already stored.
void AlgoCountryBase::CalcLoanTerm(int row) {
    DataContainer& dc = Table();

    const int payFreq = LUMO_COLUMN(dc, loanPayFreq, row).GetInt(row);
    // The frequency acts as the number of months one payment covers: 900 with a frequency of 3
    // gives 300 a month. At 0 or below nothing is written, which also avoids a division by zero.
    if (payFreq > 0)
        LUMO_COLUMN(dc, cMDI, row).SetNumber(row, LUMO_COLUMN(dc, loanPayInstallment, row).GetNumber(row) / payFreq);

    const DataFieldBase& termOrig = LUMO_COLUMN(dc, loanTermOrig, row);
    const DataFieldBase& dateOrig = LUMO_COLUMN(dc, loanDateOrig, row);
    const DataFieldBase& maturity = LUMO_COLUMN(dc, loanMaturityDate, row);
    const bool bothDates = !dateOrig.IsNull(row) && !maturity.IsNull(row);
    DataFieldDecimal& otm = LUMO_COLUMN(dc, cOTM, row);
    // A reported term wins over the dates, which are only used to derive whole months when it is
    // missing. With neither, cOTM is not written here.
    if (!termOrig.IsNull(row))
        otm.SetNumber(row, termOrig.GetInt(row));
    else if (bothDates)
        otm.SetNumber(row, RoundToInt((maturity.GetNumber(row) - dateOrig.GetNumber(row)) / kDaysPerMonth));

    const double runDay = assumptions_->aDateRun.GetDayNumber();
    // The remaining term ignores the reported original term and is 0 unless both dates are
    // present. It has no floor, so a maturity well before the run date gives a negative number.
    LUMO_COLUMN(dc, cRTM, row)
        .SetNumber(row, bothDates ? RoundToInt((maturity.GetNumber(row) - runDay) / kDaysPerMonth) : 0.0);

    CalcMDI(row);
}

// Fills in a level monthly instalment when none is known. It reads cTotalBalOrigLoan, so
// CalcLoanPre has to run before it, and cEffectiveLoanIR as a yearly fraction.
void AlgoCountryBase::CalcMDI(int row) {
    DataContainer& dc = Table();
    DataFieldDecimal& mdi = LUMO_COLUMN(dc, cMDI, row);
    // A positive instalment, such as one derived from the reported payment, is kept.
    if (mdi.GetValue(row) > 0) return;
    const double balance = LUMO_COLUMN(dc, cTotalBalOrigLoan, row).GetValue(row);
    const double rate = LUMO_COLUMN(dc, cEffectiveLoanIR, row).GetValue(row) / 12;
    const double months = LUMO_COLUMN(dc, cOTM, row).GetValue(row);
    double instalment = 0.0;
    // For a balance of 120000 over 240 months, a yearly rate of 0.06 is 0.005 a month and gives
    // about 859.72. The annuity formula would be 0/0 at a zero rate, so a rate of 0 or less
    // divides evenly: 120000 / 240 = 500. Without a positive term the instalment is 0.
    if (months > 0)
        instalment = rate > 0 ? balance * rate / (1 - std::pow(1 + rate, -months)) : balance / months;
    mdi.SetNumber(row, instalment);
}

// Writes the borrower totals on every row of the group, so later steps can work from a single row.
// The country step at the end runs even for an empty group.
void AlgoCountryBase::CalcGroupTotalBalBorr(const LoanGroup& group) {
    if (!group.empty()) {
        DataContainer& dc = Table();
        // Columns are looked up once, through the first row, and reused for the whole group.
        // front() needs at least one row, hence the check above.
        const int first = group.front();
        const DataFieldDecimal& balOrig = LUMO_COLUMN(dc, cTotalBalOrigLoan, first);
        const DataFieldBase& priorCharge = LUMO_COLUMN(dc, loanPriorChargeAmt, first);
        const DataFieldDecimal& balCurr = LUMO_COLUMN(dc, cTotalBalCurrLoan, first);
        const DataFieldBase& assoOrig = LUMO_COLUMN(dc, loanAssoLoanBalOrig, first);
        const DataFieldBase& assoCurr = LUMO_COLUMN(dc, loanAssoLoanBalCurr, first);
        DataFieldDecimal& totalBalOrig = LUMO_COLUMN(dc, cTotalBalOrigBorr, first);
        DataFieldDecimal& totalPriorCharge = LUMO_COLUMN(dc, cTotalPriorChargeAmtBorr, first);
        DataFieldDecimal& totalBalCurr = LUMO_COLUMN(dc, cTotalBalCurrBorr, first);
        DataFieldDecimal& totalAssoOrig = LUMO_COLUMN(dc, cTotalAssoLoanBalOrig, first);
        DataFieldDecimal& totalAssoCurr = LUMO_COLUMN(dc, cTotalAssoLoanBalCurr, first);
        DataFieldDecimal& maxCreditLine = LUMO_COLUMN(dc, cMaxCreditLine, first);
        const auto set = [&](int row, double sumBalOrig, double sumPriorCharge, double sumBalCurr, double sumAssoOrig,
                             double sumAssoCurr) {
            totalBalOrig.SetNumber(row, sumBalOrig);
            totalPriorCharge.SetNumber(row, sumPriorCharge);
            totalBalCurr.SetNumber(row, sumBalCurr);
            totalAssoOrig.SetNumber(row, sumAssoOrig);
            totalAssoCurr.SetNumber(row, sumAssoCurr);
            // Reads back the total stored a few lines earlier, so it must stay after that write.
            maxCreditLine.SetNumber(row, totalBalOrig.GetValue(row));
        };
        // Two loans of 100 and 50 both get 150 when summing is on, and keep 100 and 50 when it is
        // off. Summing takes two passes because no row can be written until the total is complete.
        if (SumsBalancesOverBorrower()) {
            double sumBalOrig = 0, sumPriorCharge = 0, sumBalCurr = 0, sumAssoOrig = 0, sumAssoCurr = 0;
            for (int row : group) {
                sumBalOrig += balOrig.GetValue(row);
                sumPriorCharge += priorCharge.GetNumber(row);
                sumBalCurr += balCurr.GetValue(row);
                sumAssoOrig += assoOrig.GetNumber(row);
                sumAssoCurr += assoCurr.GetNumber(row);
            }
            for (int row : group) set(row, sumBalOrig, sumPriorCharge, sumBalCurr, sumAssoOrig, sumAssoCurr);
        } else {
            // Each loan's own figures, as read: no sum that would turn a -0 into 0.
            for (int row : group)
                set(row, balOrig.GetValue(row), priorCharge.GetNumber(row), balCurr.GetValue(row),
                    assoOrig.GetNumber(row), assoCurr.GetNumber(row));
        }
    }
    CalcGroupTotalBalBorrCountry(group);
}

// Property values are summed over the group in every case, without asking
// SumsBalancesOverBorrower. The weights set alongside stay per loan.
void AlgoCountryBase::CalcGroupTotalPropValueBorr(const LoanGroup& group) {
    if (!group.empty()) {
        DataContainer& dc = Table();
        const int first = group.front();
        const DataFieldDecimal& meanOrig = LUMO_COLUMN(dc, cMeanPropValueOrig, first);
        const DataFieldDecimal& meanLatest = LUMO_COLUMN(dc, cMeanPropValueLatest, first);
        double sumOrig = 0, sumLatest = 0;
        for (int row : group) {
            sumOrig += meanOrig.GetValue(row);
            sumLatest += meanLatest.GetValue(row);
        }
        DataFieldDecimal& totalOrig = LUMO_COLUMN(dc, cTotalPropValueOrigBorr, first);
        DataFieldDecimal& totalLatest = LUMO_COLUMN(dc, cTotalPropValueLatestBorr, first);
        DataFieldDecimal& loanWeight = LUMO_COLUMN(dc, cLoanCharWT, first);
        DataFieldDecimal& propWeight = LUMO_COLUMN(dc, cPropCharWT, first);
        const DataFieldDecimal& balCurr = LUMO_COLUMN(dc, cTotalBalCurrLoan, first);
        for (int row : group) {
            totalOrig.SetNumber(row, sumOrig);
            totalLatest.SetNumber(row, sumLatest);
            loanWeight.SetNumber(row, balCurr.GetValue(row));
            const double latest = meanLatest.GetValue(row);
            // Only the weight falls back to the original value. With a latest value of 0 and an
            // original of 200000 the weight is 200000, while the latest total gains nothing from
            // that loan.
            propWeight.SetNumber(row, latest > 0 ? latest : meanOrig.GetValue(row));
        }
    }
    CalcGroupTotalPropValueBorrCountry(group);
}

// Needs cMDI on all rows of the group, so CalcLoanTerm must have run for each of them. The total
// feeds the ratio in CalcDTIBorr.
void AlgoCountryBase::CalcGroupTotalMDIBorr(const LoanGroup& group) {
    if (!group.empty()) {
        DataContainer& dc = Table();
        const int last = group.back();
        // Marks one row per borrower, the last of the group; the other rows are not written here.
        LUMO_COLUMN(dc, cOneRecordBorr, last).SetNumber(last, 1.0);
        const DataFieldDecimal& mdi = LUMO_COLUMN(dc, cMDI, last);
        double sum = 0;
        for (int row : group) sum += mdi.GetValue(row);
        DataFieldDecimal& total = LUMO_COLUMN(dc, cTotalMDIBorr, last);
        for (int row : group) total.SetNumber(row, sum);
    }
    CalcGroupTotalMDIBorrCountry(group);
}

void AlgoCountryBase::CalcNetIncome(int row) {
    // Must come first, since the tax columns it writes are subtracted below.
    CalcIncomeTax(row);
    DataContainer& dc = Table();
    LUMO_COLUMN(dc, cNetPriBorrIncome, row)
        .SetNumber(row, GrossIncome(Earner::kPrimary, row) - LUMO_COLUMN(dc, cPriBorrTax, row).GetValue(row));
    LUMO_COLUMN(dc, cNetSecBorrIncome, row)
        .SetNumber(row, GrossIncome(Earner::kSecondary, row) - LUMO_COLUMN(dc, cSecBorrTax, row).GetValue(row));
    LUMO_COLUMN(dc, cNetGuarIncome, row)
        .SetNumber(row, GrossIncome(Earner::kGuarantor, row) - LUMO_COLUMN(dc, cGuarTax, row).GetValue(row));
}

double AlgoCountryBase::GrossIncome(Earner earner, int row) {
    DataContainer& dc = Table();
    switch (earner) {
        case Earner::kPrimary:
            return LUMO_COLUMN(dc, borrPrimaryGrossIncome, row).GetNumber(row);
        case Earner::kSecondary:
            return LUMO_COLUMN(dc, borrSecondaryGrossIncome, row).GetNumber(row);
        case Earner::kGuarantor:
            // The guarantor leaves the switch for the final return, so every path returns a value.
            break;
    }
    return LUMO_COLUMN(dc, guarGrossIncome, row).GetNumber(row);
}

// Writes zero taxes, which makes each net income equal to the gross one in CalcNetIncome.
void AlgoCountryBase::CalcIncomeTax(int row) {
    DataContainer& dc = Table();
    LUMO_COLUMN(dc, cPriBorrTax, row).SetNumber(row, 0.0);
    LUMO_COLUMN(dc, cSecBorrTax, row).SetNumber(row, 0.0);
    LUMO_COLUMN(dc, cGuarTax, row).SetNumber(row, 0.0);
}

// A reported ratio above 0 is used as it stands. Otherwise the ratio is the borrower's monthly
// instalments over monthly net income, so CalcNetIncome and CalcGroupTotalMDIBorr must run first.
// Guarantor income is not counted.
void AlgoCountryBase::CalcDTIBorr(int row) {
    DataContainer& dc = Table();
    const DataFieldBase& borrDti = LUMO_COLUMN(dc, borrDTI, row);
    DataFieldDecimal& dti = LUMO_COLUMN(dc, cDTIBorr, row);
    if (!borrDti.IsNull(row) && borrDti.GetNumber(row) > 0) {
        dti.SetNumber(row, borrDti.GetNumber(row));
    } else {
        DataFieldDecimal& netPri = LUMO_COLUMN(dc, cNetPriBorrIncome, row);
        DataFieldDecimal& netSec = LUMO_COLUMN(dc, cNetSecBorrIncome, row);
        // A missing or negative income becomes 0 in the column itself, so a primary income of
        // -5000 does not reduce a secondary one of 30000. When a reported ratio is used, the
        // columns stay untouched.
        for (DataFieldDecimal* income : {&netPri, &netSec})
            if (income->IsNull(row) || income->GetValue(row) <= 0) income->SetNumber(row, 0.0);
        const double income = netPri.GetValue(row) + netSec.GetValue(row);
        // Income is yearly and instalments are monthly: 1200 against 48000 a year is 1200 / 4000 =
        // 0.3. Without income the ratio is 0, not a high value.
        dti.SetNumber(row, income > 0 ? LUMO_COLUMN(dc, cTotalMDIBorr, row).GetValue(row) / (income / 12) : 0.0);
    }
    // Catches a negative instalment total; a reported ratio is already above 0 here.
    if (dti.GetValue(row) < 0) dti.SetNumber(row, 0.0);
}

// Run this after CalcDTIBorr. The band becomes the second index of aDefaultTable in the base
// frequency step, and a borrower without income gets the band that 0 falls in.
void AlgoCountryBase::CalcDTIClass(int row) {
    DataContainer& dc = Table();
    const SpectrumClass& classes = BoundSpectrum(assumptions_->lstDTIClass, "lstDTIClass", row);
    LUMO_COLUMN(dc, cDTIClass, row).SetNumber(row, classes.GetBandID(LUMO_COLUMN(dc, cDTIBorr, row).GetValue(row)));
}
