#!/usr/bin/env python3
"""Writes a data tape of the LTM example deal: generate_tape.py [loans] [file]
[--header]. The same count always gives the same tape. lumorun reads every
line as a loan, in the column order of config.xml's field definitions (both
take it from make_config.py), so the column-name line is written only on
request (--header).

The loans are synthetic Mexican mortgages cut off at the end of June 2024,
twelve profiles taken in a fixed order, each loan with a small variation of
its own:
housing-fund loans in UDI (asset type 1, with the UDI factors at
origination and now) and bank loans in pesos (asset type 2, without
factors); terms of 15 to 30 years; originations from 2008 to 2023 (one
before the index starts); current loans, loans 30 to 120 days late and
defaulted ones (arrears codes 0 to 7); restructured loans, current and late;
a borrower who states no income; federal and state subsidies; payroll
deduction and direct debit; and properties from the economic to the
residential segment, half of them in the region Centro."""

import datetime
import os
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_config import COLUMNS  # noqa: E402

CUT_OFF = datetime.date(2024, 6, 30)
# The UDI in pesos in the middle of each year, and at the cut-off.
UDI = {2008: 4.05, 2009: 4.25, 2010: 4.4, 2011: 4.55, 2012: 4.75, 2013: 4.9, 2014: 5.1, 2015: 5.25, 2016: 5.4,
       2017: 5.7, 2018: 6.0, 2019: 6.25, 2020: 6.45, 2021: 6.75, 2022: 7.25, 2023: 7.7}
UDI_NOW = 8.1

# The profiles: asset type (1 UDI, 2 pesos), year of origination, term in
# months, rate, appraisal in pesos, original LTV, region, originator,
# monthly income in pesos (0: none stated), subsidy, collection form,
# arrears code and restructuring.
PROFILES = [
    dict(asset=1, year=2016, term=240, rate=0.095, appraisal=420000, ltv=0.88, region="Centro",
         originator="FondoVivienda", income=9500, subsidy=1, form=1, arrears=0, restructured=0),
    dict(asset=2, year=2019, term=240, rate=0.105, appraisal=2600000, ltv=0.75, region="Norte",
         originator="BancoCentral", income=68000, subsidy=0, form=2, arrears=0, restructured=0),
    dict(asset=1, year=2014, term=300, rate=0.09, appraisal=650000, ltv=0.9, region="Centro",
         originator="FondoVivienda", income=14000, subsidy=0, form=1, arrears=1, restructured=0),
    dict(asset=1, year=2012, term=360, rate=0.1, appraisal=560000, ltv=0.93, region="Sur",
         originator="HipotecariaSur", income=11000, subsidy=0, form=0, arrears=2, restructured=1),
    dict(asset=1, year=2011, term=300, rate=0.105, appraisal=480000, ltv=0.95, region="Centro",
         originator="FondoVivienda", income=8800, subsidy=1, form=1, arrears=7, restructured=0),
    dict(asset=2, year=2021, term=180, rate=0.11, appraisal=1800000, ltv=0.7, region="Occidente",
         originator="BancoCentral", income=0, subsidy=0, form=2, arrears=0, restructured=0),
    dict(asset=1, year=2008, term=360, rate=0.095, appraisal=380000, ltv=0.85, region="Centro",
         originator="HipotecariaSur", income=7600, subsidy=0, form=0, arrears=0, restructured=0),
    dict(asset=2, year=2022, term=360, rate=0.115, appraisal=3100000, ltv=0.96, region="Norte",
         originator="BancoCentral", income=72000, subsidy=0, form=2, arrears=0, restructured=0),
    dict(asset=1, year=2018, term=180, rate=0.098, appraisal=900000, ltv=0.55, region="Centro",
         originator="FondoVivienda", income=26000, subsidy=0, form=1, arrears=0, restructured=0),
    dict(asset=2, year=2015, term=240, rate=0.1, appraisal=7500000, ltv=0.65, region="Occidente",
         originator="BancoCentral", income=185000, subsidy=0, form=0, arrears=4, restructured=0),
    dict(asset=1, year=2013, term=300, rate=0.1, appraisal=520000, ltv=0.9, region="Sur",
         originator="HipotecariaSur", income=10500, subsidy=2, form=1, arrears=3, restructured=0),
    dict(asset=1, year=2020, term=240, rate=0.092, appraisal=700000, ltv=0.8, region="Centro",
         originator="FondoVivienda", income=16500, subsidy=2, form=1, arrears=0, restructured=1),
]


