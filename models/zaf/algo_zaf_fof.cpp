// The default probability: the base default table, the hits and their
// product, the scenario's correspondence table and the arrears roll rates.
//
// Tables of the same name as base ones: "aDefaultTable" is the base's table
// by OLTV class and DTI class; "aUnderwriterHit" (one value),
// "aEmploymentTypeHit", "aLoanPurposeHit" and "aPropertyPurposeHit" (vectors
// by tape code) are the South African set's own.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/zaf/algo_zaf.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h);
// the composition hits read the entry of a fixed code.
namespace zaf_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsZAF::List;
const SlotRead kDefaultTable{
    kOwn, "aDefaultTable", {ByBand("cOLTVClass"), ByBand("cDTIClass")}, {.wording = Wording::kSubscript}};
// The band is not the advance date itself but its class in "lstVintageClass", which
// CalcDiffVintageHit works out first.
const SlotRead kVintagePDAdj{kOwn, "aVintagePDAdj", {ByBand("loanAdvDate")}};
// IDX2, the band of the base scenario's default probability.
const SlotRead kRatingStressCorrespondanceTable{
    kOwn, "aRatingStressCorrespondanceTable", {ByScenario(), ByBand("cBSceDefaultProbabilityBeforeRollRate")}};
const SlotRead kDefaultTablePriorArrears{kOwn, "aDefaultTablePriorArrears", {ByScenario()}};
// The arrears class comes first and the scenario second, the reverse of the correspondence table
// above; the arguments of a call must follow the order given here.
const SlotRead kDefaultTableCurrArrears{kOwn, "aDefaultTableCurrArrears", {ByBand("cCurrArrearsMonths"), ByScenario()}};
// This vector and the next two are read twice per loan, at the loan's own code and at a fixed
// code, so each needs its entry for the fixed code even when no loan carries it.
const SlotRead kEmploymentTypeHit{kOwn, "aEmploymentTypeHit", {ByCode("borrEmplType")}};
const SlotRead kLoanPurposeHit{kOwn, "aLoanPurposeHit", {ByCode("loanPurposeType")}};
const SlotRead kPropertyPurposeHit{kOwn, "aPropertyPurposeHit", {ByCode("propertyOwnerOccupied")}};
}  // namespace zaf_fof_reads

// Looks up the starting probability by the loan's two class columns, which must be filled before
// this step. CalcFoFAdjperLoan later multiplies it by the total hit.
void AlgoZAF::CalcBaseFoF(int row) {
    DataContainerZAF& dc = Zaf();
    const DataFieldDecimal& oltvClass = LUMO_COLUMN(dc, cOLTVClass, row);
    const DataFieldDecimal& dtiClass = LUMO_COLUMN(dc, cDTIClass, row);
    // A class outside the table fails with "invalid vector<T> subscript".
    LUMO_COLUMN(dc, cBaseFoF, row)
        .SetNumber(row, zaf_fof_reads::kDefaultTable(assumptions_->aDefaultTable,
                                                     loan_read::Band(oltvClass.GetValue(row), &oltvClass),
                                                     loan_read::Band(dtiClass.GetValue(row), &dtiClass), row));
}

void AlgoZAF::CalcUnderwriterHit(int row) {
    LUMO_COLUMN(Zaf(), cUnderwriterHit, row).SetNumber(row, SouthAfrica().aUnderwriterHit);
}

// Writes two separate factors: one for the loan's own employment type, and one for the room the
// pool has left to take on self-employed borrowers.
void AlgoZAF::CalcEmploymentHit(int row) {
    DataContainerZAF& dc = Zaf();
    const AssumptionsZAF& a = SouthAfrica();
    const loan_read::Index employment = loan_read::Code(LUMO_COLUMN(dc, borrEmplType, row), row);
    LUMO_COLUMN(dc, cEmploymentHit, row)
        .SetNumber(row, zaf_fof_reads::kEmploymentTypeHit(a.aEmploymentTypeHit, employment, row));
    // This factor ignores the loan's own type, so it is the same for all loans that share a pool
    // share. With a hit of 1.5, a limit of 0.3 and a share of 0.1 it is 0.5 x 0.2 + 1 = 1.1; once
    // the share reaches the limit it is 1. The pool share must be set before this runs, since a
    // share still at its reset value of 0 charges the whole limit.
    LUMO_COLUMN(dc, cSelfEmplFollowingRevolving, row)
        .SetNumber(row, CompositionHit(zaf_fof_reads::kEmploymentTypeHit(a.aEmploymentTypeHit,
                                                                         loan_read::Fixed(kSelfEmployed), row),
                                       a.aSelfEmplBorrowers, selfEmployedShare_));
}

