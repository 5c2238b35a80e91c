#!/usr/bin/env python3
"""Writes a South African example data tape: generate_tape.py [loans] [file]
[--header]. The same count always gives the same tape (fixed seed).

The loans are hand-designed profiles, cycled with small variations (dates,
amounts, rates, provinces): owner-occupied purchases on the prime rate,
access bonds whose drawable amount lies above the balance, investors'
loans on JIBAR, jumbo houses, loans in arrears and loans that were in
arrears, a loan under debt review, first-time buyers at the full value,
old vintages, automated valuations of every provider and confidence, loans
whose mortgage deed caps the sale proceeds and loans whose value fell. Every
loan is a loan ID of its own. lumorun reads every line as a loan, in the
column order of config.xml's field definitions (taken from make_config.py),
so the column-name line is written only on request (--header)."""

import datetime
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_config import FIELDS, PROVINCES, RUN_DATE, index_value, quarter_position  # noqa: E402

COLUMNS = [f[0] for f in FIELDS]
PROVINCE_CODES = [p[0] for p in PROVINCES]
PROVINCE_WEIGHTS = [p[2] for p in PROVINCES]

# The profiles: (weight, what the profile sets). A profile without a
# province draws one by the pool's shares.
PROFILES = [
    (20, dict(kind="owner")),
    (10, dict(kind="access", province="WC", employment="SELFEMPLOYED", purpose="REMORTGAGE", avm=1)),
    (8, dict(kind="investor", province="KZN", occupancy="INVESTOR", index="JIBAR", avm=2)),
    (4, dict(kind="jumbo", province="GP", avm=1, confidence=(70, 84))),
    (5, dict(kind="arrears", province="EC", employment="PENSIONER", arrears=1.5)),
    (5, dict(kind="prior", province="GP", purpose="REMORTGAGE", prior=4.0)),
    (3, dict(kind="review", province="WC", review=True)),
    (6, dict(kind="first", province="GP", ftb=True, ltv=1.0)),
    (5, dict(kind="old", province="MP", purpose="FURTHERADVANCE", years=(2005, 2007))),
    (3, dict(kind="dti", province="FS", borr_dti=True)),
    (6, dict(kind="deed", province="LP", ltv=0.45)),
    (6, dict(kind="high", province="NW", ltv=0.97, years=(2021, 2023))),
    (3, dict(kind="legal", province="NC", arrears=3.5, avm=1, confidence=(40, 65))),
    (8, dict(kind="selfemployed", province="KZN", employment="SELFEMPLOYED", purpose="REMORTGAGE", margin=-0.01)),
    (8, dict(kind="holiday", holiday=True, avm=2)),
]


def prime_at(year):
    """The prime lending rate of a year, as a fraction."""
    rates = {2005: 0.105, 2006: 0.11, 2007: 0.13, 2008: 0.15, 2009: 0.11, 2010: 0.1, 2011: 0.09, 2012: 0.0875,
             2013: 0.085, 2014: 0.09, 2015: 0.095, 2016: 0.105, 2017: 0.1025, 2018: 0.1, 2019: 0.1,
             2020: 0.0725, 2021: 0.07, 2022: 0.09, 2023: 0.1175}
    return rates[year]


