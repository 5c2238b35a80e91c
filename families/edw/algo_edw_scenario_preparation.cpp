// Scenario-run preparation of the EDW family: each scenario run derives
// again, from the tape and the assumptions, the loan's terms, balances,
// arrears, income, valuation and area; its applicable rate; the property
// aggregates with the guarantee weighting; the borrower aggregates with the
// yearly and monthly balance profiles; the house-price indexation; the
// loan-to-value at origination, the debt-to-income ratio and the
// interest-only CLTV.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "core/dates.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "families/common/pool_sums.h"
#include "families/common/family_borrower_steps.h"
#include "families/edw/algo_country_base_edw.h"
#include "families/edw/guarantee_types.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace edw_scenario_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsEDW::List;
// A haircut of 0 is none: slot 0 moves no figure.
const SlotRead kValuationAdj{kOwn, "aValuationAdj", {ByCode("iCurr_val_type|iOrig_val_type")}, {.zeroIsNeutral = true}};
// The first index is the scenario, the second a fixed position from 1 to 3, which
// CalcPropertyFields_BP picks from the kind of guarantee. The conversion factors below use the
// same layout, but their position is chosen separately.
const SlotRead kPaymentRatio{kOwn, "aPaymentRatio", {ByScenario(), ByFixed()}};
const SlotRead kMortgageConversionFactor{kOwn, "aMortgageConversionFactor", {ByScenario(), ByFixed()}};
const WordRead kGuaranteeProvider{kOwn, "iGuarantee_provider", "Credit Logement|"};
// Rows are index quarters counted from 1, columns are areas. CalcPropValueIndexed_BP reads the
// same area column twice, once for the valuation quarter and once for the latest quarter.
const SlotRead kIndexTable{kOwn, "aIndexTable", {ByBand(), ByCode("iGeo_region|iProp_postcode", "lstQuarnGeoArea")}};
const SlotRead kSubsidisedIndexTable{
    kOwn, "aSubsidisedIndexTable", {ByBand(), ByCode("iGeo_region|iProp_postcode", "lstQuarnGeoArea")}};
// The group's property type is its latest valued loan's.
const Through kPropertyType{kOwn, "pPropertyType_BP", "iProp_type"};
}  // namespace edw_scenario_reads

namespace {

using family_steps::AccumulatesCapital;
using family_steps::IsCommercial;
using family_steps::kDaysPerMonth;
using family_steps::kDefaultedStatus;

using edw::IsGuaranteed;
using edw::kGuaranteeFund;
using edw::kGuaranteeNHG;

// A rate type outside these three codes counts as floating, because PrepareLoanData stores the
// negation of this test in pFloatingLoanFlag.
bool IsFixedRate(int rateType) { return rateType == 3 || rateType == 4 || rateType == 5; }

// The quarter number of a day relative to the start of the index: the start
// date's own quarter is 1.
int IndexQuarter(int dayNumber, int startYear, int startMonth) {
    // The integer division turns the start month into its quarter, 0 to 3. With a start in January
    // 2016, May 2018 gives 4 x 2 + 2 - 0 = 10; with a start in May 2016 it gives 9. Days before
    // the start give 0 or less, so the caller has to limit the result before using it as a table
    // row.
    return 4 * (YearOfDayNumber(dayNumber) - startYear) + QuarterOfDayNumber(dayNumber) - (startMonth - 1) / 3;
}

}  // namespace

// The macro takes the names t and row from the place of use, so a function that uses it needs both
// in scope. Inside the local Borrower struct, t is the member reference.
#define IN(member) LUMO_COLUMN(t, member, row)

