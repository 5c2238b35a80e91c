#!/usr/bin/env python3
"""Writes a data tape of the EDW example deal: generate_tape.py [loans] [file]
[--header]. The same count always gives the same tape (fixed seed). lumorun
reads every line as a loan, in the column order of config.xml's field
definitions (both take it from french_pool.py), so the column-name line is written
only on request (--header).

The loans are synthetic French residential mortgages originated 2008 to 2023
in the thirteen metropolitan regions, cut off on 2024-06-30: mostly fixed-rate
annuities of 15 to 25 years guaranteed by Credit Logement or another caution
provider, some mortgages registered on the property instead, a few
buy-to-let and interest-only loans, zero-rate subsidised second loans on the
same property, some arrears, defaults and restructurings."""

import datetime
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
from french_pool import COLUMNS, DEPARTMENTS, REGIONS, regional  # noqa: E402

CUT_OFF = datetime.date(2024, 6, 30)
# Average price of a home by region at 2005 Q1 (index 100).
BASE_PRICE = [260000, 170000, 210000, 150000, 145000, 125000, 120000, 145000, 140000, 130000, 115000, 125000,
              190000]
# Fixed rates by year of origination.
RATES = {2008: 5.0, 2009: 4.4, 2010: 3.8, 2011: 4.0, 2012: 3.6, 2013: 3.1, 2014: 2.8, 2015: 2.2, 2016: 1.7,
         2017: 1.6, 2018: 1.5, 2019: 1.2, 2020: 1.2, 2021: 1.1, 2022: 1.6, 2023: 3.8}
YEAR_WEIGHTS = {y: w for y, w in zip(range(2008, 2024), [2, 2, 3, 3, 3, 4, 5, 6, 8, 9, 9, 10, 9, 10, 8, 5])}


def quarter_of(day):
    """The row of the example's index: 2005 Q1 is 1."""
    return 4 * (day.year - 2005) + (day.month - 1) // 3 + 1


def add_years(day, years):
    return datetime.date(day.year + years, day.month, min(day.day, 28))


def months_between(start, end):
    return (end.year - start.year) * 12 + end.month - start.month


def amortised(balance, annual_rate, term_months, elapsed):
    """Balance left after `elapsed` of `term_months` monthly instalments."""
    if elapsed >= term_months:
        return 0.0
    r = annual_rate / 1200
    if r == 0:
        return balance * (1 - elapsed / term_months)
    growth = (1 + r) ** term_months
    return balance * (growth - (1 + r) ** elapsed) / (growth - 1)


def instalment(balance, annual_rate, term_months):
    r = annual_rate / 1200
    return balance / term_months if r == 0 else balance * r / (1 - (1 + r) ** -term_months)


def fmt(day):
    return day.isoformat() if day else ""


