// Debt-to-income, base foreclosure frequency, the hits and the adjusted
// foreclosure frequency. "X + 1" of a hit: the assumption holds the hit's
// excess over 1.

#include <algorithm>
#include <cmath>

#include "core/parallel_groups.h"
#include "core/rounding.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/aus/algo_aus.h"
#include "models/aus/aus_cells.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
// A hit read as "X + 1" takes a 0 as no hit.
namespace aus_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsAUS::List;
// The first key is an LTV band and the second the scenario slot. CalcBaseFoF takes the bands of
// the two HighLTV tables from lstOLTVClassHighLTV and those of the other two from cCLTVBand, so a
// band number of one pair means nothing in the other.
const SlotRead kDefaultTableConformingHighLTV{
    kOwn, "aDefaultTableConformingHighLTV", {ByBand("cCLTV"), ByScenarioSlot()}};
const SlotRead kDefaultTableHighLTV{kOwn, "aDefaultTableHighLTV", {ByBand("cCLTV"), ByScenarioSlot()}};
const SlotRead kDefaultTableConforming{kOwn, "aDefaultTableConforming", {ByBand("cCLTV"), ByScenarioSlot()}};
const SlotRead kDefaultTable{kOwn, "aDefaultTable", {ByBand("cCLTV"), ByScenarioSlot()}};
const SlotRead kBankruptcyDischarge{kOwn, "aBankruptcyDischarge", {ByBand("borrBOIVAMonthDischarged")}};
const SlotRead kDTIClass{kOwn, "aDTIClass", {ByBand("cDTIBorr")}};
const SlotRead kCraaMonthSinceLast{kOwn, "aCraaMonthSinceLast", {ByBand("borrCraaMonthSinceLast")}};
const SlotRead kCraaDefaultJudgement{kOwn, "aCraaDefaultJudgement", {ByBand("borrCraaDefaultJudgement")}};
const SlotRead kRemainingTermAfterIO{kOwn, "aRemainingTermAfterIO", {ByBand("cRemainingTermAfterIOExpired")}};
// The key is the arrears months themselves, truncated. kMinDefaultProbability below reads the same
// column, but with the months moved up by 2.
const SlotRead kBorrArrears{kOwn, "aBorrArrears", {ByCode("loanArrsMonthsList")}, {.zeroIsNeutral = true}};
const SlotRead kSeasoningAusHit{kOwn, "aSeasoningAusHit", {ByBand("cRptSeasoning")}};
const SlotRead kStaffLoanApply{kOwn, "aStaffLoanApply", {ByScenarioSlot()}};
const SlotRead kMaxDefaultProbability{kOwn, "aMaxDefaultProbability", {ByScenarioSlot()}};
const SlotRead kMinDefaultProbability{
    kOwn, "aMinDefaultProbability", {ByCode("loanArrsMonthsList"), ByScenarioSlot()}};
// The text lists the words the steps below ask for, each closed by a bar. kPurpose holds two
// because CalcPropPurposeTypeHit asks for both INV and SMSF. A step that asks for a new word needs
// it here too.
const WordRead kSelfEmployed{kOwn, "borrSelfEmployed", "SE|"};
const WordRead kPurpose{kOwn, "propPurposeType", "INV|SMSF|"};
const WordRead kFTBType{kOwn, "loanFTBType", "FHB|"};
const WordRead kResident{kOwn, "borrResident", "NR|"};

// The scenario being run, by its slot.
Index Slot(int slot) { return {slot, From::kScenarioSlot, false, nullptr}; }
}  // namespace aus_fof_reads

namespace {

// The high-LTV tables start at this current LTV.
constexpr double kHighLTV = 0.95;
// The DTI classes of a borrower without salary.
constexpr int kNoSalaryClass = 5;
// CalcEmploymentHit uses these classes as bands of aDTIClass, so that assumption has to carry
// entries for 5 and 7 as well as for the bands of lstDTIClass.
constexpr int kNoSalaryReducedDocClass = 7;

}  // namespace

