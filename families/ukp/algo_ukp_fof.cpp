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
#include "families/common/family_checks.h"
#include "families/ukp/algo_country_base_ukp.h"

namespace {

using family_steps::kInterestOnly;

// Original terms (months) of the three term bands.
constexpr double kShortTerm = 366;
constexpr double kMiddleTerm = 426;

bool Flag(const DataFieldBase& column, int row) { return column.GetNumber(row) != 0.0; }

}  // namespace

#define IN(member) LUMO_COLUMN(t, member, row)

void AlgoCountryBaseUKP::CalcGeoConcentrationAdj(bool /*isFirstScenario*/) {
    AssumptionsUKP& a = *ukpAssumptions_;
    const int v = a.aScenario;
    const double exposure = State().GeoConcentrationExposure_;
    CheckedAt(a.ScenarioMultiplierAdj_, static_cast<std::size_t>(v)) =
        (1.0 - exposure) * PoolTableEntry(a.aScenarioMultiplier, v, "aScenarioMultiplier") +
        PoolTableEntry(a.aGeoScenarioMultiplier, v, "aGeoScenarioMultiplier") * exposure;
}

void AlgoCountryBaseUKP::CalcBaseFoF_B(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const double rent = t.pGrossRentalIncome_B->GetValue(row);
    t.cICR_B->SetNumber(row, rent == 0 ? 0.0 : rent / 12.0 / t.pMnthIntRate_B->GetValue(row));
    t.rICR_B->SetNumber(row, t.cICR_B->GetValue(row));
    const double cover = t.cICR_B->GetValue(row);
    t.cICRClass_B->SetNumber(
        row, cover == 0 ? a.aDTI_DSCR_Class : BoundSpectrum(a.lstICRBuckets, "lstICRBuckets", row).GetBandID(cover));
    // A buy-to-let deal is classed by interest cover, any other by debt.
    t.cBaseFFClass_B->SetNumber(row, a.sector_ == "BTL" ? t.cICRClass_B->GetValue(row) : t.cDTIClass_B->GetValue(row));
    t.cBaseFof_B->SetNumber(row, TableEntry(a.aDefaultTable, TruncatedIndex(t.cSLTVClass_B->GetValue(row)),
                                            TruncatedIndex(t.cBaseFFClass_B->GetValue(row)), "aDefaultTable", row));
    t.cBaseFofSS_B->SetNumber(row, t.cBaseFof_B->GetValue(row) *
                                       CheckedAt(a.ScenarioMultiplierAdj_, static_cast<std::size_t>(a.aScenario)));
}

void AlgoCountryBaseUKP::CalcBaseFofLenderAdj_B(int row) {
    DataContainerUKP& t = Table();
    const double hit = ukpAssumptions_->aUnderwriterHit;
    Guarded("aUnderwriterHit", row, [&] { t.cUnderwriterHit->SetNumber(row, hit); });
}

