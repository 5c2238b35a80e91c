#!/usr/bin/env python3
"""Writes a Belgian example data tape and its calculated override file:
generate_tape.py [loans] [file] [--header]. The same count always gives the
same tape (fixed seed). lumorun reads every line as a loan, in the column
order of config.xml's field definitions (taken from make_config.py), so the
column-name line is written only on request (--header, for other tools; no
override file is written then).

Beside the tape, Override_BelgianExample.csv gives, line for line, the
calculated columns a Belgian deal supplies (make_config.OVERRIDDEN): the
adjusted property value, the loan-to-value figures, the loan's rate, the
guaranteed exposure, the borrower's construction deposits, the
credit-bureau and substitution hits, the prior charge's rate and the
uncapped original term. Its first field, the loan ID, is a key lumorun does
not read.

The borrowers follow nine profiles in turn, each with small variations:
a guaranteed annuity behind a prior charge; an interest-only and a life
loan of one borrower with other claims; a new build with a construction
deposit, the non-amortisation and "other 1" flags; a renovated property in
arrears with both servicers; a low-income first-time buyer on a payment
holiday paying quarterly; a jumbo property with a credit-bureau record; a
property without a valuation date; a live part beside a repaid one; and an
old property with a small construction deposit."""

import datetime
import os
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_config import FIELDS, INDEX_MONTHS, INDEX_START, JUMBO_REGION, house_price  # noqa: E402

COLUMNS = [f[0] for f in FIELDS]
RUN = datetime.date(2024, 6, 30)
OVERRIDE_FILE = "Override_BelgianExample.csv"
FLANDERS, BRUSSELS, WALLONIA = [1, 2, 3, 4, 5], [6], [7, 8, 9, 10, 11]


def months_between(start, end):
    return (end.year - start.year) * 12 + end.month - start.month


def index_month(day):
    """The month of the example's index that a day falls in, held to the
    index's months."""
    month = (day.year - INDEX_START[0]) * 12 + day.month - INDEX_START[1] + 1
    return min(max(month, 1), INDEX_MONTHS)


def annuity(balance, rate, months):
    r = rate / 12
    return balance * r / (1 - (1 + r) ** -months) if r > 0 else balance / months


# Loans that repay nothing before maturity: the capital is paid from the
# policy or the savings at the end.
BULLET = ("Interest Only", "Savings", "Bank Savings", "Life", "Universal Life")


def outstanding(balance, rate, months, paid, kind):
    if kind in BULLET:
        return balance
    if kind == "Linear":
        return balance * max(months - paid, 0) / months
    r = rate / 12
    growth = (1 + r) ** months
    return balance * (growth - (1 + r) ** paid) / (growth - 1)


# The profiles: per borrower, its loans' differences from a plain Flemish
# annuity.
PROFILES = [
    # 1: a guaranteed annuity behind a prior charge
    [dict(prior=15000, guaranteed=True)],
    # 2: an interest-only loan without the guarantee and a guaranteed life
    # loan, other claims on both
    [dict(kind="Interest Only", share=0.6, other_claims=3000),
     dict(kind="Life", share=0.4, guaranteed=True, other_claims=1000)],
    # 3: a new build in Wallonia with a construction deposit, not amortising,
    # with the "other 1" hit
    [dict(new="New", deposit=30000, amort_flag=True, other1=True, regions=WALLONIA)],
    # 4: a renovated property in arrears, both servicers
    [dict(new="Renovated", arrears=2, servicers=("1", "2"), guaranteed=True)],
    # 5: a first-time buyer below the income floor on a payment holiday,
    # paying quarterly
    [dict(income=9000, ftb=True, holiday=True, frequency=3, purpose=2)],
    # 6: a jumbo property in Brussels, linear, a credit-bureau record
    [dict(kind="Linear", value=950000, regions=BRUSSELS, bkr=1.5, employment=2)],
    # 7: no valuation date, a savings loan at a floating rate
    [dict(kind="Savings", no_valuation=True, floating=True, certification=2)],
    # 8: a live annuity and a repaid part
    [dict(share=0.7, guaranteed=True), dict(share=0.3, repaid=True)],
    # 9: an old property with a small construction deposit, universal life
    [dict(kind="Universal Life", deposit=5000, originator=3, regions=WALLONIA)],
]


