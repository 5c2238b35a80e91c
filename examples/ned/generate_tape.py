#!/usr/bin/env python3
"""Writes a Dutch example data tape: generate_tape.py [loans] [file] [--header].
The same count always gives the same tape (fixed seed). Borrowers have one to
three loan parts (annuity, linear, savings, life and interest-only), about
half of them with the national mortgage guarantee (NHG) on every part.
lumorun reads every line as a loan, in the column order of config.xml's field
definitions (taken from make_config.py), so the column-name line is written
only on request (--header)."""

import os
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_config import FIELDS  # noqa: E402

COLUMNS = [f[0] for f in FIELDS]

# The guarantee covers loans up to this amount (the limit of recent years).
NHG_LIMIT = 405000


def part_type(rng, year):
    """Interest-only parts are only written before 2013, like the market."""
    if year < 2013:
        return rng.choices(["Annuity", "Linear", "Interest Only", "Savings", "Life"], [3, 1, 4, 1, 1])[0]
    return rng.choices(["Annuity", "Linear", "Bank Savings"], [8, 2, 1])[0]


def borrower(rng, n, first_row):
    year = rng.randint(1999, 2023)
    month = rng.randint(1, 12)
    value = rng.randrange(180000, 750000, 5000)
    total = round(value * rng.uniform(0.6, 1.0), -3)
    nhg = total <= NHG_LIMIT and rng.random() < 0.7
    parts = rng.choices([1, 2, 3], [5, 4, 1])[0]
    income = rng.randrange(30000, 150000, 500)
    region = rng.randint(1, 12)
    new_build = rng.random() < 0.05
    arrears = rng.choice([0] * 30 + [1, 2, 4])
    bkr = rng.choice([1] * 40 + [2, 3])
    lines = []
    for p in range(parts):
        row = first_row + p
        balance = round(total / parts, 2)
        kind = part_type(rng, year)
        seasoning = 2024 - year
        if kind in ("Annuity", "Bank Savings"):
            repaid = min(0.03 * seasoning, 0.9)
        elif kind == "Linear":
            repaid = min(seasoning / 30, 0.95)
        else:
            repaid = 0.0
        current = round(balance * (1 - repaid), 2)
        fixed_years = rng.choice([5, 10, 10, 20, 30])
        rate = rng.uniform(0.015, 0.055)
        cells = {
            "rowNumber": str(row), "loanID": f"NL{row:07d}", "borrowerID": f"B{n:07d}", "propertyID": f"P{n:07d}",
            "loanDateOrig": f"{year}-{month}-1", "loanMaturityDate": f"{year + 30}-{month}-1", "loanTermOrig": "360",
            "loanTermMaturity": str(max(360 - 12 * seasoning, 0)), "loanBalOrig": f"{balance:.2f}",
            "loanBalCurr": f"{current:.2f}", "loanBalOrigAdj": "", "loanBalCurrAdj": "", "loanPriorChargeAmt": "0",
            "loanAssoLoanBalOrig": "0", "loanAssoLoanBalCurr": "0", "loanPayFreq": "1", "loanPayInstallment": "",
            "loanMortgageType": kind, "loanPurposeType": str(rng.randint(1, 2)),
            "loanFlagFTB": "Y" if rng.random() < 0.3 else "N", "loanPayHoliday": "N",
            "loanIRType": "FIXED" if rng.random() < 0.85 else "FLOATING",
            "loanInterestResetDate": f"{year + fixed_years}-{month}-1", "loanIREffective": f"{rate:.4f}",
            "loanOriginator": str(rng.randint(1, 3)), "loanArrsMonths": str(arrears), "loanIsFlexible": "N",
            "loanDenominationCurrency": "1", "loanWorstArrearsLast5yAmt": "0" if arrears == 0 else "500",
            "loanOther1": "Y" if rng.random() < 0.02 else "N", "loanOther2": "N",
            "loanPrimaryServicer": rng.choice(["1", "2", ""]), "loanSpecialServicer": rng.choice(["1", ""]),
            "borrEmplType": str(rng.choice([1, 1, 1, 2, 3])), "borrCertificationType": str(rng.randint(1, 2)),
            "borrPrimaryGrossIncome": str(income),
            "borrSecondaryGrossIncome": str(rng.randrange(20000, 60000, 500)) if rng.random() < 0.4 else "0",
            "guarGrossIncome": "0", "borrAge": str(rng.randint(25, 60)), "propPurposeType": "1",
            "propValueOrig": str(value), "propValueLatest": str(value),
            "propValueDateLatest": f"{year}-{month}-1", "propForeclosureValue": str(round(value * 0.85)),
            "propRegion2": str(region), "propNewOld": "New" if new_build else "Old",
            "loanConstructionDeposit": str(rng.randrange(10000, 60000, 1000)) if new_build else "0",
            "loanNHGguarantee": "Y" if nhg else "N",
            "loanSaving": f"{balance * min(0.04 * seasoning, 0.6):.2f}" if kind in ("Savings", "Life") else "0",
            "borrBKRCode": str(bkr),
            "borrSavingDepositWithOrigAmt": str(rng.randrange(0, 20000, 500)) if rng.random() < 0.2 else "0",
            "loanOtherClaimsAmt": str(rng.randrange(1000, 15000, 500)) if rng.random() < 0.1 else "0",
        }
        lines.append(",".join(cells[c] for c in COLUMNS))
    return lines


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    header = len(args) != len(sys.argv) - 1
    count = int(args[0]) if len(args) > 0 else 1000
    path = args[1] if len(args) > 1 else "Pool_DutchExample.csv"
    rng = random.Random(20240630)
    written = 0
    n = 0
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if header:
            f.write(",".join(COLUMNS) + "\n")
        while written < count:
            n += 1
            for line in borrower(rng, n, written + 1)[: count - written]:
                f.write(line + "\n")
                written += 1


if __name__ == "__main__":
    main()
