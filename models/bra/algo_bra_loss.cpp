// Steps 18 to 20 of a Brazilian loan: the market value decline, the loss
// given default without mortgage insurance and the four yearly prepayment
// rates.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "models/bra/algo_bra.h"

void AlgoBRA::CalcLossAndPrepayment(int row) {
    DataContainerBRA& dc = Bra();
    const AssumptionsBRA& a = Brazil();
    const int s = Scenario();

    // 18. The house price decline of the loan's region, after the quick sale
    // discount.
    const int region = LUMO_COLUMN(dc, cRegion, row).GetInt(row);
    const double decline = region == kRioAndFederalDistrict
                               ? TableEntry(a.aHPDMatrixRJandDFSce, s, "aHPDMatrixRJandDFSce", row)
                               : TableEntry(a.aHPDMatrixSPandOtherSce, s, "aHPDMatrixSPandOtherSce", row);
    LUMO_COLUMN(dc, cMVD, row).SetNumber(row, 1 - (1 - a.aQsa) * (1 - decline));

    if (LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) == 0) return;

    // 19. The recovery over the current loan-to-value; a property value of 0
    // gives the non-finite loss the division leads to.
    const int yearCode = TruncatedIndex(LUMO_COLUMN(dc, cLoanYearOrig, row).GetValue(row));
    const double indexator = TableEntry(a.aPropertyValueIndexator, yearCode, region, "aPropertyValueIndexator", row);
    const double recovery = indexator * (1 - decline) * (1 - a.aQsa) *
                            (1 - TableEntry(a.aForeclosureCostsSce, s, "aForeclosureCostsSce", row)) /
                            LUMO_COLUMN(dc, cCLTV, row).GetValue(row);
    LUMO_COLUMN(dc, cLgdNoMi, row).SetNumber(row, 1 - std::min(std::max(recovery, 0.0), 1.0));

    // 20. Prepayment rates of the years 1 to 4 from the seasoning class on,
    // held at the table's last column.
    const Matrix2D& rates = LUMO_COLUMN(dc, cLenderType, row).GetValue(row) == kHomeBuilderLender
                                ? a.aCprHomeBuildersSce
                                : a.aCprBanksSce;
    const char* name = &rates == &a.aCprHomeBuildersSce ? "aCprHomeBuildersSce" : "aCprBanksSce";
    const int k = TruncatedIndex(LUMO_COLUMN(dc, cSeasoningClass, row).GetValue(row));
    DataFieldDecimal* const years[] = {dc.cCprY1, dc.cCprY2, dc.cCprY3, dc.cCprY4};
    for (int year = 0; year < 4; ++year) {
        const int column = year == 0 ? k : std::min(k + year, kLastCprColumn);
        BoundColumn(years[year], "cCprY", row).SetNumber(row, TableEntry(rates, s, column, name, row));
    }
}
