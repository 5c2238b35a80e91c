#!/usr/bin/env python3
"""Writes config.xml and the two house-price index files of the bundled
Australian example deal: every list, spectrum, scalar, vector and table that
the Australian model (model code 12) reads, the run options of the six
rating scenarios AAA to B and the report section of the pool figures.

The Australian figures hold one slot per scenario value 0 to 6; slots 1 to 6
are AAA, AA, A, BBB, BB and B, and the recovery step always stresses the
property value as in B (slot 6). generate_tape.py imports FIELDS and the
postcode ranges from here, so the tape and the configuration always agree."""

import math
import os
import sys
from dataclasses import replace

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

STATES = ["NSW", "VIC", "QLD", "SA", "WA", "TAS", "NT", "ACT"]
# Regions: item name (the concentration exempts "ACT", "TAS" and "NT") and
# the display text of the reports.
REGIONS = [("SYD", "Sydney"), ("NSW_REG", "Regional NSW"), ("MEL", "Melbourne"), ("VIC_REG", "Regional VIC"),
           ("BNE", "Brisbane"), ("QLD_REG", "Regional QLD"), ("ADL", "Adelaide"), ("SA_REG", "Regional SA"),
           ("PER", "Perth"), ("WA_REG", "Regional WA"), ("TAS", "Tasmania"), ("NT", "Northern Territory"),
           ("ACT", "Canberra")]
CITIES = ["Sydney", "Melbourne", "Brisbane", "Adelaide", "Perth", "Hobart", "Darwin", "Canberra", "Regional"]
# MVD areas (rows of aMVDTable and the areas of the index tables) are the
# capital cities and the rest of the country.
AREAS = CITIES
# Illiquidity areas of the three small capitals (rows of the median prices
# after the nine MVD areas).
ILLIQUID = {"Hobart": 10, "Darwin": 11, "Canberra": 12}

# Postcode ranges: first, last, state, region, capital city (the MVD area too)
# and the share of the pool's loans the tape generator gives the range.
RANGES = [
    (800, 832, "NT", "NT", "Darwin", 0.004), (833, 899, "NT", "NT", "Regional", 0.002),
    (1000, 2234, "NSW", "SYD", "Sydney", 0.20), (2235, 2599, "NSW", "NSW_REG", "Regional", 0.05),
    (2600, 2618, "ACT", "ACT", "Canberra", 0.012), (2619, 2899, "NSW", "NSW_REG", "Regional", 0.04),
    (2900, 2920, "ACT", "ACT", "Canberra", 0.008), (2921, 2999, "NSW", "NSW_REG", "Regional", 0.01),
    (3000, 3207, "VIC", "MEL", "Melbourne", 0.19), (3208, 3999, "VIC", "VIC_REG", "Regional", 0.06),
    (4000, 4207, "QLD", "BNE", "Brisbane", 0.10), (4208, 4999, "QLD", "QLD_REG", "Regional", 0.09),
    (5000, 5199, "SA", "ADL", "Adelaide", 0.055), (5200, 5999, "SA", "SA_REG", "Regional", 0.015),
    (6000, 6199, "WA", "PER", "Perth", 0.09), (6200, 6999, "WA", "WA_REG", "Regional", 0.025),
    (7000, 7099, "TAS", "TAS", "Hobart", 0.012), (7100, 7999, "TAS", "TAS", "Regional", 0.008),
]
# Mining towns whose values swing: postcode and high-risk zone.
HIGH_RISK = [(6714, 1), (6722, 1), (6725, 2), (4740, 1), (4680, 2), (870, 2)]
# Median house prices (AUD, 2020) of the MVD areas and illiquidity areas.
MEDIANS = {"Sydney": 1050000, "Melbourne": 820000, "Brisbane": 560000, "Adelaide": 480000, "Perth": 500000,
           "Hobart": 520000, "Darwin": 470000, "Canberra": 780000, "Regional": 430000, 10: 480000, 11: 430000,
           12: 700000}
# Yearly growth of the house index by area (units one point less); Perth and
# Darwin fell from 2015 to 2019.
GROWTH = {"Sydney": 0.068, "Melbourne": 0.064, "Brisbane": 0.05, "Adelaide": 0.052, "Perth": 0.055,
          "Hobart": 0.056, "Darwin": 0.045, "Canberra": 0.058, "Regional": 0.047}
