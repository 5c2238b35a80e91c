#!/usr/bin/env python3
"""Writes a Spanish example data tape: generate_tape.py [loans] [file]
[--header]. The same count always gives the same tape. lumorun reads every
line as a loan, in the column order of config.xml's field definitions (taken
from make_config.py), so the column-name line is written only on request
(--header).

The loans cycle through sixteen profiles, one for each feature the model
page names: a plain repayment loan, a credit line behind a prior charge with
mortgage insurance found by its postcode, protected housing (VPO) with and
without its subsidy, a loan restructured lately and one restructured years
ago, arrears, a foreign second home, a commercial property on two securities,
a grace period with payment holidays and a teaser rate, a large family on a
40-year term, the "other" flags and a fixed maturity, a loan without
province or postcode, a postcode the list does not hold, a jumbo home, an
interest-only loan. Each pass of the sixteen varies the values, the dates
and the province of each profile a little; loan 2 is the loan
docs/models/esp.md works through."""

import datetime
import os
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_config import FIELDS, POSTCODES  # noqa: E402

COLUMNS = [f[0] for f in FIELDS]
RUN_DATE = datetime.date(2024, 6, 30)
EURIBOR = 0.036

# The profiles: what differs from a plain owner-occupied repayment loan of a
# resident Spanish employee. value: the property at origination; oltv: the
# loan over it; year, month: origination; years: the term; provinces: the
# provinces the passes take in turn; postcode: the tape gives the postcode
# instead of the province; rate: a fixed rate, or margin: a floating one.
PROFILES = [
    dict(value=260000, oltv=0.8, year=2010, month=3, years=30, provinces=[1, 2, 7], rate=0.031),
    # The loan the model page works through: a credit line in Valencia found
    # by its postcode, behind an earlier loan of 20,000, with mortgage
    # insurance; its rate, reset a while ago, lies below today's reference
    # rate plus its margin.
    dict(value=240000, oltv=0.625, year=2016, month=6, years=25, provinces=[3, 4, 11], postcode=True,
         rate=0.041, margin=0.009, rate_type=2, drawable=180000, cover=20000, prior=20000, security=2,
         income=38000),
    dict(value=140000, oltv=0.8, year=2012, month=9, years=30, provinces=[5, 6, 11], rate=0.029, vpo=True,
         subsidy=12000),
    dict(value=120000, oltv=0.8, year=2009, month=4, years=30, provinces=[5, 8, 12], rate=0.034, vpo=True),
    dict(value=210000, oltv=0.85, year=2007, month=11, years=30, provinces=[4, 6, 3], margin=0.006, rate_type=2,
         restructured=(2024, 1, 20), restructured_value=180000, restructured_income=26000, worst=1200),
    dict(value=300000, oltv=0.8, year=2006, month=5, years=35, provinces=[11, 5, 10], margin=0.008, rate_type=2,
         restructured=(2022, 10, 1), restructured_value=230000, restructured_income=30000),
    dict(value=190000, oltv=0.85, year=2008, month=7, years=30, provinces=[10, 6, 5], margin=0.01, rate_type=2,
         arrears=3, worst=4500, employment=2),
    dict(value=450000, oltv=0.6, year=2017, month=4, years=20, provinces=[9, 6, 10], rate=0.027, occupancy="SECOND_HOME",
         nationality="GBR", resident=False),
    dict(value=700000, oltv=0.55, year=2015, month=2, years=15, provinces=[2, 1, 8], rate=0.033, ptype="Commercial",
         securities=2, employment=2, purpose=2),
    dict(value=230000, oltv=0.8, year=2023, month=1, years=25, provinces=[3, 8, 12], margin=0.01, rate_type=3,
         grace=True, holiday_months=6, teaser=(2025, 1, 1)),
    dict(value=280000, oltv=0.8, year=2019, month=10, years=40, provinces=[7, 12, 1], rate=0.023, family=4),
    dict(value=200000, oltv=0.7, year=2014, month=8, years=25, provinces=[8, 11, 5], rate=0.036, others=(1, 2),
         negotiable="N", source=2),
    dict(value=250000, oltv=0.75, year=2013, month=12, years=30, provinces=[0], rate=0.03),
    dict(value=180000, oltv=0.75, year=2018, month=3, years=25, provinces=[12, 7, 8], rate=0.025,
         unknown_postcode=True),
    dict(value=2100000, oltv=0.5, year=2021, month=5, years=30, provinces=[1, 2, 9], rate=0.019, income=320000),
    dict(value=330000, oltv=0.6, year=2011, month=6, years=25, provinces=[2, 1, 3], margin=0.012, rate_type=2,
         mortgage="IO", source=3),
]


