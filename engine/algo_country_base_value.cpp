// Indexation of the property value and loan-to-value.

#include "config/assumptions.h"
#include "core/data_container.h"
#include "engine/algo_country_base.h"
#include "engine/algo_step_checks.h"

// Turns the move of a price index into a factor per row, applies it to the property value, and
// derives loan-to-value ratios and a band. CalcIndexation writes two factors, 1 plus the credited
// share of the index change; CalcIndexedPropValue multiplies the latest value by each, and CalcLTV
// divides the current ratio by the first, so both rely on the row's factors. With an index going
// from 100 to 120 and a credit of 0.5, the factor is 0.2 * 0.5 + 1 = 1.1.
void AlgoCountryBase::CalcIndexation(int row) {
    DataContainer& dc = Table();
    const double close = LUMO_COLUMN(dc, cIndexClose, row).GetValue(row);
    const double orig = LUMO_COLUMN(dc, cIndexOrig, row).GetValue(row);
    const bool appreciated = close > orig;
    DataFieldDecimal& credit = LUMO_COLUMN(dc, cPropIndexCredit, row);
    credit.SetNumber(row, appreciated ? assumptions_->aIndexCreditAppreciation
                                      : assumptions_->aIndexCreditDepreciation);
    const double change = close / orig - 1;
    LUMO_COLUMN(dc, cIndexation, row).SetNumber(row, change * credit.GetValue(row) + 1);
    // The two factors can differ only after a rise; otherwise both use the depreciation credit,
    // and an unchanged index gives 1 whatever the credit.
    const double jumboCredit = appreciated ? assumptions_->aIndexCreditAppreciationJHTest
                                           : assumptions_->aIndexCreditDepreciation;
    LUMO_COLUMN(dc, cIndexationForJH, row).SetNumber(row, change * jumboCredit + 1);
}

void AlgoCountryBase::CalcIndexedPropValue(int row) {
    DataContainer& dc = Table();
    const double latest = LUMO_COLUMN(dc, propValueLatest, row).GetNumber(row);
    LUMO_COLUMN(dc, cIndexedPropValue, row).SetNumber(row, latest * LUMO_COLUMN(dc, cIndexation, row).GetValue(row));
    LUMO_COLUMN(dc, cIndexedPropValueForJH, row)
        .SetNumber(row, latest * LUMO_COLUMN(dc, cIndexationForJH, row).GetValue(row));
}

void AlgoCountryBase::CalcLTVBand(int row) {
    // Fills cOLTV, which the band lookup below reads, so it has to come first.
    CalcLTV(row);
    DataContainer& dc = Table();
    const SpectrumClass& classes = BoundSpectrum(assumptions_->lstOLTVClass, "lstOLTVClass", row);
    LUMO_COLUMN(dc, cOLTVBand, row).SetNumber(row, classes.GetBandID(LUMO_COLUMN(dc, cOLTV, row).GetValue(row)));
}

namespace {

// The ratio of the tape when it is present and positive, else the balances
// (read only then) over the latest property value.
template <class Balances>
double TapeOrComputedRatio(const DataFieldBase& tape, Balances&& balances, double propertyValue, int row) {
    return !tape.IsNull(row) && tape.GetNumber(row) > 0 ? tape.GetNumber(row) : balances() / propertyValue;
}

}  // namespace

void AlgoCountryBase::CalcLTV(int row) {
    DataContainer& dc = Table();
    const double latest = LUMO_COLUMN(dc, propValueLatest, row).GetNumber(row);
    // Counts in both the original and the current balances, but has no effect on a ratio taken
    // from the tape.
    const double priorCharge = LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row);

    const auto balancesOrig = [&] {
        return LUMO_COLUMN(dc, loanBalOrigAdj, row).GetNumber(row) +
               LUMO_COLUMN(dc, loanAssoLoanBalOrig, row).GetNumber(row) + priorCharge;
    };
    LUMO_COLUMN(dc, cOLTV, row)
        .SetNumber(row, TapeOrComputedRatio(LUMO_COLUMN(dc, loanOLTV, row), balancesOrig, latest, row));

    const auto balancesCurr = [&] {
        return LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row) +
               LUMO_COLUMN(dc, loanAssoLoanBalCurr, row).GetNumber(row) + priorCharge;
    };
    DataFieldDecimal& cltv = LUMO_COLUMN(dc, cCLTV, row);
    cltv.SetNumber(row, TapeOrComputedRatio(LUMO_COLUMN(dc, loanCLTV, row), balancesCurr, latest, row));
    // Dividing the ratio by the factor equals indexing the property value under it, and works for
    // a tape ratio too: 0.88 / 1.1 = 0.8.
    LUMO_COLUMN(dc, cCLTVIndexed, row)
        .SetNumber(row, cltv.GetValue(row) / LUMO_COLUMN(dc, cIndexation, row).GetValue(row));
}
