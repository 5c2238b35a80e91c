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
#include "engine/algo_step_checks.h"
#include "engine/fof_hit_failure.h"

namespace {

// The factors of the hit product, multiplied left to right in this order.
struct HitFactor {
    DataFieldDecimal* DataContainer::*column;
    const char* name;
};
#define LUMO_HIT(name) HitFactor{&DataContainer::name, #name}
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
static_assert(std::size(kHitFactors) == 50, "the hit product has the entry value and 50 factors");

using HitFactorValues = std::array<double, std::size(kHitFactors)>;

// The total of 0 or less ends the run with the loan, the factors that made
// it (as they were multiplied) and where each came from.
[[noreturn]] void ThrowHitTotalFailure(const DataContainer& dc, const Assumptions& a, int row, double entry,
                                       const HitFactorValues& factors) {
    std::vector<fof_hit_failure::Factor> broken;
    // Built in place: GCC 12 takes the copy of a braced temporary's long
    // literal for a read past its end (-Warray-bounds).
    if (!(entry > 0)) {
        fof_hit_failure::Factor& before = broken.emplace_back();
        before.column = "cFoFHitTotal before the hits";
        before.value = entry;
    }
    std::vector<std::string> shared;
    for (std::size_t f = 0; f < std::size(kHitFactors); ++f) {
        shared.emplace_back(kHitFactors[f].name);
        if (!(factors[f] > 0)) broken.push_back({kHitFactors[f].name, factors[f]});
    }
    throw std::runtime_error(
        fof_hit_failure::Text(dc, a, row, dc.cFoFHitTotal->GetValue(row), broken, shared));
}

}  // namespace

