#!/usr/bin/env python3
"""Writes an Italian example data tape: generate_tape.py [loans] [file]
[--header]. The same count always gives the same tape. lumorun reads every
line as a loan, in the column order of config.xml's field definitions (taken
from make_config.py), so the column-name line is written only on request
(--header).

The loans cycle through sixteen profiles, one for each feature the model
page names: French and Italian amortisation, a jumbo home, commercial
property (an office, a retail unit on several properties), a loan behind a
prior charge, arrears, a foreign first-time buyer, an unemployed borrower, a
loan on several homes, a fractionated public-entity loan, a staff loan with
the Italian flags and a pre-amortising period, a small home with value
conditions, a loan without a region, a loan with the tape's CLTV, a loan in
Swiss francs. Each pass of the sixteen varies the values, the dates and the
region of each profile a little; loan 2 is the loan docs/models/ita.md works
through."""

import datetime
import os
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_config import FIELDS, INDEX  # noqa: E402

COLUMNS = [f[0] for f in FIELDS]
RUN_DATE = datetime.date(2024, 6, 30)
EURIBOR = 0.037

# The profiles: what differs from a plain owner-occupied French-amortising
# home loan of an Italian employee. value: the property at origination;
# oltv: the loan over it; year, month: origination; years: the term;
# regions: the regions the passes take in turn (0: none on the tape); rate:
# a fixed rate, or margin: a floating one over the reference rate.
PROFILES = [
    dict(value=320000, oltv=0.75, year=2016, month=3, years=25, regions=[3, 1, 7], rate=0.019),
    # The loan the model page works through: a large home in Roma whose
    # registered mortgage covers only the first tranche of 150,000, interest
    # accrued on the adjusted balance, a rate switch ahead.
    dict(value=1100000, oltv=250000 / 1100000, year=2018, month=5, years=20, regions=[12, 9, 11], margin=0.012,
         mortgage="Italian Amortisation", method="Italian Amortisation", apv=650000, mortgage_amount=0.6,
         accrued=3000, switch=(2026, 9, 30), rate_type=2, servicer=2),
    dict(value=1800000, oltv=0.5, year=2019, month=7, years=30, regions=[9, 3, 8], rate=0.022),
    dict(value=600000, oltv=0.6, year=2014, month=11, years=15, regions=[5, 8, 4], rate=0.031, ptype="Office",
         purpose=3, employment="SELFEMPLOYED"),
    dict(value=260000, oltv=60000 / 260000, year=2017, month=6, years=15, regions=[15, 16, 13], rate=0.028, rank=2,
         prior=90000, purpose=2),
    dict(value=180000, oltv=0.8, year=2008, month=2, years=25, regions=[19, 20, 18], margin=0.015, mortgage="IO",
         method="Balloon", arrears=2, worst=3000, employment="SELFEMPLOYED", rate_type=2),
    dict(value=240000, oltv=0.8, year=2021, month=9, years=30, regions=[8, 6, 4], margin=0.009,
         nationality=["DEU", "ROU"], ftb=True, source=2, rate_type=2, switch=(2031, 9, 30)),
    dict(value=150000, oltv=0.7, year=2010, month=4, years=20, regions=[16, 17, 14], rate=0.041,
         employment="UNEMPLOYED"),
    dict(value=400000, oltv=0.6, year=2015, month=10, years=20, regions=[1, 2, 7], rate=0.024, multi=True),
    dict(value=210000, oltv=0.75, year=2011, month=1, years=20, regions=[7, 3, 1], rate=0.039, fractionated=True,
         public=True, paymethod=2, payfreq=3, mortgage="Italian Amortisation", method="Italian Amortisation"),
    dict(value=280000, oltv=0.85, year=2022, month=3, years=25, regions=[6, 5, 4], rate=0.021, staff=True,
         defaultable=True, prior_group=True, pre_amortising=2, certification=2),
    dict(value=58000, oltv=0.7, year=2009, month=8, years=20, regions=[18, 17, 14], rate=0.048, apv=55000,
         valuation=3, insurance=1500, conditions=(1, 2), payfreq=6),
    dict(value=220000, oltv=0.65, year=2013, month=5, years=20, regions=[0], rate=0.036),
    dict(value=300000, oltv=0.7, year=2016, month=12, years=20, regions=[11, 10, 12], rate_type=3, margin=0.014,
         tape_cltv=0.55, others=(1, 2), conditions=(3, 4), servicer=None, holiday=True, purpose=2, product=2,
         switch=(2025, 12, 31)),
    dict(value=900000, oltv=0.55, year=2018, month=2, years=15, regions=[3, 5, 8], rate=0.027, ptype="Retail",
         purpose=3, multi=True),
    dict(value=350000, oltv=0.6, year=2007, month=6, years=30, regions=[4, 2, 6], rate=0.045, currency=2,
         product=3, purpose=3, occupancy=2, valuation=2, servicer=3),
]


