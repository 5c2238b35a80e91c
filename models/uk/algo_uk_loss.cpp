// Market value decline, recovery and loss severity of the UK model.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <stdexcept>

#include "core/annuity.h"
#include "core/checked_read.h"
#include "core/dates.h"
#include "core/growth_powers.h"
#include "core/parallel_groups.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "engine/pool_map_entry.h"
#include "models/uk/algo_uk.h"

#define UK_COLUMN(member) LUMO_COLUMN(UK(), member, row)

// What the steps of this file read by a loan's value (engine/loan_reads.h).
// The QSA haircut: the item of lstPropertyIndexQSA of the name the property
// type leads to; a type that leads to no name reads slot 0.
namespace uk_loss_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUK::List;
const SlotRead kMVDTable{kOwn, "aMVDTable", {ByCode("cRegionIndex"), ByScenario()}};
const SlotRead kIlliquidPropertyValues{kOwn, "aIlliquidPropertyValues", {ByCode("cRegionIndex")}};
const SlotRead kIlliquidHaircut{kOwn, "aIlliquidHaircut", {ByBand("cIndexedPropValue")}};
const SlotRead kMonthsCarry{kOwn, "aMonthsCarry", {ByScenario()}};
const SlotRead kMonthsCarryBTL{kOwn, "aMonthsCarryBTL", {ByScenario()}};
const SlotRead kLossSeverityFloor{kOwn, "aLossSeverityFloor", {ByScenario()}};
const SlotRead kForeclosureCostFixed{kOwn, "aForeclosureCostFixed", {ByScenario()}};
const SlotRead kForeclosureCostVariable{kOwn, "aForeclosureCostVariable", {ByScenario()}};
const WordRead kMortgageType{kOwn, "loanMortgageType", "REPAY|Repayment|"};
// The name of the property type missing from the list reads the first
// item's haircut; the list's lack is named at the list before the first loan.
const ItemRead kQSAName{kOwn, "lstPropertyIndexQSA", "propPropertyType", Miss::kUnsaid};
const SlotRead kQSALumoHaircut{kOwn, "aQSALumoHaircut", {ByCode("propPropertyType", "lstPropertyIndexQSA")}};
const SlotRead kQSABTLHaircut{kOwn, "aQSABTLHaircut", {ByCode("propPropertyType", "lstPropertyIndexQSA")}};
// A property type code of no name reads the haircut of entry 0.
const ItemRead kQSAType{kOwn, "lstPropertyIndexQSA", "propPropertyType", Miss::kFallBack,
                        "its QSA haircut (cQSAHit) is entry 0 of the table, that of no property type"};
}  // namespace uk_loss_reads

namespace {

// a / divisor and b / divisor, each exactly as its own division gives it:
// one packed division where the compiler has them, as the recovery loop
// divides two figures of every year by one balance.
inline void Quotients(double a, double b, double divisor, double& aOver, double& bOver) {
#if defined(__GNUC__)
    using Pair = double __attribute__((vector_size(16)));
    const Pair quotients = Pair{a, b} / Pair{divisor, divisor};
    aOver = quotients[0];
    bOver = quotients[1];
#else
    aOver = a / divisor;
    bOver = b / divisor;
#endif
}

// max(b, 0) to 5 decimals, halves up.
double FiveDecimals(double balance) {
    const double b = std::max(balance, 0.0);
    return std::trunc(b * 100000 + 0.50000000001) / 100000;
}

constexpr const char* kPropertyTypeNames[] = {"House", "Flat", "Maisonette", "Other", "Bungalow"};

// The place of a property type name in kPropertyTypeNames.
std::size_t PropertyTypeSlot(const char* name) {
    for (std::size_t i = 0; i < std::size(kPropertyTypeNames); ++i)
        if (std::strcmp(kPropertyTypeNames[i], name) == 0) return i;
    return 0;
}

// The name of the property type in the index list of its type code; empty
// for a code without one.
const char* PropertyTypeName(int code, bool secondTemplate) {
    if (secondTemplate) {
        if (code == 1 || code == 4 || code == 5) return "House";
        if (code == 3) return "Bungalow";
        if (code == 2) return "Flat";
        if (code >= 6 && code <= 12) return "Other";
        return "";
    }
    if (code >= 1 && code <= 3) return "House";
    if (code == 4) return "Flat";
    if (code == 5) return "Maisonette";
    if (code == 6 || code == 7) return "Other";
    return "";
}

}  // namespace