FALLING = {"Perth": -0.035, "Darwin": -0.05}
# Insurer ratings: the 19 steps of the rating lists.
RATINGS = ["AAA", "AA+", "AA", "AA-", "A+", "A", "A-", "BBB+", "BBB", "BBB-", "BB+", "BB", "BB-", "B+", "B", "B-",
           "CCC", "CC", "C"]
PROVIDERS = [("Genworth", "A"), ("QBE", "AA-"), ("Helia", "BBB+")]

# The tape columns in file order, with their data types (and, for list
# columns, the list that decodes them).
FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"), ("loanBalOrig", "DECIMAL"),
    ("loanBalCurr", "DECIMAL"), ("loanBalOrigAdj", "DECIMAL"), ("loanBalCurrAdj", "DECIMAL"),
    ("loanPriorChargeAmt", "DECIMAL"), ("loanAssoLoanBalOrig", "DECIMAL"), ("loanAssoLoanBalCurr", "DECIMAL"),
    ("loanPayFreq", "INTEGER"), ("loanPayInstallment", "DECIMAL"), ("loanIREffective", "DECIMAL"),
    ("loanOLTV", "DECIMAL"), ("loanCLTV", "DECIMAL"), ("loanMIProvider", "LIST", "lstLoanMIProvider"),
    ("loanOther1", "BOOLEAN"), ("loanOther2", "BOOLEAN"), ("loanOther3", "BOOLEAN"),
    ("propPropertyType", "LIST", "lstPropPropertyType"), ("propPurposeType", "TEXT"), ("propValueOrig", "DECIMAL"),
    ("propValueLatest", "DECIMAL"), ("borrPrimaryGrossIncome", "DECIMAL"), ("borrSecondaryGrossIncome", "DECIMAL"),
    ("guarGrossIncome", "DECIMAL"), ("borrFlagBOIVA", "BOOLEAN"), ("borrResident", "TEXT"),
    ("loanCertificationType", "TEXT"), ("borrSelfEmployed", "TEXT"), ("loanArrsMonthsList", "DECIMAL"),
    ("loanPrincGracePeriodEndDate", "DATE"), ("borrBOIVAMonthDischarged", "DECIMAL"),
    ("borrCraaMonthSinceLast", "DECIMAL"), ("borrCraaDefaultJudgement", "DECIMAL"), ("propPostCodeInt", "INTEGER"),
    ("loanFTBType", "TEXT"), ("loanTextOther1", "TEXT"), ("loanTextOther2", "TEXT"), ("loanTextOther3", "TEXT"),
    ("loanConforming", "TEXT"), ("loanStaff", "BOOLEAN"), ("loanValuationDate", "DATE"), ("loanLMIIssuer", "INTEGER"),
    ("loanMVDAdj", "DECIMAL"), ("borrSalary", "DECIMAL"), ("borrDTIClass", "INTEGER"), ("borrSelfEmplMths", "INTEGER"),
    ("loanFlagClear12MorPrevDel", "BOOLEAN"), ("borrBankstmts", "BOOLEAN"), ("borrDeposit", "DECIMAL"),
    ("borrAccountant", "BOOLEAN"), ("borrPoorEmploymentRecord", "BOOLEAN"), ("loanFixedRateEndDate", "DATE"),
]

# The calculated columns of each result row, after the row number.
OUTPUT = ["cFoFAdjperLoan", "cBaseFoF", "cFoFHitTotal", "cDTIBorr", "cDTIClass", "cCLTV", "cCLTVBand", "cIndexation",
          "cMVDAdj", "cPropValueLatestPostMVDAdj", "cForeclosureCost", "cLoanRR", "cLoanLS", "cLoanGrossLoss",
          "cMortgageInsurerRating", "cLoanLmiRecovery", "cLoanRRPostLMI", "cStateClass", "cRegionClass",
          "cMVDAreaClass", "cGeographicConcentrationHit", "cRegionConcentrationHit", "cPostcodeConcentrationHit",
          "cStaffLoanHit", "cValidationMessage"]

INDEX_FILES = {"aIndexTableAustraliaH": "index_house.csv", "aIndexTableAustraliaU": "index_unit.csv"}


def lst(code, items):
    """A list of (ID, name) or (ID, name, display text) items."""
    return config_xml().lst(code, items)


