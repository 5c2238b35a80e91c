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
