#!/usr/bin/env python3
"""Writes a German example data tape: generate_tape.py [loans] [file] [--header].
The same count always gives the same tape (fixed seed). lumorun reads every
line as a loan, in the column order of config.xml's field definitions (taken
from make_config.py), so the column-name line is written only on request
(--header).

The loans are synthetic German residential mortgages originated 2005 to
2024: annuities (about 70 %), linear loans and interest-only loans repaid at
maturity, fixed and variable rates, the lender's valuation (a lending value)
and now and then a market value, internal and external prior charges, one
borrower in ten with a second loan, houses, flats and multi-family houses,
some let or second homes, a few loans in arrears and a few post codes the
maps do not know."""

import datetime
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
from make_config import COLUMNS, POSTCODES  # noqa: E402

RUN_DATE = datetime.date(2025, 1, 1)


def add_months(day, months):
    month = day.month - 1 + months
    return datetime.date(day.year + month // 12, month % 12 + 1, min(day.day, 28))


def loan(rng, n, borrower):
    origination = datetime.date(rng.randint(2005, 2024), rng.randint(1, 12), rng.randint(1, 28))
    term = rng.choice([120, 180, 240, 300, 360])
    maturity = add_months(origination, term)
    if maturity <= RUN_DATE:
        maturity = add_months(RUN_DATE, rng.randint(6, 60))
    profile = rng.choices([1, 2, 3], weights=[70, 15, 15])[0]
    lending_value = rng.randrange(120000, 900000, 1000)
    balance = round(lending_value * rng.uniform(0.5, 1.05), -2)
    elapsed = (RUN_DATE - origination).days / (maturity - origination).days
    current = balance if profile == 3 else round(balance * max(0.05, 1 - elapsed * rng.uniform(0.6, 1.0)), 2)
    # A rate in whole basis points: 0.8 % to 4.8 %.
    rate = rng.randrange(80, 480, 5) / 10000
    external = rng.choice([20000, 50000, 80000, 120000]) if rng.random() < 0.15 else 0
    internal = rng.choice([30000, 60000, 100000]) if rng.random() < 0.2 else 0
    postcode = rng.choice(POSTCODES) if rng.random() > 0.01 else "99999"
    cells = {
        "rowNumber": str(n + 1), "loanID": f"DE{n:07d}", "borrowerID": f"B{borrower:07d}", "propertyID": f"P{n:07d}",
        "loanDateOrig": origination.isoformat(), "loanMaturityDate": maturity.isoformat(), "loanTermOrig": str(term),
        "loanBalOrig": f"{balance:.2f}", "loanBalCurr": f"{current:.2f}", "loanPriorChargeAmt": str(external),
        "loanAssoLoanBalOrig": "0", "loanAssoLoanBalCurr": "0", "loanPayFreq": "1", "loanMortgageType": str(profile),
        "loanPurposeType": str(rng.randint(1, 3)), "loanIRType": "1" if rng.random() < 0.8 else "2",
        "loanIREffective": f"{rate:.4f}", "loanOriginator": str(rng.randint(1, 3)), "loanArrsMonths": "0",
        "propPropertyType": str(rng.choices([1, 2, 3], weights=[55, 38, 7])[0]),
        "propValueOrig": str(round(lending_value / 0.8, -3)) if rng.random() < 0.1 else "",
        "propValueDateLatest": add_months(origination, -rng.randint(0, 3)).isoformat() if rng.random() < 0.95 else "",
        "borrPrimaryGrossIncome": str(rng.randrange(30000, 150000, 500)),
        "borrSecondaryGrossIncome": str(rng.randrange(20000, 80000, 500)) if rng.random() < 0.4 else "0",
        "guarGrossIncome": "0", "borrDTI": f"{rng.uniform(0.12, 0.5):.3f}" if rng.random() < 0.85 else "",
        "borrEmplType": str(rng.choices([1, 2, 3, 4], weights=[60, 12, 18, 10])[0]), "borrCertificationType": "1",
        "loanSecurityAmt": f"{balance:.2f}", "loanInternalPriorCharge": str(internal), "loanServicer": "Servicer AG",
        "loanArrsDays": str(rng.choice([30, 60, 95])) if rng.random() < 0.03 else "",
        "propValueOrigLender": str(lending_value), "propUse": str(rng.choices([1, 2, 3], weights=[80, 15, 5])[0]),
        "borrPrimaryNetIncomeMth": "", "borrFlagPrivateInsolvency": "N", "borrNumberGER": "1",
        "borrPostCodeGer": postcode if rng.random() < 0.9 else rng.choice(POSTCODES), "propPostCodeGer": postcode,
    }
    return ",".join(cells.get(c, "") for c in COLUMNS)


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    count = int(args[0]) if args else 1000
    path = args[1] if len(args) > 1 else "Pool_GermanExample.csv"
    rng = random.Random(20250101)
    borrower = 0
    with open(path, "w", encoding="utf-8") as out:
        if "--header" in sys.argv:
            out.write(",".join(COLUMNS) + "\n")
        for n in range(count):
            # One borrower in ten takes a second loan, on the next line.
            if n > 0 and rng.random() >= 0.1:
                borrower += 1
            out.write(loan(rng, n, borrower) + "\n")


if __name__ == "__main__":
    main()