def postcode_spectrum(code, name_of=None):
    """A spectrum over the postcode ranges: band i is range i (its ID the
    range number, its name what `name_of` gives)."""
    return config_xml().spectrum(code, [(0 if i == 1 else first, i,
                                         name_of(state, region, city) if name_of else f"R{i}")
                                        for i, (first, _, state, region, city, _) in enumerate(RANGES, 1)])


def translation(code, class_of):
    """The translation list from a range number to its class (the display
    text, read as a whole number)."""
    return lst(code, [(i, f"R{i}", str(class_of(state, region, city)))
                      for i, (_, _, state, region, city, _) in enumerate(RANGES, 1)])


def index_value(area, year, month, unit):
    """The house-price index (100 in January 2000) of an area at a month."""
    growth = GROWTH[area] - (0.01 if unit else 0.0)
    t = (year - 2000) + (month - 1) / 12
    falling = FALLING.get(area)
    if falling is None or t <= 15:
        level = (1 + growth) ** t
    else:
        level = (1 + growth) ** 15 * (1 + falling) ** min(t - 15, 4.5) * (1 + growth) ** max(t - 19.5, 0)
    # A small seasonal wave, so that months differ.
    return round(100 * level * (1 + 0.004 * math.sin(month)), 2)


def build():
    a = config_xml().Assumptions(SCEN)
    scalar, vector, table, by_scenario, scen_table = a.scalar, a.vector, a.table, a.by_scenario, a.scen_table
    out = a.out

    # Dates, rates and the global adjustments (the employment data one
    # applies: its two switches agree).
    scalar("aDateRun", "DATE", "2021-03-31")
    scalar("aIndexStartDate", "DATE", "2000-01-01")
    scalar("aIndexEndDate", "DATE", "2020-12-31")
    scalar("aIndexEndDateLimit", "DATE", "2020-12-31")
    scalar("aBankBillSwapRate", "DECIMAL", 0.02)
    scalar("aEquilibriumRate", "DECIMAL", 0.0325)
    scalar("aIndexCreditAppreciation", "DECIMAL", 0.5)
    for code, adj, applicable_if, state in [("aEmploymentDataSupplieAdj", 0.05, "TRUE", "TRUE"),
                                            ("aFTBIdentifiedFinalAdj", 0.03, "TRUE", "FALSE"),
                                            ("aFurtherAdvancedAdj", 0.05, "TRUE", "FALSE")]:
        scalar(code, "DECIMAL", adj)
        scalar(code + "ApplicableIf", "BOOLEAN", applicable_if)
        scalar(code + "ApplicableState", "BOOLEAN", state)
    for code, adj, applicable_if, state in [("aOtherGlobalFactor", 0.1, "TRUE", "FALSE"),
                                            ("aWaffSentitivityTest", 0.2, "TRUE", "FALSE")]:
        scalar(code + "Adj", "DECIMAL", adj)
        scalar(code + "ApplicableIf", "BOOLEAN", applicable_if)
        scalar(code + "ApplicableState", "BOOLEAN", state)
    scalar("aTypeOfCollateral_PRIME", "LIST", "Prime", "lstLoanConforming")
    scalar("aTypeOfCollateral_NCPRIME", "LIST", "NCPrime", "lstLoanConforming")

    # Foreclosure frequency: base rates by CLTV band (prime; non-conforming
    # 2.2 times), high-LTV rates, scenario multiples; hits.
    multiple = [1.0, 0.8, 0.62, 0.45, 0.3, 0.2]
    prime = [0.030, 0.036, 0.044, 0.052, 0.060, 0.070, 0.085, 0.100]
    scen_table("aDefaultTableConforming", [(b, [round(v * m, 6) for m in multiple]) for b, v in enumerate(prime, 1)])
    scen_table("aDefaultTable", [(b, [round(2.2 * v * m, 6) for m in multiple]) for b, v in enumerate(prime, 1)])
    scen_table("aDefaultTableConformingHighLTV",
               [(b, [round(v * m, 6) for m in multiple]) for b, v in enumerate([0.14, 0.18, 0.24], 1)])
    scen_table("aDefaultTableHighLTV",
               [(b, [round(v * m, 6) for m in multiple]) for b, v in enumerate([0.30, 0.38, 0.45], 1)])
    for code, value in [("aUnderwriting", 1.0), ("aFTBHitNOR", 0.1), ("aFTBSeasoningLimit", 3),
                        ("aSelfEmployed", 0.3), ("aNonResident", 0.5), ("aRedDocMort", 0.5),
                        ("aInvestmentProperty", 0.15), ("aSmsfRate", 0.25), ("aOther1Hit", 0.1),
                        ("aOther2Hit", 0.2), ("aOther3Hit", 0.0), ("aStaffLoanHit", 0.005),
                        ("aAheadScheduleCutOff", 6)]:
        scalar(code, "DECIMAL", value)
    scalar("aOther1HitOperator", "LIST", "Multiply", "lstHitOperator")
    scalar("aOther2HitOperator", "LIST", "Add", "lstHitOperator")
    scalar("aOther3HitOperator", "LIST", "Multiply", "lstHitOperator")
    # DTI classes 1 to 4 by band, 5 without salary, 7 reduced documentation
    # without salary.
    vector("aDTIClass", list(enumerate([0, -0.05, 0, 0.1, 0.25, 0.3, 0, 0.4])))
    vector("aBorrArrears", list(enumerate([0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5])))
    vector("aSeasoningAusHit", list(enumerate([0, 0.1, 0.05, 0, -0.05, -0.1])))
    vector("aBankruptcyDischarge", list(enumerate([0, 1.0, 0.8, 0.6, 0.4, 0.2])))
    vector("aCraaMonthSinceLast", list(enumerate([0, 0.5, 0.3, 0.15, 0.05])))
    vector("aCraaDefaultJudgement", list(enumerate([0, 0.3, 0.5, 0.8])))
    vector("aRemainingTermAfterIO", list(enumerate([0, 0.35, 0.25, 0.15, 0.1])))
    by_scenario("aStaffLoanApply", [1, 1, 0, 0, 0, 0])
    by_scenario("aMaxDefaultProbability", [0.8, 0.7, 0.6, 0.5, 0.4, 0.3])
    # Floors: row 1 without arrears, then months in arrears + 2.
    floors = [0.004, 0.05, 0.3, 0.5, 0.7, 0.85, 1.0, 1.0]
    scen_table("aMinDefaultProbability", [(r, [round(f * (1 if r > 1 else m), 6) for m in multiple])
                                          for r, f in enumerate(floors, 1)])

    # Concentration limits and penalties.
    limits = [0.4, 0.35, 0.25, 0.12, 0.15, 0.05, 0.03, 0.05]
    vector("aGeographicLimit", list(enumerate(limits, 1)))
    vector("aGeographicPenalty", [(k, 1.2) for k in range(1, len(STATES) + 1)])
    for code, value in [("aRegionLimit", 0.2), ("aRegionPenalty", 1.3), ("aPostcodeLimit", 0.01),
                        ("aPostcodePenalty", 1.5)]:
        scalar(code, "DECIMAL", value)
    scalar("aRegionTopNumber", "INTEGER", 5)
    scalar("aPostcodeTopNumber", "INTEGER", 10)

    # Market value decline by area and scenario, hits, illiquidity.
    decline = {"Sydney": 0.42, "Melbourne": 0.40, "Brisbane": 0.36, "Adelaide": 0.33, "Perth": 0.38,
               "Hobart": 0.35, "Darwin": 0.45, "Canberra": 0.32, "Regional": 0.45}
    scen_table("aMVDTable", [(AREAS.index(area) + 1, [round(d * (1 - 0.1 * k), 4) for k in range(6)])
                             for area, d in decline.items()])
    vector("aMVDRegionToCriteriaRegion", [(0, 0)] + [(i, 1 if i <= 5 else 2 if i <= 8 else 3)
                                                     for i in range(1, len(AREAS) + 1)])
    vector("aMVDGenericAdj", [(0, 1.0), (1, 1.0), (2, 1.05), (3, 1.1)])
    by_scenario("aMaxMVD", [0.6, 0.55, 0.5, 0.45, 0.4, 0.35])
    vector("aPropTypeMVDHit", [(0, 1.0), (1, 1.0), (2, 1.1)])
    a.map1d("aHighRiskPostcodeToZone", "INTEGER", HIGH_RISK)
    scalar("aHighRiskPostcodeMVDHit", "DECIMAL", 1.25)
    vector("aPropertyMedianPrices", [(AREAS.index(k) + 1 if isinstance(k, str) else k, v) for k, v in MEDIANS.items()])
    vector("aJumboAdj", [(1, 1.0), (2, 0.95), (3, 0.9), (4, 0.85)])

    # Recovery: foreclosure costs, carry, loss floors.
    by_scenario("aForeclosureCostTable", [0.05, 0.05, 0.045, 0.045, 0.04, 0.04])
    by_scenario("aMonthsCarry", [24, 21, 18, 15, 12, 12])
    scalar("aCarryCostRateLS", "DECIMAL", 0.06)
    by_scenario("aMonthsCarryRR", [18, 15, 12, 12, 9, 9])
    scalar("aCarryCostRateRR", "DECIMAL", 0.05)
    by_scenario("aMinimumLS", [0.15, 0.12, 0.1, 0.08, 0.06, 0.05])

    # Index tables from external files (written beside the configuration).
    for code, name in INDEX_FILES.items():
        a.external(code, "MAP2D", "DECIMAL", name)

    # Mortgage insurance: ratings of the providers, issuers' quality and the
    # claim rate by insurer rating (rows 0 to 19) and scenario: an insurer
    # rated at or above the scenario's rating pays in full, 12 % less a step
    # below it.
    vector("aMortInsurerRating", [(i, rating) for i, (_, rating) in enumerate(PROVIDERS, 1)])
    vector("aIssuerLmiQaAdj", [(0, 1.0), (1, 0.95), (2, 0.9), (3, 0.85)])
    scenario_rating = [1, 3, 6, 9, 12, 15]
    table("aLmiTable", [(r, [(s, 0.0 if r == 0 else round(max(0.0, 1 - 0.12 * max(0, r - scenario_rating[s - 1])), 4))
                             for s in SCEN]) for r in range(0, 20)])

    # Pool results and loan concentration.
    for code, value in [("aConcentrationNoLoanLS", 20), ("aConcentrationNoLoanExpLoss", 50),
                        ("aConcentrationNoLoanAvgExpLoss", 20), ("aOriginalPoolSize", 0),
                        ("aMinFloorPercOfInitPool", 0.0035), ("aMinFloorPercOfInitPoolLowCutOff", 0.0025),
                        ("aMinFloorPercOfInitPoolHighCutOff", 0.01), ("aMinFloorPercOfInitPoolDefault", 0.005),
                        ("aMinCEAAA", 0.04)]:
        scalar(code, "DECIMAL", value)
    return out


