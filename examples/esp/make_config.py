#!/usr/bin/env python3
"""Writes config.xml, the bundled Spanish example deal: every list, spectrum,
scalar, vector and table that the Spanish model (model code 2) reads, with
plausible values for a seasoned Spanish pool of homes, among them credit
lines, protected housing (VPO) and restructured loans, in twelve provinces.
Scenario values 1 to 6 stand for AAA, AA, A, BBB, BB and B. generate_tape.py
imports FIELDS, PROVINCES, POSTCODES and INDEX from here, so the tape, the
field definitions and the house prices always agree."""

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

SCENARIOS = ["AAA", "AA", "A", "BBB", "BB", "B"]
SCEN = list(range(1, 7))

# The provinces of the deal (the ID of lstProvince, the tape's propRegion1):
# their index region (aProvinceToJRegions, the autonomous community, 1 to 10)
# and jumbo region (aRegionsToJRegions: 1 Madrid and Barcelona, 2 the coast
# and the islands, 3 the rest).
PROVINCES = [
    (1, "Madrid", 1, 1), (2, "Barcelona", 2, 1), (3, "Valencia", 3, 2), (4, "Alicante", 3, 2),
    (5, "Sevilla", 4, 3), (6, "Malaga", 4, 2), (7, "Vizcaya", 5, 3), (8, "Zaragoza", 6, 3),
    (9, "Baleares", 7, 2), (10, "Las Palmas", 8, 2), (11, "Murcia", 9, 3), (12, "Asturias", 10, 3),
]
INDEX_REGIONS = range(1, 11)
# Two postcodes of each province, for the loans whose tape gives a postcode
# and no province.
POSTCODES = {1: ["28001", "28045"], 2: ["08001", "08029"], 3: ["46001", "46020"], 4: ["03001", "03540"],
             5: ["41001", "41013"], 6: ["29001", "29602"], 7: ["48001", "48992"], 8: ["50001", "50018"],
             9: ["07001", "07800"], 10: ["35001", "35100"], 11: ["30001", "30203"], 12: ["33001", "33201"]}

# House prices by quarter, from the first quarter of 2005 (row 1) to the
# first of 2024 (row 77): a rise to the end of 2007, a fall of a third to
# 2014 and a recovery since; Madrid, Barcelona and the islands recover
# faster. Protected housing (VPO) has regulated prices: a slow rise.
FIRST_YEAR = 2005
QUARTERS = 77
TILT = {1: 0.25, 2: 0.2, 3: 0.0, 4: -0.05, 5: 0.05, 6: -0.1, 7: 0.3, 8: 0.1, 9: -0.1, 10: -0.15}


def national(q):
    """The national index in quarter position q (1 = 2005 Q1)."""
    if q <= 12:
        return 100 + 25 * (q - 1) / 11
    if q <= 37:
        return 125 - 45 * (q - 12) / 25
    return 80 + 28 * (q - 37) / 40


def index(region, q):
    recovery = max(q - 37, 0) / 40
    return round(national(q) * (1 + TILT[region] * recovery * 0.5), 1)


INDEX = {(r, q): index(r, q) for r in INDEX_REGIONS for q in range(1, QUARTERS + 1)}
INDEX_VPO = {(r, q): round(100 + 0.2 * (q - 1), 1) for r in INDEX_REGIONS for q in range(1, QUARTERS + 1)}