void AlgoZAF::CalcLoanPurposeHit(int row) {
    DataContainerZAF& dc = Zaf();
    const AssumptionsZAF& a = SouthAfrica();
    const loan_read::Index purpose = loan_read::Code(LUMO_COLUMN(dc, loanPurposeType, row), row);
    LUMO_COLUMN(dc, cLoanPurposeHit, row)
        .SetNumber(row, zaf_fof_reads::kLoanPurposeHit(a.aLoanPurposeHit, purpose, row));
    // Charges the room left for remortgages to every loan, whatever its own purpose, on top of the
    // loan's own purpose hit.
    LUMO_COLUMN(dc, cRemortgageFollowingRevolving, row)
        .SetNumber(row,
                   CompositionHit(zaf_fof_reads::kLoanPurposeHit(a.aLoanPurposeHit, loan_read::Fixed(kRemortgage), row),
                                  a.aRemortgageLoans, remortgageShare_));
}

// Sets no factor of the total hit: it turns the arrears amount into months of scheduled payments,
// so 3000 owed at 1500 a month gives 2. CalcFoFAdjperLoan reads the result for the current roll
// rate.
void AlgoZAF::CalcArrearHit(int row) {
    DataContainerZAF& dc = Zaf();
    LUMO_COLUMN(dc, cCurrArrearsMonths, row)
        .SetNumber(row, LUMO_COLUMN(dc, loanArrsAmt, row).GetNumber(row) / LUMO_COLUMN(dc, scheduledAmt, row).GetNumber(row));
}

void AlgoZAF::CalcPropPurposeTypeHit(int row) {
    DataContainerZAF& dc = Zaf();
    const AssumptionsZAF& a = SouthAfrica();
    const loan_read::Index purpose = loan_read::Code(LUMO_COLUMN(dc, propertyOwnerOccupied, row), row);
    LUMO_COLUMN(dc, cPropertyPurposeHit, row)
        .SetNumber(row, zaf_fof_reads::kPropertyPurposeHit(a.aPropertyPurposeHit, purpose, row));
    // As with employment, the fixed code's hit is weighted by the room below the deal's limit, and
    // a pool at or over the limit adds nothing.
    LUMO_COLUMN(dc, cNonOwnerOccupiedFollowingRevolving, row)
        .SetNumber(row, CompositionHit(zaf_fof_reads::kPropertyPurposeHit(a.aPropertyPurposeHit,
                                                                          loan_read::Fixed(kNonOwnerOccupied), row),
                                       a.aNonOwnerOccupiedProperties, nonOwnerOccupiedShare_));
}

// Expresses the largest arrears of each window in scheduled payments. LargestMonthsInArrears takes
// the maximum of these three columns, so this step must come before CalcDiffVintageHit and
// CalcFoFAdjperLoan.
void AlgoZAF::CalcPriorMortgArrHit(int row) {
    DataContainerZAF& dc = Zaf();
    const double scheduled = LUMO_COLUMN(dc, scheduledAmt, row).GetNumber(row);
    LUMO_COLUMN(dc, cLargestMonthsInArrsIn3Months, row)
        .SetNumber(row, LUMO_COLUMN(dc, largestArrsAmtInLastThreeMonths, row).GetNumber(row) / scheduled);
    LUMO_COLUMN(dc, cLargestMonthsInArrsIn12Months, row)
        .SetNumber(row, LUMO_COLUMN(dc, largestArrsAmtInLastTwelveMonths, row).GetNumber(row) / scheduled);
    LUMO_COLUMN(dc, cLargestMonthsInArrsIn24Months, row)
        .SetNumber(row, LUMO_COLUMN(dc, largestArrsAmtInLastTwentyFourMonths, row).GetNumber(row) / scheduled);
}

void AlgoZAF::CalcDiffVintageHit(int row) {
    DataContainerZAF& dc = Zaf();
    const AssumptionsZAF& a = SouthAfrica();
    double hit = 1.0;
    // The limit is inclusive: exactly 3 months keeps the vintage hit, while anything above leaves
    // the neutral 1 and brings in the prior arrears roll rate in CalcFoFAdjperLoan instead. The
    // two comparisons must stay complementary, or a loan could get both effects or neither.
    if (a.aVintageAdj != kVintageAdjOff && LargestMonthsInArrears(row) <= kPriorArrearsMonths &&
        !DebtReviewDisapplied(row)) {
        const DataFieldBase& advanced = LUMO_COLUMN(dc, loanAdvDate, row);
        const double vintage = TruncatedBand(a.lstVintageClass, "lstVintageClass", advanced.GetNumber(row), row);
        hit = zaf_fof_reads::kVintagePDAdj(a.aVintagePDAdj, loan_read::Band(vintage, &advanced), row);
    }
    LUMO_COLUMN(dc, cVintageHit, row).SetNumber(row, hit);
}

