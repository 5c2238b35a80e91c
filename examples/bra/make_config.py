#!/usr/bin/env python3
"""Writes config.xml of the bundled Brazilian example deal: every list,
spectrum, value, vector and table that the Brazilian model (model code 14)
reads, the run options of the six rating scenarios AAA to B and the report
section of the pool figures.

The Brazilian tables by scenario have one entry (or row) per scenario value:
AAA 1, AA 2, A 3, BBB 4, BB 5, B 6. generate_tape.py imports FIELDS and the
states, lenders and years from here, so the tape and the configuration
always agree."""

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

# Regions: 1 Rio de Janeiro and the Federal District (their own house-price
# declines), 2 Sao Paulo, 3 the South, 4 the rest of the Southeast, 5 the
# North, Northeast and Centre-West.
REGIONS = ["RJ and DF", "SP", "South", "Southeast", "North, Northeast and Centre-West"]
# States: code, value code, region, share of the pool's loans.
STATES = [("RJ", 1, 1, 0.14), ("DF", 2, 1, 0.05), ("SP", 3, 2, 0.38), ("PR", 4, 3, 0.07), ("SC", 5, 3, 0.05),
          ("RS", 6, 3, 0.06), ("MG", 7, 4, 0.1), ("ES", 8, 4, 0.02), ("BA", 9, 5, 0.05), ("PE", 10, 5, 0.03),
          ("GO", 11, 5, 0.03), ("CE", 12, 5, 0.02)]
# Lenders ("loanMIProvider"): name, value code, lender type (1 bank, 2 home
# builder), factor.
LENDERS = [("BANCO1", 1, 1, 0.95), ("BANCO2", 2, 1, 1.0), ("CONSTRUTORA1", 3, 2, 1.15), ("CONSTRUTORA2", 4, 2, 1.2)]
# Servicers ("loanPrimaryServicer"): name, value code, servicer type, factor.
SERVICERS = [("SERVICER1", 1, 1, 1.0), ("SERVICER2", 2, 1, 1.05), ("SERVICER3", 3, 2, 1.1)]
# Origination years of the property value indexator, value codes from 1.
YEARS = list(range(2008, 2024))

# The tape columns in file order, with their data types (and, for list
# columns, the list that decodes them).
FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanBalOrig", "DECIMAL"), ("loanBalCurr", "DECIMAL"),
    ("loanBalOrigAdj", "DECIMAL"), ("loanBalCurrAdj", "DECIMAL"), ("loanPriorChargeAmt", "DECIMAL"),
    ("loanAssoLoanBalOrig", "DECIMAL"), ("loanAssoLoanBalCurr", "DECIMAL"), ("loanPayInstallment", "DECIMAL"),
    ("loanMIProvider", "LIST", "lstLender"), ("loanPrimaryServicer", "LIST", "lstServicer"),
    ("propValueOrig", "DECIMAL"), ("borrPrimaryGrossIncome", "DECIMAL"),
    # Brazilian columns
    ("loanAssetType", "INTEGER"), ("loanOccupancyType", "INTEGER"), ("loanAmortizationType", "INTEGER"),
    ("FiduciaryLien", "INTEGER"), ("loanLumpyInstallment", "DECIMAL"), ("loanLumpyInstallmentCard", "TEXT"),
    ("loanTermOrigDecim", "INTEGER"), ("loanTermMaturityDecim", "INTEGER"), ("PropCountryState", "LIST", "lstState"),
    ("borrCreditBureau", "DECIMAL"), ("loanArrsMonthsList", "INTEGER"),
]

# The calculated columns of each result row, after the row number, in the
# order the step works them out.
OUTPUT = ["cLoanYearOrig", "cYearMaturity", "cRptSeasoning", "cRegion", "cOLTV", "cCLTV", "cMortgagePayment2Income",
          "cloanArrsMonths", "cOLTV_CLTV", "cOccupancyAdj", "cStateAdj", "cLTVSeasonAdj", "cOrigTermAdj",
          "cLenderType", "cLenderAdj", "cServicerType", "cServiceAdj", "cCreditBureauAdj", "cFiduciaryAdj",
          "cAmortTypeAdj", "cTotalAdj", "cSeasoningClass", "cDtiClassSsc", "cFofSsc", "cFinFofSsc", "cMVD",
          "cLgdNoMi", "cCprY1", "cCprY2", "cCprY3", "cCprY4"]