# The tape columns in file order, with the data type each is read as (a list
# column names its list after the type).
FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"),
    ("loanTermMaturity", "INTEGER"), ("loanBalOrig", "DECIMAL"), ("loanBalCurr", "DECIMAL"),
    ("loanBalOrigAdj", "DECIMAL"), ("loanBalCurrAdj", "DECIMAL"), ("loanPriorChargeAmt", "DECIMAL"),
    ("loanAssoLoanBalOrig", "DECIMAL"), ("loanAssoLoanBalCurr", "DECIMAL"), ("loanIsFlexible", "BOOLEAN"),
    ("loanMaxDrawableAmt", "DECIMAL"), ("loanPayFreq", "INTEGER"), ("loanPayInstallment", "DECIMAL"),
    ("loanMortgageType", "LIST", "lstMortgageType"), ("loanPurposeType", "INTEGER"), ("loanFlagFTB", "BOOLEAN"),
    ("loanPayHoliday", "BOOLEAN"), ("loanIRType", "INTEGER"), ("loanIRMargin", "DECIMAL"),
    ("loanIREffective", "DECIMAL"), ("loanDenominationCurrency", "INTEGER"), ("loanOriginator", "INTEGER"),
    ("loanUWSource", "INTEGER"), ("loanArrsMonths", "DECIMAL"), ("loanSecurityType", "INTEGER"),
    ("loanMILoanMaxCoverAmt", "DECIMAL"), ("loanWorstArrearsLast5yAmt", "DECIMAL"), ("loanOther1", "BOOLEAN"),
    ("loanOther2", "BOOLEAN"), ("loanOther3", "BOOLEAN"), ("loanOther4", "BOOLEAN"), ("loanOther5", "BOOLEAN"),
    ("propPropertyType", "LIST", "lstPropType"), ("propPurposeType", "LIST", "lstPropPurpose"),
    ("propValueOrig", "DECIMAL"), ("propValueDateOrig", "DATE"), ("propValueLatest", "DECIMAL"),
    ("propValueDateLatest", "DATE"), ("propRegion1", "INTEGER"), ("propRegion2", "INTEGER"),
    ("propPostCode", "TEXT"), ("borrPrimaryGrossIncome", "DECIMAL"), ("borrSecondaryGrossIncome", "DECIMAL"),
    ("guarGrossIncome", "DECIMAL"), ("borrEmplType", "INTEGER"), ("borrCertificationType", "INTEGER"),
    ("borrDTI", "DECIMAL"), ("borrNationality", "TEXT"),
    # The Spanish columns.
    ("propNumberAsSecurity", "INTEGER"), ("loanPriorChargeAmtOrig", "DECIMAL"),
    ("loanPriorChargeAmtCurr", "DECIMAL"), ("loanTeaserRateEffective", "DATE"), ("loanFlagTeaserRate", "BOOLEAN"),
    ("loanFlagPrincGracePeriod", "BOOLEAN"), ("propFlagVPO", "BOOLEAN"), ("updatedValuationDateRestruct", "DATE"),
    ("restructDate", "DATE"), ("loanNegotiableMaturity", "BOOLEAN"), ("borrNumberOfFamilyUnit", "INTEGER"),
    ("loan2ndDrawBalOrig", "DECIMAL"), ("loan2ndDrawBalCurr", "DECIMAL"), ("propUpFrontSubsidy", "DECIMAL"),
    ("borrFlagResident", "BOOLEAN"), ("loanPayHolidayMths", "INTEGER"), ("loanFlagRestructured", "BOOLEAN"),
    ("lastDateArrearsAfterRestructuring", "DATE"), ("updatedPropValRestruct", "DECIMAL"),
    ("annualIncomeRestruct", "DECIMAL"), ("loanBalRestruct", "DECIMAL"),
]

# The calculated columns of each scenario's result file, after the loan's
# row number: the frequency, decline, recovery and loss first, then every
# step's columns in the order the steps run.
OUTPUT = [
    "cFoFAdjperLoan", "cMVDAdj", "cLoanRR", "cLoanLoss",
    "cEURIBOR", "cEffectiveLoanIR", "cPropValueOrig", "cRegionIndex", "cRegionMVD", "cRegionJumbo",
    "cTotalBalOrigLoan", "cTotalBalCurrLoan", "cRptSeasoning", "cOTM", "cRTM", "cMDI", "cDTIBorr", "cDTIClass",
    "cIndexOrig", "cIndexClose", "cIndexation", "cIndexedPropValue", "cOLTV", "cOLTVBand", "cCLTV",
    "cCLTVIndexed", "cBaseFoF", "cGracePeriodLoanHit", "cJokerPayOptionHit", "cAggressiveLendingHit",
    "cBorrowerFromMultiFamilyHit", "cForeignBorrowerHit", "cNonResidentHit", "cGoodPerformanceAdj",
    "cGeoConcentrationHit", "cSustitutionHit", "cVPONonInfoSubsidy", "cNegotiableMaturityHit",
    "cMortgageTenorHit", "cRestructuredLoanClass", "cRestructuredLoanHit", "cFoFHitTotal",
    "cBaseMVD", "cJumboAdjClass", "cJumboAdj", "cMVDSecondHomeHit", "cMVDProvinceHit", "cMVDMultiAssetHit",
    "cCommercialMVDAdjustment", "cMVDHitTotal", "cIndexedPropValuePostMVDAdj", "cLoanMILoanMaxCoverAmtAdj",
    "cCarryTimeHorizon", "cCarryCostRate", "cLoanBalCurrForEAD", "cLoanCarryCost", "cLoanForeclosureCost",
    "cAdjPropValueforRR", "cLoanLossWithServCredit",
]