def add_months(day, months):
    month = day.month - 1 + months
    return datetime.date(day.year + month // 12, month % 12 + 1, min(day.day, 28))


def months_between(start, end):
    return (end.year - start.year) * 12 + end.month - start.month


def outstanding(balance, rate, months, elapsed, interest_only):
    """The balance left after `elapsed` of `months` monthly annuity instalments."""
    if interest_only or elapsed <= 0:
        return balance
    if elapsed >= months:
        return 0.0
    r = rate / 12
    growth = (1 + r) ** months
    return balance * (growth - (1 + r) ** elapsed) / (growth - 1)


def loan(row, number, passes):
    """The cells of one loan: profile `number` in its pass `passes`."""
    p = PROFILES[number]
    # Each pass scales the value by 0.88 to 1.12 and moves origination by
    # up to a year either way; the worked loan (row 2) is the profile as
    # written.
    scale = 1 + 0.03 * ((passes * 5) % 9 - 4) if passes else 1.0
    shift = (passes * 7) % 25 - 12 if passes else 0
    province = p["provinces"][passes % len(p["provinces"])]
    orig = add_months(datetime.date(p["year"], p["month"], 15), shift)
    months = 12 * p["years"]
    value = int(round(p["value"] * scale, -3))
    balance_orig = round(value * p["oltv"], -2)
    rate = p["rate"] if "rate" in p else EURIBOR + p["margin"]
    interest_only = p.get("mortgage") == "IO"
    balance = round(outstanding(balance_orig, rate, months, months_between(orig, RUN_DATE), interest_only), 2)
    income = p.get("income", int(round(balance_orig / (3.5 + 0.1 * (passes % 5)), -2)))
    restructured = p.get("restructured")
    teaser = p.get("teaser")
    others = p.get("others", ())
    if p.get("postcode"):
        region, postcode = "", POSTCODES[province][passes % 2]
    elif p.get("unknown_postcode"):
        region, postcode = "", "99999"
    else:
        region, postcode = province or "", ""
    drawable = int(round(p["drawable"] * scale, -2)) if "drawable" in p else ""
    prior = int(round(p["prior"] * scale, -2)) if "prior" in p else ""
    cells = {
        "rowNumber": row, "loanID": f"ES{row:07d}", "borrowerID": f"B{row:07d}", "propertyID": f"P{row:07d}",
        "loanDateOrig": orig.isoformat(), "loanMaturityDate": add_months(orig, months).isoformat(),
        "loanTermOrig": months, "loanTermMaturity": max(months - months_between(orig, RUN_DATE), 0),
        "loanBalOrig": f"{balance_orig:.2f}", "loanBalCurr": f"{balance:.2f}", "loanBalOrigAdj": "",
        "loanBalCurrAdj": "", "loanPriorChargeAmt": 0, "loanAssoLoanBalOrig": 0, "loanAssoLoanBalCurr": 0,
        "loanIsFlexible": "Y" if "drawable" in p else "N", "loanMaxDrawableAmt": drawable, "loanPayFreq": 1,
        "loanPayInstallment": "", "loanMortgageType": p.get("mortgage", "REPAYMENT"),
        "loanPurposeType": p.get("purpose", 1), "loanFlagFTB": "Y" if passes % 4 == 1 else "N",
        "loanPayHoliday": "N", "loanIRType": p.get("rate_type", 1), "loanIRMargin": f"{p.get('margin', 0.0):.4f}",
        "loanIREffective": f"{rate:.4f}", "loanDenominationCurrency": 1, "loanOriginator": 1 + row % 3,
        "loanUWSource": p.get("source", 1), "loanArrsMonths": p.get("arrears", 0),
        "loanSecurityType": p.get("security", 1), "loanMILoanMaxCoverAmt": p.get("cover", 0),
        "loanWorstArrearsLast5yAmt": p.get("worst", "" if passes % 5 == 4 else 0),
        "propPropertyType": p.get("ptype", "Housing"), "propPurposeType": p.get("occupancy", "OWNER_OCCUPIED"),
        "propValueOrig": value, "propValueDateOrig": add_months(orig, -1).isoformat(), "propValueLatest": value,
        "propValueDateLatest": add_months(orig, -1).isoformat(), "propRegion1": region, "propRegion2": "",
        "propPostCode": postcode, "borrPrimaryGrossIncome": income, "borrSecondaryGrossIncome": 0,
        "guarGrossIncome": 0, "borrEmplType": p.get("employment", 1), "borrCertificationType": 1, "borrDTI": "",
        "borrNationality": p.get("nationality", "ESP"), "propNumberAsSecurity": p.get("securities", 1),
        "loanPriorChargeAmtOrig": "", "loanPriorChargeAmtCurr": prior,
        "loanTeaserRateEffective": datetime.date(*teaser).isoformat() if teaser else "",
        "loanFlagTeaserRate": "Y" if teaser else "N", "loanFlagPrincGracePeriod": "Y" if p.get("grace") else "N",
        "propFlagVPO": "Y" if p.get("vpo") else "N",
        "updatedValuationDateRestruct": datetime.date(*restructured).isoformat() if restructured else "",
        "restructDate": datetime.date(*restructured).isoformat() if restructured else "",
        "loanNegotiableMaturity": p.get("negotiable", ""), "borrNumberOfFamilyUnit": p.get("family", 2),
        "loan2ndDrawBalOrig": "", "loan2ndDrawBalCurr": "",
        "propUpFrontSubsidy": p.get("subsidy", ""), "borrFlagResident": "N" if p.get("resident") is False else "Y",
        "loanPayHolidayMths": p.get("holiday_months", 0), "loanFlagRestructured": "Y" if restructured else "N",
        "lastDateArrearsAfterRestructuring": "",
        "updatedPropValRestruct": int(round(p["restructured_value"] * scale, -3)) if restructured else "",
        "annualIncomeRestruct": p.get("restructured_income", ""),
        "loanBalRestruct": f"{balance:.2f}" if restructured else "",
    }
    for k in range(1, 6):
        cells[f"loanOther{k}"] = "Y" if k in others else "N"
    return ",".join(str(cells[c]) for c in COLUMNS)


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    header = len(args) != len(sys.argv) - 1
    count = int(args[0]) if len(args) > 0 else 1000
    path = args[1] if len(args) > 1 else "Pool_SpanishExample.csv"
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if header:
            f.write(",".join(COLUMNS) + "\n")
        for row in range(1, count + 1):
            passes, number = divmod(row - 1, len(PROFILES))
            f.write(loan(row, number, passes) + "\n")


if __name__ == "__main__":
    main()
