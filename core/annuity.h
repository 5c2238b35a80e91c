#pragma once
// Annuity arithmetic in the spreadsheet sign convention (PPMT, IPMT,
// CUMPRINC): a positive present value gives negative payments. Type 1 means
// payments at the start of a period, any other value at its end; periods are
// counted from 1.

double InterestPayment(int type, double presentValue, double futureValue, int period, int periods, double rate);
double PrincipalPayment(int type, double presentValue, double futureValue, int period, int periods, double rate);
// Sum of PrincipalPayment over firstPeriod..lastPeriod; 0 when last < first.
double CumulativePrincipal(int periods, int type, double rate, double presentValue, double futureValue,
                           int firstPeriod, int lastPeriod);

// The principal parts of several annuities that share the type, the number
// of periods, the rate and the future value, period by period: each figure
// equals PrincipalPayment's for the same arguments, bit for bit, but the
// powers of the rate are computed once for all present values.
class PrincipalSchedule {
public:
    PrincipalSchedule(int type, int periods, double rate, double futureValue);
    // The level payment of the annuity of that present value.
    double Payment(double presentValue) const;
    // (1 + rate) to the power period - 1, shared by every present value.
    double Growth(int period) const;
    // PrincipalPayment of the period whose Growth is given, for the present
    // value whose Payment is given (inline: the 30-year loops call it for
    // every month).
    double Principal(double presentValue, double payment, double growth, int period) const {
        double balance;
        if (rate_ != 0.0)
            balance = -((growth - 1.0) * payment / rate_ + growth * presentValue);
        else
            balance = presentValue - (period - 1) * payment;
        double interest = balance * rate_;
        if (type_ == 1) interest = interest / (1.0 + rate_);
        if (rate_ == 0.0) return -(presentValue / periods_) + interest;
        return payment - interest;
    }

private:
    int type_;
    int periods_;
    double rate_;
    double futureValue_;
    double power_ = 0.0;  // (1 + rate) to the power periods
};