// Runs once per row, ahead of the property and borrower steps, which read the columns filled here,
// such as pAssumedOrigBal, pRTMYears and pFloatingLoanFlag.
void AlgoCountryBaseEDW::PrepareLoanData(int row) {
    DataContainerEDW& t = Table();
    // Keep this call first: the lines below read pSeasoningMnth, pRTM and pOTM without writing
    // them, and the returned cut-off day is needed for the months since the last arrears.
    const int cutOff = family_steps::SetLoanTerms(t, *edwAssumptions_, row);
    const double term = IN(iLoan_maturity_date).GetNumber(row) - IN(iLoan_origination_date).GetNumber(row);
    t.pOTMYears->SetNumber(row, RoundDecimals(0, term / 365.25));
    t.pSeasoningYrs->SetNumber(row, RoundDecimals(0, t.pSeasoningMnth->GetValue(row) / 12.0));
    // The remaining term is held in years and rounded up, unlike the two figures above, which go
    // to the nearest year. Half a year left, 0.498, becomes 1 and not 0.
    t.pRTMYears->SetNumber(row, RoundUpDecimals(0, t.pRTM->GetValue(row)));
    // Taking the larger figure means a maximum balance below the original one cannot lower the
    // assumed original balance.
    t.pAssumedOrigBal->SetNumber(row, std::max(IN(iMax_Bal).GetNumber(row), IN(iOrig_bal).GetNumber(row)));
    family_steps::SetPaymentsInArrears(t, row);
    t.pMnthIncome->SetNumber(row, (IN(iPrimary_inc).GetNumber(row) + IN(iSecondary_inc).GetNumber(row)) / 12.0);
    family_steps::SetPropertyValue(t, row);
    // The flag is raised here but not cleared: a row with another status keeps what the column
    // already holds.
    if (IN(iAccount_status).GetInt(row) == kDefaultedStatus) t.pDefaultFlag->SetBool(row, true);
    SetRegionNumber(row, true);
    family_steps::MarkRecoveriesCompleted(t, row, IN(iSale_price_lower_limit));
    t.pFloatingLoanFlag->SetBool(row, !IsFixedRate(IN(iInt_rate_type).GetInt(row)));
    const int paymentType = IN(iPmt_type).GetInt(row);
    const double otm = t.pOTM->GetValue(row);
    // Payment types 6 to 9 are capped at 360 months for the debt ratio. A term of 420 months
    // becomes 360 for type 7 but stays 420 for type 1; pOTM itself is not changed.
    t.pOTMForDTI->SetNumber(row, paymentType >= 6 && paymentType <= 9 ? std::min(otm, 360.0) : otm);
    t.rMonthsSinceLastArrears->SetNumber(
        row, RoundDecimals(0, (cutOff - IN(iLast_arrears_date).GetNumber(row)) / kDaysPerMonth));
}

void AlgoCountryBaseEDW::CalcApplLoanInterestRate(int row) { SetApplicableRate(row); }

