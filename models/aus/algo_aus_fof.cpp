// Debt-to-income, base foreclosure frequency, the hits and the adjusted
// foreclosure frequency. "X + 1" of a hit: the assumption holds the hit's
// excess over 1.

#include <algorithm>
#include <cmath>

#include "core/parallel_groups.h"
#include "core/rounding.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "models/aus/algo_aus.h"
#include "models/aus/aus_cells.h"

namespace {

// The high-LTV tables start at this current LTV.
constexpr double kHighLTV = 0.95;
// The DTI classes of a borrower without salary.
constexpr int kNoSalaryClass = 5;
constexpr int kNoSalaryReducedDocClass = 7;

}  // namespace

void AlgoAUS::CalcDTIClass(int row) {
    DataContainerAUS& t = AUS();
    const double salary = LUMO_COLUMN(t, cBorrSalary_B, row).GetValue(row);
    DataFieldDecimal& dti = LUMO_COLUMN(t, cDTIBorr, row);
    if (salary > 0)
        dti.SetNumber(row, LUMO_COLUMN(t, cQuarnRepayment_B, row).GetValue(row) * 12 / std::max(salary, 1.0));
    DataFieldDecimal& dtiClass = LUMO_COLUMN(t, cDTIClass, row);
    if (salary == 0)
        dtiClass.SetNumber(row, IsReducedDoc(row) ? kNoSalaryReducedDocClass : kNoSalaryClass);
    else
        dtiClass.SetNumber(row, BoundSpectrum(Set().lstDTIClass, "lstDTIClass", row).GetBandID(dti.GetValue(row)));
}

void AlgoAUS::CalcBaseFoF(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    const int code = ConformityCode(row);
    const bool prime = code == a.aTypeOfCollateral_PRIME;
    const bool nonConformingPrime = !prime && code == a.aTypeOfCollateral_NCPRIME;
    const int s = Scenario();
    const double cltv = LUMO_COLUMN(t, cCLTV, row).GetValue(row);
    double fof = 0.0;
    if (cltv >= kHighLTV) {
        const int band = BoundSpectrum(a.lstOLTVClassHighLTV, "lstOLTVClassHighLTV", row).GetBandIDInt(cltv);
        if (prime)
            fof = TableEntry(a.aDefaultTableConformingHighLTV, band, s, "aDefaultTableConformingHighLTV", row);
        else if (nonConformingPrime)
            fof = TableEntry(a.aDefaultTableHighLTV, band, s, "aDefaultTableHighLTV", row);
    } else {
        const int band = LUMO_COLUMN(t, cCLTVBand, row).GetInt(row);
        if (prime)
            fof = TableEntry(a.aDefaultTableConforming, band, s, "aDefaultTableConforming", row);
        else if (nonConformingPrime)
            fof = TableEntry(a.aDefaultTable, band, s, "aDefaultTable", row);  // the base table
    }
    LUMO_COLUMN(t, cBaseFoF, row).SetNumber(row, fof);
}

void AlgoAUS::CalcBankrupcyOrderHit(int row) {
    DataContainerAUS& t = AUS();
    if (!aus_cells::IsSet(LUMO_COLUMN(t, borrFlagBOIVA, row), row)) return;
    const AssumptionsAUS& a = Set();
    const DataFieldBase& discharged = LUMO_COLUMN(t, borrBOIVAMonthDischarged, row);
    DataFieldDecimal& timing = LUMO_COLUMN(t, cBOTimingClass, row);
    if (discharged.IsNull(row))
        timing.SetNumber(row, 2);
    else
        timing.SetNumber(row, BoundSpectrum(a.lstBankruptcyDischarge, "lstBankruptcyDischarge", row)
                                  .GetBandID(RoundToInt(discharged.GetNumber(row))));
    LUMO_COLUMN(t, cBankrupcyOrderHit, row)
        .SetNumber(row, TableEntry(a.aBankruptcyDischarge, TruncatedIndex(timing.GetValue(row)),
                                   "aBankruptcyDischarge", row) + 1);
}

