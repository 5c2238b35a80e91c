// Market value decline by property class and region, and a loan's recovery:
// the stressed property value, foreclosure cost and time, carry costs on the
// loan and on the prior charges, net proceeds, loss and recovery rates.

#include <algorithm>
#include <cmath>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/ger/algo_ger.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ger_recovery_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsGER::List;
// By the decline region aMapZipToPPI gives the property's post code.
const SlotRead kMVDTableFlat{kOwn, "aMVDTableFlat", {ByCode("cRegionMVD"), ByScenario()}};
const SlotRead kMVDTableHouse{kOwn, "aMVDTableHouse", {ByCode("cRegionMVD"), ByScenario()}};
const SlotRead kCarryIRSecureVariable{kOwn, "aCarryIRSecureVariable", {ByScenario()}};
const SlotRead kCarryIRSecureCap{kOwn, "aCarryIRSecureCap", {ByScenario()}};
const SlotRead kCarryIRPriorChargeVariable{kOwn, "aCarryIRPriorChargeVariable", {ByScenario()}};
const SlotRead kCarryIRPriorChargeCap{kOwn, "aCarryIRPriorChargeCap", {ByScenario()}};
const SlotRead kCarryIRPriorLienVariable{kOwn, "aCarryIRPriorLienVariable", {ByScenario()}};
const SlotRead kCarryIRPriorLienCap{kOwn, "aCarryIRPriorLienCap", {ByScenario()}};
const SlotRead kForeclosureCostFixed{kOwn, "aForeclosureCostFixed", {ByScenario()}};
const SlotRead kForeclosureCostVariable{kOwn, "aForeclosureCostVariable", {ByScenario()}};
const SlotRead kPropTypeForclosetoMap{kOwn, "aPropTypeForclosetoMap", {ByCode("propPropertyType")}};
const SlotRead kForeclosureTimingHF{kOwn, "aForeclosureTimingHF", {ByBand("loanDateOrig"), ByScenario()}};
const SlotRead kForeclosureTimingMFH{kOwn, "aForeclosureTimingMFH", {ByBand("loanDateOrig"), ByScenario()}};
}  // namespace ger_recovery_reads

namespace {

// The property class of a flat; any other class is a house.
constexpr double kFlat = 1.0;
// The foreclosure class that takes the one- and two-family house timings.
constexpr int kHouseTiming = 1;

}  // namespace

void AlgoGER::CalcBaseMVD(int row) {
    DataContainerGER& dc = Ger();
    const AssumptionsGER& a = German();
    const bool flat = LUMO_COLUMN(dc, cPropertyIndex, row).GetValue(row) == kFlat;
    const loan_read::Index region = loan_read::Code(LUMO_COLUMN(dc, cRegionMVD, row), row);
    const loan_read::Index scenario = loan_read::Scenario(Scenario());
    LUMO_COLUMN(dc, cBaseMVD, row)
        .SetNumber(row, flat ? ger_recovery_reads::kMVDTableFlat(a.aMVDTableFlat, region, scenario, row)
                             : ger_recovery_reads::kMVDTableHouse(a.aMVDTableHouse, region, scenario, row));
}

namespace {

// The carry rate of one claim: the scenario's rate, or the loan's own rate
// where the scenario gives 0, capped by the scenario's cap.
double CarryRate(const std::vector<double>& variable, const loan_read::SlotRead& variableRead,
                 const std::vector<double>& cap, const loan_read::SlotRead& capRead, double loanRate, int s, int row) {
    double rate = variableRead(variable, loan_read::Scenario(s), row);
    if (rate == 0) rate = loanRate;
    const double ceiling = capRead(cap, loan_read::Scenario(s), row);
    return rate > ceiling ? ceiling : rate;
}

}  // namespace

