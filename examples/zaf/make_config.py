#!/usr/bin/env python3
"""Writes config.xml of the bundled South African example deal: every list,
spectrum, value, vector and table that the South African model (model code
8) and the base steps it keeps read, the run options of the six rating
scenarios AAA to B and the report section of the pool figures.

The South African tables by scenario have one entry per scenario value:
AAA 1, AA 2, A 3, BBB 4, BB 5, B 6. The base default table gives the B-scenario
(base) default probability by OLTV class and stressed-DTI class; the
correspondence table maps it to each rating scenario. generate_tape.py
imports FIELDS and the province and index figures from here, so the tape and
the configuration always agree."""

import datetime
import math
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


def config_xml():
    """The shared writer of configuration pieces, from the folder above (only
    writing the configuration needs it; the tape generator does not)."""
    shared_writers()
    import config_xml as writer  # noqa: E402
    return writer


SCENARIOS = ["AAA", "AA", "A", "BBB", "BB", "B"]
SCEN = list(range(1, 7))

RUN_DATE = datetime.date(2024, 6, 30)
INDEX_START = datetime.date(2005, 1, 1)
INDEX_END = datetime.date(2024, 6, 30)

# Provinces (value codes 1 to 9), the share of the pool's loans the tape
# generator gives each, the most a province may hold before its decline is
# raised (aBorrowerConcMax), the index level of 2005 Q1 in ZAR thousands of
# a typical house, and its yearly growth after 2009.
PROVINCES = [
    ("GP", "Gauteng", 0.38, 0.22, 900, 0.045), ("WC", "Western Cape", 0.25, 0.18, 1050, 0.065),
    ("KZN", "KwaZulu-Natal", 0.12, 0.15, 750, 0.04), ("EC", "Eastern Cape", 0.07, 0.06, 600, 0.035),
    ("FS", "Free State", 0.04, 0.04, 500, 0.03), ("MP", "Mpumalanga", 0.05, 0.06, 550, 0.035),
    ("LP", "Limpopo", 0.03, 0.07, 480, 0.035), ("NW", "North West", 0.04, 0.08, 500, 0.03),
    ("NC", "Northern Cape", 0.02, 0.04, 450, 0.03),
]
# Jumbo bands of the indexed value by province: GP and WC have dearer
# houses.
JUMBO_BANDS = {"GP": (4000000, 8000000), "WC": (5000000, 10000000)}
JUMBO_OTHER = (3000000, 6000000)

# The tape columns in file order, with their data types (and, for list
# columns, the list that decodes them).
FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"), ("loanBalOrig", "DECIMAL"),
    ("loanBalCurr", "DECIMAL"), ("loanBalOrigAdj", "DECIMAL"), ("loanBalCurrAdj", "DECIMAL"),
    ("loanPriorChargeAmt", "DECIMAL"), ("loanAssoLoanBalOrig", "DECIMAL"), ("loanAssoLoanBalCurr", "DECIMAL"),
    ("loanMaxDrawableAmt", "DECIMAL"), ("loanPayFreq", "INTEGER"), ("loanPayInstallment", "DECIMAL"),
    ("loanCurrCoupon", "DECIMAL"), ("loanIRIndex", "LIST", "lstIRIndex"), ("loanPurposeType", "LIST", "lstPurpose"),
    ("loanFlagFTB", "BOOLEAN"), ("loanPayHoliday", "BOOLEAN"), ("propValueOrig", "DECIMAL"),
    ("propValueLatest", "DECIMAL"), ("propValueDateLatest", "DATE"), ("borrPrimaryGrossIncome", "DECIMAL"),
    ("borrSecondaryGrossIncome", "DECIMAL"), ("guarGrossIncome", "DECIMAL"),
    ("borrEmplType", "LIST", "lstEmployment"), ("borrDTI", "DECIMAL"),
    # South African columns
    ("propValueAtLoanAdv", "DECIMAL"), ("referenceIndexMargin", "DECIMAL"), ("loanAdvDate", "DATE"),
    ("loanDateMaturity", "DATE"), ("loanCouponAtLoanAdv", "DECIMAL"),
    ("propertyOwnerOccupied", "LIST", "lstOccupancy"), ("loanArrsAmt", "DECIMAL"), ("scheduledAmt", "DECIMAL"),
    ("largestArrsAmtInLastThreeMonths", "DECIMAL"), ("largestArrsAmtInLastTwelveMonths", "DECIMAL"),
    ("largestArrsAmtInLastTwentyFourMonths", "DECIMAL"), ("loanDateRestructuring", "DATE"),
    ("loanDateLegalStatus", "DATE"), ("loanDateDebtReview", "DATE"), ("loanFlagDebtReview", "BOOLEAN"),
    ("province", "LIST", "lstProvince"), ("propAVMProviderLatest", "INTEGER"), ("mortgageDeedValue", "DECIMAL"),
    ("propAVMValuationConfidLatest", "DECIMAL"),
]

