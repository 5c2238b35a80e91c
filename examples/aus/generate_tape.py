#!/usr/bin/env python3
"""Writes an Australian example data tape: generate_tape.py [loans] [file]
[--header]. The same count always gives the same tape (fixed seed).

The loans: postcodes across the capitals and the regions of every state
(a few in mining towns), houses and units, owner-occupied, investment and
self-managed super fund properties, originated 2005 to 2020 at 50 % to 97 %
LVR with lenders' mortgage insurance above 80 % (Genworth, QBE, Helia),
interest-only periods (some expired), reduced-documentation and
self-employed borrowers (some without the answer the data check wants),
first-home buyers, staff loans, arrears, bankruptcies and credit-bureau
findings, non-conforming and non-resident borrowers; a borrower in twelve
has a second loan and a loan in thirty is split in two parts that share
its "loanID". lumorun reads every line as a loan, in the column order of
config.xml's field definitions, so the column-name line is written only on
request (--header)."""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_config import FIELDS, HIGH_RISK, MEDIANS, RANGES  # noqa: E402

COLUMNS = [f[0] for f in FIELDS]
RUN_YEAR = 2021


def draw_postcode(rng):
    if rng.random() < 0.004:
        return rng.choice(HIGH_RISK)[0], "Regional"
    first, last, _, _, city, _ = rng.choices(RANGES, [r[5] for r in RANGES])[0]
    return rng.randint(first, last), city


