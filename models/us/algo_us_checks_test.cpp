/*
 * Runs the US tape warnings, tape defaults and exclusion checks on small chunks and compares the
 * resulting texts and cells. A case starts from loan L1, which passes everything, changes a few
 * cells and calls Prepare, which takes the rows through the pre-loan step; exclusion cases then
 * call CheckLoanEligibility. Warnings are read from cValidationMessage and leave the loan
 * included, while exclusions are read from cErrorMessage together with the loan count and the
 * balance. Tape cells must be set before Prepare, whereas the composite and the zip flag of an
 * exclusion case are written after it, just before the checks read them. Some tests prepare the
 * same chunk a second time, to show what one scenario leaves behind for the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "models/us/testing/us_test_support.h"

namespace {

using ustest::Chunk;
using Cells = std::vector<std::pair<std::string, std::string>>;

// The cells that make loan L1 an adjustable-rate loan passing every check.
const Cells kArm = {{"loanAmortisationMethod", "2"}, {"loanLifetimeMaxIRFloor", "0.02"},
                    {"loanLifetimeMaxIRCap", "0.1"}, {"loanSubseqIRUp", "0.01"},
                    {"loanIniIRCapUp", "0.02"},      {"loanIniFixedRatePer", "60"},
                    {"loanSubseqIRResetPer", "12"},  {"loanIRIndex", "1"}};

// The case's cells go after those of kArm and are written in that order, so a case can replace one
// of them: with a floor of "0" added, the 0.02 is written first and then overwritten. Put in
// front, the case's value would be lost.
Cells Arm(Cells more) {
    Cells cells = kArm;
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

// One row of the warning table: the changes to L1 and the complete text they must give.
struct WarningCase {
    const char* what;
    // Column names with their tape text. An empty text makes the cell missing, which is not the
    // same as "0": for the length of employment the first gives the "Missing" warning and the
    // second the range warning.
    Cells cells;
    // The whole column, with the running numbers and the two spaces that end most texts. As it is
    // compared for equality, a further warning that nobody expected also fails the case.
    std::string expected;
    // Runs after the cells are written and before Prepare, for columns a tape cell does not set,
    // such as cPropHasUfaZip. Rows that do not need it leave it out.
    std::function<void(Chunk&)> before = nullptr;
};

// Many limits are tried on both sides, so that a change from "above" to "at least" is noticed: a
// payment of 100000 passes and 100000.01 warns, an origination on 19901231 passes and one a day
// earlier warns.
TEST(UsLoanChecks, WarningsAtTheirBoundaries) {
    // Each row should trigger one check and keep the others quiet. Where a check depends on
    // another cell, the row sets that cell too: the missing advance is noticed just because the
    // history was changed to end in 1.
    const WarningCase cases[] = {
        {"clean L1", {}, ""},
        {"zip look-up", {}, "1. ERF based on Zip lookup  ", [](Chunk& c) { c.table().cPropHasUfaZip->SetBool(0, true); }},
        {"VOI", {{"borrCertificationType", ""}}, "1. VOI Missing  "},
        {"VOA", {{"borrPrimAssetVerif", ""}}, "1. VOA Missing  "},
        {"VOE", {{"borrPrimEmploymentVerif", ""}}, "1. VOE Missing  "},
        {"two findings", {{"borrCertificationType", ""}, {"borrPrimAssetVerif", ""}},
         "1. VOI Missing  2. VOA Missing  "},
        {"employment missing", {{"borrLenEmpl", ""}}, "1. Length of Employment Missing  "},
        {"employment 0", {{"borrLenEmpl", "0"}}, "1. Length of Employment Outside acceptable Range  "},
        {"employment 40.5", {{"borrLenEmpl", "40.5"}}, "1. Length of Employment Outside acceptable Range  "},
        {"employment 40", {{"borrLenEmpl", "40"}}, ""},
        {"payment missing", {{"loanPayInstallmentCurr", ""}}, "1. Current Payment Amount Due Missing  "},
        {"payment high", {{"loanPayInstallmentCurr", "100000.01"}},
         "1. Current Payment Amount Due Outside acceptable Range  "},
        {"payment 100000", {{"loanPayInstallmentCurr", "100000"}}, ""},
        {"other payment missing", {{"borrCurrOtherMthPmt", ""}}, "1. Current Other Monthly Payment Missing  "},
        {"other payment high", {{"borrCurrOtherMthPmt", "100001"}},
         "1. Current Other Monthly Payment Outside acceptable Range  "},
        {"reserves missing", {{"borrLiquidCashReserves", ""}}, "1. Liquid / Cash Reservese Missing  "},
        {"reserves high", {{"borrLiquidCashReserves", "10000001"}},
         "1. Liquid / Cash Reserves Outside acceptable Range  "},
        {"purpose missing", {{"loanPurposeType", ""}}, "1. Loan Purpose Missing  "},
        // min(0.02 x 200000, 2000) = 2000.
        {"cash out", {{"loanPurposeType", "8"}, {"loanCashOutAmt", "2000.01"}}, "1. Potential Cashout  "},
        {"cash out 2000", {{"loanPurposeType", "9"}, {"loanCashOutAmt", "2000"}}, ""},
        {"value high", {}, "1. Sales Price Or Original Appraised Property Value Or Most Recent Property Value Outside "
                           "acceptable Range  ",
         [](Chunk& c) { c.table().cPropValueLatest->SetNumber(0, 10000000.01); }},
        {"DTI missing", {{"borrDTI", ""}}, "1. DTI Missing  "},
        {"property type missing", {{"propPropertyType", ""}}, "1. Property Type Missing  "},
        {"property type 36", {{"propPropertyType", "36"}}, "1. Property Type Missing  "},
        {"occupancy missing", {{"propPurposeType", ""}}, "1. Occupancy Type Missing  "},
        {"occupancy 5", {{"propPurposeType", "5"}}, "1. Occupancy Type Missing  "},
        {"original amount 0", {{"loanBalOrig", "0"}}, "1. Original Loan Amount Outside acceptable Range  "},
        {"original amount 1e7", {{"loanBalOrig", "10000000"}}, "1. Original Loan Amount Outside acceptable Range  "},
        {"current amount 0", {{"loanBalCurr", "0"}}, "1. Current Loan Amount Outside acceptable Range  "},
        {"originated 1990-12-30", {{"loanDateOrigT", "19901230"}}, "1. Origination Date Outside acceptable Range  "},
        {"originated 1990-12-31", {{"loanDateOrigT", "19901231"}}, ""},
        {"origination unreadable", {{"loanDateOrigT", "2015-01-10"}}, "1. Origination Date Outside acceptable Range  "},
        {"original rate 0", {{"loanIREffectiveOrig", "0"}}, "1. Original Interest Rate Outside acceptable Range  "},
        {"original rate 30", {{"loanIREffectiveOrig", "30"}}, "1. Original Interest Rate Outside acceptable Range  "},
        {"current rate 30", {{"loanCurrCoupon", "30"}}, "1. Current Interest Rate Outside acceptable Range  "},
        {"ARM passing", kArm, ""},
        // Without ARM the rate caps are not looked at.
        {"fixed, cap missing", {{"loanLifetimeMaxIRCap", ""}}, ""},
        {"ARM floor 0", Arm({{"loanLifetimeMaxIRFloor", "0"}}),
         "1. Lifetime Minimum Rate (Floor) Outside acceptable Range  "},
        {"ARM cap missing", Arm({{"loanLifetimeMaxIRCap", ""}}), "1. Lifetime Maximum Rate (Ceiling) Missing  "},
        {"ARM cap 100", Arm({{"loanLifetimeMaxIRCap", "100"}}),
         "1. Lifetime Maximum Rate (Ceiling) Outside acceptable Range  "},
        {"ARM subsequent cap missing", Arm({{"loanSubseqIRUp", ""}}),
         "1. Subsequent Interest Rate Cap (Change Up) Missing  "},
        {"ARM subsequent cap 100", Arm({{"loanSubseqIRUp", "100"}}),
         "1. Subsequent Interest Rate Cap (Change Up) Outside acceptable Range  "},
        {"ARM margin 0", Arm({{"loanIRMargin", "0"}}), "1. Gross Margin Outside acceptable Range  "},
        {"ARM initial cap missing", Arm({{"loanIniIRCapUp", ""}}),
         "1. Initial Interest Rate Cap (Change Up) Missing  "},
        {"ARM initial cap -1", Arm({{"loanIniIRCapUp", "-1"}}),
         "1. Initial Interest Rate Cap (Change Up) Outside acceptable Range  "},
        {"ARM fixed period missing", Arm({{"loanIniFixedRatePer", ""}}), "1. Initial Fixed Rate Period Missing  "},
        {"lien 3", {{"loanLienPosition", "3"}}, "1. Lien Position Outside acceptable Range  "},
        {"lien 0", {{"loanLienPosition", "0"}}, "1. Lien Position Outside acceptable Range  "},
        {"senior negative", {{"loanPriorChargeAmt", "-1"}}, "1. Senior Loan Amount(s) Outside acceptable Range  "},
        {"senior 1e7", {{"loanPriorChargeAmt", "10000000"}}, "1. Senior Loan Amount(s) Outside acceptable Range  "},
        {"senior missing", {{"loanPriorChargeAmt", ""}}, ""},
        {"junior 1e7", {{"loanJuniorMortBal", "10000000"}}, "1. Junior Mortgage Balance Outside acceptable Range  "},
        {"first payment 1990", {{"loanFirstPayDateT", "19901230"}},
         "1. First Payment Date of Loan Outside acceptable Range  "},
        {"eleven months", {{"borrMostRecent12MthPayHist", "00000000000"}},
         "1. Most Recent 12-month Pay History Missing or Less than 12 observations  "},
        {"interest-only term missing", {{"loanOrigIntOnlyTerm", ""}}, "1. Original Interest Only Term Missing  "},
        {"MI flag missing", {{"loanMIPaidFlag", ""}}, "1. MI: Lender or Borrower Paid Missing  "},
        {"MI flag 3", {{"loanMIPaidFlag", "3"}}, "1. MI: Lender or Borrower Paid Outside acceptable Range  "},
        {"MI provider 1", {{"loanMIProvider", "1"}, {"loanMIPaidFlag", ""}}, ""},
        // A history that does not end clean needs the advance and timeline.
        {"advance missing", {{"borrMostRecent12MthPayHist", "000000000001"}, {"loanAdvanceTotal", ""}},
         "1. Advance Total Missing  "},
        {"timeline missing", {{"borrMostRecent12MthPayHist", "000000000001"}, {"loanTimelineToDate", ""}},
         "1. Timeline to date Missing  "},
        {"clean history, both missing", {{"loanAdvanceTotal", ""}, {"loanTimelineToDate", ""}}, ""},
    };
    // A new chunk for each case, because Prepare writes defaults into the table. In a shared one
    // the 37, the 3 and the 1.0 of one case would still be there for the next.
    for (const WarningCase& w : cases) {
        Chunk c;
        for (const auto& [name, text] : w.cells) c.Cell(name, text);
        // Calling an empty std::function throws, so the hook is tested first.
        if (w.before) w.before(c);
        c.Prepare();
        // EXPECT lets the loop go on after a failure, so the case's name is needed in the output
        // to tell which row failed.
        EXPECT_EQ(c.Text("cValidationMessage"), w.expected) << w.what;
        // Warnings never exclude.
        EXPECT_EQ(c.Number("cLoanCount"), 1) << w.what;
    }
}

// Opens four gaps at once and reads the cells after one Prepare, then prepares again to see which
// default still counts as a gap.
TEST(UsLoanChecks, TapeDefaults) {
    Chunk c;
    c.Cell("propPropertyType", "");
    // Code 4 is a filled cell that the checks treat as missing, so this covers the branch an empty
    // cell would not.
    c.Cell("propPurposeType", "4");
    c.Cell("borrowerID", "");
    c.Cell("loanSubseqIRUp", "0");
    c.Prepare();
    EXPECT_EQ(c.Number("propPropertyType"), 37);
    EXPECT_EQ(c.Number("propPurposeType"), 3);
    // The report column holds 0 although the tape column now holds 37.
    EXPECT_EQ(c.Number("cRptpropPropertyType"), 0);
    // The borrower ID was emptied above and has been filled from the loan ID.
    EXPECT_EQ(c.Text("borrowerID"), "L1");
    // L1 is a fixed-rate loan here, which shows that the cap default does not depend on the
    // amortisation method.
    EXPECT_EQ(c.Number("loanSubseqIRUp"), 1.0);
    EXPECT_EQ(c.Number("loanIniIRCapUp"), 1.0);
    EXPECT_EQ(c.Number("loanLifetimeMaxIRCap"), 1.0);
    // The property type stays missing on the tape: the warning comes again.
    // The property type stays missing on the tape: its warning comes again;
    // the occupancy code 4 became 3.
    c.Prepare(6, false);
    EXPECT_EQ(c.Text("cValidationMessage"), "1. Property Type Missing  ");
}

// An adjustable loan whose lifetime cap is 0 warns in the first scenario;
// the tape default then makes the cap 1.0 for the chunk's later scenarios.
TEST(UsLoanChecks, AZeroCapWarnsOnlyInTheFirstScenario) {
    Chunk c;
    for (const auto& [name, text] : Arm({{"loanLifetimeMaxIRCap", "0"}})) c.Cell(name, text);
    c.Prepare(1, true);
    // The range is judged before the default is written, and 0 is refused because the lower end is
    // not part of the range.
    EXPECT_EQ(c.Text("cValidationMessage"), "1. Lifetime Maximum Rate (Ceiling) Outside acceptable Range  ");
    c.Prepare(6, false);
    // The cap now reads 1.0, which lies between 0 and 100. No cell was written between the two
    // calls, so the change comes from the first one.
    EXPECT_EQ(c.Text("cValidationMessage"), "");
}

// Held without its number, since that depends on how many findings come before it: a case writes
// "3" in front when it expects this as the third.
const char* const kDifference = ". Difference between cLoanOCLTV and loanOCLTV > 1%    ";
const char* const kAmortisation =
    ". Original Amortization Term (Field 28) + Original Interest Only Term (Field 32) is lower Original Term to "
    "Maturity (Field 29)  ";

// Like WarningCase, with two more inputs that the exclusion checks read from derived columns. A
// row that gives a composite has to fill the hook's place as well, with nullptr if it has none,
// because the values are matched by position.
struct ExclusionCase {
    const char* what;
    Cells cells;
    std::string expected;
    std::function<void(Chunk&)> before = nullptr;
    // The composite the foreclosure-frequency step gives L1.
    double composite = 1.155;
    // When true, a composite out of range is reported twice, once for the zip look-up and once in
    // the state check.
    bool zipLookup = false;
};

// Each case passes through Prepare and then one call of CheckLoanEligibility as in a first
// scenario. The text, the loan count and, for an excluded loan, the balance are compared.
TEST(UsLoanChecks, ExclusionsAtTheirBoundaries) {
    // A std::string is needed for "3" + diff: a literal and a character pointer cannot be added.
    const std::string diff = kDifference;
    const std::string amort = kAmortisation;
    // One change can break several checks, and the expected text then lists them in the order in
    // which the checks run. A term of 600 is still in range but longer than L1's amortisation and
    // interest-only terms together. A missing original amount is reported itself, spoils the
    // recomputed ratio and leaves the current balance above it. The case with CLTV 1.1 avoids this
    // by lending 275000 on 250000, which is 1.1 again.
    const ExclusionCase cases[] = {
        {"clean L1", {}, ""},
        {"L2", {{"loanOCLTV", ""}, {"loanTermOrig", ""}},
         "1. Original CLTV Missing  2. Original Term to Maturity Missing  3" + diff},
        // The balance follows the ratio so that the recomputed ratio agrees.
        {"CLTV 1.1", {{"loanOCLTV", "1.1"}, {"loanOLTV", "1.1"}, {"loanBalOrig", "275000"}},
         "1. Original CLTV Outside acceptable Range  "},
        {"CLTV 1.0999", {{"loanOCLTV", "1.0999"}, {"loanOLTV", "1.0999"}, {"loanBalOrig", "274975"}}, ""},
        {"CLTV 0", {{"loanOCLTV", "0"}, {"loanBalOrig", "0"}, {"loanBalCurr", "0"}}, "1. Original CLTV Outside acceptable Range  "},
        {"no score", {{"borrPrimOrigFICOEquifax", ""}, {"borrPrimOrigFICOExperian", ""},
                      {"borrPrimOrigFICOTransUnion", ""}},
         "1. Most Recent Primary Borrower FICO Missing  "},
        {"score 349", {{"borrPrimOrigFICOEquifax", "349"}, {"borrPrimOrigFICOExperian", "349"},
                       {"borrPrimOrigFICOTransUnion", "349"}},
         "1. FICO Outside acceptable Range  "},
        {"score 350", {{"borrPrimOrigFICOEquifax", "350"}, {"borrPrimOrigFICOExperian", "350"},
                       {"borrPrimOrigFICOTransUnion", "350"}},
         ""},
        {"score 901", {{"borrPrimOrigFICOEquifax", "901"}, {"borrPrimOrigFICOExperian", "901"},
                       {"borrPrimOrigFICOTransUnion", "901"}},
         "1. FICO Outside acceptable Range  "},
        {"zip composite 0", {}, "1. ERF Outside acceptable Range  2. ERF Outside acceptable Range  ", nullptr, 0,
         true},
        {"zip composite 9.99", {}, "", nullptr, 9.99, true},
        {"composite 10", {}, "1. ERF Outside acceptable Range  ", nullptr, 10},
        {"composite 0", {}, "1. ERF Outside acceptable Range  ", nullptr, 0},
        {"Puerto Rico", {{"propRegion1", "PR"}}, "1. State Missing  "},
        {"state missing, composite 0", {{"propRegion1", ""}}, "1. State Missing  ", nullptr, 0},
        // Without any value: the tape's gaps stay visible, and the ratio is
        // measured against 0.1.
        {"no value", {{"propSalesPrice", ""}, {"propValueOrig", ""}, {"propValueLatest", ""}},
         "1. Sales Price And Original Appraised Property Value And Most Recent Property Value Missing  2. Property "
         "Value Ratio Missing (Purchase Loan)  3" + diff},
        {"purchase without price", {{"propSalesPrice", ""}}, "1. Property Value Ratio Missing (Purchase Loan)  "},
        {"refinance without value", {{"propValueOrig", ""}, {"loanPurposeType", "1"}},
         "1. Property Value Ratio Missing (Non Purchase Loan)  "},
        {"term 60", {{"loanTermOrig", "60"}}, ""},
        {"term 59", {{"loanTermOrig", "59"}}, "1. Original Term to Maturity Outside acceptable Range  "},
        {"term 600", {{"loanTermOrig", "600"}}, "1" + amort},
        {"term 601", {{"loanTermOrig", "601"}}, "1. Original Term to Maturity Outside acceptable Range  2" + amort},
        {"DTI 1", {{"borrDTI", "1"}}, "1. DTI Outside acceptable Range  "},
        {"DTI 0.9999", {{"borrDTI", "0.9999"}}, ""},
        {"original amount missing", {{"loanBalOrig", ""}},
         "1. Original Loan Amount Missing  2" + diff +
             "3. Current Loan Amount is greater than Original Loan Amount and loan hasn't been modified (Number of "
             "Modifications (Field 157) = 0) or Negam.  "},
        {"current amount missing", {{"loanBalCurr", ""}}, "1.Current Loan Amount Missing  "},
        {"origination missing", {{"loanDateOrigT", ""}}, "1. Origination Date Missing  "},
        {"original rate missing", {{"loanIREffectiveOrig", ""}}, "1. Original Interest Rate Missing  "},
        {"current rate missing", {{"loanCurrCoupon", ""}}, "1. Current Interest Rate Missing  "},
        {"ARM floor missing", Arm({{"loanLifetimeMaxIRFloor", ""}}), "1. Lifetime Minimum Rate (Floor) Missing  "},
        {"ARM margin missing", Arm({{"loanIRMargin", ""}}), "1. Gross Margin Missing  "},
        {"fixed, floor missing", {{"loanLifetimeMaxIRFloor", ""}}, ""},
        {"lien missing", {{"loanLienPosition", ""}}, "1. Lien Position Missing or Greater than 2  "},
        {"amortisation missing", {{"loanTermAmortOrig", ""}}, "1. Original Amortization Term Missing  2" + amort},
        {"amortisation 601", {{"loanTermAmortOrig", "601"}},
         "1. Original Amortization Term Outside acceptable Range  "},
        {"first payment missing", {{"loanFirstPayDateT", ""}}, "1. First Payment Date Missing  "},
        {"back-end DTI 0", {{"borrDTIBe", "0"}}, "1. Updated DTI (Back-end) Outside acceptable Range  "},
        {"history ends X", {{"borrMostRecent12MthPayHist", "00000000000X"}},
         "1. Most Recent 12-month Pay History Doesn't end with X nor 7  "},
        {"history ends 7", {{"borrMostRecent12MthPayHist", "000000000007"}},
         "1. Most Recent 12-month Pay History Doesn't end with X nor 7  "},
        {"method missing", {{"loanAmortisationMethod", ""}}, "1. Amortization Type Missing  "},
        {"method 3", {{"loanAmortisationMethod", "3"}}, "1. Amortization Type Outside acceptable Range  "},
        {"interest only 241", {{"loanOrigIntOnlyTerm", "241"}},
         "1. Original Interest Only Term Outside acceptable Range  "},
        {"interest only 240", {{"loanOrigIntOnlyTerm", "240"}}, ""},
        {"fixed period -1", {{"loanIniFixedRatePer", "-1"}}, "1. Initial Fixed Rate Period Outside acceptable Range  "},
        {"ARM reset period missing", Arm({{"loanSubseqIRResetPer", ""}}),
         "1. Subsequent Interest Rate Reset Period Missing For Amortization Type = 2 "},
        {"balance above original", {{"loanBalCurr", "200001"}},
         "1. Current Loan Amount is greater than Original Loan Amount and loan hasn't been modified (Number of "
         "Modifications (Field 157) = 0) or Negam.  "},
        {"balance above original, modified", {{"loanBalCurr", "200001"}, {"loanNumberModif", "1"}}, ""},
        {"balance above original, negative amortisation",
         {{"loanBalCurr", "200001"}, {"loanNumberModif", "1"}, {"loanNegAmortLim", "0.1"}},
         "1. Current Loan Amount is greater than Original Loan Amount and loan hasn't been modified (Number of "
         "Modifications (Field 157) = 0) or Negam.  "},
        {"floor above cap", {{"loanLifetimeMaxIRFloor", "0.05"}, {"loanLifetimeMaxIRCap", "0.04"}},
         "1. Lifetime Rate Floor is greater than Lifetime Rate Cap Percent  "},
        // 2458864 - 2457083 = 1781 days, 58.5 months since the first payment.
        {"ARM rate moved in its fixed period", Arm({{"loanCurrCoupon", "0.05"}, {"loanIniFixedRatePer", "59"}}),
         "1. Current Rate (Field 36) isn't equal to Initial Rate (Field 27) for ARM loans (Amortization Type=2) and "
         "(Run Date - First Payment Date (Field 30)) (in months) is less than initial fixed rate reset (Field 45) "
         "with Number of Modifications (Field 157) = 0  "},
        {"ARM rate moved after it", Arm({{"loanCurrCoupon", "0.05"}, {"loanIniFixedRatePer", "58"}}), ""},
        // The derived columns count a fixed rate that moved as modified...
        {"fixed rate moved", {{"loanCurrCoupon", "0.05"}}, ""},
        // ... unless the modification count is locked by an override.
        {"fixed rate moved, count locked", {{"loanCurrCoupon", "0.05"}},
         "1. Current Rate (Field 36) isn't equal to Initial Rate (Field 27) for FRM loans (Amortization Type=1) "
         "with Number of Modifications (Field 157) = 0  ",
         [](Chunk& c) { c.table().loanNumberModif->SetReadOnly(); }},
        {"first payment before origination", {{"loanDateOrigT", "20150401"}},
         "1. First Payment Date of Loan (Field 30) is before Origination Date (Field 25)  "},
    };
    // The chunk must be new for each case: an exclusion sets the balance to 0 and its findings are
    // kept for later scenarios, so a following case would start out excluded.
    for (const ExclusionCase& x : cases) {
        Chunk c;
        for (const auto& [name, text] : x.cells) c.Cell(name, text);
        // Must come before Prepare. The case with the locked count depends on it, since Prepare
        // would otherwise raise the count of modifications and the finding would not be made.
        if (x.before) x.before(c);
        c.Prepare();
        // Written after Prepare so that the checks meet the case's own value. The default 1.155
        // lies between 0 and 10 and adds no finding.
        c.table().cRptUfaComposite->SetNumber(0, x.composite);
        c.table().cPropHasUfaZip->SetBool(0, x.zipLookup);
        // Row 0 is the single loan L1, and true stands for the first scenario, so no earlier
        // findings are involved.
        c.algo().CheckLoanEligibility(0, true);
        EXPECT_EQ(c.Text("cErrorMessage"), x.expected) << x.what;
        // Any finding at all excludes, so the expected text also gives the expected count and no
        // case needs a flag of its own.
        const bool excluded = !x.expected.empty();
        EXPECT_EQ(c.Number("cLoanCount"), excluded ? 0 : 1) << x.what;
        // Just excluded loans are held to 0. The balance of an included loan differs from case to
        // case and is not compared here.
        if (excluded) {
            EXPECT_EQ(c.Number("loanBalCurr"), 0.0) << x.what;
        }
    }
}

// Uses the tape whose second loan, L2, is excluded when the rules are on, as the next test shows.
// Here the switch is FALSE, so it is the switch and not the data that keeps L2 in.
TEST(UsLoanChecks, WithoutExclusionRulesEveryRowStaysIncluded) {
    Chunk loans(ustest::TapeLines("tape_l2.csv"), {{"@EXCLUSION@", "FALSE"}});
    loans.Prepare();
    // A marker to show that the column is not written at all. Had the checks run, the text would
    // have been replaced by findings or by an empty one.
    loans.table().cErrorMessage->SetString(1, "kept");
    for (int row = 0; row < 2; ++row) loans.algo().CheckLoanEligibility(row, true);
    EXPECT_EQ(loans.Number("cLoanCount", 1), 1);
    EXPECT_EQ(loans.Text("cErrorMessage", 1), "kept");
    // The tape's balance is still there, whereas an exclusion would have made it 0.
    EXPECT_EQ(loans.Number("loanBalCurr", 1), 180000);
}

// Takes both loans through the first scenario and then L2 through a second one on the same chunk,
// because what happens to an excluded row between scenarios cannot be seen in a single run.
TEST(UsLoanChecks, AnExcludedRowKeepsItsZeroBalanceAndIsCheckedAgain) {
    Chunk c(ustest::TapeLines("tape_l2.csv"));
    c.Prepare(1, true);
    for (int row = 0; row < 2; ++row) {
        // A composite within its limits for both rows, so that no ERF finding is added and L2 is
        // excluded for its own gaps alone.
        c.table().cRptUfaComposite->SetNumber(row, 1.155);
        c.algo().CheckLoanEligibility(row, true);
    }
    // L1 shares the chunk with the excluded loan and is not affected by it.
    EXPECT_EQ(c.Number("cLoanCount", 0), 1);
    EXPECT_EQ(c.Number("cLoanCount", 1), 0);
    // The row's output line starts with the findings and ends with the loan ID, so this also shows
    // that they stand against L2 and not against its neighbour.
    EXPECT_EQ(c.table().GetRowText(1),
              "1. Original CLTV Missing  2. Original Term to Maturity Missing  3. Difference between cLoanOCLTV and "
              "loanOCLTV > 1%    ,,L2\n");
    EXPECT_TRUE(c.set().isFirstScenario_);
    // The next scenario: the reset empties the mark, the checks run again.
    c.Prepare(6, false);
    // Read after the second Prepare and before the checks run again: the loan is not counted at
    // this point.
    EXPECT_EQ(c.Number("cLoanCount", 1), 0);
    // Prepare does not bring the tape's balance back, so the 0 written by the exclusion lasts into
    // this scenario.
    EXPECT_EQ(c.Number("loanBalCurr", 1), 0);
    // This warning is a result of the exclusion: the balance is 0 now, and 0 is outside the
    // accepted range.
    EXPECT_EQ(c.Text("cValidationMessage", 1), "1. Current Loan Amount Outside acceptable Range  ");
    // Set again for L2 before its second check, so that the composite is no reason for the result
    // below.
    c.table().cRptUfaComposite->SetNumber(1, 1.155);
    c.algo().CheckLoanEligibility(1, false);
    // Excluded again. New findings and findings kept from the first scenario lead to the same
    // branch, so the row cannot return to the pool with its balance of 0.
    EXPECT_EQ(c.Number("cLoanCount", 1), 0);
    // The flag in the assumption set follows the argument of the call, having been true after the
    // first scenario.
    EXPECT_FALSE(c.set().isFirstScenario_);
}

}  // namespace