# The calculated columns of each result row, after the row number, in the
# order the steps work them out: the preparation (the term from advance to
# maturity is worked out before the instalments), the DTI class, the
# indexation, the loan-to-value, the default probability and the recovery.
OUTPUT = ["cExposureForDefaultProb", "cStressRateForDTI", "cOTM", "cStressDebtInstalment", "cAdjustedIncome",
          "cStressDTI", "cExposureForRecoveryRate", "cDTIBorr", "cDTIClass", "cIndexation", "cIndexedPropValue",
          "cOLTV", "cOLTVClass", "cBaseFoF", "cEmploymentHit", "cSelfEmplFollowingRevolving", "cLoanPurposeHit",
          "cRemortgageFollowingRevolving", "cCurrArrearsMonths", "cPropertyPurposeHit",
          "cNonOwnerOccupiedFollowingRevolving", "cVintageHit", "cFoFHitTotal",
          "cBSceDefaultProbabilityBeforeRollRate", "cDefaultProbabilityBeforeRollRate", "cRatingSceRollRate",
          "cRatingSceFinalDefProb", "cJumboAdj", "cOverallAVMAdj", "cMVD", "cForeClosureProceeds",
          "cAccruedInterestPerc", "cLoanRRBeforeCap", "cCLTVIndexed", "cLoanRRAfterCap", "cLoanRR", "cLoanLS",
          "cLoanLossPerc"]


def day_number(day):
    """The day number lumorun keeps for a date (the Julian day number)."""
    return day.toordinal() + 1721425


def quarter_position(day):
    """The column of a quarter in aIndexTable: 2005 Q1 is 1."""
    return (day.year - INDEX_START.year) * 4 + (day.month - 1) // 3 + 1


def index_value(province, position):
    """The house-price index of a province at a quarter (the price of a
    typical house in ZAR thousands): strong growth to 2008, a fall in 2009,
    the province's growth after."""
    _, _, _, _, level, growth = province
    years = (position - 1) / 4
    if years <= 3.5:
        price = level * 1.12 ** years
    elif years <= 4.75:
        price = level * 1.12 ** 3.5 * 0.94 ** (years - 3.5)
    else:
        price = level * 1.12 ** 3.5 * 0.94 ** 1.25 * (1 + growth) ** (years - 4.75)
    # A small seasonal wave, so that quarters differ.
    return round(price * (1 + 0.003 * math.sin(position)), 1)


