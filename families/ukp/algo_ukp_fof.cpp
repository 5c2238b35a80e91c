// Foreclosure frequency of the UKP family: the scenario multiplier adjusted
// for the pool's geographic concentration, then loan by loan the base
// frequency by sustainable loan-to-value and debt (or, for a buy-to-let
// deal, interest cover) class, the hit factors of borrower, loan,
// restructuring and other features, and the loan's frequency with its
// arrears.

#include <algorithm>
#include <array>

#include "core/checked_read.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "families/common/family_checks.h"
#include "families/ukp/algo_country_base_ukp.h"

namespace {

using family_steps::kInterestOnly;

// Original terms (months) of the three term bands.
constexpr double kShortTerm = 366;
constexpr double kMiddleTerm = 426;

// Any non-zero number counts as set, so the tape's flag does not have to be exactly 1.
bool Flag(const DataFieldBase& column, int row) { return column.GetNumber(row) != 0.0; }

}  // namespace

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ukp_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUKP::List;
// The keys are listed in the order in which CalcBaseFoF_B passes its bands: loan-to-value class
// first, then debt or cover class. Swapping one side alone would pair a class with the wrong
// dimension.
const SlotRead kDefaultTable{kOwn, "aDefaultTable", {ByBand("cSLTVClass_B"), ByBand("cBaseFFClass_B")}};
const SlotRead kCertificationTypeHit{
    kOwn, "aCertificationTypeHit", {ByCode("iBorr_empl_status"), ByCode("iPrimary_Inc_Verif")}};
const SlotRead kFTBHit{kOwn, "aFTBHit", {ByCode("iFirst_time_buyer")}};
const SlotRead kCCJHit{kOwn, "aCCJHit", {ByBand("cTotalCCJValue")}};
// The judgement value is the four judgement values of the tape summed.
const Through kCCJUnsatisfiedPrimary{kOwn, "cTotalCCJValue", "iCCJ_value_unsatisfied_primary"};
// Together the four links let a failed read of aCCJHit list the tape cells behind the summed
// value, for example 1500 and 600 behind a judgement value of 2100.
const Through kCCJSatisfiedPrimary{kOwn, "cTotalCCJValue", "iCCJ_value_satisfied_primary"};
const Through kCCJSatisfiedSecondary{kOwn, "cTotalCCJValue", "iCCJ_value_satisfied_secondary"};
const Through kCCJUnsatisfiedSecondary{kOwn, "cTotalCCJValue", "iCCJ_value_unsatisfied_secondary"};
// The slot is an entry worked out in CalcBorrowerHits from two flags, not a code taken straight
// from one tape column.
const SlotRead kBankruptcyHit{kOwn, "aBankruptcyVoluntaryArrangementHit", {ByFixed()}};
const SlotRead kOccupancyTypeHit{kOwn, "aOccupancyTypeHit", {ByCode("iOccupancy_type")}};
const SlotRead kLoanPurposeHit{kOwn, "aLoanPurposeHit", {ByCode("iPurpose")}};
const SlotRead kOriginationChannelHit{kOwn, "aOriginationChannelHit", {ByCode("iOrigination_Channel")}};
const SlotRead kIRTypeHit{kOwn, "aIRTypeHit", {ByCode("iInt_rate_type")}};
const SlotRead kInterestOnlyHit{kOwn, "aInterestOnlyHit", {ByBand("cCLTVIndexedIO"), ByBand("pRTM")}};
const SlotRead kPaymentTypeHit{kOwn, "aPaymentTypeHit", {ByCode("iPmt_type")}};
const SlotRead kOriginalTerm{kOwn, "aOriginalTerm", {ByFixed()}};
// Read for the pool by the scenario value (CalcGeoConcentrationAdj), not by
// a loan's: declared for the check before the first loan of the scenarios
// the run runs.
const SlotRead kScenarioMultiplier{kOwn, "aScenarioMultiplier", {ByScenario()}};
const SlotRead kGeoScenarioMultiplier{kOwn, "aGeoScenarioMultiplier", {ByScenario()}};
}  // namespace ukp_fof_reads

// Expects a table named t and a row named row in the calling scope, so methods that use it must
// keep those two names.
#define IN(member) LUMO_COLUMN(t, member, row)

