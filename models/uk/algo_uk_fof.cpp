// Foreclosure frequency of the UK model.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "models/uk/algo_uk.h"

#define UK_COLUMN(member) LUMO_COLUMN(UK(), member, row)

namespace {

// The months of the recent-arrears look-back are counted with this length.
constexpr double kArrearsDaysPerMonth = 30.4;

double Haircut(double hit, double haircut) { return (hit - 1) * (1 - haircut) + 1; }

}  // namespace

int AlgoUK::CollateralType(int row) const {
    const AssumptionsUK& a = *ukAssumptions_;
    const bool btl = UK().cLoanFlagBTL->GetBool(row);
    const int type = btl ? a.aTypeOfCollateralBTL : a.aTypeOfCollateralUK;
    if (type != 1 && type != 2) ThrowAssumptionFailure(btl ? "aTypeOfCollateralBTL" : "aTypeOfCollateralUK", row);
    return type;
}

const char* AlgoUK::RepaymentText() const { return ukAssumptions_->aBOEFlag ? "Repayment" : "REPAY"; }

void AlgoUK::CalcBaseFoF(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    const int s = TruncatedIndex(t.cSLTVBand->GetNumber(row));
    const int c = TruncatedIndex(UK_COLUMN(cDTIClass).GetNumber(row));
    const int scenario = std::max(0, a.aScenario);
    const bool prime = CollateralType(row) == 1;
    const double table =
        TableEntry(prime ? a.aDefaultTable : a.aDefaultTableSub, s, c, prime ? "aDefaultTable" : "aDefaultTableSub", row);
    const double stress =
        TableEntry(prime ? a.aDefaultScen : a.aDefaultScenSub, scenario, prime ? "aDefaultScen" : "aDefaultScenSub", row);
    UK_COLUMN(cBaseFoF).SetNumber(row, stress * table);
    UK_COLUMN(cBaseFoFPriorSS).SetNumber(row, table);
    const double arrears = UK_COLUMN(loanArrsMonths).GetNumber(row);
    const int band = TruncatedIndex(BoundSpectrum(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", row).GetBandID(arrears));
    t.cArrearsClass->SetInt(row, band);
    if (arrears > 0) {
        UK_COLUMN(cBaseFoFWithArrears)
            .SetNumber(row, SubscriptEntry(prime ? a.aDefaultTableArrears : a.aDefaultTableArrearsSub, band, scenario,
                                           prime ? "aDefaultTableArrears" : "aDefaultTableArrearsSub", row));
    }
}

void AlgoUK::CalcUnderwriterHit(int row) {
    // The failure names the UK table the hit comes from, not the base's
    // aUnderwriterHit, which no UK step reads.
    Guarded("aUnderwriterHitUK", row, [&] {
        const int originator = UK_COLUMN(loanOriginator).GetInt(row);
        UK_COLUMN(cUnderwriterHit)
            .SetNumber(row, TableEntry(ukAssumptions_->aUnderwriterHitUK, originator, "aUnderwriterHitUK", row));
    });
}

void AlgoUK::CalcBankrupcyOrderHit(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    const double elapsed = a.aDateRun.GetDayNumber() - UK_COLUMN(loanDateOrig).GetNumber(row);
    t.cLoanAge->SetNumber(row, elapsed / kDaysPerMonth);
    if (t.cLoanAge->GetNumber(row) >= 60) t.cSeasonedHitHaircut->SetNumber(row, a.aSeasonedLoanHitHaircut);
    bool bankrupt = false;
    if (a.aBOEFlag) {
        bankrupt = UK_COLUMN(borrFlagStaticBOIVAList).GetInt(row) != 2 || UK_COLUMN(borr2FlagStaticBOIVAList).GetInt(row) != 2;
    } else {
        bankrupt = UK_COLUMN(borrFlagBOIVA).GetNumber(row) != 0;
    }
    if (bankrupt) UK_COLUMN(cBankrupcyOrderHit).SetNumber(row, a.aBOHit);
    double judgements = UK_COLUMN(borrCCJNo_unsatisfiedUK).GetNumber(row) + UK_COLUMN(borrCCJNo_satisfiedUK).GetNumber(row);
    if (a.aBOEFlag) judgements += UK_COLUMN(borr2CCJNo_unsatisfied).GetNumber(row) + UK_COLUMN(borr2CCJNo_satisfied).GetNumber(row);
    t.cBorrCCJNo_total->SetNumber(row, judgements);
    if (judgements > 0) {
        const double band = BoundSpectrum(a.lstCCJTotalNumClass, "lstCCJTotalNumClass", row).GetBandID(judgements);
        UK_COLUMN(cLegalCaseHitClass).SetNumber(row, band);
        UK_COLUMN(cLegalCaseHit)
            .SetNumber(row, TableEntry(a.aCCJTotalNumberHitUK, TruncatedIndex(band), "aCCJTotalNumberHitUK", row));
    } else {
        UK_COLUMN(cLegalCaseHit).SetNumber(row, 1.0);
    }
    UK_COLUMN(cRTM).SetNumber(row, RoundToInt(UK_COLUMN(loanTermOrig).GetNumber(row) - elapsed / kDaysPerMonth));
}

void AlgoUK::CalcEmploymentHit(int row) {
    DataContainerUK& t = UK();
    if (t.cLoanFlagBTL->GetBool(row)) {
        t.cMinCertificationHit->SetNumber(row, 1.0);
        UK_COLUMN(cCertificationHit).SetNumber(row, 1.0);
        return;
    }
    const std::vector<double>& cells =
        TableEntry(ukAssumptions_->aEmplCertifHitUK, UK_COLUMN(borrEmplType).GetInt(row), "aEmplCertifHitUK", row);
    t.cMinCertificationHit->SetNumber(row, TableEntry(cells, ukAssumptions_->aBOEFlag ? 3 : 1, "aEmplCertifHitUK", row));
    UK_COLUMN(cCertificationHit)
        .SetNumber(row, TableEntry(cells, UK_COLUMN(borrCertificationType).GetInt(row), "aEmplCertifHitUK", row));
}

void AlgoUK::CalcLoanPurposeHit(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    t.cBTLHit->SetNumber(row, t.cLoanFlagBTL->GetBool(row)
                                  ? TableEntry(a.aBTLHitUK, a.aTypeOfCollateralBTL, "aBTLHitUK", row)
                                  : 1.0);
    if (t.cLoanFlagDebtConsolidation->GetBool(row)) {
        if (a.aTypeOfCollateralUK == 2) t.cDebtConsolidationHit->SetNumber(row, a.aDebtConsHitUK);
    } else {
        t.cDebtConsolidationHit->SetNumber(row, 1.0);
    }
}

void AlgoUK::CalcMortgageTypeHit(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    const double ltvClass = BoundSpectrum(a.lstIOCLTVClass, "lstIOCLTVClass", row).GetBandID(UK_COLUMN(cCLTV).GetNumber(row));
    t.cIOCLTVClass->SetNumber(row, ltvClass);
    if (UK_COLUMN(loanMortgageType).GetText(row) != RepaymentText() && !t.cLoanFlagBTL->GetBool(row)) {
        const double termClass =
            BoundSpectrum(a.lstIORTMClass, "lstIORTMClass", row).GetBandID(UK_COLUMN(cRTM).GetNumber(row));
        t.cIORTMClass->SetNumber(row, termClass);
        t.cIOHitTotal->SetNumber(row, TableEntry(a.aInterestOnlyHit, TruncatedIndex(ltvClass), TruncatedIndex(termClass),
                                                 "aInterestOnlyHit", row));
    } else {
        t.cIOHitTotal->SetNumber(row, 1.0);
    }
}

void AlgoUK::CalcPropPurposeTypeHit(int row) {
    UK().cPropPurposeType->SetInt(row, UK().cLoanFlagFTB->GetBool(row) ? 1 : 2);
}

void AlgoUK::CalcPriorMortgArrHit(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    auto months = [&](const DataFieldBase* column) {
        return column == nullptr || column->IsNull(row) ? 0.0 : column->GetNumber(row);
    };
    double m1 = UK_COLUMN(borrPriorMortgageArr_upto6MUK).GetNumber(row);
    double m2 = UK_COLUMN(borrPriorMortgageArr_above6MUK).GetNumber(row);
    if (a.aBOEFlag) {
        m1 = std::max(m1, months(t.secBorrPriorMortArr_upto6MUK));
        m2 = std::max(m2, months(t.secBorrPriorMortArr_above6MUK));
    }
    const double h1 = TableEntry(a.aPriorMtgArrs1to6HitUK,
                                 TruncatedIndex(BoundSpectrum(a.lstPriorArrsClass1to6Class, "lstPriorArrsClass1to6Class", row).GetBandID(m1)),
                                 "aPriorMtgArrs1to6HitUK", row);
    const double h2 = TableEntry(a.aPriorMtgArrs7to12HitUK,
                                 TruncatedIndex(BoundSpectrum(a.lstPriorArrsClass7to12Class, "lstPriorArrsClass7to12Class", row).GetBandID(m2)),
                                 "aPriorMtgArrs7to12HitUK", row);
    const double haircut = t.cSeasonedHitHaircut->GetNumber(row);
    t.cPriorArrears1To6Hit->SetNumber(row, Haircut(h1, haircut));
    t.cPriorArrears7To12Hit->SetNumber(row, Haircut(h2, haircut));
    // A tie takes the 7 to 12 month hit.
    const bool recent = h1 > h2;
    UK_COLUMN(cPriorMortgArrHit).SetNumber(row, recent ? h1 : h2);
    UK_COLUMN(cborrPriorMortgageArr_upto6M).SetNumber(row, recent ? m1 : 0.0);
    UK_COLUMN(cborrPriorMortgageArr_above6M).SetNumber(row, recent ? 0.0 : m2);
}

void AlgoUK::CalcFTBHit(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    UK_COLUMN(cFTBHit).SetNumber(row, t.cLoanFlagFTB->GetBool(row)
                                          ? TableEntry(a.aFTBHitUK, a.aTypeOfCollateralUK, "aFTBHitUK", row)
                                          : 1.0);
    const bool holiday = a.aBOEFlag ? UK_COLUMN(loanPayHolidayMths).GetNumber(row) > 0
                                    : UK_COLUMN(loanPayHoliday).GetNumber(row) != 0;
    if (holiday) UK_COLUMN(cPayHolidayHit).SetNumber(row, a.aPayHolidayHitUK);
}

void AlgoUK::CalcFoFHitTotal(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    t.cPriorMortgArrHitWithNoHitHaircut->SetNumber(row, UK_COLUMN(cPriorMortgArrHit).GetNumber(row));
    t.cBankrupcyOrderHitWithNoHitHaircut->SetNumber(row, UK_COLUMN(cBankrupcyOrderHit).GetNumber(row));
    t.cLegalCaseHitWithNoHitHaircut->SetNumber(row, UK_COLUMN(cLegalCaseHit).GetNumber(row));
    t.cCertificationHitWithNoHitHaircut->SetNumber(row, UK_COLUMN(cCertificationHit).GetNumber(row));
    const double haircut = t.cSeasonedHitHaircut->GetNumber(row);
    if (!t.cLoanFlagBTL->GetBool(row)) {
        const int certification = UK_COLUMN(borrCertificationType).GetInt(row);
        const bool certified = a.aBOEFlag
                                   ? (certification == 1 || certification == 4 || certification == 5 || certification == 6)
                                   : certification == 2;
        if (certified) t.cCertifiedSeasonedHitHaircutApplyFlag->SetBool(row, true);
    }
    if (t.cCertifiedSeasonedHitHaircutApplyFlag->GetBool(row)) {
        t.cCertificationHit->SetNumber(row, std::max(Haircut(t.cCertificationHit->GetNumber(row), haircut),
                                                     t.cMinCertificationHit->GetNumber(row)));
    }
    t.cLegalCaseHit->SetNumber(row, Haircut(t.cLegalCaseHit->GetNumber(row), haircut));
    t.cPriorMortgArrHit->SetNumber(row, Haircut(t.cPriorMortgArrHit->GetNumber(row), haircut));
    t.cBankrupcyOrderHit->SetNumber(row, Haircut(t.cBankrupcyOrderHit->GetNumber(row), haircut));
    const int lastArrears = UK_COLUMN(dateLastArrears).GetInt(row);
    t.cLoanArrearsLast->SetNumber(
        row, lastArrears != 0 ? std::floor((a.aDateRun.GetDayNumber() - lastArrears) / kArrearsDaysPerMonth) : 0.0);
    const double sinceArrears = t.cLoanArrearsLast->GetNumber(row);
    if (UK_COLUMN(loanArrsMonths).GetNumber(row) == 0 && sinceArrears >= 1 && sinceArrears <= 24) {
        t.cRecentArrearsHit->SetNumber(row, TableEntry(a.aRecentArrearsHit, a.aTypeOfCollateralUK, "aRecentArrearsHit", row));
    }
    t.cAdverseCredit->SetNumber(row, std::max({t.cLegalCaseHit->GetNumber(row), t.cBankrupcyOrderHit->GetNumber(row),
                                               t.cPriorMortgArrHit->GetNumber(row), t.cRecentArrearsHit->GetNumber(row)}));
    if (!a.aBOEFlag) {
        if (UK_COLUMN(loanOther1).GetNumber(row) != 0) UK_COLUMN(cOther1Hit).SetNumber(row, a.aOther1HitUK);
        if (UK_COLUMN(loanOther2).GetNumber(row) != 0) UK_COLUMN(cOther2Hit).SetNumber(row, a.aOther2HitUK);
        if (UK_COLUMN(loanOther3).GetNumber(row) != 0) UK_COLUMN(cOther3Hit).SetNumber(row, a.aOther3HitUK);
        if (UK_COLUMN(loanOther4).GetNumber(row) != 0) UK_COLUMN(cOther4Hit).SetNumber(row, a.aOther4HitUK);
        if (UK_COLUMN(loanOther5).GetNumber(row) != 0) {
            UK_COLUMN(cOther5Hit).SetNumber(row, TableEntry(a.aOther5Hit, a.aScenario, "aOther5Hit", row));
        }
    }
    double product = t.cUnderwriterHit->GetNumber(row);
    product *= t.cIOHitTotal->GetNumber(row);
    product *= t.cCertificationHit->GetNumber(row);
    product *= UK_COLUMN(cFTBHit).GetNumber(row);
    product *= t.cBTLHit->GetNumber(row);
    product *= t.cDebtConsolidationHit->GetNumber(row);
    product *= UK_COLUMN(cPayHolidayHit).GetNumber(row);
    product *= t.cAdverseCredit->GetNumber(row);
    product *= UK_COLUMN(cOther1Hit).GetNumber(row);
    product *= UK_COLUMN(cOther2Hit).GetNumber(row);
    product *= UK_COLUMN(cOther3Hit).GetNumber(row);
    product *= UK_COLUMN(cOther4Hit).GetNumber(row);
    product *= UK_COLUMN(cOther5Hit).GetNumber(row);
    product *= ukState_->GeoConcentrationFactor_;
    UK_COLUMN(cFoFHitTotal).SetNumber(row, product);
}

void AlgoUK::CalcFoFAdjperLoan(int row) {
    const double capped = std::min(UK_COLUMN(cFoFHitTotal).GetNumber(row) * UK_COLUMN(cBaseFoF).GetNumber(row), 1.0);
    double fof = capped;
    if (UK_COLUMN(loanBalCurr).GetNumber(row) <= 0) {
        fof = 0.0;
    } else if (UK_COLUMN(loanArrsMonths).GetNumber(row) > 0) {
        // A loan in arrears never falls below its arrears table rate.
        fof = std::max(capped, UK_COLUMN(cBaseFoFWithArrears).GetNumber(row));
    }
    UK_COLUMN(cFoFAdjperLoan).SetNumber(row, fof);
}
