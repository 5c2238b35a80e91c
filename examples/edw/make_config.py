#!/usr/bin/env python3
"""Writes config.xml, the bundled example deal of the EDW template family: a
French pool (model code "FRE") with every list, spectrum, scalar, vector and
table that the EDW steps read, and plausible values for a seasoned French
prime pool in which most loans carry a guarantee from Credit Logement or
another caution provider. Scenario values 1 to 7 stand for AAA, AA, A, BBB,
BB, B and EXP, the family's rating scale."""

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


shared_writers()
import config_xml  # noqa: E402
from config_xml import algo, algo_report, calc, lst, op, result, val, var  # noqa: E402
from family_config import portfolio_hits, scenario_lists  # noqa: E402
from french_pool import AREAS, COLUMNS, POSTCODES, QUARTERS, REGIONS, regional  # noqa: E402

SCENARIOS = ["AAA", "AA", "A", "BBB", "BB", "B", "EXP"]
SCEN = list(range(1, 8))
assumptions = config_xml.Assumptions(SCEN)
out = assumptions.out
scalar, vector, by_scenario = assumptions.scalar, assumptions.vector, assumptions.by_scenario
table, scen_table = assumptions.table, assumptions.scen_table

# Rates and dates: the pool is cut off on 2024-06-30 (the tape's
# "iPool_Cut_Off_Date"); the index runs to 2024 Q1.
for code, value in [("aAssumedRefRate", 0.035), ("aAssumedLoanMargin", 0.012), ("aGeoConcThresholdFactor", 2.0),
                    ("aUnderwriterHit", 1.0), ("aStressedJumboPropValueAdj", 0.85), ("aFSAAdj", 0.15),
                    ("aForeclosureCostFixed", 3000), ("aForeclosureCostVariable", 0.06),
                    ("aTimingDelayedRecOutDefault", 6), ("aAssumedMonthsArrearRestructuring", 3),
                    ("aPortfolioLossFloorAAA", 0.02), ("aDTI_DSCR_Class", 3), ("aIOMaturityConcTreshold", 0.25),
                    ("aCPR", 0.05), ("aInterestRate", 0.035), ("aIOPerc", 0.02), ("aAverageCDR", 0.003),
                    ("aOther1Hit", 1.2), ("aOther2Hit", 1.1), ("aOther3Hit", 1.0), ("aOther4Adj", 0.0),
                    ("aOther5Adj", -0.05)]:
    scalar(code, "DECIMAL", value)
# Portfolio hits: an originator without a rating (on a tenth of the pool)
# and limited documentation (on a twentieth).
portfolio_hits(assumptions, [(1.2, 0.1), (1.3, 0.05), (1.0, 0.0), (1.0, 0.0), (1.0, 0.0)])
for code, value in [("aIndexStartDate", "2005-01-01"), ("aMVDIndexDate", "2024-03-31"),
                    ("aClosingDate", "2024-07-15")]:
    scalar(code, "DATE", value)
scalar("aLoanType", "LIST", "Prime", "lstLoanType")

# Geography.
vector("aGeoRegionToGeoArea", [(r, r) for r in AREAS] + [(14, 1)])
vector("aPostcodeToGeoRegion", [(i, r) for i, (_, r) in enumerate(POSTCODES)] + [(len(POSTCODES), 1)])
vector("aPopulationDistrib", [(r, share) for r, (_, share) in zip(AREAS, REGIONS)])
# Jumbo loans: above 1.5 million in Paris, 900000 elsewhere.
vector("aGeoAreaToJumboGroup", [(r, 1 if r == 1 else 2) for r in AREAS])
vector("aLargeJumboValues", [(1, 1500000), (2, 900000)])
# Valuations: 1 full appraisal, 2 desktop, 3 automated, 4 purchase price.
vector("aValuationAdj", [(1, 0.0), (2, 0.05), (3, 0.1), (4, 0.0)])

