/*
 * Splits the level payment of an annuity into interest and principal for a given period. The free
 * functions derive everything from their arguments on each call: InterestPayment rebuilds the
 * balance before the period, and PrincipalPayment takes the interest off the payment.
 * PrincipalSchedule keeps the shared power instead; its Payment and Growth results are then passed
 * to Principal.
 */
#include "core/annuity.h"

#include <cmath>

namespace {

// The level payment of the annuity; the type does not enter it.
double Payment(double presentValue, double futureValue, int periods, double rate) {
    // At rate 0 the formula below would be 0/0. This result is positive, unlike the negative
    // payment at other rates, so PrincipalPayment sets the sign itself.
    if (rate == 0.0) return presentValue / periods;
    const double g = std::pow(1.0 + rate, periods);
    return -rate * (g * presentValue + futureValue) / (g - 1.0);
}

}  // namespace

double InterestPayment(int type, double presentValue, double futureValue, int period, int periods, double rate) {
    const double payment = Payment(presentValue, futureValue, periods, rate);
    double balance;
    if (rate != 0.0) {
        const double h = std::pow(1.0 + rate, period - 1);
        // For 100 over 2 periods at 0.1 the payment is about -57.62. Period 2 has h = 1.1 and a
        // balance of about -52.38, hence interest of about -5.24.
        balance = -((h - 1.0) * payment / rate + h * presentValue);
    } else {
        balance = presentValue - (period - 1) * payment;
    }
    const double interest = balance * rate;
    return type == 1 ? interest / (1.0 + rate) : interest;
}

double PrincipalPayment(int type, double presentValue, double futureValue, int period, int periods, double rate) {
    const double interest = InterestPayment(type, presentValue, futureValue, period, periods, rate);
    if (rate == 0.0) return -(presentValue / periods) + interest;
    return Payment(presentValue, futureValue, periods, rate) - interest;
}

double CumulativePrincipal(int periods, int type, double rate, double presentValue, double futureValue,
                           int firstPeriod, int lastPeriod) {
    double sum = 0.0;
    for (int k = firstPeriod; k <= lastPeriod; ++k)
        sum += PrincipalPayment(type, presentValue, futureValue, k, periods, rate);
    return sum;
}

// The same operations in the same order as Payment, InterestPayment and
// PrincipalPayment above, so that every figure is identical.
PrincipalSchedule::PrincipalSchedule(int type, int periods, double rate, double futureValue)
    : type_(type), periods_(periods), rate_(rate), futureValue_(futureValue) {
    // At rate 0 the power stays 0 and is not read, as Payment then takes its other branch.
    if (rate != 0.0) power_ = std::pow(1.0 + rate, periods);
}

double PrincipalSchedule::Payment(double presentValue) const {
    if (rate_ == 0.0) return presentValue / periods_;
    return -rate_ * (power_ * presentValue + futureValue_) / (power_ - 1.0);
}

double PrincipalSchedule::Growth(int period) const {
    return rate_ != 0.0 ? std::pow(1.0 + rate_, period - 1) : 0.0;
}
