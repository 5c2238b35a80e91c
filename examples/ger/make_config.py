#!/usr/bin/env python3
"""Writes the bundled German example deal: config.xml, with every list,
spectrum, scalar, vector and table that the German model (model code 6)
reads, the run options of six rating scenarios and the report section, and
the three external post-code tables zip_hpi.csv, zip_ppi.csv and
zip_state.csv that it names.

Post codes: every fortieth five-digit code of the German post zones 01 to 99,
each placed by its zone in one of seven house-price regions, four market
value decline regions and sixteen states. generate_tape.py imports FIELDS and
POSTCODES from here, so the tape, the field definitions and the post-code
tables always agree."""

import os
import sys

sys.dont_write_bytecode = True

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

RATINGS = ["AAA", "AA", "A", "BBB", "BB", "B"]
SCEN = list(range(1, len(RATINGS) + 1))

# House-price regions, in the order of "lstRegionIndex": the index tables'
# row of a region is its position + 1. 6 is the row of a post code the map
# does not know.
HPI_REGIONS = ["Berlin", "Hamburg", "Munich", "Frankfurt", "Stuttgart", "Rest of West Germany", "East Germany"]
# Market value decline regions: 1 the largest cities, 2 large cities, 3 the
# rest of the west (also a post code the map does not know), 4 the east.
STATES = ["Schleswig-Holstein", "Hamburg", "Niedersachsen", "Bremen", "Nordrhein-Westfalen", "Hessen",
          "Rheinland-Pfalz", "Baden-Wuerttemberg", "Bayern", "Saarland", "Berlin", "Brandenburg",
          "Mecklenburg-Vorpommern", "Sachsen", "Sachsen-Anhalt", "Thueringen"]


def zone_of(zone):
    """(HPI region name, MVD region, state code) of a two-digit post zone."""
    if 10 <= zone <= 14:
        return "Berlin", 1, 11
    if 20 <= zone <= 22:
        return "Hamburg", 1, 2
    if zone in (80, 81, 85):
        return "Munich", 1, 9
    if zone in (60, 61, 63, 65):
        return "Frankfurt", 2, 6
    if zone in (70, 71):
        return "Stuttgart", 2, 8
    if zone <= 9 or 15 <= zone <= 19 or zone in (39, 98, 99):
        return "East Germany", 4, (14 if zone <= 9 else 12 if zone <= 16 else 13 if zone <= 19 else 15)
    state = {2: 1, 3: 3, 4: 5, 5: 5, 6: 6, 7: 8, 8: 9, 9: 9}[zone // 10]
    return "Rest of West Germany", 3, state


POSTCODES = [f"{zone:02d}{tail:03d}" for zone in range(1, 100) for tail in range(67, 1000, 40)]

FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"), ("loanBalOrig", "DECIMAL"),
    ("loanBalCurr", "DECIMAL"), ("loanBalOrigAdj", "DECIMAL"), ("loanBalCurrAdj", "DECIMAL"),
    ("loanPriorChargeAmt", "DECIMAL"), ("loanAssoLoanBalOrig", "DECIMAL"), ("loanAssoLoanBalCurr", "DECIMAL"),
    ("loanPayFreq", "INTEGER"), ("loanPayInstallment", "DECIMAL"), ("loanMortgageType", "INTEGER"),
    ("loanPurposeType", "INTEGER"), ("loanIRType", "INTEGER"), ("loanIREffective", "DECIMAL"),
    ("loanOriginator", "INTEGER"), ("loanArrsMonths", "DECIMAL"), ("loanCLTV", "DECIMAL"),
    ("propPropertyType", "INTEGER"), ("propValueOrig", "DECIMAL"), ("propValueLatest", "DECIMAL"),
    ("propValueDateLatest", "DATE"), ("borrPrimaryGrossIncome", "DECIMAL"), ("borrSecondaryGrossIncome", "DECIMAL"),
    ("guarGrossIncome", "DECIMAL"), ("borrDTI", "DECIMAL"), ("borrEmplType", "INTEGER"),
    ("borrCertificationType", "INTEGER"),
    # The German columns.
    ("loanSecurityAmt", "DECIMAL"), ("loanInternalPriorCharge", "DECIMAL"), ("loanServicer", "TEXT"),
    ("loanAltRepayScheme", "TEXT"), ("loanAltRepayProvider", "TEXT"), ("loanCoverageAtMaturity", "DECIMAL"),
    ("loanRemainingDisbursement", "DECIMAL"), ("loanBalCurrOtherLoans", "DECIMAL"), ("loanRepaymentScheme", "TEXT"),
    ("loanArrsDays", "DECIMAL"), ("propValueOrigLender", "DECIMAL"), ("propUse", "INTEGER"),
    ("borrPrimaryNetIncomeMth", "DECIMAL"), ("borrCreditScoreFromLender", "DECIMAL"),
    ("borrFlagPrivateInsolvency", "BOOLEAN"), ("TBDborrFlagArrearsExists", "BOOLEAN"),
    ("TBDborrFlagArrearsExistsLast", "BOOLEAN"), ("loanAltRepaySchemeCurrBal", "DECIMAL"),
    ("borrNumberGER", "INTEGER"), ("borrPostCodeGer", "INTEGER"), ("propPostCodeGer", "INTEGER"),
]
COLUMNS = [f[0] for f in FIELDS]

