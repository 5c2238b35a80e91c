#!/usr/bin/env python3
"""Writes a French example data tape: generate_tape.py [loans] [file] [--header].
The same count always gives the same tape (fixed seed). lumorun reads every
line as a loan, in the column order of config.xml's field definitions (taken
from make_config.py), so the column-name line is written only on request
(--header).

The loans are synthetic French home loans originated 2008 to 2024, ten
profiles taken in turn, each loan varied a little: registered first and
second liens, loans backed by a mutual guarantee of "CL" or another
guarantor, employees, civil servants, self-employed, retired and unemployed
borrowers, non-residents, fixed rates and floating rates with and without a
cap, interest-only loans, monthly to annual payments, first and second homes
and investment properties, loans in arrears, prior liens, pari passu
shares, specific frequency increases and recovery haircuts, mini loans and
jumbo values, in Paris, Ile de France, Corse, the overseas departments,
Lyon, Provence and elsewhere (one post code, 2A004, written as a Corsican
department code rather than a post code)."""

import datetime
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
from make_config import COLUMNS, POSTCODES  # noqa: E402

RUN_DATE = datetime.date(2025, 1, 1)

# The profiles, taken in turn: region, security type (1 first lien, 2 second
# lien, 3 mutual guarantee), guarantor, borrower profile, resident, product
# type (2 floating) and cap (2 none), interest only, payment frequency,
# property purpose (1 first home, 2 second home), loan purpose (2
# investment), months in arrears and arrears balance, the value's range.
PROFILES = [
    dict(region="Paris", security=1, profile="Employee", product=1, value=(350000, 900000)),
    dict(region="Ile de France", security=3, guarantor="CL", profile="CivilServant", product=2, capped=2,
         frequency=2, value=(250000, 600000)),
    dict(region="Rhone", security=2, profile="SelfEmployed", interest_only=1, loan_purpose=2, property_purpose=3,
         prior=(20000, 80000), value=(200000, 500000)),
    dict(region="Provence", security=1, profile="Unemployed", property_purpose=2, arrears=(2, 1500),
         value=(180000, 400000)),
    dict(region="Corse", security=3, guarantor="CAMCA", profile="SelfEmployed", value=(150000, 350000)),
    dict(region="DOM-TOM", security=1, profile="Employee", resident=2, frequency=3, pari_passu=0.2,
         value=(120000, 300000)),
    dict(region="Autre", security=1, profile="Retired", frequency=4, increase=0.05, haircut=0.1,
         value=(1100000, 2500000)),
    dict(region="Autre", security=1, profile="Employee", valued_early=True, arrears=(0, 800), value=(45000, 90000)),
    dict(region="Autre", security=3, guarantor="CL", profile="Employee", postcode="2A004", value=(150000, 300000)),
    dict(region="Paris", security=1, profile="SelfEmployed", product=2, capped=1, value=(1500000, 3000000)),
]


def add_days(day, days):
    return day + datetime.timedelta(days=days)


def loan(rng, n):
    p = PROFILES[n % len(PROFILES)]
    origination = datetime.date(rng.randint(2008, 2024), rng.randint(1, 12), rng.randint(1, 28))
    term = rng.choice([180, 240, 300])
    elapsed = (RUN_DATE.year - origination.year) * 12 + RUN_DATE.month - origination.month
    remaining = max(term - elapsed, 6)
    value = rng.randrange(*p["value"], 1000)
    oltv = rng.uniform(0.55, 1.02)
    balance = round(value * oltv, -2)
    current = balance if p.get("interest_only") else round(balance * max(0.1, 1 - elapsed / term * 0.8), 2)
    # The automated value: the value at origination grown a little, valued
    # between origination and the run (before the index tables for one
    # profile).
    avm = int(round(value * rng.uniform(1.0, 1.25), -3))
    if p.get("valued_early"):
        valued = datetime.date(2009, rng.randint(1, 12), rng.randint(1, 28))
    else:
        valued = add_days(origination, rng.randint(0, max((RUN_DATE - origination).days - 30, 0)))
    fixed = rng.random() < 0.7 and p.get("product", 1) == 1
    months, arrears_balance = p.get("arrears", (0, 0))
    postcode = p.get("postcode") or rng.choice(POSTCODES[p["region"]])
    cells = {
        "rowNumber": str(n + 1), "loanID": f"FR{n:07d}", "borrowerID": f"B{n:07d}", "propertyID": f"P{n:07d}",
        "loanDateOrig": origination.isoformat(), "loanTermOrig": str(term), "loanTermMaturity": str(remaining),
        "loanBalOrig": f"{balance:.2f}", "loanBalCurr": f"{current:.2f}", "loanPriorChargeAmt": "0",
        "loanAssoLoanBalOrig": "0", "loanAssoLoanBalCurr": "0", "loanPayFreq": str(p.get("frequency", 1)),
        "loanPayInstallment": f"{balance / term * 1.2:.2f}", "loanPurposeType": str(p.get("loan_purpose", 1)),
        "loanIRType": "1" if fixed else "2", "loanOriginator": str(rng.randint(1, 3)), "loanDenominationCurrency": "1",
        "loanArrsMonths": str(months), "loanArrsBalance": str(arrears_balance),
        "loanOLTV": f"{balance / value:.4f}", "loanCLTV": f"{current / avm:.4f}",
        "loanSecurityType": str(p["security"]), "loanProductType": str(p.get("product", 1)),
        "propValueOrig": str(value), "propValueLatest": str(avm), "propAVMValue": str(avm),
        "propAVMValuationDate": valued.isoformat(), "propPurposeType": str(p.get("property_purpose", 1)),
        "borrPostCode": postcode, "borrDTI": f"{rng.uniform(0.15, 0.45):.3f}",
        "borrPrimaryGrossIncome": str(rng.randrange(25000, 120000, 500)), "borrSecondaryGrossIncome": "0",
        "guarGrossIncome": "0", "loanIRFixed": f"{rng.randrange(80, 420, 5) / 10000:.4f}" if fixed else "",
        "loanGuarantorID": p.get("guarantor", ""), "loanCapIRAccount": "0", "loanRTM": str(remaining),
        "borrResident": str(p.get("resident", 1)), "loanPTZ": "0",
        "loanGuaranteedAmt": f"{current:.2f}" if p["security"] == 3 else "0", "loanBalOrigPTZ": "0",
        "loanBalCurrPTZ": "0", "loanIRMargin": f"{rng.randrange(60, 200, 5) / 10000:.4f}",
        "loanIsCapped": str(p.get("capped", 1)), "loanDateOrigT": origination.isoformat(),
        "loanNonAmortising": str(p.get("interest_only", 2)), "borrProfile": p["profile"],
        "specificFFIncrease": str(p.get("increase", 0)), "specificRecHaircut": str(p.get("haircut", 0)),
        "loanPariPassu": str(p.get("pari_passu", 0)),
        "lienPriorAmounts": str(rng.randrange(*p["prior"], 1000)) if "prior" in p else "0",
        "lstRptDTIClass": "", "lstRptBucketsOLTV": "", "lstSpectrumPostCodeClass": "",
    }
    return ",".join(cells.get(c, "") for c in COLUMNS)


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    count = int(args[0]) if args else 1000
    path = args[1] if len(args) > 1 else "Pool_FrenchExample.csv"
    rng = random.Random(20250101)
    with open(path, "w", encoding="utf-8") as out:
        if "--header" in sys.argv:
            out.write(",".join(COLUMNS) + "\n")
        for n in range(count):
            out.write(loan(rng, n) + "\n")


if __name__ == "__main__":
    main()