def add_months(day, months):
    month = day.month - 1 + months
    return datetime.date(day.year + month // 12, month % 12 + 1, min(day.day, 28))


def months_between(start, end):
    return (end.year - start.year) * 12 + end.month - start.month


def instalment(balance, rate, months):
    """The level monthly instalment of an annuity."""
    r = rate / 12
    return balance * r / (1 - (1 + r) ** -months) if r > 0 else balance / months


def outstanding(balance, rate, months, elapsed, method):
    """The balance left after `elapsed` of `months` monthly instalments."""
    if method == "Balloon" or elapsed <= 0:
        return balance
    if elapsed >= months:
        return 0.0
    if method == "Italian Amortisation":
        return balance * (1 - elapsed / months)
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
    shift = (passes * 7) % 25 - 12
    region = p["regions"][passes % len(p["regions"])]
    orig = add_months(datetime.date(p["year"], p["month"], 15), shift if passes else 0)
    months = 12 * p["years"]
    value = int(round(p["value"] * scale, -3))
    balance_orig = round(value * p["oltv"], -2)
    rate = p["rate"] if "rate" in p else EURIBOR + p["margin"]
    method = p.get("method", "French Amortisation")
    elapsed = months_between(orig, RUN_DATE)
    balance = round(outstanding(balance_orig, rate, months, elapsed, method), 2)
    latest_value = int(round(value * INDEX[(region, 2023)] / INDEX[(region, min(max(orig.year, 2005), 2023))], -3))
    income = int(round(balance_orig / (3.2 + 0.1 * (passes % 5)), -2))
    payfreq = p.get("payfreq", 1)
    switch = p.get("switch")
    nationality = p.get("nationality", ["ITA"])
    servicer = p.get("servicer", 1 + passes % 2)
    conditions = p.get("conditions", ())
    others = p.get("others", ())
    pre_amortising = p.get("pre_amortising")
    cells = {
        "rowNumber": row, "loanID": f"IT{row:07d}", "borrowerID": f"B{row:07d}", "propertyID": f"P{row:07d}",
        "loanDateOrig": orig.isoformat(), "loanMaturityDate": add_months(orig, months).isoformat(),
        "loanTermOrig": months, "loanBalOrig": f"{balance_orig:.2f}", "loanBalCurr": f"{balance:.2f}",
        "loanBalOrigAdj": "", "loanBalCurrAdj": f"{balance + p['accrued']:.2f}" if "accrued" in p else "",
        "loanPriorChargeAmt": p.get("prior", 0), "loanAssoLoanBalOrig": 0, "loanAssoLoanBalCurr": 0,
        "loanPayFreq": payfreq,
        "loanPayInstallment": f"{instalment(balance_orig, rate, months) * payfreq:.2f}"
        if method != "Balloon" else f"{balance_orig * rate / 12 * payfreq:.2f}",
        "loanPayMethod": p.get("paymethod", 1), "loanMortgageType": p.get("mortgage", "French Amortisation"),
        "loanPurposeType": p.get("purpose", 1), "loanFlagFTB": "Y" if p.get("ftb") else "N",
        "loanPayHoliday": "Y" if p.get("holiday") else "N", "loanIRType": p.get("rate_type", 1),
        "loanIRMargin": f"{p.get('margin', 0.0):.4f}", "loanIREffective": f"{rate:.4f}",
        "loanCurrCoupon": f"{rate:.4f}", "loanCLTV": p.get("tape_cltv", ""),
        "loanDenominationCurrency": p.get("currency", 1), "loanOriginator": 1 + (row % 3),
        "loanUWSource": p.get("source", 1 + passes % 3 if passes % 4 == 3 else 1),
        "loanArrsMonths": p.get("arrears", 0),
        "loanWorstArrearsLast5yAmt": p.get("worst", "" if passes % 5 == 4 else 0),
        "loanEmployeeLoan": "Y" if p.get("staff") else "N", "loanServicer": servicer if servicer else "",
        "propPropertyType": p.get("ptype", "Residential"), "propPurposeType": p.get("occupancy", 1),
        "propValueOrig": value, "propValueLatest": latest_value,
        "propValueDateOrig": add_months(orig, -1).isoformat(), "propValuationTypeOrig": p.get("valuation", 1),
        "propRegion1": region or "", "propRegion2": region or "", "borrPrimaryGrossIncome": income,
        "borrSecondaryGrossIncome": int(round(income * 0.4, -2)) if passes % 2 else 0, "guarGrossIncome": 0,
        "borrDTI": "", "borrEmplType": p.get("employment", "EMPLOYED"),
        "borrCertificationType": p.get("certification", 1),
        "borrNationality": nationality[passes % len(nationality)], "borrRegion1": region or "",
        "borrRegion2": region or "", "loanEconomicRank": p.get("rank", 1),
        "loanFractionated": "Y" if p.get("fractionated") else "N",
        "loanMortgageAmount": int(round(balance_orig * p.get("mortgage_amount", 1.5), -2)),
        "loanFlagMultiProperty": "Y" if p.get("multi") else "N", "loanProductType": p.get("product", 1),
        "borrFlagDefaultable": "Y" if p.get("defaultable") else "N",
        "loanFlagPublicEntity": "Y" if p.get("public") else "N",
        "loanFlagOriginationPriorGroup": "Y" if p.get("prior_group") else "N",
        "loanPreAmortizingEndDate": add_months(orig, 12 * pre_amortising).isoformat() if pre_amortising else "",
        "loanAmortisationMethod": method, "propInsuranceCost": p.get("insurance", ""),
        "propValueOrigAPV": int(round(p["apv"] * scale, -3)) if "apv" in p else value,
        "loanIRSwitchDate": datetime.date(*switch).isoformat() if switch else "",
    }
    for k in range(1, 6):
        cells[f"loanOther{k}"] = "Y" if k in others else "N"
    for k in range(1, 5):
        cells[f"loanPropertyValueAdjRRCond{k}"] = "Y" if k in conditions else "N"
    return ",".join(str(cells[c]) for c in COLUMNS)


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    header = len(args) != len(sys.argv) - 1
    count = int(args[0]) if len(args) > 0 else 1000
    path = args[1] if len(args) > 1 else "Pool_ItalianExample.csv"
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if header:
            f.write(",".join(COLUMNS) + "\n")
        for row in range(1, count + 1):
            passes, number = divmod(row - 1, len(PROFILES))
            f.write(loan(row, number, passes) + "\n")


if __name__ == "__main__":
    main()
