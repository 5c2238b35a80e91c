// The US loan data checks: the tape warnings and tape defaults of the
// pre-loan step, and the exclusion checks of the loan-eligibility step.

#include <cmath>
#include <string>
#include <string_view>

#include "core/dates.h"
#include "core/parallel_groups.h"
#include "models/us/algo_us.h"
#include "models/us/algo_us_support.h"

namespace {

// 31 December 1990: earlier origination and first-payment dates are suspect.
constexpr int kEarliestPlausibleDay = 2448257;
using us::kAdjustable;
using us::kFixed;

// Purpose codes 6, 7 and 10 count as a purchase. CheckLoanEligibility uses the answer to choose
// which property figure a loan must have: the sales price for a purchase, the original or latest
// value for any other purpose.
bool IsPurchase(int purpose) { return purpose == 6 || purpose == 7 || purpose == 10; }

}  // namespace

// Runs in two halves whose order matters. First each warning is judged on the cells as they stand,
// and the numbered text goes to cValidationMessage. Then gaps are filled with defaults and the
// derived columns are made. With the defaults first, a missing occupancy would already read 3 and
// its warning would be lost. Nothing here excludes a loan.
void AlgoUS::CalcLoanPre(int row) {
    DataContainerUS& t = *container_;
    const auto null = [row](const DataFieldBase* column) { return column->IsNull(row); };
    const auto number = [row](const DataFieldBase* column) { return column->GetNumber(row); };
    const auto code = [row](const DataFieldBase* column) { return column->GetInt(row); };
    // "outside (a, b)": at most a or at least b; "outside (a, b]": at most a or above b.
    const auto outsideOpen = [](double v, double a, double b) { return v <= a || v >= b; };
    // Both texts are kept per thread and reused from row to row. A view returned by Get may point
    // into scratch, so it holds good only until the next call that uses scratch.
    thread_local std::string buffer;
    thread_local std::string scratch;
    us::Findings f(buffer);
    const bool arm = code(t.loanAmortisationMethod) == kAdjustable;
    const std::string_view history = t.text.borrMostRecent12MthPayHist.Get(row, scratch);
    // Taken now as a plain flag, because the date reads further down overwrite the text behind
    // history. The flag is still needed after them, for the advance and timeline checks.
    const bool lastIsZero = us::LastChar(history) == '0';

    // The texts start with a point because Findings puts the running number before each one, as in
    // "1. VOI Missing  2. VOA Missing  ".
    f.AddIf(t.cPropHasUfaZip->GetBool(row), ". ERF based on Zip lookup  ");
    f.AddIf(null(t.borrCertificationType), ". VOI Missing  ");
    f.AddIf(null(t.borrPrimAssetVerif), ". VOA Missing  ");
    f.AddIf(null(t.borrPrimEmploymentVerif), ". VOE Missing  ");
    // AddIf returns its condition, so the range is judged just for a filled cell and a gap gives
    // one finding, not two. The same pattern is used for the other cells below. Here 0 warns, 40
    // passes and 40.5 warns.
    if (!f.AddIf(null(t.borrLenEmpl), ". Length of Employment Missing  "))
        f.AddIf(number(t.borrLenEmpl) <= 0 || number(t.borrLenEmpl) > 40,
                ". Length of Employment Outside acceptable Range  ");
    if (!f.AddIf(null(t.loanPayInstallmentCurr), ". Current Payment Amount Due Missing  "))
        f.AddIf(number(t.loanPayInstallmentCurr) > 100000, ". Current Payment Amount Due Outside acceptable Range  ");
    if (!f.AddIf(null(t.borrCurrOtherMthPmt), ". Current Other Monthly Payment Missing  "))
        f.AddIf(number(t.borrCurrOtherMthPmt) > 100000, ". Current Other Monthly Payment Outside acceptable Range  ");
    if (!f.AddIf(null(t.borrLiquidCashReserves), ". Liquid / Cash Reservese Missing  "))
        f.AddIf(number(t.borrLiquidCashReserves) > 10000000, ". Liquid / Cash Reserves Outside acceptable Range  ");
    if (!f.AddIf(null(t.loanPurposeType), ". Loan Purpose Missing  ")) {
        const int purpose = code(t.loanPurposeType);
        // The cash-out limit is 2% of the original balance but at most 2000. On 60000 it is 1200,
        // so 1500 warns; on 200000 the 2% would be 4000, so 2000 applies. An amount equal to the
        // limit passes.
        f.AddIf((purpose == 8 || purpose == 9) &&
                    number(t.loanCashOutAmt) > std::min(0.02 * number(t.loanBalOrig), 2000.0),
                ". Potential Cashout  ");
    }
    f.AddIf(t.cPropValueLatest->GetNumber(row) > 10000000,
            ". Sales Price Or Original Appraised Property Value Or Most Recent Property Value Outside acceptable "
            "Range  ");
    f.AddIf(null(t.borrDTI), ". DTI Missing  ");
    const int propertyType = code(t.propPropertyType);
    // Codes 36 and 37 count as missing, like an empty cell. The default written below is 37
    // itself, so this warning returns in each later scenario of the chunk. The occupancy default 3
    // is not among its missing codes 4 and 5, so that warning comes once.
    const bool propertyMissing = null(t.propPropertyType) || propertyType == 36 || propertyType == 37;
    f.AddIf(propertyMissing, ". Property Type Missing  ");
    DataFieldBase& occupancy = *t.DataContainer::propPurposeType;
    const int purposeType = occupancy.GetInt(row);
    const bool occupancyMissing = occupancy.IsNull(row) || purposeType == 4 || purposeType == 5;
    f.AddIf(occupancyMissing, ". Occupancy Type Missing  ");
    // Both ends are refused: 0 and 10000000 warn, 9999999 passes. A balance that
    // CheckLoanEligibility has set to 0 therefore warns here in the next scenario.
    f.AddIf(outsideOpen(number(t.loanBalOrig), 0, 10000000), ". Original Loan Amount Outside acceptable Range  ");
    f.AddIf(outsideOpen(number(t.loanBalCurr), 0, 10000000), ". Current Loan Amount Outside acceptable Range  ");
    // The date is compared as a day number. A text that is not in the form YYYYMMDD, such as
    // 2015-01-10, also ends up below the limit and gives this same warning.
    f.AddIf(ParseDateYYYYMMDD(t.text.loanDateOrigT.Get(row, scratch)) < kEarliestPlausibleDay,
            ". Origination Date Outside acceptable Range  ");
    f.AddIf(outsideOpen(number(t.loanIREffectiveOrig), 0, 30), ". Original Interest Rate Outside acceptable Range  ");
    f.AddIf(outsideOpen(number(t.loanCurrCoupon), 0, 30), ". Current Interest Rate Outside acceptable Range  ");
    // A fixed-rate loan may leave these cells empty. For an adjustable one a missing cap is just a
    // warning, while a missing floor or margin has no "Missing" text here because
    // CheckLoanEligibility excludes the loan for it.
    if (arm) {
        f.AddIf(outsideOpen(number(t.loanLifetimeMaxIRFloor), 0, 100),
                ". Lifetime Minimum Rate (Floor) Outside acceptable Range  ");
        if (!f.AddIf(null(t.loanLifetimeMaxIRCap), ". Lifetime Maximum Rate (Ceiling) Missing  "))
            f.AddIf(outsideOpen(number(t.loanLifetimeMaxIRCap), 0, 100),
                    ". Lifetime Maximum Rate (Ceiling) Outside acceptable Range  ");
        if (!f.AddIf(null(t.loanSubseqIRUp), ". Subsequent Interest Rate Cap (Change Up) Missing  "))
            f.AddIf(outsideOpen(number(t.loanSubseqIRUp), 0, 100),
                    ". Subsequent Interest Rate Cap (Change Up) Outside acceptable Range  ");
        f.AddIf(outsideOpen(number(t.loanIRMargin), 0, 100), ". Gross Margin Outside acceptable Range  ");
        if (!f.AddIf(null(t.loanIniIRCapUp), ". Initial Interest Rate Cap (Change Up) Missing  "))
            f.AddIf(outsideOpen(number(t.loanIniIRCapUp), 0, 100),
                    ". Initial Interest Rate Cap (Change Up) Outside acceptable Range  ");
    }
    const int lien = code(t.loanLienPosition);
    // Positions 0 and 3 both warn. Of the two, CheckLoanEligibility excludes just 3, since it
    // tests for an empty cell or a value above 2.
    f.AddIf(lien < 1 || lien > 2, ". Lien Position Outside acceptable Range  ");
    const DataFieldBase& senior = *t.DataContainer::loanPriorChargeAmt;
    // An empty cell is accepted, and so is 0: the range is closed at 0 and open at 10000000,
    // unlike that of the loan amounts above.
    f.AddIf(!senior.IsNull(row) && (senior.GetNumber(row) < 0 || senior.GetNumber(row) >= 10000000),
            ". Senior Loan Amount(s) Outside acceptable Range  ");
    f.AddIf(!null(t.loanJuniorMortBal) && (number(t.loanJuniorMortBal) < 0 || number(t.loanJuniorMortBal) >= 10000000),
            ". Junior Mortgage Balance Outside acceptable Range  ");
    f.AddIf(ParseDateYYYYMMDD(t.text.loanFirstPayDateT.Get(row, scratch)) < kEarliestPlausibleDay,
            ". First Payment Date of Loan Outside acceptable Range  ");
    // The history is read again: the date read above reused the buffer.
    f.AddIf(t.text.borrMostRecent12MthPayHist.Get(row, scratch).size() < 12,
            ". Most Recent 12-month Pay History Missing or Less than 12 observations  ");
    f.AddIf(null(t.loanOrigIntOnlyTerm), ". Original Interest Only Term Missing  ");
    // Provider code 1 needs no paid flag. With any other code the flag must be filled and be 1 or
    // 2.
    if (code(t.loanMIProvider) != 1) {
        if (!f.AddIf(null(t.loanMIPaidFlag), ". MI: Lender or Borrower Paid Missing  "))
            f.AddIf(code(t.loanMIPaidFlag) < 1 || code(t.loanMIPaidFlag) > 2,
                    ". MI: Lender or Borrower Paid Outside acceptable Range  ");
    }
    f.AddIf(arm && null(t.loanIniFixedRatePer), ". Initial Fixed Rate Period Missing  ");
    // An empty history has no last character: it counts as not ending in "0".
    f.AddIf(!lastIsZero && null(t.loanAdvanceTotal), ". Advance Total Missing  ");
    f.AddIf(!lastIsZero && null(t.loanTimelineToDate), ". Timeline to date Missing  ");
    t.cValidationMessage->SetString(row, f.Text());

    // Tape defaults.
    if (propertyMissing) {
        // The tape column gets code 37 while the report column gets 0, so the two differ on
        // purpose from here on. The occupancy below is handled alike, with 3 and 0.
        us::StoreNumber(*t.propPropertyType, row, 37);
        t.cRptpropPropertyType->SetInt(row, 0);
    }
    if (occupancyMissing) {
        us::StoreNumber(occupancy, row, 3);
        t.cRptpropPurposeType->SetInt(row, 0);
    }
    // There is no test for the loan type, so fixed-rate loans get the default too. It matters
    // later: CheckLoanEligibility excludes a loan whose floor is above its lifetime cap, and a
    // floor of 0.02 would fail against a cap of 0 but passes against 1.0.
    for (DataFieldBase* cap : {t.loanIniIRCapUp, t.loanSubseqIRUp, t.loanLifetimeMaxIRCap})
        if (cap->GetNumber(row) == 0) us::StoreNumber(*cap, row, 1.0);

    CalcLoanPreCountry(row);
    DataFieldBase& borrower = *t.DataContainer::borrowerID;
    // An empty borrower ID takes the loan ID, so loan L1 becomes borrower L1. On a tape without a
    // loanID column the text written is empty.
    if (borrower.IsNull(row)) {
        UsTextColumn target;
        target.Bind(&borrower);
        // AppendText adds to what is there. Without this the ID would follow the remains of the
        // last text read into the buffer.
        scratch.clear();
        if (t.loanID != nullptr) t.loanID->AppendText(row, scratch);
        target.Set(row, scratch);
    }
    t.cBorrNumber->SetInt(row, code(t.borrNumber));
    // Comes last so that the derived columns are made from the cells with their defaults and not
    // from the gaps.
    CalcLoanPreCountryEnd(row);
}