# The order in which the loans take the profiles: the current loans
# (profiles 1, 2, 6 to 9 and 12) come four times in a round, the late and
# defaulted ones (3, 4, 5, 10 and 11) once.
CYCLE = [0, 1, 5, 2, 6, 7, 0, 8, 11, 1, 3, 5, 6, 7, 4, 8, 0, 11, 1, 9, 5, 6, 10, 7, 8, 11, 0, 1, 5, 6, 7, 8, 11]


def months_between(start, end):
    return (end.year - start.year) * 12 + end.month - start.month


def instalment(balance, rate, term):
    r = rate / 12
    return balance * r / (1 - (1 + r) ** -term)


def outstanding(balance, rate, term, elapsed):
    """The balance left after `elapsed` of `term` monthly instalments."""
    r = rate / 12
    growth = (1 + r) ** term
    return balance * (growth - (1 + r) ** min(elapsed, term)) / (growth - 1)


def loan(number):
    """The cells of loan `number` (from 1): its profile with a variation of
    its own in the amounts, the date and the rate."""
    profile = PROFILES[CYCLE[(number - 1) % len(CYCLE)]]
    wobble = ((number * 7) % 11 - 5) / 100  # -5 % to +5 %
    origination = datetime.date(profile["year"], (number * 5 + number // 12) % 12 + 1, (number * 3) % 28 + 1)
    term = profile["term"]
    rate = round(profile["rate"] + ((number * 3) % 5 - 2) / 400, 4)
    appraisal = int(round(profile["appraisal"] * (1 + wobble), -3))
    udi_then = UDI[profile["year"]] if profile["asset"] == 1 else 0
    udi_now = UDI_NOW if profile["asset"] == 1 else 0
    # Amounts in the loan's unit: UDI for the housing-fund loans, pesos for
    # the bank loans.
    unit = udi_then if udi_then else 1
    initial = round(appraisal / unit * profile["ltv"] * (1 - wobble / 2), 2)
    elapsed = months_between(origination, CUT_OFF)
    payment = round(instalment(initial, rate, term), 2)
    # A loan in arrears has paid less than its schedule.
    behind = min(profile["arrears"], 6) * 2 if profile["arrears"] < 7 else 18
    current = round(outstanding(initial, rate, term, max(elapsed - behind, 0)), 2)
    income = int(round(profile["income"] * (1 + wobble), -1))
    return {
        "rowNumber": number, "iLoanId": f"MX{number:07d}", "iAssetType": profile["asset"],
        "iRestructure": profile["restructured"], "iUdiUvrValAtOrigination": udi_then, "iUdiUvrCurrentVal": udi_now,
        "icurLoanAmt": current, "iInitLoanAmt": initial, "iAmortType": 1, "iPropAppraisalVal": appraisal,
        "iOrigIntRate": rate, "iFloorIntRate": round(rate - 0.02, 4), "iDebtorCurIntRate": rate,
        "iTotalCurIntRate": round(rate + 0.004, 4), "iMortgageMonthlyPmt": payment,
        "iFeePmt": round(payment * 0.01, 2), "iMonthsOfCapitalization": 0, "iOrigTerm": term,
        "iRemTerm": max(term - elapsed, 0), "iMiCoverage": 0, "iMiFee": 0, "iOrigDate": origination.isoformat(),
        "iRegion": profile["region"], "iOriginator": profile["originator"], "iServicer": "ServiciosMX",
        "iTotalMonthlyIncome": income, "iSubsidy": profile["subsidy"], "iCollectionForm": profile["form"],
        "iDaysInArrears": profile["arrears"],
    }


def main():
    arguments = [a for a in sys.argv[1:] if a != "--header"]
    loans = int(arguments[0]) if arguments else 1000
    path = arguments[1] if len(arguments) > 1 else "Pool_LTMExample.csv"
    with open(path, "w", encoding="utf-8", newline="\n") as tape:
        if "--header" in sys.argv[1:]:
            tape.write(",".join(COLUMNS) + "\n")
        for n in range(1, loans + 1):
            cells = loan(n)
            tape.write(",".join(str(cells[c]) for c in COLUMNS) + "\n")


if __name__ == "__main__":
    main()