# Hits by value code.
vector("aOccupancyTypeHit", [(1, 1.0), (2, 1.3), (3, 1.5)])            # owner, second home, buy-to-let
vector("aPayFreqHit", [(1, 1.0), (2, 1.05), (3, 1.1)])                  # monthly, quarterly, other
vector("aLoanPurposeHit", [(1, 1.0), (2, 1.1), (3, 1.2)])               # purchase, remortgage, equity release
vector("aOriginationChannelHit", [(1, 1.0), (2, 1.1), (3, 1.2)])        # branch, broker, internet
vector("aIRTypeHit", [(1, 1.05), (2, 1.1), (3, 1.0), (4, 1.0), (5, 1.0)])  # floating, capped, fixed, reset
vector("aPaymentTypeHit", [(k, v) for k, v in enumerate([1.0, 1.0, 1.0, 1.1, 1.1, 1.3, 1.0, 1.0, 1.0], 1)])
vector("aForeignBorrowerHit", [(0, 1.0), (1, 1.15)])
vector("aBankruptcyVoluntaryArrangementHit", [(1, 1.5), (2, 1.0), (3, 2.0)])
vector("aCCJHit", [(1, 1.3), (2, 1.0)])
vector("aBKRHit", [(1, 1.4), (2, 1.0)])
vector("aGuaranteeProviderHit", [(k, {1: 0.95, 7: 0.85, 9: 0.9, 10: 0.95}.get(k, 1.0)) for k in range(1, 11)])
vector("aRestructuringArrangmentHit", [(1, 1.75), (2, 1.25), (3, 1.0)])
vector("aOriginalTerm", [(1, 1.1), (2, 1.0)])
# Employment (1 employed, 2 self-employed, 3 retired, 4 other) by income
# verification (1 verified, 2 not).
table("aCertificationTypeHit", [(e, [(1, v), (2, round(v * 1.3, 4))])
                                for e, v in [(1, 1.0), (2, 1.2), (3, 1.05), (4, 1.3)]])
table("aInterestOnlyHit", [(c, [(t, round(1.1 + 0.15 * (c - 1) + 0.1 * (t - 1), 4)) for t in (1, 2, 3)])
                           for c in (1, 2, 3)])

# Base default rates by OLTV class (six) and debt class (four).
table("aDefaultTable", [(o, [(d, round(0.006 * (1 + 0.45 * (o - 1)) * (1 + 0.6 * (d - 1)), 5)) for d in (1, 2, 3, 4)])
                        for o in range(1, 7)])
PRIME = [5.0, 4.2, 3.5, 2.7, 2.0, 1.5, 1.0]
table("aScenarioMultiplier", [(s, [(1, m), (2, round(m * 1.3, 4))]) for s, m in zip(SCEN, PRIME)])
table("aGeoScenarioMultiplier", [(s, [(1, round(m * 1.15, 4)), (2, round(m * 1.5, 4))]) for s, m in zip(SCEN, PRIME)])
scen_table("aDefaultTableArrears", [(1, [0.35, 0.32, 0.3, 0.27, 0.24, 0.2, 0.12]),
                                    (2, [0.6, 0.56, 0.52, 0.48, 0.44, 0.4, 0.25]),
                                    (3, [0.9, 0.86, 0.82, 0.78, 0.74, 0.7, 0.5]),
                                    (4, [1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.9])])

table("aIndexTable", [(q, [(r, regional(q, r)) for r in AREAS]) for q in range(1, QUARTERS + 1)])
# Subsidised (social) loans follow a flatter index.
table("aSubsidisedIndexTable", [(q, [(r, round(100 + (regional(q, r) - 100) * 0.6, 2)) for r in AREAS])
                                for q in range(1, QUARTERS + 1)])

# Market value declines by area and scenario: Paris and the Riviera fall
# further; forced-sale discount 15 %.
HPD = [0.42, 0.37, 0.33, 0.28, 0.24, 0.2, 0.08]
table("aHPDTable", [(r, [(s, round(d * (1.15 if r in (1, 3) else 0.95 if r in (6, 7) else 1.0), 4))
                         for s, d in zip(SCEN, HPD)]) for r in AREAS])
by_scenario("aCommercialMVDAdjustment", [0.65, 0.6, 0.55, 0.5, 0.45, 0.4, 0.25])
by_scenario("aMandateCredit", [0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.9])
table("aForeclosureTiming", [(r, [(s, 30 if r == 1 else 36 if r in (3, 13) else 33) for s in SCEN]) for r in AREAS])
by_scenario("aRRCap", [0.9, 0.92, 0.94, 0.95, 0.96, 0.97, 1.0])
# Guarantees: payment ratios (share of the guaranteed balance the guarantor
# pays) and conversion factors at positions 1 to 3, by scenario.
table("aPaymentRatio", [(s, [(1, round(0.95 - 0.03 * (7 - s) / 6, 4)), (2, round(0.85 - 0.05 * (7 - s) / 6, 4)),
                             (3, round(0.75 - 0.1 * (7 - s) / 6, 4))]) for s in SCEN])
