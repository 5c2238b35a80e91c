#!/usr/bin/env python3
"""Writes a UK example data tape: generate_tape.py [loans] [file] [--header].
The same count always gives the same tape (fixed seed). lumorun reads every
line as a loan, in the column order of config.xml's field definitions (taken
from make_config.py), so the column-name line is written only on request
(--header).

The loans are synthetic owner-occupied and buy-to-let mortgages originated
2004 to 2023 across the twelve UK regions: balances and values from the
regional house prices of the example's index, repayment and interest-only
loans, fixed, tracker and standard variable rates, some arrears and adverse
credit, automated and desktop revaluations."""

import datetime
import math
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
from make_config import COLUMNS, POSTCODES, REGIONS, house_price  # noqa: E402

RUN_DATE = datetime.date(2024, 6, 30)
# Share of the pool by region (North East ... Northern Ireland): the south
# and London weigh more than their population.
REGION_WEIGHTS = [0.035, 0.10, 0.075, 0.07, 0.085, 0.11, 0.16, 0.16, 0.09, 0.04, 0.06, 0.015]
YEARS = list(range(2004, 2024))
YEAR_WEIGHTS = [1, 2, 3, 2, 1, 1, 1, 1, 2, 3, 4, 5, 6, 6, 7, 7, 8, 9, 8, 6]
INWARD_LETTERS = "ABDEFGHJLNPQRSTUWXYZ"


def quarter_of(day):
    return 4 * (day.year - 2000) + (day.month - 1) // 3 + 1


def add_months(day, months):
    month = day.month - 1 + months
    year = day.year + month // 12
    return datetime.date(year, month % 12 + 1, min(day.day, 28))


def months_between(start, end):
    return (end.year - start.year) * 12 + end.month - start.month


def pick(rng, weighted):
    """One key of a list of (key, weight) pairs."""
    return rng.choices([k for k, _ in weighted], weights=[w for _, w in weighted])[0]


def amortised(balance, annual_rate, term, elapsed):
    """Balance left after `elapsed` of `term` monthly instalments."""
    if elapsed >= term:
        return 0.0
    r = annual_rate / 12
    growth = (1 + r) ** term
    return balance * (growth - (1 + r) ** elapsed) / (growth - 1)