// Works in three passes. The first sums the group and finds its latest valuation, the second
// writes the group's figures to each row and builds the weighted sums, and the third writes what
// needs those sums complete. The rows must have gone through PrepareLoanData before.
void AlgoCountryBaseEDW::CalcPropertyFields_BP(const LoanGroup& group, bool /*isFirstScenario*/) {
    // The code below takes group.front(), which has no meaning for an empty group.
    if (group.empty()) return;
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    double origSum = 0, currSum = 0, inscriptionSum = 0, foreclosureSum = 0, mandateSum = 0, assumedOrigSum = 0,
           priorSum = 0, pariPassuSum = 0, guaranteedSum = 0;
    int inscriptionsMissing = 0;
    bool allNHG = true;
    bool completed = false;
    int latest = group.front();
    for (int row : group) {
        if (row == group.front()) t.cMinIDUniqueFlag_BP->SetBool(row, true);
        const double current = IN(iCurr_bal).GetNumber(row);
        origSum += IN(iOrig_bal).GetNumber(row);
        currSum += current;
        inscriptionSum += IN(iMortgage_inscription).GetNumber(row);
        foreclosureSum += IN(iDefault_or_foreclosure).GetNumber(row);
        mandateSum += IN(iMortgage_mandate).GetNumber(row);
        assumedOrigSum += t.pAssumedOrigBal->GetValue(row);
        priorSum += IN(iPrior_balances).GetNumber(row);
        pariPassuSum += IN(iPari_passu).GetNumber(row);
        const int guarantee = IN(iType_of_gurantee_provider).GetInt(row);
        // This is the denominator of both weighted averages. It tests the loan's own code, so an
        // NHG loan in a mixed group still counts here although the second pass skips it.
        if (IsGuaranteed(guarantee)) guaranteedSum += current;
        if (IN(iMortgage_inscription).IsNull(row)) ++inscriptionsMissing;
        if (guarantee != kGuaranteeNHG) allNHG = false;
        if (t.pRecoveriesProcessCompletedFlag->GetBool(row)) completed = true;
        // The comparison is strict, so of several loans with the same valuation date the first in
        // the group wins.
        if (t.pValuationDate->GetDate(row) > t.pValuationDate->GetDate(latest)) latest = row;
    }

    double adjustedValueSum = 0, paymentRatioSum = 0, conversionSum = 0;
    for (int row : group) {
        t.pOrigBalance_BP->SetNumber(row, origSum);
        t.pRecoveriesProcessCompletedFlag_BP->SetBool(row, completed);
        // True when not one loan of the group has an inscription. A single filled value makes it
        // false for every row.
        t.pMortgageInscriptionIsNull_BP->SetBool(row, inscriptionsMissing == static_cast<int>(group.size()));
        t.pValuationType_BP->SetInt(row, t.pValuationType->GetInt(latest));
        const loan_read::Index valuationType =
            loan_read::Code(t.pValuationType_BP->GetInt(row), family_steps::ValuationTypeCell(t, latest));
        // Each row keeps its own property value but takes the haircut of the group's latest
        // valuation type. A value of 150000 with a type 2 haircut of 0.2 gives 120000, even if the
        // row's own type is 1.
        double adjusted = t.pPropertyValue->GetValue(row) *
                          (1.0 - edw_scenario_reads::kValuationAdj(a.aValuationAdj, valuationType, row));
        // The two surcharges multiply with each other and with the haircut. With a single
        // adjustment of 0.05, 160000 x 0.8 x 1.05 = 134400.
        if (IN(iLoan_other_4).GetNumber(row) != 0) adjusted *= 1.0 + a.aOther4Adj;
        if (IN(iLoan_other_5).GetNumber(row) != 0) adjusted *= 1.0 + a.aOther5Adj;
        t.pAdjOrigPropValue->SetNumber(row, adjusted);
        adjustedValueSum += t.pAdjOrigPropValue->GetValue(row);
        t.pCapitalAccumulationFlag->SetBool(row, AccumulatesCapital(IN(iPmt_type).GetInt(row)));
        t.pNHGFlag_BP->SetBool(row, allNHG);
        t.pValuationDate_BP->SetDate(row, t.pValuationDate->GetDate(latest));
        t.pGeoRegion_BP->SetNumber(row, t.pRegionNumber->GetValue(latest));
        // Just the group's first row receives the area here, so a property shows it once however
        // many loans it secures.
        if (t.cMinIDUniqueFlag_BP->GetBool(row))
            t.pGeoRegionNumberUnique->SetNumber(row, t.pRegionNumber->GetValue(latest));
        t.pPropertyType_BP->SetInt(row, IN(iProp_type).GetInt(latest));
        t.pMortgageInscription_BP->SetNumber(row, inscriptionSum);
        t.pMortgageMandate_BP->SetNumber(row, mandateSum);
        t.pCurrBal_BP->SetNumber(row, currSum);
        t.pDefaultOrForeclosure_BP->SetNumber(row, foreclosureSum);
        t.pAssumedOrigBal_BP->SetNumber(row, assumedOrigSum);
        t.pPriorBalances_BP->SetNumber(row, priorSum);
        t.pPariPassuClaims_BP->SetNumber(row, pariPassuSum);
        const int guarantee = IN(iType_of_gurantee_provider).GetInt(row);
        // An NHG loan beside loans without it counts as guaranteed balance
        // only.
        t.pTypeOfGuaranteeProvider_BP->SetNumber(row, guarantee == kGuaranteeNHG && !allNHG ? 1 : guarantee);
        // Reads the code back after the change above. An NHG loan of a mixed group is now 1, which
        // is not a guaranteed type, so it leaves the loop before adding to either weighted sum.
        const int type = TruncatedIndex(t.pTypeOfGuaranteeProvider_BP->GetValue(row));
        if (!IsGuaranteed(type)) continue;
        const loan_read::Index scenario = loan_read::Scenario(a.aScenario);
        const auto ratioAt = [&](int k) {
            return edw_scenario_reads::kPaymentRatio(a.aPaymentRatio, scenario, loan_read::Fixed(k), row);
        };
        const auto conversionAt = [&](int k) {
            return edw_scenario_reads::kMortgageConversionFactor(a.aMortgageConversionFactor, scenario,
                                                                 loan_read::Fixed(k), row);
        };
        const double balance = IN(iCurr_bal).GetNumber(row);
        // Position 3 holds for a guaranteed type that is neither NHG nor the guarantee fund.
        int ratioPosition = 3, conversionPosition = 3;
        if (type == kGuaranteeNHG) {
            // The NHG terms changed on 1 January 2014.
            ratioPosition = IN(iLoan_origination_date).GetNumber(row) < DayNumberFromYMD(2014, 1, 1) ? 1 : 2;
            conversionPosition = 1;
        } else if (type == kGuaranteeFund) {
            // The name must match exactly: a trailing space already leads to position 2.
            const bool creditLogement =
                edw_scenario_reads::kGuaranteeProvider.Is(InputText(IN(iGuarantee_provider), row), "Credit Logement");
            ratioPosition = creditLogement ? 1 : 2;
            conversionPosition = creditLogement ? 1 : 2;
        }
        paymentRatioSum += balance * ratioAt(ratioPosition);
        conversionSum += balance * conversionAt(conversionPosition);
    }

    // A separate pass, because adjustedValueSum and the weighted sums are complete only after the
    // last row of the loop above.
    for (int row : group) {
        t.pAdjOrigPropValue_BP->SetNumber(row, adjustedValueSum);
        // Without guaranteed balance there is nothing to divide by, and both columns keep what
        // they held. Otherwise 30000 of NHG beside 60000 at a ratio of 0.8 gives 48000 / 90000 =
        // 0.533.
        if (guaranteedSum != 0) {
            t.pWAPaymentRatio_GBP->SetNumber(row, paymentRatioSum / guaranteedSum);
            t.pWAMortgageConversionFactor_GBP->SetNumber(row, conversionSum / guaranteedSum);
        }
    }
}

