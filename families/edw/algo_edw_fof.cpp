// Foreclosure frequency of the EDW family: the scenario multiplier blended
// with the pool's geographic concentration, the base frequency by
// loan-to-value class and debt class (interest cover for buy-to-let loans
// with rental income, debt-to-income otherwise), sixteen hit factors, and the
// arrears default rate as a floor.

#include <algorithm>
#include <string_view>

#include "core/checked_read.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "families/common/family_checks.h"
#include "families/edw/algo_country_base_edw.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace edw_fof_reads {
using namespace loan_read;
// Every slot in this namespace takes this same first argument, so each of them names a table of
// AssumptionsEDW.
constexpr Scope kOwn = &AssumptionsEDW::List;
// The second index is the class that CalcBaseFoF_B picks from either interest cover or
// debt-to-income, so the IDs of both spectra have to be valid columns of this one table.
const SlotRead kDefaultTable{kOwn, "aDefaultTable", {ByBand("cOLTVClass_B"), ByBand("cBaseFFClass_B")}};
// A buy-to-let loan by its interest cover reads row 1.
const SlotRead kCertificationTypeHit{
    kOwn, "aCertificationTypeHit", {ByCode("iBorr_empl_status"), ByCode("iPrimary_Inc_Verif")}};
const SlotRead kForeignBorrowerHit{kOwn, "aForeignBorrowerHit", {ByCode("iForeign_national")}};
const SlotRead kBankruptcyHit{kOwn, "aBankruptcyVoluntaryArrangementHit", {ByCode("iBankruptcy_arrangment_flag")}};
// The fixed index is 1 when the loan has a judgement year and 2 when that column is null. The
// registration date of the next slot works the same way.
const SlotRead kCCJHit{kOwn, "aCCJHit", {ByFixed()}};
const SlotRead kBKRHit{kOwn, "aBKRHit", {ByFixed()}};
const SlotRead kOccupancyTypeHit{kOwn, "aOccupancyTypeHit", {ByCode("iOccupancy_type")}};
const SlotRead kPayFreqHit{kOwn, "aPayFreqHit", {ByCode("iPmt_freq")}};
const SlotRead kLoanPurposeHit{kOwn, "aLoanPurposeHit", {ByCode("iPurpose")}};
const SlotRead kOriginationChannelHit{kOwn, "aOriginationChannelHit", {ByCode("iOrigination_Channel")}};
const SlotRead kIRTypeHit{kOwn, "aIRTypeHit", {ByCode("iInt_rate_type")}};
const SlotRead kGuaranteeProviderHit{kOwn, "aGuaranteeProviderHit", {ByCode("iType_of_gurantee_provider")}};
// The second class is declared by pRTM, but CalcLoanHits bands it on pRTM times 12, so the bounds
// of lstIORTMClass are in months.
const SlotRead kInterestOnlyHit{kOwn, "aInterestOnlyHit", {ByBand("cCLTVIndexedIO"), ByBand("pRTM")}};
const SlotRead kPaymentTypeHit{kOwn, "aPaymentTypeHit", {ByCode("iPmt_type")}};
const SlotRead kOriginalTerm{kOwn, "aOriginalTerm", {ByFixed()}};
// Read for the pool, not for a loan: by the scenario being run and the
// deal's loan type. Declared so that the checks before the first loan know
// the scenario's dimension.
const SlotRead kScenarioMultiplier{kOwn, "aScenarioMultiplier", {ByScenario(), ByFixed()}};
const SlotRead kGeoScenarioMultiplier{kOwn, "aGeoScenarioMultiplier", {ByScenario(), ByFixed()}};
}  // namespace edw_fof_reads

namespace {

using family_steps::kBuyToLet;
using family_steps::kInterestOnly;

// The band name of an interest cover that is not to be used.
constexpr std::string_view kNoInterestCover = "Class -1";

}  // namespace