void AlgoAUS::CalcEmploymentHit(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    if (aus_cells::Reads(LUMO_COLUMN(t, borrSelfEmployed, row), row, "SE") || IsReducedDoc(row))
        LUMO_COLUMN(t, cSelfEmployedHit, row).SetNumber(row, a.aSelfEmployed + 1);
    LUMO_COLUMN(t, cFofDtiHit, row)
        .SetNumber(row, TableEntry(a.aDTIClass, TruncatedIndex(LUMO_COLUMN(t, cDTIClass, row).GetValue(row)),
                                   "aDTIClass", row) + 1);

    const DataFieldBase& months = LUMO_COLUMN(t, borrCraaMonthSinceLast, row);
    if (!months.IsNull(row)) {
        const int band =
            BoundSpectrum(a.lstCraaMonthSinceLast, "lstCraaMonthSinceLast", row).GetBandIDInt(months.GetNumber(row));
        LUMO_COLUMN(t, cCraaTimingHit, row)
            .SetNumber(row, TableEntry(a.aCraaMonthSinceLast, band, "aCraaMonthSinceLast", row) + 1);
    }
    LUMO_COLUMN(t, cborrCraaMonthSinceLast, row).SetNumber(row, months.IsNull(row) ? 0.0 : months.GetNumber(row));

    const DataFieldBase& judgement = LUMO_COLUMN(t, borrCraaDefaultJudgement, row);
    const bool given = !judgement.IsNull(row);
    LUMO_COLUMN(t, cBorrCraaDefaultJudgement, row)
        .SetInt(row, given ? TruncatedIndex(judgement.GetNumber(row)) : -1);
    if (given && judgement.GetNumber(row) != 0) {
        const int band = BoundSpectrum(a.lstDefaultJudgementClass, "lstDefaultJudgementClass", row)
                             .GetBandIDInt(RoundToInt(judgement.GetNumber(row)));
        if (band >= 1)
            LUMO_COLUMN(t, cCraaDefaultHit, row)
                .SetNumber(row, TableEntry(a.aCraaDefaultJudgement, band, "aCraaDefaultJudgement", row) + 1);
    }
}

void AlgoAUS::CalcMortgageTypeHit(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    const DataFieldBase& interestOnlyEnd = LUMO_COLUMN(t, loanPrincGracePeriodEndDate, row);
    if (!interestOnlyEnd.IsNull(row)) {
        const double years = std::max(
            0.0, (LUMO_COLUMN(t, loanMaturityDate, row).GetNumber(row) - interestOnlyEnd.GetNumber(row)) / kDaysPerYear);
        LUMO_COLUMN(t, cRemainingTermAfterIOExpired, row).SetNumber(row, years);
        const int band = BoundSpectrum(a.lstRemainTermAfterIOClass, "lstRemainTermAfterIOClass", row).GetBandIDInt(years);
        LUMO_COLUMN(t, cMortgageTypeHit, row)
            .SetNumber(row, TableEntry(a.aRemainingTermAfterIO, band, "aRemainingTermAfterIO", row) + 1);
    }
    if (IsReducedDoc(row)) LUMO_COLUMN(t, cLoanRedDocMort, row).SetNumber(row, a.aRedDocMort + 1);
}

void AlgoAUS::CalcPropPurposeTypeHit(int row) {
    DataContainerAUS& t = AUS();
    const DataFieldBase& purpose = LUMO_COLUMN(t, propPurposeType, row);
    if (aus_cells::Reads(purpose, row, "INV"))
        LUMO_COLUMN(t, cPropPropertyTypeHit, row).SetNumber(row, Set().aInvestmentProperty + 1);
    if (aus_cells::Reads(purpose, row, "SMSF"))
        LUMO_COLUMN(t, cSelfManagedSuperFund, row).SetNumber(row, Set().aSmsfRate + 1);
}

void AlgoAUS::CalcPriorMortgArrHit(int row) {
    DataContainerAUS& t = AUS();
    const DataFieldBase& arrears = LUMO_COLUMN(t, loanArrsMonthsList, row);
    if (arrears.IsNull(row)) return;
    LUMO_COLUMN(t, cPriorMortgArrHit, row)
        .SetNumber(row, TableEntry(Set().aBorrArrears, TruncatedIndex(arrears.GetNumber(row)), "aBorrArrears", row) + 1);
}