// Scales the group's adjusted property value by the index movement between the valuation quarter
// and the latest quarter. It reads the _BP columns, so CalcPropertyFields_BP has to run on the
// group first.
void AlgoCountryBaseEDW::CalcPropValueIndexed_BP(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    const loan_read::Index valuationType = loan_read::Code(*t.pValuationType_BP, row);
    // Stores the share left after the haircut, 0.9 for a haircut of 0.1. It is not applied again
    // below, because pAdjOrigPropValue_BP already contains the haircut.
    t.rValuationAdj_BP->SetNumber(row, 1.0 - edw_scenario_reads::kValuationAdj(a.aValuationAdj, valuationType, row));
    const int startYear = a.aIndexStartDate.GetYear();
    const int startMonth = a.aIndexStartDate.GetMonth();
    const double usable = a.UsableIndexQuarters_;
    const auto limited = [usable](int quarter) {
        // The lower limit is applied last, so the result is at least 1 even when no quarter is
        // usable. With 12 usable quarters, 16 becomes 12 and -2 becomes 1.
        return static_cast<int>(std::max(1.0, std::min(static_cast<double>(quarter), usable)));
    };
    const int valuationQuarter = limited(IndexQuarter(t.pValuationDate_BP->GetDate(row), startYear, startMonth));
    const int latestQuarter = limited(IndexQuarter(a.aMVDIndexDate.GetDayNumber(), startYear, startMonth));
    // Either sign is enough: the subsidy code 1 or a received amount above 0. The choice selects
    // the table and its matching read descriptor together, and the two must stay paired.
    const bool subsidised = IN(iSubsidy).GetInt(row) == 1 || IN(iSubsidy_received).GetNumber(row) > 0;
    const Matrix2D& index = subsidised ? a.aSubsidisedIndexTable : a.aIndexTable;
    const loan_read::SlotRead& read =
        subsidised ? edw_scenario_reads::kSubsidisedIndexTable : edw_scenario_reads::kIndexTable;
    const loan_read::Index area = loan_read::Code(TruncatedIndex(t.pGeoRegion_BP->GetValue(row)));
    t.pOrigHPI_BP->SetNumber(row, read(index, loan_read::Band(valuationQuarter), area, row));
    t.pLatestHPI_BP->SetNumber(row, read(index, loan_read::Band(latestQuarter), area, row));
    t.pHPIMovement_BP->SetNumber(row, t.pLatestHPI_BP->GetValue(row) / t.pOrigHPI_BP->GetValue(row) - 1.0);
    t.pQuarnIndexation_BP->SetNumber(row, t.pHPIMovement_BP->GetValue(row) + 1.0);
    const double value = t.pAdjOrigPropValue_BP->GetValue(row);
    // A commercial property keeps its adjusted value, though its index columns are filled all the
    // same.
    t.cPropValueIndexed_BP->SetNumber(
        row, IsCommercial(t.pPropertyType_BP->GetInt(row)) ? value : value * t.pQuarnIndexation_BP->GetValue(row));
}

