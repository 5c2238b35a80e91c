#!/usr/bin/env python3
"""Writes a Brazilian example data tape: generate_tape.py [loans] [file]
[--header]. The same count always gives the same tape (fixed seed).

The loans are hand-designed profiles, cycled with small variations (dates,
amounts, terms, scores, states): bank loans in Sao Paulo repaid by constant
amortisation (SAC) under a fiduciary lien, loans in Rio de Janeiro and the
Federal District whose instalments follow the IGP-M index (asset type 1),
home builders' loans with lumpy (intermediate) instalments, well seasoned
loans that have repaid much of their LTV, loans in arrears (some more than
five months), a borrower without a stated income, second homes under a
mortgage (hipoteca) in the South, low credit bureau scores, a loan paid off
and loans originated before the first year of the property value
indexator. Every loan is a loan ID of its own. lumorun reads every line as a
loan, in the column order of config.xml's field definitions (taken from
make_config.py), so the column-name line is written only on request
(--header)."""

import datetime
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_config import FIELDS, STATES  # noqa: E402

COLUMNS = [f[0] for f in FIELDS]
RUN_DATE = datetime.date(2024, 6, 30)
STATE_CODES = [s[0] for s in STATES]
STATE_WEIGHTS = [s[3] for s in STATES]

# The profiles: (weight, what the profile sets). A profile without a state
# draws one by the pool's shares.
PROFILES = [
    (30, dict(kind="bank", state="SP", amortisation=1)),
    (10, dict(kind="igpm", state="RJ", asset=1, amortisation=2)),
    (8, dict(kind="builder", lender="CONSTRUTORA1", lumpy=True, amortisation=2, years=(2019, 2023))),
    (8, dict(kind="seasoned", years=(2008, 2014), ltv=(0.7, 0.8))),
    (5, dict(kind="arrears", state="RJ", asset=1, amortisation=2, ltv=(0.75, 0.8), arrears=(1, 3), years=(2018, 2019))),
    (2, dict(kind="late", arrears=(6, 9))),
    (3, dict(kind="noincome", income=False)),
    (6, dict(kind="second", state="RS", occupancy=2, lien=2)),
    (4, dict(kind="lowscore", score=(150, 299))),
    (1, dict(kind="paid", paid=True, years=(2008, 2010))),
    (2, dict(kind="before", years=(2006, 2007))),
    (6, dict(kind="capital", state="DF", lender="BANCO2", servicer="SERVICER2")),
    (8, dict(kind="builder2", lender="CONSTRUTORA2", servicer="SERVICER3", amortisation=3)),
    (7, dict(kind="other")),
]


def add_months(day, months):
    month = day.month - 1 + months
    return datetime.date(day.year + month // 12, month % 12 + 1, min(day.day, 28))


def months_between(start, end):
    return (end.year - start.year) * 12 + end.month - start.month


def loan(rng, row, profile):
    p = dict(profile)
    state = p.get("state") or rng.choices(STATE_CODES, STATE_WEIGHTS)[0]
    first_year, last_year = p.get("years", (2012, 2023))
    orig = datetime.date(rng.randint(first_year, last_year), rng.randint(1, 12), rng.randint(1, 28))
    term = rng.choice([240, 300, 360, 360, 420])
    elapsed = months_between(orig, RUN_DATE)
    while elapsed >= term - 12:
        term += 60
    remaining = term - elapsed

    value = round(rng.choice([250000, 400000, 600000, 900000]) * math.exp(rng.gauss(0.0, 0.25)), -3)
    low, high = p.get("ltv", (0.5, 0.8))
    amount = round(value * rng.uniform(low, high), -2)
    rate = rng.uniform(0.085, 0.115)
    amortisation = p.get("amortisation", rng.choice([1, 1, 2]))
    if amortisation == 1:  # SAC: the same principal every month
        current = amount * remaining / term
        instalment = amount / term + current * rate / 12
    else:  # PRICE and SACRE: an annuity
        r = rate / 12
        growth = (1 + r) ** term
        current = amount * (growth - (1 + r) ** elapsed) / (growth - 1)
        instalment = amount * r * growth / (growth - 1)
    if p.get("paid"):
        current = 0.0
    income = round(instalment / rng.uniform(0.15, 0.32), -2) if p.get("income", True) else 0
    low_arrears, high_arrears = p.get("arrears", (0, 0))
    lender = p.get("lender") or rng.choices(["BANCO1", "BANCO2"], [3, 2])[0]
    servicer = p.get("servicer", "SERVICER1")
    low_score, high_score = p.get("score", (450, 950))
    lumpy = round(amount * rng.uniform(0.03, 0.06), -2) if p.get("lumpy") else 0
    cells = {
        "rowNumber": str(row), "loanID": f"BR{row:07d}", "borrowerID": f"B{row:07d}", "propertyID": f"P{row:07d}",
        "loanDateOrig": orig.isoformat(), "loanMaturityDate": add_months(orig, term).isoformat(),
        "loanBalOrig": f"{amount:.2f}", "loanBalCurr": f"{current:.2f}", "loanBalOrigAdj": "", "loanBalCurrAdj": "",
        "loanPriorChargeAmt": "0", "loanAssoLoanBalOrig": "0", "loanAssoLoanBalCurr": "0",
        "loanPayInstallment": f"{instalment:.2f}", "loanMIProvider": lender, "loanPrimaryServicer": servicer,
        "propValueOrig": f"{value:.0f}", "borrPrimaryGrossIncome": f"{income:.0f}",
        "loanAssetType": str(p.get("asset", 2)), "loanOccupancyType": str(p.get("occupancy", 1)),
        "loanAmortizationType": str(amortisation), "FiduciaryLien": str(p.get("lien", 1)),
        "loanLumpyInstallment": f"{lumpy:.2f}", "loanLumpyInstallmentCard": "ANNUAL" if lumpy else "",
        "loanTermOrigDecim": str(term), "loanTermMaturityDecim": str(remaining), "PropCountryState": state,
        "borrCreditBureau": str(rng.randint(low_score, high_score)),
        "loanArrsMonthsList": str(rng.randint(low_arrears, high_arrears)),
    }
    return ",".join(cells[c] for c in COLUMNS)


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    header = len(args) != len(sys.argv) - 1
    count = int(args[0]) if len(args) > 0 else 1000
    path = args[1] if len(args) > 1 else "Pool_BRAExample.csv"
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
