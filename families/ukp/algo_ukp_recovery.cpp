// Market value decline and recovery of the UKP family: the stressed sale
// value and net proceeds of each property, the property's and borrower's
// balance profiles, each loan's recovery rate for a default in each of the
// years 0 to 30, and the loan's figures added to the pool sums of the run
// state at the scenario's position on the complete rating scale.

#include <algorithm>
#include <array>

#include "core/dates.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "families/ukp/algo_country_base_ukp.h"

namespace {

using family_steps::IsCommercial;
using family_steps::kDaysPerMonth;

constexpr std::size_t kYears = DataContainerUKP::kYears;
// The entry of aForeclosureTiming that the remaining-recovery timing of a
// defaulted loan is measured against.
constexpr int kDefaultTimingEntry = 6;

}  // namespace

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ukp_recovery_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUKP::List;
const SlotRead kLargeJumboValues{kOwn, "aLargeJumboValues", {ByCode("iGeo_region|iProp_postcode")}};
const SlotRead kCommercialMVDAdjustment{kOwn, "aCommercialMVDAdjustment", {ByScenario()}};
const SlotRead kHPDTable{kOwn, "aHPDTable", {ByCode("iGeo_region|iProp_postcode"), ByScenario()}};
const SlotRead kFSAAdj{kOwn, "aFSAAdj", {ByCode("iProp_type")}};
// The scenario's entry, or the sixth for a defaulted loan's remaining time.
const SlotRead kForeclosureTiming{kOwn, "aForeclosureTiming", {ByScenario()}};
const SlotRead kRRCap{kOwn, "aRRCap", {ByScenario()}};
}  // namespace ukp_recovery_reads

#define IN(member) LUMO_COLUMN(t, member, row)

void AlgoCountryBaseUKP::CalcJumboFactor_BP(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const loan_read::Index area = loan_read::Code(TruncatedIndex(t.pGeoRegion_BP->GetValue(row)));
    const double value = t.cPropValueIndexed_BP->GetValue(row);
    if (value > ukp_recovery_reads::kLargeJumboValues(a.aLargeJumboValues, area, row))
        t.cJumboFactor_BP->SetNumber(row, a.aStressedJumboPropValueAdj);
    t.cIndexedPropValueJumbo_BP->SetNumber(row, value * t.cJumboFactor_BP->GetValue(row));
}

void AlgoCountryBaseUKP::CalcMVD_BP(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const int s = a.aScenario;
    const int propertyType = t.pPropertyType_BP->GetInt(row);
    if (IsCommercial(propertyType)) {
        t.cMVD_BP->SetNumber(
            row, ukp_recovery_reads::kCommercialMVDAdjustment(a.aCommercialMVDAdjustment, loan_read::Scenario(s), row));
    } else {
        const loan_read::Index area = loan_read::Code(TruncatedIndex(t.pGeoRegion_BP->GetValue(row)));
        t.cMVD_BP->SetNumber(row, ukp_recovery_reads::kHPDTable(a.aHPDTable, area, loan_read::Scenario(s), row));
    }
    // The regulator's adjustment lowers only the distressed value. The
    // property type is its latest valued loan's, as the group's.
    const loan_read::Index type = loan_read::Code(propertyType, *t.pPropertyType_BP);
    t.cDistressedPropValue_BP->SetNumber(row, t.cIndexedPropValueJumbo_BP->GetValue(row) *
                                                  (1.0 - t.cMVD_BP->GetValue(row)) *
                                                  (1.0 - ukp_recovery_reads::kFSAAdj(a.aFSAAdj, type, row)));
}

void AlgoCountryBaseUKP::CalcNetProceeds_BP(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    t.cForeclosureTime_BP->SetNumber(
        row,
        ukp_recovery_reads::kForeclosureTiming(a.aForeclosureTiming, loan_read::Scenario(a.aScenario), row) / 12.0);
    const double distressed = t.cDistressedPropValue_BP->GetValue(row);
    t.cNetProceeds_BP->SetNumber(row,
                                 distressed - a.aForeclosureCostFixed - distressed * a.aForeclosureCostVariable);
    t.cTotalPriorChargeDue_BP->SetNumber(
        row, t.pPriorBalances_BP->GetValue(row) *
                 (t.cForeclosureTime_BP->GetValue(row) * t.pWAIR_B->GetValue(row) + 1.0));
    t.cNetProceedsNetTotalPriorCharge_BP->SetNumber(
        row, t.cNetProceeds_BP->GetValue(row) - t.cTotalPriorChargeDue_BP->GetValue(row));
}

