// Market value decline by property class and region, and a loan's recovery:
// the stressed property value, foreclosure cost and time, carry costs on the
// loan and on the prior charges, net proceeds, loss and recovery rates.

#include <algorithm>
#include <cmath>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "models/ger/algo_ger.h"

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
    const int region = LUMO_COLUMN(dc, cRegionMVD, row).GetInt(row);
    LUMO_COLUMN(dc, cBaseMVD, row)
        .SetNumber(row, flat ? TableEntry(a.aMVDTableFlat, region, Scenario(), "aMVDTableFlat", row)
                             : TableEntry(a.aMVDTableHouse, region, Scenario(), "aMVDTableHouse", row));
}

namespace {

// The carry rate of one claim: the scenario's rate, or the loan's own rate
// where the scenario gives 0, capped by the scenario's cap.
double CarryRate(const std::vector<double>& variable, const char* variableName, const std::vector<double>& cap,
                 const char* capName, double loanRate, int s, int row) {
    double rate = TableEntry(variable, s, variableName, row);
    if (rate == 0) rate = loanRate;
    const double ceiling = TableEntry(cap, s, capName, row);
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

    const double fixedCost = TableEntry(a.aForeclosureCostFixed, s, "aForeclosureCostFixed", row);
    const double cost =
        a.aForeclosureCostBool
            ? std::max(fixedCost, TableEntry(a.aForeclosureCostVariable, s, "aForeclosureCostVariable", row) * value)
            : fixedCost;
    LUMO_COLUMN(dc, cLoanForeclosureCost, row).SetNumber(row, cost);

    const int propertyClass = TruncatedIndex(
        TableEntry(a.aPropTypeForclosetoMap, LUMO_COLUMN(dc, propPropertyType, row).GetInt(row), "aPropTypeForclosetoMap", row));
    const SpectrumClass& timingBands = BoundSpectrum(a.lstForeclosureTiming, "lstForeclosureTiming", row);
    const int timingBand = TruncatedIndex(timingBands.GetBandID(LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row)));
    const double time = propertyClass == kHouseTiming
                            ? TableEntry(a.aForeclosureTimingHF, timingBand, s, "aForeclosureTimingHF", row)
                            : TableEntry(a.aForeclosureTimingMFH, timingBand, s, "aForeclosureTimingMFH", row);
    LUMO_COLUMN(dc, cForecloseTime, row).SetNumber(row, time);

    // Carry costs: the claim times the rate first, then times the time. A
    // switched-off carry cost is 0 and leaves its column alone.
    const double loanRate = LUMO_COLUMN(dc, loanIREffective, row).GetNumber(row);
    double carryLoan = 0.0;
    if (a.aCarryIRSecureBool) {
        carryLoan = balance * CarryRate(a.aCarryIRSecureVariable, "aCarryIRSecureVariable", a.aCarryIRSecureCap,
                                        "aCarryIRSecureCap", loanRate, s, row) *
                    time;
        LUMO_COLUMN(dc, cCarrySecurePart, row).SetNumber(row, carryLoan);
    }
    double carryInternal = 0.0;
    if (a.aCarryIRPriorChargeBool) {
        carryInternal = internalPrior *
                        CarryRate(a.aCarryIRPriorChargeVariable, "aCarryIRPriorChargeVariable",
                                  a.aCarryIRPriorChargeCap, "aCarryIRPriorChargeCap", loanRate, s, row) *
                        time;
        LUMO_COLUMN(dc, cCarryInternal, row).SetNumber(row, carryInternal);
    }
    double carryExternal = 0.0;
    if (a.aCarryIRPriorLienBool) {
        carryExternal = externalPrior *
                        CarryRate(a.aCarryIRPriorLienVariable, "aCarryIRPriorLienVariable", a.aCarryIRPriorLienCap,
                                  "aCarryIRPriorLienCap", loanRate, s, row) *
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