void AlgoAUS::CalcFTBHit(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    if (aus_cells::Reads(LUMO_COLUMN(t, loanFTBType, row), row, "FHB") &&
        LUMO_COLUMN(t, cRptSeasoningYear, row).GetValue(row) < a.aFTBSeasoningLimit)
        LUMO_COLUMN(t, cFTBHit, row).SetNumber(row, a.aFTBHitNOR + 1);
}

void AlgoAUS::CalcSeasoningHit(int row) {
    DataContainerAUS& t = AUS();
    const double seasoning = LUMO_COLUMN(t, cRptSeasoning, row).GetValue(row);
    if (!(seasoning > 0) || !LUMO_COLUMN(t, loanPrincGracePeriodEndDate, row).IsNull(row) ||
        !LUMO_COLUMN(t, loanArrsMonthsList, row).IsNull(row))
        return;
    const AssumptionsAUS& a = Set();
    const int band = BoundSpectrum(a.lstSeasoningDistrib, "lstSeasoningDistrib", row).GetBandIDInt(seasoning);
    LUMO_COLUMN(t, cSeasoningHit, row).SetNumber(row, TableEntry(a.aSeasoningAusHit, band, "aSeasoningAusHit", row) + 1);
}

void AlgoAUS::CalcForeignBorrowerHit(int row) {
    DataContainerAUS& t = AUS();
    if (aus_cells::Reads(LUMO_COLUMN(t, borrResident, row), row, "NR"))
        LUMO_COLUMN(t, cForeignBorrowerHit, row).SetNumber(row, Set().aNonResident + 1);
}

void AlgoAUS::CalcFoFHitTotal(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    DataFieldDecimal& other1 = LUMO_COLUMN(t, cOther1Hit, row);
    DataFieldDecimal& other2 = LUMO_COLUMN(t, cOther2Hit, row);
    DataFieldDecimal& other3 = LUMO_COLUMN(t, cOther3Hit, row);
    if (aus_cells::IsSet(LUMO_COLUMN(t, loanOther1, row), row)) other1.SetNumber(row, a.aOther1Hit + 1);
    if (aus_cells::IsSet(LUMO_COLUMN(t, loanOther2, row), row)) other2.SetNumber(row, a.aOther2Hit + 1);
    if (aus_cells::IsSet(LUMO_COLUMN(t, loanOther3, row), row)) other3.SetNumber(row, a.aOther3Hit + 1);
    LUMO_COLUMN(t, cUnderwriterHit, row).SetNumber(row, a.aUnderwriting);
    LUMO_COLUMN(t, cTotalDefaultGlobalMultiplier, row).SetNumber(row, a.globalDefaultMultiplier_);

    // The product in the model's order; an "Other" hit with operator 2 is
    // added to the frequency instead. The sign of the product is not tested.
#define LUMO_AUS_HIT(column) LUMO_COLUMN(t, column, row).GetValue(row)
    double product = LUMO_AUS_HIT(cFofDtiHit) * a.aUnderwriting * LUMO_AUS_HIT(cFTBHit) *
                     LUMO_AUS_HIT(cSelfEmployedHit) * LUMO_AUS_HIT(cForeignBorrowerHit) *
                     LUMO_AUS_HIT(cPriorMortgArrHit) * LUMO_AUS_HIT(cSeasoningHit) * LUMO_AUS_HIT(cBankrupcyOrderHit) *
                     LUMO_AUS_HIT(cCraaTimingHit) * LUMO_AUS_HIT(cCraaDefaultHit) * LUMO_AUS_HIT(cLoanRedDocMort) *
                     LUMO_AUS_HIT(cMortgageTypeHit) * LUMO_AUS_HIT(cPropPropertyTypeHit) *
                     LUMO_AUS_HIT(cSelfManagedSuperFund) * LUMO_AUS_HIT(cGeographicConcentrationHit) *
                     LUMO_AUS_HIT(cRegionConcentrationHit) * LUMO_AUS_HIT(cPostcodeConcentrationHit) *
                     a.globalDefaultMultiplier_;
#undef LUMO_AUS_HIT
    if (a.aOther1HitOperator == 1) product *= other1.GetValue(row);
    if (a.aOther2HitOperator == 1) product *= other2.GetValue(row);
    if (a.aOther3HitOperator == 1) product *= other3.GetValue(row);
    LUMO_COLUMN(t, cFoFHitTotal, row).SetNumber(row, product);
}