void AlgoCountryBaseUKP::CalcBorrowerHits(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const int employment = IN(iBorr_empl_status).GetInt(row);
    t.cBorrEmplStatus->SetInt(row, employment);
    t.cCertificationHit->SetNumber(row, TableEntry(a.aCertificationTypeHit, employment,
                                                   IN(iPrimary_Inc_Verif).GetInt(row), "aCertificationTypeHit", row));
    t.cFTBHit->SetNumber(row, TableEntry(a.aFTBHit, IN(iFirst_time_buyer).GetInt(row), "aFTBHit", row));

    t.cTotalCCJValue->SetNumber(
        row, IN(iCCJ_value_unsatisfied_primary).GetNumber(row) + IN(iCCJ_value_satisfied_primary).GetNumber(row) +
                 IN(iCCJ_value_satisfied_secondary).GetNumber(row) +
                 IN(iCCJ_value_unsatisfied_secondary).GetNumber(row));
    t.cCCJClass->SetNumber(
        row, BoundSpectrum(a.lstCCJBuckets, "lstCCJBuckets", row).GetBandID(t.cTotalCCJValue->GetValue(row)));
    t.cCCJHit->SetNumber(row, TableEntry(a.aCCJHit, TruncatedIndex(t.cCCJClass->GetValue(row)), "aCCJHit", row));

    const DataFieldBase& primary = IN(iBankruptcy_flag_primary);
    const DataFieldBase& secondary = IN(iBankruptcy_flag_secondary);
    const int p = primary.GetInt(row);
    const int q = secondary.GetInt(row);
    const int entry = p == 1 || q == 1 ? 1 : p == 3 || q == 3 ? 3 : 2;
    t.cBankruptcyHit->SetNumber(
        row, TableEntry(a.aBankruptcyVoluntaryArrangementHit, entry, "aBankruptcyVoluntaryArrangementHit", row));
    // Each later rule overwrites an earlier one.
    if (p == 1 || q == 1) t.cCombinedBankruptcy->SetInt(row, 1);
    if (p == q) t.cCombinedBankruptcy->SetInt(row, p);
    if (p == 3 && secondary.IsNull(row)) t.cCombinedBankruptcy->SetInt(row, 3);
    if (primary.IsNull(row) && q == 3) t.cCombinedBankruptcy->SetInt(row, 3);
    if ((p == 3 && q == 2) || (p == 2 && q == 3)) t.cCombinedBankruptcy->SetInt(row, 3);

    const double bankruptcy = t.cBankruptcyHit->GetValue(row);
    const double judgements = t.cCCJHit->GetValue(row);
    t.cAdverseCreditHit->SetNumber(row, std::max(bankruptcy, judgements));
    const double adverse = t.cAdverseCreditHit->GetValue(row);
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
        row, TableEntry(a.aOccupancyTypeHit, IN(iOccupancy_type).GetInt(row), "aOccupancyTypeHit", row));
    t.cLoanPurposeHit->SetNumber(row, TableEntry(a.aLoanPurposeHit, IN(iPurpose).GetInt(row), "aLoanPurposeHit", row));
    t.cOriginationChannelHit->SetNumber(
        row, TableEntry(a.aOriginationChannelHit, IN(iOrigination_Channel).GetInt(row), "aOriginationChannelHit", row));
    t.cIRHit->SetNumber(row, TableEntry(a.aIRTypeHit, IN(iInt_rate_type).GetInt(row), "aIRTypeHit", row));
    t.cIOCLTVClass->SetNumber(
        row, BoundSpectrum(a.lstIOCLTVClass, "lstIOCLTVClass", row).GetBandID(t.cCLTVIndexedIO->GetValue(row)));
    const int paymentType = IN(iPmt_type).GetInt(row);
    if (paymentType == kInterestOnly) {
        t.rIOTypeFlag->SetNumber(row, 1);
        t.cIORTMClass->SetNumber(
            row, BoundSpectrum(a.lstIORTMClass, "lstIORTMClass", row).GetBandID(t.pRTM->GetValue(row) * 12.0));
        t.cIOHitTotal->SetNumber(row, TableEntry(a.aInterestOnlyHit, TruncatedIndex(t.cIOCLTVClass->GetValue(row)),
                                                 TruncatedIndex(t.cIORTMClass->GetValue(row)), "aInterestOnlyHit",
                                                 row));
        t.cPaymentTypeHit->SetNumber(row, t.cIOHitTotal->GetValue(row));
    } else {
        t.cIOHitTotal->SetNumber(row, 1);
        t.cPaymentTypeHit->SetNumber(row, TableEntry(a.aPaymentTypeHit, paymentType, "aPaymentTypeHit", row));
    }
}

void AlgoCountryBaseUKP::CalcOtherHits(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const double term = t.pOTM->GetValue(row);
    const int band = term <= kShortTerm ? 1 : term <= kMiddleTerm ? 2 : 3;
    t.cOriginalLoanTermHit->SetNumber(row, TableEntry(a.aOriginalTerm, band, "aOriginalTerm", row));
    if (Flag(IN(iLoan_other_1), row)) t.cOther1Hit->SetNumber(row, a.aOther1Hit);
    if (Flag(IN(iLoan_other_2), row)) t.cOther2Hit->SetNumber(row, a.aOther2Hit);
    if (Flag(IN(iLoan_other_3), row)) t.cOther3Hit->SetNumber(row, a.aOther3Hit);
}

void AlgoCountryBaseUKP::CalcFoFAdjperLoan_B(int row) {
    DataContainerUKP& t = Table();
    // In this order.
    const std::array<const DataFieldDecimal*, 14> hits = {
        t.cUnderwriterHit,     t.cLoanPurposeHit,          t.cOccupancyTypeHit, t.cOriginationChannelHit,
        t.cIRHit,              t.cPaymentTypeHit,          t.cCertificationHit, t.cFTBHit,
        t.cOriginalLoanTermHit, t.cAdverseCreditHit,       t.cRestructuringArrangmentHit,
        t.cOther1Hit,          t.cOther2Hit,               t.cOther3Hit};
    double total = 1.0;
    for (const DataFieldDecimal* hit : hits) total *= hit->GetValue(row);
    t.cFoFHitTotal->SetNumber(row, total);
    t.cFoFAdjperLoan_B->SetNumber(row, std::min(1.0, t.cFoFHitTotal->GetValue(row) * t.cBaseFofSS_B->GetValue(row)));
}

#undef IN
