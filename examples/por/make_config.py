#!/usr/bin/env python3
"""Writes config.xml, the bundled Portuguese example deal: every list,
spectrum, scalar, vector and table that the Portuguese model (model code 4)
reads, with plausible values for a Portuguese prime pool of floating and
fixed-rate annuities: a quarterly house-price index by region, income tax by
bands, foreclosure costs by value band. Scenario values 1 to 6 stand for AAA,
AA, A, BBB, BB and B. generate_tape.py imports FIELDS and the regions from
here, so the tape and the field definitions always share one column
order."""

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
# The tape's region is the district (propRegion2, 1 to 20); the model takes
# its region, 1 Norte, 2 Centro, 3 Lisboa, 4 Alentejo, 5 Algarve, 6 Açores or
# 7 Madeira, from aRegionsToJRegions.
REGION_OF_DISTRICT = {1: 1, 2: 4, 3: 1, 4: 1, 5: 2, 6: 2, 7: 4, 8: 5, 9: 2, 10: 2, 11: 3, 12: 4, 13: 1, 14: 3,
                      15: 3, 16: 1, 17: 1, 18: 2, 19: 6, 20: 7}
REGIONS = list(range(1, 8))
# Quarterly house prices from the first quarter of 2008 to the first of 2024.
INDEX_START_YEAR = 2008
INDEX_QUARTERS = 4 * 16 + 1


def house_price(quarter, region):
    """The index of a region in a quarter (1 is the first of 2008): a fall
    to 2013, then a rise, fastest in Lisboa and the Algarve."""
    t = (quarter - 1) / 4
    fall = 1 - 0.18 * min(t, 5.5) / 5.5
    rise = (1.05 + (0.025 if region in (3, 5) else 0.0)) ** max(t - 5.5, 0)
    return round(100 * fall * rise, 2)


# The tape columns in file order, with the data type each is read as (and,
# for list columns, the list that decodes them).
FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"),
    ("loanTermMaturity", "INTEGER"), ("loanBalOrig", "DECIMAL"), ("loanBalCurr", "DECIMAL"),
    ("loanBalOrigAdj", "DECIMAL"), ("loanBalCurrAdj", "DECIMAL"), ("loanPriorChargeAmt", "DECIMAL"),
    ("loanAssoLoanBalOrig", "DECIMAL"), ("loanAssoLoanBalCurr", "DECIMAL"), ("loanIsFlexible", "BOOLEAN"),
    ("loanPayFreq", "INTEGER"), ("loanPayInstallment", "DECIMAL"), ("loanMortgageType", "LIST", "lstMortgageType"),
    ("loanPurposeType", "INTEGER"), ("loanFlagFTB", "BOOLEAN"), ("loanPayHoliday", "BOOLEAN"),
    ("loanIRType", "LIST", "lstIRType"), ("loanInterestResetDate", "DATE"), ("loanIRMargin", "DECIMAL"),
    ("loanIREffective", "DECIMAL"), ("loanDenominationCurrency", "INTEGER"), ("loanOriginator", "INTEGER"),
    ("loanArrsMonths", "DECIMAL"), ("loanWorstArrearsLast5yAmt", "DECIMAL"), ("loanOther1", "BOOLEAN"),
    ("loanOther2", "BOOLEAN"), ("propValueOrig", "DECIMAL"), ("propValueLatest", "DECIMAL"),
    ("propValueDateLatest", "DATE"), ("propRegion1", "INTEGER"), ("propRegion2", "INTEGER"),
    ("propPurposeType", "INTEGER"), ("propConstructionYear", "INTEGER"), ("borrPrimaryGrossIncome", "DECIMAL"),
    ("borrSecondaryGrossIncome", "DECIMAL"), ("borrEmplType", "INTEGER"), ("borrCertificationType", "INTEGER"),
    ("guarGrossIncome", "DECIMAL"), ("borrDTI", "DECIMAL"),
    # the Portuguese columns
    ("loanConstructionDeposit", "DECIMAL"), ("guarNumber", "INTEGER"), ("loanResidualOptionAmount", "DECIMAL"),
    ("borrPrimaryNetIncome", "DECIMAL"), ("borrBirthDate", "DATE"), ("loanLengthOfPaymentHoliday", "DECIMAL"),
    ("flagForeignBorr", "BOOLEAN"),
]

