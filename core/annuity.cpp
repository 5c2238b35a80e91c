#include "core/annuity.h"

#include <cmath>

namespace {

// The level payment of the annuity; the type does not enter it.
double Payment(double presentValue, double futureValue, int periods, double rate) {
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