void AlgoUK::CalcBaseMVD(int row) {
    const AssumptionsUK& a = *ukAssumptions_;
    UK_COLUMN(cBaseMVD).SetNumber(
        row, 1 - uk_loss_reads::kMVDTable(a.aMVDTable, loan_read::Code(UK_COLUMN(cRegionIndex), row),
                                          loan_read::Scenario(a.aScenario), row));
}

void AlgoUK::CalcMVDHits(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    const SpectrumClass& illiquid = uk_loss_reads::kIlliquidPropertyValues(
        a.aIlliquidPropertyValues, loan_read::Code(UK_COLUMN(cRegionIndex), row), row);
    const DataFieldBase& indexed = UK_COLUMN(cIndexedPropValue);
    t.cIlliquidPropHit->SetNumber(
        row, uk_loss_reads::kIlliquidHaircut(
                 a.aIlliquidHaircut, loan_read::Band(illiquid.GetBandID(indexed.GetNumber(row)), &indexed), row));
    const DataFieldBase& propertyType = UK_COLUMN(propPropertyType);
    const char* name = PropertyTypeName(propertyType.GetInt(row), a.aBOEFlag);
    int q = 0;
    if (*name == '\0' && !propertyType.IsNull(row)) uk_loss_reads::kQSAType.Missing(propertyType, row);
    if (*name != '\0') {
        // A name missing from the list takes its first item's code.
        const LookupList& list = qsaList_ ? *qsaList_ : a.GetLookupList("lstPropertyIndexQSA");
        int item = &list == qsaList_ ? qsaItems_[PropertyTypeSlot(name)] : -1;
        if (item < 0) item = uk_loss_reads::kQSAName.IndexOf(list, name, propertyType, row, 0);
        q = CheckedAt(list.ValueCodes(), static_cast<std::size_t>(item));
    }
    const bool btl = t.cLoanFlagBTL->GetBool(row);
    const loan_read::SlotRead& haircut = btl ? uk_loss_reads::kQSABTLHaircut : uk_loss_reads::kQSALumoHaircut;
    t.cQSAHit->SetNumber(row,
                         haircut(btl ? a.aQSABTLHaircut : a.aQSALumoHaircut, loan_read::Code(q, propertyType), row));
}

void AlgoUK::CalcMVDHitTotal(int row) {
    UK_COLUMN(cMVDHitTotal).SetNumber(row, UK().cQSAHit->GetNumber(row) + UK().cIlliquidPropHit->GetNumber(row));
}

void AlgoUK::CalcMVDAdj(int row) {
    UK_COLUMN(cMVDAdj).SetNumber(row, 1 - UK_COLUMN(cBaseMVD).GetNumber(row) * (1 - UK_COLUMN(cMVDHitTotal).GetNumber(row)));
}

void AlgoUK::CalcPropValuePostMVDAdj(int row) {
    const double indexed = UK_COLUMN(cIndexedPropValue).GetNumber(row);
    const double decline = UK_COLUMN(cMVDAdj).GetNumber(row);
    UK_COLUMN(cIndexedPropValuePostMVDAdj).SetNumber(row, indexed * (1 - decline) * UK().cCLTVLoanProportion->GetNumber(row));
    UK_COLUMN(cIndexedPropValueMVDAdj).SetNumber(row, decline * indexed);
}

