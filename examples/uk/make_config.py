#!/usr/bin/env python3
"""Writes config.xml, the bundled UK example deal: every list, spectrum,
scalar, vector and table that the UK model (model code 0) reads, the run
options of the rating scenarios and the report section of the pool figures.

The UK figures hold one row per scenario value 0 to 7, and the rows 1 to 7
are the rating scenarios the UK pool results name: AAA, AA, A, BBB, BB, B and
the expected case (EXP). The configuration lists all seventeen rating codes;
the seven with a UK row run, the notched codes (AA_PLS ... B_MNS) are listed
with Run FALSE. generate_tape.py imports FIELDS from here, so the tape and
the field definitions always share one column order."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def shared_writers():
    """Puts the examples' shared writers (examples/config_xml.py) on the path:
    the folder above this one in a clone of the repository; run in a copy of
    this folder elsewhere, the examples folder of the clone that LUMO names
    (LUMO=~/lumo python3 make_config.py)."""
    clone = os.environ.get("LUMO")
    folders = [os.path.join(HERE, "..")] + ([os.path.join(clone, "examples")] if clone else [])
    if not any(os.path.isfile(os.path.join(folder, "config_xml.py")) for folder in folders):
        sys.exit("make_config.py writes with examples/config_xml.py of a Lumo clone, which is not in the folder "
                 "above this one: name the clone (LUMO=~/lumo python3 make_config.py) or run it in the clone")
    sys.path[:0] = folders


# Only writing the configuration needs the shared writer (examples/
# config_xml.py): the tape generator imports this module for its columns from
# a copy of the example folder, where the writer is not beside it.
if __name__ == "__main__":
    shared_writers()
    import config_xml

# Rating scenarios: code, value (the row of every per-scenario table) and
# whether the run computes it.
RATINGS = ["AAA", "AA_PLS", "AA", "AA_MNS", "A_PLS", "A", "A_MNS", "BBB_PLS", "BBB", "BBB_MNS", "BB_PLS", "BB",
           "BB_MNS", "B_PLS", "B", "B_MNS", "EXP"]
UK_ROWS = {"AAA": 1, "AA": 2, "A": 3, "BBB": 4, "BB": 5, "B": 6, "EXP": 7}
NOTCH_VALUES = {code: value for value, code in enumerate((c for c in RATINGS if c not in UK_ROWS), 8)}
SCEN = list(range(1, 8))

# UK regions 1 to 12; 13 is the region of a loan that neither its postcode nor
# its tape region places.
REGIONS = ["North East", "North West", "Yorkshire and The Humber", "East Midlands", "West Midlands",
           "East of England", "London", "South East", "South West", "Wales", "Scotland", "Northern Ireland"]
UNKNOWN_REGION = 13
ALL_REGIONS = list(range(1, 14))
# Population shares of the regions (the concentration test compares the pool's
# loan-count share with twice these).
POPULATION = [0.040, 0.110, 0.082, 0.073, 0.089, 0.095, 0.134, 0.139, 0.086, 0.047, 0.081, 0.029]
# Outward postcodes of each region (the tape generator draws from these).
POSTCODES = [
    ["NE1", "NE4", "NE29", "DH1", "SR1", "TS1", "DL1"],
    ["M1", "M14", "M20", "L1", "L18", "WA1", "PR1", "BL1", "CH2", "CA1"],
    ["LS1", "LS6", "S1", "S10", "BD1", "HU1", "YO1", "HG1", "DN1"],
    ["NG1", "NG5", "LE1", "LE2", "DE1", "LN1", "NN1", "S40"],
    ["B1", "B15", "B30", "CV1", "WV1", "ST1", "WR1", "HR1", "TF1"],
    ["CB1", "CB4", "NR1", "IP1", "CO1", "LU1", "CM1", "SG1", "PE1"],
    ["E1", "E14", "SW1", "SW11", "N1", "N16", "SE1", "SE15", "W1", "W4", "NW1", "NW3"],
    ["RG1", "GU1", "OX1", "BN1", "ME1", "SO14", "PO1", "MK9", "TN1", "CT1", "SL1"],
    ["BS1", "BS8", "EX1", "PL1", "BA1", "TR1", "GL1", "SN1", "BH1", "TA1"],
    ["CF10", "CF14", "SA1", "LL11", "NP10", "LD1"],
    ["EH1", "EH10", "G1", "G12", "AB10", "DD1", "KY1", "IV1", "FK1"],
    ["BT1", "BT7", "BT9", "BT20", "BT48"],
]
# Average house price (GBP) at the start (2000 Q1) and the end (2024 Q1) of
# the index, by region; the unknown region follows the national figures.
PRICE_2000 = [52000, 61000, 58000, 64000, 70000, 92000, 163000, 118000, 93000, 55000, 57000, 62000, 80000]
PRICE_2024 = [158000, 208000, 204000, 244000, 248000, 338000, 521000, 384000, 318000, 214000, 192000, 178000,
              285000]
# Household disposable income (GBP a year) and the long-run house price to
# income ratio of each region: together the sustainable house price.
DISPOSABLE_INCOME = [30500, 32000, 31000, 33000, 32500, 38500, 45000, 41500, 36000, 30000, 33000, 30500]
PRICE_TO_INCOME = [4.6, 5.0, 5.0, 5.5, 5.6, 6.8, 8.5, 7.2, 6.9, 5.4, 4.8, 5.0]

# The tape columns in file order, with the data type each is read as and,
# for list columns, the list that decodes them.
FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("loanPartID", "TEXT"), ("borrowerID", "TEXT"),
    ("propertyID", "TEXT"), ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"),
    ("loanTermMaturity", "INTEGER"), ("loanBalOrig", "DECIMAL"), ("loanBalCurr", "DECIMAL"),
    ("loanPriorChargeAmt", "DECIMAL"), ("loanMaxDrawableAmt", "DECIMAL"),
    ("loanDenominationCurrency", "LIST", "lstCurrency"), ("loanPayFreq", "INTEGER"),
    ("loanPayHoliday", "BOOLEAN"), ("loanMortgageType", "LIST", "lstMortgageType"),
    ("loanPurposeType", "INTEGER"), ("loanFlagBTLUK", "LIST", "lstYesNo"), ("loanFlagFTB", "BOOLEAN"),
    ("loanFlagDebtConsolidation", "BOOLEAN"), ("loanIRType", "LIST", "lstIRType"),
    ("loanIRIndex", "LIST", "lstIRIndex"), ("loanIRMargin", "DECIMAL"), ("loanCurrCoupon", "DECIMAL"),
    ("loanOriginator", "INTEGER"), ("loanArrsMonths", "DECIMAL"), ("dateLastArrears", "DATE"),
    ("propPropertyType", "INTEGER"), ("propPostCode", "TEXT"), ("geoRegion", "LIST", "lstRegionIndex"),
    ("propValueOrig", "DECIMAL"), ("propValueDateOrig", "DATE"), ("propValueLatest", "DECIMAL"),
    ("propValueDateLatest", "DATE"), ("propValuationTypeLatest", "LIST", "lstValuationType"),
    ("propAVMValue", "DECIMAL"), ("propAVMValuationDate", "DATE"), ("propAVMProvider", "INTEGER"),
    ("propAVMValuationConfidence", "DECIMAL"), ("propAVMProviderLatest", "INTEGER"),
    ("propAVMValuationConfidLatest", "DECIMAL"), ("borrPrimaryGrossIncome", "DECIMAL"),
    ("borrSecondaryGrossIncome", "DECIMAL"), ("borrRentalIncome", "DECIMAL"),
    ("borrEmplType", "LIST", "lstEmploymentType"), ("borrCertificationType", "LIST", "lstCertificationType"),
    ("borrFlagBOIVA", "BOOLEAN"), ("borrCCJNo_satisfiedUK", "INTEGER"), ("borrCCJNo_unsatisfiedUK", "INTEGER"),
    ("borrPriorMortgageArr_upto6MUK", "INTEGER"), ("borrPriorMortgageArr_above6MUK", "INTEGER"),
    ("loanOther1", "BOOLEAN"), ("loanOther2", "BOOLEAN"), ("loanOther3", "BOOLEAN"), ("loanOther4", "BOOLEAN"),
    ("loanOther5", "BOOLEAN"),
    # The remaining loan-table columns; the generator leaves them empty.
    ("loanBalOrigAdj", "DECIMAL"), ("loanBalCurrAdj", "DECIMAL"), ("loanIsFlexible", "BOOLEAN"),
    ("loanAssociatedLoanType", "TEXT"), ("loanAssoLoanBalOrig", "DECIMAL"), ("loanAssoLoanBalCurr", "DECIMAL"),
    ("loanPayMethod", "TEXT"), ("loanPayInstallment", "DECIMAL"), ("loanFlagBTL", "BOOLEAN"),
    ("loanFlagSubsidised", "BOOLEAN"), ("loanFlagBridgeLoan", "BOOLEAN"), ("loanInterestResetDate", "DATE"),
    ("loanIREffective", "DECIMAL"), ("loanAssoLoanIRType", "TEXT"), ("loanAssoLoanIRIndex", "TEXT"),
    ("loanAssoLoanIREffective", "DECIMAL"), ("loanAssocLoanIRMargin", "DECIMAL"), ("loanUWSource", "INTEGER"),
    ("loanOLTV", "DECIMAL"), ("loanCLTV", "DECIMAL"), ("loanICR", "DECIMAL"), ("loanAssoLoanArrsMonths", "DECIMAL"),
    ("loanArrsBalance", "DECIMAL"), ("loanSecurityType", "TEXT"), ("loanMIProvider", "TEXT"),
    ("loanMIAttachmentFloor", "DECIMAL"), ("loanMILoanMaxCoverAmt", "DECIMAL"), ("loanEmployeeLoan", "BOOLEAN"),
    ("propPurposeType", "INTEGER"), ("propValuationTypeOrig", "INTEGER"), ("propForeclosureValue", "DECIMAL"),
    ("propRegion1", "INTEGER"), ("propRegion2", "INTEGER"), ("propFlagInsurance", "BOOLEAN"), ("propNewOld", "TEXT"),
    ("borrCreditScoreFromLender", "DECIMAL"), ("borrFlagLifeInsurance", "BOOLEAN"), ("borrDTI", "DECIMAL"),
    ("borrRegion1", "INTEGER"), ("borrRegion2", "INTEGER"), ("borrPostCode", "TEXT"), ("borrAge", "DECIMAL"),
    ("borrResident", "BOOLEAN"), ("borrNationality", "TEXT"), ("guarGrossIncome", "DECIMAL"),
    ("borrCCJValue_satisfied", "DECIMAL"), ("borrCCJValue_unsatisfied", "DECIMAL"),
    ("borrPriorMortgageArr_upto6M", "DECIMAL"), ("borrPriorMortgageArr_above6M", "DECIMAL"),
    ("loanProductType", "TEXT"), ("loanFlagRTB", "BOOLEAN"), ("loanRTBPurchPrice", "DECIMAL"),
    ("loanRTBDiscountProtect", "DECIMAL"), ("loanRTBPurchDate", "DATE"), ("loanAdverseCreditType", "TEXT"),
    ("propFlagBuilderDeposit", "BOOLEAN"), ("borrBOIVAYearDischarged", "DECIMAL"),
    ("borrCCJNo_satisfied", "INTEGER"), ("borrCCJNo_unsatisfied", "INTEGER"), ("borrCCJYears", "DECIMAL"),
    ("borrCCJSatisfiedYears", "DECIMAL"), ("propConstructionYear", "INTEGER"), ("loanServicer", "TEXT"),
    ("loanPrimaryServicer", "TEXT"), ("loanSpecialServicer", "TEXT"), ("loanTeaserPeriodEndDate", "DATE"),
    ("loanDiscountDuringTeaserPeriod", "DECIMAL"), ("loanWorstArrearsLast5yAmt", "DECIMAL"),
]
COLUMNS = [f[0] for f in FIELDS]

# The calculated columns of each scenario's result file, one row per loan
# after the loan's row number.
OUTPUT = ["cPropRegion2", "cIndexedPropValue", "cCLTV", "cSLTV", "cDTIClass", "cBaseFoF", "cFoFHitTotal",
          "cFoFAdjperLoan", "cMVDAdj", "cIndexedPropValuePostMVDAdj", "cLoanRR", "cLoanLossSeverity", "cLoanLoss"]

# The index runs by quarter from 2000 Q1 to 2024 Q1.
INDEX_START_YEAR, INDEX_END_YEAR = 2000, 2024
QUARTERS = 4 * (INDEX_END_YEAR - INDEX_START_YEAR) + 1


def house_price(region, quarter):
    """Average price of a region (index 1 to 13) in a quarter (1 = 2000 Q1):
    a rise to the 2007 Q4 peak, a fall of 18 % to 2009 Q2, flat to 2013 Q1,
    then growth to the 2024 figure; log-linear between those points."""
    start, end = PRICE_2000[region - 1], PRICE_2024[region - 1]
    growth = end / start
    peak = start * growth ** 0.62
    points = [(1, start), (32, peak), (38, peak * 0.82), (53, peak * 0.84), (QUARTERS, end)]
    for (q0, v0), (q1, v1) in zip(points, points[1:]):
        if q0 <= quarter <= q1:
            return round(v0 * (v1 / v0) ** ((quarter - q0) / (q1 - q0)))
    return end


def build():
    assumptions = config_xml.Assumptions(SCEN)
    out = assumptions.out
    scalar, vector, by_scenario = assumptions.scalar, assumptions.vector, assumptions.by_scenario
    table, scen_table, spectrum_table = assumptions.table, assumptions.scen_table, assumptions.spectrum_table
    spectrum = config_xml.spectrum

    def lst(code, names):
        return config_xml.lst(code, [(i, n) for n, i in names])

    # ---- Dates, rates, switches ----
    scalar("aDateRun", "DATE", "2024-06-30")
    scalar("aIndexStartDate", "DATE", f"{INDEX_START_YEAR}-01-01")
    scalar("aIndexEndDate", "DATE", f"{INDEX_END_YEAR}-03-31")
    scalar("aIndexEndDateLimit", "DATE", f"{INDEX_END_YEAR}-03-31")
    scalar("aBOEFlag", "BOOLEAN", "FALSE")  # first UK tape template
    scalar("aTestAVM", "BOOLEAN", "FALSE")
    scalar("aDrawnToMaxDrawAmt", "BOOLEAN", "FALSE")
    # Reference rates in percent by the "lstIRIndex" code; code 3 (SONIA) is
    # the reference rate of the carry and the amortisation.
    vector("aInterestRateIndexRate", [(1, 4.75), (2, 7.5), (3, 5.2), (4, 5.25)])
    for code, value in [("aLIBOR", 5.2), ("aLIBORFLOOR", 0.0), ("aFirstChargeStablisedMargin", 0.03),
                        ("aOrigTermDef", 300), ("aMaxOLTV", 1.5), ("aMaxCLTV", 1.5), ("aAVMHaircut1", 0.0),
                        ("aMissingICRForBTL", 1.0), ("aMissingICRForNotBTL", 0.0)]:
        scalar(code, "DECIMAL", value)
    # Income tax and national insurance (2024/25 rates).
    for code, value in [("aTaxPersonalAllowance", 12570), ("aTaxPersonalAllowanceLimit", 100000),
                        ("aTaxBasicRateThreshold", 37700), ("aTaxTopRateThreshold", 125140),
                        ("aTaxBasicRate", 0.2), ("aTaxHigherRate", 0.4), ("aTaxTopRate", 0.45),
                        ("aNIAllowance", 12570), ("aNIUpperThreshold", 50270),
                        ("aNIRateBelowUpEarningLimit", 0.08), ("aNIRateAboveUpEarningLimit", 0.02)]:
        scalar(code, "DECIMAL", value)

    # ---- Foreclosure frequency ----
    # Collateral type of the deal (prime tables) and of its buy-to-let loans;
    # the deal must override both (see the deal assumptions below).
    scalar("aTypeOfCollateralUK", "LIST", "Prime", "lstTypeOfCollateral")
    scalar("aTypeOfCollateralBTL", "LIST", "Prime", "lstTypeOfCollateral")
    # Base default rate of the AAA scenario by sustainable LTV band (rows 1 to
    # 8 of lstSLTVClass) and DTI class (columns 1 to 5 of lstDTIClass; the
    # interest cover class of a buy-to-let loan uses the same columns).
    sltv_base = [0.035, 0.05, 0.07, 0.095, 0.13, 0.18, 0.25, 0.34]
    dti_factor = [0.85, 1.0, 1.15, 1.35, 1.6]
    table("aDefaultTable", [(s, [(d, round(min(1.0, b * f), 4)) for d, f in enumerate(dti_factor, 1)])
                            for s, b in enumerate(sltv_base, 1)])
    table("aDefaultTableSub", [(s, [(d, round(min(1.0, 2.4 * b * f), 4)) for d, f in enumerate(dti_factor, 1)])
                               for s, b in enumerate(sltv_base, 1)])
    # Scenario multipliers of the base table, AAA to EXP.
    by_scenario("aDefaultScen", [1.0, 0.8, 0.62, 0.46, 0.32, 0.22, 0.08])
    by_scenario("aDefaultScenSub", [1.0, 0.85, 0.7, 0.56, 0.42, 0.32, 0.14])
    # Floor of a loan in arrears by arrears band (lstCurrentArrearsClass:
    # under 1 month, 1 to 2, 3 to 5, 6 and more) and scenario.
    arrears = [(1, [0.30, 0.27, 0.24, 0.21, 0.18, 0.15, 0.10]), (2, [0.45, 0.42, 0.39, 0.36, 0.33, 0.30, 0.22]),
               (3, [0.75, 0.72, 0.69, 0.66, 0.63, 0.60, 0.50]), (4, [1.0] * 7)]
    scen_table("aDefaultTableArrears", arrears)
    scen_table("aDefaultTableArrearsSub", [(c, [min(1.0, round(v * 1.2, 4)) for v in vals]) for c, vals in arrears])
    # Hits by originator (loanOriginator 1 to 3).
    vector("aUnderwriterHitUK", [(0, 1.0), (1, 1.0), (2, 1.05), (3, 1.15)])
    # Employment type (rows, lstEmploymentType) by income certification
    # (columns, lstCertificationType: verified, self-certified, fast-track);
    # column 1 is also the floor of a seasoned certification hit.
    table("aEmplCertifHitUK", [(1, [(1, 1.0), (2, 1.35), (3, 1.1)]), (2, [(1, 1.1), (2, 1.6), (3, 1.3)]),
                               (3, [(1, 1.0), (2, 1.3), (3, 1.1)]), (4, [(1, 1.15), (2, 1.7), (3, 1.4)])])
    # By collateral type (1 prime, 2 sub-prime).
    vector("aBTLHitUK", [(0, 1.0), (1, 1.3), (2, 1.5)])
    vector("aFTBHitUK", [(0, 1.0), (1, 1.1), (2, 1.2)])
    vector("aRecentArrearsHit", [(0, 1.0), (1, 1.5), (2, 1.3)])
    # Interest-only loans: current LTV class (lstIOCLTVClass) by remaining
    # term class (lstIORTMClass: under 2 years, 2 to 5, 5 to 10, 10 and more).
    io = [[1.3, 1.15, 1.05, 1.0], [1.5, 1.3, 1.15, 1.05], [1.8, 1.55, 1.3, 1.15], [2.2, 1.9, 1.6, 1.3]]
    table("aInterestOnlyHit", [(c, [(r, v) for r, v in enumerate(row, 1)]) for c, row in enumerate(io, 1)])
    # Adverse credit: court judgements by count band, bankruptcy, prior
    # mortgage arrears by count band (months in arrears in the past).
    vector("aCCJTotalNumberHitUK", [(0, 1.0), (1, 1.5), (2, 2.0), (3, 2.5)])
    scalar("aBOHit", "DECIMAL", 2.5)
    vector("aPriorMtgArrs1to6HitUK", [(0, 1.0), (1, 1.0), (2, 1.5), (3, 2.0)])
    vector("aPriorMtgArrs7to12HitUK", [(0, 1.0), (1, 1.0), (2, 1.75), (3, 2.5)])
    # Adverse-credit hits of a loan seasoned five years or more are pulled
    # this share of the way towards 1.
    scalar("aSeasonedLoanHitHaircut", "DECIMAL", 0.3)
    for code, value in [("aPayHolidayHitUK", 1.2), ("aDebtConsHitUK", 1.2), ("aOther1HitUK", 1.1),
                        ("aOther2HitUK", 1.25), ("aOther3HitUK", 1.0), ("aOther4HitUK", 1.0), ("aGeoConcHit", 0.15)]:
        scalar(code, "DECIMAL", value)
    by_scenario("aOther5Hit", [1.0] * 7)
    # Base hits of the shared hit steps; the UK product of hits does not use
    # them, so they stay neutral (codes 0 to 12, every scenario).
    for code in ["aFXHit", "aPayFreqHit", "aArrearHit", "aIRHit", "aSeasoningHit"]:
        scen_table(code, [(c, [1.0] * 7) for c in range(0, 13)])
    for code in ["aPaymethodHit", "aPropValuerHit", "aAggressiveLendingHit"]:
        by_scenario(code, [1.0] * 7)

    # ---- Property values ----
    # Valuation haircuts by originator (rows) and valuation type (columns,
    # lstValuationType); columns 3 to 6 come from the UK table below.
    table("aPropertyHaircutOLTV", [(o, [(v, h) for v, h in enumerate([0.0, 0.0, 0, 0, 0, 0, 0.1], 1)])
                                   for o in (1, 2, 3)])
    table("aPropertyHaircutOLTVUK", [(o, [(1, 0.03 + d), (2, 0.06 + d), (3, 0.1 + d), (4, 0.08 + d)])
                                     for o, d in ((1, 0.0), (2, 0.01), (3, 0.02))])
    table("aPropertyHaircutCLTV", [(o, [(v, 0.0) for v in range(1, 8)]) for o in (1, 2, 3)])
    table("aPropertyHaircutCLTVUK", [(o, [(v, 0.0) for v in range(1, 5)]) for o in (1, 2, 3)])
    # Automated valuations: provider haircut (providers 1 to 3), confidence
    # haircut by provider, and the value band per region whose band 2 (from
    # 1.5 million) carries no provider haircut.
    vector("aAVMAdj2", [(0, 0.0), (1, 0.05), (2, 0.07), (3, 0.1)])
    spectrum_table("aAVMAdj3", [(p, [(0, 0.15), (0.7, 0.08), (0.85, 0.03)]) for p in range(0, 4)])
    spectrum_table("aJRegions", [(r, [(0, 1), (1500000, 2)]) for r in range(0, 14)])
    # House prices (GBP) by quarter (rows, 1 = 2000 Q1) and region (columns).
    table("aIndexTable", [(q, [(r, house_price(r, q)) for r in ALL_REGIONS]) for q in range(1, QUARTERS + 1)])
    # Sustainable house price = price-to-income ratio x disposable income;
    # the model derives the overvaluation of each region from it.
    vector("aDisposableIncome", list(zip(range(1, 13), DISPOSABLE_INCOME)))
    vector("aHalifaxHousePriceToIncomeRatio", list(zip(range(1, 13), PRICE_TO_INCOME)))
    vector("aSustainableHousePriceUK", [(r, 0.0) for r in range(1, 13)])
    vector("aSustainableDiscount", [(r, 0.0) for r in ALL_REGIONS])

    # ---- Market value decline ----
    # The decline below the sustainable value and the inflation adjustment,
    # by scenario; the model turns them into the regional declines of
    # aMVDTable (the configured cells below are replaced at load).
    by_scenario("aMVDStressBelowSust", [0.35, 0.31, 0.27, 0.23, 0.19, 0.15, 0.05])
    by_scenario("aMVDInflationAdjustment", [0.0, -0.01, -0.02, -0.03, -0.04, -0.05, -0.08])
    scen_table("aMVDTable", [(r, [0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.1]) for r in ALL_REGIONS])
    # Illiquid (high-value) properties: value bands per region, from about
    # three and five times the regional average price.
    spectrum_table("aIlliquidPropertyValues",
                   [(r, [(0, 1), (round(3 * PRICE_2024[r - 1], -4), 2), (round(5 * PRICE_2024[r - 1], -4), 3)])
                    for r in ALL_REGIONS])
    vector("aIlliquidHaircut", [(0, 0.0), (1, 0.0), (2, 0.05), (3, 0.1)])
    # Property-type decline hits by the code of "lstPropertyIndexQSA".
    vector("aQSALumoHaircut", [(0, 0.0), (1, 0.0), (2, 0.05), (3, 0.07), (4, 0.1), (5, 0.0)])
    vector("aQSABTLHaircut", [(0, 0.0), (1, 0.02), (2, 0.07), (3, 0.09), (4, 0.12), (5, 0.02)])

    # ---- Recovery ----
    # Months of carry to sale, costs of the sale (fixed GBP, inflated yearly,
    # and a share of the stressed value), the floor of the loss severity.
    by_scenario("aMonthsCarry", [18, 17, 16, 15, 14, 13, 12])
    by_scenario("aMonthsCarryBTL", [15, 14, 13, 12, 11, 10, 9])
    by_scenario("aForeclosureCostFixed", [6000, 5750, 5500, 5250, 5000, 4750, 4000])
    by_scenario("aForeclosureCostVariable", [0.06, 0.058, 0.056, 0.054, 0.052, 0.05, 0.045])
    by_scenario("aLossSeverityFloor", [0.15, 0.125, 0.1, 0.075, 0.05, 0.025, 0.0])
    # The 30-year recovery vectors: house prices bottom out after the
    # recession and the period to the bottom (months), then grow at aHPI a
    # year; loans run their term plus the overhang (years).
    for code, value in [("aHPI", 0.02), ("aRecessionLength", 24), ("aPeriodToBottom", 24),
                        ("aMaturityOverhang", 2), ("aFixedCostInflation", 0.02)]:
        scalar(code, "DECIMAL", value)

    spectra = [
        spectrum("lstSLTVClass", list(zip([0, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1], range(1, 9)))),
        spectrum("lstDTIClass", list(zip([0, 0.2, 0.3, 0.4, 0.5], range(1, 6)))),
        # Interest cover of a buy-to-let loan, mapped to the DTI columns.
        spectrum("lstICRClass", [(0, 5), (1.0, 4), (1.25, 3), (1.45, 2), (1.75, 1)]),
        spectrum("lstOLTVClass", list(zip([0, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0], range(1, 8)))),
        spectrum("lstCLTVClass", list(zip([0, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0], range(1, 8)))),
        spectrum("lstRptBucketsOLTV", list(zip([0, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0], range(1, 8)))),
        spectrum("lstIOCLTVClass", list(zip([0, 0.5, 0.75, 0.9], range(1, 5)))),
        spectrum("lstIORTMClass", list(zip([-100000, 24, 60, 120], range(1, 5)))),
        spectrum("lstCurrentArrearsClass", list(zip([0, 1, 3, 6], range(1, 5)))),
        spectrum("lstPriorArrsClass1to6Class", list(zip([0, 1, 3], range(1, 4)))),
        spectrum("lstPriorArrsClass7to12Class", list(zip([0, 1, 3], range(1, 4)))),
        spectrum("lstCCJTotalNumClass", list(zip([0, 1, 2, 3], range(0, 4)))),
        spectrum("lstSeasoning", list(zip([-100000, 12, 36, 60], range(1, 5)))),
    ]
    lists = [
        lst("lstStressScenarios", [(c, v) for c, v in UK_ROWS.items()]),
        lst("lstTypeOfCollateral", [("Prime", 1), ("Sub-prime", 2)]),
        lst("lstRegionIndex", [(n, i) for i, n in enumerate(REGIONS, 1)] + [("INVALID POSTCODE", UNKNOWN_REGION)]),
        lst("lstPostcode", [(pc, r) for r, codes in enumerate(POSTCODES, 1) for pc in codes]),
        lst("lstRegionPopulation", [(f"{p}", r) for r, p in enumerate(POPULATION, 1)]),
        lst("lstPropertyIndexQSA", [("House", 1), ("Flat", 2), ("Maisonette", 3), ("Other", 4), ("Bungalow", 5)]),
        lst("lstMortgageType", [("IO", 1), ("REPAY", 2), ("PART", 3)]),
        lst("lstYesNo", [("Y", 1), ("N", 2)]),
        lst("lstCurrency", [("GBP", 1), ("EUR", 2)]),
        lst("lstIRType", [("FIXED", 1), ("TRACKER", 2), ("SVR", 3)]),
        lst("lstIRIndex", [("FIXED", 1), ("SVR", 2), ("SONIA", 3), ("BBR", 4)]),
        lst("lstValuationType", [("FULL", 1), ("REVALUATION", 2), ("DRIVEBY", 3), ("DESKTOP", 4), ("INDEXED", 5),
                                 ("AVM", 6), ("OTHER", 7)]),
        lst("lstEmploymentType", [("EMPLOYED", 1), ("SELFEMPLOYED", 2), ("RETIRED", 3), ("OTHER", 4)]),
        lst("lstCertificationType", [("VERIFIED", 1), ("SELFCERT", 2), ("FASTTRACK", 3)]),
    ]

    def scenario_value(code):
        return UK_ROWS.get(code, NOTCH_VALUES.get(code))

    run_options = config_xml.run_options(
        [config_xml.scenario(c, scenario_value(c), "TRUE" if c in UK_ROWS else "FALSE") for c in RATINGS],
        [config_xml.data_file("Pool_UKExample.csv", config_xml.result_files(RATINGS, "Result_UKExample_{}.csv"),
                              block=True)],
        [config_xml.output_field(c) for c in OUTPUT], deal_file="Result_UKExample_Deal.xml", run_mode=None,
        serialize=None, use_binary=None, shared_lines=config_xml.ONE_A_LINE)
    # The deal overrides the collateral types (the UK model requires it).
    overrides = "".join(config_xml.override(c, "Prime") for c in ("aTypeOfCollateralUK", "aTypeOfCollateralBTL"))
    return config_xml.document("UK", run_options, [config_xml.field(f) for f in FIELDS], lists + spectra, out,
                               reports(config_xml), name="United Kingdom",
                               general=config_xml.general("50000", block=True), deal=[overrides])


# ---- Reports: the pool figures of the deal result XML ----

def reports(config_xml):
    """The pool figures every bundled example reports, then the UK pool
    results: the weighted recovery rate per year of the 30-year vectors, the
    interest-only maturity concentration and the regional concentration."""
    result, calc, algo, val = config_xml.result, config_xml.calc, config_xml.algo, config_xml.val
    defaulting = config_xml.op("*", config_xml.var("cFoFAdjperLoan"), config_xml.var("loanBalCurr"))
    balance = config_xml.var("loanBalCurr")
    reports = config_xml.pool_reports(SCEN)
    reports += [
        # The UK figures beside the shared ones: sustainable LTV, and the
        # per-loan loss severity column (with the scenario's floor) weighted
        # like rWALS.
        config_xml.ratio_of_sums("rWASLTV", config_xml.op("*", config_xml.var("cSLTV"), balance), balance),
        config_xml.ratio_of_sums("rWALSFloored", config_xml.op("*", config_xml.var("cLoanLossSeverity"), defaulting),
                                 defaulting, SCEN),
    ]
    rating_names = ["AAA", "AA", "A", "BBB", "BB", "B", "EXP"]
    reports += [result(f"rRRVector{r}", "MATRIX1D", "FirstScenario",
                       [calc("value", "ROUND", algo(f"getUK_Vector_RR_{r}"), val(6))], cells=range(1, 31))
                for r in rating_names]
    reports += [
        result("rIOTopConcentration", "MATRIX1D", "FirstScenario",
               [calc("value", "SCALARTOMATRIX1D", algo("getUKIoTopConcentrationFirstVal"),
                     algo("getUKIoTopConcentrationSecondVal"), algo("getUKIoTopConcentrationThirdVal"))],
               cells=(1, 2, 3)),
        result("rIOTopConcentrationYears", "MATRIX1D", "FirstScenario",
               [calc("value", "SCALARTOMATRIX1D", algo("getUKIoTopConcentrationFirstText"),
                     algo("getUKIoTopConcentrationSecondText"), algo("getUKIoTopConcentrationThirdText"))],
               cells=(1, 2, 3), cell_datatype="TEXT"),
        result("rIOTopConcentrationFoF", "MATRIX1D", "FirstScenario",
               [calc("value", "ROUND", algo("getUK_IoMaturityTopConcFF"), val(8))], cells=SCEN),
        result("rGeoConcentrationHit", "DECIMAL", "FirstScenario",
               [calc("value", "ROUND", algo("getUK_GeoConc_Hit"), val(8))]),
        result("rGeoConcentrationExposure", "MATRIX1D", "FirstScenario",
               [calc("value", "ROUND", algo("getUK_GeoConc_Adj"), val(8))], cells=range(1, 13)),
    ]
    return reports


if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), build())
    # The checks of the same tape for tapevet, every column in this order.
    import tapevet_rules
    config_xml.write(os.path.join(HERE, "tapevet.xml"), tapevet_rules.document(FIELDS, REGIONS + ["INVALID POSTCODE"]))
