// Recovery: the jumbo adjustment and the automated-valuation haircuts, the
// market value decline raised by the province's concentration, foreclosure
// proceeds, accrued interest, the capped recovery rate and the loss.
//
// "aMVDTable" is the South African set's vector by scenario; "aJumboAdj" and
// "aJRegions" are the base's tables.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/checked_read.h"
#include "core/lookup_list.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/zaf/algo_zaf.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace zaf_recovery_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsZAF::List;
const SlotRead kJRegions{kOwn, "aJRegions", {ByCode("cRegionIndex")}};
const SlotRead kJumboAdj{kOwn, "aJumboAdj", {ByBand("cIndexedPropValue"), ByScenario()}};
const SlotRead kAVMHaircut{kOwn, "aAVMHaircut", {ByCode("propAVMProviderLatest")}};
const SlotRead kAVMReliabilityAdj{kOwn, "aAVMReliabilityAdj", {ByBand("propAVMValuationConfidLatest")}};
const SlotRead kAVMLiquidityCategoryAdj{kOwn, "aAVMLiquidityCategoryAdj", {ByBand("cIndexedPropValue")}};
const SlotRead kMVDTable{kOwn, "aMVDTable", {ByScenario()}};
const SlotRead kForeclosureSellingCost{kOwn, "aForeclosureSellingCost", {ByScenario()}};
const SlotRead kForeClosureCostFloor{kOwn, "aForeClosureCostFloor", {ByScenario()}};
const SlotRead kPropertySaleTiming{kOwn, "aPropertySaleTiming", {ByScenario()}};
const SlotRead kRecoveryRateCap{kOwn, "aRecoveryRateCap", {ByBand("cCLTVIndexed"), ByScenario()}};
}  // namespace zaf_recovery_reads

void AlgoZAF::CalcMVDHits(int row) {
    DataContainerZAF& dc = Zaf();
    const AssumptionsZAF& a = SouthAfrica();

    // 1. The jumbo class of the indexed value in the province's bands.
    const loan_read::Index region = loan_read::Code(LUMO_COLUMN(dc, cRegionIndex, row), row);
    const SpectrumClass& jumboBands = zaf_recovery_reads::kJRegions(a.aJRegions, region, row);
    const DataFieldDecimal& indexed = LUMO_COLUMN(dc, cIndexedPropValue, row);
    DataFieldDecimal& jumboClass = LUMO_COLUMN(dc, cJumboAdjClass, row);
    jumboClass.SetNumber(row, jumboBands.GetBandID(indexed.GetValue(row)));
    const loan_read::Index jumbo = loan_read::Band(jumboClass.GetValue(row), &indexed);
    LUMO_COLUMN(dc, cJumboAdj, row)
        .SetNumber(row, zaf_recovery_reads::kJumboAdj(a.aJumboAdj, jumbo, loan_read::Scenario(Scenario()), row));

    // 2. and 3. Haircuts of an automated valuation; the reliability and
    // liquidity haircuts only for provider 1.
    const DataFieldBase& providerCell = LUMO_COLUMN(dc, propAVMProviderLatest, row);
    const int provider = providerCell.GetInt(row);
    DataFieldDecimal& haircut = LUMO_COLUMN(dc, cAVMHaircut, row);
    DataFieldDecimal& reliability = LUMO_COLUMN(dc, cAVMReliabilityHaircut, row);
    DataFieldDecimal& liquidity = LUMO_COLUMN(dc, cAVMLiquidityCategoryAdj, row);
    if (provider != 0)
        haircut.SetNumber(row, zaf_recovery_reads::kAVMHaircut(a.aAVMHaircut, loan_read::Code(providerCell, row), row));
    if (provider == 1) {
        const DataFieldBase& confidenceCell = LUMO_COLUMN(dc, propAVMValuationConfidLatest, row);
        const double confidence = std::trunc(confidenceCell.GetNumber(row));
        DataFieldDecimal& reliabilityClass = LUMO_COLUMN(dc, cReliabilityClass, row);
        reliabilityClass.SetNumber(
            row, TruncatedBand(a.lstAVMReliabilityClass, "lstAVMReliabilityClass", confidence, row));
        reliability.SetNumber(
            row, zaf_recovery_reads::kAVMReliabilityAdj(
                     a.aAVMReliabilityAdj, loan_read::Band(reliabilityClass.GetValue(row), &confidenceCell), row));
        liquidity.SetNumber(row, zaf_recovery_reads::kAVMLiquidityCategoryAdj(a.aAVMLiquidityCategoryAdj, jumbo, row));
    }

    // 4. The haircuts together.
    LUMO_COLUMN(dc, cOverallAVMAdj, row)
        .SetNumber(row, 1 - (1 - haircut.GetValue(row)) * (1 - reliability.GetValue(row)) *
                                (1 - liquidity.GetValue(row)));
}