// Collects every reason against a loan instead of stopping at the first. A row with no finding,
// now or in an earlier scenario, is added to the pool sums; any other is marked with count 0 and
// loses its balance. It reads the score, lien amounts, dates and composite that earlier steps have
// written, so those must have run for the row.
void AlgoUS::CheckLoanEligibility(int row, bool isFirstScenario) {
    DataContainerUS& t = *container_;
    DataFieldInteger& included = *t.DataContainer::cLoanCount;
    included.SetInt(row, 1);
    // Set by PrepareScenario before the loop: the loans of a loop never write it.
    if (assumptions_->isFirstScenario_ != isFirstScenario) assumptions_->isFirstScenario_ = isFirstScenario;
    // The pool checks wait for the last of the loans the first pass counted.
    if (isFirstScenario) OrderedPoolSum::Add(state_->checkedLoans_, 1.0);
    // With the rules off the row stays included whatever its data, and cErrorMessage is left as it
    // was. The loan was counted above, ahead of this exit and of the checks, so excluded loans
    // also bring the count towards the total the pool checks wait for.
    if (!assumptions_->aRunLoanExclusionRules) {
        AddToPoolSums(row, isFirstScenario);
        return;
    }

    const auto null = [row](const DataFieldBase* column) { return column->IsNull(row); };
    const auto number = [row](const DataFieldBase* column) { return column->GetNumber(row); };
    const auto code = [row](const DataFieldBase* column) { return column->GetInt(row); };
    thread_local std::string buffer;
    thread_local std::string scratch;
    us::Findings f(buffer);
    const int method = code(t.loanAmortisationMethod);
    const DataFieldBase& latestValue = *t.DataContainer::propValueLatest;
    const bool purchase = IsPurchase(code(t.loanPurposeType));

    if (!f.AddIf(null(t.loanOCLTV), ". Original CLTV Missing  "))
        f.AddIf(number(t.loanOCLTV) <= 0 || number(t.loanOCLTV) >= 1.1, ". Original CLTV Outside acceptable Range  ");
    // The score is missing only when all four cells are empty. One filled cell is enough to go on
    // to the derived score, which must lie from 350 to 900, both ends included.
    if (!f.AddIf(null(t.borrPrimOrigFICOEquifax) && null(t.borrPrimOrigFICOExperian) &&
                     null(t.borrPrimOrigFICOTransUnion) && null(t.borrPrimMostRecentFICO),
                 ". Most Recent Primary Borrower FICO Missing  ")) {
        const double score = t.cBorrPrimMostRecentFICO_F0->GetNumber(row);
        f.AddIf(score < 350 || score > 900, ". FICO Outside acceptable Range  ");
    }
    const double composite = t.cRptUfaComposite->GetNumber(row);
    const bool compositeOutside = composite <= 0 || composite >= 10;
    // A zip-based loan with a bad composite gets the ERF text here and again after the state
    // check, so two numbers are used up. An excluded or missing state replaces the second one.
    f.AddIf(t.cPropHasUfaZip->GetBool(row) && compositeOutside, ". ERF Outside acceptable Range  ");
    // The state text is appended, so the buffer must be emptied first. Some filled states are
    // refused as well: PR is reported as "State Missing".
    scratch.clear();
    t.propRegion1->AppendText(row, scratch);
    if (!f.AddIf(us::StateTheChecksExclude(null(t.propRegion1), scratch), ". State Missing  "))
        f.AddIf(compositeOutside, ". ERF Outside acceptable Range  ");
    // A loan with none of the three figures gets this finding and also one of the two below,
    // according to its purpose.
    f.AddIf(null(t.propSalesPrice) && null(t.propValueOrig) && latestValue.IsNull(row),
            ". Sales Price And Original Appraised Property Value And Most Recent Property Value Missing  ");
    f.AddIf(null(t.propSalesPrice) && purchase, ". Property Value Ratio Missing (Purchase Loan)  ");
    f.AddIf(null(t.propValueOrig) && latestValue.IsNull(row) && !purchase,
            ". Property Value Ratio Missing (Non Purchase Loan)  ");
    if (!f.AddIf(null(t.loanTermOrig), ". Original Term to Maturity Missing  "))
        f.AddIf(number(t.loanTermOrig) < 60 || number(t.loanTermOrig) > 600,
                ". Original Term to Maturity Outside acceptable Range  ");
    f.AddIf(!null(t.borrDTI) && (number(t.borrDTI) <= 0 || number(t.borrDTI) >= 1), ". DTI Outside acceptable Range  ");
    f.AddIf(null(t.loanBalOrig), ". Original Loan Amount Missing  ");
    f.AddIf(null(t.loanBalCurr), ".Current Loan Amount Missing  ");
    // Just an empty cell excludes. A date that is too early or unreadable stays a warning of
    // CalcLoanPre.
    f.AddIf(null(t.text.loanDateOrigT.Column()), ". Origination Date Missing  ");
    f.AddIf(null(t.loanIREffectiveOrig), ". Original Interest Rate Missing  ");
    f.AddIf(null(t.loanCurrCoupon), ". Current Interest Rate Missing  ");
    f.AddIf(null(t.loanLifetimeMaxIRFloor) && method == kAdjustable, ". Lifetime Minimum Rate (Floor) Missing  ");
    f.AddIf(null(t.loanIRMargin) && method == kAdjustable, ". Gross Margin Missing  ");
    f.AddIf(null(t.loanLienPosition) || code(t.loanLienPosition) > 2, ". Lien Position Missing or Greater than 2  ");
    if (!f.AddIf(null(t.loanTermAmortOrig), ". Original Amortization Term Missing  "))
        f.AddIf(number(t.loanTermAmortOrig) < 60 || number(t.loanTermAmortOrig) > 600,
                ". Original Amortization Term Outside acceptable Range  ");
    f.AddIf(null(t.text.loanFirstPayDateT.Column()), ". First Payment Date Missing  ");
    f.AddIf(!null(t.borrDTIBe) && (number(t.borrDTIBe) <= 0 || number(t.borrDTIBe) >= 1),
            ". Updated DTI (Back-end) Outside acceptable Range  ");
    const char last = us::LastChar(t.text.borrMostRecent12MthPayHist.Get(row, scratch));
    // As the program has it: the finding is made when the history does end
    // with "X" or "7".
    f.AddIf(last == 'X' || last == '7', ". Most Recent 12-month Pay History Doesn't end with X nor 7  ");
    if (!f.AddIf(null(t.loanAmortisationMethod), ". Amortization Type Missing  "))
        f.AddIf(method != kFixed && method != kAdjustable, ". Amortization Type Outside acceptable Range  ");
    f.AddIf(!null(t.loanOrigIntOnlyTerm) && (number(t.loanOrigIntOnlyTerm) < 0 || number(t.loanOrigIntOnlyTerm) > 240),
            ". Original Interest Only Term Outside acceptable Range  ");
    f.AddIf(!null(t.loanIniFixedRatePer) && (number(t.loanIniFixedRatePer) < 0 || number(t.loanIniFixedRatePer) > 240),
            ". Initial Fixed Rate Period Outside acceptable Range  ");
    f.AddIf(method == kAdjustable && null(t.loanSubseqIRResetPer),
            ". Subsequent Interest Rate Reset Period Missing For Amortization Type = 2 ");
    {
        const double sales = number(t.propSalesPrice);
        const double value = number(t.propValueOrig);
        // The lower of price and original value is the base, held at 0.1 or more so that the
        // division below cannot be by zero. A loan of 200000 against 0.1 gives 2000000, which then
        // fails the comparison.
        double denominator = value < sales ? value : sales;
        if (denominator <= 0.1) denominator = 0.1;
        const double combined = (number(t.loanBalOrig) + t.cCurrentSeniorLiensAmount->GetNumber(row) +
                                 t.cCurrentSubordinate->GetNumber(row)) /
                                denominator;
        // The tolerance is 0.01 either way. With 200000 lent, no other liens and a base of 250000
        // the ratio is 0.8, so a tape value of 0.8 agrees and one of 0.82 excludes the loan.
        f.AddIf(std::fabs(combined - number(t.loanOCLTV)) > 0.01,
                ". Difference between cLoanOCLTV and loanOCLTV > 1%    ");
    }
    const int modifications = code(t.loanNumberModif);
    // A balance above the original is accepted just for a modified loan without a negative
    // amortisation limit. With 200001 against 200000, one modification and limit 0 pass; no
    // modification, or a limit above 0, excludes.
    f.AddIf(number(t.loanBalCurr) > number(t.loanBalOrig) && (modifications == 0 || number(t.loanNegAmortLim) > 0),
            ". Current Loan Amount is greater than Original Loan Amount and loan hasn't been modified (Number of "
            "Modifications (Field 157) = 0) or Negam.  ");
    // Applies to fixed-rate loans as well, wherever both cells hold figures.
    f.AddIf(number(t.loanLifetimeMaxIRFloor) > number(t.loanLifetimeMaxIRCap),
            ". Lifetime Rate Floor is greater than Lifetime Rate Cap Percent  ");
    const bool rateChanged = number(t.loanCurrCoupon) != number(t.loanIREffectiveOrig);
    // A fraction of months, not rounded, so a fixed period of 59 is still running after 58.5
    // months and one of 58 is over.
    const double monthsPaid =
        (t.cRunDate->GetDate(row) - t.cLoanFirstPayDate->GetDate(row)) / AlgoCountryBase::kDaysPerMonth;
    f.AddIf(rateChanged && method == kAdjustable && number(t.loanIniFixedRatePer) > monthsPaid && modifications == 0,
            ". Current Rate (Field 36) isn't equal to Initial Rate (Field 27) for ARM loans (Amortization Type=2) "
            "and (Run Date - First Payment Date (Field 30)) (in months) is less than initial fixed rate reset (Field "
            "45) with Number of Modifications (Field 157) = 0  ");
    // The derived columns count a moved fixed rate as a modification, so such a loan normally
    // arrives here with a count above 0 and passes.
    f.AddIf(rateChanged && method == kFixed && modifications == 0,
            ". Current Rate (Field 36) isn't equal to Initial Rate (Field 27) for FRM loans (Amortization Type=1) "
            "with Number of Modifications (Field 157) = 0  ");
    if (!null(t.text.loanDateOrigT.Column()) && !null(t.text.loanFirstPayDateT.Column())) {
        const int originated = ParseDateYYYYMMDD(t.text.loanDateOrigT.Get(row, scratch));
        const int firstPayment = ParseDateYYYYMMDD(t.text.loanFirstPayDateT.Get(row, scratch));
        f.AddIf(originated > firstPayment,
                ". First Payment Date of Loan (Field 30) is before Origination Date (Field 25)  ");
    }
    // The two terms together must cover the loan's term: 360 + 0 against 360 passes, against 361
    // it excludes.
    f.AddIf(code(t.loanTermAmortOrig) + code(t.loanOrigIntOnlyTerm) < code(t.loanTermOrig),
            ". Original Amortization Term (Field 28) + Original Interest Only Term (Field 32) is lower Original Term "
            "to Maturity (Field 29)  ");

    // A row that an earlier scenario of the chunk excluded stays excluded:
    // its balance, set to 0 then, would pass checks 15 and 33 now.
    std::string* excludedBefore = static_cast<std::size_t>(row) < exclusionsOfChunk_.size()
                                      ? &exclusionsOfChunk_[static_cast<std::size_t>(row)]
                                      : nullptr;
    // No finding now but one in an earlier scenario: the earlier text is shown again, so the row
    // does not appear excluded without a reason.
    if (f.Count() == 0 && excludedBefore != nullptr && !excludedBefore->empty()) {
        t.cErrorMessage->SetString(row, *excludedBefore);
    } else {
        t.cErrorMessage->SetString(row, f.Text());
        // Kept from the first scenario that excluded the row and not replaced later. A row outside
        // the kept list has no memory and is judged on this scenario's findings alone.
        if (f.Count() > 0 && excludedBefore != nullptr && excludedBefore->empty()) excludedBefore->assign(f.Text());
    }
    if (f.Count() > 0 || (excludedBefore != nullptr && !excludedBefore->empty())) {
        // Not undone: later scenarios of the chunk see the row with balance 0.
        included.SetInt(row, 0);
        us::StoreNumber(*t.loanBalCurr, row, 0.0);
    } else {
        included.SetInt(row, 1);
        // With the rules on, a row gets here just when it has no finding now and none kept, so no
        // excluded loan enters the pool sums.
        AddToPoolSums(row, isFirstScenario);
    }
}