// Expands to a column read that needs locals named t and row, so each method using it must declare
// t first. It is undefined again at the end of the file.
#define IN(member) LUMO_COLUMN(t, member, row)

// Fills the adjusted multiplier of the current scenario, which CalcBaseFoF_B reads for each loan,
// so it has to run first and again after a change of scenario or exposure. The exposure is the
// weight of the geographic table: with 0.4 and multipliers 2 and 4 the result is 0.6 x 2 + 0.4 x 4
// = 2.8.
void AlgoCountryBaseEDW::CalcGeoConcentrationAdj(bool /*isFirstScenario*/) {
    AssumptionsEDW& a = *edwAssumptions_;
    const int s = a.aScenario;
    const double e = State().GeoConcentrationExposure_;
    // The scenario value indexes both the tables and this vector. A negative value becomes a huge
    // unsigned index through the cast, so the bounds check rejects it like one that is too large.
    CheckedAt(a.ScenarioMultiplierAdj_, static_cast<std::size_t>(s)) =
        (1.0 - e) * PoolTableEntry(a.aScenarioMultiplier, s, a.aLoanType, "aScenarioMultiplier") +
        e * PoolTableEntry(a.aGeoScenarioMultiplier, s, a.aLoanType, "aGeoScenarioMultiplier");
}

// Decides between the interest cover and the debt-to-income route. It reads cICR_B, so
// CalcBaseFoF_B must have stored the cover of this row before the answer means anything;
// CalcBorrowerHits asks again later and relies on the same value.
bool AlgoCountryBaseEDW::TakesInterestCover(int row) {
    DataContainerEDW& t = Table();
    const SpectrumClass& icr = BoundSpectrum(edwAssumptions_->lstICRBuckets, "lstICRBuckets", row);
    // The test is on the band's name, not on the cover being zero, so the spectrum itself decides
    // which covers are unusable. Renaming that band in the assumptions would change the route of
    // its loans.
    return icr.GetBandName(t.cICR_B->GetValue(row)) != kNoInterestCover &&
           IN(iOccupancy_type).GetInt(row) == kBuyToLet;
}

// Stores the interest cover, picks the debt class by one of two routes, and looks up the base
// frequency by that class and the loan-to-value class. cOLTVClass_B must be filled beforehand, and
// so must cDTIClass_B, because one path uses it unchanged.
void AlgoCountryBaseEDW::CalcBaseFoF_B(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    const double rental = t.pGrossRentalIncome_B->GetValue(row);
    const double buyToLet = t.pBTLProportion_B->GetValue(row);
    // Annual rent is brought to a month and divided by the buy-to-let share of the monthly debt:
    // 12000 / 12 = 1000 over 1 x 500 gives 2. No rent or no buy-to-let share gives 0 without
    // dividing.
    t.cICR_B->SetNumber(row, rental == 0 || buyToLet == 0
                                 ? 0.0
                                 : (rental / 12.0) / (buyToLet * t.pTotMnthDebtInclPriorCharge_B->GetValue(row)));
    t.rICR_B->SetNumber(row, t.cICR_B->GetValue(row));
    const SpectrumClass& icr = BoundSpectrum(a.lstICRBuckets, "lstICRBuckets", row);
    if (TakesInterestCover(row)) {
        const double cover = t.cICR_B->GetValue(row);
        // A zero cover gets here only if the spectrum puts 0 in a band with another name than
        // "Class -1"; it then takes the fallback class instead of a band ID.
        t.cICRClass_B->SetNumber(row, cover == 0 ? a.aDTI_DSCR_Class : icr.GetBandID(cover));
        t.cBaseFFClass_B->SetNumber(row, t.cICRClass_B->GetValue(row));
    } else {
        // Rental income on a loan that is not buy-to-let: the debt-to-income
        // class without the buy-to-let share.
        if (icr.GetBandName(t.cICR_B->GetValue(row)) != kNoInterestCover) {
            // With no income the ratio is not used: the class becomes the fallback aDTI_DSCR_Class
            // and rDTI_B keeps what it held.
            if (t.pMnthIncome_B->GetValue(row) != 0) {
                t.rDTI_B->SetNumber(row, t.cDTI_NonBTL_B->GetValue(row));
                t.cDTIClass_B->SetNumber(row, BoundSpectrum(a.lstDTIBuckets, "lstDTIBuckets", row)
                                                  .GetBandID(t.cDTI_NonBTL_B->GetValue(row)));
            } else {
                t.cDTIClass_B->SetNumber(row, a.aDTI_DSCR_Class);
            }
        }
        // When the cover is in "Class -1", the block above is skipped and this copies the class
        // left by the earlier debt-to-income step.
        t.cBaseFFClass_B->SetNumber(row, t.cDTIClass_B->GetValue(row));
        // Only rICR_B and the class are cleared. cICR_B keeps the computed cover, since
        // TakesInterestCover reads it again for the borrower hits.
        t.rICR_B->SetNumber(row, 0.0);
        t.cICRClass_B->SetNumber(row, 0.0);
    }
    t.cBaseFof_B->SetNumber(row, edw_fof_reads::kDefaultTable(
                                     a.aDefaultTable, loan_read::Band(t.cOLTVClass_B->GetValue(row), t.cOLTVClass_B),
                                     loan_read::Band(t.cBaseFFClass_B->GetValue(row), t.cBaseFFClass_B), row));
    // The frequency under the scenario: a base of 0.03 with an adjusted multiplier of 2 gives
    // 0.06. It is not capped here; the two methods that use it cap their own results at 1.
    t.cBaseFofSS_B->SetNumber(
        row, t.cBaseFof_B->GetValue(row) * CheckedAt(a.ScenarioMultiplierAdj_, static_cast<std::size_t>(a.aScenario)));
}