void AlgoZAF::CalcLoanRecovery(int row, bool /*isFirstScenario*/) {
    DataContainerZAF& dc = Zaf();
    const AssumptionsZAF& a = SouthAfrica();
    const int s = Scenario();
    const double e = LUMO_COLUMN(dc, cExposureForRecoveryRate, row).GetValue(row);

    // 1. The scenario's decline, raised by the province's concentration.
    // The first pass refused a province outside the pool's factors.
    const int province = LUMO_COLUMN(dc, province, row).GetInt(row);
    if (province < 0 || province >= AlgoStateZAF::kProvinces)
        throw std::out_of_range(AssumptionFailureText("province", row));
    DataFieldDecimal& mvd = LUMO_COLUMN(dc, cMVD, row);
    mvd.SetNumber(row, CheckedAt(State().provinceConcFactor_, static_cast<std::size_t>(province)) *
                           zaf_recovery_reads::kMVDTable(a.aMVDTable, loan_read::Scenario(s), row));

    // 2. and 3. What the sale brings, at most the mortgage deed's value.
    const double avm = LUMO_COLUMN(dc, cOverallAVMAdj, row).GetValue(row);
    const double indexed = LUMO_COLUMN(dc, cIndexedPropValue, row).GetValue(row);
    const double value = LUMO_COLUMN(dc, cJumboAdj, row).GetValue(row) * indexed * (1 - mvd.GetValue(row)) * (1 - avm);
    const double net = value * (1 - zaf_recovery_reads::kForeclosureSellingCost(a.aForeclosureSellingCost,
                                                                                loan_read::Scenario(s), row)) -
                       zaf_recovery_reads::kForeClosureCostFloor(a.aForeClosureCostFloor, loan_read::Scenario(s), row);
    DataFieldDecimal& proceeds = LUMO_COLUMN(dc, cForeClosureProceeds, row);
    proceeds.SetNumber(row, std::max(std::min(LUMO_COLUMN(dc, mortgageDeedValue, row).GetNumber(row), net), 0.0));

    // 4. Interest accrued until the sale.
    DataFieldDecimal& accrued = LUMO_COLUMN(dc, cAccruedInterest, row);
    accrued.SetNumber(
        row, e * a.aRateOfAccrualOnDefaultLoans *
                 zaf_recovery_reads::kPropertySaleTiming(a.aPropertySaleTiming, loan_read::Scenario(s), row) / 12);
    DataFieldDecimal& accruedShare = LUMO_COLUMN(dc, cAccruedInterestPerc, row);
    accruedShare.SetNumber(row, accrued.GetValue(row) / e);

    // 5. and 6. The recovery rate, at most the exposure with its interest,
    // capped by the band of the indexed current loan-to-value.
    DataFieldDecimal& beforeCap = LUMO_COLUMN(dc, cLoanRRBeforeCap, row);
    beforeCap.SetNumber(row, std::min(proceeds.GetValue(row), accrued.GetValue(row) + e) / e);
    DataFieldDecimal& cltv = LUMO_COLUMN(dc, cCLTVIndexed, row);
    cltv.SetNumber(row, e / ((1 - avm) * indexed));
    const double capBand = TruncatedBand(a.lstIndexedCLTVClass, "lstIndexedCLTVClass", cltv.GetValue(row), row);
    DataFieldDecimal& afterCap = LUMO_COLUMN(dc, cLoanRRAfterCap, row);
    afterCap.SetNumber(row, std::min(beforeCap.GetValue(row), zaf_recovery_reads::kRecoveryRateCap(
                                                                  a.aRecoveryRateCap, loan_read::Band(capBand, &cltv),
                                                                  loan_read::Scenario(s), row)));

    // 7. and 8. Interest first pays the accrued interest out of the
    // proceeds; otherwise its share is taken off the recovery rate.
    const bool interestFirst = a.aRecoveryAllocation == kInterestFirst;
    const double k = interestFirst ? 1.0 : 0.0;
    LUMO_COLUMN(dc, cInterestRecoveryRate, row)
        .SetNumber(row, std::max(std::min(accruedShare.GetValue(row), afterCap.GetValue(row) - k), 0.0));
    const double r = interestFirst ? afterCap.GetValue(row) : afterCap.GetValue(row) - accruedShare.GetValue(row);
    DataFieldDecimal& rr = LUMO_COLUMN(dc, cLoanRR, row);
    rr.SetNumber(row, std::max(std::min(r, 1.0), 0.0));

    // 9. Loss severity and the expected loss share.
    DataFieldDecimal& ls = LUMO_COLUMN(dc, cLoanLS, row);
    ls.SetNumber(row, 1 - rr.GetValue(row));
    LUMO_COLUMN(dc, cLoanLossPerc, row)
        .SetNumber(row, ls.GetValue(row) * LUMO_COLUMN(dc, cRatingSceFinalDefProb, row).GetValue(row));
}
