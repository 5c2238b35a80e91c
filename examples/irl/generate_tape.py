#!/usr/bin/env python3
"""Writes an Irish example data tape: generate_tape.py [loans] [file] [--header].
The same count always gives the same tape (fixed seed). lumorun reads every
line as a loan, in the column order of config.xml's field definitions (taken
from make_config.py), so the column-name line is written only on request
(--header)."""

import os
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_config import FIELDS  # noqa: E402

COLUMNS = [f[0] for f in FIELDS]


def loan(rng, n):
    year = rng.randint(2004, 2022)
    term = rng.choice([240, 300, 360])
    balance = rng.randrange(80000, 450000, 500)
    current = round(balance * rng.uniform(0.45, 0.98), 2)
    value = round(balance / rng.uniform(0.55, 0.95), -3)
    btl = rng.random() < 0.1
    restructured = rng.random() < 0.15
    ended_year = rng.randint(2019, 2024)
    judgements = rng.random() < 0.05
    primary = rng.randrange(25000, 140000, 500)
    secondary = rng.randrange(20000, 80000, 500) if rng.random() < 0.45 else 0
    row = {
        "loanID": f"IE{n:07d}", "loanPartID": "1", "borrowerID": f"B{n // 2 if rng.random() < 0.1 else n:07d}",
        "propertyID": f"P{n:07d}", "loanDateOrig": f"{year}-{rng.randint(1, 12)}-{rng.randint(1, 28)}",
        "loanMaturityDate": f"{year + term // 12}-6-30", "loanTermOrig": str(term), "loanBalOrig": str(balance),
        "loanBalCurr": f"{current:.2f}", "loanBalOrigAdj": "", "loanBalCurrAdj": "", "loanPriorChargeAmt": "0", "loanIsFlexible": "N",
        "loanMaxDrawableAmt": "0", "loanAssoLoanBalOrig": "0", "loanAssoLoanBalCurr": "0", "loanPayFreq": "1",
        "loanPayInstallment": "", "loanMortgageType": "IO" if rng.random() < 0.1 else "REPAYMENT",
        "loanPurposeType": str(rng.randint(1, 4)), "loanFlagBTL": "Y" if btl else "N",
        "loanFlagFTB": "Y" if rng.random() < 0.3 else "N",
        "loanFlagDebtConsolidation": "Y" if rng.random() < 0.05 else "N",
        "loanIRMargin": "" if rng.random() < 0.2 else f"{rng.uniform(0.01, 0.035):.4f}",
        "loanCurrCoupon": f"{rng.uniform(0.02, 0.06):.4f}", "loanOriginator": str(rng.randint(1, 2)),
        "loanICR": f"{rng.uniform(1.0, 2.5):.2f}" if btl else "",
        "loanArrsMonths": str(rng.choice([0] * 17 + [1, 2, 4])), "loanWorstArrearsLast5yAmt": "0",
        "propValueLatest": f"{value:.0f}", "propValueDateLatest": f"{year}-{rng.randint(1, 12)}-1",
        "propValuationTypeLatest": str(rng.randint(1, 3)), "propRegion2": str(rng.randint(1, 4)),
        "borrPrimaryGrossIncome": str(primary), "borrSecondaryGrossIncome": str(secondary),
        "borrEmplType": "SELFEMPLOYED" if rng.random() < 0.15 else "EMPLOYEE",
        "borrCertificationType": str(rng.randint(1, 2)), "guarGrossIncome": "0",
        "borrFlagBOIVA": "N", "borrBOIVAYearDischarged": "0",
        "borrPriorMortgageArr_upto6M": str(rng.choice([0] * 9 + [2])), "borrPriorMortgageArr_above6M": "0",
        "loanOther1": "N", "loanOther2": "N", "loanOther3": "N", "loanOther4": "N", "loanOther5": "N",
        "borrJudgValue_satisfied": str(rng.randrange(500, 9000, 100)) if judgements else "",
        "borrJudgValue_unsatisfied": "", "borrJudgNo_satisfied": "1" if judgements else "0",
        "borrJudgNo_unsatisfied": "0", "borrJudgYears": "0",
        "borrSatisfiedJudgYears": str(rng.randint(1, 6)) if judgements else "0",
        "loanFlagScheduledPayment": "Y", "dateRestructureStarted": f"{ended_year - 2}-1-1" if restructured else "",
        "dateRestructureEnded": f"{ended_year}-{rng.randint(1, 6)}-1" if restructured else "",
        "propConstructionLoan": str(rng.choice([0] * 19 + [5000])),
        "propRestructuredLoan": str(rng.randint(1, 12)) if restructured else "13",
        "worstArrearsSinceRestructureEnded": str(rng.randint(0, 6)) if restructured else "0",
    }
    row.update({"rowNumber": str(n), "propValueOrig": f"{round(balance / rng.uniform(0.6, 0.95), -3):.0f}",
                "propValueDateOrig": row["loanDateOrig"]})
    return ",".join(row.get(c, "") for c in COLUMNS)


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    header = len(args) != len(sys.argv) - 1
    count = int(args[0]) if len(args) > 0 else 1000
    path = args[1] if len(args) > 1 else "Pool_IrishExample.csv"
    rng = random.Random(20240630)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if header:
            f.write(",".join(COLUMNS) + "\n")
        for n in range(1, count + 1):
            f.write(loan(rng, n) + "\n")


if __name__ == "__main__":
    main()