def build():
    a = config_xml().Assumptions(SCEN)
    scalar, vector, table, by_scenario = a.scalar, a.vector, a.table, a.by_scenario

    scalar("aDateRun", "DATE", "2024-06-30")
    scalar("aMortgagePayment2Income", "DECIMAL", 0.3)
    scalar("aQsa", "DECIMAL", 0.1)

    # Factors by tape code or band.
    vector("aState2Region", [(code, region) for _, code, region, _ in STATES])
    vector("aOccupancyFactor", [(1, 1.0), (2, 1.25)])
    vector("aRegionFactor", [(1, 1.15), (2, 1.0), (3, 0.9), (4, 1.0), (5, 1.1)])
    vector("aLTVFactor", [(1, 0.0), (2, -0.05), (3, -0.1), (4, -0.2)])
    vector("aLoanTermMonthFactor", [(1, 0.95), (2, 1.0), (3, 1.1)])
    vector("aMapLoanMIProvider", [(code, kind) for _, code, kind, _ in LENDERS])
    vector("aLenderFactor", [(code, factor) for _, code, _, factor in LENDERS])
    vector("aMapPrimaryServicerName", [(code, kind) for _, code, kind, _ in SERVICERS])
    vector("aServicerFactor", [(code, factor) for _, code, _, factor in SERVICERS])
    vector("aCreditBureauRestClass", [(1, 1.6), (2, 1.25), (3, 1.0), (4, 0.85), (5, 0.75)])
    vector("aFiduciaryLienFactor", [(1, 1.0), (2, 1.2)])
    vector("aAmortFactor", [(1, 1.0), (2, 1.05), (3, 1.1)])
    # The DTI class of each band of the (adjusted) payment-to-income.
    vector("aDtiFactorSce", [(1, 1), (2, 2), (3, 3), (4, 4), (5, 5)])

    # By scenario.
    by_scenario("aFofMultipleSce", [4.0, 3.3, 2.7, 2.2, 1.8, 1.5])
    by_scenario("aLumpyInstallmentPDs", [0.3, 0.25, 0.2, 0.16, 0.12, 0.1])
    by_scenario("aHPDMatrixRJandDFSce", [0.5, 0.46, 0.42, 0.38, 0.34, 0.3])
    by_scenario("aHPDMatrixSPandOtherSce", [0.45, 0.41, 0.37, 0.33, 0.29, 0.25])
    by_scenario("aForeclosureCostsSce", [0.12, 0.11, 0.1, 0.09, 0.08, 0.07])

    # Tables.
    # The DTI of an asset type 1 loan raised by its remaining term (rows: the
    # scenario; columns: the band of the remaining months).
    table("aDtiIGPMAdj", [(s, [(1, round(0.05 * k, 3)), (2, round(0.1 * k, 3)), (3, round(0.2 * k, 3))])
                          for s, k in zip(SCEN, [1.5, 1.3, 1.15, 1.0, 0.9, 0.8])])
    # The base frequency by LTV band (rows) and DTI class less 1 (columns).
    base = [[0.004, 0.005, 0.007, 0.01, 0.014], [0.006, 0.008, 0.011, 0.015, 0.021],
            [0.009, 0.012, 0.016, 0.022, 0.03], [0.013, 0.017, 0.023, 0.032, 0.044],
            [0.02, 0.026, 0.035, 0.048, 0.065]]
    table("aLtvFofFactor", [(band, list(enumerate(row))) for band, row in enumerate(base, 1)])
    # The lowest frequency by scenario (rows) and months in arrears 0 to 6.
    floors = [0.0, 0.1, 0.25, 0.45, 0.65, 0.85, 1.0]
    table("aLoanArrearSce", [(s, [(m, round(f * k, 4) if m else 0.0) for m, f in enumerate(floors)])
                             for s, k in zip(SCEN, [1.0, 0.95, 0.9, 0.85, 0.8, 0.75])])
    # The house price now over the price at origination, by origination year
    # code (rows) and region (columns).
    growth = [0.025, 0.03, 0.03, 0.025, 0.02]
    table("aPropertyValueIndexator", [(y, [(r, round((1 + g) ** (2024 - year), 4)) for r, g in enumerate(growth, 1)])
                                      for y, year in enumerate(YEARS, 1)])
    # Yearly prepayment rates by scenario (rows) and the seasoning class of
    # the year (columns 0 to 4).
    table("aCprBanksSce", [(s, [(k, round(r * m, 4)) for k, r in enumerate([0.02, 0.04, 0.06, 0.07, 0.08])])
                           for s, m in zip(SCEN, [0.5, 0.6, 0.7, 0.8, 0.9, 1.0])])
    table("aCprHomeBuildersSce", [(s, [(k, round(r * m, 4)) for k, r in enumerate([0.05, 0.08, 0.1, 0.1, 0.1])])
                                  for s, m in zip(SCEN, [0.5, 0.6, 0.7, 0.8, 0.9, 1.0])])
    return a.out


