// Foreclosure frequency of the EDW family: the scenario multiplier blended
// with the pool's geographic concentration, the base frequency by
// loan-to-value class and debt class (interest cover for buy-to-let loans
// with rental income, debt-to-income otherwise), sixteen hit factors, and the
// arrears default rate as a floor.

#include <algorithm>
#include <string_view>

#include "core/checked_read.h"
#include "engine/algo_step_checks.h"
#include "families/common/family_checks.h"
#include "families/edw/algo_country_base_edw.h"

namespace {

using family_steps::kBuyToLet;
using family_steps::kInterestOnly;

// The band name of an interest cover that is not to be used.
constexpr std::string_view kNoInterestCover = "Class -1";

}  // namespace

#define IN(member) LUMO_COLUMN(t, member, row)

void AlgoCountryBaseEDW::CalcGeoConcentrationAdj(bool /*isFirstScenario*/) {
    AssumptionsEDW& a = *edwAssumptions_;
    const int s = a.aScenario;
    const double e = State().GeoConcentrationExposure_;
    CheckedAt(a.ScenarioMultiplierAdj_, static_cast<std::size_t>(s)) =
        (1.0 - e) * PoolTableEntry(a.aScenarioMultiplier, s, a.aLoanType, "aScenarioMultiplier") +
        e * PoolTableEntry(a.aGeoScenarioMultiplier, s, a.aLoanType, "aGeoScenarioMultiplier");
}

bool AlgoCountryBaseEDW::TakesInterestCover(int row) {
    DataContainerEDW& t = Table();
    const SpectrumClass& icr = BoundSpectrum(edwAssumptions_->lstICRBuckets, "lstICRBuckets", row);
    return icr.GetBandName(t.cICR_B->GetValue(row)) != kNoInterestCover &&
           IN(iOccupancy_type).GetInt(row) == kBuyToLet;
}

void AlgoCountryBaseEDW::CalcBaseFoF_B(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    const double rental = t.pGrossRentalIncome_B->GetValue(row);
    const double buyToLet = t.pBTLProportion_B->GetValue(row);
    t.cICR_B->SetNumber(row, rental == 0 || buyToLet == 0
                                 ? 0.0
                                 : (rental / 12.0) / (buyToLet * t.pTotMnthDebtInclPriorCharge_B->GetValue(row)));
    t.rICR_B->SetNumber(row, t.cICR_B->GetValue(row));
    const SpectrumClass& icr = BoundSpectrum(a.lstICRBuckets, "lstICRBuckets", row);
    if (TakesInterestCover(row)) {
        const double cover = t.cICR_B->GetValue(row);
        t.cICRClass_B->SetNumber(row, cover == 0 ? a.aDTI_DSCR_Class : icr.GetBandID(cover));
        t.cBaseFFClass_B->SetNumber(row, t.cICRClass_B->GetValue(row));
    } else {
        // Rental income on a loan that is not buy-to-let: the debt-to-income
        // class without the buy-to-let share.
        if (icr.GetBandName(t.cICR_B->GetValue(row)) != kNoInterestCover) {
            if (t.pMnthIncome_B->GetValue(row) != 0) {
                t.rDTI_B->SetNumber(row, t.cDTI_NonBTL_B->GetValue(row));
                t.cDTIClass_B->SetNumber(row, BoundSpectrum(a.lstDTIBuckets, "lstDTIBuckets", row)
                                                  .GetBandID(t.cDTI_NonBTL_B->GetValue(row)));
            } else {
                t.cDTIClass_B->SetNumber(row, a.aDTI_DSCR_Class);
            }
        }
        t.cBaseFFClass_B->SetNumber(row, t.cDTIClass_B->GetValue(row));
        t.rICR_B->SetNumber(row, 0.0);
        t.cICRClass_B->SetNumber(row, 0.0);
    }
    t.cBaseFof_B->SetNumber(row, TableEntry(a.aDefaultTable, TruncatedIndex(t.cOLTVClass_B->GetValue(row)),
                                            TruncatedIndex(t.cBaseFFClass_B->GetValue(row)), "aDefaultTable", row));
    t.cBaseFofSS_B->SetNumber(
        row, t.cBaseFof_B->GetValue(row) * CheckedAt(a.ScenarioMultiplierAdj_, static_cast<std::size_t>(a.aScenario)));
}

void AlgoCountryBaseEDW::CalcBaseFofLenderAdj_B(int row) {
    DataContainerEDW& t = Table();
    Guarded("aUnderwriterHit", row, [&] { t.cUnderwriterHit->SetNumber(row, edwAssumptions_->aUnderwriterHit); });
    t.cBaseFofLenderAdj_B->SetNumber(
        row, std::min(t.cUnderwriterHit->GetValue(row) * t.cBaseFofSS_B->GetValue(row), 1.0));
}