def lists_and_spectra():
    state_of = {s: i for i, s in enumerate(STATES, 1)}
    region_of = {r: i for i, (r, _) in enumerate(REGIONS, 1)}
    city_of = {c: i for i, c in enumerate(CITIES, 1)}
    lists = [
        lst("lstStressScenarios", list(zip(SCEN, SCENARIOS))),
        lst("lstCountryState", list(enumerate(STATES, 1))),
        lst("lstCountryRegion", [(i, name, text) for i, (name, text) in enumerate(REGIONS, 1)]),
        lst("lstCapitalCity", list(enumerate(CITIES, 1))),
        lst("lstMVDArea", [(i, c, str(ILLIQUID.get(c, i))) for i, c in enumerate(CITIES, 1)]),
        lst("lstConfidenceRegions", list(enumerate(["Sydney", "Melbourne", "Brisbane", "Adelaide", "Perth"], 1))),
        lst("lstLoanConforming", [(1, "Prime"), (2, "NCPrime"), (3, "Other")]),
        lst("lstLoanMIProvider", [(i, name) for i, (name, _) in enumerate(PROVIDERS, 1)]),
        lst("lstRatingsList", list(enumerate(RATINGS, 1))),
        lst("lstLoanMIRatingLevel", list(enumerate(RATINGS, 1))),
        lst("lstHitOperator", [(1, "Multiply"), (2, "Add")]),
        lst("lstPropPropertyType", [(1, "H"), (2, "U")]),
        translation("lstTranslateStateClass", lambda s, r, c: state_of[s]),
        translation("lstTranslateCountryRegion", lambda s, r, c: region_of[r]),
        translation("lstTranslateCapitalCity", lambda s, r, c: city_of[c]),
        translation("lstTranslateMVDRegion", lambda s, r, c: city_of[c]),
    ]
    spectra = [
        postcode_spectrum("lstPostcodeStateIntermClass"),
        postcode_spectrum("lstPostcodeRegionIntermClass"),
        postcode_spectrum("lstPostcodeCapitalCityIntermClass"),
        # The band names are the areas of the index tables.
        postcode_spectrum("lstPostcodeMVDIntermClass", lambda s, r, c: c),
        config_xml().spectrum("lstCLTVClass", list(zip([0, 0.5, 0.6, 0.7, 0.75, 0.8, 0.85, 0.9], range(1, 9)))),
        config_xml().spectrum("lstOLTVClass", list(zip([0, 0.5, 0.6, 0.7, 0.75, 0.8, 0.85, 0.9], range(1, 9)))),
        config_xml().spectrum("lstOLTVClassHighLTV", [(0.95, 1), (1.0, 2), (1.05, 3)]),
        config_xml().spectrum("lstDTIClass", [(0, 1), (0.3, 2), (0.4, 3), (0.5, 4)]),
        config_xml().spectrum("lstBankruptcyDischarge", [(0, 1), (12, 3), (24, 4), (36, 5)]),
        config_xml().spectrum("lstCraaMonthSinceLast", [(0, 1), (12, 2), (24, 3), (36, 4)]),
        config_xml().spectrum("lstDefaultJudgementClass", [(0, 0), (1, 1), (2, 2), (3, 3)]),
        config_xml().spectrum("lstRemainTermAfterIOClass", [(0, 1), (10, 2), (15, 3), (20, 4)]),
        config_xml().spectrum("lstSeasoningDistrib", [(0, 1), (12, 2), (24, 3), (36, 4), (60, 5)]),
        config_xml().spectrum("lstIlliquidityPropertyAdjClass", [(-10, 1), (0.5, 2), (1.0, 3), (2.0, 4)]),
    ]
    return lists, spectra


