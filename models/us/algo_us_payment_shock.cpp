// The US payment-shock projection: seasoning and remaining terms of a loan
// and, for an adjustable-rate or interest-only loan, 120 months of rates,
// payments and balances, whose payment shocks, weighted by the survival of
// the loan, give the payment-shock hit and the expected coupon.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/dates.h"
#include "core/rounding.h"
#include "engine/loan_reads.h"
#include "models/us/algo_us.h"
#include "models/us/algo_us_support.h"

// What the projection reads (engine/loan_reads.h): the tables by the month
// of the projection, and the hit by the band of the month's payment shock.
namespace us_payment_shock_reads {
using namespace loan_read;
// Scope shared by the three slot reads below: each names a table that is a member of
// AssumptionsUS::List.
constexpr Scope kOwn = &AssumptionsUS::List;
const SlotRead kARMInfoCPR{kOwn, "aARMInfoCPR", {ByFixed()}};
const SlotRead kARMInfoBRate{kOwn, "aARMInfoBRate", {ByFixed()}};
const SlotRead kARMInfoShock{kOwn, "aARMInfoShock", {ByBand()}};
}  // namespace us_payment_shock_reads

namespace {

// Months 0 to 120. The results take months 0, 10, 20 and so on, so kPaymentColumns may not exceed
// 13 unless this grows.
constexpr int kMonths = 121;
// The monthly factor of the model (not 1/12).
constexpr double kMonthly = 0.08333;
// Shocks are in tenths of a percent: a payment 75% or more above the month 0 payment reads the
// band of 750.
constexpr int kLargestShock = 750;
using us::kAdjustable;

double Round(int decimals, double value) { return RoundDecimals(decimals, value); }

// Tables compared bit for bit: a NaN matches itself, 0 does not match -0.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    // The size test comes first because memcmp reads a.size() doubles from both tables; empty
    // tables match without passing memcmp a data pointer that may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// The level payment that repays `balance` over n months at the monthly rate r.
double Payment(double r, double n, double balance) {
    // At rate 0 the annuity formula would be 0 / 0, so the balance is spread evenly: 1200 over 12
    // months gives 100.
    if (r == 0) return balance / n;
    return balance * r / (1 - std::pow(1 + r, -n));
}

}  // namespace

// Run before the rows are projected: it fills the monthly survival factors and drops kept results
// that other assumptions produced.
void AlgoUS::PrepareProjections(bool isFirstScenario) {
    const AssumptionsUS& a = *assumptions_;
    const std::vector<double>& cpr = a.aARMInfoCPR;
    monthDecay_.clear();
    // A CPR table shorter than 121 entries leaves monthDecay_ empty, and ProjectMonths then reads
    // the rate month by month instead.
    if (cpr.size() >= static_cast<std::size_t>(kMonths)) {
        for (int i = 0; i < kMonths; ++i) {
            // Month 0 takes the rate of month 1 unrounded.
            const double c = i == 0 ? cpr[1] : Round(3, cpr[static_cast<std::size_t>(i)]);
            // Turns an annual prepayment rate into the share that survives one month: 0.06 gives
            // 0.94 ^ 0.08333, about 0.99486.
            monthDecay_.push_back(std::pow(1 - c, kMonthly));
        }
    }

    paymentShocks_.Size(container_ == nullptr ? 0 : container_->RowCount());
    // The first scenario run of a chunk starts on other loans: the entries
    // of the last chunk's loans would only take room.
    if (isFirstScenario) paymentShocks_.Forget();
    // The assumptions ProjectMonths reads but PaymentShockTerms does not carry. Any further
    // assumption used there must be compared and stored here too, or results kept under its old
    // value would be reused.
    ProjectionTables& kept = projectionTables_;
    if (!SameBits(kept.cpr, cpr) || !SameBits(kept.baseRates, a.aARMInfoBRate) ||
        !SameBits(kept.shockHits, a.aARMInfoShock) || kept.qualifyPaymentBool != a.aQualifyPaymentBool ||
        kept.qualifyPaymentType != a.aQualifyPaymentType || kept.productVariant != a.productVariant_ ||
        kept.legacyLoan != a.aLegacyLoan) {
        paymentShocks_.Forget();
        kept = {cpr, a.aARMInfoBRate, a.aARMInfoShock, a.aQualifyPaymentBool, a.aQualifyPaymentType,
                a.productVariant_, a.aLegacyLoan};
    }
}

