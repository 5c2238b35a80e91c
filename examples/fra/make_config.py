#!/usr/bin/env python3
"""Writes the bundled French example deal: config.xml, with every list,
spectrum, scalar, vector and table that the French model (model code 10)
and the default steps it keeps read, the run options of six rating
scenarios and the report section, and the two house-price index tables it
names as external sources, index_regions.csv (the regions outside Paris,
Ile de France, Corse and the overseas departments) and index_paris.csv
(those four).

Regions: a loan's region key is the leading number of its borrower's post
code in thousands (75016 gives 75000); the bands of lstRegionIndexKeyClass
name its region. generate_tape.py imports FIELDS and POSTCODES from here, so
the tape, the field definitions and the regions always agree."""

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
# Stress multipliers of the rating scenarios, AAA to B.
STRESS = [1.0, 0.88, 0.76, 0.64, 0.52, 0.40]

# The regions, in the order of "lstRegionIndex" (the ID of a region is its
# position + 1). The first four form the Paris group: they read the index
# table of Paris, Ile de France, Corse and the overseas departments.
REGIONS = ["Paris", "Ile de France", "Corse", "DOM-TOM", "Rhone", "Provence", "Autre"]

# The bands of the region key (the post code in thousands): lower bound and
# region. A band's ID is its position + 1: the entry of aMVDTableRegion and
# the row of aMVDTable.
REGION_BANDS = [(0, "Autre"), (13000, "Provence"), (14000, "Autre"), (20000, "Corse"), (21000, "Autre"),
                (69000, "Rhone"), (70000, "Autre"), (75000, "Paris"), (76000, "Autre"), (77000, "Ile de France"),
                (79000, "Autre"), (91000, "Ile de France"), (96000, "Autre"), (97000, "DOM-TOM")]
# The market value decline of each region in AAA, falling with the stress
# to half of it in B.
DECLINE = {"Paris": 0.40, "Ile de France": 0.38, "Corse": 0.45, "DOM-TOM": 0.50, "Rhone": 0.35,
           "Provence": 0.37, "Autre": 0.33}

# The columns of the regions outside the Paris group (lstRegionIndexKeyMVDClass):
# lower bound of the key and its index column, whose yearly house-price
# growth is given; the columns of the Paris group
# (lstPostCodeParisCorseDomTomClass) likewise.
OTHER_COLUMNS = [(0, 0.025), (13000, 0.035), (14000, 0.025), (69000, 0.04), (70000, 0.025)]
PARIS_COLUMNS = [(0, 0.03), (75000, 0.05), (77000, 0.045), (97000, 0.02)]
# The date bands of the index tables: one a year, 2010 to 2025, by the
# date's digits yyyymmdd.
INDEX_YEARS = list(range(2010, 2026))

# The jumbo columns by the region key (lstPostCodeJumboClass), as the
# offsets of aJumboOffset (the column plus 1): the expensive regions (Paris
# and Ile de France, from 75000 to 95999) column 1, Lyon and Provence column
# 2, the rest column 3.
JUMBO_BANDS = [(0, 4), (13000, 3), (14000, 4), (69000, 3), (70000, 4), (75000, 2), (96000, 4)]
# The bands of the indexed value for the jumbo and mini-loan hit.
JUMBO_VALUES = [0, 50000, 75000, 100000, 300000, 400000, 500000, 600000, 700000, 800000, 1000000, 1500000, 2000000]

POSTCODES = {"Paris": ["75008", "75011", "75015", "75016", "75020"],
             "Ile de France": ["77100", "78000", "91300", "92100", "93200", "94300", "95000"],
             "Corse": ["20000", "20090", "20200"], "DOM-TOM": ["97110", "97200", "97411"],
             "Rhone": ["69001", "69003", "69100"], "Provence": ["13001", "13008", "13100"],
             "Autre": ["06000", "31000", "33000", "35000", "44000", "59000", "67000", "2A004"]}

FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"),
    ("loanTermMaturity", "INTEGER"), ("loanBalOrig", "DECIMAL"), ("loanBalCurr", "DECIMAL"),
    ("loanBalOrigAdj", "DECIMAL"), ("loanBalCurrAdj", "DECIMAL"), ("loanPriorChargeAmt", "DECIMAL"),
    ("loanAssoLoanBalOrig", "DECIMAL"), ("loanAssoLoanBalCurr", "DECIMAL"), ("loanPayFreq", "INTEGER"),
    ("loanPayInstallment", "DECIMAL"), ("loanPurposeType", "INTEGER"), ("loanIRType", "INTEGER"),
    ("loanOriginator", "INTEGER"), ("loanDenominationCurrency", "INTEGER"), ("loanArrsMonths", "DECIMAL"),
    ("loanArrsBalance", "DECIMAL"), ("loanOLTV", "DECIMAL"), ("loanCLTV", "DECIMAL"),
    ("loanSecurityType", "INTEGER"), ("loanProductType", "INTEGER"), ("propValueOrig", "DECIMAL"),
    ("propValueLatest", "DECIMAL"), ("propAVMValue", "DECIMAL"), ("propAVMValuationDate", "DATE"),
    ("propPurposeType", "INTEGER"), ("borrPostCode", "TEXT"), ("borrDTI", "DECIMAL"),
    ("borrPrimaryGrossIncome", "DECIMAL"), ("borrSecondaryGrossIncome", "DECIMAL"), ("guarGrossIncome", "DECIMAL"),
    # The French columns.
    ("loanIRFixed", "DECIMAL"), ("loanGuarantorID", "TEXT"), ("loanCapIRAccount", "DECIMAL"),
    ("loanRTM", "INTEGER"), ("borrResident", "INTEGER"), ("loanPTZ", "INTEGER"), ("loanGuaranteedAmt", "DECIMAL"),
    ("loanBalOrigPTZ", "DECIMAL"), ("loanBalCurrPTZ", "DECIMAL"), ("loanIRMargin", "DECIMAL"),
    ("loanIsCapped", "INTEGER"), ("loanDateOrigT", "DATE"), ("loanNonAmortising", "INTEGER"),
    ("borrProfile", "LIST", "lstBorrProfile"), ("specificFFIncrease", "DECIMAL"), ("specificRecHaircut", "DECIMAL"),
    ("loanPariPassu", "DECIMAL"), ("lienPriorAmounts", "DECIMAL"), ("lstRptDTIClass", "INTEGER"),
    ("lstRptBucketsOLTV", "INTEGER"), ("lstSpectrumPostCodeClass", "INTEGER"),
]
COLUMNS = [f[0] for f in FIELDS]

# The result columns after the row number: the French hits and their
# product, the frequency, the value and its indexation, the recovery.
OUTPUT = [
    "cBorrUnderwritingAndServicingQualityHit", "cBorrEmployeeHit", "cBorrSelfEmployedHit", "cBorrCivilServantHit",
    "cBorrNonResidentsHit", "cBorrUnemployedHit", "cLoanNonCappedFloatersHit", "cLoanInterestOnlyHit", "cPayFreqHit",
    "cSpecificFFIncreaseHit", "cLoanFirstLienMortgageHit", "cLoanSecondLienMortgageHit",
    "cLoanMutualInsuranceGuaranteeHit", "cPropFirstHomeHit", "cPropSecondHomeHit", "cPropInvestmentPropertiesHit",
    "cFoFHitTotal", "cLoanDebtToIncome", "cOLTV", "cCLTV", "cCLTVIndexed", "cLoanOLTVless", "cBaseFoF",
    "cLoanArrearsStatus", "cLoanArrearsSpecificFoF", "cLoanAdjustedFoF", "cloanValuationDate",
    "cloanValuationDatePlus90", "cLoanValuationDateT", "cLoanValuationDateTT", "cPropRegionIndexKey", "cPropRegion",
    "cPropRegionIndex", "cPropCurrentIndex", "cPropIndexAtValuation", "cLoanRevaluationfactor", "cPropPropertyValue",
    "cPropRevaluatedPropValue", "cLoanBaseMVD", "cLoanJumboMiniHit", "cPropAdjpropValue",
    "cPropPropValueAfterIndexationMVD", "cBorrRecoveriesPerBorrower", "cBorrRecoveriesPerBorrowerWeighted",
    "cBorrTotalForRecDenominator", "cRTM", "cOTM",
]

RUN_DATE = "2025-01-01"


def stressed(base, low=None):
    """One value per scenario: `base` in AAA falling with the stress to
    `low` (default 1) in B."""
    low = 1.0 if low is None else low
    return [round(low + (base - low) * s, 4) for s in STRESS]


def index_lines(columns, base=100.0):
    """The lines "column,date band,index" of a table whose column c grows by
    its yearly rate from `base` in 2010 (date band 1)."""
    lines = []
    for c, (_, growth) in enumerate(columns, 1):
        for band, year in enumerate(INDEX_YEARS, 1):
            lines.append(f"{c},{band},{round(base * (1 + growth) ** (year - 2010), 2)}")
    return lines