def build():
    a = config_xml().Assumptions(SCEN)
    scalar, vector, table, by_scenario, scen_table = a.scalar, a.vector, a.table, a.by_scenario, a.scen_table
    per_code = a.from_one

    # Dates.
    scalar("aDateRun", "DATE", RUN_DATE.isoformat())
    scalar("aIndexStartDate", "DATE", INDEX_START.isoformat())
    scalar("aIndexEndDate", "DATE", INDEX_END.isoformat())
    scalar("aIndexEndDateLimit", "DATE", "2025-12-31")

    # Exposures, rates and income.
    scalar("aMaxOLTV", "DECIMAL", 1.0)
    scalar("aInflationPDExposure", "DECIMAL", 0.1)
    scalar("aBorrIncomeEvolution", "DECIMAL", -0.1)
    scalar("aMaxPTI", "DECIMAL", 0.3)
    scalar("aCreditForAmortizationToDate", "DECIMAL", 0.25)
    per_code("aEquilibriumValueForRateIndex", [0.13, 0.095])

    # Default probability: the B-scenario table by OLTV class (rows) and
    # stressed-DTI class (columns), the hits and the pool-composition limits.
    base = [[0.002, 0.003, 0.0045, 0.007], [0.0035, 0.005, 0.0075, 0.011], [0.0055, 0.008, 0.012, 0.0175],
            [0.008, 0.012, 0.0175, 0.025], [0.012, 0.0175, 0.025, 0.0375]]
    table("aDefaultTable", [(o, list(enumerate(row, 1))) for o, row in enumerate(base, 1)])
    scalar("aBorrDTIReplaceValue", "DECIMAL", 0.3)
    scalar("aUnderwriterHit", "DECIMAL", 1.0)
    per_code("aEmploymentTypeHit", [1.0, 1.05, 1.15, 1.3])
    per_code("aLoanPurposeHit", [1.0, 1.1, 1.05])
    per_code("aPropertyPurposeHit", [1.0, 1.25])
    for code, value in [("aSelfEmplBorrowers", 0.2), ("aNonOwnerOccupiedProperties", 0.15),
                        ("aRemortgageLoans", 0.3), ("aPDAdj1", 1.05), ("aPDAdj2", 1.0), ("aPDAdj3", 1.0)]:
        scalar(code, "DECIMAL", value)
    scalar("aVintageAdj", "LIST", "Yes", "lstYesNo")
    scalar("aDisapplyVintageAdj", "LIST", "Yes", "lstYesNo")
    per_code("aVintagePDAdj", [0.95, 1.1, 1.0, 1.05])
    # The rating scenario's probability by band of the B-scenario one: the
    # middle of the band times the scenario's multiple, at most 0.9.
    middle = [0.003, 0.0075, 0.015, 0.03, 0.06, 0.12]
    multiple = [4.0, 3.2, 2.5, 1.9, 1.4, 1.0]
    table("aRatingStressCorrespondanceTable",
          [(s, [(b, round(min(0.9, m * k), 4)) for b, m in enumerate(middle, 1)]) for s, k in zip(SCEN, multiple)])
    # Roll rates in percent: the current arrears by class and scenario, the
    # prior arrears by scenario.
    rolls = [12, 30, 50, 75]
    stress = [1.3, 1.25, 1.2, 1.1, 1.05, 1.0]
    scen_table("aDefaultTableCurrArrears", [(c, [min(100, round(r * k, 1)) for k in stress])
                                            for c, r in enumerate(rolls, 1)])
    by_scenario("aDefaultTablePriorArrears", [26, 24, 22, 18, 15, 12])
    # The base first-time buyer and payment holiday steps the model keeps:
    # every entry of aFTBHit takes aFTBHitZAF.
    scalar("aFTBHitZAF", "DECIMAL", 1.1)
    by_scenario("aFTBHit", [0] * 6)
    by_scenario("aPayHolidayHit", [1.0] * 6)

    # Recovery: the index, the jumbo adjustment, the valuation haircuts, the
    # decline and its provincial concentration, costs and the cap.
    last = quarter_position(INDEX_END)
    table("aIndexTable", [(p, [(q, index_value(province, q)) for q in range(1, last + 1)])
                          for p, province in enumerate(PROVINCES, 1)])
    a.spectrum_table("aJRegions", [(p, [(0, 1), (bands[0], 2), (bands[1], 3)])
                                   for p, (code, *_) in enumerate(PROVINCES, 1)
                                   for bands in [JUMBO_BANDS.get(code, JUMBO_OTHER)]])
    scen_table("aJumboAdj", [(1, [1.0] * 6), (2, [0.9, 0.91, 0.92, 0.93, 0.94, 0.95]),
                             (3, [0.8, 0.82, 0.84, 0.86, 0.88, 0.9])])
    per_code("aAVMHaircut", [0.05, 0.08])
    per_code("aAVMReliabilityAdj", [0.15, 0.07, 0.0])
    per_code("aAVMLiquidityCategoryAdj", [0.0, 0.05, 0.1])
    by_scenario("aMVDTable", [0.32, 0.28, 0.24, 0.2, 0.17, 0.14])
    vector("aBorrowerConcMax", [(p, province[3]) for p, province in enumerate(PROVINCES, 1)])
    scalar("aAdjustmentForRegionalConc", "DECIMAL", 0.5)
    by_scenario("aForeclosureSellingCost", [0.1, 0.095, 0.09, 0.085, 0.08, 0.075])
    by_scenario("aForeClosureCostFloor", [30000, 28000, 26000, 24000, 22000, 20000])
    by_scenario("aPropertySaleTiming", [24, 22, 20, 18, 16, 14])
    scalar("aRateOfAccrualOnDefaultLoans", "DECIMAL", 0.1)
    scen_table("aRecoveryRateCap", [(1, [1.0] * 6), (2, [0.95, 0.96, 0.97, 0.98, 0.99, 1.0]),
                                    (3, [0.85, 0.87, 0.89, 0.91, 0.93, 0.95]),
                                    (4, [0.75, 0.78, 0.81, 0.84, 0.87, 0.9])])
    scalar("aRecoveryAllocation", "LIST", "PrincipalFirst", "lstRecoveryAllocation")
    return a.out