table("aMortgageConversionFactor", [(s, [(1, 0.95), (2, 0.9), (3, 0.8)]) for s in SCEN])

# Pool results: default timing weights over the years 0 to 29 (entries 1 to
# 30; a mid, a front-loaded and a back-loaded curve), loss floors, caps and
# floors of the portfolio adjustment factor by years since closing, and the
# interest-only exposure by scenario value.
MID = [0.05, 0.15, 0.2, 0.2, 0.15, 0.1, 0.08, 0.05, 0.02]
FRONT = [0.2, 0.3, 0.2, 0.15, 0.1, 0.05]
BACK = [0.0, 0.05, 0.1, 0.15, 0.2, 0.2, 0.15, 0.1, 0.05]
for code, curve in [("aMidDefaultDistr", MID), ("aFrontDefaultDistr", FRONT), ("aBackDefaultDistr", BACK)]:
    vector(code, [(y, (curve + [0.0] * 30)[y - 1]) for y in range(1, 31)])
by_scenario("aLossFloorScalingFactor", [1.0, 0.8, 0.6, 0.45, 0.3, 0.2, 0.1])
vector("aPAFCap", [(1, 1.5), (2, 1.4), (3, 1.3)])
vector("aPAFFloor", [(1, 0.9), (2, 0.85), (3, 0.8)])
by_scenario("aIOExposureFFMatrix", [0.6, 0.55, 0.5, 0.45, 0.4, 0.35, 0.2])


# Bands numbered from 1 in the order of their lower bounds.
spectrum = config_xml.numbered_spectrum


ICR = config_xml.spectrum("lstICRBuckets", [(b, i, f"Class {i}") for i, b in [(-1, 0), (1, 0.000001), (2, 1.1),
                                                                               (3, 1.3), (4, 1.6)]])
lists = scenario_lists(SCEN, SCENARIOS) + [
    lst("lstLoanType", [(1, "Prime"), (2, "NoPrime")]),
    lst("lstPropRegion", [(r, name) for r, (name, _) in zip(AREAS, REGIONS)] + [(14, "Autre")]),
    lst("lstPostcode", [(d, str(d)) for d, _ in POSTCODES]),
    lst("lstQuarnGeoArea", [(r, name) for r, (name, _) in zip(AREAS, REGIONS)]),
    lst("lstPropertyType", [(1, "Maison"), (2, "Appartement"), (3, "Terrain"), (8, "Commerce"), (9, "Mixte")]),
]
spectra = [
    spectrum("lstOLTVBuckets", [0, 0.5, 0.7, 0.8, 0.9, 1.0]),
    spectrum("lstDTIBuckets", [0, 0.25, 0.33, 0.4]),
    ICR,
    spectrum("lstCurrentArrearsClass", [0, 1, 3, 6]),
    spectrum("lstIOCLTVClass", [0, 0.6, 0.8]),
    spectrum("lstIORTMClass", [0, 60, 120]),
    spectrum("lstRestructuringArrears", [0, 12, 24]),
    spectrum("lstPAFYears", [0, 1, 3]),
    spectrum("lstAVMClass", [0]),
]

OUTPUT = ["cLoanFF_B", "cFoFHitTotal", "cBaseFof_B", "cOLTV_B", "cDTI_B", "cPropValueIndexed_BP", "cMVD_BP",
          "cNetProceeds_BP", "cFinalRR_B", "pPaymentsInArrears_B", "pDefaultFlag_B", "pGeoRegion_BP",
          "pTypeOfGuaranteeProvider_BP", "pRTM"]


def family(code, getter, cells=None):
    """A report of one of the family's pool results: at the cells' indexes
    (scenario values or scale positions), or a single figure."""
    return algo_report(code, getter, cells, calc_code="value")