OUTPUT = ["cRegionIndex", "cRegionMVD", "cPropRegionState", "cBorrRegion", "cPropMarketVal", "cIndexation",
          "cOLTV", "cCLTV", "cCLTVIndexed", "cDTIClass", "cRTM", "cRptSeasonMonth", "cSeasoningHit", "cRTMHit",
          "cPriorChargeHit", "cPPIHit", "cJumboAdj", "cBaseFoF", "cFoFHitTotal", "cRptFoFHitTotal",
          "cFoFAdjperLoan", "cBaseMVD", "cIndexedPropValue", "cDisPropValue", "cLoanForeclosureCost",
          "cForecloseTime", "cCarrySecurePart", "cCarryInternal", "cCarryExternal", "cBorrowerLoss", "cLoanLoss",
          "cLoanRR", "cLoanRRExclCarryCost", "cBorrowerLossExclCarryCosts"]

RUN_DATE = "2025-01-01"
INDEX_YEARS = list(range(2010, 2025))  # aIndexStartDate 2010-01-01 to aIndexEndDate 2024-12-31
# House-price growth a year by region, 2010 to 2024 (the index factor of a
# valuation year is the growth from then to 2024).
GROWTH = [0.065, 0.055, 0.06, 0.05, 0.045, 0.035, 0.03]
# Stress multipliers of the rating scenarios, AAA to B.
STRESS = [1.0, 0.88, 0.76, 0.64, 0.52, 0.40]


def reports(w):
    """The pool figures every bundled example reports, under the same names
    and units (the German market value decline is cBaseMVD, a loan's
    expected loss FoF x cBorrowerLoss), then the German ones; w: the shared
    writer (config_xml)."""
    balance = w.var("loanBalCurr")
    defaulted = w.op("*", w.var("cFoFAdjperLoan"), balance)

    def weighted(code, column, weight):
        """Per scenario: the sum of column x weight over the sum of weight."""
        return w.ratio_of_sums(code, w.op("*", w.var(column), weight), weight, SCEN)

    parts = w.pool_reports(SCEN, mvd="cBaseMVD", loss=w.op("*", w.var("cFoFAdjperLoan"), w.var("cBorrowerLoss")))
    parts += [
        weighted("rWAFF", "cFoFAdjperLoan", balance),
        weighted("rWARRExclCarryCost", "cLoanRRExclCarryCost", defaulted),
        # The amortisation profile: the pool balance first, then one result
        # set per scenario (keys 1 to 6, in cell order) from its WAFF and
        # recovery rates, then the figures of each set.
        w.result("rAmortCommon", "DECIMAL", "FirstScenario",
                 [w.calc("value", "AMORTSETCOMMON", w.algo("getWAFF_AM"), w.ref("rPoolBalance"))]),
        w.result("rAmortSets", "MATRIX1D", "AllScenarios",
                 [w.calc("value", "AMORTSET", w.algo("getWAFF_AM"), w.val(0), w.ref("rWAFF"),
                         w.ref("rWARRExclCarryCost"), w.ref("rWARR"), w.val(0))], cells=SCEN),
    ]
    for name in ("getWAFF_AM", "getWAGL_AM", "getWAGLInclCC_AM", "getWARR_AM", "getWARRInclCC_AM"):
        parts.append(w.result(f"r{name[3:]}", "MATRIX1D", "FirstScenario",
                              [w.calc("value", "GETASSUMPTION", w.algo(name))], cells=SCEN))
    return parts