// Fills cDTIBorr and cDTIClass, which CalcEmploymentHit turns into the DTI hit, so this has to run
// first. The ratio is twelve repayments over the salary: 2000 against 60000 gives 24000 / 60000 =
// 0.4, and lstDTIClass gives its class.
void AlgoAUS::CalcDTIClass(int row) {
    DataContainerAUS& t = AUS();
    const double salary = LUMO_COLUMN(t, cBorrSalary_B, row).GetValue(row);
    DataFieldDecimal& dti = LUMO_COLUMN(t, cDTIBorr, row);
    // The divisor is at least 1, so a tiny salary cannot blow up the ratio: a repayment of 10 on a
    // salary of 0.5 gives 120, not 240. Without a positive salary cDTIBorr is left as it was.
    if (salary > 0)
        dti.SetNumber(row, LUMO_COLUMN(t, cQuarnRepayment_B, row).GetValue(row) * 12 / std::max(salary, 1.0));
    DataFieldDecimal& dtiClass = LUMO_COLUMN(t, cDTIClass, row);
    // With a salary of 0 there is no ratio to classify, so the class is fixed and depends only on
    // the documentation.
    if (salary == 0)
        dtiClass.SetNumber(row, IsReducedDoc(row) ? kNoSalaryReducedDocClass : kNoSalaryClass);
    else
        dtiClass.SetNumber(row, BoundSpectrum(Set().lstDTIClass, "lstDTIClass", row).GetBandID(dti.GetValue(row)));
}

// Looks up the frequency before hits, from one of four tables chosen by conformity and by current
// LTV. CalcFoFAdjperLoan later multiplies it by cFoFHitTotal.
void AlgoAUS::CalcBaseFoF(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    const int code = ConformityCode(row);
    const bool prime = code == a.aTypeOfCollateral_PRIME;
    // Prime is tested first, so if both assumptions held the same code the loan would count as
    // prime.
    const bool nonConformingPrime = !prime && code == a.aTypeOfCollateral_NCPRIME;
    namespace r = aus_fof_reads;
    const loan_read::Index s = r::Slot(Scenario());
    const DataFieldDecimal& cltvColumn = LUMO_COLUMN(t, cCLTV, row);
    const double cltv = cltvColumn.GetValue(row);
    double fof = 0.0;
    // An LTV of exactly 0.95 already takes the high-LTV tables. Their band is looked up here,
    // since cCLTVBand belongs to the tables below the threshold.
    if (cltv >= kHighLTV) {
        const loan_read::Index band = loan_read::Band(
            BoundSpectrum(a.lstOLTVClassHighLTV, "lstOLTVClassHighLTV", row).GetBandIDInt(cltv), &cltvColumn);
        if (prime)
            fof = r::kDefaultTableConformingHighLTV(a.aDefaultTableConformingHighLTV, band, s, row);
        else if (nonConformingPrime)
            fof = r::kDefaultTableHighLTV(a.aDefaultTableHighLTV, band, s, row);
    } else {
        // The band was stored earlier, so cCLTVBand must be filled before this step.
        const loan_read::Index band = loan_read::Band(LUMO_COLUMN(t, cCLTVBand, row).GetInt(row), &cltvColumn);
        if (prime)
            fof = r::kDefaultTableConforming(a.aDefaultTableConforming, band, s, row);
        else if (nonConformingPrime)
            fof = r::kDefaultTable(a.aDefaultTable, band, s, row);  // the base table
    }
    // A loan that is neither prime nor non-conforming prime gets 0. Its final frequency then comes
    // only from the added hits and the minimum probability.
    LUMO_COLUMN(t, cBaseFoF, row).SetNumber(row, fof);
}