// Stores the underwriter hit and the frequency with that hit alone. CalcFoFAdjperLoan_B also
// multiplies cUnderwriterHit, so this must run before it, but it starts again from cBaseFofSS_B,
// so the hit is not counted twice.
void AlgoCountryBaseEDW::CalcBaseFofLenderAdj_B(int row) {
    DataContainerEDW& t = Table();
    Guarded("aUnderwriterHit", row, [&] { t.cUnderwriterHit->SetNumber(row, edwAssumptions_->aUnderwriterHit); });
    t.cBaseFofLenderAdj_B->SetNumber(
        row, std::min(t.cUnderwriterHit->GetValue(row) * t.cBaseFofSS_B->GetValue(row), 1.0));
}

// Sets the hits that depend on the borrower, and must follow CalcBaseFoF_B for the same row
// because the employment status depends on the route taken there.
void AlgoCountryBaseEDW::CalcBorrowerHits(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    const loan_read::Index status =
        TakesInterestCover(row) ? loan_read::Fixed(1) : loan_read::Code(IN(iBorr_empl_status), row);
    // Keeps the status actually used for the lookup, which is 1 on the interest cover route
    // whatever the loan's own code says.
    t.cBorrEmplStatus->SetInt(row, status.value);
    t.cCertificationHit->SetNumber(
        row, edw_fof_reads::kCertificationTypeHit(a.aCertificationTypeHit, status,
                                                  loan_read::Code(IN(iPrimary_Inc_Verif), row), row));
    t.cForeignBorrowerHit->SetNumber(row, edw_fof_reads::kForeignBorrowerHit(
                                              a.aForeignBorrowerHit, loan_read::Code(IN(iForeign_national), row), row));
    const loan_read::Index bankruptcy = loan_read::Code(IN(iBankruptcy_arrangment_flag), row);
    // Only codes 1 and 3 reach the table. Any other code gives 1.0 without a lookup, so a code
    // such as 0 need not have an entry.
    t.cBankruptcyHit->SetNumber(
        row, bankruptcy.value == 3 || bankruptcy.value == 1
                 ? edw_fof_reads::kBankruptcyHit(a.aBankruptcyVoluntaryArrangementHit, bankruptcy, row)
                 : 1.0);
    // Only the presence of a year counts; how long ago the judgement was makes no difference.
    t.cCCJHit->SetNumber(
        row, edw_fof_reads::kCCJHit(a.aCCJHit,
                                    loan_read::Fixed(IN(iLast_county_court_judgements_year).IsNull(row) ? 2 : 1), row));
    t.cBKRHit->SetNumber(
        row, edw_fof_reads::kBKRHit(a.aBKRHit, loan_read::Fixed(IN(iBKR1To10_reg_date).IsNull(row) ? 2 : 1), row));
    const double ccj = t.cCCJHit->GetValue(row);
    const double bankruptcyHit = t.cBankruptcyHit->GetValue(row);
    const double bkr = t.cBKRHit->GetValue(row);
    // The largest of the three is taken, not their product, so a borrower with several adverse
    // events is charged once: 1.2 and 1.1 give 1.2.
    t.cAdverseCreditHit->SetNumber(row, std::max({ccj, bankruptcyHit, bkr}));
    const double adverse = t.cAdverseCreditHit->GetValue(row);
    // The flag tells which event set the hit, with 1 for a hit of exactly 1.0. Exact comparison
    // works because the maximum is a copy of one of the three values. The order settles ties:
    // bankruptcy, then CCJ, then BKR.
    if (adverse == 1.0)
        t.cAdvCreditFlagReport->SetInt(row, 1);
    else if (adverse == bankruptcyHit)
        t.cAdvCreditFlagReport->SetInt(row, 2);
    else if (adverse == ccj)
        t.cAdvCreditFlagReport->SetInt(row, 3);
    else if (adverse == bkr)
        t.cAdvCreditFlagReport->SetInt(row, 4);
}