OUTPUT = ["cEffectiveLoanIR", "cIR_MDI", "cMDI", "cPriBorrTax", "cNetPriBorrIncome", "cDTIBorr", "cIndexation",
          "cOLTV", "cCLTVIndexed", "cBaseFoF", "cForeignBorrowerHit", "cGuarantorHit", "cPayHolidayHit",
          "cFoFHitTotal", "cFoFAdjperLoan", "cMVDAdj", "cIndexedPropValuePostMVDAdj", "cForeclosureCost",
          "cLoanCarryCost", "cFoFAdjperBorrower", "cBorrowerRR", "cBorrowerLoss"]

# Income tax: the lower bounds of the bands of the gross income, the rate of
# each band on the income above its bound, and the tax due up to the bound
# (the bounds cut to whole euros, as the model takes them).
TAX_BANDS = [0, 7500, 12000, 20000.5, 40000, 80000]
TAX_RATES = [0.145, 0.21, 0.265, 0.37, 0.45, 0.48]


def tax_due_below():
    due, total = [], 0.0
    for band, lower in enumerate(TAX_BANDS):
        if band > 0:
            total += (int(lower) - int(TAX_BANDS[band - 1])) * TAX_RATES[band - 1]
        due.append(round(total, 2))
    return due


def build():
    from config_xml import lst, op, product, ratio_of_sums, var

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

    # Dates: the run at mid-2024; the index runs by quarter from 2008 to the
    # first quarter of 2024.
    for code, value in [("aDateRun", "2024-06-30"), ("aIndexStartDate", "2008-01-01"),
                        ("aIndexEndDate", "2024-03-31")]:
        scalar(code, "DATE", value)
    vector("aRegionsToJRegions", sorted(REGION_OF_DISTRICT.items()))
    for code, value in [("aAdjFactorForBalCurr", 1.0), ("aEURIBOR", 0.037), ("aSocialSecurityContribution", 0.11),
                        ("aDefaultDTI", 0.35), ("aMaxDTI", 0.9), ("aIndexCreditAppreciation", 0.5),
                        ("aIndexCreditDepreciation", 1.0), ("aIndexCreditAppreciationJHTest", 1.0),
                        ("aFAdvOfOLTMV", 0.0), ("aForeignBorrowerHit", 1.25), ("aGuarantorHit", 0.9),
                        ("aResidualValueOptionHit", 1.2), ("aServicerCreditRatioFoF", 0.5),
                        ("aServicerCreditRatioLS", 0.5)]:
        scalar(code, "DECIMAL", value)
    scalar("aConstructYearDiffThreshold", "INTEGER", 2)
    scalar("aGoodPerformanceAdjUse", "BOOLEAN", "TRUE")

    # Income tax by band of lstIncomeTaxClass.
    vector("aTaxTable", list(enumerate(TAX_RATES, start=1)))
    vector("aTaxTableCumul", list(enumerate(tax_due_below(), start=1)))

    table("aIndexTable", [(q, [(r, house_price(q, r)) for r in REGIONS]) for q in range(1, INDEX_QUARTERS + 1)])

    # Base frequency by OLTV band (1 to 6) and DTI class (1 to 5), stress by
    # scenario; loans in arrears by their arrears band.
    table("aDefaultTable", [(o, [(d, round(0.006 * o * (1 + 0.3 * (d - 1)), 5)) for d in range(1, 6)])
                            for o in range(1, 7)])
    by_scenario("aDefaultScen", stressed(4.0, 1.4))
    scen_table("aDefaultTableArrears", [(1, stressed(0.3, 0.12)), (2, stressed(0.6, 0.35)), (3, [1.0] * 6)])

    # Hits of the default steps.
    scen_table("aUnderwriterHit", [(1, [1.0] * 6), (2, [1.1] * 6), (3, [1.2] * 6)])
    assumptions.matrix3d("aCertificationTypeHit",
                         [(c, e, s, 1.0 if c == 1 else 1.15) for c in (1, 2) for e in (1, 2, 3) for s in SCEN])
    scen_table("aEmploymentTypeHit", [(1, [1.0] * 6), (2, [1.2] * 6), (3, [1.3] * 6)])
    # Currency 1 the euro, 2 any other.
    scen_table("aFXHit", [(1, [1.0] * 6), (2, [1.3] * 6)])
    scen_table("aLoanPurposeHit", [(1, [1.0] * 6), (2, [1.1] * 6), (3, [1.2] * 6)])
    # By list code: 1 Annuity, 2 Linear, 3 Interest Only.
    scen_table("aMortgageRepaymentType", [(1, [1.0] * 6), (2, [0.95] * 6), (3, [1.3] * 6)])
    flat("aPayFreqHit", (1,))
    # By list code: 1 FLOATING, 2 FIXED, 3 MIXED.
    scen_table("aIRHit", [(1, [1.05] * 6), (2, [1.0] * 6), (3, [1.0] * 6)])
    scen_table("aPropertyPurposeHit", [(1, [1.0] * 6), (2, [1.25] * 6)])
    flat("aSeasoningHit", (1, 2, 3))
    for code, value in [("aFTBHit", 1.05), ("aPayHolidayHit", 1.2), ("aPaymethodHit", 1.0), ("aPropValuerHit", 1.0),
                        ("aAggressiveLendingHit", 1.0), ("aOther1Hit", 1.1), ("aOther2Hit", 1.0),
                        ("aSustitutionHit", 1.0)]:
        by_scenario(code, [value] * 6)
    vector("aGoodPerformanceAdj", [(1, 1.0), (2, 0.95), (3, 0.9)])

    # Market value decline by region and scenario; jumbo classes by indexed
    # value in each region.
    scen_table("aMVDTable", [(r, stressed(0.4 + (0.03 if r in (3, 5) else 0.0), 0.16)) for r in REGIONS])
    spectrum_table("aJRegions", [(r, [(0, 1), (450000, 2), (800000, 3)]) for r in REGIONS])
    scen_table("aJumboAdj", [(1, [1.0] * 6), (2, stressed(0.92, 0.97)), (3, stressed(0.85, 0.93))])

    # Recovery: a foreclosure cost rate by band of the stressed value, the
    # carry in months.
    vector("aForeclosureCostVariableTable", [(1, 0.08), (2, 0.06), (3, 0.05)])
    by_scenario("aCarryTimeHorizon", stressed(30, 15))

    lists = [
        lst("lstStressScenarios", list(zip(SCEN, SCENARIOS))),
        lst("lstMortgageType", [(1, "Annuity"), (2, "Linear"), (3, "Interest Only")]),
        lst("lstIRType", [(1, "FLOATING"), (2, "FIXED"), (3, "MIXED")]),
    ]
    spectra = [
        spectrum("lstOLTVClass", [0, 0.6, 0.7, 0.8, 0.9, 1.0]),
        spectrum("lstDTIClass", [0, 0.2, 0.3, 0.4, 0.5]),
        spectrum("lstCurrentArrearsClass", [0, 1, 3]),
        spectrum("lstSeasoning", [0, 12, 60]),
        spectrum("lstSeasoningGoodPerf", [0, 36, 60]),
        spectrum("lstIncomeTaxClass", TAX_BANDS),
        spectrum("lstForeclosureCostVarClass", [0, 100000, 300000]),
    ]

    # The pool figures every bundled example reports, under the same names and
    # units: the Portuguese recovery rate is the borrower and property's
    # (cBorrowerRR, on the group's last loan), weighted by the group's
    # defaulting balance, and its loss an amount already (cBorrowerLoss); then
    # the balance-weighted frequency.
    group_defaulting = op("*", var("cFoFAdjperBorrower"), var("cBalRRperBorrower"))
    reports = config_xml.pool_reports(SCEN, rr="cBorrowerRR", rr_weight=group_defaulting,
                                      loss=var("cBorrowerLoss"))
    reports += [
        ratio_of_sums("rWAFF", product("cFoFAdjperLoan", "loanBalCurr"), var("loanBalCurr"), SCEN,
                      codes=("weighted", "balance", "wa")),
    ]

    run_options = config_xml.run_options(
        "".join(config_xml.scenario(c, v) for c, v in zip(SCENARIOS, SCEN)),
        config_xml.data_file("Pool_PortugueseExample.csv",
                             config_xml.result_files(SCENARIOS, "Result_PortugueseExample_{}.csv")),
        [config_xml.output_field(c) for c in OUTPUT], deal_file="Result_PortugueseExample_Deal.xml",
        serialize=None, use_binary=None, shared_lines=config_xml.ONE_A_LINE)
    return config_xml.document("POR", run_options, [config_xml.field(f) for f in FIELDS], lists + spectra, out,
                               reports, name="Portugal", general=config_xml.general("20000"))


if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), build())