void AlgoUK::PrepareScenario(bool isFirstScenario) {
    // The UK tables and pool figures have rows for the scenarios 0 to 7 only:
    // any other ends the run naming it, before a step reads a table by it.
    AlgoStateUK::ScenarioRow(ukAssumptions_->aScenario);
    AlgoCountryBase::PrepareScenario(isFirstScenario);
    // The first scenario files every loan's balances in its own row of the
    // run state; the rows are there before the threads write them.
    if (isFirstScenario && uk_) {
        ukState_->ReserveLoanRows(uk_->RowCount());
        rowRegions_.assign(static_cast<std::size_t>(uk_->RowCount()), -1);
    }
    // A name of the index list keeps its item once it is there (look-ups
    // only add missing names), so only found items are kept.
    const AssumptionsUK& a = *ukAssumptions_;
    qsaList_ = a.FindLookupList("lstPropertyIndexQSA");
    for (std::size_t i = 0; i < std::size(kPropertyTypeNames); ++i)
        // not a loan's value: the model's own names, found once; a loan's missing one is read by CalcMVDHits
        qsaItems_[i] = qsaList_ ? qsaList_->GetIndex(kPropertyTypeNames[i], -1) : -1;
    const double recession = a.aRecessionLength + a.aPeriodToBottom;
    if (!yearFactors_.Fits(a.aHPI, recession, a.aFixedCostInflation))
        yearFactors_ = MakeYearFactors(a.aHPI, recession, a.aFixedCostInflation);
    runDates_ = MakeRunDates(a);
}

void AlgoUK::CalcLoanRecovery(int row, bool isFirstScenario) {
    const AssumptionsUK& a = *ukAssumptions_;
    const double recession = a.aRecessionLength + a.aPeriodToBottom;
    // The factors of the scenario run, or of the assumptions as they are now
    // when the step runs without one.
    RecoveryYearFactors own;
    const bool fits = yearFactors_.Fits(a.aHPI, recession, a.aFixedCostInflation);
    if (!fits) own = MakeYearFactors(a.aHPI, recession, a.aFixedCostInflation);
    RecoveryYears years;
    ComputeLoanRecovery(row, isFirstScenario, fits ? yearFactors_ : own, years);
    FileLoanRecovery(row, isFirstScenario, years);
}