def assumptions(config_xml):
    a = config_xml.Assumptions(SCEN)
    scalar, vector, table, by_scenario, scen_table = a.scalar, a.vector, a.table, a.by_scenario, a.scen_table

    def stressed(base, low=None):
        """One value per scenario: `base` in AAA falling with the stress to
        `low` (default 1) in B."""
        low = 1.0 if low is None else low
        return [round(low + (base - low) * s, 4) for s in STRESS]

    scalar("aDateRun", "DATE", RUN_DATE)
    scalar("aIndexStartDate", "DATE", "2010-01-01")
    scalar("aIndexEndDate", "DATE", "2024-12-31")
    scalar("aMinValuationDate", "DATE", "2010-01-01")
    scalar("aDefaultDTI", "DECIMAL", 0.35)
    # A lending value is about 80 % of the market value.
    scalar("aDTIDefault", "DECIMAL", 0.8)
    scalar("aLVPercentMV", "DECIMAL", 0.8)
    scalar("aJumboProp", "DECIMAL", 0.05)

    # Index factor of a valuation year to 2024, by HPI region.
    rows = []
    for c, year in enumerate(INDEX_YEARS, 1):
        rows.append((c, [(r, round((1 + GROWTH[r - 1]) ** (2024 - year), 4)) for r in range(1, 8)]))
    table("aIndexTableHouse", rows)
    table("aIndexTableFlat", [(c, [(r, round(v * 1.02 if v > 1 else v, 4)) for r, v in cells]) for c, cells in rows])
    # Property types: 1 single-family house, 2 flat, 3 multi-family house.
    vector("aPropTypetoMap", [(1, 2), (2, 1), (3, 2)])
    vector("aPropTypeForclosetoMap", [(1, 1), (2, 1), (3, 2)])

    # Base frequency of the B scenario by OLTV band and DTI class.
    base = [[0.004, 0.006, 0.009, 0.013], [0.006, 0.009, 0.013, 0.019], [0.009, 0.013, 0.019, 0.027],
            [0.013, 0.019, 0.027, 0.038], [0.019, 0.027, 0.038, 0.052], [0.027, 0.038, 0.052, 0.07]]
    table("aDefaultTable", [(b, [(d, base[b - 1][d - 1]) for d in range(1, 5)]) for b in range(1, 7)])
    by_scenario("aDefaultScen", [4.0, 3.3, 2.6, 2.0, 1.5, 1.2])
    scen_table("aDefaultTableArrears", [(1, stressed(0.5, 0.3)), (2, stressed(0.7, 0.5)), (3, stressed(0.9, 0.7)),
                                        (4, [1.0] * 6)])
    scalar("aRptStressScenario", "LIST", "AAA", list_code="lstStressScenarios")

    # Hits.
    scen_table("aSeasoningHit", [(1, stressed(1.2)), (2, stressed(1.1)), (3, [1.0] * 6), (4, [0.95] * 6),
                                 (5, [0.9] * 6)])
    scen_table("aRTMHit", [(1, stressed(1.1)), (2, [1.0] * 6), (3, [0.95] * 6), (4, [0.9] * 6)])
    scalar("aPriorChargeThres", "DECIMAL", 50000)
    scalar("aPriorChargeHit", "DECIMAL", 1.05)
    scen_table("aPropertyTypeHit", [(1, [1.0] * 6), (2, stressed(1.05)), (3, stressed(1.15))])
    # Use: 1 owner-occupied, 2 let, 3 second home.
    scen_table("aPropertyPurposeHit", [(1, [1.0] * 6), (2, stressed(1.2)), (3, stressed(1.1))])
    # Employment: 1 employed, 2 civil servant, 3 self-employed, 4 retired.
    scen_table("aEmploymentTypeHit", [(1, [1.0] * 6), (2, [0.9] * 6), (3, stressed(1.3)), (4, stressed(1.1))])
    vector("aPPIHit", [(1, 0.95), (2, 1.0), (3, 1.0), (4, 1.15)])
    scalar("aJumboThres", "DECIMAL", 1000000)
    scalar("aJumboHit", "DECIMAL", 1.1)
    scen_table("aUnderwriterHit", [(1, [1.0] * 6), (2, stressed(1.05)), (3, stressed(1.1))])
    scen_table("aLoanPurposeHit", [(p, [1.0] * 6) for p in (1, 2, 3)])
    scen_table("aMortgageRepaymentType", [(1, [1.0] * 6), (2, [0.95] * 6), (3, stressed(1.2))])
    scen_table("aPayFreqHit", [(1, [1.0] * 6)])
    scen_table("aIRHit", [(1, [1.0] * 6), (2, stressed(1.1))])
    for code in ("aPaymethodHit", "aPropValuerHit", "aAggressiveLendingHit"):
        by_scenario(code, [1.0] * 6)
    # Read by the shared steps the German model does not use.
    scen_table("aFXHit", [(1, [1.0] * 6)])
    scen_table("aArrearHit", [(1, [1.0] * 6)])

    # Market value decline by MVD region (house, flat), foreclosure costs,
    # times (years, by origination period) and carry.
    scen_table("aMVDTableHouse", [(r, stressed(d, d * 0.5)) for r, d in ((1, 0.5), (2, 0.45), (3, 0.4), (4, 0.55))])
    scen_table("aMVDTableFlat", [(r, stressed(d, d * 0.5)) for r, d in ((1, 0.45), (2, 0.4), (3, 0.38), (4, 0.5))])
    by_scenario("aForeclosureCostFixed", [5000] * 6)
    by_scenario("aForeclosureCostVariable", stressed(0.05, 0.03))
    scalar("aForeclosureCostBool", "BOOLEAN", "TRUE")
    scen_table("aForeclosureTimingHF", [(1, stressed(2.5, 2.0)), (2, stressed(2.0, 1.5)), (3, stressed(1.75, 1.25))])
    scen_table("aForeclosureTimingMFH", [(1, stressed(3.0, 2.5)), (2, stressed(2.5, 2.0)), (3, stressed(2.25, 1.75))])
    scalar("aCarryIRSecureBool", "BOOLEAN", "TRUE")
    by_scenario("aCarryIRSecureVariable", [0] * 6)
    by_scenario("aCarryIRSecureCap", [0.06] * 6)
    scalar("aCarryIRPriorChargeBool", "BOOLEAN", "TRUE")
    by_scenario("aCarryIRPriorChargeVariable", [0.05] * 6)
    by_scenario("aCarryIRPriorChargeCap", [0.05] * 6)
    scalar("aCarryIRPriorLienBool", "BOOLEAN", "TRUE")
    by_scenario("aCarryIRPriorLienVariable", [0.06] * 6)
    by_scenario("aCarryIRPriorLienCap", [0.08] * 6)

    # Amortisation: the long-term average cumulative frequency over 30 years,
    # its monthly adjustment (defaults come earlier in years 2 and 3).
    curve = [(0, 0), (12, 0.004), (24, 0.01), (36, 0.016), (60, 0.024), (120, 0.034), (240, 0.039), (360, 0.04)]
    vector("aLTAvgFFCurveMths", [(j, m) for j, (m, _) in enumerate(curve, 1)])
    vector("aLTAvgFFCurveVal", [(j, v) for j, (_, v) in enumerate(curve, 1)])
    vector("aDIAAdj", [(k, 1.1 if 13 <= k <= 36 else 1.0) for k in range(1, 361)])
    a.from_one("aAmmortiser", ["Annuity", "Linear", "Interest Only"])
    scalar("aRRUCap", "DECIMAL", 1.25)
    scalar("aWassFF", "DECIMAL", 0.5)
    scalar("aInternal", "BOOLEAN", "TRUE")

    # The post-code maps, from the external tables.
    for code, cell_type, file in (("aMapZipToHPI", "TEXT", "zip_hpi.csv"), ("aMapZipToPPI", "INTEGER", "zip_ppi.csv"),
                                  ("aMapZipToState", "INTEGER", "zip_state.csv")):
        a.external(code, "MAP1D", cell_type, file)
    return a.out