// Sets the hits that depend on the loan's own terms. The interest-only part must be settled before
// the payment type hit, which takes its value from it.
void AlgoCountryBaseEDW::CalcLoanHits(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    const loan_read::Index occupancy = loan_read::Code(IN(iOccupancy_type), row);
    t.cOccupancyTypeHit->SetNumber(row, edw_fof_reads::kOccupancyTypeHit(a.aOccupancyTypeHit, occupancy, row));
    t.cPayFreqHit->SetNumber(row, edw_fof_reads::kPayFreqHit(a.aPayFreqHit, loan_read::Code(IN(iPmt_freq), row), row));
    t.cLoanPurposeHit->SetNumber(
        row, edw_fof_reads::kLoanPurposeHit(a.aLoanPurposeHit, loan_read::Code(IN(iPurpose), row), row));
    t.cOriginationChannelHit->SetNumber(
        row, edw_fof_reads::kOriginationChannelHit(a.aOriginationChannelHit,
                                                   loan_read::Code(IN(iOrigination_Channel), row), row));
    t.cIRHit->SetNumber(row, edw_fof_reads::kIRTypeHit(a.aIRTypeHit, loan_read::Code(IN(iInt_rate_type), row), row));
    const double guarantee = t.pTypeOfGuaranteeProvider_BP->GetValue(row);
    // Without a positive provider code nothing is written, so the column keeps its earlier value,
    // and that value goes into the product in CalcFoFAdjperLoan_B.
    if (guarantee > 0)
        t.cTypeOfGuaranteeProviderHit->SetNumber(
            row, edw_fof_reads::kGuaranteeProviderHit(
                     a.aGuaranteeProviderHit,
                     loan_read::Code(TruncatedIndex(guarantee), IN(iType_of_gurantee_provider)), row));
    t.cIOCLTVClass->SetNumber(
        row, BoundSpectrum(a.lstIOCLTVClass, "lstIOCLTVClass", row).GetBandID(t.cCLTVIndexedIO->GetValue(row)));
    const int paymentType = IN(iPmt_type).GetInt(row);
    if (paymentType == kInterestOnly && occupancy.value != kBuyToLet) {
        t.rIOTypeFlag->SetNumber(row, 1.0);
        // The remaining term is turned from years into months before banding: 15 becomes 180.
        t.cIORTMClass->SetNumber(
            row, BoundSpectrum(a.lstIORTMClass, "lstIORTMClass", row).GetBandID(t.pRTM->GetValue(row) * 12.0));
        t.cIOHitTotal->SetNumber(
            row, edw_fof_reads::kInterestOnlyHit(a.aInterestOnlyHit,
                                                 loan_read::Band(t.cIOCLTVClass->GetValue(row), t.cCLTVIndexedIO),
                                                 loan_read::Band(t.cIORTMClass->GetValue(row), t.pRTM), row));
    } else {
        // Interest-only loans that are buy-to-let also come here, so they carry no interest-only
        // uplift.
        t.cIOHitTotal->SetNumber(row, 1.0);
    }
    // An interest-only loan never reads aPaymentTypeHit, so an entry for its code there has no
    // effect.
    t.cPaymentTypeHit->SetNumber(
        row, paymentType == kInterestOnly
                 ? t.cIOHitTotal->GetValue(row)
                 : edw_fof_reads::kPaymentTypeHit(a.aPaymentTypeHit, loan_read::Code(paymentType, IN(iPmt_type)), row));
}

