#!/usr/bin/env python3
"""Writes config.xml, the bundled Belgian example deal: every list, spectrum,
scalar, vector and table that the Belgian model (model code 7) reads, with
plausible values for a seasoned Belgian prime pool in which some borrowers
carry a guarantee and some sit behind a prior charge, and the calculated
columns that a Belgian deal supplies through its calculated override file
(OVERRIDDEN, written by generate_tape.py). Scenario values 1 to 6 stand for
AAA, AA, A, BBB, BB and B. generate_tape.py imports FIELDS, OVERRIDDEN and
the index from here, so the tape, the override file and the configuration
always agree."""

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
# The eleven provinces by postcode region code: 1 Antwerpen, 2 Limburg,
# 3 Oost-Vlaanderen, 4 Vlaams-Brabant, 5 West-Vlaanderen, 6 Brussels,
# 7 Brabant wallon, 8 Hainaut, 9 Liège, 10 Luxembourg, 11 Namur; the jumbo
# regions are Flanders (1), Brussels (2) and Wallonia (3).
REGIONS = list(range(1, 12))
JUMBO_REGION = {r: 1 if r <= 5 else 2 if r == 6 else 3 for r in REGIONS}

RUN_DATE = "2024-06-30"
INDEX_START = (2010, 1)
INDEX_MONTHS = 12 * 14 + 3  # January 2010 to March 2024


def house_price(month, region):
    """The monthly house-price index of a region, month 1 being January
    2010: flat to 2013, then a steady rise, a little faster in Brussels and
    Flanders."""
    t = (month - 1) / 12
    growth = 0.045 + (0.01 if region <= 6 else 0.0)
    return round(100 * (1 + 0.02 * (region % 3)) * math.exp(growth * max(t - 3, 0)), 2)


# The tape columns in file order, with the data type each is read as (and,
# for list columns, the list that decodes them).
FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"),
    ("loanTermMaturity", "INTEGER"), ("loanBalOrig", "DECIMAL"), ("loanBalCurr", "DECIMAL"),
    ("loanBalOrigAdj", "DECIMAL"), ("loanBalCurrAdj", "DECIMAL"), ("loanPriorChargeAmt", "DECIMAL"),
    ("loanAssoLoanBalOrig", "DECIMAL"), ("loanAssoLoanBalCurr", "DECIMAL"), ("loanPayFreq", "INTEGER"),
    ("loanPayInstallment", "DECIMAL"), ("loanMortgageType", "LIST", "lstMortgageType"),
    ("loanPurposeType", "INTEGER"), ("loanFlagFTB", "BOOLEAN"), ("loanPayHoliday", "BOOLEAN"),
    ("loanIRType", "LIST", "lstIRType"), ("loanInterestResetDate", "DATE"), ("loanOriginator", "INTEGER"),
    ("loanArrsMonths", "DECIMAL"), ("loanIsFlexible", "BOOLEAN"), ("loanWorstArrearsLast5yAmt", "DECIMAL"),
    ("loanOther1", "BOOLEAN"), ("loanOther2", "BOOLEAN"), ("loanPrimaryServicer", "INTEGER"),
    ("loanSpecialServicer", "INTEGER"), ("borrEmplType", "INTEGER"), ("borrCertificationType", "INTEGER"),
    ("borrPrimaryGrossIncome", "DECIMAL"), ("borrSecondaryGrossIncome", "DECIMAL"), ("guarGrossIncome", "DECIMAL"),
    ("propPurposeType", "INTEGER"),
    ("propValueOrig", "DECIMAL"), ("propValueLatest", "DECIMAL"), ("propValueDateLatest", "DATE"),
    ("propForeclosureValue", "DECIMAL"), ("propNewOld", "LIST", "lstNewOld"), ("propPostCodeL", "INTEGER"),
    ("loanAmortFlag", "BOOLEAN"), ("loanConstructionDeposit", "DECIMAL"), ("loanNHGguarantee", "BOOLEAN"),
    ("loanNumericOther1", "DECIMAL"),
]

# The calculated columns that no Belgian step computes, in the order of the
# override file's fields after its key.
OVERRIDDEN = ["cPropValueLatestAdj", "cOLTV", "cCLTV", "cCLTVIndexed", "cEffectiveLoanIR", "cLoanEADOnNHG",
              "cTotalConstructionDepositBorr", "cBorrBKRHit", "cSustitutionHit", "cPriorChargeIR", "cOTMNotCapped"]

OUTPUT = ["cDTIBorr", "cDTIClass", "cIndexation", "cIndexedPropValue", "cOLTV", "cOLTVBand", "cBaseFoF",
          "cSecurityTypeHit", "cFoFHitTotal", "cFoFAdjperLoan", "cFoFAdjperLoanWithServCredit", "cMVDAdj",
          "cIndexedPropValuePostMVDAdj", "cLoanCarryCost", "cLoanPriorChargeCost", "cForeclosureCost", "cIsNHGTotal",
          "cBorrowerNHGCover", "cBorrowerRRBeforeNHG", "cBorrowerRR", "cBorrowerLS"]


