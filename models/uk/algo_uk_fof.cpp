// Foreclosure frequency of the UK model.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/uk/algo_uk.h"

// The macro takes a variable called row from the place where it is used, so it works only where
// UK() can be called and a row is in scope.
#define UK_COLUMN(member) LUMO_COLUMN(UK(), member, row)

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace uk_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUK::List;
// The order of the keys is the order of the indexes in the call: first the cSLTVBand index, then
// the cDTIClass index. Swapping one without the other would read the wrong cell.
const SlotRead kDefaultTable{kOwn, "aDefaultTable", {ByBand("cSLTVBand"), ByBand("cDTIClass")}};
const SlotRead kDefaultTableSub{kOwn, "aDefaultTableSub", {ByBand("cSLTVBand"), ByBand("cDTIClass")}};
const SlotRead kDefaultScen{kOwn, "aDefaultScen", {ByScenario()}};
const SlotRead kDefaultScenSub{kOwn, "aDefaultScenSub", {ByScenario()}};
// The first key is the class of the months in arrears, the second the scenario. The scenario is
// thus already inside the rate, and CalcBaseFoF applies no separate stress factor to it.
const SlotRead kDefaultTableArrears{
    kOwn, "aDefaultTableArrears", {ByBand("loanArrsMonths"), ByScenario()}, {.wording = Wording::kSubscript}};
const SlotRead kDefaultTableArrearsSub{
    kOwn, "aDefaultTableArrearsSub", {ByBand("loanArrsMonths"), ByScenario()}, {.wording = Wording::kSubscript}};
const SlotRead kUnderwriterHit{kOwn, "aUnderwriterHitUK", {ByCode("loanOriginator")}};
// The names joined by bars are the columns that are added up before the sum is banded, see
// CalcBankrupcyOrderHit. The two borr2 columns count only when aBOEFlag is set.
const SlotRead kCCJTotalNumberHit{
    kOwn,
    "aCCJTotalNumberHitUK",
    {ByBand("borrCCJNo_unsatisfiedUK|borrCCJNo_satisfiedUK|borr2CCJNo_unsatisfied|borr2CCJNo_satisfied")}};
const SlotRead kEmplCertifHit{kOwn, "aEmplCertifHitUK", {ByCode("borrEmplType"), ByCode("borrCertificationType")}};
// The floor of the certification hit: the column of the best certification.
const SlotRead kEmplCertifMinHit{kOwn, "aEmplCertifHitUK", {ByCode("borrEmplType"), ByFixed()}};
const SlotRead kBTLHit{kOwn, "aBTLHitUK", {ByFixed()}};
const SlotRead kInterestOnlyHit{kOwn, "aInterestOnlyHit", {ByBand("cCLTV"), ByBand("cRTM")}};
// The remaining term: the original term less the months since origination.
const Through kRemainingTermOfTerm{kOwn, "cRTM", "loanTermOrig"};
const Through kRemainingTermOfOrigination{kOwn, "cRTM", "loanDateOrig"};
// Here the two columns are not added: with aBOEFlag set the larger one is banded, otherwise the
// first alone.
const SlotRead kPriorMtgArrs1to6Hit{
    kOwn, "aPriorMtgArrs1to6HitUK", {ByBand("borrPriorMortgageArr_upto6MUK|secBorrPriorMortArr_upto6MUK")}};
const SlotRead kPriorMtgArrs7to12Hit{
    kOwn, "aPriorMtgArrs7to12HitUK", {ByBand("borrPriorMortgageArr_above6MUK|secBorrPriorMortArr_above6MUK")}};
const SlotRead kFTBHit{kOwn, "aFTBHitUK", {ByFixed()}};
const SlotRead kRecentArrearsHit{kOwn, "aRecentArrearsHit", {ByFixed()}};
const SlotRead kOther5Hit{kOwn, "aOther5Hit", {ByScenario()}};
const WordRead kMortgageType{kOwn, "loanMortgageType", "REPAY|Repayment|"};
}  // namespace uk_fof_reads

namespace {

// The months of the recent-arrears look-back are counted with this length.
constexpr double kArrearsDaysPerMonth = 30.4;

// Shrinks only the part of a hit above 1, so a neutral hit of 1 stays 1 whatever the haircut. A
// hit of 1.8 with a haircut of 0.25 becomes 0.8 x 0.75 + 1 = 1.6; a haircut of 0 changes nothing.
double Haircut(double hit, double haircut) { return (hit - 1) * (1 - haircut) + 1; }

}  // namespace

