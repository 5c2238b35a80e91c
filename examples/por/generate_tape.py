#!/usr/bin/env python3
"""Writes a Portuguese example data tape: generate_tape.py [loans] [file]
[--header]. The same count always gives the same tape (fixed seed). lumorun
reads every line as a loan, in the column order of config.xml's field
definitions (taken from make_config.py), so the column-name line is written
only on request (--header).

The borrowers follow ten profiles in turn, each with small variations: a
foreign borrower with a guarantor on a floating-rate loan for a new
property; a long fixed rate with the net income on the tape; a short fixed
rate in arrears; one borrower with two properties; a property with a main
loan and a top-up; a residual value option at a mixed rate; a first-time
buyer on a payment holiday by its flag; a payment holiday by its length; a
jumbo property in Lisbon without an income and with the "other 1" hit; and a
valuation older than the house-price index."""

import datetime
import os
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_config import FIELDS, REGION_OF_DISTRICT  # noqa: E402

COLUMNS = [f[0] for f in FIELDS]
RUN = datetime.date(2024, 6, 30)
LISBOA_DISTRICTS = [d for d, r in REGION_OF_DISTRICT.items() if r == 3]
MAINLAND = [d for d, r in REGION_OF_DISTRICT.items() if r <= 5]


def months_between(start, end):
    return (end.year - start.year) * 12 + end.month - start.month


def outstanding(balance, rate, months, paid):
    r = rate / 12
    growth = (1 + r) ** months
    return balance * (growth - (1 + r) ** paid) / (growth - 1)


# The profiles: per borrower, its loans' differences from a plain floating
# annuity; a loan with "property" 2 is on the borrower's second property.
PROFILES = [
    # 1: a foreign borrower with a guarantor, a floating rate, a new property
    [dict(foreign=True, guarantors=1, new_build=True)],
    # 2: fixed for twenty years, the net income on the tape
    [dict(rate_type="FIXED", fixed_years=20, net_income=True)],
    # 3: fixed for five years (so the floating rate), in arrears
    [dict(rate_type="FIXED", fixed_years=5, arrears=2)],
    # 4: one borrower, two properties (one debt-to-income group)
    [dict(share=0.6), dict(share=0.4, property=2, purpose=2)],
    # 5: a main loan and a top-up on one property
    [dict(share=0.8), dict(share=0.2, kind="Linear", originator=2)],
    # 6: a residual value option at a mixed rate
    [dict(residual=True, rate_type="MIXED", fixed_years=3)],
    # 7: a first-time buyer on a payment holiday by its flag
    [dict(ftb=True, holiday_flag=True)],
    # 8: a payment holiday by its length
    [dict(holiday_months=6, employment=2)],
    # 9: a jumbo property in Lisbon, no income, the "other 1" hit
    [dict(value=1150000, districts=LISBOA_DISTRICTS, no_income=True, other1=True, certification=2)],
    # 10: valued before the index starts
    [dict(valued_before_index=True, currency=2)],
]


