#!/usr/bin/env python3
"""Writes a Norwegian example data tape: generate_tape.py [loans] [file] [--header].
The same count always gives the same tape (fixed seed). lumorun reads every
line as a loan, in the column order of config.xml's field definitions (taken
from make_config.py), so the column-name line is written only on request
(--header).

The loans are synthetic Norwegian home loans originated 2008 to 2024, twelve
profiles taken in turn, each loan varied a little: the region from the tape,
from the postcode (one postcode the list does not hold) or the default; full,
automated, indexed and desktop valuations; prime and near-prime products,
buy-to-let loans with their interest cover, interest-only loans, prior
charges and flexible loans with a drawable amount; first-time buyers,
payment holidays, debt consolidation and right-to-buy purchases; bankrupt
borrowers, county court judgements counted and by amount and age, prior and
current arrears; self-certified incomes, mortgage insurance and the loans
flagged for the "other" hits."""

import datetime
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
from make_config import COLUMNS, POSTCODES  # noqa: E402

RUN_DATE = datetime.date(2025, 1, 1)

# The profiles, taken in turn; a key missing takes the plain loan's value:
# an owner-occupied prime repayment loan valued in full, region on the tape.
PROFILES = [
    dict(),
    dict(region=None, postcode_region=1, valuation="AVM", ftb=True),
    dict(region=None, postcode="9800 VARDO", valuation="INDEX", purpose="REMORTGAGE", debt_consolidation=True),
    dict(btl=True, icr=1.4, product="NEARPRIME", certification="SELF_CERTIFIED", property_purpose=3),
    dict(mortgage_type="IO", prior=(200000, 600000), pay_holiday=True),
    dict(bankrupt=3.0, product="NEARPRIME", employment=5),
    dict(judgements=(1, 2, 0, 20000, 2.0, 0), employment=4),
    dict(judgements=(0, 0, 15000, 0, 0, 1.5), valuation="DESKTOP"),
    dict(prior_arrears=(2, 0), arrears=2, product="NEARPRIME", certification="SELF_CERTIFIED"),
    dict(purpose="PURCHASE", rtb=True, mi="Insurer A", flexible=True, other1=True),
    dict(region=None, postcode=None, margin=None, good_performance=True),
    dict(region=1, value=(9000000, 14000000), valuation="AVM", confidence=0.9, other5=True),
]


