// Steps 12 to 17 of a Brazilian loan: the nine risk factors and their
// product, the seasoning class, the scenario DTI class and the foreclosure
// frequencies.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "models/bra/algo_bra.h"

void AlgoBRA::CalcFactors(int row) {
    DataContainerBRA& dc = Bra();
    const AssumptionsBRA& a = Brazil();

    // 12. The factors, each by a tape code or a band.
    const int occupancy = LUMO_COLUMN(dc, loanOccupancyType, row).GetInt(row);
    LUMO_COLUMN(dc, cOccupancyAdj, row).SetNumber(row, TableEntry(a.aOccupancyFactor, occupancy, "aOccupancyFactor", row));
    const int region = LUMO_COLUMN(dc, cRegion, row).GetInt(row);
    LUMO_COLUMN(dc, cStateAdj, row).SetNumber(row, TableEntry(a.aRegionFactor, region, "aRegionFactor", row));
    // The Brazilian seasoning (terms), not the base one (dates).
    const double seasoning = LUMO_COLUMN(dc, cRptSeasoning, row).GetValue(row);
    if (seasoning > kSeasoningForLTVFactor) {
        const int band =
            Band(a.lstLTVClass, "lstLTVClass", LUMO_COLUMN(dc, cOLTV_CLTV, row).GetValue(row), row);
        LUMO_COLUMN(dc, cLTVSeasonAdj, row).SetNumber(row, TableEntry(a.aLTVFactor, band, "aLTVFactor", row) + 1);
    }
    const int termBand = Band(a.lstLoanTermMonthClass, "lstLoanTermMonthClass",
                              LUMO_COLUMN(dc, loanTermOrigDecim, row).GetNumber(row), row);
    LUMO_COLUMN(dc, cOrigTermAdj, row)
        .SetNumber(row, TableEntry(a.aLoanTermMonthFactor, termBand, "aLoanTermMonthFactor", row));
    const int lender = LUMO_COLUMN(dc, loanMIProvider, row).GetInt(row);
    LUMO_COLUMN(dc, cLenderType, row).SetNumber(row, TableEntry(a.aMapLoanMIProvider, lender, "aMapLoanMIProvider", row));
    LUMO_COLUMN(dc, cLenderAdj, row).SetNumber(row, TableEntry(a.aLenderFactor, lender, "aLenderFactor", row));
    const int servicer = LUMO_COLUMN(dc, loanPrimaryServicer, row).GetInt(row);
    LUMO_COLUMN(dc, cServicerType, row)
        .SetNumber(row, TableEntry(a.aMapPrimaryServicerName, servicer, "aMapPrimaryServicerName", row));
    LUMO_COLUMN(dc, cServiceAdj, row).SetNumber(row, TableEntry(a.aServicerFactor, servicer, "aServicerFactor", row));
    const int bureauBand = Band(a.lstCreditBureauRestClass, "lstCreditBureauRestClass",
                                LUMO_COLUMN(dc, borrCreditBureau, row).GetNumber(row), row);
    LUMO_COLUMN(dc, cCreditBureauAdj, row)
        .SetNumber(row, TableEntry(a.aCreditBureauRestClass, bureauBand, "aCreditBureauRestClass", row));
    const int lien = LUMO_COLUMN(dc, FiduciaryLien, row).GetInt(row);
    LUMO_COLUMN(dc, cFiduciaryAdj, row).SetNumber(row, TableEntry(a.aFiduciaryLienFactor, lien, "aFiduciaryLienFactor", row));
    const int amortisation = LUMO_COLUMN(dc, loanAmortizationType, row).GetInt(row);
    LUMO_COLUMN(dc, cAmortTypeAdj, row).SetNumber(row, TableEntry(a.aAmortFactor, amortisation, "aAmortFactor", row));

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
    const int s = Scenario();

    // 15. The scenario DTI class; the remaining term raises the DTI of the
    // adjusted asset type.
    DataFieldInteger& dtiClass = LUMO_COLUMN(dc, cDtiClassSsc, row);
    if (LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) != 0) {
        double dti = LUMO_COLUMN(dc, cTotalDti, row).GetValue(row);
        if (LUMO_COLUMN(dc, loanAssetType, row).GetInt(row) == kAdjustedAssetType) {
            const int termBand = Band(a.lstRemainTermGPMClass, "lstRemainTermGPMClass",
                                      LUMO_COLUMN(dc, loanTermMaturityDecim, row).GetInt(row), row);
            dti *= TableEntry(a.aDtiIGPMAdj, s, termBand, "aDtiIGPMAdj", row) + 1;
        }
        const int dtiBand = Band(a.lstDTIRangeClass, "lstDTIRangeClass", dti, row);
        dtiClass.SetInt(row, TruncatedIndex(TableEntry(a.aDtiFactorSce, dtiBand, "aDtiFactorSce", row)));
    }

    // 16. The frequency by LTV band and DTI class: classes count from 1, the
    // table's columns from 0. A loan without a class (paid off: no current
    // balance) names no column and keeps its frequency at 0.
    DataFieldDecimal& fof = LUMO_COLUMN(dc, cFofSsc, row);
    if (LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row) != 0 && dtiClass.GetInt(row) != 0) {
        const int ltvBand = Band(a.lstLtvFoFClass, "lstLtvFoFClass", LUMO_COLUMN(dc, cOLTV, row).GetValue(row), row);
        const double base = TableEntry(a.aLtvFofFactor, ltvBand, dtiClass.GetInt(row) - 1, "aLtvFofFactor", row);
        fof.SetNumber(row, std::min(base * TableEntry(a.aFofMultipleSce, s, "aFofMultipleSce", row), 1.0));
    }

    // 17. Floored by the default rate of the loan's arrears months, and of
    // lumpy instalments where the loan has them.
    if (fof.GetValue(row) != 0) {
        const double adjusted = fof.GetValue(row) * LUMO_COLUMN(dc, cTotalAdj, row).GetValue(row);
        const double arrears = TableEntry(a.aLoanArrearSce, s, LUMO_COLUMN(dc, cloanArrsMonths, row).GetInt(row),
                                          "aLoanArrearSce", row);
        double floored = std::max(arrears, adjusted);
        if (LUMO_COLUMN(dc, cLumpyInstallmentCategory, row).GetInt(row) != 0)
            floored = std::max(floored, TableEntry(a.aLumpyInstallmentPDs, s, "aLumpyInstallmentPDs", row));
        LUMO_COLUMN(dc, cFinFofSsc, row).SetNumber(row, std::min(floored, 1.0));
    }
}