// Works on the pool, not on a loan, and must run for the current scenario before CalcBaseFoF_B,
// which reads the slot written here. The first-scenario argument has no effect: the slot is
// computed anew on each call.
void AlgoCountryBaseUKP::CalcGeoConcentrationAdj(bool /*isFirstScenario*/) {
    AssumptionsUKP& a = *ukpAssumptions_;
    const int v = a.aScenario;
    const double exposure = State().GeoConcentrationExposure_;
    // A weighted mean of the plain and the geographic multiplier, with the exposure as the weight
    // of the latter. Exposure .4 with multipliers 5 and 6 gives .6 x 5 + .4 x 6 = 5.4.
    CheckedAt(a.ScenarioMultiplierAdj_, static_cast<std::size_t>(v)) =
        (1.0 - exposure) * PoolTableEntry(a.aScenarioMultiplier, v, "aScenarioMultiplier") +
        PoolTableEntry(a.aGeoScenarioMultiplier, v, "aGeoScenarioMultiplier") * exposure;
}

// Needs the loan-to-value and debt classes already in their columns, and the scenario's adjusted
// multiplier. The result is the frequency before hit factors; CalcFoFAdjperLoan_B applies those.
void AlgoCountryBaseUKP::CalcBaseFoF_B(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const double rent = t.pGrossRentalIncome_B->GetValue(row);
    // Annual rent is brought to a month before it is set against the monthly interest: 3000 a year
    // is 250, over 291.67 gives a cover of .857. No rent gives a cover of 0, which the class below
    // treats as a special case.
    t.cICR_B->SetNumber(row, rent == 0 ? 0.0 : rent / 12.0 / t.pMnthIntRate_B->GetValue(row));
    t.rICR_B->SetNumber(row, t.cICR_B->GetValue(row));
    // Read back from the column instead of reusing the quotient: a column fixed as read-only by an
    // override keeps its own value, and the class has to follow that one.
    const double cover = t.cICR_B->GetValue(row);
    // A cover of 0 means there is no rent to judge, so the class comes from the assumption
    // aDTI_DSCR_Class and the buckets are not consulted.
    t.cICRClass_B->SetNumber(
        row, cover == 0 ? a.aDTI_DSCR_Class : BoundSpectrum(a.lstICRBuckets, "lstICRBuckets", row).GetBandID(cover));
    // A buy-to-let deal is classed by interest cover, any other by debt.
    t.cBaseFFClass_B->SetNumber(row, a.sector_ == "BTL" ? t.cICRClass_B->GetValue(row) : t.cDTIClass_B->GetValue(row));
    t.cBaseFof_B->SetNumber(row, ukp_fof_reads::kDefaultTable(
                                     a.aDefaultTable, loan_read::Band(t.cSLTVClass_B->GetValue(row), t.cSLTVClass_B),
                                     loan_read::Band(t.cBaseFFClass_B->GetValue(row), t.cBaseFFClass_B), row));
    // With a base of .04 and an adjusted multiplier of 5.4 the scenario frequency is .216. It is
    // not capped here; the limit of 1 comes after the hit factors.
    t.cBaseFofSS_B->SetNumber(row, t.cBaseFof_B->GetValue(row) *
                                       CheckedAt(a.ScenarioMultiplierAdj_, static_cast<std::size_t>(a.aScenario)));
}

// The underwriter hit is one number for the whole deal, copied to the loan's row so that it can
// join the product of hits like the looked-up ones.
void AlgoCountryBaseUKP::CalcBaseFofLenderAdj_B(int row) {
    DataContainerUKP& t = Table();
    const double hit = ukpAssumptions_->aUnderwriterHit;
    Guarded("aUnderwriterHit", row, [&] { t.cUnderwriterHit->SetNumber(row, hit); });
}