# ---- Reports ----

def reports():
    """The pool figures every bundled example reports under the same names
    and units (docs/results.md, "The standard pool figures"), from the result rows (the
    Australian loss of a loan is cLoanGrossLoss, balance x LS x FoF); then
    the Australian model's own pool results (prefixed "rAUS"): its WAMVD
    weights by FoF x the larger balance, its WALS and WACE round the credit
    enhancement up to 0.1 %, and its WARR adds the carry cost back."""
    w = config_xml()
    text = replace(w.VALUE_FIRST, placeholder="")

    def getter(code, name, idx=SCEN):
        return w.algo_report(code, name, idx, style=w.VALUE_FIRST)

    def assumption(code, name, idx, dtype="DECIMAL"):
        if dtype == "DECIMAL":
            return w.assumption_report(code, name, cells=idx, style=w.VALUE_FIRST)
        return w.assumption_report(code, name, cells=idx, datatype=dtype, cell_datatype=dtype, style=text)

    def text_assumption(code, name):
        return w.assumption_report(code, name, datatype="TEXT", style=text)

    return w.pool_reports(SCEN, loss=w.var("cLoanGrossLoss")) + [
        # Per scenario slot 1 to 6 (AAA to B).
        getter("rAUSWAFF", "getAUS_WAFF"), getter("rAUSWAMVD", "getAUS_WAMVD"),
        getter("rAUSWALS", "getAUS_WALS"), getter("rAUSWARR", "getAUS_WARR"), getter("rAUSWACE", "getAUS_WACE"),
        getter("rAUSWACE_NCC", "getAUS_WACE_NCC"), getter("rAUSWALS_NCC", "getAUS_WALS_NCC")] + [
        getter(f"rAUSWACE_LMI_{n}", "getAUS_WACE_LMI" if n == 0 else f"getAUS_WACE_LMI_{n}") for n in range(6)] + [
        getter("rAUSWARR_LMI", "getAUS_WARR_LMI"), getter("rAUSWACE_NCC_LMI", "getAUS_WACE_NCC_LMI"),
        getter("rAUSWACE_LMI_ECC", "getAUS_WACE_LMI_ECC"), getter("rAUSWARR_NCC_LMI", "getAUS_WARR_NCC_LMI"),
        getter("rAUSLMIRecovery", "getAUS_LMI_RECOVERY"), getter("rAUSGrossLoss", "getAUS_GROSS_LOSS"),
        getter("rAUSWACE_LMI_AAA", "getAUS_WACE_LMI_AAA_0"),
        # Loan concentration and the minimum floor (AAA).
        getter("rAUSConcGroupLoanLS", "getAUS_ConcGroupLoanLS"),
        getter("rAUSConcMinGrossLoss", "getAUS_ConcMinGrossLoss"),
        getter("rAUSConcGroupLoanExpLoss", "getAUS_ConcGroupLoanExpLoss"),
        getter("rAUSConcAvgExpLoss", "getAUS_ConcAvgExpLoss"),
        getter("rAUSConcMaxConcentration", "getAUS_ConcMaxConcentration", (1,)),
        getter("rAUSConcMaxConcentrationPerc", "getAUS_ConcMaxConcentrationPerc", (1,)),
        getter("rAUSConcMinFloor", "getAUS_ConcMinFloor_AAA", (1,)),
        getter("rAUSConcMinFloorPerc", "getAUS_ConcMinFloorPerc_AAA", (1,)),
        # The complete rating scale, positions 1 to 15.
        getter("rAUSWAFF_Complete", "getAUS_WAFF_Complete", range(1, 16)),
        getter("rAUSWALS_Complete", "getAUS_WALS_Complete", range(1, 16)),
        getter("rAUSWARR_Complete", "getAUS_WARR_Complete", range(1, 16)),
        getter("rAUSWACE_Complete", "getAUS_WACE_Complete", range(1, 16)),
        # The scheduled balance as a share of the pool, every year.
        getter("rAUSAmortisation", "getAmortisationProfile", range(0, 601, 12)),
        # Geographic concentration.
        assumption("rAUSStateHit", "acGeographicHit", range(1, len(STATES) + 1)),
        assumption("rAUSTopRegions", "acTopRegionString", range(1, 6), "TEXT"),
        assumption("rAUSTopRegionShares", "acTopRegionConcentRatio", range(0, 6)),
        assumption("rAUSTopRegionHits", "acTopRegionHit", range(1, 6)),
        assumption("rAUSTopPostcodes", "acTopPostcodeString", range(1, 11), "TEXT"),
        assumption("rAUSTopPostcodeShares", "acTopPostcodeActual", range(0, 11)),
        assumption("rAUSTopPostcodeHits", "acTopPostcodeHit", range(1, 11)),
        # Texts of the run.
        w.result("rAUSStaffScenarios", "TEXT", "FirstScenario",
                 [w.calc("c", "SCALARTOMATRIX1D", w.algo("getAUSStaffLoanSSFlag"))], cells=(1,), cell_datatype="TEXT",
                 style=text),
        text_assumption("rAUSWorstInsurer", "aTPCProviderLowerRating"),
        text_assumption("rAUSGenworth", "aSensitivityGenworthOrig"),
        text_assumption("rAUSPoolText", "aCustomText1"),
        w.assumption_report("rAUSGlobalMultiplier", "acTotalDefaultGlobalMultiplier", style=w.VALUE_FIRST),
    ]


