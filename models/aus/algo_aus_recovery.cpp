// Market value decline, recovery, loss severity and mortgage insurance, in
// the parallel loop over property groups: the pool sums go through the
// ordered sums, so they add up in group order.

#include <algorithm>
#include <stdexcept>

#include "core/parallel_groups.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/aus/algo_aus.h"
#include "models/aus/aus_cells.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h):
// the MVD area, criteria region and illiquidity area are what the
// translation lists give the bands of the loan's postcode.
namespace aus_recovery_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsAUS::List;
constexpr SlotRead::Options kSubscript{.wording = Wording::kSubscript};
const SlotRead kMVDTable{kOwn, "aMVDTable", {ByCode("propPostCodeInt"), ByScenarioSlot()}, kSubscript};
const SlotRead kMVDGenericAdj{kOwn, "aMVDGenericAdj", {ByCode("propPostCodeInt")}, kSubscript};
const SlotRead kMaxMVD{kOwn, "aMaxMVD", {ByScenarioSlot()}, kSubscript};
const SlotRead kPropTypeMVDHit{kOwn, "aPropTypeMVDHit", {ByCode("propPropertyType")}, kSubscript};
const SlotRead kPropertyMedianPrices{kOwn, "aPropertyMedianPrices", {ByCode("propPostCodeInt")}, kSubscript};
const SlotRead kJumboAdj{kOwn, "aJumboAdj", {ByBand("cPropRatio")}, kSubscript};
const SlotRead kForeclosureCostTable{kOwn, "aForeclosureCostTable", {ByScenarioSlot()}};
const SlotRead kMonthsCarry{kOwn, "aMonthsCarry", {ByScenarioSlot()}};
const SlotRead kMonthsCarryRR{kOwn, "aMonthsCarryRR", {ByScenarioSlot()}};
const SlotRead kMinimumLS{kOwn, "aMinimumLS", {ByScenarioSlot()}};
const SlotRead kMortInsurerRating{kOwn, "aMortInsurerRating", {ByCode("loanMIProvider")}};
// The rating row: the insurer's rating, or one of its notches.
const SlotRead kLmiTable{kOwn, "aLmiTable", {ByCode("loanMIProvider"), ByScenarioSlot()}};
// The notches' ratings, a column per insurer.
const SlotRead kNotches{kOwn, "lstLoanMIProvider", {ByFixed(), ByCode("loanMIProvider")}};

// The scenario being run, by its slot.
Index Slot(int slot) { return {slot, From::kScenarioSlot, false, nullptr}; }
}  // namespace aus_recovery_reads

namespace {

// The B scenario, whose stressed value every scenario's recovery uses.
constexpr int kBScenario = 6;

}  // namespace

void AlgoAUS::CalcBaseMVD(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    namespace r = aus_recovery_reads;
    const loan_read::Index s = r::Slot(Scenario());
    const DataFieldBase& postcode = LUMO_COLUMN(t, propPostCodeInt, row);
    DataFieldDecimal& base = LUMO_COLUMN(t, cBaseMVD, row);
    base.SetNumber(row, r::kMVDTable(a.aMVDTable, loan_read::Code(LUMO_COLUMN(t, cMVDAreaClass, row).GetInt(row), postcode),
                                     s, row));
    // The criteria region is aMVDRegionToCriteriaRegion's of the MVD area.
    LUMO_COLUMN(t, cBaseMVDAdj, row)
        .SetNumber(row, base.GetValue(row) *
                            r::kMVDGenericAdj(a.aMVDGenericAdj,
                                              loan_read::Derived(LUMO_COLUMN(t, cCriteriaRegionIndex, row).GetInt(row),
                                                                 postcode),
                                              row));
    LUMO_COLUMN(t, cMaxBaseMVD, row).SetNumber(row, r::kMaxMVD(a.aMaxMVD, s, row));
}