def lists_and_spectra():
    w = config_xml()
    lists = [
        w.lst("lstStressScenarios", list(zip(SCEN, SCENARIOS))),
        w.lst("lstYearPropValueIndexator", [(y, str(year)) for y, year in enumerate(YEARS, 1)]),
        w.lst("lstState", [(code, name) for name, code, _, _ in STATES]),
        w.lst("lstLender", [(code, name) for name, code, _, _ in LENDERS]),
        w.lst("lstServicer", [(code, name) for name, code, _, _ in SERVICERS]),
    ]
    spectra = [
        w.spectrum("lstLTVClass", [(0, 1), (0.1, 2), (0.2, 3), (0.35, 4)]),
        w.spectrum("lstLoanTermMonthClass", [(0, 1), (181, 2), (301, 3)]),
        w.spectrum("lstCreditBureauRestClass", [(0, 1), (300, 2), (500, 3), (700, 4), (850, 5)]),
        w.spectrum("lstSeasoningClass", [(0, 0), (12, 1), (24, 2), (36, 3), (48, 4)]),
        w.spectrum("lstRemainTermGPMClass", [(0, 1), (120, 2), (240, 3)]),
        w.spectrum("lstDTIRangeClass", [(0, 1), (0.15, 2), (0.2, 3), (0.25, 4), (0.3, 5)]),
        w.spectrum("lstLtvFoFClass", [(0, 1), (0.5, 2), (0.6, 3), (0.7, 4), (0.8, 5)]),
    ]
    return lists, spectra


def reports():
    """The pool figures every bundled example reports under the same names
    and units (docs/results.md, "The standard pool figures"): the frequency is
    the final cFinFofSsc, the indexed LTV the current one over the value at
    origination (the model indexes no value of its own), the DTI the
    payment-to-income, the recovery rate 1 - cLgdNoMi and a loan's expected
    loss cFinFofSsc x cLgdNoMi x its current balance."""
    w = config_xml()
    return w.pool_reports(SCEN, cltv="cCLTV", dti="cTotalDti", fof="cFinFofSsc", mvd="cMVD",
                          rr_value=w.op("-", w.val(1), w.var("cLgdNoMi")),
                          loss=w.product("cFinFofSsc", "cLgdNoMi", "loanBalCurr"))


def config():
    w = config_xml()
    lists, spectra = lists_and_spectra()
    run_options = w.run_options(
        "".join(w.scenario(c, v) for c, v in zip(SCENARIOS, SCEN)),
        w.data_file("Pool_BRAExample.csv", w.result_files(SCENARIOS, "Result_BRAExample_{}.csv")),
        [w.output_field(c) for c in OUTPUT], deal_file="Result_BRAExample_Deal.xml", serialize=None,
        use_binary=None, shared_lines=w.ONE_A_LINE)
    fields = [w.field(f) for f in FIELDS]
    return w.document("BRA", run_options, fields, lists + spectra, build(), reports(), name="Brazil",
                      general=w.general("300000"),
                      comment="Written by make_config.py: the bundled Brazilian example deal.")


if __name__ == "__main__":
    config_xml().write(os.path.join(HERE, "config.xml"), config())