def config():
    w = config_xml()
    lists, spectra = lists_and_spectra()
    run_options = w.run_options(
        "".join(w.scenario(c, v) for c, v in zip(SCENARIOS, SCEN)),
        w.data_file("Pool_AustraliaExample.csv", w.result_files(SCENARIOS, "Result_AustraliaExample_{}.csv")),
        [w.output_field(c) for c in OUTPUT], large_files_path=".", deal_file="Result_AustraliaExample_Deal.xml",
        serialize=None, use_binary=None, shared_lines=w.ONE_A_LINE)
    # A list column's type is "LIST:<list code>".
    fields = [w.field(f) for f in FIELDS]
    # The Australian run reads its one tape in one chunk of at most 300000
    # lines. The deal must override the bank bill swap rate (the model's 2 %
    # is a placeholder): March 2021, 0.03 %.
    return w.document("AUS", run_options, fields, lists + spectra, build(), reports(), name="Australia",
                      general=w.general("300000"), deal=[w.override("aBankBillSwapRate", "0.0003")],
                      comment="Written by make_config.py: the bundled Australian example deal.")


def index_files():
    for code, name in INDEX_FILES.items():
        unit = code.endswith("U")
        with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="\n") as f:
            for area in AREAS:
                for year in range(2000, 2021):
                    for month in range(1, 13):
                        f.write(f"{area},{year}.{month:02d},{index_value(area, year, month, unit)}\n")


if __name__ == "__main__":
    config_xml().write(os.path.join(HERE, "config.xml"), config())
    index_files()