// The shared borrower step runs the algorithm and calls back into the local Borrower struct for
// the EDW choices. A new struct is made per group, so its sums start at 0 for each borrower.
void AlgoCountryBaseEDW::CalcBorrowerFields_B(const LoanGroup& group, bool isFirstScenario) {
    DataContainerEDW& t = Table();
    // The family's part of the borrower step (family_steps::CalcBorrowerFields).
    struct Borrower {
        // A local struct has no access to the enclosing object's this, so the algorithm is passed
        // in for the two balance profile calls.
        AlgoCountryBaseEDW& algo;
        DataContainerEDW& t;
        int highestStatus = 0;
        double floatingSum = 0, marginWeighted = 0;

        static constexpr bool PrefetchBalances() { return true; }
        // The latest default date and the arrears are never below 0.
        static constexpr bool MaximaFromFirstRow() { return false; }
        static constexpr bool ProfileOnlyFlagZero() { return false; }
        // The monthly debt takes the borrower's figures as their columns
        // hold them (an override file may have set them).
        static constexpr bool FiguresFromColumns() { return true; }

        // The group's last row carries the borrower's record.
        static int OneRecordRow(const LoanGroup& group) { return group.back(); }
        // The EDW family's other claims are the pari passu balances. CalcCLTVIndexedIO hands the
        // same borrower column to its shared step.
        const DataFieldBase& OtherClaims(int row) const { return IN(iPari_passu); }
        DataFieldDecimal& OtherClaims_B() const { return *t.pPariPassuClaims_B; }
        static double AssumedCurrentBalance(double current, double maxBalance) { return std::max(maxBalance, current); }
        // The rental income of every loan and the adjusted value of every
        // row: each EDW loan has its own valuation.
        void AddRow(int row, family_steps::BorrowerSums& s) {
            highestStatus = std::max(highestStatus, IN(iAccount_status).GetInt(row));
            const double current = IN(iCurr_bal).GetNumber(row);
            // Fixed-rate loans stay out of both sums, so the average margin is weighted by
            // floating balance alone. Balances of 100 at 0.01 and 300 at 0.02 give 7 / 400 =
            // 0.0175.
            if (t.pFloatingLoanFlag->GetBool(row)) {
                floatingSum += current;
                marginWeighted += current * t.pApplLoanMargin->GetValue(row);
            }
            s.rentalIncome += IN(iGross_rental_income).GetNumber(row);
            s.adjustedValue += t.pAdjOrigPropValue->GetValue(row);
        }
        void SetYearlyBalances(int row) { algo.SetYearlyBalances(row, t.pRTMYears->GetValue(row)); }
        void AddMonthProfile(int row) { algo.AddScheduledBalances(row); }
        void SetRow(int row, const family_steps::BorrowerSums&) {
            // A borrower default flag of 1 overrides the status. Without it each row gets the
            // highest status found among the borrower's loans.
            t.pAccount_status_B->SetInt(row, t.pDefaultFlag_B->GetInt(row) == 1 ? kDefaultedStatus : highestStatus);
            if (t.pFloatingLoanFlag->GetBool(row)) t.pWAMarginFloatLoan->SetNumber(row, marginWeighted / floatingSum);
        }
        static void FinishRow(int) {}
    };
    Borrower borrower{*this, t};
    family_steps::CalcBorrowerFields(t, *edwAssumptions_, group, isFirstScenario, borrower);
}