# The pool figures every bundled example reports (config_xml.pool_reports
# names them), from the EDW columns: balances "iCurr_bal", frequency
# "cLoanFF_B", decline "cMVD_BP", recovery rate "cFinalRR_B" and a loan's
# expected loss, frequency x balance x (1 - recovery rate).
balance = var("iCurr_bal")
defaulting = op("*", var("cLoanFF_B"), balance)
loss = op("*", defaulting, op("-", val(1), var("cFinalRR_B")))
reports = config_xml.pool_reports(SCEN, balance="iCurr_bal", oltv="cOLTV_B", cltv="cCLTVIndexed_B", dti="cDTI_B",
                                  fof="cLoanFF_B", mvd="cMVD_BP", rr="cFinalRR_B", loss=loss)
reports += [
    # The family's own pool results, per scenario value: WAFF with the
    # portfolio adjustment factor, WARR over the default timing, WAMVD and
    # loss; by position 1 to 17 of the complete rating scale.
    family("rEDW_WAFF", "getEDW_WAFFShort", SCEN),
    family("rEDW_WAFFPerforming", "getEDW_WAFFPerformingShort", SCEN),
    family("rEDW_WAFFArrears", "getEDW_WAFFArrearShort", SCEN),
    family("rEDW_WARR", "getEDW_WARRShort", SCEN),
    family("rEDW_WAMVD", "getEDW_WAMVDShort", SCEN),
    family("rEDW_Loss", "getEDW_LossShort", SCEN),
    family("rEDW_WAFFScale", "getEDW_WAFF", range(1, 18)),
    family("rEDW_FlooredLossScale", "getEDW_FlooredLoss", range(1, 18)),
    family("rEDW_FlooredWARRScale", "getEDW_FlooredWARR", range(1, 18)),
    family("rEDW_IOConcentrationScale", "getEDW_WAFFConcentrationIO", range(1, 18)),
    # The AAA recovery rate for a default in the years 0 to 4 (flat indexes
    # 1, 18, 35, 52, 69), the amortisation of the pool (months), the timing
    # and remaining recoveries of the AAA defaults.
    family("rEDW_RRVectorAAA", "getEDW_RR_Vec", (1, 18, 35, 52, 69)),
    family("rEDW_Amortisation", "getEDWAmortizationProfile", (0, 12, 60, 120, 240)),
    family("rEDW_RecoveryTimingAAA1", "getEDW_RecTimingOutDefaultTime1", (1,)),
    family("rEDW_RecoveryTimingAAA5", "getEDW_RecTimingOutDefaultTime5", (1,)),
    family("rEDW_RemainingRecoveriesAAA", "getEDW_RemRecoveriesOutDefaultTotal", (1,)),
    family("rEDW_CalculatedPaf", "getEDW_calculatedPaf"),
    family("rEDW_AppliedPaf", "getEDW_appliedPaf"),
    family("rEDW_PortfolioHitFactor", "getEDW_finalPortfolioAdjFactor"),
    family("rEDW_GeoConcentrationExposure", "getEDW_GeoConcentrationExposure"),
    family("rEDW_MaxIOMaturityExposure", "getEDW_MaxIOMaturityExposure3YPerc"),
    result("rEDW_IOMaturity", "TEXT", "FirstScenario",
           [calc("value", "SCALARTOMATRIX1D", algo("getEDW_MaxIOMaturityExposurePeriod3Y"),
                 algo("getEDW_TestMaturityConcentration"))], cells=(1, 2), cell_datatype="TEXT"),
]

# The deal overrides the closing date and the average CDR, which every EDW
# deal must state.
deal = [config_xml.override("aClosingDate", "2024-07-15"), config_xml.override("aAverageCDR", "0.0035")]

run_options = config_xml.run_options(
    "".join(config_xml.scenario(c, v) for c, v in zip(SCENARIOS, SCEN)),
    config_xml.data_file("Pool_EDWExample.csv", config_xml.result_files(SCENARIOS, "Result_EDWExample_{}.csv")),
    [config_xml.output_field(c) for c in OUTPUT], deal_file="Result_EDWExample_Deal.xml", serialize=None,
    use_binary=None, shared_lines=config_xml.ONE_A_LINE)
# A column's type is "LIST:<list code>" for a list column.
fields = [config_xml.field((c, *t.split(":"))) for c, t in COLUMNS]
doc = config_xml.document("FRE", run_options, fields, lists + spectra, out, reports, name="France",
                          general=config_xml.general("20000"), deal=deal)

if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), doc)