def borrower(rng, number):
    """The loans (dicts of column values) of one borrower."""
    region = rng.choices(range(1, 14), weights=[share * (1.6 if r == 0 else 1.0) for r, (_, share) in
                                                 enumerate(REGIONS)])[0]
    year = rng.choices(list(YEAR_WEIGHTS), weights=list(YEAR_WEIGHTS.values()))[0]
    origination = datetime.date(year, rng.randint(1, 12), rng.randint(1, 28))
    quarter = min(quarter_of(origination), 77)
    value = round(BASE_PRICE[region - 1] * regional(quarter, region) / 100 * rng.lognormvariate(0, 0.35), -2)
    buy_to_let = rng.random() < 0.07
    interest_only = buy_to_let and rng.random() < 0.3
    ltv = min(rng.gauss(0.68 if buy_to_let else 0.82, 0.12), 1.0 if not buy_to_let else 0.8)
    ltv = max(ltv, 0.2)
    principal = round(value * ltv, -2)
    term_years = rng.choice([15, 20, 20, 25, 25]) if not interest_only else rng.choice([10, 15])
    maturity = add_years(origination, term_years)
    rate_type = rng.choices([3, 2, 4], weights=[85, 8, 7])[0]
    rate = round(RATES[year] + rng.uniform(-0.3, 0.5) + (0.4 if buy_to_let else 0.0), 2)
    elapsed = months_between(origination, CUT_OFF)
    current = principal if interest_only else round(amortised(principal, rate, term_years * 12, elapsed), 2)
    if current <= 0:
        current = round(principal * 0.02, 2)
        maturity = add_years(CUT_OFF, 1)
    payment = round(principal * rate / 1200 if interest_only else instalment(principal, rate, term_years * 12), 2)
    income = round(payment * 12 / rng.uniform(0.2, 0.36), -2)
    status = rng.choices([1, 2, 3], weights=[95.5, 3.5, 1.0])[0]
    guarantee, provider = rng.choices([(9, "Credit Logement"), (9, "CAMCA"), (10, "SACCEF"), (0, "")],
                                      weights=[60, 15, 8, 17])[0]
    departments = DEPARTMENTS[region]
    postcode = f"{rng.choice(departments):02d}{rng.randint(0, 999):03d}"
    geo_region = region
    if rng.random() < 0.04:
        geo_region = 14  # "Autre": the postcode decides
        if rng.random() < 0.25:
            postcode = "ZZ" + postcode[2:]  # a postcode the list does not know
    revalued = rng.random() < 0.3
    loan = {
        "borrowerID": f"B{number:06d}", "iBorr_id": f"B{number:06d}", "iProperty_id": f"P{number:06d}",
        "iLoan_id": f"L{number:06d}A", "iOriginator": "Banque Exemple",
        "iOrigination_Channel": rng.choices([1, 2, 3], weights=[70, 25, 5])[0],
        "iProp_type": rng.choices(["Maison", "Appartement", "Commerce"], weights=[55, 44, 1])[0],
        "iPurpose": rng.choices([1, 2, 3], weights=[80, 17, 3])[0],
        "iOrig_bal": principal, "iCurr_bal": current, "iMax_Bal": "",
        "iLoan_origination_date": fmt(origination), "iLoan_maturity_date": fmt(maturity),
        "iPool_Cut_Off_Date": fmt(CUT_OFF),
        "iOrig_val_amt": value, "iOrig_val_type": 4, "iOrig_val_date": fmt(origination),
        "iCurr_val_Amt": round(value * regional(77, region) / regional(quarter, region), -2) if revalued else "",
        "iCurr_val_type": 3 if revalued else "", "iCurr_val_date": "2023-12-31" if revalued else "",
        "iProp_postcode": postcode, "iGeo_region": geo_region,
        "iArrearsBalance": round(payment * rng.uniform(1, 5), 2) if status > 1 else 0,
        "iLast_arrears_date": fmt(datetime.date(2024, rng.randint(1, 5), 15)) if status > 1 else "",
        "iPmt_due": payment, "iPrimary_inc": income, "iSecondary_inc": 0,
        "iPrimary_Inc_Verif": rng.choices([1, 2], weights=[93, 7])[0],
        "iBorr_empl_status": rng.choices([1, 2, 3, 4], weights=[72, 15, 10, 3])[0],
        "iForeign_national": 1 if rng.random() < 0.04 else 0,
        "iOccupancy_type": 3 if buy_to_let else rng.choices([1, 2], weights=[92, 8])[0],
        "iGross_rental_income": round(value * rng.uniform(0.035, 0.055), -2) if buy_to_let else 0,
        "iRestructure_arrangement": 1 if rng.random() < 0.01 else 0,
        "iPmt_freq": 1, "iPmt_type": 6 if interest_only else 1, "iInt_rate_type": rate_type,
        "iCurr_int_rate": rate, "iCurr_margin": round(rng.uniform(0.8, 1.6), 2) if rate_type != 3 else "",
        "iFinal_margin": "", "iRev_margin1": "", "iRev_margin2": "", "iRev_margin3": "",
        "iInt_Rev_Date1": fmt(add_years(origination, rng.choice([5, 7, 10]))) if rate_type == 4 else "",
        "iPrior_balances": 0, "iPari_passu": 0, "iSubsidy": 0, "iSubsidy_received": 0,
        "iBankruptcy_arrangment_flag": 3 if rng.random() < 0.004 else 0,
        "iLoan_other_1": "N", "iLoan_other_2": "Y" if rng.random() < 0.02 else "N", "iLoan_other_3": "N",
        "iLoan_other_4": "N", "iLoan_other_5": "Y" if rng.random() < 0.03 else "N",
        "iAccount_status": status,
        "iMortgage_mandate": 0,
        "iMortgage_inscription": round(principal * 1.2, -2) if guarantee == 0 else "",
        "iBKR1To10_reg_date": "", "iDefault_or_foreclosure": round(current * 1.05, 2) if status == 3 else 0,
        "iDefault_foreclosure_date": fmt(datetime.date(2023, rng.randint(1, 12), 1)) if status == 3 else "",
        "iSale_date": "", "iSale_price_lower_limit": "",
        "iType_of_gurantee_provider": guarantee, "iGuarantee_provider": provider,
        "iLast_county_court_judgements_year": 2019 if rng.random() < 0.01 else "",
    }
    loans = [loan]
    # A zero-rate subsidised loan beside a first purchase, on the same home.
    if not buy_to_let and loan["iPurpose"] == 1 and rng.random() < 0.1:
        zero = dict(loan)
        amount = round(min(principal * 0.2, 40000), -2)
        zero.update({
            "iLoan_id": f"L{number:06d}B", "iOrig_bal": amount, "iSubsidy": 1, "iCurr_int_rate": 0,
            "iCurr_bal": round(amortised(amount, 0, term_years * 12, elapsed), 2), "iPmt_type": 2,
            "iInt_rate_type": 3, "iCurr_margin": "", "iInt_Rev_Date1": "",
            "iPmt_due": round(amount / (term_years * 12), 2), "iArrearsBalance": 0,
        })
        if zero["iCurr_bal"] > 0:
            loans.append(zero)
    return loans


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    count = int(args[0]) if args else 1000
    path = args[1] if len(args) > 1 else "Pool_EDWExample.csv"
    rng = random.Random(20240630)
    lines = []
    number = 0
    while len(lines) < count:
        number += 1
        for loan in borrower(rng, number)[: count - len(lines)]:
            lines.append(loan)
    with open(path, "w", newline="\n") as f:
        if "--header" in sys.argv:
            f.write(",".join(name for name, _ in COLUMNS) + "\n")
        for row, loan in enumerate(lines, 1):
            loan["rowNumber"] = row
            f.write(",".join(str(loan.get(name, "")) for name, _ in COLUMNS) + "\n")


if __name__ == "__main__":
    main()