void AlgoUK::ComputeLoanRecovery(int row, bool isFirstScenario, const RecoveryYearFactors& factors,
                                 RecoveryYears& years) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    const AlgoStateUK& s = *ukState_;
    const int scenarioRow = AlgoStateUK::ScenarioRow(a.aScenario);
    const bool btl = t.cLoanFlagBTL->GetBool(row);
    const loan_read::Index scenario = loan_read::Scenario(scenarioRow);
    const double carryMonths = btl ? uk_loss_reads::kMonthsCarryBTL(a.aMonthsCarryBTL, scenario, row)
                                   : uk_loss_reads::kMonthsCarry(a.aMonthsCarry, scenario, row);
    UK_COLUMN(cCarryTimeHorizon).SetNumber(row, carryMonths);
    const double libor = t.cLIBOR->GetNumber(row);
    const double margin = t.cLoanIRMargin->GetNumber(row);
    const double coupon = UK_COLUMN(loanCurrCoupon).GetNumber(row);
    UK_COLUMN(cCarryCostRate).SetNumber(row, std::max(libor + margin, coupon));
    const double prior = UK_COLUMN(loanPriorChargeAmt).GetNumber(row);
    const double priorCarry = prior * t.cPriorChargeIR->GetNumber(row) / 12 * carryMonths;
    t.cLoanCarryCostPriorCharge->SetNumber(row, priorCarry);
    const double balance = UK_COLUMN(loanBalCurr).GetNumber(row);
    const double drawn = t.cLoanMaxDrawableAmt->GetNumber(row);
    const double carried =
        a.aDrawnToMaxDrawAmt && UK_COLUMN(loanMaxDrawableAmt).GetNumber(row) != 0 ? drawn : balance;
    UK_COLUMN(cLoanCarryCost)
        .SetNumber(row, carried * std::max(UK_COLUMN(cEffectiveLoanIR).GetNumber(row), coupon) / 12 * carryMonths + priorCarry);
    const double carryCost = t.cLoanCarryCost->GetNumber(row);
    const double floor = uk_loss_reads::kLossSeverityFloor(a.aLossSeverityFloor, scenario, row);
    t.cLoanRRCap->SetNumber(row, (carryCost - priorCarry) / drawn + 1 - floor);
    const double oltv = std::min((UK_COLUMN(cTotalBalOrigLoan).GetNumber(row) + prior) / t.cPropValueLatestOLTV->GetNumber(row),
                                 a.aMaxOLTV);
    UK_COLUMN(cOLTV).SetNumber(row, oltv);
    const double oltvBand = BoundSpectrum(a.lstOLTVClass, "lstOLTVClass", row).GetBandID(oltv);
    UK_COLUMN(cOLTVBand).SetNumber(row, oltvBand);
    t.cOLTVClass->SetNumber(row, oltvBand);

    const double stressed = UK_COLUMN(cIndexedPropValuePostMVDAdj).GetNumber(row);
    const double recession = a.aRecessionLength + a.aPeriodToBottom;
    const double fixedCost = uk_loss_reads::kForeclosureCostFixed(a.aForeclosureCostFixed, scenario, row);
    const double variableCost = uk_loss_reads::kForeclosureCostVariable(a.aForeclosureCostVariable, scenario, row);
    const double share = t.cCLTVLoanProportion->GetNumber(row);
    const double rrCap = t.cLoanRRCap->GetNumber(row);

    // Balances, first scenario only: repayment loans amortise over their
    // remaining term plus the overhang; interest-only loans keep their balance
    // until maturity plus the overhang.
    const bool repayment = uk_loss_reads::kMortgageType.Is(UK_COLUMN(loanMortgageType).GetText(row), RepaymentText());
    const double remaining = std::floor(UK_COLUMN(cRTM).GetNumber(row));
    const double rate = (margin + libor) / 12;
    const int periods = static_cast<int>(a.aMaturityOverhang * 12 + remaining);
    int maturityYear = 0;
    if (isFirstScenario && !repayment) {
        maturityYear = a.aBOEFlag ? YearOfDayNumber(UK_COLUMN(loanMaturityDate).GetInt(row))
                                  : YearOfDayNumber(static_cast<int>(UK_COLUMN(loanDateOrig).GetNumber(row) +
                                                                     UK_COLUMN(loanTermOrig).GetNumber(row) * 365.25 / 12));
    }
    RunDates ownDates;
    const int runYear = Dates(ownDates).runYear;
    // Both balances amortise at one rate over one term, so they share the
    // powers of the schedule, as far as the 30-year loop reads them.
    const PrincipalSchedule schedule(0, periods, rate, 0.0);
    const bool amortises = isFirstScenario && repayment && remaining > 0;
    const double* growthOf =
        amortises ? GrowthPowers(schedule, rate, 12 * (DataContainerUK::kVectorYears - 1)) : nullptr;
    const double drawnPayment = amortises ? schedule.Payment(drawn) : 0.0;
    const double currentPayment = amortises ? schedule.Payment(balance) : 0.0;
    // Without a drawable amount of its own the loan's two balances are one
    // (bit for bit), and so is every figure of their schedules.
    const bool oneBalance = std::bit_cast<std::uint64_t>(drawn) == std::bit_cast<std::uint64_t>(balance);
    // The balances the first scenario filed, read by the later ones.
    const double* filedDrawn = isFirstScenario ? nullptr : AlgoStateUK::BalancesOf(s.LoanBalanceByYear_, row);
    const double* filedCurrent = isFirstScenario ? nullptr : AlgoStateUK::BalancesOf(s.LoanBalanceByYearWA_, row);
    // Principal repaid so far, summed one year at a time.
    double paidDrawn = 0.0;
    double paidCurrent = 0.0;
    // What every year reads alike, worked out once as each year would.
    const double shareOfFixedCost = share * fixedCost;
    const double priorYearCarry = prior * (libor + a.aFirstChargeStablisedMargin) / 12 * carryMonths;
    const double carryShare = std::max(margin + libor, coupon) / 12 * carryMonths;
    // The vector columns are the UK table's own decimal columns: their
    // setter is called as that class defines it, without a virtual call.
    for (int year = 1; year < DataContainerUK::kVectorYears; ++year) {
        const int month = 12 * year;
        const auto y = static_cast<std::size_t>(year);
        const double value = recession > month ? stressed : stressed * factors.growth[y];
        t.cPropertyRRVectorSce[year]->DataFieldDecimal::SetNumber(row, value);
        if (isFirstScenario) {
            double b1 = 0.0;
            double b2 = 0.0;
            if (repayment) {
                if (remaining > 0) {
                    double yearDrawn = 0.0;
                    double yearCurrent = 0.0;
                    if (oneBalance) {
                        for (int period = month - 11; period <= month; ++period)
                            yearCurrent += schedule.Principal(balance, currentPayment, growthOf[period], period);
                        yearDrawn = yearCurrent;
                    } else {
                        for (int period = month - 11; period <= month; ++period) {
                            const double growth = growthOf[period];
                            yearDrawn += schedule.Principal(drawn, drawnPayment, growth, period);
                            yearCurrent += schedule.Principal(balance, currentPayment, growth, period);
                        }
                    }
                    paidDrawn += yearDrawn;
                    paidCurrent += yearCurrent;
                    b1 = drawn + paidDrawn;
                    b2 = balance + paidCurrent;
                }
            } else if (runYear + year <= maturityYear + a.aMaturityOverhang) {
                b1 = drawn;
                b2 = balance;
            }
            b1 = FiveDecimals(b1);
            b2 = FiveDecimals(b2);
            t.cLoanCurrBalRRVectorSce[year]->DataFieldDecimal::SetNumber(row, b1);
            t.cLoanCurrBalRRVectorSceWA[year]->DataFieldDecimal::SetNumber(row, b2);
            years.drawn[y] = b1;
            years.current[y] = b2;
        }
        const double foreclosure = shareOfFixedCost * factors.costInflation[y] + variableCost * value;
        const double proceeds = value - foreclosure - prior - priorYearCarry;
        // The first scenario files the balances before it reads them back;
        // later ones read what the first filed.
        if (!isFirstScenario) {
            years.drawn[y] = filedDrawn ? filedDrawn[y] : 0.0;
            years.current[y] = filedCurrent ? filedCurrent[y] : 0.0;
        }
        const double loanBalance = years.drawn[y];
        double rate = 0.0;
        double carriedRate = 0.0;
        Quotients(proceeds, loanBalance + loanBalance * carryShare, loanBalance, rate, carriedRate);
        double rr = rate;
        if (std::isnan(rr)) rr = 0.0;
        rr = std::max(rr, 0.0);
        rr = std::min(rr, carriedRate);
        if (std::isnan(rr)) rr = 0.0;
        rr = std::max(rr, 0.0);
        if (std::isinf(rr)) rr = 0.0;
        rr = std::min(rr, rrCap);
        t.cLoanRRVectorSce[year]->DataFieldDecimal::SetNumber(row, rr);
        years.rate[y] = rr;
    }
    UK_COLUMN(cLoanForeclosureCost).SetNumber(row, stressed * variableCost + share * fixedCost);
    UK_COLUMN(cAdjPropValueforRR).SetNumber(row, std::max(stressed - prior - priorCarry, 0.0));
}