def build():
    from config_xml import el, lst, op, product, ratio_of_sums, var

    assumptions = config_xml.Assumptions(SCEN)
    out = assumptions.out
    scalar, vector, by_scenario = assumptions.scalar, assumptions.vector, assumptions.by_scenario
    table, scen_table, spectrum_table = assumptions.table, assumptions.scen_table, assumptions.spectrum_table
    spectrum = config_xml.numbered_spectrum

    def stressed(aaa, b):
        """Six values from AAA down to B, evenly spaced."""
        return [round(aaa + (b - aaa) * i / 5, 4) for i in range(6)]

    def flat(code, classes):
        scen_table(code, [(c, [1.0] * 6) for c in classes])

    # Dates: the run at mid-2024; the house-price index runs monthly from
    # January 2010 to March 2024 (the limit lies later, so the end stands).
    for code, value in [("aDateRun", RUN_DATE), ("aIndexStartDate", "2010-01-01"), ("aIndexEndDate", "2024-03-31"),
                        ("aIndexEndDateLimit", "2024-12-31")]:
        scalar(code, "DATE", value)
    vector("aRegionsToJRegions", [(r, JUMBO_REGION[r]) for r in REGIONS])
    table("aIndexTable", [(m, [(r, house_price(m, r)) for r in REGIONS]) for m in range(1, INDEX_MONTHS + 1)])
    for code, value in [("aIndexCreditAppreciation", 0.5), ("aIndexCreditDepreciation", 1.0),
                        ("aIndexCreditAppreciationJHTest", 1.0), ("aBorrIncomeMinLimit", 12000),
                        ("aDefaultDTI", 0.35), ("aMaxDTI", 0.8), ("aConstructionDepositAssumption", 20000),
                        ("aSecondChargeLoanBELHit", 1.2), ("aServicerCreditRatioFoF", 0.5),
                        ("aServicerCreditRatioLS", 0.5)]:
        scalar(code, "DECIMAL", value)
    for code, value in [("aNonAmortBool", "TRUE"), ("aGoodPerformanceAdjUse", "TRUE"),
                        ("aApplyMVDHaircutNewBuild", "TRUE")]:
        scalar(code, "BOOLEAN", value)

    # Base frequency by OLTV band (1 to 6) and DTI class (1 to 5), stress by
    # scenario; loans in arrears by their arrears band.
    table("aDefaultTable", [(o, [(d, round(0.005 * o * (1 + 0.3 * (d - 1)), 5)) for d in range(1, 6)])
                            for o in range(1, 7)])
    by_scenario("aDefaultScen", stressed(4.5, 1.5))
    scen_table("aDefaultTableArrears", [(1, stressed(0.3, 0.12)), (2, stressed(0.6, 0.35)), (3, [1.0] * 6)])

    # Hits of the default steps.
    scen_table("aUnderwriterHit", [(1, [1.0] * 6), (2, [1.1] * 6), (3, [1.2] * 6)])
    assumptions.matrix3d("aCertificationTypeHit",
                         [(c, e, s, 1.0 if c == 1 else 1.15) for c in (1, 2) for e in (1, 2, 3) for s in SCEN])
    scen_table("aEmploymentTypeHit", [(1, [1.0] * 6), (2, [1.2] * 6), (3, [1.3] * 6)])
    scen_table("aLoanPurposeHit", [(1, [1.0] * 6), (2, [1.1] * 6), (3, [1.2] * 6)])
    # By list code: 1 Annuity, 2 Linear, 3 Interest Only, 4 Savings, 5 Bank
    # Savings, 6 Life, 7 Universal Life.
    scen_table("aMortgageRepaymentType", [(1, [1.0] * 6), (2, [0.95] * 6), (3, [1.3] * 6), (4, [1.0] * 6),
                                          (5, [1.0] * 6), (6, [1.1] * 6), (7, [1.15] * 6)])
    # By payment frequency: 1 a monthly instalment, 2 one every two months,
    # 3 a quarterly one.
    scen_table("aPayFreqHit", [(1, [1.0] * 6), (2, [1.0] * 6), (3, [1.05] * 6)])
    scen_table("aArrearHit", [(1, [1.0] * 6), (2, [1.0] * 6), (3, [1.0] * 6)])
    scen_table("aIRHit", [(1, [1.0] * 6), (2, [1.1] * 6)])
    scen_table("aPropertyPurposeHit", [(1, [1.0] * 6), (2, [1.25] * 6)])
    flat("aSeasoningHit", (1, 2, 3))
    for code, value in [("aFTBHit", 1.05), ("aPayHolidayHit", 1.2), ("aPaymethodHit", 1.0), ("aPropValuerHit", 1.0),
                        ("aAggressiveLendingHit", 1.0), ("aOther1Hit", 1.15), ("aOther2Hit", 1.0),
                        ("aConstructionDepositHit", 1.1)]:
        by_scenario(code, [value] * 6)
    vector("aGoodPerformanceAdj", [(1, 1.0), (2, 0.95), (3, 0.9)])

    # Servicers: ratings by servicer code, credits by rating and scenario.
    scalar("aPrimServicerRatingIfMissing", "LIST", "Average", "lstServicerRatingsList")
    scalar("aSpecServicerRatingIfMissing", "LIST", "Average", "lstServicerRatingsList")
    for code in ("aPrimaryServicerRating", "aSpecialServicerRating"):
        vector(code, [(1, "Strong"), (2, "Average")])
    for code in ("aPrimaryServicerCredit", "aSpecialServicerCredit"):
        scen_table(code, [(1, [0.95] * 6), (2, [1.0] * 6), (3, [1.1] * 6)])

    # Market value decline by province and scenario; jumbo classes by indexed
    # value in the three jumbo regions; new builds 5 % off.
    scen_table("aMVDTable", [(r, stressed(0.38 + 0.01 * (r % 4), 0.15)) for r in REGIONS])
    spectrum_table("aJRegions", [(j, [(0, 1), (500000, 2), (900000, 3)]) for j in (1, 2, 3)])
    scen_table("aJumboAdj", [(1, [1.0] * 6), (2, stressed(0.92, 0.97)), (3, stressed(0.85, 0.93))])
    vector("aMVDHaircutNewBuild", [(1, 0.95), (2, 0.95), (3, 0.97)])

    # Recovery: carry in months, foreclosure costs, the guarantee's payout.
    by_scenario("aCarryTimeHorizon", stressed(24, 12))
    by_scenario("aForeclosureCostVariable", stressed(0.07, 0.04))
    by_scenario("aForeclosureCostFixed", stressed(5000, 2500))
    by_scenario("aPayoutRatio", stressed(0.85, 0.95))

    lists = [
        lst("lstStressScenarios", list(zip(SCEN, SCENARIOS))),
        lst("lstMortgageType", [(1, "Annuity"), (2, "Linear"), (3, "Interest Only"), (4, "Savings"),
                                (5, "Bank Savings"), (6, "Life"), (7, "Universal Life")]),
        lst("lstIRType", [(1, "FIXED"), (2, "FLOATING")]),
        lst("lstNewOld", [(1, "Old"), (2, "New"), (3, "Renovated")]),
        lst("lstServicerRatingsList", [(1, "Strong"), (2, "Average"), (3, "Weak")]),
    ]
    spectra = [
        spectrum("lstOLTVClass", [0, 0.6, 0.7, 0.8, 0.9, 1.0]),
        spectrum("lstDTIClass", [0, 0.2, 0.3, 0.4, 0.5]),
        spectrum("lstCurrentArrearsClass", [0, 1, 3]),
        spectrum("lstSeasoning", [0, 12, 60]),
        spectrum("lstSeasoningGoodPerf", [0, 36, 60]),
    ]

    # The pool figures every bundled example reports, under the same names and
    # units: the Belgian recovery rate and loss severity are the borrower's
    # (cBorrowerRR, cBorrowerLS, on the borrower's last loan), weighted by the
    # borrower's defaulting balance; then the balance-weighted frequency and
    # the guarantee's covers.
    borrower_defaulting = op("*", var("cFoFAdjperBorrower"), var("cBalRRperBorrower"))
    reports = config_xml.pool_reports(SCEN, rr="cBorrowerRR", rr_weight=borrower_defaulting,
                                      loss=op("*", var("cBorrowerLS"), borrower_defaulting))
    reports += [
        ratio_of_sums("rWAFF", product("cFoFAdjperLoan", "loanBalCurr"), var("loanBalCurr"), SCEN,
                      codes=("weighted", "balance", "wa")),
        config_xml.sum_report("rNHGCover", var("cBorrowerNHGCover"), SCEN),
    ]

    overridden = el("OverriddenFields", el("CalculatedFields", "".join(el("Field", el("Code", c)) for c in OVERRIDDEN)))
    run_options = config_xml.run_options(
        "".join(config_xml.scenario(c, v) for c, v in zip(SCENARIOS, SCEN)),
        config_xml.data_file("Pool_BelgianExample.csv",
                             [el("FileNameCalculatedOverride", "Override_BelgianExample.csv")]
                             + config_xml.result_files(SCENARIOS, "Result_BelgianExample_{}.csv")),
        [config_xml.output_field(c) for c in OUTPUT], deal_file="Result_BelgianExample_Deal.xml", serialize=None,
        use_binary=None, shared_lines=config_xml.ONE_A_LINE)
    return config_xml.document("BEL", run_options, [config_xml.field(f) for f in FIELDS], lists + spectra, out,
                               reports, name="Belgium", general=config_xml.general("20000"),
                               before_assumptions=[overridden])


if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), build())