// Adds one loan's monthly balances to the pool profile, which accumulates over calls and is not
// reset here. Running it twice for a loan would count that loan twice.
void AlgoCountryBaseEDW::AddScheduledBalances(int row) {
    DataContainerEDW& t = Table();
    const double months = RoundUpDecimals(0, t.pRTM->GetValue(row) * 12.0);
    // Written as a negation so that a term that is not a number leaves here too, along with zero
    // and negative terms.
    if (!(months > 0)) return;
    // The months the loan runs, added to the pool as one profile.
    std::array<double, AlgoState::kMonths> byMonth;
    int added = 0;
    // byMonth starts uninitialised, and just its first added entries are read afterwards. This
    // relies on the callback receiving the months in order from 0 without gaps.
    family_steps::ForEachScheduledBalance(t, row, TruncatedIndex(months), [&](int month, double balance) {
        byMonth[static_cast<std::size_t>(month)] = balance;
        added = month + 1;
    });
    std::vector<double>& pool = State().ScheduledBalanceByMonth_;
    const auto count = static_cast<std::size_t>(added);
    pool_sums::Add(std::span<double>(pool.data(), count), std::span<const double>(byMonth.data(), count));
}

void AlgoCountryBaseEDW::CalcCLTVIndexedIO(int row) {
    DataContainerEDW& t = Table();
    family_steps::SetCLTVIndexedIO(t, row, *t.pPariPassuClaims_B);
}

void AlgoCountryBaseEDW::CalcOLTVAndDTI_B(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    family_steps::SetOriginalLTV(t, row);
    // The class is read from the ratio column that SetOriginalLTV has just filled, so the two
    // steps cannot change places.
    t.cOLTVClass_B->SetNumber(
        row, BoundSpectrum(a.lstOLTVBuckets, "lstOLTVBuckets", row).GetBandIDInt(t.cOLTV_B->GetValue(row)));
    const double income = t.pMnthIncome_B->GetValue(row);
    const double debt = t.pTotMnthDebtInclPriorCharge_B->GetValue(row);
    // Without income both ratios are set to 0 instead of dividing by zero. With an income of 4000,
    // a debt of 1000 and a proportion of 0.25 in pBTLProportion_B, they are 0.25 and 0.1875.
    if (income != 0) {
        t.cDTI_B->SetNumber(row, debt / income);
        t.cDTI_NonBTL_B->SetNumber(row, debt * (1.0 - t.pBTLProportion_B->GetValue(row)) / income);
    } else {
        t.cDTI_B->SetNumber(row, 0.0);
        t.cDTI_NonBTL_B->SetNumber(row, 0.0);
    }
    // Comes last so that the class is set with both ratio columns already written.
    family_steps::SetDTIClass(t, a, row);
}

#undef IN