def lists_and_spectra():
    w = config_xml()
    vintages = [datetime.date(2000, 1, 1), datetime.date(2008, 1, 1), datetime.date(2014, 1, 1),
                datetime.date(2020, 1, 1)]
    lists = [
        w.lst("lstStressScenarios", list(zip(SCEN, SCENARIOS))),
        w.lst("lstProvince", [(p, code) for p, (code, *_) in enumerate(PROVINCES, 1)]),
        w.lst("lstIRIndex", [(1, "PRIME"), (2, "JIBAR")]),
        w.lst("lstPurpose", [(1, "PURCHASE"), (2, "REMORTGAGE"), (3, "FURTHERADVANCE")]),
        w.lst("lstEmployment", [(1, "EMPLOYED"), (2, "PENSIONER"), (3, "OTHER"), (4, "SELFEMPLOYED")]),
        w.lst("lstOccupancy", [(1, "OWNER"), (2, "INVESTOR")]),
        w.lst("lstRecoveryAllocation", [(1, "InterestFirst"), (2, "PrincipalFirst")]),
        w.lst("lstYesNo", [(1, "Yes"), (2, "No")]),
    ]
    spectra = [
        w.spectrum("lstOLTVClass", [(0, 1), (0.6, 2), (0.8, 3), (0.9, 4), (1.0, 5)]),
        w.spectrum("lstDTIClass", [(0, 1), (0.25, 2), (0.35, 3), (0.45, 4)]),
        w.spectrum("lstBDefaultProbClass", [(0, 1), (0.005, 2), (0.01, 3), (0.02, 4), (0.04, 5), (0.08, 6)]),
        w.spectrum("lstCurrentArrearsClass", [(0, 1), (1, 2), (2, 3), (3, 4)]),
        w.spectrum("lstVintageClass", [(day_number(d), i) for i, d in enumerate(vintages, 1)]),
        w.spectrum("lstAVMReliabilityClass", [(0, 1), (70, 2), (85, 3)]),
        w.spectrum("lstIndexedCLTVClass", [(0, 1), (0.8, 2), (1.0, 3), (1.2, 4)]),
    ]
    return lists, spectra


def reports():
    """The pool figures every bundled example reports under the same names
    and units (docs/results.md, "The standard pool figures"): the frequency is
    the final default probability, the DTI the stressed one, and a loan's
    expected loss cLoanLossPerc x the recovery exposure it is measured on;
    then the pool's recovery exposure."""
    w = config_xml()
    return w.pool_reports(SCEN, dti="cStressDTI", fof="cRatingSceFinalDefProb", mvd="cMVD",
                          loss=w.product("cLoanLossPerc", "cExposureForRecoveryRate")) + [
        w.sum_report("rExposureForRecoveryRate", w.var("cExposureForRecoveryRate"))]


def config():
    w = config_xml()
    lists, spectra = lists_and_spectra()
    run_options = w.run_options(
        "".join(w.scenario(c, v) for c, v in zip(SCENARIOS, SCEN)),
        w.data_file("Pool_ZAFExample.csv", w.result_files(SCENARIOS, "Result_ZAFExample_{}.csv")),
        [w.output_field(c) for c in OUTPUT], deal_file="Result_ZAFExample_Deal.xml", serialize=None,
        use_binary=None, shared_lines=w.ONE_A_LINE)
    fields = [w.field(f) for f in FIELDS]
    return w.document("ZAF", run_options, fields, lists + spectra, build(), reports(), name="South Africa",
                      general=w.general("300000"),
                      comment="Written by make_config.py: the bundled South African example deal.")


if __name__ == "__main__":
    config_xml().write(os.path.join(HERE, "config.xml"), config())
