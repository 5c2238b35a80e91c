#!/usr/bin/env python3
"""Writes a US example data tape: generate_tape.py [loans] [file] [--header].
The same count always gives the same tape (fixed seed). lumorun reads every
line as a loan, in the column order of config.xml's field definitions (taken
from make_config.py), so the column-name line is written only on request
(--header).

The loans are synthetic first-lien US mortgages originated 2005 to 2023 in
ten states: 30, 20 and 15-year terms, about 15 % adjustable-rate loans
(fixed for 5, 7 or 10 years) and 8 % interest-only loans, FICO scores from
the three bureaus (some with a recent update), debt-to-income ratios,
reserves, mortgage insurance above 80 % LTV, originators and aggregators of
the deal's lists, non-qualified and higher-priced QM loans, twelve-month pay
histories with a few delinquent loans, and a few rows the loan checks
exclude (no original CLTV, or a Puerto Rico property)."""

import datetime
import math
import random
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
from make_config import AGGREGATORS, COLUMNS, ORIGINATORS, POSTCODES, STATES  # noqa: E402

RUN_DATE = datetime.date(2024, 6, 30)
YEARS = list(range(2005, 2024))
YEAR_WEIGHTS = [3, 3, 3, 2, 1, 1, 2, 3, 4, 4, 5, 6, 6, 6, 6, 9, 10, 6, 4]


def rate_of(year):
    if year <= 2008:
        return 0.0625
    if year <= 2012:
        return 0.0475
    if year <= 2019:
        return 0.0415
    if year <= 2021:
        return 0.031
    return 0.0625


def payment(balance, rate, months):
    r = rate / 12
    return balance / months if r == 0 else balance * r / (1 - (1 + r) ** -months)


def remaining(balance, rate, months, paid):
    if paid >= months:
        return 0.0
    r = rate / 12
    if r == 0:
        return balance * (1 - paid / months)
    return balance * ((1 + r) ** months - (1 + r) ** paid) / ((1 + r) ** months - 1)


def ymd(day):
    return day.strftime("%Y%m%d")