void AlgoAUS::CalcMVDHits(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    LUMO_COLUMN(t, cMVDPropTypeHit, row)
        .SetNumber(row, aus_recovery_reads::kPropTypeMVDHit(
                            a.aPropTypeMVDHit, loan_read::Code(LUMO_COLUMN(t, propPropertyType, row), row), row));
    if (LUMO_COLUMN(t, cHighRiskZoneClass, row).GetInt(row) != 0)
        LUMO_COLUMN(t, cMVDHighRiskPostcodeHit, row).SetNumber(row, a.aHighRiskPostcodeMVDHit);
}

void AlgoAUS::CalcMVDHitTotal(int row) {
    DataContainerAUS& t = AUS();
    LUMO_COLUMN(t, cMVDHitTotal, row)
        .SetNumber(row, LUMO_COLUMN(t, cMVDHighRiskPostcodeHit, row).GetValue(row) *
                            LUMO_COLUMN(t, cMVDPropTypeHit, row).GetValue(row));
}

void AlgoAUS::CalcMVDAdj(int row) {
    DataContainerAUS& t = AUS();
    DataFieldDecimal& mvd = LUMO_COLUMN(t, cMVDAdj, row);
    mvd.SetNumber(row, std::min(LUMO_COLUMN(t, cMaxBaseMVD, row).GetValue(row),
                                LUMO_COLUMN(t, cMVDHitTotal, row).GetValue(row) *
                                    LUMO_COLUMN(t, cBaseMVDAdj, row).GetValue(row)) *
                           MVDFactor(row));
    // The MVD numerator, weighted by the frequency and the larger balance.
    OrderedPoolSum::Add(State().wamvd_[Slot()], LUMO_COLUMN(t, cFoFAdjperLoan, row).GetValue(row) *
                                                     mvd.GetValue(row) *
                                                     LUMO_COLUMN(t, cTotalBalCurrLoan, row).GetValue(row));
}

void AlgoAUS::CalcPropValuePostMVDAdj(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    const double median = aus_recovery_reads::kPropertyMedianPrices(
        a.aPropertyMedianPrices,
        loan_read::Code(LUMO_COLUMN(t, cIlliqAreaClass, row).GetInt(row), LUMO_COLUMN(t, propPostCodeInt, row)), row);
    DataFieldDecimal& ratio = LUMO_COLUMN(t, cPropRatio, row);
    ratio.SetNumber(row, (LUMO_COLUMN(t, propValueLatest, row).GetNumber(row) *
                              LUMO_COLUMN(t, cIndexation, row).GetValue(row) -
                          median) /
                             median);
    DataFieldDecimal& jumboClass = LUMO_COLUMN(t, cJumboAdjClass, row);
    jumboClass.SetNumber(row, BoundSpectrum(a.lstIlliquidityPropertyAdjClass, "lstIlliquidityPropertyAdjClass", row)
                                  .GetBandIDInt(ratio.GetValue(row)));
    DataFieldDecimal& jumbo = LUMO_COLUMN(t, cWAJumboAdj, row);
    jumbo.SetNumber(row, aus_recovery_reads::kJumboAdj(a.aJumboAdj, loan_read::Band(jumboClass.GetValue(row), &ratio), row));
    LUMO_COLUMN(t, cPropValueLatestPostMVDAdj, row)
        .SetNumber(row, LUMO_COLUMN(t, cIndexedPropValue, row).GetValue(row) *
                            (1 - LUMO_COLUMN(t, cMVDAdj, row).GetValue(row)) * jumbo.GetValue(row));
}

