// The US loss-severity step: the inputs of the severity, the base-case and
// scenario severities and the report codes of the pool memo. What a loan
// adds to the run state's aggregates waits for the loan checks
// (algo_us_pool_sums.cpp).

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/int_text.h"
#include "core/parallel_groups.h"
#include "models/us/algo_us.h"
#include "models/us/algo_us_support.h"

#include "engine/loan_reads.h"

// What the severity inputs and the report codes read by a loan's value
// (engine/loan_reads.h).
namespace us_recovery_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUS::List;
// The name is the list to read and ByCode gives the loan column whose code picks the slot. Taxes
// and insurance therefore vary with propRegion1 alone.
const SlotRead kTaxesAndInsurance{kOwn, "aTaxesAndInsurance", {ByCode("propRegion1")}};
// Two column names are joined by a bar because the caller passes the code of whichever valuation
// column is filled.
const SlotRead kRptAppraisal{kOwn, "aRptAppraisal", {ByCode("propValuationTypeLatest|propValuationTypeOrig")}};
const SlotRead kRptLoanPurposeType{kOwn, "aRptLoanPurposeType", {ByCode("loanPurposeType")}};
// Although it names loanPurposeType, the index passed to this reader is the report purpose code
// already derived from that column, so the two lists are read one after the other.
const SlotRead kRptLoanPurposeTypeMain{kOwn, "aRptLoanPurposeTypeMain", {ByCode("loanPurposeType")}};
const SlotRead kRptUWSource{kOwn, "aRptUWSource", {ByCode("loanUWSource")}};
const SlotRead kRptPropPropertyType{kOwn, "aRptPropPropertyType", {ByCode("propPropertyType")}};
// An originator the list lacks reads the review of its first item, said
// once the run is over (unlistedOriginators_).
const ItemRead kOriginator{kOwn, "lstMersID", "loanOriginatorID", Miss::kUnsaid};
// An originator the map lacks is not reviewed "N".
const KeyRead kOriginatorReview{kOwn, "aMapOrigIssuerQualityRev", "loanOriginatorID", Miss::kUnsaid};
}  // namespace us_recovery_reads

namespace {

using us::kAdjustable;

// Setter handed to OrderedPoolSum::DeferSet, which knows the target just as a void pointer. The
// target must really be an int, and the value must fit in one, because both casts are unchecked.
void SetInt(void* target, long long value) { *static_cast<int*>(target) = static_cast<int>(value); }

}  // namespace

