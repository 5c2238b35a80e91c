// Steps 12 to 17 of a Brazilian loan: the nine risk factors and their
// product, the seasoning class, the scenario DTI class and the foreclosure
// frequencies.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/bra/algo_bra.h"

// What the factors read by a loan's value (engine/loan_reads.h).
namespace bra_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsBRA::List;
const SlotRead kOccupancyFactor{kOwn, "aOccupancyFactor", {ByCode("loanOccupancyType")}};
// The region is aState2Region's of the state.
const SlotRead kRegionFactor{kOwn, "aRegionFactor", {ByCode("PropCountryState")}};
const SlotRead kMapLoanMIProvider{kOwn, "aMapLoanMIProvider", {ByCode("loanMIProvider")}};
const SlotRead kLenderFactor{kOwn, "aLenderFactor", {ByCode("loanMIProvider")}};
const SlotRead kMapPrimaryServicerName{kOwn, "aMapPrimaryServicerName", {ByCode("loanPrimaryServicer")}};
const SlotRead kServicerFactor{kOwn, "aServicerFactor", {ByCode("loanPrimaryServicer")}};
const SlotRead kFiduciaryLienFactor{kOwn, "aFiduciaryLienFactor", {ByCode("FiduciaryLien")}};
const SlotRead kAmortFactor{kOwn, "aAmortFactor", {ByCode("loanAmortizationType")}};
const SlotRead kLTVFactor{kOwn, "aLTVFactor", {ByBand("cOLTV_CLTV")}};
const SlotRead kLoanTermMonthFactor{kOwn, "aLoanTermMonthFactor", {ByBand("loanTermOrigDecim")}};
const SlotRead kCreditBureauRestClass{kOwn, "aCreditBureauRestClass", {ByBand("borrCreditBureau")}};
const SlotRead kDtiIGPMAdj{kOwn, "aDtiIGPMAdj", {ByScenario(), ByBand("loanTermMaturityDecim")}};
const SlotRead kDtiFactorSce{kOwn, "aDtiFactorSce", {ByBand("cTotalDti")}};
// The DTI class is aDtiFactorSce's of the DTI's band.
const SlotRead kLtvFofFactor{kOwn, "aLtvFofFactor", {ByBand("cOLTV"), ByBand("cDtiClassSsc")}};
const SlotRead kFofMultipleSce{kOwn, "aFofMultipleSce", {ByScenario()}};
const SlotRead kLoanArrearSce{kOwn, "aLoanArrearSce", {ByScenario(), ByCode("loanArrsMonthsList")}};
const SlotRead kLumpyInstallmentPDs{kOwn, "aLumpyInstallmentPDs", {ByScenario()}};
}  // namespace bra_fof_reads

void AlgoBRA::CalcFactors(int row) {
    DataContainerBRA& dc = Bra();
    const AssumptionsBRA& a = Brazil();

    // 12. The factors, each by a tape code or a band.
    const loan_read::Index occupancy = loan_read::Code(LUMO_COLUMN(dc, loanOccupancyType, row), row);
    LUMO_COLUMN(dc, cOccupancyAdj, row)
        .SetNumber(row, bra_fof_reads::kOccupancyFactor(a.aOccupancyFactor, occupancy, row));
    const loan_read::Index region =
        loan_read::Derived(LUMO_COLUMN(dc, cRegion, row).GetInt(row), LUMO_COLUMN(dc, PropCountryState, row));
    LUMO_COLUMN(dc, cStateAdj, row).SetNumber(row, bra_fof_reads::kRegionFactor(a.aRegionFactor, region, row));
    // The Brazilian seasoning (terms), not the base one (dates).
    const double seasoning = LUMO_COLUMN(dc, cRptSeasoning, row).GetValue(row);
    if (seasoning > kSeasoningForLTVFactor) {
        const DataFieldDecimal& ltv = LUMO_COLUMN(dc, cOLTV_CLTV, row);
        const int band = Band(a.lstLTVClass, "lstLTVClass", ltv.GetValue(row), row);
        LUMO_COLUMN(dc, cLTVSeasonAdj, row)
            .SetNumber(row, bra_fof_reads::kLTVFactor(a.aLTVFactor, loan_read::Band(band, &ltv), row) + 1);
    }
    const DataFieldBase& term = LUMO_COLUMN(dc, loanTermOrigDecim, row);
    const int termBand = Band(a.lstLoanTermMonthClass, "lstLoanTermMonthClass", term.GetNumber(row), row);
    LUMO_COLUMN(dc, cOrigTermAdj, row)
        .SetNumber(row, bra_fof_reads::kLoanTermMonthFactor(a.aLoanTermMonthFactor, loan_read::Band(termBand, &term), row));
    const loan_read::Index lender = loan_read::Code(LUMO_COLUMN(dc, loanMIProvider, row), row);
    LUMO_COLUMN(dc, cLenderType, row)
        .SetNumber(row, bra_fof_reads::kMapLoanMIProvider(a.aMapLoanMIProvider, lender, row));
    LUMO_COLUMN(dc, cLenderAdj, row).SetNumber(row, bra_fof_reads::kLenderFactor(a.aLenderFactor, lender, row));
    const loan_read::Index servicer = loan_read::Code(LUMO_COLUMN(dc, loanPrimaryServicer, row), row);
    LUMO_COLUMN(dc, cServicerType, row)
        .SetNumber(row, bra_fof_reads::kMapPrimaryServicerName(a.aMapPrimaryServicerName, servicer, row));
    LUMO_COLUMN(dc, cServiceAdj, row).SetNumber(row, bra_fof_reads::kServicerFactor(a.aServicerFactor, servicer, row));
    const DataFieldBase& bureau = LUMO_COLUMN(dc, borrCreditBureau, row);
    const int bureauBand = Band(a.lstCreditBureauRestClass, "lstCreditBureauRestClass", bureau.GetNumber(row), row);
    LUMO_COLUMN(dc, cCreditBureauAdj, row)
        .SetNumber(row, bra_fof_reads::kCreditBureauRestClass(a.aCreditBureauRestClass,
                                                              loan_read::Band(bureauBand, &bureau), row));
    const loan_read::Index lien = loan_read::Code(LUMO_COLUMN(dc, FiduciaryLien, row), row);
    LUMO_COLUMN(dc, cFiduciaryAdj, row)
        .SetNumber(row, bra_fof_reads::kFiduciaryLienFactor(a.aFiduciaryLienFactor, lien, row));
    const loan_read::Index amortisation = loan_read::Code(LUMO_COLUMN(dc, loanAmortizationType, row), row);
    LUMO_COLUMN(dc, cAmortTypeAdj, row).SetNumber(row, bra_fof_reads::kAmortFactor(a.aAmortFactor, amortisation, row));

    // 13. The product multiplies onto the column's own value (1.0 after a
    // reset). The five factors no step writes are not part of it.
    if (LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) != 0) {
        DataFieldDecimal& total = LUMO_COLUMN(dc, cTotalAdj, row);
        total.SetNumber(row, total.GetValue(row) * dc.cOccupancyAdj->GetValue(row) * dc.cStateAdj->GetValue(row) *
                                 LUMO_COLUMN(dc, cLTVSeasonAdj, row).GetValue(row) *
                                 dc.cOrigTermAdj->GetValue(row) * dc.cLenderAdj->GetValue(row) *
                                 dc.cServiceAdj->GetValue(row) * dc.cCreditBureauAdj->GetValue(row) *
                                 dc.cFiduciaryAdj->GetValue(row) * dc.cAmortTypeAdj->GetValue(row));
    }

    // 14. The seasoning class.
    LUMO_COLUMN(dc, cSeasoningClass, row)
        .SetNumber(row, Band(a.lstSeasoningClass, "lstSeasoningClass", seasoning, row));
}

