// Scenario-run preparation of the UKP family: each scenario run derives
// again, from the tape and the assumptions, the loan's terms, balances,
// arrears, income, valuation and area; its applicable rate; the property
// aggregates; the house-price indexation and sustainable value; the borrower
// aggregates with the yearly and monthly balance profiles; the sustainable
// and original loan-to-value, the debt-to-income ratio and the interest-only
// CLTV.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/dates.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "families/common/family_borrower_steps.h"
#include "families/common/pool_sums.h"
#include "families/ukp/algo_country_base_ukp.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ukp_scenario_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUKP::List;
// A haircut of 0 is none: slot 0 moves no figure.
const SlotRead kValuationAdj{kOwn, "aValuationAdj", {ByCode("iCurr_val_type|iOrig_val_type")}, {.zeroIsNeutral = true}};
const SlotRead kIndexTable{kOwn, "aIndexTable", {ByBand(), ByCode("iGeo_region|iProp_postcode")}};
const SlotRead kSustainableHPD{kOwn, "aSustainableHPD", {ByCode("iGeo_region|iProp_postcode")}};
// The group's property type is its latest valued loan's.
const Through kPropertyType{kOwn, "pPropertyType_BP", "iProp_type"};
// The group's valuation type is the code its latest valued loan read
// aValuationAdj by, which said or refused it there: the loan's second read
// by it names no tape cell again.
const Through kValuationType{kOwn, "pValuationType_BP", "aValuationAdj"};
}  // namespace ukp_scenario_reads

namespace {

using family_steps::AccumulatesCapital;
using family_steps::IsCommercial;
using family_steps::kDaysPerMonth;
using family_steps::kDefaultedStatus;
using family_steps::kInterestOnly;

constexpr int kNoIndex = 13;
constexpr int kAdjustedIndex = 11;
constexpr int kStepIndex = 12;
constexpr int kStepRateType = 5;

bool IsFixedRate(int rateType) { return rateType == 3 || rateType == 4; }

// A Boolean tape flag (1 or 0 as a number).
bool Flag(const DataFieldBase& column, int row) { return column.GetNumber(row) != 0.0; }

// The quarter number of a day in the index table, whose first quarter is
// that of the index start (quarter `startQuarter`, 0 to 3, of `startYear`).
int IndexQuarter(int year, int quarter, int startYear, int startQuarter, int lastQuarter) {
    const int q = (year - startYear) * 4 + quarter - startQuarter;
    return std::max(std::min(q, lastQuarter), 1);
}

}  // namespace

#define IN(member) LUMO_COLUMN(t, member, row)

void AlgoCountryBaseUKP::PrepareLoanData(int row) {
    DataContainerUKP& t = Table();
    AssumptionsUKP& a = *ukpAssumptions_;
    const int cutOff = family_steps::SetLoanTerms(t, a, row);
    if (a.sector_ == "BTL") t.rSector->SetNumber(row, 2);
    t.pOTMYears->SetNumber(row, RoundDecimals(0, t.pOTM->GetValue(row) / 12.0));
    t.pSeasoningYrs->SetNumber(row, RoundDecimals(0, t.pSeasoningMnth->GetValue(row) / 12.0));
    // Not rounded up to whole years.
    const double remaining = t.pRTM->GetValue(row);
    t.pRTMYears->SetNumber(row, remaining > 0 ? remaining : 0.0);
    const int paymentType = IN(iPmt_type).GetInt(row);
    // A fraction of a year here: 30 months add 2.5 (the first pass adds 2).
    const double extension = paymentType == kInterestOnly ? a.aAssumedIOMaturityExtension / 12.0 : 0.0;
    t.pRTMYearsIOExtn->SetNumber(row, t.pRTMYears->GetValue(row) + extension);
    const DataFieldBase& currentIndex = IN(iCurr_int_rate_index);
    const bool current = !currentIndex.IsNull(row) && currentIndex.GetInt(row) != kNoIndex;
    t.cCurr_int_rate_index->SetNumber(row, current ? currentIndex.GetInt(row) : IN(iRevised_int_rate_index).GetInt(row));
    if (IN(iInt_rate_type).GetInt(row) == kStepRateType || t.cCurr_int_rate_index->GetValue(row) == kStepIndex) {
        const double months = (IN(iFinal_step_date).GetNumber(row) - cutOff) / kDaysPerMonth;
        t.pPeriodsToReversion->SetNumber(row, std::max(0.0, RoundDecimals(0, months)));
    }
    const double maturity = IN(iLoan_maturity_date).GetNumber(row);
    t.pPeriodsRemaining->SetNumber(row, std::max(0.0, RoundUpDecimals(0, (maturity - cutOff) / kDaysPerMonth)));
    const double currentBalance = IN(iCurr_bal).GetNumber(row);
    t.pAssumedOrigBal->SetNumber(
        row, std::max({IN(iOrig_bal).GetNumber(row), IN(iMax_Bal).GetNumber(row), currentBalance}));
    family_steps::SetPropertyValue(t, row);
    SetRegionNumber(row);
    const DataFieldBase& rate = IN(iCurr_int_rate);
    if (!rate.IsNull(row)) t.pCurrIntRate->SetNumber(row, rate.GetNumber(row));
    const DataFieldBase& margin = IN(iFinal_margin);
    if (!margin.IsNull(row)) t.pFinalMargin->SetNumber(row, margin.GetNumber(row));
    t.pMnthIncome->SetNumber(row, (IN(iSecondary_inc).GetNumber(row) + IN(iPrimary_inc).GetNumber(row)) / 12.0);
    family_steps::SetPaymentsInArrears(t, row);
    t.rMonthsSinceLastArrears->SetNumber(
        row, RoundDecimals(0, (cutOff - IN(iLast_arrears_date).GetNumber(row)) / kDaysPerMonth));
    family_steps::MarkRecoveriesCompleted(t, row, IN(iSale_price));
    if (IN(iAccount_status).GetInt(row) == kDefaultedStatus) t.pDefaultFlag->SetBool(row, true);
    const double term = t.pOTM->GetValue(row);
    t.pOTMForDTI->SetNumber(row, paymentType >= 6 && paymentType <= 9 ? std::min(term, 360.0) : term);
}