void AlgoUS::ProjectPaymentShock(int row) {
    DataContainerUS& t = *container_;
    const auto number = [row](const DataFieldBase* column) { return column->GetNumber(row); };

    // 1. Seasoning and terms.
    const int run = t.cRunDate->GetDate(row);
    const int firstPayment = t.cLoanFirstPayDate->GetDate(row);
    // Counts the month of the first payment as 1: first payment in March 2020 and run date in June
    // 2021 give 12 - 3 + 1 + 6 = 16. A run date before the first payment month gives 0 or less.
    const int s = 12 * (YearOfDayNumber(run) - YearOfDayNumber(firstPayment)) - MonthOfDayNumber(firstPayment) + 1 +
                  MonthOfDayNumber(run);
    t.cRptSeasoning->SetNumber(row, s);
    const double termOrig = number(t.loanTermOrig);
    const double termAmort = number(t.loanTermAmortOrig);
    const double io = number(t.loanOrigIntOnlyTerm);
    // At least 1, even past maturity, so the maturity test in ProjectMonths lets months 0 and 1
    // through.
    const double rtm = std::max(termOrig - s, 1.0);
    t.cRemainingTermToMaturity->SetNumber(row, rtm);
    // Only months beyond the interest-only term use up amortization: with 240 amortizing months,
    // 120 interest-only months and seasoning 130, 230 remain; at seasoning 16 all 240 do.
    t.cRemainingAmortizationTerm->SetNumber(row, std::max(termAmort - std::max(s - io, 0.0), 0.0));
    t.cLoanMaturityDate->SetDate(
        row, TruncatedIndex(t.cLoanDateOrig->GetDate(row) + termOrig * AlgoCountryBase::kDaysPerMonth));

    // 2. Loans without a projection.
    const int method = t.loanAmortisationMethod->GetInt(row);
    const double coupon = number(t.loanCurrCoupon);
    // An amortizing loan that is not adjustable has no payment change to project: it reports its
    // own coupon and zero payments and shocks. cARMHit is not written on this path.
    if (io <= 0 && method != kAdjustable) {
        t.cARMCurrCoupon->SetNumber(row, Round(5, coupon));
        for (int k = 0; k < DataContainerUS::kPaymentColumns; ++k) {
            t.monthlyPayment[k]->SetNumber(row, 0.0);
            t.paymentShock[k]->SetNumber(row, 0.0);
        }
        return;
    }

    // 3. The projection, month 0 to 120: the one of an earlier scenario run
    // when the loan's terms are the same.
    const int fixedPeriod = t.loanIniFixedRatePer->GetInt(row);
    // These terms are both the key of the kept result and the loan data of the projection. A loan
    // field that ProjectMonths comes to need must be added here, or a result computed from another
    // value of it could be found.
    const PaymentShockTerms terms = {
        .termOrig = termOrig,
        .termAmort = termAmort,
        .interestOnly = io,
        .remainingTerm = rtm,
        .coupon = coupon,
        .margin = number(t.loanIRMargin),
        .cap = t.cLoanLifetimeMaxIRCap->GetNumber(row),
        .floor = number(t.loanLifetimeMaxIRFloor),
        .firstCapUp = number(t.loanIniIRCapUp),
        .laterCapUp = number(t.loanSubseqIRUp),
        .installment = number(t.loanPayInstallmentCurr),
        .originalRate = number(t.loanIREffectiveOrig),
        .originalBalance = number(t.loanBalOrig),
        .qualificationPayment = number(t.loanQualificationPayment),
        .balance = number(t.loanBalCurr),
        .seasoning = s,
        .method = method,
        .fixedPeriod = fixedPeriod,
        .fixedMonthsLeft = static_cast<int>(std::max(fixedPeriod - s, 0)),
        .resetPeriod = t.loanSubseqIRResetPer->GetInt(row),
        .modifications = t.loanNumberModif->GetInt(row),
    };
    const PaymentShockResult* result = paymentShocks_.Find(row, terms);
    // Declared outside the branch because result may point to it until the columns are written
    // below.
    PaymentShockResult projected;
    if (result == nullptr) {
        projected = ProjectMonths(terms, row);
        paymentShocks_.Keep(row, terms, projected);
        result = &projected;
    }

    // 7. Results.
    t.cARMHit->SetNumber(row, result->hit);
    t.cARMCurrCoupon->SetNumber(row, result->coupon);
    for (int k = 0; k < DataContainerUS::kPaymentColumns; ++k) {
        t.monthlyPayment[k]->SetNumber(row, result->payment[k]);
        t.paymentShock[k]->SetNumber(row, result->shock[k]);
    }
}