void AlgoCountryBase::CalcBaseFoF(int row) {
    DataContainer& dc = Table();
    const Assumptions& a = *assumptions_;
    const int s = Scenario();
    const double oltvBand = LUMO_COLUMN(dc, cOLTVBand, row).GetValue(row);
    const double dtiClass = LUMO_COLUMN(dc, cDTIClass, row).GetValue(row);
    const double arrears = LUMO_COLUMN(dc, loanArrsMonths, row).GetNumber(row);
    const SpectrumClass* arrearsClasses =
        arrears > 0 ? &BoundSpectrum(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", row) : nullptr;
    DataFieldDecimal& priorSS = LUMO_COLUMN(dc, cBaseFoFPriorSS, row);
    DataFieldDecimal& baseFoF = LUMO_COLUMN(dc, cBaseFoF, row);
    DataFieldDecimal& withArrears = LUMO_COLUMN(dc, cBaseFoFWithArrears, row);

    Guarded("aDefaultTable or aDefaultScen", row, [&] {
        priorSS.SetNumber(row, TableEntry(a.aDefaultTable, RoundToInt(oltvBand), RoundToInt(dtiClass), "aDefaultTable", row));
        baseFoF.SetNumber(row, priorSS.GetValue(row) * TableEntry(a.aDefaultScen, s, "aDefaultScen", row));
    });
    // The arrears table is a table of its own: a read outside it names it.
    if (arrearsClasses != nullptr)
        withArrears.SetNumber(row, TableEntry(a.aDefaultTableArrears, arrearsClasses->GetBandIDInt(arrears), s,
                                              "aDefaultTableArrears", row));
}

void AlgoCountryBase::CalcUnderwriterHit(int row) {
    DataContainer& dc = Table();
    const int originator = LUMO_COLUMN(dc, loanOriginator, row).GetInt(row);
    DataFieldDecimal& hit = LUMO_COLUMN(dc, cUnderwriterHit, row);
    Guarded("aUnderwriterHit", row, [&] {
        hit.SetNumber(row, TableEntry(assumptions_->aUnderwriterHit, originator, Scenario(), "aUnderwriterHit", row));
    });
}

void AlgoCountryBase::CalcEmploymentHit(int row) {
    DataContainer& dc = Table();
    const int employment = LUMO_COLUMN(dc, borrEmplType, row).GetInt(row);
    const int certification = LUMO_COLUMN(dc, borrCertificationType, row).GetInt(row);
    LUMO_COLUMN(dc, cCertificationHit, row)
        .SetNumber(row, TableEntry(assumptions_->aCertificationTypeHit, certification, employment, Scenario(),
                                   "aCertificationTypeHit", row));
    LUMO_COLUMN(dc, cEmploymentHit, row)
        .SetNumber(row, TableEntry(assumptions_->aEmploymentTypeHit, employment, Scenario(), "aEmploymentTypeHit", row));
}

void AlgoCountryBase::CalcFXHit(int row) {
    DataContainer& dc = Table();
    const int currency = LUMO_COLUMN(dc, loanDenominationCurrency, row).GetInt(row);
    LUMO_COLUMN(dc, cFXHit, row).SetNumber(row, TableEntry(assumptions_->aFXHit, currency, Scenario(), "aFXHit", row));
}

void AlgoCountryBase::CalcLoanPurposeHit(int row) {
    DataContainer& dc = Table();
    const int purpose = LUMO_COLUMN(dc, loanPurposeType, row).GetInt(row);
    const double hit = TableEntry(assumptions_->aLoanPurposeHit, purpose, Scenario(), "aLoanPurposeHit", row);
    LUMO_COLUMN(dc, cLoanPurposeHit, row).SetNumber(row, hit > 0 ? hit : 1.0);
}

void AlgoCountryBase::CalcMortgageTypeHit(int row) {
    DataContainer& dc = Table();
    const int type = LUMO_COLUMN(dc, loanMortgageType, row).GetInt(row);
    LUMO_COLUMN(dc, cMortgageTypeHit, row)
        .SetNumber(row, TableEntry(assumptions_->aMortgageRepaymentType, type, Scenario(), "aMortgageRepaymentType", row));
}

void AlgoCountryBase::CalcPayFreqHit(int row) {
    DataContainer& dc = Table();
    const int frequency = LUMO_COLUMN(dc, loanPayFreq, row).GetInt(row);
    LUMO_COLUMN(dc, cPayFreqHit, row)
        .SetNumber(row, TableEntry(assumptions_->aPayFreqHit, frequency, Scenario(), "aPayFreqHit", row));
}

void AlgoCountryBase::CalcArrearHit(int row) {
    DataContainer& dc = Table();
    const SpectrumClass& classes =
        BoundSpectrum(assumptions_->lstCurrentArrearsClass, "lstCurrentArrearsClass", row);
    const int arrearsClass = classes.GetBandIDInt(LUMO_COLUMN(dc, loanArrsMonths, row).GetNumber(row));
    LUMO_COLUMN(dc, cArrearHit, row)
        .SetNumber(row, TableEntry(assumptions_->aArrearHit, arrearsClass, Scenario(), "aArrearHit", row));
}

void AlgoCountryBase::CalcIRHit(int row) {
    DataContainer& dc = Table();
    const int type = LUMO_COLUMN(dc, loanIRType, row).GetInt(row);
    LUMO_COLUMN(dc, cIRHit, row).SetNumber(row, TableEntry(assumptions_->aIRHit, type, Scenario(), "aIRHit", row));
}

void AlgoCountryBase::CalcPropPurposeTypeHit(int row) {
    DataContainer& dc = Table();
    const int purpose = LUMO_COLUMN(dc, propPurposeType, row).GetInt(row);
    LUMO_COLUMN(dc, cPropPurposeTypeHit, row)
        .SetNumber(row, TableEntry(assumptions_->aPropertyPurposeHit, purpose, Scenario(), "aPropertyPurposeHit", row));
}

void AlgoCountryBase::CalcPriorMortgArrHitOfArrearsBands(int row) {
    DataContainer& dc = Table();
    const Assumptions& a = *assumptions_;
    const int s = Scenario();
    const double upTo6 = LUMO_COLUMN(dc, borrPriorMortgageArr_upto6M, row).GetNumber(row);
    const double above6 = LUMO_COLUMN(dc, borrPriorMortgageArr_above6M, row).GetNumber(row);
    const auto band = [row](const SpectrumClass* spectrum, std::string_view name, double months) {
        return TruncatedIndex(BoundSpectrum(spectrum, name, row).GetBandID(months));
    };
    const double hit1to6 = TableEntry(a.aPriorMtgArrs1to6Hit,
                                      band(a.lstPriorArrsClass1to6Class, "lstPriorArrsClass1to6Class", upTo6), s,
                                      "aPriorMtgArrs1to6Hit", row);
    const double hit7to12 = TableEntry(a.aPriorMtgArrs7to12Hit,
                                       band(a.lstPriorArrsClass7to12Class, "lstPriorArrsClass7to12Class", above6), s,
                                       "aPriorMtgArrs7to12Hit", row);
    // A tie takes the longer arrears.
    const bool shortArrears = hit1to6 > hit7to12;
    LUMO_COLUMN(dc, cPriorMortgArrHit, row).SetNumber(row, shortArrears ? hit1to6 : hit7to12);
    LUMO_COLUMN(dc, cborrPriorMortgageArr_upto6M, row).SetNumber(row, shortArrears ? upTo6 : 0.0);
    LUMO_COLUMN(dc, cborrPriorMortgageArr_above6M, row).SetNumber(row, shortArrears ? 0.0 : above6);
}

namespace {

// A flag of the tape, the hit it sets and the per-scenario values it takes.
struct OtherHit {
    DataFieldBase* DataContainer::*flag;
    DataFieldDecimal* DataContainer::*hit;
    const std::vector<double> Assumptions::*values;
    const char* flagName;
    const char* hitName;
    const char* valuesName;
};
#define LUMO_OTHER(k)                                                                              \
    OtherHit{&DataContainer::loanOther##k, &DataContainer::cOther##k##Hit, &Assumptions::aOther##k##Hit, \
             "loanOther" #k, "cOther" #k "Hit", "aOther" #k "Hit"}
constexpr OtherHit kOtherHits[] = {LUMO_OTHER(1), LUMO_OTHER(2), LUMO_OTHER(3), LUMO_OTHER(4), LUMO_OTHER(5)};
#undef LUMO_OTHER

}  // namespace

void AlgoCountryBase::CalcFlaggedOtherHits(int row, int count) {
    static_assert(std::size(kOtherHits) == kOtherHitCount);
    DataContainer& dc = Table();
    const Assumptions& a = *assumptions_;
    const int s = Scenario();
    const auto used = static_cast<std::size_t>(std::clamp(count, 0, kOtherHitCount));
    for (const OtherHit& other : std::span(kOtherHits).first(used)) {
        if (BoundColumn(dc.*other.flag, other.flagName, row).GetNumber(row) != 0)
            BoundColumn(dc.*other.hit, other.hitName, row)
                .SetNumber(row, TableEntry(a.*other.values, s, other.valuesName, row));
    }
}

void AlgoCountryBase::CalcFTBHit(int row) {
    DataContainer& dc = Table();
    if (LUMO_COLUMN(dc, loanFlagFTB, row).GetNumber(row) != 0)
        LUMO_COLUMN(dc, cFTBHit, row).SetNumber(row, TableEntry(assumptions_->aFTBHit, Scenario(), "aFTBHit", row));
    if (LUMO_COLUMN(dc, loanPayHoliday, row).GetNumber(row) != 0)
        LUMO_COLUMN(dc, cPayHolidayHit, row)
            .SetNumber(row, TableEntry(assumptions_->aPayHolidayHit, Scenario(), "aPayHolidayHit", row));
}

void AlgoCountryBase::CalcPaymethodHit(int row) {
    DataContainer& dc = Table();
    LUMO_COLUMN(dc, cPaymethodHit, row)
        .SetNumber(row, TableEntry(assumptions_->aPaymethodHit, Scenario(), "aPaymethodHit", row));
    LUMO_COLUMN(dc, cPropValuerHit, row)
        .SetNumber(row, TableEntry(assumptions_->aPropValuerHit, Scenario(), "aPropValuerHit", row));
}

void AlgoCountryBase::CalcSeasoningHit(int row) {
    DataContainer& dc = Table();
    const SpectrumClass& bands = BoundSpectrum(assumptions_->lstSeasoning, "lstSeasoning", row);
    const int elapsed =
        LUMO_COLUMN(dc, loanTermOrig, row).GetInt(row) - LUMO_COLUMN(dc, loanTermMaturity, row).GetInt(row);
    LUMO_COLUMN(dc, cSeasoningHit, row)
        .SetNumber(row, TableEntry(assumptions_->aSeasoningHit, bands.GetBandIDInt(elapsed), Scenario(),
                                   "aSeasoningHit", row));
}

void AlgoCountryBase::CalcAggressiveLendingHit(int row) {
    LUMO_COLUMN(Table(), cAggressiveLendingHit, row)
        .SetNumber(row, TableEntry(assumptions_->aAggressiveLendingHit, Scenario(), "aAggressiveLendingHit", row));
}

void AlgoCountryBase::CalcDiffVintageHit(int row) { LUMO_COLUMN(Table(), cDiffVintageHit, row).SetNumber(row, 1.0); }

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
    total.SetNumber(row, product);
    CalcCountryFoFHits(row);
    if (total.GetValue(row) <= 0) ThrowHitTotalFailure(dc, *assumptions_, row, entry, factors);
}

void AlgoCountryBase::CalcFoFAdjperLoan(int row) {
    DataContainer& dc = Table();
    const double capped =
        std::min(LUMO_COLUMN(dc, cBaseFoF, row).GetValue(row) * LUMO_COLUMN(dc, cFoFHitTotal, row).GetValue(row), 1.0);
    LUMO_COLUMN(dc, cFoFAdjperLoanPreYr2010, row).SetNumber(row, capped);

    DataFieldDecimal& adjusted = LUMO_COLUMN(dc, cFoFAdjperLoan, row);
    if (LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) <= 0)
        adjusted.SetNumber(row, 0.0);
    else if (LUMO_COLUMN(dc, loanArrsMonths, row).GetNumber(row) > 0)
        adjusted.SetNumber(row, LUMO_COLUMN(dc, cBaseFoFWithArrears, row).GetValue(row));
    else
        adjusted.SetNumber(row, capped);

    AdjustFoFAdjperLoan(row);
    CalcServicerCredit(row);

    const double servicerCredit = LUMO_COLUMN(dc, cServicerCredit, row).GetValue(row);
    DataFieldDecimal& creditFoF = LUMO_COLUMN(dc, cServicerCreditFoF, row);
    creditFoF.SetNumber(row, std::pow(servicerCredit, 1 - assumptions_->aServicerCreditRatioFoF));
    LUMO_COLUMN(dc, cServicerCreditLS, row)
        .SetNumber(row, std::pow(servicerCredit, 1 - assumptions_->aServicerCreditRatioLS));

    DataFieldDecimal& withCredit = LUMO_COLUMN(dc, cFoFAdjperLoanWithServCredit, row);
    withCredit.SetNumber(row, adjusted.GetValue(row) * creditFoF.GetValue(row));
    const double balance = LUMO_COLUMN(dc, cTotalBalCurrLoan, row).GetValue(row);
    LUMO_COLUMN(dc, cFoFAmtperLoan, row).SetNumber(row, adjusted.GetValue(row) * balance);
    LUMO_COLUMN(dc, cFoFAmtperLoanWithServCredit, row).SetNumber(row, withCredit.GetValue(row) * balance);
}
