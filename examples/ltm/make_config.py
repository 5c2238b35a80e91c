#!/usr/bin/env python3
"""Writes config.xml, the bundled example deal of the LTM template family: a
Mexican pool (model code "MXI"; any other LTM code runs the same steps) of
loans in UDI, the inflation-indexed unit, and in pesos, with every list,
spectrum, value, vector and table the LTM steps read and plausible values
for a seasoned pool of housing-fund and bank loans in four regions.

The family's rating scale has seventeen positions, AAA (1) to EXP (17); the
deal runs seven of them, AAA (1), AA (3), A (6), BBB (9), BB (12), B (15)
and EXP (17), and every table by scenario gives all seventeen columns.
generate_tape.py imports COLUMNS from here, so the tape and the field
definitions always share one column order."""

import os
import sys

sys.dont_write_bytecode = True  # keeps the example folder free of a cache folder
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


# The complete rating scale and the scenarios the deal runs, with their
# values (the position of each on the scale).
SCALE = list(range(1, 18))
RUN = [("AAA", 1), ("AA", 3), ("A", 6), ("BBB", 9), ("BB", 12), ("B", 15), ("EXP", 17)]
RUN_VALUES = [v for _, v in RUN]

# The regions of the pool with their shares of the population; a region's
# share of the pool's loans above 1.2 times its population share is the
# pool's regional concentration.
REGIONS = [(1, "Norte", 0.25), (2, "Centro", 0.40), (3, "Occidente", 0.20), (4, "Sur", 0.15)]
ORIGINATORS = [(1, "FondoVivienda"), (2, "BancoCentral"), (3, "HipotecariaSur")]

# The house-price index by quarter, from 2010 Q1 (position 1) to 2024 Q2
# (position 58).
QUARTERS = 58

# The tape's columns in order; the region and the originator are list
# columns.
FIELDS = [
    ("rowNumber", "INTEGER"), ("iLoanId", "TEXT"), ("iAssetType", "INTEGER"), ("iRestructure", "INTEGER"),
    ("iUdiUvrValAtOrigination", "DECIMAL"), ("iUdiUvrCurrentVal", "DECIMAL"), ("icurLoanAmt", "DECIMAL"),
    ("iInitLoanAmt", "DECIMAL"), ("iAmortType", "INTEGER"), ("iPropAppraisalVal", "DECIMAL"),
    ("iOrigIntRate", "DECIMAL"), ("iFloorIntRate", "DECIMAL"), ("iDebtorCurIntRate", "DECIMAL"),
    ("iTotalCurIntRate", "DECIMAL"), ("iMortgageMonthlyPmt", "DECIMAL"), ("iFeePmt", "DECIMAL"),
    ("iMonthsOfCapitalization", "INTEGER"), ("iOrigTerm", "INTEGER"), ("iRemTerm", "INTEGER"),
    ("iMiCoverage", "DECIMAL"), ("iMiFee", "DECIMAL"), ("iOrigDate", "DATE"), ("iRegion", "LIST", "lstPropRegion"),
    ("iOriginator", "LIST", "lstOriginator"), ("iServicer", "TEXT"), ("iTotalMonthlyIncome", "DECIMAL"),
    ("iSubsidy", "INTEGER"), ("iCollectionForm", "INTEGER"), ("iDaysInArrears", "INTEGER"),
]
COLUMNS = [spec[0] for spec in FIELDS]

# The calculated columns of the result files.
OUTPUT = ["pOrigPropVal", "pCurPropVal", "cOltv", "cOltvBucket", "cPti", "cPtiClass", "cBasePd", "cBasePdSS",
          "cFoFHitTotal", "cBasePdSSAdj", "cDqPd", "cPdFloor", "cFinalPd", "pQuarnIndexation", "cPropValueIndexed",
          "cHpd", "cDistressedPropValue", "cNetProceedst", "cLossAmount", "cLgd"]


def along_scale(top, bottom, decimals=4):
    """A figure from AAA (position 1) down to EXP (position 17), evenly."""
    return [round(top + (bottom - top) * (s - 1) / 16, decimals) for s in SCALE]


