#!/usr/bin/env python3
"""Writes the example deal for another product variant or a credit-risk
transfer, with four loans of the branches that the generated tape shows
seldom:

    branches.py [P|NP|AltA] [None|ActualLoss|FixedSeverity] [months]

config.xml is rewritten for the product variant (the "_P" names take the
variant's suffix; the Alt-A model reads its stressed CLTV in percent and the
logarithm of its composite, so its coefficients differ), the credit event
and the credit-risk-transfer deal's months to maturity (360 unless given).
Pool_USExample.csv is the tape of generate_tape.py 300 followed by:

  301  60 days late (status 2), with private mortgage insurance;
  302  an adjustable-rate loan three months before maturity, whose rate
       resets in the last two months of its payment-shock projection;
  303  an interest-only loan still in the first half of its 20
       interest-only years;
  304  a modified 15-year loan, valued again in 2024, reviewed with grade
       C, a 40-month clean history with a credit override, non-qualified,
       with lender-paid insurance.

The four are worked through on docs/models/us.md."""

import os
import random
import re
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
from generate_tape import loan  # noqa: E402
from make_config import COLUMNS  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
EVENTS = {"None": "None", "ActualLoss": "Actual Loss", "FixedSeverity": "Fixed Severity"}
# The Alt-A coefficients that differ from the prime ones: the stressed CLTV
# enters in percent, the composite by its logarithm.
ALT_A = {"aIntercept": 3.9, "aRtt_cltv_coeff": 0.018, "aUfa_composite_coeff": 0.9, "aNoDocCoeff": 0.3}

# A current fixed-rate 30-year purchase in Texas, reviewed, the four loans'
# common cells.
BASE = dict(
    loanGroup="", loanUWSource="1", loanPriorChargeAmt="0", propValueLatest="", propPurposeType="1",
    loanPrimaryServicerID="1004", loanOriginatorID="1004", loanLienPosition="1", loanHELOCFlag="0",
    loanPurposeType="6", paymentBeforeMod="0", loanCashOutAmt="0", borrAllTotalMthIncome="9000",
    loanDateOrigT="20180315", loanBalOrig="240000", loanIREffectiveOrig="0.0415", loanTermAmortOrig="360",
    loanTermOrig="360", loanFirstPayDateT="20180501", rw_Counterparty_Rtg="", rw_Tier="1", priorCreditEvent="0",
    feesAndPoints="2400", borrYrsHome="5", loanOrigIntOnlyTerm="0", loanArrsNumPayments="0", loanBalCurr="212000",
    loanCurrCoupon="0.0415", loanPayInstallmentCurr="1166.67", loanIRMargin="0", loanIniFixedRatePer="0",
    loanIRIndex="", loanIniIRCapUp="0", loanIniIRCapDown="0", loanSubseqIRResetPer="0",
    loanLifetimeMaxIRCap="0.0915", loanLifetimeMaxIRFloor="0", loanNegAmortLim="0", borrCurrOtherMthPmt="450",
    borrCoWageMthIncome="0", borrCoOtherMthIncome="0", borrLenEmpl="6.5", borrLenEmplCo="0",
    borrPrimMostRecentFICO="", borrMostRecent12MthPayHist="000000000000", borrMthsBankruptcy="0",
    loanMthsForeclosure="0", borrCertificationType="1", borrPrimEmploymentVerif="1", borrPrimAssetVerif="1",
    borrCoEmploymentVerif="", borrCoAssetVerif="", borrLiquidCashReserves="18000", borrDTI="0.36",
    propRegion1="TX", qmType="QM", propPostCode="75201", propPropertyType="1", propValueOrig="300000",
    loanOCLTV="0.8", loanOLTV="0.8", borrDTIBe="0.38", propValueDateLatestT="", borrMostRecentFICODtT="",
    borrPrimOrigFICOEquifax="712", borrPrimOrigFICOExperian="705", borrPrimOrigFICOTransUnion="718",
    borrFICOModelUsed="", borrCoMostRecentFICO="", borrSecOrigFICOEquifax="", borrSecOrigFICOExperian="",
    borrSecOrigFICOTransUnion="", loanQualificationPayment="0", loanSixMonthAdvance="0", loanAdvanceTotal="0",
    loanTimelineToDate="0", loanPrepmtPenaltyTotTerm="0", loanPrepmtPenaltyType="1", loanSubseqIRUp="0",
    propValuationTypeLatest="", propValuationTypeOrig="1", loanMIProvider="0", loanMIPaidFlag="1",
    borrCoCertificationType="", loanModifiEffectivePmtDtT="", borrQualifMethod="", loanAmortisationMethod="1",
    propSalesPrice="300000", loanNumberModif="0", loanJuniorMortBal="0", loanAggregatorRefills="", borrNumber="1",
    dueDilgenceResults="Y", monthsClean="", fofCreditOverride="0", loanMIPerc="0", applicationDate="20180201",
)

