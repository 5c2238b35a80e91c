// Steps 18 to 20 of a Brazilian loan: the market value decline, the loss
// given default without mortgage insurance and the four yearly prepayment
// rates.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/bra/algo_bra.h"

// What the loss and prepayment steps read by a loan's value (engine/
// loan_reads.h).
namespace bra_loss_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsBRA::List;
const SlotRead kHPDMatrixRJandDFSce{kOwn, "aHPDMatrixRJandDFSce", {ByScenario()}};
const SlotRead kHPDMatrixSPandOtherSce{kOwn, "aHPDMatrixSPandOtherSce", {ByScenario()}};
// The region is aState2Region's of the state.
const SlotRead kPropertyValueIndexator{
    kOwn, "aPropertyValueIndexator", {ByCode("loanDateOrig", "lstYearPropValueIndexator"), ByCode("PropCountryState")}};
const SlotRead kForeclosureCostsSce{kOwn, "aForeclosureCostsSce", {ByScenario()}};
const SlotRead kCprHomeBuildersSce{kOwn, "aCprHomeBuildersSce", {ByScenario(), ByBand("cRptSeasoning")}};
const SlotRead kCprBanksSce{kOwn, "aCprBanksSce", {ByScenario(), ByBand("cRptSeasoning")}};
}  // namespace bra_loss_reads

void AlgoBRA::CalcLossAndPrepayment(int row) {
    DataContainerBRA& dc = Bra();
    const AssumptionsBRA& a = Brazil();
    const int s = Scenario();

    // 18. The house price decline of the loan's region, after the quick sale
    // discount.
    const int region = LUMO_COLUMN(dc, cRegion, row).GetInt(row);
    const loan_read::Index scenario = loan_read::Scenario(s);
    const double decline =
        region == kRioAndFederalDistrict
            ? bra_loss_reads::kHPDMatrixRJandDFSce(a.aHPDMatrixRJandDFSce, scenario, row)
            : bra_loss_reads::kHPDMatrixSPandOtherSce(a.aHPDMatrixSPandOtherSce, scenario, row);
    LUMO_COLUMN(dc, cMVD, row).SetNumber(row, 1 - (1 - a.aQsa) * (1 - decline));

    if (LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) == 0) return;

    // 19. The recovery over the current loan-to-value; a property value of 0
    // gives the non-finite loss the division leads to.
    // The year's code and the region were read from the loan's cells in the
    // first pass, where a missing item or slot was said.
    const int yearCode = TruncatedIndex(LUMO_COLUMN(dc, cLoanYearOrig, row).GetValue(row));
    const double indexator = bra_loss_reads::kPropertyValueIndexator(
        a.aPropertyValueIndexator, loan_read::Derived(yearCode, LUMO_COLUMN(dc, loanDateOrig, row)),
        loan_read::Derived(region, LUMO_COLUMN(dc, PropCountryState, row)), row);
    const double recovery = indexator * (1 - decline) * (1 - a.aQsa) *
                            (1 - bra_loss_reads::kForeclosureCostsSce(a.aForeclosureCostsSce, scenario, row)) /
                            LUMO_COLUMN(dc, cCLTV, row).GetValue(row);
    LUMO_COLUMN(dc, cLgdNoMi, row).SetNumber(row, 1 - std::min(std::max(recovery, 0.0), 1.0));

    // 20. Prepayment rates of the years 1 to 4 from the seasoning class on,
    // held at the table's last column.
    const bool homeBuilder = LUMO_COLUMN(dc, cLenderType, row).GetValue(row) == kHomeBuilderLender;
    const Matrix2D& rates = homeBuilder ? a.aCprHomeBuildersSce : a.aCprBanksSce;
    const loan_read::SlotRead& read = homeBuilder ? bra_loss_reads::kCprHomeBuildersSce : bra_loss_reads::kCprBanksSce;
    const DataFieldDecimal& seasoning = LUMO_COLUMN(dc, cSeasoningClass, row);
    const int k = TruncatedIndex(seasoning.GetValue(row));
    DataFieldDecimal* const years[] = {dc.cCprY1, dc.cCprY2, dc.cCprY3, dc.cCprY4};
    for (int year = 0; year < 4; ++year) {
        const int column = year == 0 ? k : std::min(k + year, kLastCprColumn);
        BoundColumn(years[year], "cCprY", row)
            .SetNumber(row, read(rates, scenario, loan_read::Band(column, &seasoning), row));
    }
}