def borrower(rng, number, first_row, profile):
    """The tape lines of one borrower's loans."""
    first = profile[0]
    district = rng.choice(first.get("districts", MAINLAND))
    year = rng.randint(2006, 2022)
    month = rng.randint(1, 12)
    orig = datetime.date(year, month, 1)
    years = rng.choice([25, 30, 35, 40])
    term = 12 * years
    paid = months_between(orig, RUN)
    value = int(round(first.get("value", rng.randrange(100000, 350000, 5000)) * rng.uniform(0.95, 1.05), -3))
    total = round(value * rng.uniform(0.6, 0.92), -3)
    gross = 0 if first.get("no_income") else rng.randrange(28000, 110000, 500)
    birth = datetime.date(rng.randint(1960, 1995), rng.randint(1, 12), rng.randint(1, 28))
    valued = datetime.date(2006, 5, 20) if first.get("valued_before_index") else orig
    lines = []
    for p, part in enumerate(profile):
        row = first_row + p
        second = part.get("property") == 2
        loan_value = int(round(value * 0.8, -3)) if second else value
        balance = round(total * part.get("share", 1.0), 2)
        margin = round(rng.uniform(0.008, 0.02), 4)
        rate_type = part.get("rate_type", "FLOATING")
        effective = round(0.037 + margin if rate_type == "FLOATING" else rng.uniform(0.015, 0.04), 4)
        current = round(outstanding(balance, effective, term, paid), 2)
        reset = datetime.date(year + part.get("fixed_years", 0), month, 1) if rate_type != "FLOATING" else \
            datetime.date(2024, 1 + 6 * (row % 2), 1)
        cells = {
            "rowNumber": str(row), "loanID": f"PT{row:07d}", "borrowerID": f"B{number:06d}",
            "propertyID": f"P{number:06d}-{2 if second else 1}", "loanDateOrig": orig.isoformat(),
            "loanMaturityDate": datetime.date(year + years, month, 1).isoformat(), "loanTermOrig": str(term),
            "loanTermMaturity": str(max(term - paid, 0)), "loanBalOrig": f"{balance:.2f}",
            "loanBalCurr": f"{current:.2f}", "loanBalOrigAdj": "", "loanBalCurrAdj": "", "loanPriorChargeAmt": "0",
            "loanAssoLoanBalOrig": "0", "loanAssoLoanBalCurr": "0", "loanIsFlexible": "N", "loanPayFreq": "1",
            "loanPayInstallment": "", "loanMortgageType": part.get("kind", "Annuity"),
            "loanPurposeType": str(part.get("purpose", 1)), "loanFlagFTB": "Y" if part.get("ftb") else "N",
            "loanPayHoliday": "Y" if part.get("holiday_flag") else "N", "loanIRType": rate_type,
            "loanInterestResetDate": reset.isoformat(), "loanIRMargin": f"{margin}", "loanIREffective": f"{effective}",
            "loanDenominationCurrency": str(part.get("currency", 1)),
            "loanOriginator": str(part.get("originator", 1 + row % 3)), "loanArrsMonths": str(part.get("arrears", 0)),
            "loanWorstArrearsLast5yAmt": "600" if part.get("arrears") else "0",
            "loanOther1": "Y" if part.get("other1") else "N", "loanOther2": "N", "propValueOrig": str(loan_value),
            "propValueLatest": str(int(round(loan_value * 1.1, -3))), "propValueDateLatest": valued.isoformat(),
            "propRegion1": "", "propRegion2": str(district), "propPurposeType": "2" if second else "1",
            "propConstructionYear": str(year - 1 if first.get("new_build") else year - rng.randint(5, 40)),
            "borrPrimaryGrossIncome": str(gross),
            "borrSecondaryGrossIncome": str(rng.randrange(10000, 40000, 500)) if number % 4 == 0 else "0",
            "borrEmplType": str(part.get("employment", 1)), "borrCertificationType": str(part.get("certification", 1)),
            "guarGrossIncome": str(rng.randrange(15000, 40000, 500)) if part.get("guarantors") else "0",
            "borrDTI": "", "loanConstructionDeposit": "0", "guarNumber": str(part.get("guarantors", 0)),
            "loanResidualOptionAmount": str(round(balance * 0.2)) if part.get("residual") else "0",
            "borrPrimaryNetIncome": str(round(gross * 0.72)) if part.get("net_income") else "",
            "borrBirthDate": birth.isoformat(), "loanLengthOfPaymentHoliday": str(part.get("holiday_months", 0)),
            "flagForeignBorr": "Y" if part.get("foreign") else "N",
        }
        lines.append(",".join(cells[c] for c in COLUMNS))
    return lines


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    header = len(args) != len(sys.argv) - 1
    count = int(args[0]) if len(args) > 0 else 1000
    path = args[1] if len(args) > 1 else "Pool_PortugueseExample.csv"
    rng = random.Random(20240630)
    written = 0
    number = 0
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if header:
            f.write(",".join(COLUMNS) + "\n")
        while written < count:
            profile = PROFILES[number % len(PROFILES)]
            number += 1
            for line in borrower(rng, number, written + 1, profile)[: count - written]:
                f.write(line + "\n")
                written += 1


if __name__ == "__main__":
    main()