void AlgoCountryBaseUKP::CalcApplLoanInterestRate(int row) { SetApplicableRate(row, false); }

void AlgoCountryBaseUKP::CalcPropertyFields_BP(const LoanGroup& group, bool /*isFirstScenario*/) {
    if (group.empty()) return;
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    double original = 0, current = 0, foreclosure = 0, assumedOriginal = 0, prior = 0, subordinated = 0;
    bool completed = false;
    int latest = group.front();
    t.cMinIDUniqueFlag_BP->SetBool(latest, true);
    for (int row : group) {
        original += IN(iOrig_bal).GetNumber(row);
        current += IN(iCurr_bal).GetNumber(row);
        foreclosure += IN(iDefault_or_foreclosure).GetNumber(row);
        assumedOriginal += t.pAssumedOrigBal->GetValue(row);
        prior += IN(iPrior_balances).GetNumber(row);
        subordinated += IN(iSubordinated_claims).GetNumber(row);
        if (t.pRecoveriesProcessCompletedFlag->GetBool(row)) completed = true;
        // A tie keeps the earlier row.
        if (t.pValuationDate->GetDate(row) > t.pValuationDate->GetDate(latest)) latest = row;
    }
    // The property's figures are those of its latest valuation.
    const int valuationDate = t.pValuationDate->GetDate(latest);
    const int valuationType = t.pValuationType->GetInt(latest);
    const int propertyType = LUMO_COLUMN(t, iProp_type, latest).GetInt(latest);
    const double rentalIncome = LUMO_COLUMN(t, iGross_rental_income, latest).GetNumber(latest);
    const double region = t.pRegionNumber->GetValue(latest);
    const double haircut =
        1.0 - ukp_scenario_reads::kValuationAdj(
                  a.aValuationAdj, loan_read::Code(valuationType, family_steps::ValuationTypeCell(t, latest)), latest);
    for (int row : group) {
        t.pValuationDate_BP->SetDate(row, valuationDate);
        t.pValuationType_BP->SetInt(row, valuationType);
        t.pPropertyType_BP->SetInt(row, propertyType);
        t.pGrossRentalIncome_BP->SetNumber(row, rentalIncome);
        t.pGeoRegion_BP->SetNumber(row, region);
        t.pOrigBalance_BP->SetNumber(row, original);
        t.pCurrBal_BP->SetNumber(row, current);
        t.pDefaultOrForeclosure_BP->SetNumber(row, foreclosure);
        t.pAssumedOrigBal_BP->SetNumber(row, assumedOriginal);
        t.pPriorBalances_BP->SetNumber(row, prior);
        t.pSubordinatedClaims_BP->SetNumber(row, subordinated);
        t.pRecoveriesProcessCompletedFlag_BP->SetBool(row, completed);
        const double other4 = Flag(IN(iLoan_other_4), row) ? 1.0 + a.aOther4Adj : 1.0;
        const double other5 = Flag(IN(iLoan_other_5), row) ? 1.0 + a.aOther5Adj : 1.0;
        t.pAdjOrigPropValue->SetNumber(row, t.pPropertyValue->GetValue(row) * haircut * other4 * other5);
        t.pCapitalAccumulationFlag->SetBool(row, AccumulatesCapital(IN(iPmt_type).GetInt(row)));
        if (t.cMinIDUniqueFlag_BP->GetBool(row)) {
            t.pGeoRegionNumberUnique->SetNumber(row, region);
            t.pGrossRentalIncomeUnique_BP->SetNumber(row, rentalIncome);
        }
    }
    const double adjustedValue = t.pAdjOrigPropValue->GetValue(latest);
    for (int row : group) t.pAdjOrigPropValue_BP->SetNumber(row, adjustedValue);
}

