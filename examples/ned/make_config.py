#!/usr/bin/env python3
"""Writes config.xml, the bundled Dutch example deal: every list, spectrum,
scalar, vector and table that the Netherlands model (model code 1) reads,
with plausible values for a seasoned Dutch prime pool in which about half of
the borrowers carry the national mortgage guarantee (NHG). Scenario values 1
to 6 stand for AAA, AA, A, BBB, BB and B, the six columns of the guarantee
result files. generate_tape.py imports FIELDS from here, so the tape and the
field definitions always share one column order."""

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


# Only writing the configuration needs the shared writer (examples/
# config_xml.py): the tape generator imports this module for its columns from
# a copy of the example folder, where the writer is not beside it.
if __name__ == "__main__":
    shared_writers()
    import config_xml

SCENARIOS = ["AAA", "AA", "A", "BBB", "BB", "B"]
SCEN = list(range(1, 7))
REGIONS = list(range(1, 13))  # the twelve provinces

# The tape columns in file order, with the data type each is read as (and,
# for list columns, the list that decodes them).
FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"),
    ("loanTermMaturity", "INTEGER"), ("loanBalOrig", "DECIMAL"), ("loanBalCurr", "DECIMAL"),
    ("loanBalOrigAdj", "DECIMAL"), ("loanBalCurrAdj", "DECIMAL"), ("loanPriorChargeAmt", "DECIMAL"),
    ("loanAssoLoanBalOrig", "DECIMAL"), ("loanAssoLoanBalCurr", "DECIMAL"), ("loanPayFreq", "INTEGER"),
    ("loanPayInstallment", "DECIMAL"), ("loanMortgageType", "LIST", "lstMortgageType"), ("loanPurposeType", "INTEGER"),
    ("loanFlagFTB", "BOOLEAN"), ("loanPayHoliday", "BOOLEAN"), ("loanIRType", "LIST", "lstIRType"),
    ("loanInterestResetDate", "DATE"), ("loanIREffective", "DECIMAL"), ("loanOriginator", "INTEGER"),
    ("loanArrsMonths", "DECIMAL"), ("loanIsFlexible", "BOOLEAN"), ("loanDenominationCurrency", "INTEGER"),
    ("loanWorstArrearsLast5yAmt", "DECIMAL"), ("loanOther1", "BOOLEAN"), ("loanOther2", "BOOLEAN"),
    ("loanPrimaryServicer", "INTEGER"), ("loanSpecialServicer", "INTEGER"), ("borrEmplType", "INTEGER"),
    ("borrCertificationType", "INTEGER"), ("borrPrimaryGrossIncome", "DECIMAL"),
    ("borrSecondaryGrossIncome", "DECIMAL"), ("guarGrossIncome", "DECIMAL"), ("borrAge", "DECIMAL"),
    ("propPurposeType", "INTEGER"), ("propValueOrig", "DECIMAL"), ("propValueLatest", "DECIMAL"),
    ("propValueDateLatest", "DATE"), ("propForeclosureValue", "DECIMAL"), ("propRegion2", "INTEGER"),
    ("propNewOld", "LIST", "lstNewOld"), ("loanConstructionDeposit", "DECIMAL"), ("loanNHGguarantee", "BOOLEAN"),
    ("loanSaving", "DECIMAL"), ("borrBKRCode", "INTEGER"), ("borrSavingDepositWithOrigAmt", "DECIMAL"),
    ("loanOtherClaimsAmt", "DECIMAL"),
]


OUTPUT = ["cFoFAdjperLoan", "cFoFAdjperLoanWithServCredit", "cIsNHGTotal", "cAmortProfile", "cDTIBorr", "cOLTV",
          "cIndexation", "cMVDAdj", "cIndexedPropValuePostMVDAdj", "cLoanRR", "cLoanLS", "cBorrowerRR",
          "cBorrowerLS", "cBorrowerNHGCover", "cBorrowerRRBeforeNHG"]