// Without the bankruptcy flag the timing class and the hit keep what their cells hold. With it,
// the months since discharge choose the band of aBankruptcyDischarge.
void AlgoAUS::CalcBankrupcyOrderHit(int row) {
    DataContainerAUS& t = AUS();
    if (!aus_cells::IsSet(LUMO_COLUMN(t, borrFlagBOIVA, row), row)) return;
    const AssumptionsAUS& a = Set();
    const DataFieldBase& discharged = LUMO_COLUMN(t, borrBOIVAMonthDischarged, row);
    DataFieldDecimal& timing = LUMO_COLUMN(t, cBOTimingClass, row);
    // A missing discharge month is given class 2 directly, without a look-up. Given months are
    // rounded to a whole number first, so 11.6 is classed as 12.
    if (discharged.IsNull(row))
        timing.SetNumber(row, 2);
    else
        timing.SetNumber(row, BoundSpectrum(a.lstBankruptcyDischarge, "lstBankruptcyDischarge", row)
                                  .GetBandID(RoundToInt(discharged.GetNumber(row))));
    LUMO_COLUMN(t, cBankrupcyOrderHit, row)
        .SetNumber(row, aus_fof_reads::kBankruptcyDischarge(a.aBankruptcyDischarge,
                                                            loan_read::Band(timing.GetValue(row), &discharged), row) +
                            1);
}

// Sets the employment, DTI and credit-record hits, which CalcFoFHitTotal multiplies. It reads
// cDTIClass, so CalcDTIClass has to come before it.
void AlgoAUS::CalcEmploymentHit(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    // A borrower who is both self-employed and reduced-doc takes this hit once. The reduced-doc
    // status also earns cLoanRedDocMort in CalcMortgageTypeHit.
    if (aus_cells::Reads(aus_fof_reads::kSelfEmployed, LUMO_COLUMN(t, borrSelfEmployed, row), row, "SE") ||
        IsReducedDoc(row))
        LUMO_COLUMN(t, cSelfEmployedHit, row).SetNumber(row, a.aSelfEmployed + 1);
    LUMO_COLUMN(t, cFofDtiHit, row)
        .SetNumber(row, aus_fof_reads::kDTIClass(a.aDTIClass,
                                                 loan_read::Band(LUMO_COLUMN(t, cDTIClass, row).GetValue(row),
                                                                 &LUMO_COLUMN(t, cDTIBorr, row)),
                                                 row) +
                            1);

    const DataFieldBase& months = LUMO_COLUMN(t, borrCraaMonthSinceLast, row);
    if (!months.IsNull(row)) {
        const int band =
            BoundSpectrum(a.lstCraaMonthSinceLast, "lstCraaMonthSinceLast", row).GetBandIDInt(months.GetNumber(row));
        LUMO_COLUMN(t, cCraaTimingHit, row)
            .SetNumber(row,
                       aus_fof_reads::kCraaMonthSinceLast(a.aCraaMonthSinceLast, loan_read::Band(band, &months), row) +
                           1);
    }
    // A missing value is stored as 0 here, so this column cannot tell it from a real 0 months. The
    // timing hit above tests the source column for that reason.
    LUMO_COLUMN(t, cborrCraaMonthSinceLast, row).SetNumber(row, months.IsNull(row) ? 0.0 : months.GetNumber(row));

    const DataFieldBase& judgement = LUMO_COLUMN(t, borrCraaDefaultJudgement, row);
    const bool given = !judgement.IsNull(row);
    // -1 marks a missing judgement and keeps it apart from a given 0. The stored value is
    // truncated, while the band below is found from the rounded one.
    LUMO_COLUMN(t, cBorrCraaDefaultJudgement, row)
        .SetInt(row, given ? TruncatedIndex(judgement.GetNumber(row)) : -1);
    // A judgement of 0 earns no hit, and neither does one whose band is below 1. The hit's cell is
    // then left alone.
    if (given && judgement.GetNumber(row) != 0) {
        const int band = BoundSpectrum(a.lstDefaultJudgementClass, "lstDefaultJudgementClass", row)
                             .GetBandIDInt(RoundToInt(judgement.GetNumber(row)));
        if (band >= 1)
            LUMO_COLUMN(t, cCraaDefaultHit, row)
                .SetNumber(row, aus_fof_reads::kCraaDefaultJudgement(a.aCraaDefaultJudgement,
                                                                     loan_read::Band(band, &judgement), row) +
                                    1);
    }
}

