// Base foreclosure frequency, the hit factors and the adjusted frequency.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string_view>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/rounding.h"
#include "engine/algo_country_base.h"
#include "engine/algo_country_base_reads.h"
#include "engine/algo_step_checks.h"
#include "engine/fof_hit_failure.h"
#include "engine/loan_reads.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace fof_reads {
using namespace loan_read;
namespace r = algo_country_base_reads;
// The indexes stand in the order in which a call must pass them: CalcBaseFoF gives the cOLTVBand
// band first and the cDTIClass band second. Swapping them here or in the call alone would pair a
// band with the wrong column.
const SlotRead kDefaultTable{r::BaseFoF, "aDefaultTable", {ByBand("cOLTVBand"), ByBand("cDTIClass")}};
const SlotRead kDefaultScen{r::BaseFoF, "aDefaultScen", {ByScenario()}};
const SlotRead kDefaultTableArrears{r::BaseFoF, "aDefaultTableArrears", {ByBand("loanArrsMonths"), ByScenario()}};
const SlotRead kUnderwriterHit{r::UnderwriterHit, "aUnderwriterHit", {ByCode("loanOriginator"), ByScenario()}};
// Takes three indexes, with the certification code before the employment code; CalcEmploymentHit
// passes them in this order.
const SlotRead kCertificationTypeHit{
    r::EmploymentHit, "aCertificationTypeHit", {ByCode("borrCertificationType"), ByCode("borrEmplType"), ByScenario()}};
const SlotRead kEmploymentTypeHit{r::EmploymentHit, "aEmploymentTypeHit", {ByCode("borrEmplType"), ByScenario()}};
const SlotRead kFXHit{r::FXHit, "aFXHit", {ByCode("loanDenominationCurrency"), ByScenario()}};
// A hit of 0 or less counts as 1.
const SlotRead kLoanPurposeHit{
    r::LoanPurposeHit, "aLoanPurposeHit", {ByCode("loanPurposeType"), ByScenario()}, {.zeroIsNeutral = true}};
const SlotRead kMortgageRepaymentType{
    r::MortgageTypeHit, "aMortgageRepaymentType", {ByCode("loanMortgageType"), ByScenario()}};
const SlotRead kPayFreqHit{r::PayFreqHit, "aPayFreqHit", {ByCode("loanPayFreq"), ByScenario()}};
const SlotRead kArrearHit{r::ArrearHit, "aArrearHit", {ByBand("loanArrsMonths"), ByScenario()}};
const SlotRead kIRHit{r::IRHit, "aIRHit", {ByCode("loanIRType"), ByScenario()}};
const SlotRead kPropertyPurposeHit{
    r::PropPurposeTypeHit, "aPropertyPurposeHit", {ByCode("propPurposeType"), ByScenario()}};
const SlotRead kPriorMtgArrs1to6Hit{
    r::PriorMortgArrHitOfArrearsBands, "aPriorMtgArrs1to6Hit", {ByBand("borrPriorMortgageArr_upto6M"), ByScenario()}};
const SlotRead kPriorMtgArrs7to12Hit{
    r::PriorMortgArrHitOfArrearsBands, "aPriorMtgArrs7to12Hit", {ByBand("borrPriorMortgageArr_above6M"), ByScenario()}};