void AlgoCountryBaseUKP::CalcBorrowerHits(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const loan_read::Index employment = loan_read::Code(IN(iBorr_empl_status), row);
    t.cBorrEmplStatus->SetInt(row, employment.value);
    t.cCertificationHit->SetNumber(
        row, ukp_fof_reads::kCertificationTypeHit(a.aCertificationTypeHit, employment,
                                                  loan_read::Code(IN(iPrimary_Inc_Verif), row), row));
    t.cFTBHit->SetNumber(row, ukp_fof_reads::kFTBHit(a.aFTBHit, loan_read::Code(IN(iFirst_time_buyer), row), row));

    t.cTotalCCJValue->SetNumber(
        row, IN(iCCJ_value_unsatisfied_primary).GetNumber(row) + IN(iCCJ_value_satisfied_primary).GetNumber(row) +
                 IN(iCCJ_value_satisfied_secondary).GetNumber(row) +
                 IN(iCCJ_value_unsatisfied_secondary).GetNumber(row));
    // The summed value is banded, not the four parts: 500 falls in class 2 with a hit of 1.3 under
    // the worked deal, 1500 in class 3 with 1.6.
    t.cCCJClass->SetNumber(
        row, BoundSpectrum(a.lstCCJBuckets, "lstCCJBuckets", row).GetBandID(t.cTotalCCJValue->GetValue(row)));
    t.cCCJHit->SetNumber(
        row, ukp_fof_reads::kCCJHit(a.aCCJHit, loan_read::Band(t.cCCJClass->GetValue(row), t.cTotalCCJValue), row));

    const DataFieldBase& primary = IN(iBankruptcy_flag_primary);
    const DataFieldBase& secondary = IN(iBankruptcy_flag_secondary);
    const int p = primary.GetInt(row);
    const int q = secondary.GetInt(row);
    // A 1 on either flag outranks a 3, and a 3 outranks the rest. Flags 1 and 3 give entry 1; 2
    // and 2, or two empty flags, give entry 2.
    const int entry = p == 1 || q == 1 ? 1 : p == 3 || q == 3 ? 3 : 2;
    t.cBankruptcyHit->SetNumber(
        row, ukp_fof_reads::kBankruptcyHit(a.aBankruptcyVoluntaryArrangementHit, loan_read::Fixed(entry), row));
    // Each later rule overwrites an earlier one.
    if (p == 1 || q == 1) t.cCombinedBankruptcy->SetInt(row, 1);
    if (p == q) t.cCombinedBankruptcy->SetInt(row, p);
    // A 3 beside an empty flag still counts as 3. A 2 beside an empty flag matches none of these
    // rules, so the combined column is left unwritten.
    if (p == 3 && secondary.IsNull(row)) t.cCombinedBankruptcy->SetInt(row, 3);
    if (primary.IsNull(row) && q == 3) t.cCombinedBankruptcy->SetInt(row, 3);
    if ((p == 3 && q == 2) || (p == 2 && q == 3)) t.cCombinedBankruptcy->SetInt(row, 3);

    const double bankruptcy = t.cBankruptcyHit->GetValue(row);
    const double judgements = t.cCCJHit->GetValue(row);
    // The larger hit counts, not the product: bankruptcy 1.4 with judgements 1.3 gives 1.4, so a
    // borrower with both is not charged twice.
    t.cAdverseCreditHit->SetNumber(row, std::max(bankruptcy, judgements));
    const double adverse = t.cAdverseCreditHit->GetValue(row);
    // The order settles ties. A hit of exactly 1 reports 1, whatever its source; when bankruptcy
    // and judgements are equal at another value, bankruptcy is reported with 2. Only judgements
    // that exceed bankruptcy report 3.
    if (adverse == 1.0)
        t.cAdvCreditFlagReport->SetInt(row, 1);
    else if (adverse == bankruptcy)
        t.cAdvCreditFlagReport->SetInt(row, 2);
    else if (adverse == judgements)
        t.cAdvCreditFlagReport->SetInt(row, 3);
}