void AlgoCountryBaseUKP::CalcPropValueIndexed_BP(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const loan_read::Index valuationType = loan_read::Code(*t.pValuationType_BP, row);
    t.rValuationAdj_BP->SetNumber(row, 1.0 - ukp_scenario_reads::kValuationAdj(a.aValuationAdj, valuationType, row));
    const int startYear = a.aIndexStartDate.GetYear();
    const int startQuarter = (a.aIndexStartDate.GetMonth() - 1) / 3;
    const int valued = t.pValuationDate_BP->GetDate(row);
    const int q1 = IndexQuarter(YearOfDayNumber(valued), QuarterOfDayNumber(valued), startYear, startQuarter,
                                a.LastIndexQuarter_);
    const int q2 = IndexQuarter(a.aMVDIndexDate.GetYear(), (a.aMVDIndexDate.GetMonth() - 1) / 3 + 1, startYear,
                                startQuarter, a.LastIndexQuarter_);
    const loan_read::Index area = loan_read::Code(TruncatedIndex(t.pGeoRegion_BP->GetValue(row)));
    t.pOrigHPI_BP->SetNumber(row, ukp_scenario_reads::kIndexTable(a.aIndexTable, loan_read::Band(q1), area, row));
    t.pLatestHPI_BP->SetNumber(row, ukp_scenario_reads::kIndexTable(a.aIndexTable, loan_read::Band(q2), area, row));
    t.pHPIMovement_BP->SetNumber(row, t.pLatestHPI_BP->GetValue(row) / t.pOrigHPI_BP->GetValue(row) - 1.0);
    t.pQuarnIndexation_BP->SetNumber(row, t.pHPIMovement_BP->GetValue(row) + 1.0);
    const double value = t.pAdjOrigPropValue_BP->GetValue(row);
    t.cPropValueIndexed_BP->SetNumber(
        row, IsCommercial(t.pPropertyType_BP->GetInt(row)) ? value : t.pQuarnIndexation_BP->GetValue(row) * value);
    t.cSusPropValue_BP->SetNumber(row, t.cPropValueIndexed_BP->GetValue(row) *
                                           (1.0 - ukp_scenario_reads::kSustainableHPD(a.aSustainableHPD, area, row)));
}

void AlgoCountryBaseUKP::AddMonthProfile(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    AlgoState& s = State();
    // Interest-only loans run to their extended maturity.
    const int months = TruncatedIndex(RoundUpDecimals(0, 12.0 * t.pRTMYearsIOExtn->GetValue(row)));
    if (months <= 0) return;
    const int rateType = IN(iInt_rate_type).GetInt(row);
    const bool stepRate = rateType == kStepRateType || t.cCurr_int_rate_index->GetValue(row) == kStepIndex;
    const double toReversion = t.pPeriodsToReversion->GetValue(row);
    const double fixedRate = IN(iCurr_int_rate).GetNumber(row);
    double marginUp, marginFlat;
    if (t.cApplIRIndex->GetInt(row) == kAdjustedIndex) {
        marginUp = a.aAssumedSVRMarginIncreasing;
        marginFlat = a.aAssumedSVRMarginStableDecreasing;
    } else {
        marginUp = marginFlat = IN(iFinal_margin).GetNumber(row);
    }
    const auto add = [&s](int m, double amount, bool fixed, double weight1, double weight2) {
        const auto i = static_cast<std::size_t>(m);
        pool_sums::Add(s.ScheduledBalanceByMonth_[i], amount);
        if (fixed) {
            pool_sums::Add(s.FixedBalanceByMonth_[i], amount);
            pool_sums::Add(s.FixedRateWeightByMonth_[i], amount * weight1);
        } else {
            pool_sums::Add(s.FloatingBalanceByMonth_[i], amount);
            pool_sums::Add(s.MarginUpWeightByMonth_[i], amount * weight1);
            pool_sums::Add(s.MarginFlatWeightByMonth_[i], amount * weight2);
        }
    };
    // Besides the scheduled balance, the family splits each month's balance
    // into fixed and floating, with the rate weights the pool's interest
    // figures take.
    family_steps::ForEachScheduledBalance(t, row, months, [&](int m, double amount) {
        // Month 0 carries the balance without rate weights.
        if (m == 0) {
            add(0, amount, IsFixedRate(rateType) || (toReversion > 0 && stepRate), 0.0, 0.0);
            return;
        }
        if (IsFixedRate(rateType) || (toReversion >= m && stepRate))
            add(m, amount, true, fixedRate, fixedRate);
        else
            add(m, amount, false, marginUp, marginFlat);
    });
}