void AlgoCountryBaseEDW::CalcOtherHits(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    // The comparison is strict: a term of exactly 366 takes slot 2, and 366.5 takes slot 1.
    t.cOriginalLoanTermHit->SetNumber(
        row, edw_fof_reads::kOriginalTerm(a.aOriginalTerm, loan_read::Fixed(t.pOTM->GetValue(row) > 366 ? 1 : 2), row));
    // Each of the three hits is written only when its flag is non-zero; otherwise the column keeps
    // the value it had.
    if (IN(iLoan_other_1).GetNumber(row) != 0) t.cOther1Hit->SetNumber(row, a.aOther1Hit);
    if (IN(iLoan_other_2).GetNumber(row) != 0) t.cOther2Hit->SetNumber(row, a.aOther2Hit);
    if (IN(iLoan_other_3).GetNumber(row) != 0) t.cOther3Hit->SetNumber(row, a.aOther3Hit);
}

// Combines the hits with the scenario frequency. It runs last, after the borrower, loan,
// underwriter, restructuring and other hits of the row; a factor still at 0 would make the whole
// result 0.
void AlgoCountryBaseEDW::CalcFoFAdjperLoan_B(int row) {
    DataContainerEDW& t = Table();
    // The sixteen hits, multiplied in this order.
    const DataFieldDecimal* const hits[] = {
        t.cCertificationHit,    t.cUnderwriterHit,     t.cTypeOfGuaranteeProviderHit, t.cForeignBorrowerHit,
        t.cAdverseCreditHit,    t.cOccupancyTypeHit,   t.cPayFreqHit,                 t.cLoanPurposeHit,
        t.cOriginationChannelHit, t.cIRHit,            t.cPaymentTypeHit,             t.cRestructuringArrangmentHit,
        t.cOriginalLoanTermHit, t.cOther1Hit,          t.cOther2Hit,                  t.cOther3Hit};
    double total = 1.0;
    // Floating-point products can differ in the last digits when the factors are reordered, so
    // changing the array order can change results slightly.
    for (const DataFieldDecimal* hit : hits) total *= hit->GetValue(row);
    t.cFoFHitTotal->SetNumber(row, total);
    // The cap applies to the frequency and not to cFoFHitTotal, which keeps the full product:
    // 1.638 x 0.8 = 1.3104 is stored as 1.
    t.cFoFAdjperLoan_B->SetNumber(row, std::min(t.cFoFHitTotal->GetValue(row) * t.cBaseFofSS_B->GetValue(row), 1.0));
}

#undef IN
