#!/usr/bin/env python3
"""Writes config.xml, the bundled example deal of the UKP template family: a
UK pool on the UK loan-level template (model code "UKP"; "UKB" and "UKN" run
the same steps) with every list, spectrum, scalar, vector and table that the
UKP steps read, and plausible values for a seasoned UK prime pool of
owner-occupied and some buy-to-let homes. Scenario values 1 to 7 stand for
AAA, AA, A, BBB, BB, B and EXP, the family's rating scale. generate_tape.py
imports FIELDS and the house-price path from here, so the tape and the field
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


SCENARIOS = ["AAA", "AA", "A", "BBB", "BB", "B", "EXP"]
SCEN = list(range(1, 8))

# The twelve UK regions, each an area of the concentration test, with its
# population share; region 13 ("Other") leaves the area to the postcode.
REGIONS = [("North East", 0.040), ("North West", 0.110), ("Yorkshire", 0.082), ("East Midlands", 0.073),
           ("West Midlands", 0.089), ("East of England", 0.095), ("London", 0.134), ("South East", 0.139),
           ("South West", 0.086), ("Wales", 0.047), ("Scotland", 0.081), ("Northern Ireland", 0.029)]
AREAS = list(range(1, len(REGIONS) + 1))
OTHER_REGION = len(REGIONS) + 1
# Outward postcodes with their areas; the position of each in "lstPostcode"
# (from 1) is its entry of aPostcodeToGeoRegion. "Other" comes last.
POSTCODES = [("NE1", 1), ("M1", 2), ("LS1", 3), ("NG1", 4), ("B1", 5), ("CB1", 6), ("E1", 7), ("SW1", 7),
             ("RG1", 8), ("BS1", 9), ("CF10", 10), ("EH1", 11), ("G1", 11), ("BT1", 12)]
OTHER_POSTCODE_AREA = 8

# The house-price index by quarter from 2000 Q1 (row 1) to 2024 Q1 (row 97):
# a rise to 2007 Q4, a fall of 18 % to 2009 Q2, flat to 2013 Q1, then growth;
# London and the South East rise faster.
QUARTERS = 97
GROWTH = [2.6, 2.9, 2.9, 3.2, 3.0, 3.4, 3.6, 3.3, 3.2, 3.3, 3.0, 2.8]


def index(q, area):
    """The index of an area at quarter q (1 = 2000 Q1), 100 at 2000 Q1."""
    growth = GROWTH[area - 1]
    peak = growth ** 0.62
    points = [(1, 1.0), (32, peak), (38, peak * 0.82), (53, peak * 0.84), (QUARTERS, growth)]
    for (q0, v0), (q1, v1) in zip(points, points[1:]):
        if q0 <= q <= q1:
            return round(100 * v0 * (v1 / v0) ** ((q - q0) / (q1 - q0)), 2)
    return round(100 * growth, 2)


# The tape's columns in file order, with the data type each is read as
# ("LIST:<list>" for a list column); "borrowerID" keeps a borrower's lines in
# one chunk.
FIELDS = [("rowNumber", "INTEGER"), ("borrowerID", "TEXT"), ("iLoan_id", "TEXT"), ("iBorr_id", "TEXT"),
          ("iProperty_id", "TEXT")]
FIELDS += [(n, "DECIMAL") for n in (
    "iOrig_bal", "iCurr_bal", "iMax_Bal", "iCurr_val_Amt", "iOrig_val_amt", "iArrearsBalance", "iPmt_due",
    "iPrimary_inc", "iSecondary_inc", "iCurr_int_rate", "iFinal_margin", "iPrior_balances", "iSubordinated_claims",
    "iGross_rental_income", "iDefault_or_foreclosure", "iCCJ_value_satisfied_primary",
    "iCCJ_value_unsatisfied_primary", "iCCJ_value_satisfied_secondary", "iCCJ_value_unsatisfied_secondary",
    "iSale_price")]
FIELDS += [(n, "INTEGER") for n in (
    "iOrigination_Channel", "iCurr_int_rate_index", "iRevised_int_rate_index", "iPurpose", "iOrig_val_type",
    "iCurr_val_type", "iGeo_region", "iRestructure_arrangement", "iOccupancy_type", "iBorr_empl_status", "iPmt_type",
    "iInt_rate_type", "iPrimary_Inc_Verif", "iAccount_status", "iBankruptcy_flag_primary",
    "iBankruptcy_flag_secondary", "iFirst_time_buyer")]
FIELDS += [("iProp_type", "LIST:lstPropertyType")]
FIELDS += [(n, "DATE") for n in (
    "iPool_Cut_Off_Date", "iLoan_origination_date", "iLoan_maturity_date", "iCurr_val_date", "iOrig_val_date",
    "iLast_arrears_date", "iFinal_step_date", "iDefault_foreclosure_date", "iSale_date")]
FIELDS += [(n, "BOOLEAN") for n in ("iLoan_other_1", "iLoan_other_2", "iLoan_other_3", "iLoan_other_4",
                                    "iLoan_other_5")]
FIELDS += [("iProp_postcode", "TEXT"), ("iHelp_to_buy", "TEXT")]
COLUMNS = [name for name, _ in FIELDS]

# The calculated columns of each scenario's result file, one row per loan
# after the loan's row number.
OUTPUT = ["pGeoRegion_BP", "cApplLoanInterestRate", "cPropValueIndexed_BP", "cSusPropValue_BP", "cSLTV_B",
          "cOLTV_B", "cDTI_B", "cBaseFofSS_B", "cFoFHitTotal", "cLoanFF_B", "cMVD_BP", "cNetProceeds_BP",
          "cCLTVIndexed_B", "cFinalRR_B"]


def build():
    import config_xml
    from config_xml import algo, algo_report, calc, lst, op, result, val, var
    from family_config import portfolio_hits, scenario_lists

    assumptions = config_xml.Assumptions(SCEN)
    out = assumptions.out
    scalar, vector, by_scenario = assumptions.scalar, assumptions.vector, assumptions.by_scenario
    table, scen_table = assumptions.table, assumptions.scen_table
    values = assumptions.from_one

    # ---- Rates, dates and scalars ----
    # The reference rate of floating loans (bank rate) and, for the loans on
    # index 11 (the lender's variable rate), the margins of the monthly rate
    # profile; interest-only loans run two years past maturity.
    for code, value in [("aAssumedRefRate", 0.0525), ("aAssumedSVRMarginIncreasing", 0.03),
                        ("aAssumedSVRMarginStableDecreasing", 0.02), ("aAssumedIOMaturityExtension", 24),
                        ("aGeoConcThresholdFactor", 2.0), ("aUnderwriterHit", 1.0),
                        ("aStressedJumboPropValueAdj", 0.85), ("aForeclosureCostFixed", 3500),
                        ("aForeclosureCostVariable", 0.05), ("aAssumedMonthsArrearRestructuring", 3),
                        ("aDTI_DSCR_Class", 3), ("aOther1Hit", 1.2), ("aOther2Hit", 1.1), ("aOther3Hit", 1.05),
                        ("aOther4Adj", -0.05), ("aOther5Adj", -0.1), ("aPortfolioLossFloorAAA", 0.015),
                        ("aIOMaturityConcTreshold", 0.25), ("aCPR", 0.08), ("aInterestRate", 0.055),
                        ("aIOPerc", 0.1), ("aAverageCDR", 0.003)]:
        scalar(code, "DECIMAL", value)
    # Portfolio hits: loans of a broker network (a tenth of the pool) and
    # limited documentation (a twentieth).
    portfolio_hits(assumptions, [(1.15, 0.1), (1.25, 0.05), (1.0, 0.0), (1.0, 0.0), (1.0, 0.0)])
    for code, value in [("aIndexStartDate", "2000-01-01"), ("aMVDIndexDate", "2024-03-31"),
                        ("aClosingDate", "2024-07-15")]:
        scalar(code, "DATE", value)

    # ---- Areas, values and the index ----
    values("aGeoRegionToGeoArea", AREAS)
    values("aPostcodeToGeoRegion", [area for _, area in POSTCODES] + [OTHER_POSTCODE_AREA])
    values("aPopulationDistrib", [share for _, share in REGIONS])
    # The sustainable discount of each area's indexed value.
    values("aSustainableHPD", [0.12, 0.15, 0.14, 0.16, 0.16, 0.2, 0.28, 0.24, 0.2, 0.15, 0.13, 0.12])
    # Jumbo properties: above 1.5 million in London, 1 million in the South
    # East and East, 750,000 elsewhere.
    values("aLargeJumboValues", [1500000 if a == 7 else 1000000 if a in (6, 8) else 750000 for a in AREAS])
    # Valuations: 1 full, 2 drive-by, 3 desktop, 4 automated, 5 indexed.
    values("aValuationAdj", [0.0, 0.03, 0.05, 0.1, 0.15])
    table("aIndexTable", [(q, [(a, index(q, a)) for a in AREAS]) for q in range(1, QUARTERS + 1)])

    # ---- Foreclosure frequency ----
    # Base default rates by sustainable LTV class (six) and debt class (four).
    table("aDefaultTable", [(s, [(d, round(0.008 * (1 + 0.5 * (s - 1)) * (1 + 0.55 * (d - 1)), 5))
                                 for d in (1, 2, 3, 4)]) for s in range(1, 7)])
    by_scenario("aScenarioMultiplier", [5.0, 4.2, 3.5, 2.7, 2.0, 1.5, 1.0])
    by_scenario("aGeoScenarioMultiplier", [5.75, 4.83, 4.03, 3.1, 2.3, 1.73, 1.15])
    scen_table("aDefaultTableArrears", [(1, [0.35, 0.32, 0.3, 0.27, 0.24, 0.2, 0.12]),
                                        (2, [0.6, 0.56, 0.52, 0.48, 0.44, 0.4, 0.25]),
                                        (3, [0.9, 0.86, 0.82, 0.78, 0.74, 0.7, 0.5]),
                                        (4, [1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.9])])
    # Hits by the tape's codes.
    values("aOccupancyTypeHit", [1.0, 1.2, 1.4])                # owner, second home, buy-to-let
    values("aLoanPurposeHit", [1.0, 1.1, 1.25])                 # purchase, remortgage, equity release
    values("aOriginationChannelHit", [1.0, 1.1, 1.05])          # branch, broker, internet
    values("aIRTypeHit", [1.05, 1.0, 1.0, 1.0, 1.1])            # floating, capped, fixed, fixed reset, step
    values("aPaymentTypeHit", [1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.15])  # annuity ... 7 part and part
    values("aFTBHit", [1.1, 1.0])                               # first-time buyer, not
    values("aBankruptcyVoluntaryArrangementHit", [2.0, 1.0, 1.5])  # bankrupt, none, arrangement
    values("aCCJHit", [1.0, 1.3, 1.6])                          # by the band of lstCCJBuckets
    values("aRestructuringArrangmentHit", [1.5, 1.25])          # by the band of lstRestructuringArrears
    values("aOriginalTerm", [1.0, 1.05, 1.1])                   # up to 366 months, 426, longer
    # Employment (1 employed, 2 self-employed, 3 retired, 4 other) by income
    # verification (1 verified, 2 self-certified).
    table("aCertificationTypeHit", [(e, [(1, v), (2, round(v * 1.3, 4))])
                                    for e, v in [(1, 1.0), (2, 1.15), (3, 1.05), (4, 1.3)]])
    # Interest-only loans by indexed CLTV class and remaining term class.
    table("aInterestOnlyHit", [(c, [(t, round(1.1 + 0.2 * (c - 1) + 0.1 * (3 - t), 4)) for t in (1, 2, 3)])
                               for c in (1, 2, 3)])
    # The rate index values: entry 1 the reference rate's part, entry 2 the
    # lender's variable rate over it (index 11).
    values("aInterestRateIndexValuesMatrix", [0.0075, 0.02])

    # ---- Market value decline and recovery ----
    HPD = [0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.1]
    table("aHPDTable", [(a, [(s, round(d * (1.15 if a == 7 else 1.05 if a in (6, 8) else 1.0), 4))
                             for s, d in zip(SCEN, HPD)]) for a in AREAS])
    by_scenario("aCommercialMVDAdjustment", [0.65, 0.6, 0.55, 0.5, 0.45, 0.4, 0.25])
    # The regulator's forced-sale adjustment by property type: houses and
    # flats 10 %, shops and mixed use 20 %.
    values("aFSAAdj", [0.1, 0.1, 0, 0, 0, 0, 0, 0.2, 0.2])
    by_scenario("aForeclosureTiming", [24, 23, 22, 21, 20, 18, 15])
    by_scenario("aRRCap", [0.9, 0.92, 0.94, 0.95, 0.96, 0.97, 1.0])

    # ---- Pool results ----
    MID = [0.05, 0.15, 0.2, 0.2, 0.15, 0.1, 0.08, 0.05, 0.02]
    vector("aMidDefaultDistr", [(y, (MID + [0.0] * 30)[y - 1]) for y in range(1, 31)])
    by_scenario("aLossFloorScalingFactor", [1.0, 0.8, 0.6, 0.45, 0.3, 0.2, 0.1])
    values("aPAFCap", [1.5, 1.4, 1.3])
    values("aPAFFloor", [0.9, 0.85, 0.8])
    by_scenario("aIOExposureFFMatrix", [0.6, 0.55, 0.5, 0.45, 0.4, 0.35, 0.2])

    spectrum = config_xml.numbered_spectrum
    lists = scenario_lists(SCEN, SCENARIOS) + [
        lst("lstPropRegion", [(r, name) for r, (name, _) in zip(AREAS, REGIONS)] + [(OTHER_REGION, "Other")]),
        lst("lstPostcode", [(k, code) for k, (code, _) in enumerate(POSTCODES, 1)]
            + [(len(POSTCODES) + 1, "Other")]),
        lst("lstQuarnGeoArea", [(r, name) for r, (name, _) in zip(AREAS, REGIONS)]),
        lst("lstPropertyType", [(1, "House"), (2, "Flat"), (8, "Shop"), (9, "Mixed")]),
    ]
    spectra = [
        spectrum("lstSLTVBuckets", [0, 0.5, 0.7, 0.8, 0.9, 1.0]),
        spectrum("lstDTIBuckets", [0, 0.25, 0.33, 0.4]),
        spectrum("lstICRBuckets", [0, 1.25, 1.45, 1.75]),
        spectrum("lstCCJBuckets", [0, 1, 1000]),
        spectrum("lstCurrentArrearsClass", [0, 1, 3, 6]),
        spectrum("lstIOCLTVClass", [0, 0.6, 0.8]),
        spectrum("lstIORTMClass", [0, 60, 120]),
        spectrum("lstRestructuringArrears", [0, 12]),
        spectrum("lstPAFYears", [0, 1, 3]),
    ]

    # The pool figures every bundled example reports (config_xml.pool_reports
    # names them), from the UKP columns: balances "iCurr_bal", frequency
    # "cLoanFF_B", decline "cMVD_BP", recovery rate "cFinalRR_B" and a loan's
    # expected loss, frequency x balance x (1 - recovery rate).
    balance = var("iCurr_bal")
    defaulting = op("*", var("cLoanFF_B"), balance)
    loss = op("*", defaulting, op("-", val(1), var("cFinalRR_B")))
    reports = config_xml.pool_reports(SCEN, balance="iCurr_bal", oltv="cOLTV_B", cltv="cCLTVIndexed_B",
                                      dti="cDTI_B", fof="cLoanFF_B", mvd="cMVD_BP", rr="cFinalRR_B", loss=loss)

    def family(code, getter, cells=None):
        return algo_report(code, getter, cells, calc_code="value")

    reports += [
        # The family's own pool results, per scenario value and over the
        # complete rating scale (positions 1 to 17).
        family("rUKP_WAFF", "getUKP_WAFFShort", SCEN),
        family("rUKP_WARR", "getUKP_WARRShort", SCEN),
        family("rUKP_WAMVD", "getUKP_WAMVDShort", SCEN),
        family("rUKP_Loss", "getUKP_LossShort", SCEN),
        family("rUKP_WAFFScale", "getUKP_WAFF", range(1, 18)),
        family("rUKP_FlooredLossScale", "getUKP_FlooredLoss", range(1, 18)),
        family("rUKP_FlooredWARRScale", "getUKP_FlooredWARR", range(1, 18)),
        family("rUKP_Amortisation", "getUKPAmortizationProfile", (0, 12, 60, 120, 240)),
        family("rUKP_FixedShare", "getUKPFixedLoansPerc", (0, 12, 60)),
        family("rUKP_CalculatedPaf", "getUKP_calculatedPaf"),
        family("rUKP_AppliedPaf", "getUKP_appliedPaf"),
        family("rUKP_PortfolioHitFactor", "getUKP_finalPortfolioAdjFactor"),
        family("rUKP_GeoConcentrationExposure", "getUKP_GeoConcentrationExposure"),
        family("rUKP_MaxIOMaturityExposure", "getUKP_MaxIOMaturityExposure3YPerc"),
        result("rUKP_IOMaturity", "TEXT", "FirstScenario",
               [calc("value", "SCALARTOMATRIX1D", algo("getUKP_MaxIOMaturityExposurePeriod3Y"),
                     algo("getUKP_TestMaturityConcentration"))], cells=(1, 2), cell_datatype="TEXT"),
    ]

    # The deal overrides the three assumptions every UKP deal must state.
    deal = [config_xml.override("aClosingDate", "2024-07-15"), config_xml.override("aAverageCDR", "0.003"),
            config_xml.override("aInterestRateIndexValuesMatrix", cells=[(1, 0.0075), (2, 0.02)])]

    run_options = config_xml.run_options(
        "".join(config_xml.scenario(c, v) for c, v in zip(SCENARIOS, SCEN)),
        config_xml.data_file("Pool_UKPExample.csv", config_xml.result_files(SCENARIOS, "Result_UKPExample_{}.csv")),
        [config_xml.output_field(c) for c in OUTPUT], deal_file="Result_UKPExample_Deal.xml", serialize=None,
        use_binary=None, shared_lines=config_xml.ONE_A_LINE)
    fields = [config_xml.field((c, *t.split(":"))) for c, t in FIELDS]
    return config_xml.document("UKP", run_options, fields, lists + spectra, out, reports, name="United Kingdom",
                               general=config_xml.general("20000"), deal=deal)


if __name__ == "__main__":
    shared_writers()
    import config_xml  # noqa: E402
    config_xml.write(os.path.join(HERE, "config.xml"), build())