// Fills the severity and report columns of one row for the scenario in a.aScenario. The
// foreclosure frequency, both value declines, the index factor and the ratios in percent must
// already be in the table. The steps build on each other: the severity needs the balance, taxes
// and interest of steps 2 and 3, and the report codes read columns written earlier in the same
// call. isFirstScenario guards what may happen once per chunk, not once per scenario.
void AlgoUS::CalcLoanRecovery(int row, bool isFirstScenario) {
    DataContainerUS& t = *container_;
    AssumptionsUS& a = *assumptions_;
    const auto number = [row](const DataFieldBase* column) { return column->GetNumber(row); };
    const auto code = [row](const DataFieldBase* column) { return column->GetInt(row); };
    const double balance = number(t.loanBalCurr);
    // One buffer per thread, reused from row to row, so threads working on different rows do not
    // share it.
    thread_local std::string scratch;

    // 1. The scenario the pool getters report. The aggregates of the chunk's
    // first scenario (balance by state, base-case default balance,
    // originator records) are added once the loan checks include the loan
    // (AddToPoolSums).
    if (isFirstScenario) OrderedPoolSum::DeferSet(&assumptions_->aRptStressScenario, SetInt, a.aScenario);

    // 2. Value after the index, taxes and insurance, balance.
    t.cPropertyValuePostCSW->SetNumber(row, t.cPropValueLatest->GetNumber(row) * t.cCswRawAdj->GetNumber(row));
    // The rate applies to the latest value before the index: 250000 at 0.02 gives 5000, although
    // the indexed value is 312500.
    t.cTaxesAndInsurance->SetNumber(
        row, t.cPropValueLatest->GetNumber(row) * us_recovery_reads::kTaxesAndInsurance(
                                                       a.aTaxesAndInsurance, loan_read::Code(*t.propRegion1, row), row,
                                                       Stem("aTaxesAndInsurance").suffix));
    t.cBalanceLS->SetNumber(row, balance);
    // 3. One month of interest.
    const double io = number(t.loanOrigIntOnlyTerm);
    const int method = code(t.loanAmortisationMethod);
    // The loan's own coupon counts only for a loan that is not adjustable and has no interest-only
    // term; the others take the rate from cARMCurrCoupon.
    const double rate = io <= 0 && method != kAdjustable ? number(t.loanCurrCoupon) : t.cARMCurrCoupon->GetNumber(row);
    const int provider = code(t.loanMIProvider);
    const double lsBalance = t.cBalanceLS->GetNumber(row);
    // Providers 15 to 24 give up one point of the rate, and the floor keeps a coupon below 1 %
    // from turning the interest negative: 120000 at 0.05 gives 400 instead of 500, and at 0.005
    // gives 0 instead of -50.
    t.cOneMonthInterest->SetNumber(row, provider >= 15 && provider <= 24 ? std::max(lsBalance * (rate - 0.01) / 12, 0.0)
                                                                         : lsBalance * rate / 12);
    // 4. Base case; a second lien loses everything.
    const bool firstLien = code(t.loanLienPosition) == 1;
    // Leaves its result in the shared SS columns, whichever scenario it is called for. Any lien
    // code other than 1 takes the second branch, which sets the three severity columns and does
    // not call CalcSeverity.
    const auto severity = [&](int scenario, double decline) {
        if (firstLien) {
            CalcSeverity(row, scenario, decline);
        } else {
            t.cLSSS->SetNumber(row, 1.0);
            t.cLS_no_advSS->SetNumber(row, 1.0);
            t.cLS_adv_rateSS->SetNumber(row, 1.0);
        }
    };
    severity(kBaseCase, t.cBaseMVD->GetNumber(row));
    // The base-case results must be copied out here, before the run's scenario is calculated,
    // because that second call writes to the same SS columns.
    t.cBaseLS->SetNumber(row, t.cLSSS->GetNumber(row));
    t.cBaseLS_no_adv->SetNumber(row, t.cLS_no_advSS->GetNumber(row));
    t.cBaseLS_adv_rate->SetNumber(row, t.cLS_adv_rateSS->GetNumber(row));
    t.cSalePriceBase->SetNumber(row, t.cSalePriceSS->GetNumber(row));
    t.cForeclosureTimelineBase->SetNumber(row, t.cForeclosureTimelineSS->GetNumber(row));
    // 5. The run's scenario.
    severity(a.aScenario, t.cMVD->GetNumber(row));
    t.cLS->SetNumber(row, t.cLSSS->GetNumber(row));
    t.cLS_no_adv->SetNumber(row, t.cLS_no_advSS->GetNumber(row));
    t.cLS_adv_rate->SetNumber(row, t.cLS_adv_rateSS->GetNumber(row));
    t.cSalePrice->SetNumber(row, t.cSalePriceSS->GetNumber(row));
    t.cRptMVD->SetNumber(row, t.cMVD->GetNumber(row));
    t.cRptLS->SetNumber(row, t.cLS->GetNumber(row));
    // 6. Ratios as fractions from here on.
    t.cLoanOCLTV->SetNumber(row, t.cLoanOCLTV->GetNumber(row) / 100);
    // Both ratios are divided in place, so a second call on the row without fresh percentages
    // would divide them again. Code after this point must treat them as fractions.
    t.cLoanOLTV->SetNumber(row, t.cLoanOLTV->GetNumber(row) / 100);
    // Uses the ratio just turned into a fraction: 0.576 / (1 - 0.3825) is about 0.933. The decline
    // must stay below 1 for the result to be finite and positive.
    t.cRptSLTV->SetNumber(row, t.cLoanOCLTV->GetNumber(row) / (1 - t.cMVD->GetNumber(row)));
    // Measured against the original balance, unlike cReservesx at the end, which uses the current
    // one: reserves of 30000 give 0.15 of 200000 here and 1/6 of 180000 there.
    t.cRptReserveRatio->SetNumber(row, number(t.borrLiquidCashReserves) / number(t.loanBalOrig));
    const DataFieldBase* valuation =
        t.propValuationTypeLatest->IsNull(row) ? t.propValuationTypeOrig : t.propValuationTypeLatest;
    t.cRptpropValuationTypeOrig->SetNumber(
        row, us_recovery_reads::kRptAppraisal(a.aRptAppraisal, loan_read::Code(*valuation, row), row));
    // 7. Borrower amounts, started from 0 in every scenario so that they hold
    // one balance.
    const int borrowers = t.cBorrNumber->GetInt(row);
    t.cSingleBorrowerMissing->SetNumber(row, 0.0);
    t.cSingleBorrowerCredit->SetNumber(row, 0.0);
    t.cSingleBorrower->SetNumber(row, 0.0);
    // A count of 0 means the number of borrowers is missing. With two or more, all three amounts
    // stay at 0.
    if (borrowers == 0) {
        t.cSingleBorrowerMissing->SetNumber(row, t.cSingleBorrowerMissing->GetNumber(row) + balance);
    } else if (borrowers == 1) {
        // The balance is weighted by the reserves credit relative to 0.2446, so a credit of half
        // that figure counts half the balance.
        t.cSingleBorrowerCredit->SetNumber(row, t.cSingleBorrowerCredit->GetNumber(row) +
                                                    balance * t.cReserves_credit->GetNumber(row) / 0.2446);
        t.cSingleBorrower->SetNumber(row, t.cSingleBorrower->GetNumber(row) + balance);
    }
    // 8. Unreviewed retail loans.
    const DataFieldBase& channel = *t.DataContainer::loanUWSource;
    if (!channel.IsNull(row) && channel.GetInt(row) == 1) {
        const std::string originator = LongToString(code(t.loanOriginatorID));
        // Without an originator list the code stays 0, and the review is looked up under 0.
        int originatorCode = 0;
        if (lists_.mersId != nullptr) {
            // An originator the list lacks reads the review of its first item.
            constexpr int kNoItem = std::numeric_limits<int>::min();
            // The smallest int stands for a missing item, so that a listed code of 0 is not
            // mistaken for one.
            originatorCode =
                us_recovery_reads::kOriginator.ValueOf(*lists_.mersId, originator, *t.loanOriginatorID, row, kNoItem);
            if (originatorCode == kNoItem) {
                originatorCode = lists_.mersId->GetFirstValue();
                // Restricted to the first scenario, since later scenarios meet the same loan again
                // and would repeat the note.
                if (isFirstScenario && logicalGroupName_.empty())
                    unlistedOriginators_.Note("lstMersID has no item " + originator +
                                                  ", the loan's loanOriginatorID: its unreviewed retail balance "
                                                  "(cUnreviewedRetail) reads the review (aMapOrigIssuerQualityRev) "
                                                  "of the list's first item, " +
                                                  us_recovery_reads::kOriginator.NameOf(
                                                      *lists_.mersId, originatorCode, *t.loanOriginatorID, row),
                                              Us(), row);
            }
        }
        const std::string* review = us_recovery_reads::kOriginatorReview.Find(
            a.aMapOrigIssuerQualityRev, originatorCode, *t.loanOriginatorID, row);
        if (review != nullptr && *review == "N")
            t.cUnreviewedRetail->SetNumber(row, balance);
    }
    // 9. Report codes.
    const double negativeAmortisation = number(t.loanNegAmortLim);
    const double termOrig = number(t.loanTermOrig);
    const double termAmort = number(t.loanTermAmortOrig);
    double amortType;
    // The first match wins. An interest-only term of 360 on a 360-month loan gives 2, and one of
    // 120 gives 3, even if negative amortisation is allowed. Code 4 is thus left for loans with a
    // negative amortisation limit that match neither interest-only case.
    if (io == 0 && negativeAmortisation == 0)
        amortType = 1;
    else if (termOrig == io)
        amortType = 2;
    else if (termOrig > io && io > 0)
        amortType = 3;
    else
        amortType = negativeAmortisation > 0 ? 4 : 5;
    t.cRptAmortType->SetNumber(row, amortType);
    t.cRptLoanPurposeType->SetNumber(
        row, us_recovery_reads::kRptLoanPurposeType(a.aRptLoanPurposeType, loan_read::Code(*t.loanPurposeType, row),
                                                    row));
    // Must follow the line above it, whose result is the index here: purpose 6 leads to main type
    // 1 for the fixture loan.
    t.cRptLoanPurposeTypeMain->SetNumber(
        row, us_recovery_reads::kRptLoanPurposeTypeMain(
                 a.aRptLoanPurposeTypeMain,
                 loan_read::Derived(TruncatedIndex(t.cRptLoanPurposeType->GetNumber(row)), *t.loanPurposeType), row));
    t.cRptUWSource->SetNumber(
        row, us_recovery_reads::kRptUWSource(a.aRptUWSource, loan_read::Code(channel, row), row));
    t.cRptPropPropertyType->SetNumber(
        row, us_recovery_reads::kRptPropPropertyType(a.aRptPropPropertyType, loan_read::Code(*t.propPropertyType, row),
                                                     row));
    const int lien = code(t.loanLienPosition);
    const int heloc = code(t.loanHELOCFlag);
    if (heloc == 2) {
        if (lien == 1) t.cRptHELOC->SetNumber(row, 1);
        if (lien == 2) t.cRptHELOC->SetNumber(row, 2);
    }
    // Penalty types 1 to 3 become codes 3 to 5, because 1 is kept for a penalty of another type
    // and 2 for no penalty term.
    if (number(t.loanPrepmtPenaltyTotTerm) > 0) {
        const int type = code(t.loanPrepmtPenaltyType);
        t.cRptloanPrepmtPenaltyType->SetNumber(row, type >= 1 && type <= 3 ? type + 2 : 1);
    } else {
        t.cRptloanPrepmtPenaltyType->SetNumber(row, 2);
    }
    t.cRptLoanLienPosition->SetInt(row, t.loanLienPosition->IsNull(row) || lien == 0 || lien == 99
                                            ? 0
                                            : t.cLoanLienPosition->GetInt(row));
    // Taken from the last character of the payment history: digits 0 to 6 become 2 to 8, so a
    // final 3 gives 5. An empty history or another character keeps 1.
    int paymentStatus = 1;
    {
        const char last = us::LastChar(t.text.borrMostRecent12MthPayHist.Get(row, scratch));
        const char upper = last >= 'a' && last <= 'z' ? static_cast<char>(last - 'a' + 'A') : last;
        if (upper >= '0' && upper <= '6') paymentStatus = upper - '0' + 2;
    }
    t.cRptCurrPaymentStatus->SetInt(row, paymentStatus);
    // Bankruptcy or foreclosure comes first and sets the memo status to 9, leaving the current
    // status as read. Otherwise status 6, from a final 4, is reset to 1 and no memo status is
    // written.
    if (code(t.borrMthsBankruptcy) > 0 || code(t.loanMthsForeclosure) > 0) {
        t.cRptPoolMemoCurrPaymentStatus->SetNumber(row, 9);
    } else if (t.cRptCurrPaymentStatus->GetInt(row) == 6) {
        t.cRptCurrPaymentStatus->SetInt(row, 1);
    } else {
        t.cRptPoolMemoCurrPaymentStatus->SetNumber(row, t.cRptCurrPaymentStatus->GetInt(row));
    }
    const double fixedPeriod = number(t.loanIniFixedRatePer);
    const int calculatedLien = t.cLoanLienPosition->GetInt(row);
    const double originalCltv = number(t.loanOCLTV);
    if (method == kAdjustable) {
        t.cRptLoanProductTot->SetInt(row, 1);
        int product;
        // The order decides: a fixed period under 24 months settles the product before lien and
        // loan-to-value are looked at. After that, a junior lien outranks a ratio above 1, and
        // just the remaining loans are graded by period, so 60 months gives 5 and 400 gives 7.
        if (fixedPeriod < 24)
            product = heloc == 1 ? 8 : 2;
        else if (calculatedLien > 1)
            product = 9;
        else if (originalCltv > 1)
            product = 10;
        else if (fixedPeriod < 36)
            product = 3;
        else if (fixedPeriod < 60)
            product = 4;
        else if (fixedPeriod < 84)
            product = 5;
        else if (fixedPeriod < 120)
            product = 6;
        else
            product = 7;
        t.cRptLoanProduct->SetInt(row, product);
    } else {
        t.cRptLoanProductTot->SetInt(row, 11);
        int product;
        // Interest-only months plus amortisation months beyond the original term are tested first:
        // 60 + 360 > 360 gives 15, whatever the lien or ratio.
        if (io + termAmort > termOrig)
            product = 15;
        else if (io == 0 && calculatedLien > 1)
            product = 16;
        else if (originalCltv > 1)
            product = 17;
        else if (termOrig <= 180)
            product = 12;
        else if (termOrig <= 360)
            product = 13;
        else
            product = 14;
        t.cRptLoanProduct->SetInt(row, product);
    }
    // Scenarios 1 and 6 keep their own copies because the next scenario overwrites cFoF and cLS,
    // while reports compare the two side by side.
    if (a.aScenario == 1) {
        t.cFof_aaa->SetNumber(row, t.cFoF->GetNumber(row));
        t.cLs_aaa->SetNumber(row, t.cLS->GetNumber(row));
    } else if (a.aScenario == 6) {
        t.cFof_b->SetNumber(row, t.cFoF->GetNumber(row));
        t.cLs_b->SetNumber(row, t.cLS->GetNumber(row));
    }
    if (method == kAdjustable) {
        t.cRptPMArmProduct->SetNumber(row, io == 0 ? 1 : 2);
        double detail = 0;
        // A period under 24 months with HELOC flag 1 falls through to detail 2. Above 360 months
        // no branch matches, and the detail column is not written.
        if (fixedPeriod < 24 && heloc != 1)
            detail = 1;
        else if (fixedPeriod < 36)
            detail = 2;
        else if (fixedPeriod < 60)
            detail = 3;
        else if (fixedPeriod < 84)
            detail = 4;
        else if (fixedPeriod < 120)
            detail = 5;
        else if (fixedPeriod <= 360)
            detail = 6;
        if (detail > 0) t.cRptPMArmDetailProduct->SetNumber(row, detail);
    } else {
        t.cRptPMFixedProduct->SetNumber(row, io == 0 ? 1 : 2);
        t.cRptPMFixedDetailProduct->SetNumber(row, termOrig <= 240 ? 1 : (termOrig <= 360 ? 2 : 3));
    }

    // 10. The expected loss of the scenario is added once the loan checks
    // include the loan (AddToPoolSums).
    // 11. Balloon term and reserves.
    t.cBaloon->SetNumber(row, fixedPeriod + io);
    t.cReservesx->SetNumber(row, number(t.borrLiquidCashReserves) / balance);
}