def borrower(rng, number, parts):
    """The loan parts (dicts of column values) of one borrower."""
    region = rng.choices(range(1, 13), weights=REGION_WEIGHTS)[0]
    btl = rng.random() < 0.15
    year = rng.choices(YEARS, weights=YEAR_WEIGHTS)[0]
    orig = datetime.date(year, rng.randint(1, 12), rng.randint(1, 28))
    value = round(house_price(region, quarter_of(orig)) * math.exp(rng.gauss(0.0, 0.35)), -3)
    ftb = not btl and rng.random() < 0.28
    if btl:
        oltv = rng.uniform(0.5, 0.75)
    elif ftb:
        oltv = min(0.95, rng.betavariate(6, 1.6))
    else:
        oltv = min(0.9, rng.betavariate(4, 2.2))
    first_balance = min(1500000, round(value * oltv, -2))
    term = rng.choice([300] * 6 + [240, 360, 420, 180])
    # A tape holds live loans: a term that would have run out by the run date
    # is taken as extended by five years at a time.
    while term - months_between(orig, RUN_DATE) < 12:
        term += 60
    if btl:
        mortgage_type = "IO" if rng.random() < 0.75 else "REPAY"
    else:
        mortgage_type = pick(rng, [("REPAY", 0.88 if year >= 2010 else 0.7), ("IO", 0.08 if year >= 2010 else 0.22),
                                   ("PART", 0.04 if year >= 2010 else 0.08)])
    rate_type = pick(rng, [("FIXED", 0.6), ("TRACKER", 0.28), ("SVR", 0.12)])
    if rate_type == "FIXED":
        index, margin = "FIXED", rng.uniform(0.015, 0.035)
        coupon = rng.uniform(0.015, 0.03) if year < 2022 else rng.uniform(0.035, 0.058)
    elif rate_type == "TRACKER":
        index, margin = "SONIA", rng.uniform(0.004, 0.028)
        coupon = 0.052 + margin
    else:
        index, margin = "SVR", 0.023
        coupon = 0.075
    # Income at origination: the loan is 2.5 to 4.5 times the household income.
    household = first_balance / rng.uniform(2.5, 4.5)
    joint = rng.random() < 0.45
    primary = round(household * (rng.uniform(0.55, 0.8) if joint else 1.0), -2)
    secondary = round(household - primary, -2) if joint else 0
    employment = pick(rng, [("EMPLOYED", 0.78), ("SELFEMPLOYED", 0.15), ("RETIRED", 0.04), ("OTHER", 0.03)])
    certification = pick(rng, [("VERIFIED", 0.8 if year < 2010 else 0.95),
                               ("SELFCERT", 0.17 if year < 2010 else 0.0), ("FASTTRACK", 0.03 if year < 2010 else 0.05)])
    # Postcode: an outward code of the region and an inward code; a few loans
    # have none or one the postcode list does not know.
    draw = rng.random()
    if draw < 0.02:
        postcode = ""
    else:
        outward = "ZZ9" if draw < 0.03 else rng.choice(POSTCODES[region - 1])
        postcode = f"{outward} {rng.randint(1, 9)}{rng.choice(INWARD_LETTERS)}{rng.choice(INWARD_LETTERS)}"
    geo_region = "" if rng.random() < 0.01 else REGIONS[region - 1]
    property_type = pick(rng, [(1, 0.2), (2, 0.27), (3, 0.28), (4, 0.18 if region != 7 else 0.45),
                               (5, 0.03), (6, 0.03), (7, 0.01)])
    # Latest valuation: the one at origination, a revaluation or an
    # automated valuation (AVM).
    valuation = {"propValueLatest": f"{value:.0f}", "propValueDateLatest": orig.isoformat(),
                 "propValuationTypeLatest": "FULL"}
    draw = rng.random()
    if year < 2022 and draw < 0.25:
        when = datetime.date(rng.randint(max(year + 1, 2019), 2023), rng.randint(1, 12), rng.randint(1, 28))
        revalued = round(value * house_price(region, quarter_of(when)) / house_price(region, quarter_of(orig))
                         * math.exp(rng.gauss(0.0, 0.08)), -3)
        if draw < 0.1:
            provider = rng.randint(1, 3)
            confidence = f"{rng.uniform(0.6, 0.97):.2f}"
            valuation.update({"propValueLatest": f"{revalued:.0f}", "propValueDateLatest": when.isoformat(),
                              "propValuationTypeLatest": "AVM", "propAVMValue": f"{revalued:.0f}",
                              "propAVMValuationDate": when.isoformat(), "propAVMProvider": str(provider),
                              "propAVMValuationConfidence": confidence, "propAVMProviderLatest": str(provider),
                              "propAVMValuationConfidLatest": confidence})
        else:
            valuation.update({"propValueLatest": f"{revalued:.0f}", "propValueDateLatest": when.isoformat(),
                              "propValuationTypeLatest": rng.choice(["REVALUATION", "DRIVEBY", "DESKTOP"])})
    arrears_draw = rng.random()
    if arrears_draw < 0.955:
        arrears = 0
    elif arrears_draw < 0.98:
        arrears = rng.choice([0.5, 1, 1, 2])
    elif arrears_draw < 0.993:
        arrears = rng.randint(3, 5)
    else:
        arrears = rng.randint(6, 14)
    last_arrears = ""
    if arrears > 0:
        last_arrears = RUN_DATE.isoformat()
    elif rng.random() < 0.06:
        last_arrears = add_months(RUN_DATE, -rng.randint(2, 48)).isoformat()
    ccj = rng.random() < 0.03
    common = {
        "borrowerID": f"B{number:07d}", "propertyID": f"P{number:07d}", "loanDenominationCurrency": "GBP",
        "loanPayFreq": "1", "loanIRType": rate_type, "loanIRIndex": index, "loanOriginator": str(pick(rng, [(1, 0.6), (2, 0.3), (3, 0.1)])),
        "loanArrsMonths": str(arrears), "dateLastArrears": last_arrears, "propPropertyType": str(property_type),
        "propPostCode": postcode, "geoRegion": geo_region, "propValueOrig": f"{value:.0f}",
        "propValueDateOrig": orig.isoformat(), "borrPrimaryGrossIncome": f"{primary:.0f}",
        "borrSecondaryGrossIncome": f"{secondary:.0f}",
        "borrRentalIncome": f"{first_balance * rng.uniform(0.045, 0.08):.0f}" if btl else "0",
        "borrEmplType": employment, "borrCertificationType": certification,
        "borrFlagBOIVA": "Y" if rng.random() < 0.007 else "N",
        "borrCCJNo_satisfiedUK": str(rng.randint(0, 2)) if ccj else "0",
        "borrCCJNo_unsatisfiedUK": str(rng.randint(1, 2)) if ccj else "0",
        "borrPriorMortgageArr_upto6MUK": str(rng.choice([0] * 32 + [1, 2])),
        "borrPriorMortgageArr_above6MUK": str(rng.choice([0] * 99 + [3])),
        "loanFlagBTLUK": "Y" if btl else "N", "loanFlagFTB": "Y" if ftb else "N",
        "loanFlagDebtConsolidation": "Y" if not btl and rng.random() < 0.05 else "N",
        "loanPayHoliday": "Y" if rng.random() < 0.02 else "N",
        "loanOther1": "Y" if rng.random() < 0.01 else "N", "loanOther2": "N", "loanOther3": "N", "loanOther4": "N",
        "loanOther5": "N", "loanPriorChargeAmt": "0", "loanMaxDrawableAmt": "0",
    }
    common.update(valuation)
    loans = []
    for part in range(1, parts + 1):
        start = orig if part == 1 else add_months(orig, rng.randint(24, max(25, months_between(orig, RUN_DATE) - 1)))
        start = min(start, add_months(RUN_DATE, -6))
        balance = first_balance if part == 1 else round(value * rng.uniform(0.05, 0.15), -2)
        part_term = term if part == 1 else max(60, term - months_between(orig, start))
        elapsed = months_between(start, RUN_DATE)
        if mortgage_type == "REPAY":
            current = amortised(balance, 0.045, part_term, elapsed) * rng.uniform(0.9, 1.0)
        elif mortgage_type == "PART":
            current = balance * (0.5 + 0.5 * amortised(1.0, 0.045, part_term, elapsed))
        else:
            current = balance
        loan = dict(common)
        loan.update({
            "loanID": f"UK{number:07d}-{part}", "loanPartID": str(part), "loanDateOrig": start.isoformat(),
            "loanMaturityDate": add_months(start, part_term).isoformat(), "loanTermOrig": str(part_term),
            "loanTermMaturity": str(max(0, part_term - elapsed)), "loanBalOrig": f"{balance:.0f}",
            "loanBalCurr": f"{max(current, 0.0):.2f}", "loanMortgageType": mortgage_type,
            "loanPurposeType": str(3 if part > 1 else (1 if ftb or rng.random() < 0.5 else 2)),
            "loanIRMargin": f"{margin:.4f}", "loanCurrCoupon": f"{coupon:.4f}",
        })
        loans.append(loan)
    return loans


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    header = len(args) != len(sys.argv) - 1
    count = int(args[0]) if len(args) > 0 else 1000
    path = args[1] if len(args) > 1 else "Pool_UKExample.csv"
    rng = random.Random(20240630)
    written = 0
    number = 0
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if header:
            f.write(",".join(COLUMNS) + "\n")
        while written < count:
            number += 1
            # One borrower in twelve has taken a further advance: a second
            # loan part on the same property.
            parts = min(2 if rng.random() < 1 / 12 else 1, count - written)
            for loan in borrower(rng, number, parts):
                written += 1
                loan["rowNumber"] = str(written)
                f.write(",".join(loan.get(c, "") for c in COLUMNS) + "\n")


if __name__ == "__main__":
    main()
