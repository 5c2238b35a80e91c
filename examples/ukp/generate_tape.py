#!/usr/bin/env python3
"""Writes a data tape of the UKP example deal: generate_tape.py [loans] [file]
[--header]. The same count always gives the same tape: twelve borrower
profiles, one after the other, each borrower with small deterministic
variations of its profile's balance, value, income, dates and region.
lumorun reads every line as a loan, in the column order of config.xml's field
definitions (both take it from make_config.py), so the column-name line is
written only on request (--header).

The profiles, in the order they repeat (the loans of a borrower share its
row numbers in turn):

 1. an owner-occupied fixed-rate repayment loan to a first-time buyer, a full
    valuation at origination, its region on the tape;
 2. an interest-only remortgage on the lender's variable rate (index 11)
    through a broker, revalued by a drive-by valuation;
 3. a self-employed, self-certified borrower two payments in arrears with a
    court judgement;
 4. a restructured linear loan whose last arrears lie 8 months back;
 5. a step-rate loan (rate type 5) with its final step date;
 6. a buy-to-let loan with rental income;
 7. a defaulted loan (account status 3) awaiting its sale;
 8. a shop (property type 8, commercial: not indexed, its own decline);
 9. a loan without a region whose postcode gives the area;
10. a loan without a region whose postcode the list does not know (area
    "Other");
11. a London house above the jumbo value, revalued by a drive-by valuation;
12. a borrower with two loans on one flat (a further advance), one borrower
    in an individual voluntary arrangement, flagged with the five "other"
    features, with a desktop revaluation (which the family does not take)."""

import datetime
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
from make_config import COLUMNS, index  # noqa: E402

CUT_OFF = datetime.date(2024, 6, 30)


def quarter_of(day):
    """The row of the example's index: 2000 Q1 is 1."""
    return 4 * (day.year - 2000) + (day.month - 1) // 3 + 1