void AlgoAUS::CalcFoFAdjperLoan(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    const std::size_t s = Slot();

    // Months paid ahead of the schedule.
    DataFieldDecimal& ahead = LUMO_COLUMN(t, cMthsAhead, row);
    ahead.SetNumber(row, (LUMO_COLUMN(t, cTotalBalOrigLoan_B, row).GetValue(row) -
                          LUMO_COLUMN(t, cTotalBalCurrLoan_B, row).GetValue(row)) /
                             LUMO_COLUMN(t, cQuarnRepayment_B, row).GetValue(row));
    DataFieldDecimal& staffHit = LUMO_COLUMN(t, cStaffLoanHit, row);
    if (aus_cells::IsSet(LUMO_COLUMN(t, loanStaff, row), row) && ahead.GetValue(row) < a.aAheadScheduleCutOff) {
        LUMO_COLUMN(t, cQuarnStaff, row).SetBool(row, true);
        staffHit.SetNumber(row, TableEntry(a.aStaffLoanApply, static_cast<int>(s), "aStaffLoanApply", row) *
                                    a.aStaffLoanHit);
    }

    // The staff-loan hit is added to the frequency, not multiplied.
    double fof = staffHit.GetValue(row) +
                 LUMO_COLUMN(t, cFoFHitTotal, row).GetValue(row) * LUMO_COLUMN(t, cBaseFoF, row).GetValue(row);
    const struct {
        int op;
        DataFieldDecimal* column;
        DataFieldDecimal* hit;
    } others[] = {{a.aOther1HitOperator, t.cOther1HitOperator, t.cOther1Hit},
                  {a.aOther2HitOperator, t.cOther2HitOperator, t.cOther2Hit},
                  {a.aOther3HitOperator, t.cOther3HitOperator, t.cOther3Hit}};
    static const char* const operatorNames[] = {"cOther1HitOperator", "cOther2HitOperator", "cOther3HitOperator"};
    static const char* const hitNames[] = {"cOther1Hit", "cOther2Hit", "cOther3Hit"};
    for (std::size_t i = 0; i < 3; ++i) {
        BoundColumn(others[i].column, operatorNames[i], row).SetNumber(row, others[i].op);
        if (others[i].op != 2) continue;
        const double hit = BoundColumn(others[i].hit, hitNames[i], row).GetValue(row);
        if (hit > 1) fof += hit - 1;
    }
    fof = std::min(fof, TableEntry(a.aMaxDefaultProbability, static_cast<int>(s), "aMaxDefaultProbability", row));
    const DataFieldBase& arrears = LUMO_COLUMN(t, loanArrsMonthsList, row);
    // Row 1 without arrears, else the months truncated plus 2.
    const double months = arrears.IsNull(row) ? 0.0 : arrears.GetNumber(row);
    const int arrearsRow =
        arrears.IsNull(row) ? 1 : (months > -3 && months < 1e9 ? static_cast<int>(months) + 2 : -1);
    fof = std::max(fof, TableEntry(a.aMinDefaultProbability, arrearsRow, static_cast<int>(s), "aMinDefaultProbability",
                                   row));
    LUMO_COLUMN(t, cFoFAdjperLoan, row).SetNumber(row, fof);

    const double weighted = fof * LUMO_COLUMN(t, loanBalCurr, row).GetNumber(row);
    AlgoStateAUS& state = State();
    OrderedPoolSum::Add(state.waff_[s], weighted);
    OrderedPoolSum::Add(state.fofBalance_[s], weighted);
}