void AlgoAUS::CalcLoanRecovery(int row, bool /*isFirstScenario*/) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    namespace r = aus_recovery_reads;
    const loan_read::Index s = r::Slot(Scenario());
    // The stressed value of the B scenario whatever the scenario, without
    // the generic area adjustment of the base decline.
    const double bDecline = r::kMVDTable(
        a.aMVDTable, loan_read::Code(LUMO_COLUMN(t, cMVDAreaClass, row).GetInt(row), LUMO_COLUMN(t, propPostCodeInt, row)),
        r::Slot(kBScenario), row);
    const double bMaximum = r::kMaxMVD(a.aMaxMVD, r::Slot(kBScenario), row);
    LUMO_COLUMN(t, cBScenarioBaseMVD, row).SetNumber(row, bDecline);
    LUMO_COLUMN(t, cBScenarioMaxBaseMVD, row).SetNumber(row, bMaximum);
    DataFieldDecimal& stressed = LUMO_COLUMN(t, cBScenPropValLatPostMVDAdj, row);
    stressed.SetNumber(row, LUMO_COLUMN(t, cWAJumboAdj, row).GetValue(row) *
                                LUMO_COLUMN(t, cIndexedPropValue, row).GetValue(row) *
                                (1 - std::min(bMaximum, LUMO_COLUMN(t, cMVDHitTotal, row).GetValue(row) * bDecline) *
                                         MVDFactor(row)));
    LUMO_COLUMN(t, cForeclosureCost, row)
        .SetNumber(row, r::kForeclosureCostTable(a.aForeclosureCostTable, s, row) * stressed.GetValue(row));

    const double balance = LUMO_COLUMN(t, cTotalBalCurrLoan, row).GetValue(row);
    DataFieldDecimal& horizon = LUMO_COLUMN(t, cCarryTimeHorizon, row);
    horizon.SetNumber(row, r::kMonthsCarry(a.aMonthsCarry, s, row) / 12);
    LUMO_COLUMN(t, cLoanCarryCost, row).SetNumber(row, balance * a.aCarryCostRateLS * horizon.GetValue(row));
    DataFieldDecimal& horizonRR = LUMO_COLUMN(t, cCarryTimeHorizonRR, row);
    horizonRR.SetNumber(row, r::kMonthsCarryRR(a.aMonthsCarryRR, s, row) / 12);
    LUMO_COLUMN(t, cLoanCarryCostRR, row).SetNumber(row, balance * a.aCarryCostRateRR * horizonRR.GetValue(row));
}

void AlgoAUS::CalcPerBorrowerTotals(const LoanGroup& group) {
    // The first loan met of a borrower is the first loan of its property
    // group, whatever the number of threads: the property groups are keyed
    // by the "borrowerID" text as the cell prints it, so the loans of one
    // borrower are exactly one group, whose loss steps run in group order on
    // one thread right after this step; which thread or block takes the
    // group changes nothing. A borrower's first loan is one of the chunk's
    // own rows. The group writes only its rows.
    if (group.empty()) return;
    const int first = group.front();
    for (int row : group) firstRowOfBorrower_[static_cast<std::size_t>(row)] = first;
}