// Multiplies the hits into one factor, so the steps that write them must have run; a hit that does
// not apply has to be 1, not 0, or it would wipe out the probability.
void AlgoZAF::CalcFoFHitTotal(int row) {
    DataContainerZAF& dc = Zaf();
    const AssumptionsZAF& a = SouthAfrica();
    DataFieldDecimal& adj1 = LUMO_COLUMN(dc, cPDAdj1, row);
    DataFieldDecimal& adj2 = LUMO_COLUMN(dc, cPDAdj2, row);
    DataFieldDecimal& adj3 = LUMO_COLUMN(dc, cPDAdj3, row);
    // The three deal-wide adjustments go through their columns, and the product reads them back
    // from there, so the total agrees with what the columns show.
    adj1.SetNumber(row, a.aPDAdj1);
    adj2.SetNumber(row, a.aPDAdj2);
    adj3.SetNumber(row, a.aPDAdj3);

    // "cOLTVGT90PercHit" is written by no step (1 unless an override file
    // fills it); the base hits ("cFTBHit" and the rest) are not factors.
    LUMO_COLUMN(dc, cFoFHitTotal, row)
        .SetNumber(row, LUMO_COLUMN(dc, cUnderwriterHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cEmploymentHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cPropertyPurposeHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cLoanPurposeHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cSelfEmplFollowingRevolving, row).GetValue(row) *
                            LUMO_COLUMN(dc, cNonOwnerOccupiedFollowingRevolving, row).GetValue(row) *
                            LUMO_COLUMN(dc, cRemortgageFollowingRevolving, row).GetValue(row) *
                            LUMO_COLUMN(dc, cVintageHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cOLTVGT90PercHit, row).GetValue(row) * adj1.GetValue(row) *
                            adj2.GetValue(row) * adj3.GetValue(row));
}

// Turns the base probability into the final one for the current scenario. For example, a base of
// 0.02 and a total hit of 1.5 give 0.03; if the table maps that band to 0.12 and the roll rate is
// 25 percent, the final probability is 0.25.
void AlgoZAF::CalcFoFAdjperLoan(int row) {
    DataContainerZAF& dc = Zaf();
    const AssumptionsZAF& a = SouthAfrica();
    const int s = Scenario();

    // 1. and 2. The base scenario's probability, mapped to the rating scenario.
    DataFieldDecimal& baseScenario = LUMO_COLUMN(dc, cBSceDefaultProbabilityBeforeRollRate, row);
    baseScenario.SetNumber(row, LUMO_COLUMN(dc, cBaseFoF, row).GetValue(row) *
                                    LUMO_COLUMN(dc, cFoFHitTotal, row).GetValue(row));
    const double band = TruncatedBand(a.lstBDefaultProbClass, "lstBDefaultProbClass", baseScenario.GetValue(row), row);
    DataFieldDecimal& beforeRollRate = LUMO_COLUMN(dc, cDefaultProbabilityBeforeRollRate, row);
    // The table entry replaces the base scenario's probability rather than scaling it, and is
    // stored as it stands, whereas the roll rates below are divided by 100.
    beforeRollRate.SetNumber(
        row, zaf_fof_reads::kRatingStressCorrespondanceTable(a.aRatingStressCorrespondanceTable, loan_read::Scenario(s),
                                                             loan_read::Band(band, &baseScenario), row));

    // 3. A loan under debt review counts at least three months in arrears
    // where the deal disapplies its vintage.
    const double floorMonths = DebtReviewDisapplied(row) ? kDebtReviewArrearsMonths : 0.0;
    // With the floor in force 1.2 months count as 3, while 4 stay 4. Only this local value is
    // raised: the column keeps the measured months, and the prior arrears test does not see the
    // floor.
    const double arrears = std::max(LUMO_COLUMN(dc, cCurrArrearsMonths, row).GetValue(row), floorMonths);

    // 4. and 5. Roll rates (in percent) of prior and current arrears.
    const double prior =
        LargestMonthsInArrears(row) > kPriorArrearsMonths
            ? zaf_fof_reads::kDefaultTablePriorArrears(a.aDefaultTablePriorArrears, loan_read::Scenario(s), row) / 100
            : 0.0;
    // A loan without arrears is not classed at all and keeps a current roll rate of 0.
    double current = 0.0;
    if (arrears > 0) {
        // The base "lstCurrentArrearsClass".
        const double arrearsClass =
            TruncatedBand(assumptions_->lstCurrentArrearsClass, "lstCurrentArrearsClass", arrears, row);
        current =
            zaf_fof_reads::kDefaultTableCurrArrears(
                a.aDefaultTableCurrArrears, loan_read::Band(arrearsClass, &LUMO_COLUMN(dc, cCurrArrearsMonths, row)),
                loan_read::Scenario(s), row) /
            100;
    }
    DataFieldDecimal& rollRate = LUMO_COLUMN(dc, cRatingSceRollRate, row);
    // The larger rate counts, not the sum: 0.25 for prior and 0.40 for current arrears give 0.40.
    rollRate.SetNumber(row, std::max(prior, current));
    // The roll rate acts only as a floor, so arrears can raise the mapped probability but never
    // lower it; with both rates at 0 a non-negative mapped value passes through unchanged.
    LUMO_COLUMN(dc, cRatingSceFinalDefProb, row)
        .SetNumber(row, std::max(beforeRollRate.GetValue(row), rollRate.GetValue(row)));
}