void AlgoCountryBaseUKP::CalcBorrowerFields_B(const LoanGroup& group, bool isFirstScenario) {
    DataContainerUKP& t = Table();
    // The family's part of the borrower step (family_steps::CalcBorrowerFields).
    struct Borrower {
        AlgoCountryBaseUKP& algo;
        DataContainerUKP& t;
        double sustainableValue = 0, assumedCurrent = 0;

        static constexpr bool PrefetchBalances() { return false; }
        // The latest default date and the arrears are the first row's when
        // no later row exceeds them, even below 0.
        static constexpr bool MaximaFromFirstRow() { return true; }
        // An overridden default flag other than 0 or 1 adds no profile.
        static constexpr bool ProfileOnlyFlagZero() { return true; }
        // The monthly debt takes the borrower's sums, whatever an override
        // file holds in their columns.
        static constexpr bool FiguresFromColumns() { return false; }

        // The group's first row carries the borrower's record.
        static int OneRecordRow(const LoanGroup& group) { return group.front(); }
        const DataFieldBase& OtherClaims(int row) const { return IN(iSubordinated_claims); }
        DataFieldDecimal& OtherClaims_B() const { return *t.pSubordinatedClaims_B; }
        static double AssumedCurrentBalance(double current, double maxBalance) { return std::max(current, maxBalance); }
        // The rental income and values of each property once: a UKP
        // property's figures are those of its latest valuation.
        void AddRow(int row, family_steps::BorrowerSums& s) {
            if (t.cMinIDUniqueFlag_BP->GetBool(row)) {
                sustainableValue += t.cSusPropValue_BP->GetValue(row);
                s.adjustedValue += t.pAdjOrigPropValue_BP->GetValue(row);
            }
            s.rentalIncome += t.pGrossRentalIncomeUnique_BP->GetValue(row);
        }
        // Whole years: the term, with the interest-only extension, rounded up.
        void SetYearlyBalances(int row) {
            algo.SetYearlyBalances(row, RoundUpDecimals(0, t.pRTMYearsIOExtn->GetValue(row)));
        }
        void AddMonthProfile(int row) { algo.AddMonthProfile(row); }
        void SetRow(int row, const family_steps::BorrowerSums& s) {
            assumedCurrent += t.pAssumedCurrBal->GetValue(row);
            const double rate = s.balance == 0 ? 0.0 : s.balanceRate / s.balance;
            t.pMnthIntRate_B->SetNumber(row, t.pAssumedOrigBal_B->GetValue(row) * rate / 12.0);
            t.cSusPropValue_B->SetNumber(row, sustainableValue);
        }
        void FinishRow(int row) {
            t.pAssumedCurrBal_B->SetNumber(row, assumedCurrent);
            t.pAssumedCurrBalSLTV_B->SetNumber(row, assumedCurrent + t.pPriorBalances_B->GetValue(row) +
                                                        t.pSubordinatedClaims_B->GetValue(row));
        }
    };
    Borrower borrower{*this, t};
    family_steps::CalcBorrowerFields(t, *ukpAssumptions_, group, isFirstScenario, borrower);
}

void AlgoCountryBaseUKP::CalcCLTVIndexedIO(int row) {
    DataContainerUKP& t = Table();
    family_steps::SetCLTVIndexedIO(t, row, *t.pSubordinatedClaims_B);
}

void AlgoCountryBaseUKP::CalcOLTVAndDTI_B(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    t.cSLTV_B->SetNumber(
        row, RoundDecimals(10, t.pAssumedCurrBalSLTV_B->GetValue(row) / t.cSusPropValue_B->GetValue(row)));
    t.cSLTVClass_B->SetNumber(
        row, BoundSpectrum(a.lstSLTVBuckets, "lstSLTVBuckets", row).GetBandIDInt(t.cSLTV_B->GetValue(row)));
    const double income = t.pMnthIncome_B->GetValue(row);
    t.cDTI_B->SetNumber(row, income == 0 ? 0.0 : t.pTotMnthDebtInclPriorCharge_B->GetValue(row) / income);
    family_steps::SetDTIClass(t, a, row);
    family_steps::SetOriginalLTV(t, row);
}

#undef IN