void AlgoUK::FileLoanRecovery(int row, bool isFirstScenario, const RecoveryYears& years) {
    AlgoStateUK& s = *ukState_;
    const auto scenario = static_cast<std::size_t>(AlgoStateUK::ScenarioRow(ukAssumptions_->aScenario));
    const double fof = UK_COLUMN(cFoFAdjperLoan).GetNumber(row);
    if (isFirstScenario) s.SetLoanBalances(row, years.drawn, years.current);
    constexpr std::size_t kYears = DataContainerUK::kVectorYears - 1;  // years 1 to 30
    std::array<double, kYears> defaulted;
    std::array<double, kYears> recovered;
    for (std::size_t y = 1; y <= kYears; ++y) {
        const double weighted = fof * years.current[y];
        defaulted[y - 1] = weighted;
        recovered[y - 1] = weighted * years.rate[y];
    }
    // Many additions per loan: partial sums per block of groups, added in
    // block order, whatever the number of threads.
    BlockPoolSum::Add(std::span<double>(s.YearDefaultBalance_[scenario]).subspan(1, kYears), defaulted);
    BlockPoolSum::Add(std::span<double>(s.YearRecoveredBalance_[scenario]).subspan(1, kYears), recovered);
}

AlgoUK::RecoveryYearFactors AlgoUK::MakeYearFactors(double hpi, double recession, double inflation) {
    RecoveryYearFactors f;
    for (int year = 1; year < DataContainerUK::kVectorYears; ++year) {
        const auto y = static_cast<std::size_t>(year);
        f.growth[y] = std::pow(1 + hpi, std::max(0.0, year - recession / 12));
        f.costInflation[y] = std::pow(1 + inflation, year);
    }
    f.hpi = hpi;
    f.recession = recession;
    f.inflation = inflation;
    f.filled = true;
    return f;
}