// Indexed by position: entry k stands for "aOther<k+1>Hit". CalcFlaggedOtherHits uses the same k
// for this array and for the table of flags and hits further down, so both have to keep the same
// order and length.
const SlotRead kOtherHits[] = {
    {r::FlaggedOtherHits, "aOther1Hit", {ByScenario()}}, {r::FlaggedOtherHits, "aOther2Hit", {ByScenario()}},
    {r::FlaggedOtherHits, "aOther3Hit", {ByScenario()}}, {r::FlaggedOtherHits, "aOther4Hit", {ByScenario()}},
    {r::FlaggedOtherHits, "aOther5Hit", {ByScenario()}},
};
// This slot and the next three have the scenario as their sole index. Whether a loan takes the
// value at all is decided in the step, by a flag for these first two and by nothing for the other
// two.
const SlotRead kFTBHit{r::FTBHit, "aFTBHit", {ByScenario()}};
const SlotRead kPayHolidayHit{r::FTBHit, "aPayHolidayHit", {ByScenario()}};
const SlotRead kPaymethodHit{r::PaymethodHit, "aPaymethodHit", {ByScenario()}};
const SlotRead kPropValuerHit{r::PaymethodHit, "aPropValuerHit", {ByScenario()}};
// The band is filed under "loanTermOrig", but the number that CalcSeasoningHit puts into a band is
// loanTermOrig less loanTermMaturity.
const SlotRead kSeasoningHit{r::SeasoningHit, "aSeasoningHit", {ByBand("loanTermOrig"), ByScenario()}};
const SlotRead kAggressiveLendingHit{r::AggressiveLendingHit, "aAggressiveLendingHit", {ByScenario()}};
}  // namespace fof_reads

namespace {

// The factors of the hit product, multiplied left to right in this order.
struct HitFactor {
    // A pointer to a member, not to a column: the table is constant and is applied to whichever
    // loan table the step works on.
    DataFieldDecimal* DataContainer::*column;
    const char* name;
};
// Builds the member pointer and the name from one token, so the name in a failure text cannot
// drift from the column that was read.
#define LUMO_HIT(name) HitFactor{&DataContainer::name, #name}
// A hit column that is not listed here has no effect on the product, however its step sets it. The
// order also fixes which unbound column is met first and the order in which ThrowHitTotalFailure
// lists the factors.
constexpr HitFactor kHitFactors[] = {
    LUMO_HIT(cUnderwriterHit), LUMO_HIT(cBankrupcyOrderHit), LUMO_HIT(cBalloonHit),
    LUMO_HIT(cCertificationHit), LUMO_HIT(cEmploymentHit), LUMO_HIT(cFXHit),
    LUMO_HIT(cLoanPurposeHit), LUMO_HIT(cMortgageTypeHit), LUMO_HIT(cPropPurposeTypeHit),
    LUMO_HIT(cPayFreqHit), LUMO_HIT(cArrearHit), LUMO_HIT(cIRHit),
    LUMO_HIT(cPropertyTypeHit), LUMO_HIT(cSubsidisedLoanHit), LUMO_HIT(cNonAmortHit),
    LUMO_HIT(cPriorMortgArrHit), LUMO_HIT(cFTBHit), LUMO_HIT(cPayHolidayHit),
    LUMO_HIT(cInstallmentBuildupHit), LUMO_HIT(cInflationProtectionHit), LUMO_HIT(cJokerPayOptionHit),
    LUMO_HIT(cValuationPostOriginationHit), LUMO_HIT(cGeoConcentrationHit), LUMO_HIT(cNonMetroAreaHit),
    LUMO_HIT(cGrowingQuotaAmortHit), LUMO_HIT(cEquityReleaseHit), LUMO_HIT(cExercisedGuaranteeofWaitHit),
    LUMO_HIT(cConstructionDepositHit), LUMO_HIT(cFractionalLoanHit), LUMO_HIT(cPaymethodHit),
    LUMO_HIT(cPropValuerHit), LUMO_HIT(cPropNeworOldHit), LUMO_HIT(cSecurityTypeHit),
    LUMO_HIT(cNonCappedFloaterHit), LUMO_HIT(cGracePeriodLoanHit), LUMO_HIT(cTeaserRateHit),
    LUMO_HIT(cCorrectionHit), LUMO_HIT(cSeasoningHit), LUMO_HIT(cIMHit),
    LUMO_HIT(cPriorNonMortgArrMHit), LUMO_HIT(cCLTVAbove80Hit), LUMO_HIT(cCLTVAbove90Hit),
    LUMO_HIT(cCLTVAbove100Hit), LUMO_HIT(cLegalCaseHit), LUMO_HIT(cAggressiveLendingHit),
    LUMO_HIT(cBorrowerFromMultiFamilyHit), LUMO_HIT(cForeignBorrowerHit), LUMO_HIT(cAdverseRemortgageHit),
    LUMO_HIT(cAdverseInfoMissingHit), LUMO_HIT(cDiffVintageHit),
};
#undef LUMO_HIT
// Catches an entry added or dropped by accident. It does not notice one column listed twice in
// place of another, so check the names as well when changing the list.
static_assert(std::size(kHitFactors) == 50, "the hit product has the entry value and 50 factors");

using HitFactorValues = std::array<double, std::size(kHitFactors)>;

// The total of 0 or less ends the run with the loan, the factors that made
// it (as they were multiplied) and where each came from.
[[noreturn]] void ThrowHitTotalFailure(const DataContainer& dc, const Assumptions& a, int row, double entry,
                                       const HitFactorValues& factors) {
    // Holds what is not greater than 0. The tests are written as !(x > 0), so that a NaN is listed
    // too, which x <= 0 would let through. It stays empty when the entry value and all factors are
    // positive and the country's own step brought the total down.
    std::vector<fof_hit_failure::Factor> broken;
    // Built in place: GCC 12 takes the copy of a braced temporary's long
    // literal for a read past its end (-Warray-bounds).
    if (!(entry > 0)) {
        fof_hit_failure::Factor& before = broken.emplace_back();
        before.column = "cFoFHitTotal before the hits";
        before.value = entry;
    }
    // All factor names go in here, whatever their values; only the broken ones go into the list
    // above.
    std::vector<std::string> shared;
    for (std::size_t f = 0; f < std::size(kHitFactors); ++f) {
        shared.emplace_back(kHitFactors[f].name);
        if (!(factors[f] > 0)) broken.push_back({kHitFactors[f].name, factors[f]});
    }
    // The total is read from the column again because the country's step may have changed it after
    // the product was stored; entry and factors are the values from before that step.
    throw std::runtime_error(
        fof_hit_failure::Text(dc, a, row, dc.cFoFHitTotal->GetValue(row), broken, shared));
}

}  // namespace