// Returns 1 or 2 from the setting that applies to this loan and ends the run on any other value.
// Only the setting in use is checked, so a bad aTypeOfCollateralBTL shows up at the first
// buy-to-let loan and not before.
int AlgoUK::CollateralType(int row) const {
    const AssumptionsUK& a = *ukAssumptions_;
    const bool btl = UK().cLoanFlagBTL->GetBool(row);
    const int type = btl ? a.aTypeOfCollateralBTL : a.aTypeOfCollateralUK;
    if (type != 1 && type != 2) ThrowAssumptionFailure(btl ? "aTypeOfCollateralBTL" : "aTypeOfCollateralUK", row);
    return type;
}

const char* AlgoUK::RepaymentText() const { return ukAssumptions_->aBOEFlag ? "Repayment" : "REPAY"; }

// Base rate = scenario stress x table rate, with the unstressed table rate kept beside it in
// cBaseFoFPriorSS. The bands in cSLTVBand and cDTIClass must be filled before. CalcFoFAdjperLoan
// later multiplies cBaseFoF by the total hit and uses cBaseFoFWithArrears as a floor.
void AlgoUK::CalcBaseFoF(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    namespace r = uk_fof_reads;
    const loan_read::Index s = loan_read::Band(t.cSLTVBand->GetNumber(row), t.cSLTVBand);
    const loan_read::Index c = loan_read::Band(UK_COLUMN(cDTIClass).GetNumber(row), t.cDTIClass);
    // A negative scenario is read as scenario 0.
    const loan_read::Index scenario = loan_read::Scenario(std::max(0, a.aScenario));
    // CollateralType has already thrown for anything but 1 and 2, so false can only mean 2 and
    // selects the Sub tables.
    const bool prime = CollateralType(row) == 1;
    const double table = prime ? r::kDefaultTable(a.aDefaultTable, s, c, row)
                               : r::kDefaultTableSub(a.aDefaultTableSub, s, c, row);
    const double stress = prime ? r::kDefaultScen(a.aDefaultScen, scenario, row)
                                : r::kDefaultScenSub(a.aDefaultScenSub, scenario, row);
    UK_COLUMN(cBaseFoF).SetNumber(row, stress * table);
    UK_COLUMN(cBaseFoFPriorSS).SetNumber(row, table);
    const double arrears = UK_COLUMN(loanArrsMonths).GetNumber(row);
    // The class is stored for loans without arrears too; only the rate lookup below depends on
    // arrears.
    const int band = TruncatedIndex(BoundSpectrum(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", row).GetBandID(arrears));
    t.cArrearsClass->SetInt(row, band);
    // Without arrears cBaseFoFWithArrears is not written. CalcFoFAdjperLoan reads it under the
    // same condition, so the two tests must stay in step.
    if (arrears > 0) {
        const loan_read::Index arrearsBand = loan_read::Band(band, &UK_COLUMN(loanArrsMonths));
        UK_COLUMN(cBaseFoFWithArrears)
            .SetNumber(row, prime ? r::kDefaultTableArrears(a.aDefaultTableArrears, arrearsBand, scenario, row)
                                  : r::kDefaultTableArrearsSub(a.aDefaultTableArrearsSub, arrearsBand, scenario, row));
    }
}

void AlgoUK::CalcUnderwriterHit(int row) {
    // The failure names the UK table the hit comes from, not the base's
    // aUnderwriterHit, which no UK step reads.
    Guarded("aUnderwriterHitUK", row, [&] {
        const loan_read::Index originator = loan_read::Code(UK_COLUMN(loanOriginator), row);
        UK_COLUMN(cUnderwriterHit)
            .SetNumber(row, uk_fof_reads::kUnderwriterHit(ukAssumptions_->aUnderwriterHitUK, originator, row));
    });
}

// Besides the bankruptcy hit, this step writes the loan age, the seasoning haircut, the judgement
// hit and the remaining term. It has to run before CalcMortgageTypeHit, which bands cRTM, and
// before CalcPriorMortgArrHit and CalcFoFHitTotal, which read cSeasonedHitHaircut.
void AlgoUK::CalcBankrupcyOrderHit(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    const double elapsed = a.aDateRun.GetDayNumber() - UK_COLUMN(loanDateOrig).GetNumber(row);
    t.cLoanAge->SetNumber(row, elapsed / kDaysPerMonth);
    // A loan counts as seasoned from exactly 60 months on. For a younger loan the haircut column
    // keeps the value it already had.
    if (t.cLoanAge->GetNumber(row) >= 60) t.cSeasonedHitHaircut->SetNumber(row, a.aSeasonedLoanHitHaircut);
    bool bankrupt = false;
    // With the flag set, a code other than 2 for either borrower is enough for the hit. Without
    // it, one numeric flag decides and the second borrower is not looked at.
    if (a.aBOEFlag) {
        bankrupt = UK_COLUMN(borrFlagStaticBOIVAList).GetInt(row) != 2 || UK_COLUMN(borr2FlagStaticBOIVAList).GetInt(row) != 2;
    } else {
        bankrupt = UK_COLUMN(borrFlagBOIVA).GetNumber(row) != 0;
    }
    if (bankrupt) UK_COLUMN(cBankrupcyOrderHit).SetNumber(row, a.aBOHit);
    // Satisfied and unsatisfied judgements weigh the same. With 1 for the first borrower and 2 for
    // the second, the total is 3 when aBOEFlag is set and 1 when it is not.
    double judgements = UK_COLUMN(borrCCJNo_unsatisfiedUK).GetNumber(row) + UK_COLUMN(borrCCJNo_satisfiedUK).GetNumber(row);
    if (a.aBOEFlag) judgements += UK_COLUMN(borr2CCJNo_unsatisfied).GetNumber(row) + UK_COLUMN(borr2CCJNo_satisfied).GetNumber(row);
    t.cBorrCCJNo_total->SetNumber(row, judgements);
    if (judgements > 0) {
        const double band = BoundSpectrum(a.lstCCJTotalNumClass, "lstCCJTotalNumClass", row).GetBandID(judgements);
        UK_COLUMN(cLegalCaseHitClass).SetNumber(row, band);
        UK_COLUMN(cLegalCaseHit)
            .SetNumber(row, uk_fof_reads::kCCJTotalNumberHit(a.aCCJTotalNumberHitUK, loan_read::Band(band), row));
    } else {
        // No judgement gives the neutral factor 1 without a table lookup, and cLegalCaseHitClass
        // is left unwritten.
        UK_COLUMN(cLegalCaseHit).SetNumber(row, 1.0);
    }
    // The term is in months, so the elapsed days are converted before the subtraction. The result
    // drops below zero for a loan that has outlived its original term.
    UK_COLUMN(cRTM).SetNumber(row, RoundToInt(UK_COLUMN(loanTermOrig).GetNumber(row) - elapsed / kDaysPerMonth));
}

// Reads two cells from the same employment row of one table: the loan's own certification column,
// and a fixed column as its floor. The floor has no effect here; CalcFoFHitTotal applies it after
// the seasoning haircut.
void AlgoUK::CalcEmploymentHit(int row) {
    DataContainerUK& t = UK();
    // Buy-to-let loans leave early with neutral values, so their employment and certification
    // codes are not read in this step.
    if (t.cLoanFlagBTL->GetBool(row)) {
        t.cMinCertificationHit->SetNumber(row, 1.0);
        UK_COLUMN(cCertificationHit).SetNumber(row, 1.0);
        return;
    }
    const auto& table = ukAssumptions_->aEmplCertifHitUK;
    const loan_read::Index employment = loan_read::Code(UK_COLUMN(borrEmplType), row);
    t.cMinCertificationHit->SetNumber(
        row,
        uk_fof_reads::kEmplCertifMinHit(table, employment, loan_read::Fixed(ukAssumptions_->aBOEFlag ? 3 : 1), row));
    UK_COLUMN(cCertificationHit)
        .SetNumber(row, uk_fof_reads::kEmplCertifHit(table, employment,
                                                     loan_read::Code(UK_COLUMN(borrCertificationType), row), row));
}

// Sets two independent factors of the product in CalcFoFHitTotal. The buy-to-let hit is indexed by
// aTypeOfCollateralBTL, while the debt consolidation hit depends on aTypeOfCollateralUK.
void AlgoUK::CalcLoanPurposeHit(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    t.cBTLHit->SetNumber(row, t.cLoanFlagBTL->GetBool(row)
                                  ? uk_fof_reads::kBTLHit(a.aBTLHitUK, loan_read::Fixed(a.aTypeOfCollateralBTL), row)
                                  : 1.0);
    if (t.cLoanFlagDebtConsolidation->GetBool(row)) {
        // The hit is written for collateral type 2 only; with another type the column of a debt
        // consolidation loan keeps its earlier value.
        if (a.aTypeOfCollateralUK == 2) t.cDebtConsolidationHit->SetNumber(row, a.aDebtConsHitUK);
    } else {
        t.cDebtConsolidationHit->SetNumber(row, 1.0);
    }
}

// Needs cCLTV and the cRTM written by CalcBankrupcyOrderHit. The loan-to-value class is stored for
// any loan, the term class only for one that goes on to the table.
void AlgoUK::CalcMortgageTypeHit(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    const double ltvClass = BoundSpectrum(a.lstIOCLTVClass, "lstIOCLTVClass", row).GetBandID(UK_COLUMN(cCLTV).GetNumber(row));
    t.cIOCLTVClass->SetNumber(row, ltvClass);
    // Both conditions must hold: the loan is not a repayment mortgage under the word valid for the
    // current flag, and it is not buy-to-let. Otherwise the factor is 1.
    if (!uk_fof_reads::kMortgageType.Is(UK_COLUMN(loanMortgageType).GetText(row), RepaymentText()) &&
        !t.cLoanFlagBTL->GetBool(row)) {
        const double termClass =
            BoundSpectrum(a.lstIORTMClass, "lstIORTMClass", row).GetBandID(UK_COLUMN(cRTM).GetNumber(row));
        t.cIORTMClass->SetNumber(row, termClass);
        t.cIOHitTotal->SetNumber(
            row, uk_fof_reads::kInterestOnlyHit(a.aInterestOnlyHit, loan_read::Band(ltvClass, &UK_COLUMN(cCLTV)),
                                                loan_read::Band(termClass, &UK_COLUMN(cRTM)), row));
    } else {
        t.cIOHitTotal->SetNumber(row, 1.0);
    }
}

void AlgoUK::CalcPropPurposeTypeHit(int row) {
    UK().cPropPurposeType->SetInt(row, UK().cLoanFlagFTB->GetBool(row) ? 1 : 2);
}

// Bands the months of the two look-back windows separately and keeps the higher of the two hits,
// not their product.
void AlgoUK::CalcPriorMortgArrHit(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    // The second borrower's column may be absent altogether or empty for this loan. Either case
    // counts as 0 months, so the maximum below falls back on the first borrower.
    auto months = [&](const DataFieldBase* column) {
        return column == nullptr || column->IsNull(row) ? 0.0 : column->GetNumber(row);
    };
    double m1 = UK_COLUMN(borrPriorMortgageArr_upto6MUK).GetNumber(row);
    double m2 = UK_COLUMN(borrPriorMortgageArr_above6MUK).GetNumber(row);
    // The worse borrower counts, not the sum: 1 and 3 months give 3.
    if (a.aBOEFlag) {
        m1 = std::max(m1, months(t.secBorrPriorMortArr_upto6MUK));
        m2 = std::max(m2, months(t.secBorrPriorMortArr_above6MUK));
    }
    // Zero months are banded and looked up as well, so the spectrum and the table must cover that
    // case.
    const double h1 = uk_fof_reads::kPriorMtgArrs1to6Hit(
        a.aPriorMtgArrs1to6HitUK,
        loan_read::Band(BoundSpectrum(a.lstPriorArrsClass1to6Class, "lstPriorArrsClass1to6Class", row).GetBandID(m1)),
        row);
    const double h2 = uk_fof_reads::kPriorMtgArrs7to12Hit(
        a.aPriorMtgArrs7to12HitUK,
        loan_read::Band(BoundSpectrum(a.lstPriorArrsClass7to12Class, "lstPriorArrsClass7to12Class", row).GetBandID(m2)),
        row);
    const double haircut = t.cSeasonedHitHaircut->GetNumber(row);
    // Only these two per-window columns take the haircut here. cPriorMortgArrHit below stays uncut
    // because CalcFoFHitTotal cuts it itself; doing both would turn a hit of 2.0 at a haircut of
    // 0.5 into 1.25 instead of 1.5.
    t.cPriorArrears1To6Hit->SetNumber(row, Haircut(h1, haircut));
    t.cPriorArrears7To12Hit->SetNumber(row, Haircut(h2, haircut));
    // A tie takes the 7 to 12 month hit.
    const bool recent = h1 > h2;
    UK_COLUMN(cPriorMortgArrHit).SetNumber(row, recent ? h1 : h2);
    // The window that lost is reported as 0 months. With hits 1.5 and 1.2 for 2 and 4 months, the
    // columns receive 2 and 0.
    UK_COLUMN(cborrPriorMortgageArr_upto6M).SetNumber(row, recent ? m1 : 0.0);
    UK_COLUMN(cborrPriorMortgageArr_above6M).SetNumber(row, recent ? 0.0 : m2);
}

void AlgoUK::CalcFTBHit(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    UK_COLUMN(cFTBHit).SetNumber(
        row, t.cLoanFlagFTB->GetBool(row)
                 ? uk_fof_reads::kFTBHit(a.aFTBHitUK, loan_read::Fixed(a.aTypeOfCollateralUK), row)
                 : 1.0);
    // The flag decides which column tells of a payment holiday: a number of months or a yes/no
    // value. Without a holiday cPayHolidayHit is not touched.
    const bool holiday = a.aBOEFlag ? UK_COLUMN(loanPayHolidayMths).GetNumber(row) > 0
                                    : UK_COLUMN(loanPayHoliday).GetNumber(row) != 0;
    if (holiday) UK_COLUMN(cPayHolidayHit).SetNumber(row, a.aPayHolidayHitUK);
}

// Combines the hits of the earlier steps, which must all have run for this row. The haircut
// overwrites the hit columns in place, so a second call on the same row would cut them again and
// store already cut values in the NoHitHaircut columns.
void AlgoUK::CalcFoFHitTotal(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    // These copies must come before the haircuts below, which replace the values they preserve.
    t.cPriorMortgArrHitWithNoHitHaircut->SetNumber(row, UK_COLUMN(cPriorMortgArrHit).GetNumber(row));
    t.cBankrupcyOrderHitWithNoHitHaircut->SetNumber(row, UK_COLUMN(cBankrupcyOrderHit).GetNumber(row));
    t.cLegalCaseHitWithNoHitHaircut->SetNumber(row, UK_COLUMN(cLegalCaseHit).GetNumber(row));
    t.cCertificationHitWithNoHitHaircut->SetNumber(row, UK_COLUMN(cCertificationHit).GetNumber(row));
    const double haircut = t.cSeasonedHitHaircut->GetNumber(row);
    // Which certification codes earn the haircut depends on aBOEFlag. The apply flag is only ever
    // raised here, so one that is already set stays in force, for a buy-to-let loan too.
    if (!t.cLoanFlagBTL->GetBool(row)) {
        const int certification = UK_COLUMN(borrCertificationType).GetInt(row);
        const bool certified = a.aBOEFlag
                                   ? (certification == 1 || certification == 4 || certification == 5 || certification == 6)
                                   : certification == 2;
        if (certified) t.cCertifiedSeasonedHitHaircutApplyFlag->SetBool(row, true);
    }
    if (t.cCertifiedSeasonedHitHaircutApplyFlag->GetBool(row)) {
        // The haircut may not push the hit below the floor from CalcEmploymentHit: 1.3 at a
        // haircut of 0.5 gives 1.15, and a floor of 1.2 lifts it to 1.2.
        t.cCertificationHit->SetNumber(row, std::max(Haircut(t.cCertificationHit->GetNumber(row), haircut),
                                                     t.cMinCertificationHit->GetNumber(row)));
    }
    t.cLegalCaseHit->SetNumber(row, Haircut(t.cLegalCaseHit->GetNumber(row), haircut));
    t.cPriorMortgArrHit->SetNumber(row, Haircut(t.cPriorMortgArrHit->GetNumber(row), haircut));
    t.cBankrupcyOrderHit->SetNumber(row, Haircut(t.cBankrupcyOrderHit->GetNumber(row), haircut));
    // A date of 0 means no past arrears and gives 0 months. Otherwise only full months count: 100
    // days / 30.4 = 3.29 gives 3.
    const int lastArrears = UK_COLUMN(dateLastArrears).GetInt(row);
    t.cLoanArrearsLast->SetNumber(
        row, lastArrears != 0 ? std::floor((a.aDateRun.GetDayNumber() - lastArrears) / kArrearsDaysPerMonth) : 0.0);
    const double sinceArrears = t.cLoanArrearsLast->GetNumber(row);
    // Applies only to loans with no arrears now. The lower bound of 1 keeps out the 0 that stands
    // for no date, and both ends of the window are included.
    if (UK_COLUMN(loanArrsMonths).GetNumber(row) == 0 && sinceArrears >= 1 && sinceArrears <= 24) {
        t.cRecentArrearsHit->SetNumber(
            row, uk_fof_reads::kRecentArrearsHit(a.aRecentArrearsHit, loan_read::Fixed(a.aTypeOfCollateralUK), row));
    }
    // Adverse events do not compound: the largest of the four hits stands for all of them. The
    // recent-arrears hit enters without a haircut.
    t.cAdverseCredit->SetNumber(row, std::max({t.cLegalCaseHit->GetNumber(row), t.cBankrupcyOrderHit->GetNumber(row),
                                               t.cPriorMortgArrHit->GetNumber(row), t.cRecentArrearsHit->GetNumber(row)}));
    // With aBOEFlag set these columns are not written, yet they still enter the product below with
    // whatever they hold.
    if (!a.aBOEFlag) {
        if (UK_COLUMN(loanOther1).GetNumber(row) != 0) UK_COLUMN(cOther1Hit).SetNumber(row, a.aOther1HitUK);
        if (UK_COLUMN(loanOther2).GetNumber(row) != 0) UK_COLUMN(cOther2Hit).SetNumber(row, a.aOther2HitUK);
        if (UK_COLUMN(loanOther3).GetNumber(row) != 0) UK_COLUMN(cOther3Hit).SetNumber(row, a.aOther3HitUK);
        if (UK_COLUMN(loanOther4).GetNumber(row) != 0) UK_COLUMN(cOther4Hit).SetNumber(row, a.aOther4HitUK);
        if (UK_COLUMN(loanOther5).GetNumber(row) != 0) {
            UK_COLUMN(cOther5Hit)
                .SetNumber(row, uk_fof_reads::kOther5Hit(a.aOther5Hit, loan_read::Scenario(a.aScenario), row));
        }
    }
    // The factors are multiplied, so 1 is neutral and a single 0 would wipe out the total. The
    // four adverse hits enter only through cAdverseCredit. The geographic factor comes from the
    // run state, is shared by the loans and has to be set beforehand.
    double product = t.cUnderwriterHit->GetNumber(row);
    product *= t.cIOHitTotal->GetNumber(row);
    product *= t.cCertificationHit->GetNumber(row);
    product *= UK_COLUMN(cFTBHit).GetNumber(row);
    product *= t.cBTLHit->GetNumber(row);
    product *= t.cDebtConsolidationHit->GetNumber(row);
    product *= UK_COLUMN(cPayHolidayHit).GetNumber(row);
    product *= t.cAdverseCredit->GetNumber(row);
    product *= UK_COLUMN(cOther1Hit).GetNumber(row);
    product *= UK_COLUMN(cOther2Hit).GetNumber(row);
    product *= UK_COLUMN(cOther3Hit).GetNumber(row);
    product *= UK_COLUMN(cOther4Hit).GetNumber(row);
    product *= UK_COLUMN(cOther5Hit).GetNumber(row);
    product *= ukState_->GeoConcentrationFactor_;
    UK_COLUMN(cFoFHitTotal).SetNumber(row, product);
}

// Last step of the chain: needs cBaseFoF and, for arrears, cBaseFoFWithArrears from CalcBaseFoF,
// and cFoFHitTotal from CalcFoFHitTotal.
void AlgoUK::CalcFoFAdjperLoan(int row) {
    const double capped = std::min(UK_COLUMN(cFoFHitTotal).GetNumber(row) * UK_COLUMN(cBaseFoF).GetNumber(row), 1.0);
    double fof = capped;
    // The balance is tested first, so a loan with nothing outstanding gets 0 even when it is in
    // arrears.
    if (UK_COLUMN(loanBalCurr).GetNumber(row) <= 0) {
        fof = 0.0;
    } else if (UK_COLUMN(loanArrsMonths).GetNumber(row) > 0) {
        // A loan in arrears never falls below its arrears table rate.
        fof = std::max(capped, UK_COLUMN(cBaseFoFWithArrears).GetNumber(row));
    }
    UK_COLUMN(cFoFAdjperLoan).SetNumber(row, fof);
}
