// The Italian foreclosure-frequency hits, the good-performance adjustment,
// the unemployed borrower and the servicer credit.

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/ita/algo_ita.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ita_fof_reads {
using namespace loan_read;
// Each read below names its assumption table and then one selector for each index, and the call
// sites must pass their indexes in that same order.
constexpr Scope kOwn = &AssumptionsITA::List;
const SlotRead kFractionalLoanHit{kOwn, "aFractionalLoanHit", {ByScenario()}};
const SlotRead kPaymethodHit{kOwn, "aPaymethodHit", {ByCode("loanPayMethod")}};
const SlotRead kAggressiveLendingHit{kOwn, "aAggressiveLendingHit", {ByCode("loanUWSource")}};
const WordRead kNationality{kOwn, "borrNationality", "ITA|"};
const SlotRead kForeignBorrowerHit{kOwn, "aForeignBorrowerHit", {ByScenario()}};
// Holds every text that CalcGoodPerformanceAdj compares the mortgage type with, so a new
// comparison there needs its word added here.
const WordRead kMortgageType{kOwn, "loanMortgageType", "IO|Italian Amortisation|French Amortisation|"};
// The row counts the years from the longest down (never 0); the column is
// the DTI class the borrower's region gives (aRegCodeDTIClITA).
const SlotRead kSeasoningHit{kOwn, "aSeasoningHit", {ByBand("loanDateOrig"), ByCode("borrRegion2")}};
const SlotRead kAmortisationMethodHit{kOwn, "aAmortisationMethodHit", {ByCode("loanAmortisationMethod"), ByScenario()}};
const SlotRead kProductTypeHit{kOwn, "aProductTypeHit", {ByCode("loanProductType"), ByScenario()}};
const SlotRead kRegionConcentrationPDHit{kOwn, "aRegionConcentrationPDHit", {ByCode("borrRegion2"), ByScenario()}};
const SlotRead kProvinceConcentrationPDHit{kOwn, "aProvinceConcentrationPDHit", {ByCode("borrRegion1"), ByScenario()}};
// In the order of kFlaggedHits.
const SlotRead kFlaggedHits[] = {
    {kOwn, "aDefaultableBorrowerHit", {ByScenario()}},
    {kOwn, "aPublicEntityHit", {ByScenario()}},
    {kOwn, "aOriginationPriorGroupHit", {ByScenario()}},
    {kOwn, "aEmployeeLoanHit", {ByScenario()}},
};
const SlotRead kPreAmortisationHit{kOwn, "aPreAmortisationHit", {ByScenario()}};
const SlotRead kOTMHit{kOwn, "aOTMHit", {ByScenario()}};
const WordRead kEmploymentType{kOwn, "borrEmplType", "UNEMPLOYED|"};
const SlotRead kServicerRating{kOwn, "aServicerRating", {ByCode("loanServicer")}};
// The first index is the rating found for the loan's servicer, not the servicer's own code, which
// is why a ratings list is named beside the column.
const SlotRead kPrimaryServicerCredit{
    kOwn, "aPrimaryServicerCredit", {ByCode("loanServicer", "lstServicerRatingsList"), ByScenario()}};
}  // namespace ita_fof_reads

// Writes two separate columns: the fractional-loan hit, which depends on the scenario, and the
// payment-method hit, which depends on the code of loanPayMethod.
void AlgoITA::CalcPaymethodHit(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    // A loan that is not flagged keeps the value cFractionalLoanHit already holds, because nothing
    // resets it here.
    if (IsTrue(LUMO_COLUMN(dc, loanFractionated, row), row))
        LUMO_COLUMN(dc, cFractionalLoanHit, row)
            .SetNumber(row,
                       ita_fof_reads::kFractionalLoanHit(a.aFractionalLoanHit, loan_read::Scenario(Scenario()), row));
    // By payment method, the same in every scenario.
    LUMO_COLUMN(dc, cPaymethodHit, row)
        .SetNumber(row, ita_fof_reads::kPaymethodHit(a.aPaymethodHit,
                                                     loan_read::Code(LUMO_COLUMN(dc, loanPayMethod, row), row), row));
}

// Italian seasoning is the good-performance adjustment.
void AlgoITA::CalcSeasoningHit(int /*row*/) {}