void AlgoAUS::CalcLoanRRAndLS(int row) {
    DataContainerAUS& t = AUS();
    AssumptionsAUS& a = Set();
    AlgoStateAUS& state = State();
    const std::size_t s = Slot();
    const double b = LUMO_COLUMN(t, cTotalBalCurrLoan, row).GetValue(row);
    const double v = LUMO_COLUMN(t, cPropValueLatestPostMVDAdj, row).GetValue(row);
    const double f = LUMO_COLUMN(t, cForeclosureCost, row).GetValue(row);
    namespace r = aus_recovery_reads;
    const double m = r::kMinimumLS(a.aMinimumLS, r::Slot(static_cast<int>(s)), row);

    LUMO_COLUMN(t, cLoanRR, row)
        .SetNumber(row, std::min(v - f, LUMO_COLUMN(t, cLoanCarryCostRR, row).GetValue(row) + b * (1 - m)) / b);
    LUMO_COLUMN(t, cLoanRRWithoutCC, row).SetNumber(row, std::min(v - f, b * (1 - m)) / b);
    DataFieldDecimal& ls = LUMO_COLUMN(t, cLoanLS, row);
    ls.SetNumber(row, std::max(m, (b + LUMO_COLUMN(t, cLoanCarryCost, row).GetValue(row) + f - v) / b));
    DataFieldDecimal& lsWithoutCarry = LUMO_COLUMN(t, cLoanLSWithoutCC, row);
    lsWithoutCarry.SetNumber(row, std::max(m, (f + b - v) / b));

    // The loss of a borrower's loans goes to the borrower's first loan met
    // in the chunk, found by the borrower's property-group step.
    int firstRow = firstRowOfBorrower_[static_cast<std::size_t>(row)];
    if (firstRow < 0) firstRow = row;
    DataFieldDecimal& borrowerLoss = LUMO_COLUMN(t, cTotalLoanLossBorr, row);
    DataFieldDecimal& borrowerLossECC = LUMO_COLUMN(t, cTotalLoanLossBorr_ECC, row);
    borrowerLoss.SetNumber(firstRow, borrowerLoss.GetValue(firstRow) + b * ls.GetValue(row));
    borrowerLossECC.SetNumber(firstRow, borrowerLossECC.GetValue(firstRow) + lsWithoutCarry.GetValue(row) * b);

    const double fof = LUMO_COLUMN(t, cFoFAdjperLoan, row).GetValue(row);
    DataFieldDecimal& lossPercent = LUMO_COLUMN(t, cLoanGrossLossPercent, row);
    lossPercent.SetNumber(row, ls.GetValue(row) * fof);
    DataFieldDecimal& loss = LUMO_COLUMN(t, cLoanGrossLoss, row);
    loss.SetNumber(row, b * lossPercent.GetValue(row));
    LUMO_COLUMN(t, cLoanLSNum, row).SetNumber(row, b * ls.GetValue(row));
    OrderedPoolSum::Add(state.grossLoss_[s], loss.GetValue(row));
    DataFieldDecimal& lossWithoutCarry = LUMO_COLUMN(t, cLoanGrossLossWithoutCC, row);
    lossWithoutCarry.SetNumber(row, b * fof * lsWithoutCarry.GetValue(row));
    OrderedPoolSum::Add(state.grossLossExclCC_[s], lossWithoutCarry.GetValue(row));

    // Mortgage insurance: the loan's insurer rating and the recovery at it
    // and at the insurer's six notches.
    const DataFieldBase& providerColumn = LUMO_COLUMN(t, loanMIProvider, row);
    const int provider = providerColumn.GetInt(row);
    const int rating =
        provider != 0 ? r::kMortInsurerRating(a.aMortInsurerRating, loan_read::Code(providerColumn, row), row) : 0;
    LUMO_COLUMN(t, cMortgageInsurerRating, row).SetNumber(row, rating);
    const double quality = LUMO_COLUMN(t, cIssuerLmiQa, row).GetValue(row);
    const auto lmi = [&a, &s, &providerColumn, row](int ratingRow) {
        return r::kLmiTable(a.lmiTableWorking_, loan_read::Derived(ratingRow, providerColumn),
                            r::Slot(static_cast<int>(s)), row);
    };
    DataFieldDecimal& recovery = LUMO_COLUMN(t, cLoanLmiRecovery, row);
    recovery.SetNumber(row, quality * lmi(std::min(rating, kWorstRating)));
    for (std::size_t n = 0; n < AssumptionsAUS::kNotches; ++n) {
        const int notchRating =
            r::kNotches(a.notchTable_, loan_read::Fixed(static_cast<int>(n)), loan_read::Code(providerColumn, row), row);
        const double q = quality * lmi(notchRating);
        OrderedPoolSum::Add(state.lmiRecovery_[n][s], loss.GetValue(row) * q);
        OrderedPoolSum::Add(state.lmiRecoveryExclCC_[n][s], lossWithoutCarry.GetValue(row) * q);
    }

    DataFieldDecimal& lsExclCarry = LUMO_COLUMN(t, cLoanLSExclCarryCost, row);
    lsExclCarry.SetNumber(row, (1 - recovery.GetValue(row)) * std::max(m, (f + b - v) / b));
    LUMO_COLUMN(t, cLoanRRPostLMI, row).SetNumber(row, 1 - lsExclCarry.GetValue(row));
}