void AlgoCountryBaseUKP::CalcPariPassuNetProceeds_BP(const LoanGroup& group, bool /*isFirstScenario*/) {
    DataContainerUKP& t = Table();
    double balance = 0;
    std::array<double, kYears> years{};
    for (int row : group) {
        balance += t.pAssumedCurrBal->GetValue(row);
        for (std::size_t y = 0; y < kYears; ++y) years[y] += t.pOutstandingBalance[y]->GetValue(row);
    }
    for (int row : group) {
        t.pAssumedCurrBal_BP->SetNumber(row, balance);
        for (std::size_t y = 0; y < kYears; ++y) t.pOutstandingBalance_BP[y]->SetNumber(row, years[y]);
    }
}

void AlgoCountryBaseUKP::CalcCLTVIndexed_B(const LoanGroup& group) {
    DataContainerUKP& t = Table();
    double weightedTime = 0, balance = 0, recovery = 0;
    for (int row : group) {
        const double current = IN(iCurr_bal).GetNumber(row);
        weightedTime += current * t.cForeclosureTime_BP->GetValue(row);
        balance += current;
        // One figure per property whose recovery is still open.
        if (t.cMinIDUniqueFlag_BP->GetBool(row) && !t.pRecoveriesProcessCompletedFlag_BP->GetBool(row))
            recovery += t.cNetProceedsNetTotalPriorCharge_BP->GetValue(row);
    }
    for (int row : group) {
        const double owed = t.pAssumedCurrBal_B->GetValue(row) + t.pPriorBalances_B->GetValue(row) +
                            t.pSubordinatedClaims_B->GetValue(row);
        t.cCLTVIndexed_B->SetNumber(row, owed / t.cPropValueIndexed_B->GetValue(row));
        t.rCLTV_B->SetNumber(row, owed / t.pAdjOrigPropValue_B->GetValue(row));
        if (balance != 0) t.cWAForeclosureTime_B->SetNumber(row, weightedTime / balance);
        t.cTotalRecoveryAmount_B->SetNumber(row, recovery);
    }
}

void AlgoCountryBaseUKP::CalcFinalRR_B(int row, bool /*isFirstScenario*/) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const double recovery = t.cTotalRecoveryAmount_B->GetValue(row);
    // At most the balance with its interest over the foreclosure time.
    const double ceiling = 1.0 + t.pWAIR_B->GetValue(row) * t.cWAForeclosureTime_B->GetValue(row);
    const double cap = ukp_recovery_reads::kRRCap(a.aRRCap, loan_read::Scenario(a.aScenario), row);
    for (std::size_t y = 0; y < kYears; ++y) {
        const double balance = t.pOutstandingBalance_B[y]->GetValue(row);
        double rate = 0.0;
        if (balance != 0) {
            rate = recovery / balance;
            // Raised to 0 when not positive, as a rate that is not a number
            // is not (the cap below would otherwise win over it).
            if (!(rate > 0)) rate = 0.0;
            if (rate > ceiling) rate = ceiling;
        }
        t.cCalculatedRR_B[y]->SetNumber(row, rate);
        t.cFinalRRYears_B[y]->SetNumber(row, std::min(cap, t.cCalculatedRR_B[y]->GetValue(row)));
    }
    if (t.cMinIDUniqueFlag_BP->GetBool(row))
        t.cRecoveryAmountForDefaults->SetNumber(
            row, t.pAssumedCurrBal_BP->GetValue(row) * t.cFinalRRYears_B[0]->GetValue(row));
    t.cFinalRR_B->SetNumber(row, t.cFinalRRYears_B[0]->GetValue(row));
    t.cPrincipalRecoveriesToDate_BP->SetNumber(
        row, std::max(0.0, t.pDefaultOrForeclosure_BP->GetValue(row) - t.pCurrBal_BP->GetValue(row)));
    if (t.pDefaultFlag_B->GetInt(row) == 1 && !t.pRecoveriesProcessCompletedFlag_BP->GetBool(row)) {
        t.cRemainingRecoveriesOnOutstandingDef_BP->SetNumber(
            row, std::max(0.0, t.cRecoveryAmountForDefaults->GetValue(row) -
                                   t.cPrincipalRecoveriesToDate_BP->GetValue(row)));
        const double inDefault =
            (a.aDateRun.GetDayNumber() - t.pDateDefaultOrForeclosure_B->GetDate(row)) / kDaysPerMonth;
        const double limit =
            ukp_recovery_reads::kForeclosureTiming(a.aForeclosureTiming, loan_read::Scenario(kDefaultTimingEntry), row);
        t.cRemainingRecoveriesTiming_BP->SetNumber(
            row, limit <= inDefault ? 0.0 : t.cForeclosureTime_BP->GetValue(row) * 12.0 - inDefault);
    } else {
        t.cRemainingRecoveriesTiming_BP->SetNumber(row, 0.0);
    }
    AddYearlyRecoveries(row);
}

#undef IN