// Two separate hits: one for the years left to repay principal after the interest-only period, one
// for reduced documentation. A loan can take both.
void AlgoAUS::CalcMortgageTypeHit(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    const DataFieldBase& interestOnlyEnd = LUMO_COLUMN(t, loanPrincGracePeriodEndDate, row);
    if (!interestOnlyEnd.IsNull(row)) {
        // An interest-only period that ends after maturity counts as 0 years, not as a negative
        // term.
        const double years = std::max(
            0.0, (LUMO_COLUMN(t, loanMaturityDate, row).GetNumber(row) - interestOnlyEnd.GetNumber(row)) / kDaysPerYear);
        LUMO_COLUMN(t, cRemainingTermAfterIOExpired, row).SetNumber(row, years);
        const int band = BoundSpectrum(a.lstRemainTermAfterIOClass, "lstRemainTermAfterIOClass", row).GetBandIDInt(years);
        LUMO_COLUMN(t, cMortgageTypeHit, row)
            .SetNumber(row, aus_fof_reads::kRemainingTermAfterIO(
                                a.aRemainingTermAfterIO,
                                loan_read::Band(band, &LUMO_COLUMN(t, cRemainingTermAfterIOExpired, row)), row) +
                                1);
    }
    if (IsReducedDoc(row)) LUMO_COLUMN(t, cLoanRedDocMort, row).SetNumber(row, a.aRedDocMort + 1);
}

// The two purposes are tested independently and write different columns, which both enter the
// product of CalcFoFHitTotal.
void AlgoAUS::CalcPropPurposeTypeHit(int row) {
    DataContainerAUS& t = AUS();
    const DataFieldBase& purpose = LUMO_COLUMN(t, propPurposeType, row);
    if (aus_cells::Reads(aus_fof_reads::kPurpose, purpose, row, "INV"))
        LUMO_COLUMN(t, cPropPropertyTypeHit, row).SetNumber(row, Set().aInvestmentProperty + 1);
    if (aus_cells::Reads(aus_fof_reads::kPurpose, purpose, row, "SMSF"))
        LUMO_COLUMN(t, cSelfManagedSuperFund, row).SetNumber(row, Set().aSmsfRate + 1);
}

// The truncated months are the slot of aBorrArrears, so 2.7 months read slot 2. A loan without an
// arrears value leaves the hit untouched.
void AlgoAUS::CalcPriorMortgArrHit(int row) {
    DataContainerAUS& t = AUS();
    const DataFieldBase& arrears = LUMO_COLUMN(t, loanArrsMonthsList, row);
    if (arrears.IsNull(row)) return;
    LUMO_COLUMN(t, cPriorMortgArrHit, row)
        .SetNumber(row, aus_fof_reads::kBorrArrears(Set().aBorrArrears,
                                                    loan_read::Code(TruncatedIndex(arrears.GetNumber(row)), arrears),
                                                    row) +
                            1);
}

// The seasoning limit is exclusive: a loan whose years equal aFTBSeasoningLimit no longer takes
// the hit.
void AlgoAUS::CalcFTBHit(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    if (aus_cells::Reads(aus_fof_reads::kFTBType, LUMO_COLUMN(t, loanFTBType, row), row, "FHB") &&
        LUMO_COLUMN(t, cRptSeasoningYear, row).GetValue(row) < a.aFTBSeasoningLimit)
        LUMO_COLUMN(t, cFTBHit, row).SetNumber(row, a.aFTBHitNOR + 1);
}