def reports(w):
    """The pool figures every bundled example reports, under the same names
    and units: the French columns, a loan's expected loss being its
    defaulting balance times what its recovery leaves (none when it recovers
    the whole balance); w: the shared writer (config_xml)."""
    unrecovered = w.op("MAXIMUM", w.op("-", w.val(1), w.var("cBorrRecoveriesPerBorrower")), w.val(0))
    loss = w.op("*", w.var("cBorrTotalForRecDenominator"), unrecovered)
    return w.pool_reports(SCEN, dti="cLoanDebtToIncome", fof="cLoanAdjustedFoF", mvd="cLoanBaseMVD",
                          rr="cBorrRecoveriesPerBorrower", loss=loss)


def assumptions(config_xml):
    a = config_xml.Assumptions(SCEN)
    scalar, vector, table, by_scenario, scen_table = a.scalar, a.vector, a.table, a.by_scenario, a.scen_table

    scalar("aDateRun", "DATE", RUN_DATE)
    # Preparation: the region from the post code, the indexation.
    scalar("aMVDbyDistrictParis", "BOOLEAN", "FALSE")
    a.from_one("aMVDTableRegion", [region for _, region in REGION_BANDS])
    scalar("aIndexingPropertyValueSystem", "BOOLEAN", "TRUE")
    a.external("aIndexTable", "MAP2D", "DECIMAL", "index_regions.csv")
    a.external("aIndexTableParisCorseDomTom", "MAP2D", "DECIMAL", "index_paris.csv")
    # Each band's own column: the current index and the index at valuation
    # read the same column.
    a.from_one("aNumberIndexTable", list(range(1, len(OTHER_COLUMNS) + 1)))
    a.from_one("aNumberIndexTableParis", list(range(1, len(PARIS_COLUMNS) + 1)))
    scalar("aIndexStartDate", "DATE", "2010-01-01")
    scalar("aIndexCreditAppreciation", "DECIMAL", 0.5)
    scalar("aIndexCreditDepreciation", "DECIMAL", 1.0)
    scen_table("aMVDTable", [(b, stressed(DECLINE[region], DECLINE[region] * 0.5))
                             for b, (_, region) in enumerate(REGION_BANDS, 1)])
    # Jumbo and mini-loan hit: the four percentile hits of each scenario
    # (mini loans, then the three jumbo steps), from which any cell of
    # aJumboHits3DFRA builds that whole table.
    a.from_one("aJumboOffset", [offset for _, offset in JUMBO_BANDS])
    table("aRatingScenarioPercentile", [(s, list(zip((1, 2, 3, 4), (stressed(0.9)[s - 1], stressed(0.95)[s - 1],
                                                                       stressed(0.9)[s - 1], stressed(0.85)[s - 1]))))
                                        for s in SCEN])
    a.matrix3d("aJumboHits3DFRA", [(1, 1, 1, 1)])

    # The default hit steps the French model keeps: their hits are not
    # factors of the French product, but a loan needs its row.
    scen_table("aUnderwriterHit", [(o, [1.0] * 6) for o in (1, 2, 3)])
    scen_table("aFXHit", [(1, [1.0] * 6)])
    scen_table("aPayFreqHit", [(f, [1.0] * 6) for f in (1, 2, 3, 4)])
    scen_table("aArrearHit", [(c, [1.0] * 6) for c in (1, 2, 3)])
    scen_table("aIRHit", [(t, [1.0] * 6) for t in (1, 2)])
    for code in ("aPaymethodHit", "aPropValuerHit", "aAggressiveLendingHit"):
        by_scenario(code, [1.0] * 6)
    scen_table("aSeasoningHit", [(b, [1.0] * 6) for b in (1, 2, 3)])

    # The French hits.
    for code, value in [("aUnderWritingServicingQualityHit", 1.05), ("aUnderWritingCautions", 0.9),
                        ("aEmployeeHit", 0.95), ("aSelfEmployeeHit", 1.2), ("aCivilServantHit", 0.85),
                        ("aForeignResidentHit", 1.3), ("aUnemployedHit", 1.8), ("aNocappedFloatersHit", 1.15),
                        ("aIOHit", 1.2), ("aPaymentQuarterlyHit", 1.05), ("aPaymentSemiAnnualHit", 1.1),
                        ("aPaymentAnnualHit", 1.15), ("aFirstLienMortgageHit", 0.95), ("aSecondLienMortgageHit", 1.4),
                        ("aInsuranceGuaranteeHit", 1.0), ("aFirstHomeHit", 0.9), ("aSecondHomeHit", 1.2),
                        ("aInvestmentPropHit", 1.3)]:
        scalar(code, "DECIMAL", value)
    # Base frequency of the B scenario by OLTV class and DTI class, times
    # the scenario multiple; the frequency of a loan in arrears by scenario
    # and arrears status (months, at most 4).
    base = [[0.004, 0.006, 0.009, 0.013], [0.006, 0.009, 0.013, 0.019], [0.009, 0.013, 0.019, 0.027],
            [0.013, 0.019, 0.027, 0.038], [0.019, 0.027, 0.038, 0.052], [0.027, 0.038, 0.052, 0.07]]
    table("aDefaultTable", [(o, [(d, base[o - 1][d - 1]) for d in range(1, 5)]) for o in range(1, 7)])
    by_scenario("aRatingScenarioMultiple", [4.0, 3.3, 2.6, 2.0, 1.5, 1.2])
    arrears = [stressed(0.4, 0.25), stressed(0.6, 0.4), stressed(0.8, 0.6), [1.0] * 6]
    table("aFFoFLoansInArrears", [(s, [(m, arrears[m - 1][s - 1]) for m in range(1, 5)]) for s in SCEN])

    # The default decline steps the French model keeps: jumbo region 0.
    a.spectrum_table("aJRegions", [(0, [(0, 1)])])
    scen_table("aJumboAdj", [(1, [1.0] * 6)])

    # Recovery: the months of accrued interest, the reference rate of a loan
    # without a fixed rate, the foreclosure costs, and the guarantee's
    # figures.
    by_scenario("aDelayForAccruedInterest", [24, 22, 20, 18, 16, 14])
    scalar("aEURIBOR", "DECIMAL", 0.03)
    scalar("aForeclCost1", "DECIMAL", 3000)
    scalar("aForeclCost2", "DECIMAL", 0.05)
    by_scenario("aCreditGivenToCL", stressed(0.6, 0.85))
    by_scenario("aUnsecuredPortion", [0.3] * 6)
    by_scenario("aUnsecuredRecovery", stressed(0.1, 0.3))
    by_scenario("aCautionsForeclosurePeriod", [12] * 6)
    by_scenario("aCautionsForeclosurePeriodPercent", stressed(0.1, 0.05))
    return a.out