def add_months(day, months):
    month = day.month - 1 + months
    return datetime.date(day.year + month // 12, month % 12 + 1, min(day.day, 28))


def months_between(start, end):
    return (end.year - start.year) * 12 + end.month - start.month


def annuity(balance, rate, months):
    """The monthly instalment of a balance over the months at a yearly rate."""
    r = rate / 12
    return balance * r / (1 - (1 + r) ** -months) if r else balance / months


def left_after(balance, rate, term, elapsed):
    """The balance left after `elapsed` of `term` instalments."""
    r = rate / 12
    growth = (1 + r) ** term
    return balance * (growth - (1 + r) ** elapsed) / (growth - 1)


def index_of(province, day):
    """The province's index at a date (clamped to the index's quarters)."""
    position = min(max(quarter_position(day), 1), quarter_position(RUN_DATE))
    return index_value(PROVINCES[PROVINCE_CODES.index(province)], position)


def loan(rng, row, profile):
    p = dict(profile)
    province = p.get("province") or rng.choices(PROVINCE_CODES, PROVINCE_WEIGHTS)[0]
    first_year, last_year = p.get("years", (2009, 2023))
    advance = datetime.date(rng.randint(first_year, last_year), rng.randint(1, 12), rng.randint(1, 28))
    term = rng.choice([240, 240, 300, 360])
    while months_between(advance, RUN_DATE) >= term - 24:
        term += 60
    maturity = add_months(advance, term)
    elapsed = months_between(advance, RUN_DATE)

    level = PROVINCES[PROVINCE_CODES.index(province)][4] * 1000
    value = round(level * index_of(province, advance) / PROVINCES[PROVINCE_CODES.index(province)][4]
                  * math.exp(rng.gauss(0.0, 0.3)), -3)
    if p["kind"] == "jumbo":
        value = round(rng.uniform(5500000, 9000000), -3)
    ltv = p.get("ltv", rng.uniform(0.6, 0.92)) - (rng.uniform(0, 0.03) if "ltv" in p else 0)
    amount = round(value * ltv, -3)

    index = p.get("index", "PRIME")
    prime = prime_at(advance.year)
    if index == "PRIME":
        margin = p.get("margin", rng.choice([-0.005, 0.0, 0.0, 0.01, 0.02]))
        coupon_at_advance = prime + margin
        coupon = 0.1175 + margin
    else:
        margin = 0.03
        coupon_at_advance = prime - 0.035 + margin
        coupon = 0.0825 + margin
    current = left_after(amount, coupon_at_advance, term, min(elapsed, term - 1))
    drawable = amount
    if p["kind"] == "access":
        # An access bond: what was repaid may be drawn again.
        drawable = round(amount * rng.uniform(1.0, 1.05), -3)
        current = current * rng.uniform(0.85, 1.0)
    current = round(current, 2)
    scheduled = round(annuity(current, coupon, term - elapsed), 2)

    income = round(amount * rng.uniform(0.28, 0.4), -3)
    second = round(income * rng.uniform(0.2, 0.5), -3) if rng.random() < 0.3 else 0

    arrears = round(scheduled * (p["arrears"] + rng.uniform(-0.2, 0.2)), 2) if "arrears" in p else 0
    largest = max(arrears, round(scheduled * p.get("prior", 0), 2))
    provider = p.get("avm", 0)
    if provider:
        low, high = p.get("confidence", (82, 97))
        confidence = f"{rng.uniform(low, high):.1f}"
        latest_date = datetime.date(2024, rng.randint(1, 5), rng.randint(1, 28))
        latest = round(value * index_of(province, latest_date) / index_of(province, advance)
                       * rng.uniform(0.95, 1.05), -3)
    else:
        confidence = ""
        latest_date = advance
        latest = value
    deed = drawable if p["kind"] != "high" else round(amount * 1.1, -3)
    review = p.get("review", False)
    cells = {
        "rowNumber": str(row), "loanID": f"ZA{row:07d}", "borrowerID": f"B{row:07d}", "propertyID": f"P{row:07d}",
        "loanDateOrig": advance.isoformat(), "loanMaturityDate": maturity.isoformat(), "loanTermOrig": str(term),
        "loanBalOrig": f"{amount:.2f}", "loanBalCurr": f"{current:.2f}", "loanBalOrigAdj": "", "loanBalCurrAdj": "",
        "loanPriorChargeAmt": "0", "loanAssoLoanBalOrig": "0", "loanAssoLoanBalCurr": "0",
        "loanMaxDrawableAmt": f"{drawable:.2f}", "loanPayFreq": "1", "loanPayInstallment": f"{scheduled:.2f}",
        "loanCurrCoupon": f"{coupon:.4f}", "loanIRIndex": index, "loanPurposeType": p.get("purpose", "PURCHASE"),
        "loanFlagFTB": "Y" if p.get("ftb") else "N", "loanPayHoliday": "Y" if p.get("holiday") else "N",
        "propValueOrig": f"{value:.0f}", "propValueLatest": f"{latest:.0f}",
        "propValueDateLatest": latest_date.isoformat(), "borrPrimaryGrossIncome": f"{income:.0f}",
        "borrSecondaryGrossIncome": f"{second:.0f}", "guarGrossIncome": "0",
        "borrEmplType": p.get("employment", "EMPLOYED"),
        "borrDTI": f"{rng.uniform(0.2, 0.35):.3f}" if p.get("borr_dti") else "",
        "propValueAtLoanAdv": f"{value:.0f}", "referenceIndexMargin": f"{margin:.4f}",
        "loanAdvDate": advance.isoformat(), "loanDateMaturity": maturity.isoformat(),
        "loanCouponAtLoanAdv": f"{coupon_at_advance:.4f}", "propertyOwnerOccupied": p.get("occupancy", "OWNER"),
        "loanArrsAmt": f"{arrears:.2f}", "scheduledAmt": f"{scheduled:.2f}",
        "largestArrsAmtInLastThreeMonths": f"{arrears:.2f}", "largestArrsAmtInLastTwelveMonths": f"{arrears:.2f}",
        "largestArrsAmtInLastTwentyFourMonths": f"{largest:.2f}", "loanDateRestructuring": "",
        "loanDateLegalStatus": "2024-03-31" if p["kind"] == "legal" else "",
        "loanDateDebtReview": "2023-09-30" if review else "", "loanFlagDebtReview": "Y" if review else "N",
        "province": province, "propAVMProviderLatest": str(provider), "mortgageDeedValue": f"{deed:.0f}",
        "propAVMValuationConfidLatest": confidence,
    }
    return ",".join(cells[c] for c in COLUMNS)


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    header = len(args) != len(sys.argv) - 1
    count = int(args[0]) if len(args) > 0 else 1000
    path = args[1] if len(args) > 1 else "Pool_ZAFExample.csv"
    rng = random.Random(20240630)
    weights = [w for w, _ in PROFILES]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if header:
            f.write(",".join(COLUMNS) + "\n")
        for row in range(1, count + 1):
            # The first loans run through every profile once, in order.
            profile = PROFILES[row - 1][1] if row <= len(PROFILES) else rng.choices(PROFILES, weights)[0][1]
            f.write(loan(rng, row, profile) + "\n")
    print(f"{count} loans written to {path}")


if __name__ == "__main__":
    main()