def index(quarter):
    """The house-price index at a quarter: 1.5 % a quarter, flat through
    2020 (positions 41 to 44)."""
    grown = quarter - 1 - sum(1 for q in range(41, 45) if q < quarter)
    return round(100 * 1.015 ** grown, 2)


def build():
    """The configuration document. Only writing it needs the shared writers
    (examples/config_xml.py): the tape generator imports this module for its
    columns from a copy of the example folder, where they are not beside
    it."""
    shared_writers()
    import config_xml
    from config_xml import algo_report, lst, op, val, var
    from family_config import COMPLETE

    assumptions = config_xml.Assumptions(SCALE)
    scalar, vector, table = assumptions.scalar, assumptions.vector, assumptions.table
    by_scenario = assumptions.by_scenario

    # The regional concentration.
    vector("aPopulationDistrib", [(r, share) for r, _, share in REGIONS])
    scalar("aGeoConcThresholdFactor", "DECIMAL", 1.2)

    # The index; the latest quarter read is the earlier of aMVDIndexDate's
    # and aClosingDate's (the deal overrides the closing date, below).
    scalar("aIndexStartDate", "DATE", "2010-01-01")
    vector("aIndexTable", [(q, index(q)) for q in range(1, QUARTERS + 1)])
    scalar("aMVDIndexDate", "DATE", "2024-03-31")
    scalar("aClosingDate", "DATE", "2024-06-30")

    # Payment-to-income: the class of a borrower who states no income.
    scalar("aPTI_Class", "INTEGER", 3)

    # Base PD by OLTV band (six) and PTI class (five): UDI loans of the
    # housing funds (asset type 1) and peso loans of the banks (2).
    table("aDefaultTableAsset1", [(o, [(p, round(0.008 * (1 + 0.35 * (o - 1)) * (1 + 0.3 * (p - 1)), 5))
                                       for p in range(1, 6)]) for o in range(1, 7)])
    table("aDefaultTableAsset2", [(o, [(p, round(0.006 * (1 + 0.4 * (o - 1)) * (1 + 0.35 * (p - 1)), 5))
                                       for p in range(1, 6)]) for o in range(1, 7)])
    # Scenario multipliers by asset type, without and with regional
    # concentration.
    without = along_scale(5.0, 1.0)
    table("aScenarioMultiplierWithoutRegConc", [(s, [(1, m), (2, round(m * 0.9, 4))]) for s, m in zip(SCALE, without)])
    table("aScenarioMultiplierWithRegConc", [(s, [(1, round(m * 1.25, 4)), (2, round(m * 1.1, 4))])
                                             for s, m in zip(SCALE, without)])

    # The seven hits: originator, performance, original term, origination
    # year, property segment (the appraisal in monthly minimum wages of the
    # origination year), subsidy and collection form.
    vector("aOriginatorAdj", [(1, 0.95), (2, 1.0), (3, 1.15)])
    scalar("aPerformanceAdjFactor", "DECIMAL", 1.05)
    table("aOriginalTermAdj", [(b, [(1, h), (2, round(h * 1.05, 4))]) for b, h in [(1, 0.9), (2, 1.0), (3, 1.1)]])
    vector("aOriginationYearAdj", [(1, 1.15), (2, 1.05), (3, 1.0), (4, 0.95)])
    # The monthly minimum wage in pesos by band of the origination year.
    vector("aMinimumWageTable", [(1, 2100), (2, 2400), (3, 3080), (4, 5260)])
    table("aPropertySegmentAdj", [(b, [(1, h), (2, h)]) for b, h in [(1, 1.2), (2, 1.1), (3, 1.0), (4, 0.95), (5, 1.0)]])
    # Subsidies: 1 federal, 2 state; collection forms: 1 payroll deduction,
    # 2 direct debit (0, none, reads no table).
    table("aSubsidyAdj", [(1, [(1, 0.9), (2, 0.9)]), (2, [(1, 0.95), (2, 0.95)])])
    vector("aPaymentFormAdj", [(1, 0.8), (2, 1.0)])

    # The PD floors: by arrears code 0 (current) to 7 (defaulted) and
    # scenario, and by scenario for a restructured loan.
    arrears = [(0, 0.0, 0.0), (1, 0.04, 0.02), (2, 0.12, 0.07), (3, 0.3, 0.2), (4, 0.5, 0.35), (5, 0.7, 0.55),
               (6, 0.9, 0.8), (7, 1.0, 1.0)]
    table("aDefaultTableArrears", [(c, list(zip(SCALE, along_scale(top, bottom)))) for c, top, bottom in arrears])
    by_scenario("aDefaultTableModified", along_scale(0.35, 0.12))

    # The loss: the home-price decline by scenario, the forced-sale haircut
    # and the foreclosure cost on the distressed value.
    by_scenario("aHPDTable", along_scale(0.4, 0.08))
    scalar("aFSAAdj", "DECIMAL", 0.15)
    scalar("aForeclosureCostVariable", "DECIMAL", 0.12)

    spectrum = config_xml.numbered_spectrum
    lists = [
        lst("lstStressScenarios", list(zip(SCALE, COMPLETE))),
        lst("lstStressScenariosComplete", list(zip(SCALE, COMPLETE))),
        lst("lstPropRegion", [(r, name) for r, name, _ in REGIONS]),
        lst("lstOriginator", ORIGINATORS),
        spectrum("lstOLTVBuckets", [0, 0.6, 0.7, 0.8, 0.9, 0.95]),
        spectrum("lstPTIBuckets", [0, 0.2, 0.25, 0.3, 0.35]),
        spectrum("lstOriginalTermBuckets", [0, 181, 241]),
        spectrum("lstOriginationYearBuckets", [0, 2010, 2015, 2020]),
        spectrum("lstMinWageBuckets", [0, 2016, 2019, 2022]),
        spectrum("lstPropertySegmentBuckets", [0, 118, 200, 350, 750]),
    ]

    # The pool figures every bundled example reports (config_xml.pool_reports),
    # from the LTM columns: balance "icurLoanAmt", PD "cFinalPd", the indexed
    # current LTV (the balance over the indexed value), the payment-to-income
    # ratio as the debt ratio, the decline from the indexed to the distressed
    # value, the recovery rate 1 - LGD and a loan's expected loss, PD x
    # balance x LGD.
    balance = var("icurLoanAmt")
    reports = config_xml.pool_reports(
        RUN_VALUES, balance="icurLoanAmt", oltv="cOltv", cltv=op("/", balance, var("cPropValueIndexed")),
        dti="cPti", fof="cFinalPd", mvd=op("-", val(1), op("/", var("cDistressedPropValue"), var("cPropValueIndexed"))),
        rr=op("-", val(1), var("cLgd")), loss=op("*", op("*", var("cFinalPd"), balance), var("cLgd")))
    reports += [
        # The family's own figures: the pool's regional concentration, and the
        # WAFF and WALGD of the filled rating scale at the positions of the
        # scenarios the deal runs.
        algo_report("rLTM_GeoConcentrationExposure", "getLTM_GeoConcentrationExposure", calc_code="value"),
        algo_report("rLTM_WAFF", "getLTM_WAFF", RUN_VALUES, calc_code="value"),
        algo_report("rLTM_WALGD", "getLTM_WALGD", RUN_VALUES, calc_code="value"),
    ]

    # The deal overrides the closing date, which every LTM deal must state.
    deal = [config_xml.override("aClosingDate", "2024-06-28")]

    run_options = config_xml.run_options(
        "".join(config_xml.scenario(c, v) for c, v in RUN),
        config_xml.data_file("Pool_LTMExample.csv",
                             config_xml.result_files([c for c, _ in RUN], "Result_LTMExample_{}.csv")),
        [config_xml.output_field(c) for c in OUTPUT], deal_file="Result_LTMExample_Deal.xml", serialize=None,
        use_binary=None, shared_lines=config_xml.ONE_A_LINE)
    return config_xml.document("MXI", run_options, [config_xml.field(f) for f in FIELDS], lists, assumptions.out,
                               reports, name="Mexico", general=config_xml.general("50000"), deal=deal)


if __name__ == "__main__":
    DOCUMENT = build()
    import config_xml  # noqa: E402 (build() put the shared writers on the path)
    config_xml.write(os.path.join(HERE, "config.xml"), DOCUMENT)