def build():
    lst, spectrum = config_xml.lst, config_xml.spectrum
    lists = [lst("lstStressScenarios", list(zip(SCEN, RATINGS))),
             lst("lstRegionIndex", list(enumerate(REGIONS, 1))),
             lst("lstBorrProfile", [(1, "Employee"), (2, "SelfEmployed"), (3, "CivilServant"), (4, "Retired"),
                                    (5, "Unemployed")])]
    spectra = [
        spectrum("lstRegionIndexKeyClass", [(bound, n) for n, (bound, _) in enumerate(REGION_BANDS, 1)]),
        spectrum("lstRegionIndexKeyMVDClass", [(bound, n) for n, (bound, _) in enumerate(OTHER_COLUMNS, 1)]),
        spectrum("lstPostCodeParisCorseDomTomClass", [(bound, n) for n, (bound, _) in enumerate(PARIS_COLUMNS, 1)]),
        spectrum("lstDateIndexClass", [(0 if year == 2010 else year * 10000 + 101, n)
                                       for n, year in enumerate(INDEX_YEARS, 1)]),
        spectrum("lstPostCodeJumboClass", [(bound, n) for n, (bound, _) in enumerate(JUMBO_BANDS, 1)]),
        spectrum("lstFrenchJumboAndMiniFactorClass", [(bound, n) for n, bound in enumerate(JUMBO_VALUES, 1)]),
        spectrum("lstOLTVClass", [(0, 1), (0.6, 2), (0.7, 3), (0.8, 4), (0.9, 5), (1.0, 6)]),
        spectrum("lstDTIClass", [(0, 1), (0.25, 2), (0.33, 3), (0.4, 4)]),
        spectrum("lstCurrentArrearsClass", [(0, 1), (1, 2), (3, 3)]),
        spectrum("lstSeasoning", [(-100000, 1), (36, 2), (120, 3)]),
    ]
    run_options = config_xml.run_options(
        "".join(config_xml.scenario(c, v) for v, c in zip(SCEN, RATINGS)),
        config_xml.data_file("Pool_FrenchExample.csv", config_xml.result_files(RATINGS, "Result_FrenchExample_{}.csv")),
        [config_xml.output_field(c) for c in OUTPUT], large_files_path=".", deal_file="Result_FrenchExample_Deal.xml",
        serialize=None, use_binary=None)
    return config_xml.document("FRA", run_options, [config_xml.field(f) for f in FIELDS], lists + spectra,
                               assumptions(config_xml), reports(config_xml), name="France",
                               general=config_xml.general("50000"),
                               comment="Written by make_config.py: the French example deal.")


if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), build())
    config_xml.write_lines(os.path.join(HERE, "index_regions.csv"), index_lines(OTHER_COLUMNS))
    config_xml.write_lines(os.path.join(HERE, "index_paris.csv"), index_lines(PARIS_COLUMNS))
