#!/usr/bin/env python3
"""Writes config.xml, the bundled Italian example deal: every list, spectrum,
scalar, vector and table that the Italian model (model code 3) reads, with
plausible values for a seasoned Italian prime pool of homes and a few
commercial properties across the twenty regions. Scenario values 1 to 6 stand
for AAA, AA, A, BBB, BB and B. generate_tape.py imports FIELDS, REGIONS and
INDEX from here, so the tape, the field definitions and the house prices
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


# Only writing the configuration needs the shared writer (examples/
# config_xml.py): the tape generator imports this module for its columns from
# a copy of the example folder, where the writer is not beside it.
if __name__ == "__main__":
    shared_writers()
    import config_xml

SCENARIOS = ["AAA", "AA", "A", "BBB", "BB", "B"]
SCEN = list(range(1, 7))

# The twenty regions (the code of propRegion2 and borrRegion2) and their
# macro area, the jumbo region of aRegionsToJRegions: 1 north-west, 2
# north-east, 3 centre, 4 south and islands. Each region has one province
# in this deal, its capital's, with the region's code (propRegion1,
# borrRegion1). Code 0 stands for a loan whose tape gives no region: every
# table by region has a row 0 with national figures.
REGIONS = [
    (1, "Piemonte", 1), (2, "Valle d'Aosta", 1), (3, "Lombardia", 1), (4, "Trentino-Alto Adige", 2),
    (5, "Veneto", 2), (6, "Friuli-Venezia Giulia", 2), (7, "Liguria", 1), (8, "Emilia-Romagna", 2),
    (9, "Toscana", 3), (10, "Umbria", 3), (11, "Marche", 3), (12, "Lazio", 3), (13, "Abruzzo", 4),
    (14, "Molise", 4), (15, "Campania", 4), (16, "Puglia", 4), (17, "Basilicata", 4), (18, "Calabria", 4),
    (19, "Sicilia", 4), (20, "Sardegna", 4),
]
AREA = {code: area for code, _, area in REGIONS}
# A loan without a region is in jumbo region 4, as the model makes it.
AREA[0] = 4
# Milano (3) and Roma (12) hold more of the pool than their weight.
CONCENTRATED = (3, 12)

# House prices by year, 2005 (column 1) to 2023 (column 19): the national
# path, rising to 2008, falling to 2019 and recovering since; the north-east
# and the centre follow it, the north-west recovers faster, the south falls
# further.
FIRST_YEAR, LAST_YEAR = 2005, 2023
NATIONAL = [100.0, 105.2, 109.8, 112.6, 111.0, 110.1, 108.7, 103.9, 98.2, 94.1, 92.3, 91.0, 89.9, 89.0, 88.6,
            90.4, 92.9, 95.8, 97.9]
TILT = {1: 0.08, 2: 0.0, 3: 0.02, 4: -0.10}


def index(region, year):
    """The house price index of a region in a year of the index; row 0 is
    the national path."""
    base = NATIONAL[year - FIRST_YEAR]
    tilt = TILT[AREA[region]] if region else 0.0
    return round(100 + (base - 100) * (1 + tilt) + tilt * 10 * (year - 2014) / 9, 1)


def south(region):
    """Whether the region is in the south and islands (not row 0)."""
    return region != 0 and AREA[region] == 4


INDEX = {(r, y): index(r, y) for r in range(0, 21) for y in range(FIRST_YEAR, LAST_YEAR + 1)}

# The tape columns in file order, with the data type each is read as (a list
# column names its list after the type).
FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"),
    ("loanBalOrig", "DECIMAL"), ("loanBalCurr", "DECIMAL"), ("loanBalOrigAdj", "DECIMAL"),
    ("loanBalCurrAdj", "DECIMAL"), ("loanPriorChargeAmt", "DECIMAL"), ("loanAssoLoanBalOrig", "DECIMAL"),
    ("loanAssoLoanBalCurr", "DECIMAL"), ("loanPayFreq", "INTEGER"), ("loanPayInstallment", "DECIMAL"),
    ("loanPayMethod", "INTEGER"), ("loanMortgageType", "LIST", "lstMortgageType"), ("loanPurposeType", "INTEGER"),
    ("loanFlagFTB", "BOOLEAN"), ("loanPayHoliday", "BOOLEAN"), ("loanIRType", "INTEGER"),
    ("loanIRMargin", "DECIMAL"), ("loanIREffective", "DECIMAL"), ("loanCurrCoupon", "DECIMAL"),
    ("loanCLTV", "DECIMAL"), ("loanDenominationCurrency", "INTEGER"), ("loanOriginator", "INTEGER"),
    ("loanUWSource", "INTEGER"), ("loanArrsMonths", "DECIMAL"), ("loanWorstArrearsLast5yAmt", "DECIMAL"),
    ("loanEmployeeLoan", "BOOLEAN"), ("loanServicer", "INTEGER"), ("loanOther1", "BOOLEAN"),
    ("loanOther2", "BOOLEAN"), ("loanOther3", "BOOLEAN"), ("loanOther4", "BOOLEAN"), ("loanOther5", "BOOLEAN"),
    ("propPropertyType", "LIST", "lstPropertyType"), ("propPurposeType", "INTEGER"), ("propValueOrig", "DECIMAL"),
    ("propValueLatest", "DECIMAL"), ("propValueDateOrig", "DATE"), ("propValuationTypeOrig", "INTEGER"),
    ("propRegion1", "INTEGER"), ("propRegion2", "INTEGER"), ("borrPrimaryGrossIncome", "DECIMAL"),
    ("borrSecondaryGrossIncome", "DECIMAL"), ("guarGrossIncome", "DECIMAL"), ("borrDTI", "DECIMAL"),
    ("borrEmplType", "LIST", "lstEmplType"), ("borrCertificationType", "INTEGER"),
    ("borrNationality", "LIST", "lstNationality"), ("borrRegion1", "INTEGER"), ("borrRegion2", "INTEGER"),
    # The Italian columns.
    ("loanEconomicRank", "INTEGER"), ("loanFractionated", "BOOLEAN"), ("loanMortgageAmount", "DECIMAL"),
    ("loanFlagMultiProperty", "BOOLEAN"), ("loanProductType", "INTEGER"), ("borrFlagDefaultable", "BOOLEAN"),
    ("loanFlagPublicEntity", "BOOLEAN"), ("loanFlagOriginationPriorGroup", "BOOLEAN"),
    ("loanPreAmortizingEndDate", "DATE"), ("loanAmortisationMethod", "LIST", "lstAmortisationMethod"),
    ("propInsuranceCost", "DECIMAL"), ("loanPropertyValueAdjRRCond1", "BOOLEAN"),
    ("loanPropertyValueAdjRRCond2", "BOOLEAN"), ("loanPropertyValueAdjRRCond3", "BOOLEAN"),
    ("loanPropertyValueAdjRRCond4", "BOOLEAN"), ("propValueOrigAPV", "DECIMAL"), ("loanIRSwitchDate", "DATE"),
]

# The calculated columns of each scenario's result file, after the loan's
# row number: the frequency, decline, recovery and loss figures first, then
# every step's columns in the order the steps run.
OUTPUT = [
    "cFoFAdjperLoan", "cMVDAdj", "cLoanRRFullIncLC", "cLoanRRDPOIncLC", "cLoanLS",
    "cEURIBOR", "cEffectiveLoanIR", "cRegionMVD", "cRegionIndex", "cRegionJumbo", "cRptRegionMacroBorr",
    "cRptPropValueLatest", "cRptOptionSwitch", "cRptPropMthValuationAndOrig", "cOTM", "cMDI", "cDTIBorr",
    "cIndexOrig", "cIndexClose", "cIndexation", "cIndexationForJH", "cIndexedPropValue", "cIndexedPropValueForJH",
    "cOLTV", "cOLTVBand", "cDTIClass", "cBaseFoF", "cBaseFoFWithArrears", "cForeignBorrowerHit",
    "cFractionalLoanHit", "cPaymethodHit", "cAggressiveLendingHit", "cGoodPerformanceAdj",
    "cAmortisationMethodHit", "cProductTypeHit", "cRegionConcentrationPDHit", "cProvinceConcentrationPDHit",
    "cOTMHit", "cFoFHitTotal", "cServicerCredit", "cServicerCreditLS", "cFoFAdjperLoanWithServCredit",
    "cBaseMVD", "cMVDRegionHit", "cMVDProvinceHit", "cMVDPropValuerHit", "cJumboAdjClass", "cJumboAdj",
    "cSmallPropertyMVDHit", "cMVDHitTotal", "cPropertyValueAdjTotal", "cIndexedPropValuePostMVDAdj", "cCLTV",
    "cCLTVIndexed", "cTribunalTiming", "cForeclosureCostVariable", "cCarryCostRateStandard",
    "cLoanCarryCostLegal", "cLoanCarryCostDPO", "cStandardCarryCostLegal", "cStandardCarryCostDPO",
    "cLoanForeclosureCostLegal", "cLoanForeclosureCostDPO", "cLoanRRFullExcLC", "cLoanRRDPOExcLC",
    "cLoanLSWithServCredit",
]


def stressed(aaa, b):
    """Six values from AAA down to B, evenly spaced."""
    return [round(aaa + (b - aaa) * i / 5, 4) for i in range(6)]


def build():
    from config_xml import lst, op, ratio_of_sums, var

    assumptions = config_xml.Assumptions(SCEN)
    out = assumptions.out
    scalar, vector, by_scenario = assumptions.scalar, assumptions.vector, assumptions.by_scenario
    table, scen_table, spectrum_table = assumptions.table, assumptions.scen_table, assumptions.spectrum_table
    regions = range(0, 21)

    def flat(code, rows, value=1.0):
        scen_table(code, [(r, [value] * 6) for r in rows])

    # Dates and rates: the run at mid-2024, the yearly index from 2005 to
    # 2023; a 3-month reference rate of 3.7 %, floored at 0.
    scalar("aDateRun", "DATE", "2024-06-30")
    scalar("aIndexStartDate", "DATE", f"{FIRST_YEAR}-01-01")
    scalar("aIndexEndDate", "DATE", f"{LAST_YEAR}-12-31")
    for code, value in [("aEURIBOR", 0.037), ("aEURIBORFLOOR", 0.0), ("aIndexCreditAppreciation", 0.5),
                        ("aIndexCreditDepreciation", 1.0), ("aIndexCreditAppreciationJHTest", 1.0),
                        ("aServicerCreditRatioFoF", 0.5), ("aServicerCreditRatioLS", 0.5),
                        ("aOTMHitMinPeriod", 25), ("aSmallPropertyMVDThreshold", 60000),
                        ("aSmallPropertyMVDHit", 1.1), ("aMaxMVDAdjRatio", 1.5), ("aDPOtiming", 1.5),
                        ("aLegalRate", 0.05), ("aPenaltyRate", 0.02)]:
        scalar(code, "DECIMAL", value)
    scalar("aSeasoningTotalYears", "INTEGER", 8)
    for code, value in [("aGoodPerformanceAdjUse", "TRUE"), ("aUseMaxMVDforMultiProp", "TRUE"),
                        ("aUseCMBSRVDTableForMVDNew", "FALSE")]:
        scalar(code, "BOOLEAN", value)
    scalar("aServicerRatingIfMissing", "LIST", "Weak", "lstServicerRatingsList")

    # Regions: the jumbo region of each, house prices by year, the DTI class
    # of the borrower's region (north 1, centre 2, south and islands 3).
    vector("aRegionsToJRegions", [(r, AREA[r]) for r in regions])
    table("aIndexTable", [(r, [(y - FIRST_YEAR + 1, INDEX[(r, y)]) for y in range(FIRST_YEAR, LAST_YEAR + 1)])
                          for r in regions])
    vector("aRegCodeDTIClITA", [(r, {1: 1, 2: 1, 3: 2, 4: 3}[AREA[r]] if r else 2) for r in regions])

    # Base frequency by OLTV band (1 to 7) and DTI class (1 to 3), stress by
    # scenario; loans in arrears by arrears band (1 to 4).
    table("aDefaultTable", [(o, [(d, round(0.006 * o * (1 + 0.25 * (d - 1)), 5)) for d in (1, 2, 3)])
                            for o in range(1, 8)])
    by_scenario("aDefaultScen", stressed(4.5, 1.5))
    scen_table("aDefaultTableArrears", [(1, stressed(0.25, 0.1)), (2, stressed(0.5, 0.3)), (3, stressed(0.8, 0.6)),
                                        (4, [1.0] * 6)])

    # The hits of the shared steps, by code and scenario: originator 1 to 3,
    # employment EMPLOYED, SELFEMPLOYED, RETIRED, UNEMPLOYED (1 to 4) by
    # certification (1 verified, 2 declared), currency 1 EUR and 2 CHF,
    # purpose 1 purchase, 2 remortgage, 3 equity release, mortgage type by
    # its list, payment frequency in months (1, 3, 6), arrears band, rate type
    # 1 fixed, 2 floating, 3 mixed, property purpose 1 owner-occupied, 2
    # second home, 3 let.
    scen_table("aUnderwriterHit", [(1, [1.0] * 6), (2, [1.05] * 6), (3, [1.15] * 6)])
    scen_table("aEmploymentTypeHit", [(1, [1.0] * 6), (2, [1.2] * 6), (3, [1.1] * 6), (4, [1.0] * 6)])
    assumptions.matrix3d("aCertificationTypeHit", [(c, e, s, 1.0 if c == 1 else 1.15) for c in (1, 2)
                                                   for e in (1, 2, 3, 4) for s in SCEN])
    scen_table("aFXHit", [(1, [1.0] * 6), (2, [1.3] * 6)])
    scen_table("aLoanPurposeHit", [(1, [1.0] * 6), (2, [1.05] * 6), (3, [1.2] * 6)])
    scen_table("aMortgageRepaymentType", [(1, [1.0] * 6), (2, [1.0] * 6), (3, [1.3] * 6)])
    scen_table("aPayFreqHit", [(1, [1.0] * 6), (2, [1.0] * 6), (3, [1.05] * 6), (4, [1.05] * 6), (5, [1.05] * 6),
                               (6, [1.1] * 6)])
    flat("aArrearHit", (1, 2, 3, 4))
    scen_table("aIRHit", [(1, [1.0] * 6), (2, [1.1] * 6), (3, [1.05] * 6)])
    scen_table("aPropertyPurposeHit", [(1, [1.0] * 6), (2, [1.15] * 6), (3, [1.25] * 6)])
    by_scenario("aFTBHit", [1.1] * 6)
    by_scenario("aPayHolidayHit", [1.2] * 6)
    by_scenario("aFractionalLoanHit", [1.15] * 6)
    # By payment method (1 direct debit, 2 bank transfer, 3 other) and
    # underwriting source (1 branch, 2 broker, 3 online), in every scenario.
    vector("aPaymethodHit", [(1, 1.0), (2, 1.05), (3, 1.15)])
    vector("aAggressiveLendingHit", [(1, 1.0), (2, 1.1), (3, 1.05)])
    by_scenario("aForeignBorrowerHit", [1.2] * 6)
    # Good performance by the years of it (row 8 - years) and DTI class.
    table("aSeasoningHit", [(r, [(d, round(1.0 - 0.03 * (8 - r) + 0.01 * (d - 1) * (8 - r) / 7, 4))
                                 for d in (1, 2, 3)]) for r in range(1, 9)])

    # The Italian hits: amortisation method 1 French, 2 Italian, 3 balloon;
    # product 1 standard, 2 flexible, 3 subsidised; the concentration of
    # Milano and Roma; the flagged loans; terms over 25 years.
    scen_table("aAmortisationMethodHit", [(1, [1.0] * 6), (2, [0.95] * 6), (3, [1.3] * 6)])
    scen_table("aProductTypeHit", [(1, [1.0] * 6), (2, [1.1] * 6), (3, [0.95] * 6)])
    scen_table("aRegionConcentrationPDHit", [(r, [1.05 if r in CONCENTRATED else 1.0] * 6) for r in regions])
    scen_table("aProvinceConcentrationPDHit", [(r, [1.03 if r in CONCENTRATED else 1.0] * 6) for r in regions])
    for code, value in [("aEmployeeLoanHit", 0.9), ("aDefaultableBorrowerHit", 1.5), ("aPublicEntityHit", 0.8),
                        ("aOriginationPriorGroupHit", 1.1), ("aPreAmortisationHit", 1.1), ("aOther1Hit", 1.1),
                        ("aOther2Hit", 1.2), ("aOther3Hit", 1.0), ("aOther4Hit", 1.0), ("aOther5Hit", 1.0),
                        ("aOTMHit", 1.1)]:
        by_scenario(code, [value] * 6)

    # Servicers 1 to 3 and their credit by rating.
    vector("aServicerRating", [(1, "Strong"), (2, "Average"), (3, "Weak")])
    scen_table("aPrimaryServicerCredit", [(1, [0.95] * 6), (2, [1.0] * 6), (3, [1.05] * 6)])

    # Market value decline of homes by region (the south a little deeper),
    # of commercial property by type (1 residential, 2 office, 3 retail, 4
    # industrial) and jumbo region; the new table by region and type group.
    scen_table("aMVDTable", [(r, stressed(0.44, 0.24) if south(r) else stressed(0.42, 0.22)) for r in regions])
    assumptions.matrix3d("aCMBSRVDTableOld", [(t, j, s, v) for t, (aaa, b) in
                                              {1: (0.45, 0.25), 2: (0.6, 0.4), 3: (0.65, 0.45), 4: (0.7, 0.5)}.items()
                                              for j in (1, 2, 3, 4) for s, v in zip(SCEN, stressed(aaa, b))])
    assumptions.matrix3d("aCMBSRVDTableNew", [(r, g, s, v) for r in regions for g, (aaa, b) in
                                              {1: (0.6, 0.4), 2: (0.7, 0.5)}.items()
                                              for s, v in zip(SCEN, stressed(aaa, b))])
    vector("aPropertyTypeGroups", [(1, 1), (2, 1), (3, 2), (4, 2)])
    scen_table("aRegionConcentrationMVDHit", [(r, [1.05 if r in CONCENTRATED else 1.0] * 6) for r in regions])
    scen_table("aProvinceConcentrationMVDHit", [(r, [1.05 if r in CONCENTRATED else 1.0] * 6) for r in regions])
    # By valuation type: 1 full, 2 drive-by, 3 desktop.
    vector("aPropValuerMVDHitITA", [(1, 1.0), (2, 0.95), (3, 0.9)])
    # Jumbo classes by indexed value: from 750000 and 1500000 in the north and
    # the centre, from 500000 and 1000000 in the south.
    spectrum_table("aJRegions", [(j, [(0, 1), (750000, 2), (1500000, 3)] if j < 4 else
                                  [(0, 1), (500000, 2), (1000000, 3)]) for j in (1, 2, 3, 4)])
    scen_table("aJumboAdj", [(1, [1.0] * 6), (2, stressed(0.9, 0.95)), (3, stressed(0.8, 0.9))])
    # Property value conditions: 1 building irregularities, 2 occupied by the
    # borrower's tenants, 3 a usufruct, 4 a shared ownership.
    for k, value in ((1, 0.9), (2, 0.85), (3, 0.95), (4, 0.8)):
        by_scenario(f"aPropertyValueAdjRRCond{k}", [value] * 6)

    # Recovery: years in court by region (longer in the south), costs, the
    # out-of-court route and the cap of every recovery rate.
    vector("aTribunalTimingTable", [(r, {1: 3.5, 2: 4.0, 3: 5.0, 4: 6.5}[AREA[r]] if r else 5.0) for r in regions])
    by_scenario("aForeclosureCostVariableTable", stressed(0.06, 0.04))
    by_scenario("aCapRR", stressed(0.85, 0.975))

    lists = [
        lst("lstStressScenarios", list(zip(SCEN, SCENARIOS))),
        # The steps compare the names of these items, and look the items' IDs
        # up in the tables: keep the names as they are spelt here.
        lst("lstMortgageType", [(1, "French Amortisation"), (2, "Italian Amortisation"), (3, "IO")]),
        lst("lstAmortisationMethod", [(1, "French Amortisation"), (2, "Italian Amortisation"), (3, "Balloon")]),
        lst("lstPropertyType", [(1, "Residential"), (2, "Office"), (3, "Retail"), (4, "Industrial")]),
        lst("lstEmplType", [(1, "EMPLOYED"), (2, "SELFEMPLOYED"), (3, "RETIRED"), (4, "UNEMPLOYED")]),
        lst("lstNationality", [(1, "ITA"), (2, "DEU"), (3, "ROU"), (4, "ALB")]),
        lst("lstServicerRatingsList", [(1, "Strong"), (2, "Average"), (3, "Weak")]),
    ]
    spectra = [
        config_xml.numbered_spectrum("lstOLTVClass", [0, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0]),
        config_xml.numbered_spectrum("lstCurrentArrearsClass", [0, 1, 3, 6]),
    ]

    # The pool figures every bundled example reports, under the same names and
    # units: the Italian model carries each loan's loss as a loss severity of
    # the current balance (cLoanLS), so a loan's expected loss is its
    # frequency times its loss severity times its balance, and the recovery
    # rate is the court's with costs (cLoanRRFullIncLC). Then the Italian
    # ones: the out-of-court recovery rate weighted the same way, and the
    # loss severity with the servicer credit.
    balance = var("loanBalCurr")
    defaulting = op("*", var("cFoFAdjperLoan"), balance)
    reports = config_xml.pool_reports(SCEN, rr="cLoanRRFullIncLC", loss=op("*", var("cLoanLS"), defaulting))
    reports += [
        ratio_of_sums("rWARRDPO", op("*", var("cLoanRRDPOIncLC"), defaulting), defaulting, SCEN),
        ratio_of_sums("rWALSWithServCredit", op("*", var("cLoanLSWithServCredit"), defaulting), defaulting, SCEN),
    ]

    run_options = config_xml.run_options(
        "".join(config_xml.scenario(c, v) for c, v in zip(SCENARIOS, SCEN)),
        config_xml.data_file("Pool_ItalianExample.csv",
                             config_xml.result_files(SCENARIOS, "Result_ItalianExample_{}.csv")),
        [config_xml.output_field(c) for c in OUTPUT], deal_file="Result_ItalianExample_Deal.xml", serialize=None,
        use_binary=None, shared_lines=config_xml.ONE_A_LINE)
    return config_xml.document("ITA", run_options, [config_xml.field(f) for f in FIELDS], lists + spectra, out,
                               reports, name="Italy", general=config_xml.general("20000"))


if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), build())