def loan(rng, n):
    p = PROFILES[n % len(PROFILES)]
    origination = datetime.date(rng.randint(2008, 2024), rng.randint(1, 12), rng.randint(1, 28))
    term = rng.choice([240, 300, 360])
    elapsed = (RUN_DATE.year - origination.year) * 12 + RUN_DATE.month - origination.month
    value = rng.randrange(*p.get("value", (2500000, 7000000)), 10000)
    balance = round(value * rng.uniform(0.55, 0.9), -3)
    current = balance if p.get("mortgage_type") == "IO" else round(balance * max(0.1, 1 - elapsed / term * 0.9), 2)
    prior = rng.randrange(*p["prior"], 10000) if "prior" in p else 0
    latest = int(round(value * rng.uniform(0.95, 1.3), -4))
    valued = origination + datetime.timedelta(days=rng.randint(-60, max((RUN_DATE - origination).days - 30, 0)))
    valuation = p.get("valuation", "FULL")
    region = p.get("region", rng.randint(1, 13))
    if "postcode" in p:
        postcode = p["postcode"]
    else:
        postcode = rng.choice(POSTCODES[p.get("postcode_region") or (region or 1)]) + " BY"
    avm = valuation == "AVM"
    judgements = p.get("judgements", (0, 0, 0, 0, 0, 0))
    income = rng.randrange(450000, 1500000, 5000)
    cells = {
        "rowNumber": str(n + 1), "loanID": f"NO{n:07d}", "borrowerID": f"B{n:07d}", "propertyID": f"P{n:07d}",
        "loanDateOrig": origination.isoformat(), "loanTermOrig": str(term),
        "loanTermMaturity": str(max(term - elapsed, 1)), "loanBalOrig": f"{balance:.2f}",
        "loanBalCurr": f"{current:.2f}", "loanPriorChargeAmt": str(prior), "loanAssoLoanBalOrig": "0",
        "loanAssoLoanBalCurr": "0", "loanIsFlexible": "Y" if p.get("flexible") else "N",
        "loanMaxDrawableAmt": f"{balance:.2f}" if p.get("flexible") else "0", "loanPayFreq": "1",
        "loanMortgageType": p.get("mortgage_type", "REPAYMENT"), "loanPurposeType": p.get("purpose", "PURCHASE"),
        "loanFlagBTL": "Y" if p.get("btl") else "N", "loanFlagFTB": "Y" if p.get("ftb") else "N",
        "loanPayHoliday": "Y" if p.get("pay_holiday") else "N", "loanIRType": str(rng.choice([1, 2])),
        "loanIRMargin": "" if "margin" in p else f"{rng.randrange(80, 250, 5) / 10000:.4f}",
        "loanOriginator": str(rng.randint(1, 3)), "loanICR": str(p["icr"]) if "icr" in p else "",
        "loanArrsMonths": str(p.get("arrears", 0)), "loanMIProvider": p.get("mi", "None"),
        "loanMIAttachmentFloor": "0.5" if "mi" in p else "0", "loanProductType": p.get("product", "PRIME"),
        "loanCurrCoupon": f"{rng.randrange(450, 700, 5) / 10000:.4f}",
        "loanFlagDebtConsolidation": "Y" if p.get("debt_consolidation") else "N",
        "loanFlagRTB": "Y" if p.get("rtb") else "N",
        "loanRTBPurchPrice": f"{balance * 0.8:.2f}" if p.get("rtb") else "0",
        "loanRTBDiscountProtect": "Title Insurance" if p.get("rtb") else "",
        "loanRTBPurchDate": origination.isoformat() if p.get("rtb") else "",
        "loanOther1": "Y" if p.get("other1") else "N", "loanOther2": "N", "loanOther3": "N", "loanOther4": "N",
        "loanOther5": "Y" if p.get("other5") else "N",
        "loanTeaserPeriodEndDate": "2020-01-01" if p.get("good_performance") else "",
        "loanWorstArrearsLast5yAmt": "0" if p.get("good_performance") else "",
        "propValueOrig": str(value), "propValueLatest": str(value if avm else latest),
        "propValueDateLatest": valued.isoformat(), "propValuationTypeLatest": valuation,
        "propAVMValue": str(latest) if avm else "0", "propAVMValuationDate": valued.isoformat() if avm else "",
        "propAVMValuationConfidence": str(p.get("confidence", 0.8)) if avm else "",
        "propAVMProvider": "1" if avm else "", "propRegion2": "" if region is None else str(region),
        "propPostCode": "" if postcode is None else postcode, "propPurposeType": str(p.get("property_purpose", 1)),
        "borrPrimaryGrossIncome": str(income), "borrSecondaryGrossIncome": str(rng.choice([0, 0, 350000])),
        "guarGrossIncome": "0", "borrEmplType": str(p.get("employment", rng.choice([1, 2, 3]))),
        "borrCertificationType": p.get("certification", "VERIFIED"),
        "borrFlagBOIVA": "Y" if "bankrupt" in p else "N", "borrBOIVAYearDischarged": str(p.get("bankrupt", "")),
        "borrCCJNo_satisfied": str(judgements[0]), "borrCCJNo_unsatisfied": str(judgements[1]),
        "borrCCJValue_satisfied": str(judgements[2]), "borrCCJValue_unsatisfied": str(judgements[3]),
        "borrCCJYears": str(judgements[4]), "borrCCJSatisfiedYears": str(judgements[5]),
        "borrPriorMortgageArr_upto6M": str(p.get("prior_arrears", (0, 0))[0]),
        "borrPriorMortgageArr_above6M": str(p.get("prior_arrears", (0, 0))[1]),
        "propAVMValuationConfidLatest": "", "propAVMProviderLatest": "",
        "borrPrimaryNetncome": str(round(income * 0.7)), "borrSecondaryNetIncome": "0",
    }
    return ",".join(cells.get(c, "") for c in COLUMNS)


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    count = int(args[0]) if args else 1000
    path = args[1] if len(args) > 1 else "Pool_NorwegianExample.csv"
    rng = random.Random(20250101)
    with open(path, "w", encoding="utf-8") as out:
        if "--header" in sys.argv:
            out.write(",".join(COLUMNS) + "\n")
        for n in range(count):
            out.write(loan(rng, n) + "\n")


if __name__ == "__main__":
    main()