def loan(rng, row, loan_id, borrower, prop, shared=None):
    """One tape line; `shared` carries the borrower's and property's cells of
    an earlier part or loan."""
    s = shared if shared is not None else {}
    if not s:
        postcode, city = draw_postcode(rng)
        year = rng.randint(2005, 2020)
        month = rng.randint(1, 12)
        value = round(MEDIANS[city] * math.exp(rng.gauss(0, 0.35)) * (0.97 ** (RUN_YEAR - year)), -3)
        lvr = min(rng.choice([0.55, 0.65, 0.7, 0.75, 0.8, 0.8, 0.85, 0.9, 0.95]) + rng.uniform(-0.05, 0.02), 0.97)
        s.update(
            postcode=postcode, year=year, month=month, value=value, lvr=lvr,
            unit=city != "Regional" and rng.random() < 0.28,
            purpose=rng.choices(["OO", "INV", "SMSF"], [68, 31, 1])[0],
            salary=rng.randrange(45000, 260000, 1000) if rng.random() > 0.03 else 0,
            certification="RDM" if rng.random() < 0.05 else "FULL",
            self_employed=rng.random() < 0.12, resident="NR" if rng.random() < 0.01 else "R",
            conforming=rng.choices(["Prime", "NCPrime", "Other"], [92, 7, 1])[0],
            bankrupt=rng.random() < 0.006, craa=rng.random() < 0.03, staff=rng.random() < 0.01,
            first_home=rng.random() < 0.12,
        )
    year, month = s["year"], s["month"]
    balance = round(s["value"] * s["lvr"] / (2 if shared is not None and "part" in s else 1), -2)
    seasoning = RUN_YEAR - year
    interest_only = rng.random() < 0.2
    io_end = year + rng.choice([3, 5, 5, 10]) if interest_only else None
    repaid = 0.0 if interest_only and io_end >= RUN_YEAR else min(0.025 * seasoning, 0.6)
    current = round(balance * (1 - repaid) * rng.uniform(0.9, 1.0), 2)
    if s["staff"] and rng.random() < 0.5:
        current = round(balance * 0.995, 2)  # a staff loan close to its schedule
    rate = rng.uniform(0.025, 0.045) + (0.015 if s["conforming"] != "Prime" else 0.0)
    insured = s["lvr"] > 0.8
    provider = rng.choices(["Genworth", "QBE", "Helia"], [5, 4, 1])[0] if insured else ""
    arrears = rng.choices(["", "0", "1", "2", "3", "6"], [960, 15, 10, 6, 5, 4])[0]
    latest = round(s["value"] * (1.03 ** seasoning), -3)
    cltv = round(current / latest, 4)
    no_answer = s["certification"] == "RDM" and rng.random() < 0.2
    cells = {
        "rowNumber": str(row), "loanID": loan_id, "borrowerID": borrower, "propertyID": prop,
        "loanDateOrig": f"{year}-{month:02d}-15", "loanMaturityDate": f"{year + 30}-{month:02d}-15",
        "loanTermOrig": "360", "loanBalOrig": f"{balance:.2f}", "loanBalCurr": f"{current:.2f}", "loanBalOrigAdj": "",
        "loanBalCurrAdj": "", "loanPriorChargeAmt": "0", "loanAssoLoanBalOrig": "0", "loanAssoLoanBalCurr": "0",
        "loanPayFreq": "1", "loanPayInstallment": "", "loanIREffective": f"{rate:.4f}", "loanOLTV": f"{s['lvr']:.4f}",
        "loanCLTV": f"{cltv}", "loanMIProvider": provider, "loanOther1": "Y" if rng.random() < 0.01 else "N",
        "loanOther2": "Y" if rng.random() < 0.01 else "N", "loanOther3": "N",
        "propPropertyType": "U" if s["unit"] else "H", "propPurposeType": s["purpose"],
        "propValueOrig": str(s["value"]), "propValueLatest": str(latest),
        "borrPrimaryGrossIncome": str(s["salary"]), "borrSecondaryGrossIncome": "0", "guarGrossIncome": "0",
        "borrFlagBOIVA": "Y" if s["bankrupt"] else "N", "borrResident": s["resident"],
        "loanCertificationType": s["certification"],
        "borrSelfEmployed": "" if no_answer else ("SE" if s["self_employed"] else "PAYG"),
        "loanArrsMonthsList": arrears,
        "loanPrincGracePeriodEndDate": f"{io_end}-{month:02d}-15" if interest_only else "",
        "borrBOIVAMonthDischarged": str(rng.randint(6, 60)) if s["bankrupt"] and rng.random() < 0.7 else "",
        "borrCraaMonthSinceLast": str(rng.randint(1, 48)) if s["craa"] else "",
        "borrCraaDefaultJudgement": str(rng.randint(0, 3)) if s["craa"] else "",
        "propPostCodeInt": str(s["postcode"]),
        "loanFTBType": "FHB" if s["first_home"] else "", "loanTextOther1": "Example pool - cut-off 31 March 2021"
        if row == 1 else "", "loanTextOther2": "", "loanTextOther3": "",
        "loanConforming": s["conforming"], "loanStaff": "Y" if s["staff"] else "N",
        "loanValuationDate": f"{year + seasoning // 2}-06-30" if rng.random() < 0.3 else "",
        "loanLMIIssuer": str(rng.randint(1, 3)) if insured else "0", "loanMVDAdj": "",
        "borrSalary": str(s["salary"]) if not (s["certification"] == "RDM" and rng.random() < 0.5) else "0",
        "borrDTIClass": "", "borrSelfEmplMths": "", "loanFlagClear12MorPrevDel": "", "borrBankstmts": "",
        "borrDeposit": "", "borrAccountant": "", "borrPoorEmploymentRecord": "", "loanFixedRateEndDate": "",
    }
    return ",".join(cells[c] for c in COLUMNS), s


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    header = len(args) != len(sys.argv) - 1
    count = int(args[0]) if len(args) > 0 else 1000
    path = args[1] if len(args) > 1 else "Pool_AustraliaExample.csv"
    rng = random.Random(20210331)
    written = 0
    n = 0
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if header:
            f.write(",".join(COLUMNS) + "\n")
        while written < count:
            n += 1
            borrower = f"B{n:07d}"
            line, shared = loan(rng, written + 1, f"AU{n:07d}", borrower, f"P{n:07d}")
            lines = [line]
            if rng.random() < 1 / 30:  # a second part of the same loan
                shared["part"] = True
                lines.append(loan(rng, written + 2, f"AU{n:07d}", borrower, f"P{n:07d}", shared)[0])
            elif rng.random() < 1 / 12:  # a second loan of the borrower, on another property
                lines.append(loan(rng, written + 2, f"AU{n:07d}B", borrower, f"P{n:07d}B")[0])
            for text in lines[: count - written]:
                f.write(text + "\n")
                written += 1


if __name__ == "__main__":
    main()