// Builds the months in order, each from the rate, balance and survival of the month before, and
// writes no column; row serves only the table reads.
PaymentShockResult AlgoUS::ProjectMonths(const PaymentShockTerms& terms, int row) const {
    const AssumptionsUS& a = *assumptions_;
    const int s = terms.seasoning;
    const double termOrig = terms.termOrig;
    const double termAmort = terms.termAmort;
    const double io = terms.interestOnly;
    const double rtm = terms.remainingTerm;
    const int method = terms.method;
    const double coupon = terms.coupon;
    const int fixedPeriod = terms.fixedPeriod;
    // Months of fixed rate left. With a fixed period of 60 and seasoning 16 this is 44: months 1
    // to 44 keep the coupon and month 45 is the first reset.
    const int f = terms.fixedMonthsLeft;
    // Interest-only months left: a term of 120 at seasoning 16 gives 104, so month 105 is the
    // first to amortize.
    const double g = std::max(io - s, 0.0);
    const double margin = terms.margin;
    const double cap = terms.cap;
    const double floor = terms.floor;
    const double firstCapUp = terms.firstCapUp;
    const double laterCapUp = terms.laterCapUp;
    const int resetPeriod = terms.resetPeriod;
    const double installment = terms.installment;
    const double originalRate = terms.originalRate;
    const double originalBalance = terms.originalBalance;
    const std::vector<double>& cpr = a.aARMInfoCPR;
    const bool monthRates = monthDecay_.size() == static_cast<std::size_t>(kMonths);

    // Indexed by month and zero-filled, so months after the loan's end report payment and shock 0.
    double S[kMonths] = {}, PP[kMonths] = {}, R[kMonths] = {}, FI[kMonths] = {}, P[kMonths] = {}, A[kMonths] = {},
           Bb[kMonths] = {}, E[kMonths] = {}, SH[kMonths] = {}, SV[kMonths] = {}, D[kMonths] = {}, H[kMonths] = {};
    double weightSum = 0, couponSum = 0, hitSum = 0;
    for (int i = 0; i < kMonths; ++i) {
        // Skips months past maturity or with no amortizing month left. Both tests fall with i, so
        // after one skipped month all later ones are skipped too, and a computed month always
        // finds its predecessor computed. The negated form also skips when a term is NaN.
        if (!(rtm - i >= 0 && io - s - i + 1 + termAmort > 0)) continue;
        double c = 0;
        if (i == 0) {
            // 4. Month 0: the qualifying payment.
            if (!monthRates) c = us_payment_shock_reads::kARMInfoCPR(cpr, loan_read::Fixed(1), row);
            S[0] = 1;
            R[0] = Round(5, coupon);
            if (io >= 1 && !a.aQualifyPaymentBool) {
                P[0] = Round(2, originalBalance * kMonthly * originalRate);
            } else {
                const double n = a.aQualifyPaymentType == 1 ? termAmort : termOrig;
                P[0] = Round(2, Payment(originalRate * kMonthly, n, originalBalance));
            }
            // The order matters: a stated qualification payment replaces the computed one, and the
            // Alt-A rule below replaces both.
            if (terms.qualificationPayment > 0) P[0] = terms.qualificationPayment;
            if (a.productVariant_ == AssumptionsUS::kAltA && !a.aLegacyLoan) {
                P[0] = io > 0 || terms.modifications > 0
                           ? installment
                           : std::min(Round(2, Payment(originalRate * kMonthly, termOrig, originalBalance)),
                                      installment);
            }
            Bb[0] = terms.balance;
            // Within the interest-only term the payment is one month's interest; after it, the
            // level payment over the amortizing months left.
            A[0] = io >= s ? Round(2, Bb[0] * kMonthly * R[0])
                           : Round(2, Payment(R[0] * kMonthly, termAmort + io - s + 1, Bb[0]));
            E[0] = Round(2, Bb[0] * kMonthly * R[0] + Bb[0] - A[0]);
        } else {
            // 5. Later months: the coupon, then the payment.
            if (!monthRates) c = Round(3, us_payment_shock_reads::kARMInfoCPR(cpr, loan_read::Fixed(i), row));
            S[i] = Round(6, S[i - 1] - PP[i - 1]);
            // The base rate is in percent and the margin a fraction: 3.5 with a margin of 0.0225
            // gives 0.0575.
            FI[i] = Round(
                5, margin + us_payment_shock_reads::kARMInfoBRate(a.aARMInfoBRate, loan_read::Fixed(i), row) / 100);
            // Month 1 keeps the coupon even when the fixed period is already over, and method 1
            // keeps it throughout.
            if (f > i - 1 || i == 1 || method == 1) {
                R[i] = Round(5, coupon);
            } else if (f == i - 1) {
                // The first reset takes the capped indexed rate unrounded.
                R[i] = std::max(floor, std::min(cap, std::min(FI[i], R[i - 1] + firstCapUp)));
            } else if (resetPeriod == 0 || (s + i - fixedPeriod - 1) % resetPeriod != 0) {
                R[i] = R[i - 1];
            } else {
                R[i] = Round(5, std::max(floor, std::min(cap, std::min(FI[i], R[i - 1] + laterCapUp))));
            }
            if (g > i - 1) {
                A[i] = Round(2, E[i - 1] * kMonthly * R[i]);
                // While the rate is fixed the loan's actual installment counts as the payment, not
                // the computed interest.
                P[i] = f > i - 1 || method == 1 ? installment : A[i];
                Bb[i] = E[i] = E[i - 1];
            } else {
                // The payment is recomputed each month over the months left: with 240 amortizing
                // months, the first month after the interest-only term uses 240, the next 239.
                const double n = std::trunc(termAmort + io - s - i + 1);
                A[i] = Round(2, Payment(R[i] * kMonthly, n, E[i - 1]));
                // The installment stays only for a loan without an interest-only term that is
                // still in its fixed period; the end of an interest-only term changes the payment
                // even at a fixed rate.
                P[i] = f <= i - 1 || (g <= i - 1 && io > 0) ? A[i] : installment;
                Bb[i] = E[i - 1];
                E[i] = Round(2, Round(2, R[i] * kMonthly * E[i - 1]) + E[i - 1] - A[i]);
            }
        }
        // 6. Shock, survival, weight and hit of the month.
        SH[i] = Round(0, std::max((P[i] - P[0]) / P[0], 0.0) * 1000);
        const double decay = monthRates ? monthDecay_[static_cast<std::size_t>(i)] : std::pow(1 - c, kMonthly);
        PP[i] = Round(6, (1 - decay) * S[i]);
        SV[i] = Round(6, S[i] / S[0]);
        // The weight of a month is the fall in survival since the month before: 0.995 to 0.990
        // weighs 0.005. Month 0 weighs 0, and month 120 takes everything still surviving.
        D[i] = i < 2 ? 1 - SV[i] : (i < 120 ? SV[i - 1] - SV[i] : 1 - weightSum);
        weightSum += D[i];
        // At maturity the surviving share goes to this month, bringing the weights to 1; later
        // months are skipped, so weightSum need not be updated.
        if (rtm - i == 0) {
            D[i] += 1 - weightSum;
        } else if (termAmort + termOrig - s - i == 0 && weightSum < 1) {
            D[i] += 1 - weightSum;
        }
        // A shock that is no number (a qualifying payment of 0) reads the
        // hit of no shock.
        H[i] = us_payment_shock_reads::kARMInfoShock(
            a.aARMInfoShock, loan_read::Band(std::trunc(us::Clamp(SH[i], 0, kLargestShock))), row);
        couponSum += R[i] * D[i];
        hitSum += D[i] * H[i];
    }

    PaymentShockResult result;
    // The reported hit is never below 1.1, even when no month was projected.
    result.hit = Round(3, std::max(hitSum, 1.1));
    // A zero sum, as when every month was skipped, falls back to the loan's own coupon.
    result.coupon = couponSum == 0 ? Round(5, coupon) : Round(5, couponSum);
    for (int k = 0; k < DataContainerUS::kPaymentColumns; ++k) {
        result.payment[k] = P[10 * k];
        result.shock[k] = SH[10 * k];
    }
    return result;
}