void AlgoITA::CalcAggressiveLendingHit(int row) {
    DataContainerITA& dc = Ita();
    // By underwriting source, the same in every scenario.
    LUMO_COLUMN(dc, cAggressiveLendingHit, row)
        .SetNumber(row,
                   ita_fof_reads::kAggressiveLendingHit(Italian().aAggressiveLendingHit,
                                                        loan_read::Code(LUMO_COLUMN(dc, loanUWSource, row), row), row));
}

void AlgoITA::CalcForeignBorrowerHit(int row) {
    DataContainerITA& dc = Ita();
    // Nationality "ITA" gives the neutral 1.0 without reading the table. Any other text takes the
    // scenario's hit.
    LUMO_COLUMN(dc, cForeignBorrowerHit, row)
        .SetNumber(row, ita_fof_reads::kNationality.Is(ItemText(LUMO_COLUMN(dc, borrNationality, row), row), "ITA")
                            ? 1.0
                            : ita_fof_reads::kForeignBorrowerHit(Italian().aForeignBorrowerHit,
                                                                 loan_read::Scenario(Scenario()), row));
}

// Takes the place of the seasoning hit. The adjustment is written only when the assumptions switch
// it on and the loan qualifies; otherwise cGoodPerformanceAdj keeps its value. The table row comes
// from the years since origination and the column from cDTIClass, so the DTI class must already be
// set for this loan.
void AlgoITA::CalcGoodPerformanceAdj(int row) {
    const AssumptionsITA& a = Italian();
    if (!a.aGoodPerformanceAdjUse) return;
    DataContainerITA& dc = Ita();

    // Amortising loans without arrears in the last five years.
    const DataFieldBase& worstArrears = LUMO_COLUMN(dc, loanWorstArrearsLast5yAmt, row);
    const DataFieldBase& mortgageType = LUMO_COLUMN(dc, loanMortgageType, row);
    // A missing arrears amount does not count as zero, so such a loan never qualifies. The
    // mortgage type must also be one of the two amortising ones.
    const bool qualifies = !worstArrears.IsNull(row) && worstArrears.GetNumber(row) <= 0 &&
                           !ita_fof_reads::kMortgageType.Is(ItemText(mortgageType, row), "IO") &&
                           (ita_fof_reads::kMortgageType.Is(ItemText(mortgageType, row), "Italian Amortisation") ||
                            ita_fof_reads::kMortgageType.Is(ItemText(mortgageType, row), "French Amortisation"));
    if (!qualifies) return;

    // Full years of performance up to the year before the run, at most one
    // less than the table's years; the table runs from the longest down.
    const int totalYears = a.aSeasoningTotalYears;
    // The cap is one below the table's years so that the row computed further down cannot fall
    // under 1.
    const int longest = RoundToInt(totalYears) - 1;
    // Only calendar years count: for a run in 2024, loans from January and December 2018 both give
    // 2024 - 1 - 2018 = 5.
    const int years = YearOfDayNumber(a.aDateRun.GetDayNumber()) - 1 -
                      YearOfDayNumber(LUMO_COLUMN(dc, loanDateOrig, row).GetInt(row));
    // With 6 table years the cap is 5. A run in 2024 and a loan from 2018 give 5 years and row 6 -
    // 5 = 1; a loan from 2010 gives 13, is capped to 5 and also lands on row 1. A loan from 2024
    // gives -1, is raised to 0 and lands on row 6.
    const int seasoned = std::max(RoundToInt(std::min(years, longest)), 0);
    // The class is held as a number and cut to an integer index. It is passed together with
    // borrRegion2, the column it derives from.
    LUMO_COLUMN(dc, cGoodPerformanceAdj, row)
        .SetNumber(row,
                   ita_fof_reads::kSeasoningHit(
                       a.aSeasoningHit, loan_read::Band(totalYears - seasoned, &LUMO_COLUMN(dc, loanDateOrig, row)),
                       loan_read::Derived(TruncatedIndex(LUMO_COLUMN(dc, cDTIClass, row).GetValue(row)),
                                          LUMO_COLUMN(dc, borrRegion2, row)),
                       row));
}