void AlgoCountryBaseEDW::CalcBorrowerHits(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    t.cBorrEmplStatus->SetInt(row, TakesInterestCover(row) ? 1 : IN(iBorr_empl_status).GetInt(row));
    t.cCertificationHit->SetNumber(row, TableEntry(a.aCertificationTypeHit, t.cBorrEmplStatus->GetInt(row),
                                                   IN(iPrimary_Inc_Verif).GetInt(row), "aCertificationTypeHit", row));
    t.cForeignBorrowerHit->SetNumber(
        row, TableEntry(a.aForeignBorrowerHit, IN(iForeign_national).GetInt(row), "aForeignBorrowerHit", row));
    const int bankruptcy = IN(iBankruptcy_arrangment_flag).GetInt(row);
    t.cBankruptcyHit->SetNumber(row, bankruptcy == 3 || bankruptcy == 1
                                         ? TableEntry(a.aBankruptcyVoluntaryArrangementHit, bankruptcy,
                                                      "aBankruptcyVoluntaryArrangementHit", row)
                                         : 1.0);
    t.cCCJHit->SetNumber(
        row, TableEntry(a.aCCJHit, IN(iLast_county_court_judgements_year).IsNull(row) ? 2 : 1, "aCCJHit", row));
    t.cBKRHit->SetNumber(row, TableEntry(a.aBKRHit, IN(iBKR1To10_reg_date).IsNull(row) ? 2 : 1, "aBKRHit", row));
    const double ccj = t.cCCJHit->GetValue(row);
    const double bankruptcyHit = t.cBankruptcyHit->GetValue(row);
    const double bkr = t.cBKRHit->GetValue(row);
    t.cAdverseCreditHit->SetNumber(row, std::max({ccj, bankruptcyHit, bkr}));
    const double adverse = t.cAdverseCreditHit->GetValue(row);
    if (adverse == 1.0)
        t.cAdvCreditFlagReport->SetInt(row, 1);
    else if (adverse == bankruptcyHit)
        t.cAdvCreditFlagReport->SetInt(row, 2);
    else if (adverse == ccj)
        t.cAdvCreditFlagReport->SetInt(row, 3);
    else if (adverse == bkr)
        t.cAdvCreditFlagReport->SetInt(row, 4);
}

void AlgoCountryBaseEDW::CalcLoanHits(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    const int occupancy = IN(iOccupancy_type).GetInt(row);
    t.cOccupancyTypeHit->SetNumber(row, TableEntry(a.aOccupancyTypeHit, occupancy, "aOccupancyTypeHit", row));
    t.cPayFreqHit->SetNumber(row, TableEntry(a.aPayFreqHit, IN(iPmt_freq).GetInt(row), "aPayFreqHit", row));
    t.cLoanPurposeHit->SetNumber(row, TableEntry(a.aLoanPurposeHit, IN(iPurpose).GetInt(row), "aLoanPurposeHit", row));
    t.cOriginationChannelHit->SetNumber(row, TableEntry(a.aOriginationChannelHit, IN(iOrigination_Channel).GetInt(row),
                                                        "aOriginationChannelHit", row));
    t.cIRHit->SetNumber(row, TableEntry(a.aIRTypeHit, IN(iInt_rate_type).GetInt(row), "aIRTypeHit", row));
    const double guarantee = t.pTypeOfGuaranteeProvider_BP->GetValue(row);
    if (guarantee > 0)
        t.cTypeOfGuaranteeProviderHit->SetNumber(
            row, TableEntry(a.aGuaranteeProviderHit, TruncatedIndex(guarantee), "aGuaranteeProviderHit", row));
    t.cIOCLTVClass->SetNumber(
        row, BoundSpectrum(a.lstIOCLTVClass, "lstIOCLTVClass", row).GetBandID(t.cCLTVIndexedIO->GetValue(row)));
    const int paymentType = IN(iPmt_type).GetInt(row);
    if (paymentType == kInterestOnly && occupancy != kBuyToLet) {
        t.rIOTypeFlag->SetNumber(row, 1.0);
        t.cIORTMClass->SetNumber(
            row, BoundSpectrum(a.lstIORTMClass, "lstIORTMClass", row).GetBandID(t.pRTM->GetValue(row) * 12.0));
        t.cIOHitTotal->SetNumber(row, TableEntry(a.aInterestOnlyHit, TruncatedIndex(t.cIOCLTVClass->GetValue(row)),
                                                 TruncatedIndex(t.cIORTMClass->GetValue(row)), "aInterestOnlyHit",
                                                 row));
    } else {
        t.cIOHitTotal->SetNumber(row, 1.0);
    }
    t.cPaymentTypeHit->SetNumber(row, paymentType == kInterestOnly
                                          ? t.cIOHitTotal->GetValue(row)
                                          : TableEntry(a.aPaymentTypeHit, paymentType, "aPaymentTypeHit", row));
}

void AlgoCountryBaseEDW::CalcOtherHits(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    t.cOriginalLoanTermHit->SetNumber(
        row, TableEntry(a.aOriginalTerm, t.pOTM->GetValue(row) > 366 ? 1 : 2, "aOriginalTerm", row));
    if (IN(iLoan_other_1).GetNumber(row) != 0) t.cOther1Hit->SetNumber(row, a.aOther1Hit);
    if (IN(iLoan_other_2).GetNumber(row) != 0) t.cOther2Hit->SetNumber(row, a.aOther2Hit);
    if (IN(iLoan_other_3).GetNumber(row) != 0) t.cOther3Hit->SetNumber(row, a.aOther3Hit);
}

void AlgoCountryBaseEDW::CalcFoFAdjperLoan_B(int row) {
    DataContainerEDW& t = Table();
    // The sixteen hits, multiplied in this order.
    const DataFieldDecimal* const hits[] = {
        t.cCertificationHit,    t.cUnderwriterHit,     t.cTypeOfGuaranteeProviderHit, t.cForeignBorrowerHit,
        t.cAdverseCreditHit,    t.cOccupancyTypeHit,   t.cPayFreqHit,                 t.cLoanPurposeHit,
        t.cOriginationChannelHit, t.cIRHit,            t.cPaymentTypeHit,             t.cRestructuringArrangmentHit,
        t.cOriginalLoanTermHit, t.cOther1Hit,          t.cOther2Hit,                  t.cOther3Hit};
    double total = 1.0;
    for (const DataFieldDecimal* hit : hits) total *= hit->GetValue(row);
    t.cFoFHitTotal->SetNumber(row, total);
    t.cFoFAdjperLoan_B->SetNumber(row, std::min(t.cFoFHitTotal->GetValue(row) * t.cBaseFofSS_B->GetValue(row), 1.0));
}

#undef IN