void AlgoGER::CalcLoanRecovery(int row, bool /*isFirstScenario*/) {
    DataContainerGER& dc = Ger();
    const AssumptionsGER& a = German();
    const int s = Scenario();
    const double balance = LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row);
    const double internalPrior = LUMO_COLUMN(dc, loanInternalPriorCharge, row).GetNumber(row);
    const double externalPrior = LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row);

    const double value = LUMO_COLUMN(dc, cPropMarketVal, row).GetValue(row) *
                         LUMO_COLUMN(dc, cIndexation, row).GetValue(row);
    LUMO_COLUMN(dc, cIndexedPropValue, row).SetNumber(row, value);
    const double discounted = (1 - LUMO_COLUMN(dc, cBaseMVD, row).GetValue(row)) * value;
    LUMO_COLUMN(dc, cDisPropValue, row).SetNumber(row, discounted);
    LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdj, row).SetNumber(row, discounted);

    const double fixedCost =
        ger_recovery_reads::kForeclosureCostFixed(a.aForeclosureCostFixed, loan_read::Scenario(s), row);
    const double cost = a.aForeclosureCostBool
                            ? std::max(fixedCost, ger_recovery_reads::kForeclosureCostVariable(
                                                      a.aForeclosureCostVariable, loan_read::Scenario(s), row) *
                                                      value)
                            : fixedCost;
    LUMO_COLUMN(dc, cLoanForeclosureCost, row).SetNumber(row, cost);

    const int propertyClass = TruncatedIndex(ger_recovery_reads::kPropTypeForclosetoMap(
        a.aPropTypeForclosetoMap, loan_read::Code(LUMO_COLUMN(dc, propPropertyType, row), row), row));
    const SpectrumClass& timingBands = BoundSpectrum(a.lstForeclosureTiming, "lstForeclosureTiming", row);
    const DataFieldBase& origination = LUMO_COLUMN(dc, loanDateOrig, row);
    const loan_read::Index timingBand =
        loan_read::Band(timingBands.GetBandID(origination.GetNumber(row)), &origination);
    const double time =
        propertyClass == kHouseTiming
            ? ger_recovery_reads::kForeclosureTimingHF(a.aForeclosureTimingHF, timingBand, loan_read::Scenario(s), row)
            : ger_recovery_reads::kForeclosureTimingMFH(a.aForeclosureTimingMFH, timingBand, loan_read::Scenario(s),
                                                        row);
    LUMO_COLUMN(dc, cForecloseTime, row).SetNumber(row, time);

    // Carry costs: the claim times the rate first, then times the time. A
    // switched-off carry cost is 0 and leaves its column alone.
    const double loanRate = LUMO_COLUMN(dc, loanIREffective, row).GetNumber(row);
    double carryLoan = 0.0;
    if (a.aCarryIRSecureBool) {
        carryLoan = balance *
                    CarryRate(a.aCarryIRSecureVariable, ger_recovery_reads::kCarryIRSecureVariable, a.aCarryIRSecureCap,
                              ger_recovery_reads::kCarryIRSecureCap, loanRate, s, row) *
                    time;
        LUMO_COLUMN(dc, cCarrySecurePart, row).SetNumber(row, carryLoan);
    }
    double carryInternal = 0.0;
    if (a.aCarryIRPriorChargeBool) {
        carryInternal =
            internalPrior *
            CarryRate(a.aCarryIRPriorChargeVariable, ger_recovery_reads::kCarryIRPriorChargeVariable,
                      a.aCarryIRPriorChargeCap, ger_recovery_reads::kCarryIRPriorChargeCap, loanRate, s, row) *
            time;
        LUMO_COLUMN(dc, cCarryInternal, row).SetNumber(row, carryInternal);
    }
    double carryExternal = 0.0;
    if (a.aCarryIRPriorLienBool) {
        carryExternal = externalPrior *
                        CarryRate(a.aCarryIRPriorLienVariable, ger_recovery_reads::kCarryIRPriorLienVariable,
                                  a.aCarryIRPriorLienCap, ger_recovery_reads::kCarryIRPriorLienCap, loanRate, s, row) *
                        time;
        LUMO_COLUMN(dc, cCarryExternal, row).SetNumber(row, carryExternal);
    }

    // The prior charges are paid before the loan.
    const double proceeds = discounted - cost - carryInternal - carryExternal;
    const double net = std::max(proceeds - internalPrior - externalPrior, 0.0);

    DataFieldDecimal& loss = LUMO_COLUMN(dc, cBorrowerLoss, row);
    loss.SetNumber(row, std::max(balance + carryLoan - net, 0.0));
    LUMO_COLUMN(dc, cLoanLoss, row).SetNumber(row, loss.GetValue(row) / balance);
    // The loss without the carry on the loan, never below that carry's share
    // of the balance.
    LUMO_COLUMN(dc, cBorrowerLossExclCarryCosts, row).SetNumber(row, std::max(balance - net, carryLoan) / balance);
    // No lower bound: net proceeds below the carry on the loan give a
    // negative rate.
    LUMO_COLUMN(dc, cLoanRR, row).SetNumber(row, std::min((net - carryLoan) / balance, 1.0));
    LUMO_COLUMN(dc, cLoanRRExclCarryCost, row)
        .SetNumber(row, std::min(net / balance, (balance + carryLoan) / balance));
}