def borrower(rng, number, first_row, profile):
    """The tape cells and override fields of one borrower's loans."""
    regions = profile[0].get("regions", FLANDERS)
    region = rng.choice(regions)
    year = rng.randint(2006, 2022)
    month = rng.randint(1, 12)
    orig = datetime.date(year, month, 1)
    value = profile[0].get("value", rng.randrange(220000, 560000, 5000))
    value = int(round(value * rng.uniform(0.95, 1.05), -3))
    ltv = rng.uniform(0.65, 0.95)
    total = round(value * ltv, -3)
    years = rng.choice([20, 25, 25, 30])
    term = 12 * years
    maturity = datetime.date(year + years, month, 1)
    paid = months_between(orig, RUN)
    remaining = max(term - paid, 0)
    income = profile[0].get("income", rng.randrange(28000, 95000, 500))
    latest_day = datetime.date(min(year + rng.randint(0, 6), 2023), rng.randint(1, 12), 15)
    latest_value = int(round(value * house_price(index_month(latest_day), region)
                             / house_price(index_month(orig), region), -3))
    valuation = "" if profile[0].get("no_valuation") else latest_day.isoformat()
    prior = profile[0].get("prior", 0)
    deposits = sum(part.get("deposit", 0) for part in profile)
    rows = []
    for p, part in enumerate(profile):
        row = first_row + p
        kind = part.get("kind", "Annuity")
        rate = round(rng.uniform(0.018, 0.042), 4)
        balance = round(total * part.get("share", 1.0), 2)
        current = 0.0 if part.get("repaid") else round(outstanding(balance, rate, term, paid, kind), 2)
        frequency = part.get("frequency", 1)
        monthly = balance * rate / 12 if kind in BULLET else annuity(balance, rate, term)
        fixed_years = rng.choice([5, 10, 20])
        reset = datetime.date(year + fixed_years, month, 1)
        servicers = part.get("servicers", ("", ""))
        cells = {
            "rowNumber": str(row), "loanID": f"BE{row:07d}", "borrowerID": f"B{number:06d}",
            "propertyID": f"P{number:06d}", "loanDateOrig": orig.isoformat(), "loanMaturityDate": maturity.isoformat(),
            "loanTermOrig": str(term), "loanTermMaturity": str(remaining), "loanBalOrig": f"{balance:.2f}",
            "loanBalCurr": f"{current:.2f}", "loanBalOrigAdj": "", "loanBalCurrAdj": "",
            "loanPriorChargeAmt": str(prior if p == 0 else 0), "loanAssoLoanBalOrig": "0", "loanAssoLoanBalCurr": "0",
            "loanPayFreq": str(frequency), "loanPayInstallment": f"{monthly * frequency:.2f}", "loanMortgageType": kind,
            "loanPurposeType": str(part.get("purpose", 1)), "loanFlagFTB": "Y" if part.get("ftb") else "N",
            "loanPayHoliday": "Y" if part.get("holiday") else "N",
            "loanIRType": "FLOATING" if part.get("floating") else "FIXED",
            "loanInterestResetDate": reset.isoformat(), "loanOriginator": str(part.get("originator", 1 + row % 2)),
            "loanArrsMonths": str(part.get("arrears", 0)), "loanIsFlexible": "N",
            "loanWorstArrearsLast5yAmt": "800" if part.get("arrears") else "0",
            "loanOther1": "Y" if part.get("other1") else "N", "loanOther2": "N",
            "loanPrimaryServicer": servicers[0], "loanSpecialServicer": servicers[1],
            "borrEmplType": str(part.get("employment", 1)),
            "borrCertificationType": str(part.get("certification", 1)),
            "borrPrimaryGrossIncome": str(income),
            "borrSecondaryGrossIncome": str(rng.randrange(15000, 45000, 500)) if number % 3 == 0 else "0",
            "guarGrossIncome": "0", "propPurposeType": "1", "propValueOrig": str(value), "propValueLatest": str(latest_value),
            "propValueDateLatest": valuation, "propForeclosureValue": str(round(latest_value * 0.8)),
            "propNewOld": part.get("new", "Old"), "propPostCodeL": str(region),
            "loanAmortFlag": "Y" if part.get("amort_flag") else "N",
            "loanConstructionDeposit": str(part.get("deposit", 0)),
            "loanNHGguarantee": "Y" if part.get("guaranteed") else "N",
            "loanNumericOther1": str(part.get("other_claims", 0)),
        }
        rows.append((cells, part, rate, current))
    # The figures the deal supplies, from the borrower's loans together.
    original = sum(float(cells["loanBalOrig"]) for cells, *_ in rows) + prior
    current_total = sum(current for *_, current in rows) + prior
    index_now = house_price(INDEX_MONTHS, region)
    valued = house_price(index_month(latest_day), region)
    lines = []
    for cells, part, rate, current in rows:
        supplied = [
            str(latest_value), f"{original / value:.4f}", f"{current_total / latest_value:.4f}",
            f"{current_total / (latest_value * index_now / valued):.4f}", f"{rate}",
            f"{current:.2f}" if part.get("guaranteed") else "0", str(deposits), str(part.get("bkr", 1.0)),
            "1.0", "0.025" if cells["loanPriorChargeAmt"] != "0" else "0", cells["loanTermOrig"],
        ]
        lines.append((",".join(cells[c] for c in COLUMNS), ",".join([cells["loanID"]] + supplied)))
    return lines


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    header = len(args) != len(sys.argv) - 1
    count = int(args[0]) if len(args) > 0 else 1000
    path = args[1] if len(args) > 1 else "Pool_BelgianExample.csv"
    rng = random.Random(20240630)
    tape, override = [], []
    number = 0
    while len(tape) < count:
        profile = PROFILES[number % len(PROFILES)]
        number += 1
        for line, supplied in borrower(rng, number, len(tape) + 1, profile)[: count - len(tape)]:
            tape.append(line)
            override.append(supplied)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if header:
            f.write(",".join(COLUMNS) + "\n")
        f.writelines(line + "\n" for line in tape)
    if not header:
        with open(os.path.join(os.path.dirname(os.path.abspath(path)), OVERRIDE_FILE), "w", encoding="utf-8",
                  newline="\n") as f:
            f.writelines(line + "\n" for line in override)


if __name__ == "__main__":
    main()