def build():
    lst, spectrum = config_xml.lst, config_xml.spectrum

    lists = [lst("lstStressScenarios", list(zip(SCEN, RATINGS))),
             lst("lstRegionIndex", list(enumerate(HPI_REGIONS, 1)))]
    spectra = [
        spectrum("lstOLTVClass", [(0, 1), (0.6, 2), (0.7, 3), (0.8, 4), (0.9, 5), (1.0, 6)]),
        spectrum("lstDTIClass", [(0, 1), (0.25, 2), (0.35, 3), (0.45, 4)]),
        spectrum("lstCurrentArrearsClass", [(0, 1), (30, 2), (60, 3), (90, 4)]),
        spectrum("lstSeasoning", [(0, 1), (12, 2), (24, 3), (36, 4), (60, 5)]),
        spectrum("lstRTM", [(0, 1), (60, 2), (120, 3), (240, 4)]),
        # Originations before 2010, 2010 to 2017, from 2018 on (day numbers).
        spectrum("lstForeclosureTiming", [(0, 1), (2455198, 2), (2458120, 3)]),
    ]
    run_options = config_xml.run_options(
        "".join(config_xml.scenario(c, v) for v, c in zip(SCEN, RATINGS)),
        config_xml.data_file("Pool_GermanExample.csv", config_xml.result_files(RATINGS, "Result_GermanExample_{}.csv")),
        [config_xml.output_field(c) for c in OUTPUT], large_files_path=".", deal_file="Result_GermanExample_Deal.xml",
        serialize=None, use_binary=None)
    return config_xml.document("GER", run_options, [config_xml.field(f) for f in FIELDS], lists + spectra,
                               assumptions(config_xml), reports(config_xml), name="Germany",
                               general=config_xml.general("50000"),
                               comment="Written by make_config.py: the German example deal.")


def write_maps():
    """The post-code tables: each post code's house-price region, market
    value decline region and state."""
    zones = [(code, zone_of(int(code[:2]))) for code in POSTCODES]
    for column, name in enumerate(["zip_hpi.csv", "zip_ppi.csv", "zip_state.csv"]):
        config_xml.write_lines(os.path.join(HERE, name), [f"{code},{zone[column]}" for code, zone in zones])


if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), build())
    write_maps()