def build():
    from config_xml import UNSET, algo_report, lst, op, product, ratio_of_sums, var

    assumptions = config_xml.Assumptions(SCEN)
    out = assumptions.out
    scalar, vector, by_scenario = assumptions.scalar, assumptions.vector, assumptions.by_scenario
    table, scen_table, spectrum_table = assumptions.table, assumptions.scen_table, assumptions.spectrum_table

    # Bands numbered from 1 in the order of their lower bounds.
    spectrum = config_xml.numbered_spectrum

    def stressed(aaa, b):
        """Six values from AAA down to B, evenly spaced."""
        return [round(aaa + (b - aaa) * i / 5, 4) for i in range(6)]

    def flat(code, classes, values=None):
        scen_table(code, [(c, values or [1.0] * 6) for c in classes])

    # Dates: the run at mid-2024; the house-price index runs monthly from January
    # 2010 to March 2024; the interest table monthly from January 2007.
    for code, value in [("aDateRun", "2024-06-30"), ("aIndexStartDate", "2010-01-01"), ("aIndexEndDate", "2024-03-31"),
                        ("aIndexEndDateLimit", "2024-03-31"), ("aIndexInterestStartDate", "2007-01-01"),
                        ("aNHGPayoutReductionDate", "2014-01-01"), ("aDefaultDTIOrigThresholdDt", "2007-01-01"),
                        ("aPropValueDateLatestDef", "2010-01-01")]:
        scalar(code, "DATE", value)

    for code, value in [("aAdjFactorForBalCurr", 1.0), ("aForeclosureVsMarketValRatio", 0.85),
                        ("aIRForNonFixed", 0.05), ("aFAdvOfOLTMV", 0.0), ("aIndexCreditAppreciation", 0.5),
                        ("aIndexCreditDepreciation", 1.0), ("aIndexCreditAppreciationJHTest", 1.0),
                        ("aBorrIncomeMinLimit", 15000), ("aDefaultDTI", 0.3), ("aDefaultDTIPrior", 0.35),
                        ("aMaxDTI", 0.6), ("aServicerCreditRatioFoF", 0.5), ("aServicerCreditRatioLS", 0.5),
                        ("aConstructionDepositAssumption", 25000), ("aOtherClaimsRatio", 0.1)]:
        scalar(code, "DECIMAL", value)
    for code, value in [("aNHGAppliedOnCredit_WAFF", "TRUE"), ("aNHGAppliedOnCredit_WARR", "TRUE"),
                        ("aNHGApply100CapForNHG", "TRUE"), ("aNHGApply100CapForNonNHG", "TRUE"),
                        ("aNHGApplyCapBuiltUpForNonNHG", "FALSE"), ("aApplyMVDHaircutNewBuild", "TRUE"),
                        ("aGoodPerformanceAdjUse", "TRUE"), ("aApplyOtherClaimsCap", "FALSE")]:
        scalar(code, "BOOLEAN", value)

    # Servicers: ratings by servicer code, credits by rating and scenario.
    scalar("aPrimServicerRatingIfMissing", "LIST", "Average", "lstServicerRatingsList")
    scalar("aSpecServicerRatingIfMissing", "LIST", "Average", "lstServicerRatingsList")
    for code in ("aPrimaryServicerRating", "aSpecialServicerRating"):
        vector(code, [(1, "Strong"), (2, "Average")])
    for code in ("aPrimaryServicerCredit", "aSpecialServicerCredit"):
        scen_table(code, [(1, [0.95] * 6), (2, [1.0] * 6), (3, [1.1] * 6)])

    # The reference rate of the instalment, by month from January 2007: 4.5 %
    # falling to 2 % by 2020 and back to 4 % in 2023.
    months = 12 * (2024 - 2007) + 3
    rates = []
    for m in range(1, months + 1):
        year = 2007 + (m - 1) / 12
        rate = 0.045 - 0.025 * min(max(year - 2008, 0), 12) / 12 + (0.02 if year >= 2023 else 0.0)
        rates.append((m, round(rate, 5)))
    vector("aInterestTable", rates)

    # House prices by month and province: a fall of 20 % to 2013, then growth
    # to about 180 by 2024, a little faster in the west.
    index_rows = []
    for m in range(1, 12 * 14 + 4):
        t = (m - 1) / 12
        base = 100 * (1 - 0.2 * min(t, 3.5) / 3.5) * math.exp(0.075 * max(t - 3.5, 0))
        index_rows.append((m, [(r, round(base * (1 + 0.01 * (r % 4)), 2)) for r in REGIONS]))
    table("aIndexTable", index_rows)
    vector("aRegionsToJRegions", [(r, 1 + (r - 1) % 3) for r in REGIONS])

    # Base frequency by OLTV band (1 to 7) and DTI class (1 to 6), stress by
    # scenario; fully guaranteed borrowers 60 % of it.
    table("aDefaultTable", [(o, [(d, round(0.004 * o * (1 + 0.35 * (d - 1)), 5)) for d in range(1, 7)])
                            for o in range(1, 8)])
    by_scenario("aDefaultScen", stressed(5.0, 1.5))
    by_scenario("aNHGPDadj", [0.6] * 6)
    scen_table("aDefaultTableArrears", [(1, stressed(0.35, 0.15)), (2, stressed(0.7, 0.4)), (3, [1.0] * 6)])

    # Hits
    scen_table("aUnderwriterHit", [(1, [1.0] * 6), (2, [1.1] * 6), (3, [1.25] * 6)])
    # By list code: 1 Annuity, 2 Linear, 3 Interest Only (own table below),
    # 4 Savings, 5 Bank Savings, 6 Banks Savings, 7 Life, 8 Unit Linked,
    # 9 Investment, 10 Hybrid.
    scen_table("aMortgageRepaymentType", [(1, [1.0] * 6), (2, [0.9] * 6), (3, [1.3] * 6), (4, [1.0] * 6),
                                          (5, [1.0] * 6), (6, [1.0] * 6), (7, [1.1] * 6), (8, [1.2] * 6),
                                          (9, [1.2] * 6), (10, [1.15] * 6)])
    # Interest-only loans by indexed CLTV class (1 to 3) and remaining term
    # class (1 to 3).
    table("aInterestOnlyHit", [(c, [(t, round(1.1 + 0.2 * (c - 1) + 0.1 * (t - 1), 2)) for t in (1, 2, 3)])
                               for c in (1, 2, 3)])
    # Credit bureau (BKR) codes: 1 none, 2 settled, 3 open.
    vector("aBorrBKRHit", [(1, 1.0), (2, 1.5), (3, 3.0)])
    by_scenario("aSustitutionHit", [1.0] * 6)
    by_scenario("aOther1Hit", [1.1] * 6)
    by_scenario("aOther2Hit", [1.0] * 6)
    flat("aEmploymentTypeHit", (1, 2, 3), None)
    assumptions.matrix3d("aCertificationTypeHit",
                         [(c, e, s, 1.0 if c == 1 else 1.2) for c in (1, 2) for e in (1, 2, 3) for s in SCEN])
    for code in ("aFXHit", "aPayFreqHit", "aIRHit", "aPropertyPurposeHit"):
        flat(code, (1, 2))
    flat("aLoanPurposeHit", (1, 2, 3), None)
    scen_table("aArrearHit", [(1, [1.0] * 6), (2, [1.0] * 6), (3, [1.0] * 6)])
    flat("aSeasoningHit", (1, 2, 3))
    for code in ("aPaymethodHit", "aPropValuerHit", "aAggressiveLendingHit", "aFTBHit", "aPayHolidayHit"):
        by_scenario(code, [1.0] * 6)
    by_scenario("aConstructionDepositHit", [1.1] * 6)
    vector("aGoodPerformanceAdj", [(1, 1.0), (2, 0.95), (3, 0.9)])

    # Market value decline by province and scenario; jumbo classes by indexed
    # value in three jumbo regions; new builds 5 % off in jumbo class 1.
    scen_table("aMVDTable", [(r, stressed(0.42 + 0.01 * (r % 3), 0.16)) for r in REGIONS])
    spectrum_table("aJRegions", [(j, [(0, 1), (600000, 2), (1000000, 3)]) for j in (1, 2, 3)])
    scen_table("aJumboAdj", [(1, [1.0] * 6), (2, stressed(0.9, 0.97)), (3, stressed(0.8, 0.92))])
    vector("aMVDHaircutNewBuild", [(1, 0.95), (2, 0.95), (3, 0.97)])

    # Recovery
    by_scenario("aCarryTimeHorizon", stressed(24, 12))
    by_scenario("aForeclosureCostVariable", stressed(0.06, 0.03))
    by_scenario("aForeclosureCostFixed", stressed(4000, 2000))
    by_scenario("aPayoutRatio", [0.9] * 6)
    by_scenario("aNHGComplianceRatio", stressed(0.9, 0.98))
    # Default timing curves by year 0 to 30 (rows 1 to 31): front-loaded, even
    # over ten years, back-loaded. Each sums to 1.
    front = [0.3, 0.25, 0.2, 0.15, 0.1]
    even = [0.1] * 10
    back = [0.0] * 5 + [0.1] * 5 + [0.1] * 5
    curves = []
    for k in range(31):
        curves.append((k + 1, [(1, front[k] if k < len(front) else 0.0), (2, even[k] if k < len(even) else 0.0),
                               (3, back[k] if k < len(back) else 0.0)]))
    table("aNHGDefaultDistribution", curves)

    lists = [
        lst("lstStressScenarios", list(zip(SCEN, SCENARIOS))),
        lst("lstMortgageType", [(1, "Annuity"), (2, "Linear"), (3, "Interest Only"), (4, "Savings"),
                                (5, "Bank Savings"), (6, "Banks Savings"), (7, "Life"), (8, "Unit Linked"),
                                (9, "Investment"), (10, "Hybrid")]),
        lst("lstIRType", [(1, "FIXED"), (2, "FLOATING")]),
        lst("lstNewOld", [(1, "Old"), (2, "New"), (3, "Renovated")]),
        lst("lstServicerRatingsList", [(1, "Strong"), (2, "Average"), (3, "Weak")]),
    ]
    spectra = [
        spectrum("lstOLTVClass", [0, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1]),
        spectrum("lstDTIClass", [0, 0.15, 0.2, 0.25, 0.3, 0.35]),
        spectrum("lstCurrentArrearsClass", [0, 1, 3]),
        spectrum("lstSeasoning", [0, 12, 60]),
        spectrum("lstSeasoningGoodPerf", [0, 36, 60]),
        spectrum("lstIOCLTVClass", [0, 0.5, 0.8]),
        spectrum("lstIORTMClass", [0, 60, 120]),
    ]

    def getter(code, name, cells):
        return algo_report(code, name, cells, style=UNSET)

    # The pool figures every bundled example reports, under the same names and
    # units: the Dutch recovery rate and loss severity are the borrower's
    # (cBorrowerRR, cBorrowerLS, on the borrower's last loan, with the foreclosure
    # costs), weighted by the borrower's defaulting balance; then the Dutch ones.
    borrower_defaulting = op("*", var("cFoFAdjperBorrower"), var("cBalRRperBorrower"))
    reports = config_xml.pool_reports(SCEN, rr="cBorrowerRR", rr_weight=borrower_defaulting,
                                      loss=op("*", var("cBorrowerLS"), borrower_defaulting))
    reports += [
        ratio_of_sums("rWAFF", product("cFoFAdjperLoan", "loanBalCurr"), var("loanBalCurr"), SCEN,
                      codes=("weighted", "balance", "wa"), style=UNSET),
        getter("rNHGComplianceRatio", "getNED_NHG_Compliance_ratio", SCEN),
        getter("rNHGWARR", "getNED_NHG_RR", SCEN),
        getter("rNHGWALS", "getNED_NHG_LS", SCEN),
        getter("rNHGWAFF", "getNED_NHG_FF", SCEN),
        getter("rNHGCreditEnhancement", "getNED_NHG_CE", SCEN),
        getter("rNHGFFReduction", "getNED_NHG_FF_Reduction", (1,)),
        getter("rNHGRRVectorAAA", "getNED_NHG_RR_vector_AAA", (1, 5, 10, 20)),
        getter("rNHGRRVectorB", "getNED_NHG_RR_vector_B", (1, 5, 10, 20)),
    ]

    run_options = config_xml.run_options(
        "".join(config_xml.scenario(c, v) for c, v in zip(SCENARIOS, SCEN)),
        config_xml.data_file("Pool_DutchExample.csv", config_xml.result_files(SCENARIOS, "Result_DutchExample_{}.csv")),
        [config_xml.output_field(c) for c in OUTPUT], deal_file="Result_DutchExample_Deal.xml", serialize=None,
        use_binary=None, shared_lines=config_xml.ONE_A_LINE)
    return config_xml.document("NED", run_options, [config_xml.field(f) for f in FIELDS], lists + spectra, out, reports,
                               name="Netherlands", general=config_xml.general("20000"))


if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), build())