def loan(rng, number):
    state = rng.choices(STATES, weights=[s[1] for s in STATES])[0]
    name = state[0]
    if rng.random() < 0.003:
        state = STATES[-1]  # Puerto Rico: excluded by the loan checks
        name = "PR"
    year = rng.choices(YEARS, weights=YEAR_WEIGHTS)[0]
    originated = datetime.date(year, rng.randint(1, 12), rng.randint(1, 28))
    first_payment = datetime.date(originated.year + (originated.month + 1) // 12, (originated.month + 1) % 12 + 1, 1)
    seasoning = (RUN_DATE.year - first_payment.year) * 12 + RUN_DATE.month - first_payment.month + 1
    term = rng.choices([360, 240, 180], weights=[85, 5, 10])[0]
    if seasoning >= term - 6:
        term = 360
    median = state[3] if year >= 2012 else state[2]
    value = round(median * math.exp(rng.gauss(0, 0.35)), -3)
    oltv = round(min(0.97, max(0.4, rng.gauss(0.76, 0.1))), 4)
    balance_orig = round(value * oltv, -2)
    rate = round(rate_of(year) + rng.choice([-0.005, -0.0025, 0, 0.0025, 0.005, 0.0075]), 5)
    adjustable = rng.random() < 0.15
    io_term = 120 if rng.random() < 0.08 else 0
    fixed = rng.choice([60, 84, 120]) if adjustable else 0
    paid = max(seasoning - io_term, 0)
    balance = round(remaining(balance_orig, rate, term - io_term, paid), 2) if paid > 0 else balance_orig
    coupon = rate
    if adjustable and seasoning > fixed:
        coupon = round(min(rate + 0.02, 0.0225 + 0.05), 5)
    instalment = round(balance_orig * rate / 12 if io_term and seasoning < io_term
                       else payment(balance_orig, rate, term - io_term), 2)
    fico = int(min(840, max(560, rng.gauss(735, 50))))
    bureaus = [min(850, max(500, fico + rng.randint(-15, 15))) for _ in range(3)]
    recent = ""
    recent_date = ""
    if rng.random() < 0.35:
        recent = str(min(850, max(500, fico + rng.randint(-40, 30))))
        recent_date = ymd(RUN_DATE - datetime.timedelta(days=rng.randint(30, 400)))
    borrowers = 2 if rng.random() < 0.4 else 1
    co = [str(min(850, max(500, fico + rng.randint(-60, 40)))) for _ in range(3)] if borrowers == 2 else ["", "", ""]
    dti = round(min(0.6, max(0.1, rng.gauss(0.34, 0.08))), 3)
    draw = rng.random()
    if draw < 0.93:
        history, arrears = "0" * 12, 0
    elif draw < 0.96:
        history, arrears = "000001000000", 0
    elif draw < 0.985:
        late = rng.randint(1, 3)
        history, arrears = "0" * 11 + str(late), late
    else:
        late = rng.randint(4, 6)
        history, arrears = "0" * 11 + str(late), late
    mi_provider, mi_flag, mi_perc = 0, 1, 0.0
    if oltv > 0.8:
        mi_provider, mi_flag, mi_perc = (35, 1, 0.25) if rng.random() < 0.1 else (20, 1, 0.25)
    originator = rng.choice(ORIGINATORS + [(5000 + rng.randint(0, 20), 0, "", "", "")])[0]
    aggregator = str(rng.choice(AGGREGATORS)[0]) if rng.random() < 0.3 else ""
    purpose = rng.choices([6, 1, 8], weights=[55, 30, 15])[0]
    cells = dict(
        loanID=f"US{number:07d}", borrowerID=f"B{number:07d}", loanGroup="",
        loanUWSource=str(rng.choices([1, 3, 5, 6], weights=[60, 25, 10, 5])[0]), loanPriorChargeAmt="0",
        propValueLatest="", propPurposeType=str(rng.choices([1, 2, 3], weights=[85, 5, 10])[0]),
        loanPrimaryServicerID=str(originator), loanOriginatorID=str(originator), loanLienPosition="1",
        loanHELOCFlag="0", loanPurposeType=str(purpose), paymentBeforeMod="0",
        loanCashOutAmt=str(round(balance_orig * 0.1, 2)) if purpose == 8 else "0",
        borrAllTotalMthIncome=str(round(instalment / max(dti, 0.1) * 1.4, 2)), loanDateOrigT=ymd(originated),
        loanBalOrig=str(balance_orig), loanIREffectiveOrig=str(rate), loanTermAmortOrig=str(term - io_term),
        loanTermOrig=str(term), loanFirstPayDateT=ymd(first_payment), rw_Counterparty_Rtg=rng.choice(["AA", "A", ""]),
        rw_Tier=str(rng.choice([1, 1, 1, 2, 3])), priorCreditEvent="1" if rng.random() < 0.02 else "0",
        feesAndPoints=str(round(balance_orig * 0.01, 2)), borrYrsHome=str(rng.randint(0, 20)),
        loanOrigIntOnlyTerm=str(io_term), loanArrsNumPayments=str(arrears), loanBalCurr=str(balance),
        loanCurrCoupon=str(coupon), loanPayInstallmentCurr=str(instalment),
        loanIRMargin=str(rng.choice([0.0225, 0.025, 0.0275])) if adjustable else "0",
        loanIniFixedRatePer=str(fixed), loanIRIndex="1" if adjustable else "",
        loanIniIRCapUp="0.02" if adjustable else "0", loanIniIRCapDown="0",
        loanSubseqIRResetPer="12" if adjustable else "0", loanLifetimeMaxIRCap=str(round(rate + 0.05, 5)),
        loanLifetimeMaxIRFloor=str(round(rate - 0.01, 5)) if adjustable else "0", loanNegAmortLim="0",
        borrCurrOtherMthPmt=str(round(rng.uniform(100, 1500), 2)), borrCoWageMthIncome="0", borrCoOtherMthIncome="0",
        borrLenEmpl=str(round(rng.uniform(0.5, 25), 1)), borrLenEmplCo="0", borrPrimMostRecentFICO=recent,
        borrMostRecent12MthPayHist=history, borrMthsBankruptcy="0", loanMthsForeclosure="6" if arrears >= 5 else "0",
        borrCertificationType=str(rng.choices([1, 2, 3, 4], weights=[70, 15, 10, 5])[0]),
        borrPrimEmploymentVerif=str(rng.choices([1, 2, 3], weights=[80, 15, 5])[0]),
        borrPrimAssetVerif=str(rng.choices([1, 2, 3], weights=[80, 15, 5])[0]), borrCoEmploymentVerif="",
        borrCoAssetVerif="", borrLiquidCashReserves=str(round(instalment * rng.uniform(0, 30), 2)), borrDTI=str(dti),
        propRegion1=name, qmType=rng.choices(["QM", "NQM", "HPQM"], weights=[92, 5, 3])[0],
        propPostCode=rng.choice(POSTCODES[name]), propPropertyType=str(rng.choices([1, 3, 4], weights=[80, 15, 5])[0]),
        propValueOrig=str(value), loanOCLTV="" if rng.random() < 0.004 else str(oltv), loanOLTV=str(oltv),
        borrDTIBe=str(round(min(0.65, dti + 0.03), 3)), propValueDateLatestT="", borrMostRecentFICODtT=recent_date,
        borrPrimOrigFICOEquifax=str(bureaus[0]), borrPrimOrigFICOExperian=str(bureaus[1]),
        borrPrimOrigFICOTransUnion=str(bureaus[2]), borrFICOModelUsed="", borrCoMostRecentFICO="",
        borrSecOrigFICOEquifax=co[0], borrSecOrigFICOExperian=co[1], borrSecOrigFICOTransUnion=co[2],
        loanQualificationPayment="0", loanSixMonthAdvance=str(min(arrears, 6)),
        loanAdvanceTotal=str(round(instalment * arrears, 2)), loanTimelineToDate=str(arrears),
        loanPrepmtPenaltyTotTerm=str(rng.choice([0, 0, 0, 36])), loanPrepmtPenaltyType=str(rng.choice([1, 2, 3])),
        loanSubseqIRUp="0.02" if adjustable else "0", propValuationTypeLatest="", propValuationTypeOrig="1",
        loanMIProvider=str(mi_provider), loanMIPaidFlag=str(mi_flag), borrCoCertificationType="",
        loanModifiEffectivePmtDtT="", borrQualifMethod="", loanAmortisationMethod="2" if adjustable else "1",
        propSalesPrice=str(value) if purpose == 6 else "", loanNumberModif="1" if coupon != rate else "0",
        loanJuniorMortBal="0", loanAggregatorRefills=aggregator, borrNumber=str(borrowers),
        dueDilgenceResults=rng.choice(["Y", "Y", "N"]), monthsClean="", fofCreditOverride="0",
        loanMIPerc=str(mi_perc), applicationDate=ymd(originated - datetime.timedelta(days=35)),
    )
    return cells


def main():
    args = [a for a in sys.argv[1:] if a != "--header"]
    count = int(args[0]) if args else 2000
    path = args[1] if len(args) > 1 else "Pool_USExample.csv"
    rng = random.Random(20240630)
    with open(path, "w", encoding="utf-8") as f:
        if "--header" in sys.argv:
            f.write(",".join(COLUMNS) + "\n")
        for number in range(1, count + 1):
            cells = loan(rng, number)
            cells["rowNumber"] = str(number)
            f.write(",".join(cells[c] for c in COLUMNS) + "\n")


if __name__ == "__main__":
    main()