void AlgoBRA::CalcFrequency(int row) {
    DataContainerBRA& dc = Bra();
    const AssumptionsBRA& a = Brazil();
    namespace r = bra_fof_reads;
    const loan_read::Index s = loan_read::Scenario(Scenario());

    // 15. The scenario DTI class; the remaining term raises the DTI of the
    // adjusted asset type.
    DataFieldInteger& dtiClass = LUMO_COLUMN(dc, cDtiClassSsc, row);
    if (LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) != 0) {
        double dti = LUMO_COLUMN(dc, cTotalDti, row).GetValue(row);
        if (LUMO_COLUMN(dc, loanAssetType, row).GetInt(row) == kAdjustedAssetType) {
            const DataFieldBase& term = LUMO_COLUMN(dc, loanTermMaturityDecim, row);
            const int termBand = Band(a.lstRemainTermGPMClass, "lstRemainTermGPMClass", term.GetInt(row), row);
            dti *= r::kDtiIGPMAdj(a.aDtiIGPMAdj, s, loan_read::Band(termBand, &term), row) + 1;
        }
        const int dtiBand = Band(a.lstDTIRangeClass, "lstDTIRangeClass", dti, row);
        dtiClass.SetInt(row, TruncatedIndex(r::kDtiFactorSce(
                                 a.aDtiFactorSce, loan_read::Band(dtiBand, &LUMO_COLUMN(dc, cTotalDti, row)), row)));
    }

    // 16. The frequency by LTV band and DTI class: classes count from 1, the
    // table's columns from 0. A loan without a class (paid off: no current
    // balance) names no column and keeps its frequency at 0.
    DataFieldDecimal& fof = LUMO_COLUMN(dc, cFofSsc, row);
    if (LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row) != 0 && dtiClass.GetInt(row) != 0) {
        const DataFieldDecimal& oltv = LUMO_COLUMN(dc, cOLTV, row);
        const int ltvBand = Band(a.lstLtvFoFClass, "lstLtvFoFClass", oltv.GetValue(row), row);
        const double base = r::kLtvFofFactor(a.aLtvFofFactor, loan_read::Band(ltvBand, &oltv),
                                             loan_read::Band(dtiClass.GetInt(row) - 1, &dtiClass), row);
        fof.SetNumber(row, std::min(base * r::kFofMultipleSce(a.aFofMultipleSce, s, row), 1.0));
    }

    // 17. Floored by the default rate of the loan's arrears months, and of
    // lumpy instalments where the loan has them.
    if (fof.GetValue(row) != 0) {
        const double adjusted = fof.GetValue(row) * LUMO_COLUMN(dc, cTotalAdj, row).GetValue(row);
        const double arrears = r::kLoanArrearSce(
            a.aLoanArrearSce, s,
            loan_read::Code(LUMO_COLUMN(dc, cloanArrsMonths, row).GetInt(row), LUMO_COLUMN(dc, loanArrsMonthsList, row)),
            row);
        double floored = std::max(arrears, adjusted);
        if (LUMO_COLUMN(dc, cLumpyInstallmentCategory, row).GetInt(row) != 0)
            floored = std::max(floored, r::kLumpyInstallmentPDs(a.aLumpyInstallmentPDs, s, row));
        LUMO_COLUMN(dc, cFinFofSsc, row).SetNumber(row, std::min(floored, 1.0));
    }
}