void AlgoUK::CalcLoanRRAndLS(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    const int scenario = AlgoStateUK::ScenarioRow(a.aScenario);
    const double stressed = UK_COLUMN(cIndexedPropValuePostMVDAdj).GetNumber(row);
    const double foreclosure = UK_COLUMN(cLoanForeclosureCost).GetNumber(row);
    const double priorCarry = t.cLoanCarryCostPriorCharge->GetNumber(row);
    const double prior = UK_COLUMN(loanPriorChargeAmt).GetNumber(row);
    const double carry = UK_COLUMN(cLoanCarryCost).GetNumber(row);
    const double drawn = t.cLoanMaxDrawableAmt->GetNumber(row);
    const double balance = UK_COLUMN(loanBalCurr).GetNumber(row);
    const double available = std::max(stressed - foreclosure - priorCarry - prior, 0.0);
    const double severity =
        std::max(uk_loss_reads::kLossSeverityFloor(a.aLossSeverityFloor, loan_read::Scenario(scenario), row),
                 (carry + drawn - priorCarry - available) / drawn);
    t.cLoanLossSeverity->SetNumber(row, severity);
    UK_COLUMN(cLoanRR).SetNumber(
        row, balance == 0 || drawn == 0 ? 0.0 : std::max(1 - severity + (carry - priorCarry) / drawn, 0.0));
    const double afterPrior = std::max(stressed - prior - priorCarry, 0.0);
    const double loss = std::max(drawn + carry + foreclosure - priorCarry - afterPrior, 0.0);
    const double expected = UK_COLUMN(cFoFAdjperLoan).GetNumber(row) * loss;
    UK_COLUMN(cLoanLoss).SetNumber(row, expected > 0 ? expected : 0.0);
    if (UK_COLUMN(loanMortgageType).GetInt(row) == 2) return;  // repayment: no interest-only maturity
    const int year = YearOfDayNumber(t.cMaturityDate->GetDate(row));
    const double weighted = balance * t.cFoFAdjperLoan->GetNumber(row);
    // The maps gain their years from any thread (engine/pool_map_entry.h);
    // the sums themselves are added in loan order when the phase ends (they
    // reach the deal results digit for digit).
    AlgoStateUK& s = *ukState_;
    double* byYear = scenario == 1 ? &PoolMapEntry(s.IOBalanceByMaturityYear_, year) : nullptr;
    double* weightedByYear = &PoolMapEntry(s.IOFoFBalanceByMaturityYear_[static_cast<std::size_t>(scenario)], year);
    if (byYear) OrderedPoolSum::Add(*byYear, balance);
    OrderedPoolSum::Add(*weightedByYear, weighted);
}