def stressed(aaa, b):
    """Six values from AAA down to B, evenly spaced."""
    return [round(aaa + (b - aaa) * i / 5, 4) for i in range(6)]


def build():
    from config_xml import lst, numbered_spectrum, op, ratio_of_sums, var

    assumptions = config_xml.Assumptions(SCEN)
    out = assumptions.out
    scalar, vector, by_scenario = assumptions.scalar, assumptions.vector, assumptions.by_scenario
    table, scen_table, spectrum_table = assumptions.table, assumptions.scen_table, assumptions.spectrum_table

    def flat(code, rows, value=1.0):
        scen_table(code, [(r, [value] * 6) for r in rows])

    # Dates and rates: the run at mid-2024; the quarterly index from the
    # first quarter of 2005 to the first of 2024; a 12-month reference rate of
    # 3.6 %, floored at 0.
    scalar("aDateRun", "DATE", "2024-06-30")
    scalar("aIndexStartDate", "DATE", f"{FIRST_YEAR}-01-01")
    scalar("aIndexEndDate", "DATE", "2024-03-31")
    for code, value in [("aEURIBOR", 0.036), ("aEURIBORFLOOR", 0.0), ("aIndexCreditAppreciation", 0.5),
                        ("aIndexCreditDepreciation", 1.0), ("aIndexCreditAppreciationJHTest", 1.0),
                        ("aBorrTotalNetIncomeMinLimit", 6000), ("aDefaultDTI", 0.45),
                        # No servicer credit: the model's is 0, and 0 to the
                        # power 1 - 1 is 1, so the figures "with servicer
                        # credit" are the figures without it.
                        ("aServicerCreditRatioFoF", 1.0), ("aServicerCreditRatioLS", 1.0),
                        ("aGeoConcHitThreshold", 0.25), ("aGeoConcHit", 1.1), ("aMortgageTenorHit", 1.15),
                        ("aGracePeriodLoanHit", 1.3), ("aJokerPayOptionHit", 1.2), ("aVPONonInfoSubsidy", 1.1),
                        ("aAssumedRestructuringMonthArrear", 4), ("aMVDSecondHomeHit", 1.15),
                        ("aMVDMultiAssetHit", 1.1), ("aCommercialMVDAdjustment", 1.3), ("aCarryCostRate", 0.04)]:
        scalar(code, "DECIMAL", value)
    scalar("aGoodPerformanceAdjUse", "BOOLEAN", "TRUE")
    scalar("aPropRegionDef", "LIST", "Madrid", "lstProvince")
    # The mortgage insurer is rated AA for its claims payment (ORQ) and A for
    # its financial strength (IFSR).
    scalar("aMIORQ", "LIST", "AA", "lstMIRating")
    scalar("aMIIFSR", "LIST", "A", "lstMIRating")

    # Provinces: index and jumbo regions, the decline hit of the province.
    vector("aProvinceToJRegions", [(p, region) for p, _, region, _ in PROVINCES])
    vector("aRegionsToJRegions", [(p, jumbo) for p, _, _, jumbo in PROVINCES])
    vector("aProvinceMVDHitESP", [(p, 1.05 if jumbo == 2 else 1.0) for p, _, _, jumbo in PROVINCES])
    # Concentration: every region starts at 1; a region with more than a
    # quarter of a chunk's balance takes aGeoConcHit.
    vector("aGeoConcentrationHit", [(r, 1.0) for r in INDEX_REGIONS])
    table("aIndexTable", [(q, [(r, INDEX[(r, q)]) for r in INDEX_REGIONS]) for q in range(1, QUARTERS + 1)])
    table("aIndexTableVPO", [(q, [(r, INDEX_VPO[(r, q)]) for r in INDEX_REGIONS]) for q in range(1, QUARTERS + 1)])

    # Base frequency by OLTV band (1 to 7) and DTI class (1 to 4), stress by
    # scenario; arrears by band (1 to 4).
    table("aDefaultTable", [(o, [(d, round(0.005 * o * (1 + 0.3 * (d - 1)), 5)) for d in (1, 2, 3, 4)])
                            for o in range(1, 8)])
    by_scenario("aDefaultScen", stressed(5.0, 1.5))
    scen_table("aDefaultTableArrears", [(1, stressed(0.25, 0.1)), (2, stressed(0.5, 0.3)), (3, stressed(0.8, 0.6)),
                                        (4, [1.0] * 6)])

    # The hits of the shared steps, by code and scenario: originator 1 to 3,
    # employment 1 employed, 2 self-employed, 3 civil servant by certification
    # (1 verified, 2 declared), currency 1 EUR, purpose 1 purchase, 2
    # remortgage, 3 equity release, mortgage type by its list, payment
    # frequency 1 monthly, rate type 1 fixed, 2 floating, 3 mixed, property
    # purpose by its list, arrears and seasoning bands.
    scen_table("aUnderwriterHit", [(1, [1.0] * 6), (2, [1.05] * 6), (3, [1.15] * 6)])
    scen_table("aEmploymentTypeHit", [(1, [1.0] * 6), (2, [1.2] * 6), (3, [0.9] * 6)])
    assumptions.matrix3d("aCertificationTypeHit", [(c, e, s, 1.0 if c == 1 else 1.2) for c in (1, 2)
                                                   for e in (1, 2, 3) for s in SCEN])
    flat("aFXHit", (1,))
    scen_table("aLoanPurposeHit", [(1, [1.0] * 6), (2, [1.05] * 6), (3, [1.2] * 6)])
    scen_table("aMortgageRepaymentType", [(1, [1.0] * 6), (2, [1.3] * 6)])
    flat("aPayFreqHit", (1,))
    flat("aArrearHit", (1, 2, 3, 4))
    scen_table("aIRHit", [(1, [1.0] * 6), (2, [1.1] * 6), (3, [1.05] * 6)])
    scen_table("aPropertyPurposeHit", [(1, [1.0] * 6), (2, [1.2] * 6)])
    flat("aSeasoningHit", (1, 2, 3, 4))
    by_scenario("aFTBHit", [1.1] * 6)
    by_scenario("aPayHolidayHit", [1.1] * 6)
    by_scenario("aPaymethodHit", [1.0] * 6)
    by_scenario("aPropValuerHit", [1.0] * 6)
    # By underwriting source: 1 branch, 2 broker, 3 online.
    vector("aAggressiveLendingHit", [(1, 1.0), (2, 1.1), (3, 1.05)])
    by_scenario("aBorrowerFromMultiFamilyHit", [1.1] * 6)
    by_scenario("aForeignBorrowerHit", [1.25] * 6)
    by_scenario("aNonResidentHit", [1.3] * 6)
    # Good performance by seasoning band (1 to 3).
    vector("aGoodPerformanceAdj", [(1, 1.0), (2, 0.95), (3, 0.9)])

    # The Spanish hits: substitution, a maturity the borrower may negotiate,
    # restructured classes 1 to 3 (class 1, restructured less than a year
    # ago, is floored by the arrears table instead), the "other" flags.
    by_scenario("aSustitutionHit", [1.05] * 6)
    by_scenario("aNegotiableMaturityHit", [1.05] * 6)
    vector("aRestructuringLoanHit", [(1, 1.0), (2, 1.5), (3, 1.2)])
    for k, value in ((1, 1.1), (2, 1.2), (3, 1.0), (4, 1.0), (5, 1.0)):
        by_scenario(f"aOther{k}Hit", [value] * 6)

    # Market value decline by index region; jumbo classes by indexed value.
    scen_table("aMVDTable", [(r, stressed(0.45 + 0.05 * (TILT[r] < 0), 0.25 + 0.05 * (TILT[r] < 0)))
                             for r in INDEX_REGIONS])
    spectrum_table("aJRegions", [(1, [(0, 1), (800000, 2), (1600000, 3)]), (2, [(0, 1), (600000, 2), (1200000, 3)]),
                                 (3, [(0, 1), (400000, 2), (800000, 3)])])
    scen_table("aJumboAdj", [(1, [1.0] * 6), (2, stressed(0.9, 0.95)), (3, stressed(0.8, 0.9))])

    # Mortgage insurance: the share of the cover paid, by the insurer's two
    # ratings (rows AAA 1, AA 2, A 3, BBB 4) and scenario.
    scen_table("aMIORQPercent", [(1, [1.0] * 6), (2, stressed(0.8, 1.0)), (3, stressed(0.6, 0.95)),
                                 (4, stressed(0.4, 0.9))])
    scen_table("aMIIFSRPercent", [(1, [1.0] * 6), (2, stressed(0.85, 1.0)), (3, stressed(0.7, 0.95)),
                                  (4, stressed(0.5, 0.9))])

    # Recovery: the years of carry, the foreclosure costs.
    by_scenario("aCarryTimeHorizon", stressed(3.0, 2.0))
    by_scenario("aForeclosureCostVariable", stressed(0.06, 0.04))
    by_scenario("aForeclosureCostFixed", stressed(3000, 2000))

    lists = [
        lst("lstStressScenarios", list(zip(SCEN, SCENARIOS))),
        lst("lstProvince", [(p, name) for p, name, _, _ in PROVINCES]),
        lst("lstPostcode", [(p, code) for p in POSTCODES for code in POSTCODES[p]]),
        lst("lstMIRating", [(1, "AAA"), (2, "AA"), (3, "A"), (4, "BBB")]),
        # The steps compare the names "IO", "SECOND_HOME" and "Housing": keep
        # them spelt so.
        lst("lstMortgageType", [(1, "REPAYMENT"), (2, "IO")]),
        lst("lstPropPurpose", [(1, "OWNER_OCCUPIED"), (2, "SECOND_HOME")]),
        lst("lstPropType", [(1, "Housing"), (2, "Commercial")]),
    ]
    spectra = [
        numbered_spectrum("lstOLTVClass", [0, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0]),
        numbered_spectrum("lstDTIClass", [0, 0.2, 0.3, 0.4]),
        numbered_spectrum("lstCurrentArrearsClass", [0, 1, 3, 6]),
        numbered_spectrum("lstSeasoning", [0, 12, 36, 60]),
        numbered_spectrum("lstSeasoningGoodPerf", [0, 36, 60]),
        numbered_spectrum("lstRestructuredLoanThresholds", [0, 12, 36]),
    ]

    # The pool figures every bundled example reports, under the same names and
    # units (the Spanish model carries each loan's expected loss in
    # cLoanLoss); then the losses with the servicer credit.
    reports = config_xml.pool_reports(SCEN)
    reports += [
        ratio_of_sums("rWALSWithServCredit", var("cLoanLossWithServCredit"),
                      op("*", var("cFoFAdjperLoan"), var("loanBalCurr")), SCEN),
    ]

    run_options = config_xml.run_options(
        "".join(config_xml.scenario(c, v) for c, v in zip(SCENARIOS, SCEN)),
        config_xml.data_file("Pool_SpanishExample.csv",
                             config_xml.result_files(SCENARIOS, "Result_SpanishExample_{}.csv")),
        [config_xml.output_field(c) for c in OUTPUT], deal_file="Result_SpanishExample_Deal.xml", serialize=None,
        use_binary=None, shared_lines=config_xml.ONE_A_LINE)
    return config_xml.document("ESP", run_options, [config_xml.field(f) for f in FIELDS], lists + spectra, out,
                               reports, name="Spain", general=config_xml.general("20000"))


if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), build())