def add_months(day, months):
    month = day.month - 1 + months
    return datetime.date(day.year + month // 12, month % 12 + 1, min(day.day, 28))


def months_between(start, end):
    return (end.year - start.year) * 12 + end.month - start.month


def amortised(balance, rate, term, elapsed):
    """Balance left after `elapsed` of `term` monthly instalments at `rate` a year."""
    if elapsed >= term:
        return 0.0
    r = rate / 12
    growth = (1 + r) ** term
    return balance * (growth - (1 + r) ** elapsed) / (growth - 1)


def instalment(balance, rate, term):
    r = rate / 12
    return balance * r / (1 - (1 + r) ** -term)


def fmt(day):
    return day.isoformat() if day else ""


# Average price of a home by area at 2000 Q1 (index 100).
BASE_PRICE = [52000, 61000, 58000, 64000, 70000, 92000, 163000, 118000, 93000, 55000, 57000, 62000]


def borrower(profile, number):
    """The loans (dicts of column values) of borrower `number` of `profile`
    (1 to 12); `k` varies the figures from one round of the profiles to the
    next."""
    k = (number - 1) // 12
    area = [1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 7][(profile - 1 + k) % 12] if profile not in (9, 10, 11) else 7
    origination = datetime.date(2004 + (profile * 3 + k) % 19, 1 + (profile + k) % 12, 1 + (profile * 7 + k) % 27)
    term = [300, 300, 240, 300, 360, 300, 300, 240, 300, 300, 420, 300][profile - 1]
    maturity = add_months(origination, term)
    elapsed = months_between(origination, CUT_OFF)
    price = BASE_PRICE[area - 1] * index(min(quarter_of(origination), 97), area) / 100
    value = round(price * (1.0 + 0.08 * (k % 5)) * (4.0 if profile == 11 else 1.0), -3)
    ltv = [0.85, 0.7, 0.8, 0.75, 0.8, 0.65, 0.9, 0.6, 0.75, 0.75, 0.7, 0.8][profile - 1]
    original = round(value * ltv, -2)
    fixed = profile in (1, 3, 6, 9, 10, 11)
    rate = round((0.035 if fixed else 0.0525 + 0.02) + 0.001 * (k % 7), 4)
    interest_only = profile in (2, 6)
    linear = profile == 4
    if interest_only:
        current = original
        payment = round(original * rate / 12, 2)
    elif linear:
        current = round(original * max(0.0, 1 - elapsed / term), 2)
        payment = round(original / term + current * rate / 12, 2)
    else:
        current = round(amortised(original, rate, term, elapsed), 2)
        payment = round(instalment(original, rate, term), 2)
    if current <= 0:
        current = round(original * 0.05, 2)
    income = round(payment * 12 / (0.22 + 0.02 * (k % 6)), -2)
    revalued = profile in (2, 11, 12)
    loan = {
        "borrowerID": f"B{number:06d}", "iBorr_id": f"B{number:06d}", "iProperty_id": f"P{number:06d}",
        "iLoan_id": f"L{number:06d}A",
        "iOrig_bal": original, "iCurr_bal": current, "iMax_Bal": "",
        "iOrig_val_amt": value, "iOrig_val_type": 1, "iOrig_val_date": fmt(origination),
        "iCurr_val_Amt": round(value * index(97, area) / index(min(quarter_of(origination), 97), area), -3)
        if revalued else "",
        # A desktop revaluation (type 3) counts for nothing: only a full or
        # a drive-by valuation (1 or 2) replaces the original one.
        "iCurr_val_type": (3 if profile == 12 else 2) if revalued else "",
        "iCurr_val_date": "2023-12-31" if revalued else "",
        "iArrearsBalance": round(payment * 2, 2) if profile == 3 else 0, "iPmt_due": payment,
        "iPrimary_inc": income if profile != 6 else round(income * 0.6, -2),
        "iSecondary_inc": round(income * 0.3, -2) if profile in (1, 12) else 0,
        "iCurr_int_rate": rate, "iFinal_margin": 0.02 if not fixed else "",
        "iPrior_balances": 0, "iSubordinated_claims": 0,
        "iGross_rental_income": round(value * 0.055, -2) if profile == 6 else 0,
        "iDefault_or_foreclosure": round(current * 1.04, 2) if profile == 7 else 0,
        "iCCJ_value_satisfied_primary": 0,
        "iCCJ_value_unsatisfied_primary": 650 if profile == 3 else 0,
        "iCCJ_value_satisfied_secondary": 0, "iCCJ_value_unsatisfied_secondary": 0,
        "iSale_price": "",
        "iOrigination_Channel": 2 if profile in (2, 6) else 3 if profile == 9 else 1,
        "iCurr_int_rate_index": 11 if profile == 2 else 12 if profile == 5 else 13 if fixed else 1,
        "iRevised_int_rate_index": 13,
        "iPurpose": 2 if profile == 2 else 3 if profile == 12 else 1,
        "iGeo_region": "" if profile in (9, 10) else area,
        "iRestructure_arrangement": 1 if profile == 4 else 0,
        "iOccupancy_type": 3 if profile == 6 else 1,
        "iBorr_empl_status": 2 if profile == 3 else 3 if profile == 8 else 1,
        "iPmt_type": 6 if interest_only else 2 if linear else 1,
        "iInt_rate_type": 3 if fixed else 5 if profile == 5 else 1,
        "iPrimary_Inc_Verif": 2 if profile == 3 else 1,
        "iAccount_status": 3 if profile == 7 else 2 if profile == 3 else 1,
        "iBankruptcy_flag_primary": 2, "iBankruptcy_flag_secondary": 3 if profile == 12 else "",
        "iFirst_time_buyer": 1 if profile == 1 else 2,
        "iProp_type": "Shop" if profile == 8 else "Flat" if profile == 12 else "House",
        "iPool_Cut_Off_Date": fmt(CUT_OFF), "iLoan_origination_date": fmt(origination),
        "iLoan_maturity_date": fmt(maturity),
        "iLast_arrears_date": "2024-05-15" if profile == 3 else "2023-10-15" if profile == 4 else "",
        "iFinal_step_date": fmt(add_months(CUT_OFF, 18)) if profile == 5 else "",
        "iDefault_foreclosure_date": "2023-11-01" if profile == 7 else "", "iSale_date": "",
        "iLoan_other_1": "N", "iLoan_other_2": "N", "iLoan_other_3": "N", "iLoan_other_4": "N",
        "iLoan_other_5": "N",
        "iProp_postcode": {9: "CB1 2AB", 10: "ZZ9 9ZZ", 11: "SW1 1AA"}.get(profile, ""),
        "iHelp_to_buy": "",
    }
    loans = [loan]
    if profile == 12:
        for flag in range(1, 6):
            loan[f"iLoan_other_{flag}"] = "Y"
        advance = dict(loan)
        amount = round(original * 0.15, -2)
        advance.update({"iLoan_id": f"L{number:06d}B", "iOrig_bal": amount,
                        "iCurr_bal": round(amortised(amount, rate, term, elapsed), 2),
                        "iPmt_due": round(instalment(amount, rate, term), 2), "iPurpose": 3,
                        "iLoan_other_1": "N", "iLoan_other_2": "N", "iLoan_other_3": "N", "iLoan_other_4": "N",
                        "iLoan_other_5": "N"})
        loans.append(advance)
    return loans


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    count = int(args[0]) if args else 1000
    path = args[1] if len(args) > 1 else "Pool_UKPExample.csv"
    lines = []
    number = 0
    while len(lines) < count:
        number += 1
        for loan in borrower((number - 1) % 12 + 1, number)[: count - len(lines)]:
            lines.append(loan)
    with open(path, "w", newline="\n") as f:
        if "--header" in sys.argv:
            f.write(",".join(COLUMNS) + "\n")
        for row, loan in enumerate(lines, 1):
            loan["rowNumber"] = row
            f.write(",".join(str(loan.get(name, "")) for name in COLUMNS) + "\n")


if __name__ == "__main__":
    main()