BRANCHES = [
    # 60 days late, two payments in arrears, 92 % lent in 2023 with private
    # cover (insurer 12) paid by the borrower.
    dict(BASE, loanDateOrigT="20230310", loanFirstPayDateT="20230501", applicationDate="20230201",
         loanBalOrig="276000", loanBalCurr="272400", loanIREffectiveOrig="0.0675", loanCurrCoupon="0.0675",
         loanPayInstallmentCurr="1790.14", loanOCLTV="0.92", loanOLTV="0.92",
         borrMostRecent12MthPayHist="000000000012", loanArrsNumPayments="2", loanSixMonthAdvance="2",
         loanAdvanceTotal="3580.28", loanTimelineToDate="2", loanMIProvider="12", loanMIPerc="0.25"),
    # An adjustable-rate 20-year loan three months before maturity: fixed for
    # 238 months, then reset every month; qualified at a payment below the
    # loan's.
    dict(BASE, loanDateOrigT="20040812", loanFirstPayDateT="20041001", applicationDate="20040701",
         loanBalOrig="150000", loanBalCurr="3939", loanIREffectiveOrig="0.05", loanCurrCoupon="0.05",
         loanPayInstallmentCurr="989.93", loanTermAmortOrig="240", loanTermOrig="240", loanAmortisationMethod="2",
         loanIRIndex="1", loanIRMargin="0.0275", loanIniFixedRatePer="238", loanSubseqIRResetPer="1",
         loanIniIRCapUp="0.02", loanSubseqIRUp="0.01", loanLifetimeMaxIRCap="0.1", loanLifetimeMaxIRFloor="0.03",
         loanQualificationPayment="850", loanOCLTV="0.75", loanOLTV="0.75", propValueOrig="200000",
         propSalesPrice="200000", propRegion1="FL", propPostCode="32801"),
    # Interest only for 240 of its 360 months, in its sixth year.
    dict(BASE, loanDateOrigT="20190110", loanFirstPayDateT="20190301", applicationDate="20181201",
         loanBalOrig="320000", loanBalCurr="320000", loanIREffectiveOrig="0.045", loanCurrCoupon="0.045",
         loanPayInstallmentCurr="1200", loanOrigIntOnlyTerm="240", loanTermAmortOrig="120", loanOCLTV="0.8",
         loanOLTV="0.8", propValueOrig="400000", propSalesPrice="400000", propRegion1="NY", propPostCode="11201"),
    # A modified 15-year loan of 2016 in Georgia, valued at 120000 in January
    # 2024, income not verified, graded C, clean for 40 months with a credit
    # override of a half, non-qualified, with lender-paid cover of 25 %
    # (insurer 38).
    dict(BASE, loanDateOrigT="20160620", loanFirstPayDateT="20160801", applicationDate="20160501",
         loanBalOrig="180000", loanBalCurr="104000", loanIREffectiveOrig="0.039", loanCurrCoupon="0.039",
         loanPayInstallmentCurr="1322.44", loanTermAmortOrig="180", loanTermOrig="180", loanNumberModif="1",
         borrCertificationType="4", dueDilgenceResults="C", borrMostRecent12MthPayHist="0" * 40,
         fofCreditOverride="0.5", qmType="NQM", loanOCLTV="0.9", loanOLTV="0.9", propValueOrig="200000",
         propSalesPrice="200000", propValueLatest="120000", propValueDateLatestT="20240105",
         propValuationTypeLatest="2", loanMIProvider="38", loanMIPerc="0.25", propRegion1="GA",
         propPostCode="30303"),
]


def rewritten(config, variant, event, months):
    suffix = "_" + variant
    config = re.sub(r"<Code>(a\w+?)_P</Code>", lambda m: "<Code>" + m.group(1) + suffix + "</Code>", config)

    def value(code, text):
        nonlocal config
        config, found = re.subn(r"(<Code>" + code + r"</Code>.*?<Value>)[^<]*(</Value>)",
                                lambda m: m.group(1) + str(text) + m.group(2), config, count=1)
        if not found:
            raise SystemExit(f"config.xml has no assumption {code}")

    value("aRunType", "US_" + variant)
    value("aCrtCreditEventType", EVENTS[event])
    value("aCrtDealTermToMaturity", months)
    if variant == "AltA":
        for stem, number in ALT_A.items():
            value(stem + suffix, number)
    return config


def main():
    args = sys.argv[1:]
    variant = args[0] if args else "P"
    event = args[1] if len(args) > 1 else "None"
    months = int(args[2]) if len(args) > 2 else 360
    if variant not in ("P", "NP", "AltA") or event not in EVENTS:
        raise SystemExit(__doc__)
    path = os.path.join(HERE, "config.xml")
    with open(path, encoding="utf-8") as f:
        config = f.read()
    if "<Value>US_P</Value>" not in config:
        raise SystemExit("config.xml is not the example's prime deal: copy the example folder again")
    with open(path, "w", encoding="utf-8") as f:
        f.write(rewritten(config, variant, event, months))
    rng = random.Random(20240630)
    with open(os.path.join(HERE, "Pool_USExample.csv"), "w", encoding="utf-8") as f:
        rows = [loan(rng, number) for number in range(1, 301)] + [dict(b) for b in BRANCHES]
        for number, cells in enumerate(rows, 1):
            cells["rowNumber"] = str(number)
            cells.setdefault("loanID", f"US{number:07d}")
            cells.setdefault("borrowerID", f"B{number:07d}")
            f.write(",".join(cells[c] for c in COLUMNS) + "\n")


if __name__ == "__main__":
    main()