// Applies only to a seasoned loan with neither an interest-only end date nor an arrears value. An
// arrears value of 0 is still a value and rules the hit out. The negated comparison also turns
// away a NaN seasoning.
void AlgoAUS::CalcSeasoningHit(int row) {
    DataContainerAUS& t = AUS();
    const double seasoning = LUMO_COLUMN(t, cRptSeasoning, row).GetValue(row);
    if (!(seasoning > 0) || !LUMO_COLUMN(t, loanPrincGracePeriodEndDate, row).IsNull(row) ||
        !LUMO_COLUMN(t, loanArrsMonthsList, row).IsNull(row))
        return;
    const AssumptionsAUS& a = Set();
    const int band = BoundSpectrum(a.lstSeasoningDistrib, "lstSeasoningDistrib", row).GetBandIDInt(seasoning);
    LUMO_COLUMN(t, cSeasoningHit, row)
        .SetNumber(row, aus_fof_reads::kSeasoningAusHit(a.aSeasoningAusHit,
                                                        loan_read::Band(band, &LUMO_COLUMN(t, cRptSeasoning, row)),
                                                        row) +
                            1);
}

void AlgoAUS::CalcForeignBorrowerHit(int row) {
    DataContainerAUS& t = AUS();
    if (aus_cells::Reads(aus_fof_reads::kResident, LUMO_COLUMN(t, borrResident, row), row, "NR"))
        LUMO_COLUMN(t, cForeignBorrowerHit, row).SetNumber(row, Set().aNonResident + 1);
}