void AlgoCountryBaseUKP::CalcLoanHits(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    t.cOccupancyTypeHit->SetNumber(
        row, ukp_fof_reads::kOccupancyTypeHit(a.aOccupancyTypeHit, loan_read::Code(IN(iOccupancy_type), row), row));
    t.cLoanPurposeHit->SetNumber(
        row, ukp_fof_reads::kLoanPurposeHit(a.aLoanPurposeHit, loan_read::Code(IN(iPurpose), row), row));
    t.cOriginationChannelHit->SetNumber(
        row, ukp_fof_reads::kOriginationChannelHit(a.aOriginationChannelHit,
                                                   loan_read::Code(IN(iOrigination_Channel), row), row));
    t.cIRHit->SetNumber(row, ukp_fof_reads::kIRTypeHit(a.aIRTypeHit, loan_read::Code(IN(iInt_rate_type), row), row));
    // Classed for all payment types, though the hit lookup uses it only in the interest-only
    // branch below.
    t.cIOCLTVClass->SetNumber(
        row, BoundSpectrum(a.lstIOCLTVClass, "lstIOCLTVClass", row).GetBandID(t.cCLTVIndexedIO->GetValue(row)));
    const int paymentType = IN(iPmt_type).GetInt(row);
    // Interest-only loans bypass aPaymentTypeHit and take their hit from the table by
    // loan-to-value and remaining-term class.
    if (paymentType == kInterestOnly) {
        t.rIOTypeFlag->SetNumber(row, 1);
        t.cIORTMClass->SetNumber(
            row, BoundSpectrum(a.lstIORTMClass, "lstIORTMClass", row).GetBandID(t.pRTM->GetValue(row) * 12.0));
        t.cIOHitTotal->SetNumber(
            row, ukp_fof_reads::kInterestOnlyHit(a.aInterestOnlyHit,
                                                 loan_read::Band(t.cIOCLTVClass->GetValue(row), t.cCLTVIndexedIO),
                                                 loan_read::Band(t.cIORTMClass->GetValue(row), t.pRTM), row));
        // The product of hits reads cPaymentTypeHit and not cIOHitTotal, so the interest-only hit
        // has to be copied here to count, and it counts once.
        t.cPaymentTypeHit->SetNumber(row, t.cIOHitTotal->GetValue(row));
    } else {
        t.cIOHitTotal->SetNumber(row, 1);
        t.cPaymentTypeHit->SetNumber(
            row, ukp_fof_reads::kPaymentTypeHit(a.aPaymentTypeHit, loan_read::Code(paymentType, IN(iPmt_type)), row));
    }
}

void AlgoCountryBaseUKP::CalcOtherHits(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const double term = t.pOTM->GetValue(row);
    // Both limits are inclusive: 366 months is still band 1 and 426 still band 2. Terms of 300,
    // 384 and 480 months give bands 1, 2 and 3.
    const int band = term <= kShortTerm ? 1 : term <= kMiddleTerm ? 2 : 3;
    t.cOriginalLoanTermHit->SetNumber(row, ukp_fof_reads::kOriginalTerm(a.aOriginalTerm, loan_read::Fixed(band), row));
    // Without the flag the column is left as it is, yet CalcFoFAdjperLoan_B multiplies by it
    // regardless. It therefore has to hold a neutral 1 beforehand; the same goes for the two
    // below.
    if (Flag(IN(iLoan_other_1), row)) t.cOther1Hit->SetNumber(row, a.aOther1Hit);
    if (Flag(IN(iLoan_other_2), row)) t.cOther2Hit->SetNumber(row, a.aOther2Hit);
    if (Flag(IN(iLoan_other_3), row)) t.cOther3Hit->SetNumber(row, a.aOther3Hit);
}

// Runs after the steps that fill the fourteen hit columns and after CalcBaseFoF_B, since it only
// combines what they stored.
void AlgoCountryBaseUKP::CalcFoFAdjperLoan_B(int row) {
    DataContainerUKP& t = Table();
    // In this order.
    const std::array<const DataFieldDecimal*, 14> hits = {
        t.cUnderwriterHit,     t.cLoanPurposeHit,          t.cOccupancyTypeHit, t.cOriginationChannelHit,
        t.cIRHit,              t.cPaymentTypeHit,          t.cCertificationHit, t.cFTBHit,
        t.cOriginalLoanTermHit, t.cAdverseCreditHit,       t.cRestructuringArrangmentHit,
        t.cOther1Hit,          t.cOther2Hit,               t.cOther3Hit};
    double total = 1.0;
    // Floating-point products can differ in the last digits when factors are reordered, so a new
    // hit or a re-sorted list may shift results slightly.
    for (const DataFieldDecimal* hit : hits) total *= hit->GetValue(row);
    t.cFoFHitTotal->SetNumber(row, total);
    // A frequency cannot exceed 1, while the hits can push the product beyond it. The worked loan
    // stays below: 1.90765575 x .216 = .412053642.
    t.cFoFAdjperLoan_B->SetNumber(row, std::min(1.0, t.cFoFHitTotal->GetValue(row) * t.cBaseFofSS_B->GetValue(row)));
}

#undef IN