namespace {

// A hit that applies when its tape flag is true; otherwise the column keeps
// its value.
struct FlaggedHit {
    // Pointers to members hold no loan data. They are applied to the current table and assumptions
    // at each use, so one constant array serves every instance.
    DataFieldBase* DataContainerITA::*flag;
    DataFieldDecimal* DataContainerITA::*hit;
    const std::vector<double> AssumptionsITA::*values;
    // A member pointer carries no name at run time, so the names are kept as text and passed to
    // BoundColumn with the column.
    const char* flagName;
    const char* hitName;
};

// Pointers and names come from the same tokens, so a name cannot drift away from its column.
#define LUMO_ITA_FLAGGED(flag, hit, values) \
    FlaggedHit { &DataContainerITA::flag, &DataContainerITA::hit, &AssumptionsITA::values, #flag, #hit }
// Entry k here is read through entry k of ita_fof_reads::kFlaggedHits. Add, remove or move entries
// in both arrays together, or a hit is read under another table's name.
const FlaggedHit kFlaggedHits[] = {
    LUMO_ITA_FLAGGED(borrFlagDefaultable, cDefaultableBorrowerHit, aDefaultableBorrowerHit),
    LUMO_ITA_FLAGGED(loanFlagPublicEntity, cPublicEntityHit, aPublicEntityHit),
    LUMO_ITA_FLAGGED(loanFlagOriginationPriorGroup, cOriginationPriorGroupHit, aOriginationPriorGroupHit),
    LUMO_ITA_FLAGGED(loanEmployeeLoan, cEmployeeLoanHit, aEmployeeLoanHit),
};
#undef LUMO_ITA_FLAGGED

// The Italian factors of the hit product, multiplied left to right in this
// order onto the product of the common hits.
struct ItalianFactor {
    DataFieldDecimal* DataContainerITA::*column;
    const char* name;
};
#define LUMO_ITA_FACTOR(name) ItalianFactor{&DataContainerITA::name, #name}
// Keep the order: floating-point products can differ in the last digits when the factors are
// rearranged. A hit that was not set for a loan still takes part with the value its column holds,
// so 1 leaves the product alone and 0 would wipe it out.
const ItalianFactor kItalianFactors[] = {
    LUMO_ITA_FACTOR(cAmortisationMethodHit),   LUMO_ITA_FACTOR(cProductTypeHit),
    LUMO_ITA_FACTOR(cRegionConcentrationPDHit), LUMO_ITA_FACTOR(cProvinceConcentrationPDHit),
    LUMO_ITA_FACTOR(cCreditScoreFromLenderHit), LUMO_ITA_FACTOR(cCreditScoreBasedCRIFHit),
    LUMO_ITA_FACTOR(cEmployeeLoanHit),          LUMO_ITA_FACTOR(cDefaultableBorrowerHit),
    LUMO_ITA_FACTOR(cPublicEntityHit),          LUMO_ITA_FACTOR(cOriginationPriorGroupHit),
    LUMO_ITA_FACTOR(cPreAmortizingHit),         LUMO_ITA_FACTOR(cOther1Hit),
    LUMO_ITA_FACTOR(cOther2Hit),                LUMO_ITA_FACTOR(cOther3Hit),
    LUMO_ITA_FACTOR(cOther4Hit),                LUMO_ITA_FACTOR(cOther5Hit),
    LUMO_ITA_FACTOR(cOTMHit),
};
#undef LUMO_ITA_FACTOR
// Stops the build when a factor is added or dropped without this count being changed on purpose.
static_assert(std::size(kItalianFactors) == 17, "the Italian product has 17 factors");

}  // namespace

// Sets the Italian hits first and multiplies them into cFoFHitTotal last. That column must already
// hold the product of the common hits, and a second call without rebuilding it would apply the
// Italian factors twice. The four table hits are written for every loan, the others only when
// their condition holds. The original-term test is strict: 360 months are 30 years, which passes a
// minimum of 25 but not one of 30.
void AlgoITA::CalcCountryFoFHits(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    const int s = Scenario();

    const loan_read::Index scenario = loan_read::Scenario(s);

    // Here and in the next three reads the loan's code picks the table row and the scenario the
    // column.
    LUMO_COLUMN(dc, cAmortisationMethodHit, row)
        .SetNumber(row, ita_fof_reads::kAmortisationMethodHit(
                            a.aAmortisationMethodHit,
                            loan_read::Code(LUMO_COLUMN(dc, loanAmortisationMethod, row), row), scenario, row));
    LUMO_COLUMN(dc, cProductTypeHit, row)
        .SetNumber(row,
                   ita_fof_reads::kProductTypeHit(
                       a.aProductTypeHit, loan_read::Code(LUMO_COLUMN(dc, loanProductType, row), row), scenario, row));
    // Region and province use different tape columns, borrRegion2 here and borrRegion1 below, so
    // the two must not be swapped.
    LUMO_COLUMN(dc, cRegionConcentrationPDHit, row)
        .SetNumber(row, ita_fof_reads::kRegionConcentrationPDHit(
                            a.aRegionConcentrationPDHit, loan_read::Code(LUMO_COLUMN(dc, borrRegion2, row), row),
                            scenario, row));
    LUMO_COLUMN(dc, cProvinceConcentrationPDHit, row)
        .SetNumber(row, ita_fof_reads::kProvinceConcentrationPDHit(
                            a.aProvinceConcentrationPDHit, loan_read::Code(LUMO_COLUMN(dc, borrRegion1, row), row),
                            scenario, row));

    // Checks only that both arrays have the same length. A difference in order would still
    // compile.
    static_assert(std::size(kFlaggedHits) == std::size(ita_fof_reads::kFlaggedHits));
    for (std::size_t k = 0; k < std::size(kFlaggedHits); ++k) {
        const FlaggedHit& flagged = kFlaggedHits[k];
        // A flag that is not true leaves the hit column untouched.
        if (IsTrue(BoundColumn(dc.*flagged.flag, flagged.flagName, row), row))
            BoundColumn(dc.*flagged.hit, flagged.hitName, row)
                .SetNumber(row, ita_fof_reads::kFlaggedHits[k](a.*flagged.values, scenario, row));
    }
    // The five other hits of the base, after the Italian flags.
    CalcFlaggedOtherHits(row, 5);
    // A pre-amortising period counts when its end date is given.
    if (!LUMO_COLUMN(dc, loanPreAmortizingEndDate, row).IsNull(row))
        LUMO_COLUMN(dc, cPreAmortizingHit, row)
            .SetNumber(row, ita_fof_reads::kPreAmortisationHit(a.aPreAmortisationHit, scenario, row));
    // Original terms longer than the threshold, in years.
    if (LUMO_COLUMN(dc, cOTM, row).GetValue(row) / 12 > a.aOTMHitMinPeriod)
        LUMO_COLUMN(dc, cOTMHit, row).SetNumber(row, ita_fof_reads::kOTMHit(a.aOTMHit, scenario, row));

    // Read only after all the hits above are written. With a common product of 1.5, two Italian
    // hits of 1.2 and 1.1 and the rest at 1, the total becomes 1.98.
    DataFieldDecimal& total = LUMO_COLUMN(dc, cFoFHitTotal, row);
    double product = total.GetValue(row);
    for (const ItalianFactor& factor : kItalianFactors)
        product *= BoundColumn(dc.*factor.column, factor.name, row).GetValue(row);
    total.SetNumber(row, product);
}

// Overwrites the adjustment with 1.0 for unemployed borrowers and leaves it alone for the others.
// A step that writes cFoFAdjperLoan afterwards would undo this.
void AlgoITA::AdjustFoFAdjperLoan(int row) {
    DataContainerITA& dc = Ita();
    if (ita_fof_reads::kEmploymentType.Is(ItemText(LUMO_COLUMN(dc, borrEmplType, row), row), "UNEMPLOYED"))
        LUMO_COLUMN(dc, cFoFAdjperLoan, row).SetNumber(row, 1.0);
}

// Works in two lookups: the servicer's code gives a rating, then the rating and the scenario give
// the credit. A servicer with code 3 that is rated 2 therefore gets the credit of rating 2, not of
// row 3.
void AlgoITA::CalcServicerCredit(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    const DataFieldBase& servicer = LUMO_COLUMN(dc, loanServicer, row);
    DataFieldDecimal& credit = LUMO_COLUMN(dc, cServicerCredit, row);
    static constexpr std::string_view kFailure = "aServicerRating or aPrimaryServicerCredit or aSpecialServicerCredit";
    // Both lookups sit inside one guarded call, so they share a single failure text and row.
    Guarded(kFailure, row, [&] {
        // A loan without a servicer skips the rating table and takes the configured fallback
        // rating, so it still receives a credit.
        const int rating = servicer.IsNull(row)
                               ? a.aServicerRatingIfMissing
                               : ita_fof_reads::kServicerRating(a.aServicerRating, loan_read::Code(servicer, row), row);
        // With a servicer present the rating is passed as derived from that column. Without one
        // there is no cell to refer to, so the fallback goes in as a plain code.
        credit.SetNumber(row, ita_fof_reads::kPrimaryServicerCredit(
                                  a.aPrimaryServicerCredit,
                                  servicer.IsNull(row) ? loan_read::Code(rating) : loan_read::Derived(rating, servicer),
                                  loan_read::Scenario(Scenario()), row));
    });
}