// Multiplies the hits into cFoFHitTotal. The hit methods above and CalcPoolConcentration must have
// run for the row, since their columns are read as they stand; a hit that does not apply has to be
// 1 to leave the product unchanged.
void AlgoAUS::CalcFoFHitTotal(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    DataFieldDecimal& other1 = LUMO_COLUMN(t, cOther1Hit, row);
    DataFieldDecimal& other2 = LUMO_COLUMN(t, cOther2Hit, row);
    DataFieldDecimal& other3 = LUMO_COLUMN(t, cOther3Hit, row);
    // The three hits are stored whatever their operator, because operator 1 uses them in the
    // product below and operator 2 in CalcFoFAdjperLoan.
    if (aus_cells::IsSet(LUMO_COLUMN(t, loanOther1, row), row)) other1.SetNumber(row, a.aOther1Hit + 1);
    if (aus_cells::IsSet(LUMO_COLUMN(t, loanOther2, row), row)) other2.SetNumber(row, a.aOther2Hit + 1);
    if (aus_cells::IsSet(LUMO_COLUMN(t, loanOther3, row), row)) other3.SetNumber(row, a.aOther3Hit + 1);
    // This column and the next only record the factors; the product takes both straight from the
    // assumptions.
    LUMO_COLUMN(t, cUnderwriterHit, row).SetNumber(row, a.aUnderwriting);
    LUMO_COLUMN(t, cTotalDefaultGlobalMultiplier, row).SetNumber(row, a.globalDefaultMultiplier_);

    // The product in the model's order; an "Other" hit with operator 2 is
    // added to the frequency instead. The sign of the product is not tested.
#define LUMO_AUS_HIT(column) LUMO_COLUMN(t, column, row).GetValue(row)
    // Floating-point multiplication is not associative, so reordering the factors can change the
    // last bits of the result.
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

// Builds the final frequency: total hit times base, plus the added hits, then the cap, then the
// floor. With a base of 0.05, a total of 1.2, a staff hit of 0.01 and an operator-2 hit of 1.02 it
// is 0.06 + 0.01 + 0.02 = 0.09 before the limits. It needs CalcBaseFoF and CalcFoFHitTotal first.
void AlgoAUS::CalcFoFAdjperLoan(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    const std::size_t s = Slot();

    // Months paid ahead of the schedule.
    DataFieldDecimal& ahead = LUMO_COLUMN(t, cMthsAhead, row);
    // The balance repaid so far, counted in repayments: 400000 down to 380000 at 2000 each gives
    // 10.
    ahead.SetNumber(row, (LUMO_COLUMN(t, cTotalBalOrigLoan_B, row).GetValue(row) -
                          LUMO_COLUMN(t, cTotalBalCurrLoan_B, row).GetValue(row)) /
                             LUMO_COLUMN(t, cQuarnRepayment_B, row).GetValue(row));
    DataFieldDecimal& staffHit = LUMO_COLUMN(t, cStaffLoanHit, row);
    // Only a staff loan less far ahead than the cut-off takes the hit. The scenario's
    // aStaffLoanApply scales it, and no 1 is added because it is a summand, not a factor.
    if (aus_cells::IsSet(LUMO_COLUMN(t, loanStaff, row), row) && ahead.GetValue(row) < a.aAheadScheduleCutOff) {
        LUMO_COLUMN(t, cQuarnStaff, row).SetBool(row, true);
        staffHit.SetNumber(row, aus_fof_reads::kStaffLoanApply(a.aStaffLoanApply,
                                                               aus_fof_reads::Slot(static_cast<int>(s)), row) *
                                    a.aStaffLoanHit);
    }

    // The staff-loan hit is added to the frequency, not multiplied.
    double fof = staffHit.GetValue(row) +
                 LUMO_COLUMN(t, cFoFHitTotal, row).GetValue(row) * LUMO_COLUMN(t, cBaseFoF, row).GetValue(row);
    // The entries are matched by position with the two name arrays below, so the three lists must
    // keep the same order.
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
        // Operator 1 is already inside cFoFHitTotal; adding it here would count it twice.
        if (others[i].op != 2) continue;
        const double hit = BoundColumn(others[i].hit, hitNames[i], row).GetValue(row);
        // The cell holds the assumption plus 1, so the 1 is taken off again: 1.02 adds 0.02. A hit
        // of 1 or less adds nothing and cannot lower the frequency.
        if (hit > 1) fof += hit - 1;
    }
    // The cap comes before the floor, so where the minimum for the loan's arrears exceeds the
    // maximum, the minimum wins.
    fof = std::min(fof, aus_fof_reads::kMaxDefaultProbability(a.aMaxDefaultProbability,
                                                              aus_fof_reads::Slot(static_cast<int>(s)), row));
    const DataFieldBase& arrears = LUMO_COLUMN(t, loanArrsMonthsList, row);
    // Row 1 without arrears, else the months truncated plus 2.
    const double months = arrears.IsNull(row) ? 0.0 : arrears.GetNumber(row);
    // 0 months give row 2 and 1.9 months row 3, which keeps row 1 for loans without a value. The
    // range test comes before the cast because converting a NaN or a double too large for an int
    // is undefined; such values become -1.
    const int arrearsRow =
        arrears.IsNull(row) ? 1 : (months > -3 && months < 1e9 ? static_cast<int>(months) + 2 : -1);
    fof = std::max(fof, aus_fof_reads::kMinDefaultProbability(a.aMinDefaultProbability,
                                                              loan_read::Code(arrearsRow, arrears),
                                                              aus_fof_reads::Slot(static_cast<int>(s)), row));
    LUMO_COLUMN(t, cFoFAdjperLoan, row).SetNumber(row, fof);

    // CalcPoolConcentration has cleared the balance of excluded loans by now, so they add 0 to the
    // sums. Running this before it would count them.
    const double weighted = fof * LUMO_COLUMN(t, loanBalCurr, row).GetNumber(row);
    AlgoStateAUS& state = State();
    // Both sums belong to the scenario's slot and take the same term. A plain += would lose the
    // row order, and with it identical results, once rows run on several threads.
    OrderedPoolSum::Add(state.waff_[s], weighted);
    OrderedPoolSum::Add(state.fofBalance_[s], weighted);
}