// Looks up a frequency by the loan's two bands, then scales it by the scenario's factor. The steps
// that set cOLTVBand and cDTIClass must have run before. For a loan in arrears a second frequency
// comes from the arrears table and goes to a column of its own; CalcFoFAdjperLoan chooses between
// the two.
void AlgoCountryBase::CalcBaseFoF(int row) {
    DataContainer& dc = Table();
    const Assumptions& a = *assumptions_;
    const int s = Scenario();
    const double oltvBand = LUMO_COLUMN(dc, cOLTVBand, row).GetValue(row);
    const double dtiClass = LUMO_COLUMN(dc, cDTIClass, row).GetValue(row);
    const double arrears = LUMO_COLUMN(dc, loanArrsMonths, row).GetNumber(row);
    // The spectrum is asked for only when the loan has arrears, so a loan without them does not
    // depend on it. The null pointer then also serves as the sign to skip the arrears table below.
    const SpectrumClass* arrearsClasses =
        arrears > 0 ? &BoundSpectrum(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", row) : nullptr;
    // The three result columns are resolved before the guarded block, so that a missing column is
    // not met inside it, under the names of the two tables. cBaseFoFWithArrears is needed even for
    // a loan without arrears, whose value in it stays as it was.
    DataFieldDecimal& priorSS = LUMO_COLUMN(dc, cBaseFoFPriorSS, row);
    DataFieldDecimal& baseFoF = LUMO_COLUMN(dc, cBaseFoF, row);
    DataFieldDecimal& withArrears = LUMO_COLUMN(dc, cBaseFoFWithArrears, row);

    Guarded("aDefaultTable or aDefaultScen", row, [&] {
        // The bands are kept in decimal columns and become whole numbers here, before they can
        // index the table.
        priorSS.SetNumber(row,
                          fof_reads::kDefaultTable(a.aDefaultTable, loan_read::Band(RoundToInt(oltvBand), dc.cOLTVBand),
                                                   loan_read::Band(RoundToInt(dtiClass), dc.cDTIClass), row));
        // Multiplies the value just stored above, so the two writes cannot change places. A table
        // value of 0.08 and a scenario factor of 1.5 give 0.08 in cBaseFoFPriorSS and 0.12 in
        // cBaseFoF.
        baseFoF.SetNumber(row,
                          priorSS.GetValue(row) * fof_reads::kDefaultScen(a.aDefaultScen, loan_read::Scenario(s), row));
    });
    // The arrears table is a table of its own: a read outside it names it.
    if (arrearsClasses != nullptr)
        withArrears.SetNumber(
            row, fof_reads::kDefaultTableArrears(
                     a.aDefaultTableArrears, loan_read::Band(arrearsClasses->GetBandIDInt(arrears), dc.loanArrsMonths),
                     loan_read::Scenario(s), row));
}

// Both columns are resolved outside the guarded block, which leaves the table read and the write
// of its result under the name "aUnderwriterHit".
void AlgoCountryBase::CalcUnderwriterHit(int row) {
    DataContainer& dc = Table();
    const loan_read::Index originator = loan_read::Code(LUMO_COLUMN(dc, loanOriginator, row), row);
    DataFieldDecimal& hit = LUMO_COLUMN(dc, cUnderwriterHit, row);
    Guarded("aUnderwriterHit", row, [&] {
        hit.SetNumber(row, fof_reads::kUnderwriterHit(assumptions_->aUnderwriterHit, originator,
                                                      loan_read::Scenario(Scenario()), row));
    });
}

// The employment code is used twice: together with the certification code for cCertificationHit,
// and alone for cEmploymentHit. Both results are factors of the product, so the employment type
// can weigh on a loan twice.
void AlgoCountryBase::CalcEmploymentHit(int row) {
    DataContainer& dc = Table();
    const loan_read::Index employment = loan_read::Code(LUMO_COLUMN(dc, borrEmplType, row), row);
    const loan_read::Index certification = loan_read::Code(LUMO_COLUMN(dc, borrCertificationType, row), row);
    const loan_read::Index s = loan_read::Scenario(Scenario());
    LUMO_COLUMN(dc, cCertificationHit, row)
        .SetNumber(row, fof_reads::kCertificationTypeHit(assumptions_->aCertificationTypeHit, certification, employment,
                                                         s, row));
    LUMO_COLUMN(dc, cEmploymentHit, row)
        .SetNumber(row, fof_reads::kEmploymentTypeHit(assumptions_->aEmploymentTypeHit, employment, s, row));
}

// Nothing here compares the loan's currency with another one: a currency is neutral only when its
// cell in aFXHit holds 1.
void AlgoCountryBase::CalcFXHit(int row) {
    DataContainer& dc = Table();
    const loan_read::Index currency = loan_read::Code(LUMO_COLUMN(dc, loanDenominationCurrency, row), row);
    LUMO_COLUMN(dc, cFXHit, row)
        .SetNumber(row, fof_reads::kFXHit(assumptions_->aFXHit, currency, loan_read::Scenario(Scenario()), row));
}

void AlgoCountryBase::CalcLoanPurposeHit(int row) {
    DataContainer& dc = Table();
    const loan_read::Index purpose = loan_read::Code(LUMO_COLUMN(dc, loanPurposeType, row), row);
    const double hit =
        fof_reads::kLoanPurposeHit(assumptions_->aLoanPurposeHit, purpose, loan_read::Scenario(Scenario()), row);
    // A cell of 0 would make the whole product 0 and end the run in CalcFoFHitTotal, so 0 and -2
    // are both stored as 1, while 0.8 stays 0.8. The slot's zeroIsNeutral setting states the same
    // rule and has to change together with this line.
    LUMO_COLUMN(dc, cLoanPurposeHit, row).SetNumber(row, hit > 0 ? hit : 1.0);
}

// The cell is stored as it is, without the replacement that CalcLoanPurposeHit makes: a 0 here
// carries through to the product.
void AlgoCountryBase::CalcMortgageTypeHit(int row) {
    DataContainer& dc = Table();
    const loan_read::Index type = loan_read::Code(LUMO_COLUMN(dc, loanMortgageType, row), row);
    LUMO_COLUMN(dc, cMortgageTypeHit, row)
        .SetNumber(row, fof_reads::kMortgageRepaymentType(assumptions_->aMortgageRepaymentType, type,
                                                          loan_read::Scenario(Scenario()), row));
}

void AlgoCountryBase::CalcPayFreqHit(int row) {
    DataContainer& dc = Table();
    const loan_read::Index frequency = loan_read::Code(LUMO_COLUMN(dc, loanPayFreq, row), row);
    LUMO_COLUMN(dc, cPayFreqHit, row)
        .SetNumber(row,
                   fof_reads::kPayFreqHit(assumptions_->aPayFreqHit, frequency, loan_read::Scenario(Scenario()), row));
}

// Every loan is put into a band, also one with 0 months, so the spectrum is needed for all loans,
// unlike in CalcBaseFoF. For a loan in arrears the hit reaches cFoFAdjperLoanPreYr2010, but not
// the frequency that CalcFoFAdjperLoan takes from the arrears table.
void AlgoCountryBase::CalcArrearHit(int row) {
    DataContainer& dc = Table();
    const SpectrumClass& classes =
        BoundSpectrum(assumptions_->lstCurrentArrearsClass, "lstCurrentArrearsClass", row);
    const DataFieldBase& months = LUMO_COLUMN(dc, loanArrsMonths, row);
    const loan_read::Index arrearsClass = loan_read::Band(classes.GetBandIDInt(months.GetNumber(row)), &months);
    LUMO_COLUMN(dc, cArrearHit, row)
        .SetNumber(row,
                   fof_reads::kArrearHit(assumptions_->aArrearHit, arrearsClass, loan_read::Scenario(Scenario()), row));
}

void AlgoCountryBase::CalcIRHit(int row) {
    DataContainer& dc = Table();
    const loan_read::Index type = loan_read::Code(LUMO_COLUMN(dc, loanIRType, row), row);
    LUMO_COLUMN(dc, cIRHit, row)
        .SetNumber(row, fof_reads::kIRHit(assumptions_->aIRHit, type, loan_read::Scenario(Scenario()), row));
}

void AlgoCountryBase::CalcPropPurposeTypeHit(int row) {
    DataContainer& dc = Table();
    const loan_read::Index purpose = loan_read::Code(LUMO_COLUMN(dc, propPurposeType, row), row);
    LUMO_COLUMN(dc, cPropPurposeTypeHit, row)
        .SetNumber(row, fof_reads::kPropertyPurposeHit(assumptions_->aPropertyPurposeHit, purpose,
                                                       loan_read::Scenario(Scenario()), row));
}

// Reads both tables for every loan, even when one of the month counts is 0, so both spectra must
// be bound. With 2 months up to 6, none above, and hits of 1.2 and 1.0, the loan gets 1.2 and
// keeps the months 2 and 0. With hits of 1.1 and 1.1 it gets 1.1 and keeps 0 and 0, as the tie
// goes to the second band.
void AlgoCountryBase::CalcPriorMortgArrHitOfArrearsBands(int row) {
    DataContainer& dc = Table();
    const Assumptions& a = *assumptions_;
    const int s = Scenario();
    const DataFieldBase& upTo6Months = LUMO_COLUMN(dc, borrPriorMortgageArr_upto6M, row);
    const DataFieldBase& above6Months = LUMO_COLUMN(dc, borrPriorMortgageArr_above6M, row);
    const double upTo6 = upTo6Months.GetNumber(row);
    const double above6 = above6Months.GetNumber(row);
    // Resolves each spectrum under its own name, so a failure tells which of the two is missing.
    const auto band = [row](const SpectrumClass* spectrum, std::string_view name, const DataFieldBase& months) {
        return loan_read::Band(BoundSpectrum(spectrum, name, row).GetBandID(months.GetNumber(row)), &months);
    };
    const double hit1to6 = fof_reads::kPriorMtgArrs1to6Hit(
        a.aPriorMtgArrs1to6Hit, band(a.lstPriorArrsClass1to6Class, "lstPriorArrsClass1to6Class", upTo6Months),
        loan_read::Scenario(s), row);
    const double hit7to12 = fof_reads::kPriorMtgArrs7to12Hit(
        a.aPriorMtgArrs7to12Hit, band(a.lstPriorArrsClass7to12Class, "lstPriorArrsClass7to12Class", above6Months),
        loan_read::Scenario(s), row);
    // A tie takes the longer arrears.
    const bool shortArrears = hit1to6 > hit7to12;
    LUMO_COLUMN(dc, cPriorMortgArrHit, row).SetNumber(row, shortArrears ? hit1to6 : hit7to12);
    // At most one of the two kept month counts is other than 0; the band that lost is cleared
    // rather than left with an earlier value.
    LUMO_COLUMN(dc, cborrPriorMortgageArr_upto6M, row).SetNumber(row, shortArrears ? upTo6 : 0.0);
    LUMO_COLUMN(dc, cborrPriorMortgageArr_above6M, row).SetNumber(row, shortArrears ? 0.0 : above6);
}

namespace {

// A flag of the tape, the hit it sets and the per-scenario values it takes.
struct OtherHit {
    DataFieldBase* DataContainer::*flag;
    DataFieldDecimal* DataContainer::*hit;
    // The added const lets the table read the assumption values but not change them.
    const std::vector<double> Assumptions::*values;
    const char* flagName;
    const char* hitName;
    const char* valuesName;
};
// Pastes k into the members and into their names, so they agree: LUMO_OTHER(2) joins loanOther2,
// cOther2Hit and aOther2Hit.
#define LUMO_OTHER(k)                                                                              \
    OtherHit{&DataContainer::loanOther##k, &DataContainer::cOther##k##Hit, &Assumptions::aOther##k##Hit, \
             "loanOther" #k, "cOther" #k "Hit", "aOther" #k "Hit"}
constexpr OtherHit kOtherHits[] = {LUMO_OTHER(1), LUMO_OTHER(2), LUMO_OTHER(3), LUMO_OTHER(4), LUMO_OTHER(5)};
#undef LUMO_OTHER

}  // namespace

// A hit whose flag is 0 is not reset, so its starting value has to be in the column before. These
// hits are not among kHitFactors: CalcFoFHitTotal does not multiply them itself.
void AlgoCountryBase::CalcFlaggedOtherHits(int row, int count) {
    // Ties this table to the limit used in the clamp below; fof_reads::kOtherHits has to grow
    // along with it.
    static_assert(std::size(kOtherHits) == kOtherHitCount);
    DataContainer& dc = Table();
    const Assumptions& a = *assumptions_;
    const int s = Scenario();
    // Clamped before the cast, because a negative count would turn into a huge unsigned one. A
    // count of 7 handles 5 flags, and -1 handles none.
    const auto used = static_cast<std::size_t>(std::clamp(count, 0, kOtherHitCount));
    for (std::size_t k = 0; k < used; ++k) {
        const OtherHit& other = kOtherHits[k];
        // The hit column is resolved only when the flag is set, so a model may leave it unbound as
        // long as no loan has that flag.
        if (BoundColumn(dc.*other.flag, other.flagName, row).GetNumber(row) != 0)
            BoundColumn(dc.*other.hit, other.hitName, row)
                .SetNumber(row, fof_reads::kOtherHits[k](a.*other.values, loan_read::Scenario(s), row));
    }
}

// The two flags are independent, and a loan may take both hits. When a flag is 0 its hit keeps the
// value it had, which CalcFoFHitTotal still multiplies, so the column must already hold a neutral
// 1.
void AlgoCountryBase::CalcFTBHit(int row) {
    DataContainer& dc = Table();
    if (LUMO_COLUMN(dc, loanFlagFTB, row).GetNumber(row) != 0)
        LUMO_COLUMN(dc, cFTBHit, row)
            .SetNumber(row, fof_reads::kFTBHit(assumptions_->aFTBHit, loan_read::Scenario(Scenario()), row));
    if (LUMO_COLUMN(dc, loanPayHoliday, row).GetNumber(row) != 0)
        LUMO_COLUMN(dc, cPayHolidayHit, row)
            .SetNumber(row,
                       fof_reads::kPayHolidayHit(assumptions_->aPayHolidayHit, loan_read::Scenario(Scenario()), row));
}

// No flag or code is looked at: every loan gets the same two values for the scenario.
void AlgoCountryBase::CalcPaymethodHit(int row) {
    DataContainer& dc = Table();
    const loan_read::Index s = loan_read::Scenario(Scenario());
    LUMO_COLUMN(dc, cPaymethodHit, row).SetNumber(row, fof_reads::kPaymethodHit(assumptions_->aPaymethodHit, s, row));
    LUMO_COLUMN(dc, cPropValuerHit, row)
        .SetNumber(row, fof_reads::kPropValuerHit(assumptions_->aPropValuerHit, s, row));
}

void AlgoCountryBase::CalcSeasoningHit(int row) {
    DataContainer& dc = Table();
    const SpectrumClass& bands = BoundSpectrum(assumptions_->lstSeasoning, "lstSeasoning", row);
    const DataFieldBase& term = LUMO_COLUMN(dc, loanTermOrig, row);
    // The elapsed term is what is left after the subtraction: 360 less 300 puts 60 into a band. A
    // negative difference is passed on to the spectrum unchanged.
    const int elapsed = term.GetInt(row) - LUMO_COLUMN(dc, loanTermMaturity, row).GetInt(row);
    LUMO_COLUMN(dc, cSeasoningHit, row)
        .SetNumber(row, fof_reads::kSeasoningHit(assumptions_->aSeasoningHit,
                                                 loan_read::Band(bands.GetBandIDInt(elapsed), &term),
                                                 loan_read::Scenario(Scenario()), row));
}

void AlgoCountryBase::CalcAggressiveLendingHit(int row) {
    LUMO_COLUMN(Table(), cAggressiveLendingHit, row)
        .SetNumber(row, fof_reads::kAggressiveLendingHit(assumptions_->aAggressiveLendingHit,
                                                         loan_read::Scenario(Scenario()), row));
}

// Writes the neutral factor, so the product stays as it is unless a country replaces this step.
void AlgoCountryBase::CalcDiffVintageHit(int row) { LUMO_COLUMN(Table(), cDiffVintageHit, row).SetNumber(row, 1.0); }

// Multiplies the value already in cFoFHitTotal by all hits, so the column needs a starting value
// and the hit steps must have run. An entry of 1 with hits of 1.2 and 1.5 and the rest at 1 gives
// 1.8. The step is not repeatable: a second run would start from 1.8 and give 3.24.
void AlgoCountryBase::CalcFoFHitTotal(int row) {
    DataContainer& dc = Table();
    DataFieldDecimal& total = LUMO_COLUMN(dc, cFoFHitTotal, row);
    const double entry = total.GetValue(row);
    double product = entry;
    // The factors as multiplied: the country's step after them may change
    // a column the product has taken already.
    HitFactorValues factors{};
    for (std::size_t f = 0; f < std::size(kHitFactors); ++f) {
        factors[f] = BoundColumn(dc.*kHitFactors[f].column, kHitFactors[f].name, row).GetValue(row);
        product *= factors[f];
    }
    // Stored before the country's step, so that the step finds the product in the column and can
    // change it there.
    total.SetNumber(row, product);
    CalcCountryFoFHits(row);
    // Reads the column, not the local product, so the check also covers what the country's step
    // did.
    if (total.GetValue(row) <= 0) ThrowHitTotalFailure(dc, *assumptions_, row, entry, factors);
}

// Turns the base frequency and the hit total into the loan's final frequency, then into amounts.
// CalcBaseFoF and CalcFoFHitTotal must have run. A base of 0.4 with a total of 3 gives 1.2, which
// is capped at 1.
void AlgoCountryBase::CalcFoFAdjperLoan(int row) {
    DataContainer& dc = Table();
    const double capped =
        std::min(LUMO_COLUMN(dc, cBaseFoF, row).GetValue(row) * LUMO_COLUMN(dc, cFoFHitTotal, row).GetValue(row), 1.0);
    // Kept for every loan before balance and arrears are looked at, so it can differ from
    // cFoFAdjperLoan.
    LUMO_COLUMN(dc, cFoFAdjperLoanPreYr2010, row).SetNumber(row, capped);

    DataFieldDecimal& adjusted = LUMO_COLUMN(dc, cFoFAdjperLoan, row);
    // The balance is tested first: a loan with nothing outstanding gets 0 even when it is in
    // arrears. A loan in arrears takes the arrears table's frequency in place of the capped one,
    // without the hits.
    if (LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) <= 0)
        adjusted.SetNumber(row, 0.0);
    else if (LUMO_COLUMN(dc, loanArrsMonths, row).GetNumber(row) > 0)
        adjusted.SetNumber(row, LUMO_COLUMN(dc, cBaseFoFWithArrears, row).GetValue(row));
    else
        adjusted.SetNumber(row, capped);

    // Has to come before the credit and the amounts are worked out, since both read cFoFAdjperLoan
    // again and so take in any change made to it here.
    AdjustFoFAdjperLoan(row);
    CalcServicerCredit(row);

    const double servicerCredit = LUMO_COLUMN(dc, cServicerCredit, row).GetValue(row);
    DataFieldDecimal& creditFoF = LUMO_COLUMN(dc, cServicerCreditFoF, row);
    // The ratio sets how much of the credit is held back: at 0 the credit applies in full, at 1
    // the exponent is 0 and the factor is 1. A credit of 0.81 with a ratio of 0.5 gives 0.9. The
    // loss severity factor below works alike with its own ratio.
    creditFoF.SetNumber(row, std::pow(servicerCredit, 1 - assumptions_->aServicerCreditRatioFoF));
    LUMO_COLUMN(dc, cServicerCreditLS, row)
        .SetNumber(row, std::pow(servicerCredit, 1 - assumptions_->aServicerCreditRatioLS));

    DataFieldDecimal& withCredit = LUMO_COLUMN(dc, cFoFAdjperLoanWithServCredit, row);
    withCredit.SetNumber(row, adjusted.GetValue(row) * creditFoF.GetValue(row));
    // The amounts use the balance in cTotalBalCurrLoan, while the test for an empty loan above
    // uses loanBalCurr. A frequency of 0.2, a credit factor of 0.9 and a balance of 100000 give
    // 20000 without the credit and 18000 with it.
    const double balance = LUMO_COLUMN(dc, cTotalBalCurrLoan, row).GetValue(row);
    LUMO_COLUMN(dc, cFoFAmtperLoan, row).SetNumber(row, adjusted.GetValue(row) * balance);
    LUMO_COLUMN(dc, cFoFAmtperLoanWithServCredit, row).SetNumber(row, withCredit.GetValue(row) * balance);
}
