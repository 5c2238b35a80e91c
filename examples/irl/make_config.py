#!/usr/bin/env python3
"""Writes config.xml, the bundled Irish example deal: every list, spectrum,
scalar, vector and table that the Irish model (model code 9) reads.
Scenarios 1 to 3 stand for B, BBB and AAA stress. generate_tape.py imports
FIELDS from here, so the tape and the field definitions always share one
column order."""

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

SCEN = [1, 2, 3]

# The tape columns in file order, with the data type each is read as (a list
# column names its list after the type); the generator writes the same order.
# Employment and mortgage types are list columns: the default hit steps look
# their codes up in the hit tables, the Irish steps read their names.
FIELDS = [
    ("loanID", "TEXT"), ("loanPartID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"),
    ("loanBalOrig", "DECIMAL"), ("loanBalCurr", "DECIMAL"), ("loanBalOrigAdj", "DECIMAL"),
    ("loanBalCurrAdj", "DECIMAL"), ("loanPriorChargeAmt", "DECIMAL"),
    ("loanIsFlexible", "BOOLEAN"), ("loanMaxDrawableAmt", "DECIMAL"), ("loanAssoLoanBalOrig", "DECIMAL"),
    ("loanAssoLoanBalCurr", "DECIMAL"), ("loanPayFreq", "INTEGER"), ("loanPayInstallment", "DECIMAL"),
    ("loanMortgageType", "LIST", "lstMortgageType"), ("loanPurposeType", "INTEGER"), ("loanFlagBTL", "BOOLEAN"),
    ("loanFlagFTB", "BOOLEAN"), ("loanFlagDebtConsolidation", "BOOLEAN"), ("loanIRMargin", "DECIMAL"),
    ("loanCurrCoupon", "DECIMAL"), ("loanOriginator", "INTEGER"), ("loanICR", "DECIMAL"),
    ("loanArrsMonths", "DECIMAL"), ("loanWorstArrearsLast5yAmt", "DECIMAL"), ("propValueLatest", "DECIMAL"),
    ("propValueDateLatest", "DATE"), ("propValuationTypeLatest", "INTEGER"), ("propRegion2", "INTEGER"),
    ("borrPrimaryGrossIncome", "DECIMAL"), ("borrSecondaryGrossIncome", "DECIMAL"), ("borrEmplType", "LIST", "lstEmplType"),
    ("borrCertificationType", "INTEGER"), ("guarGrossIncome", "DECIMAL"), ("borrFlagBOIVA", "BOOLEAN"),
    ("borrBOIVAYearDischarged", "DECIMAL"), ("borrPriorMortgageArr_upto6M", "DECIMAL"),
    ("borrPriorMortgageArr_above6M", "DECIMAL"), ("loanOther1", "BOOLEAN"), ("loanOther2", "BOOLEAN"),
    ("loanOther3", "BOOLEAN"), ("loanOther4", "BOOLEAN"), ("loanOther5", "BOOLEAN"),
    ("borrJudgValue_satisfied", "DECIMAL"), ("borrJudgValue_unsatisfied", "DECIMAL"),
    ("borrJudgNo_satisfied", "INTEGER"), ("borrJudgNo_unsatisfied", "INTEGER"), ("borrJudgYears", "DECIMAL"),
    ("borrSatisfiedJudgYears", "DECIMAL"), ("loanFlagScheduledPayment", "BOOLEAN"),
    ("dateRestructureStarted", "DATE"), ("dateRestructureEnded", "DATE"), ("propConstructionLoan", "INTEGER"),
    ("propRestructuredLoan", "INTEGER"), ("worstArrearsSinceRestructureEnded", "DECIMAL"),
    # The remaining loan-table columns; the generator leaves most of them empty.
    ("rowNumber", "INTEGER"), ("loanTermMaturity", "INTEGER"), ("loanDenominationCurrency", "TEXT"),
    ("loanAssociatedLoanType", "TEXT"), ("loanPayMethod", "TEXT"), ("loanPayHoliday", "BOOLEAN"),
    ("loanFlagSubsidised", "BOOLEAN"), ("loanFlagBridgeLoan", "BOOLEAN"), ("loanIRType", "TEXT"),
    ("loanIRIndex", "TEXT"), ("loanInterestResetDate", "DATE"), ("loanIREffective", "DECIMAL"),
    ("loanAssoLoanIRType", "TEXT"), ("loanAssoLoanIRIndex", "TEXT"), ("loanAssoLoanIREffective", "DECIMAL"),
    ("loanAssocLoanIRMargin", "DECIMAL"), ("loanUWSource", "INTEGER"), ("loanOLTV", "DECIMAL"),
    ("loanCLTV", "DECIMAL"), ("loanAssoLoanArrsMonths", "DECIMAL"), ("loanArrsBalance", "DECIMAL"),
    ("loanSecurityType", "TEXT"), ("loanMIProvider", "TEXT"), ("loanMIAttachmentFloor", "DECIMAL"),
    ("loanMILoanMaxCoverAmt", "DECIMAL"), ("loanEmployeeLoan", "BOOLEAN"), ("propPropertyType", "INTEGER"),
    ("propPurposeType", "INTEGER"), ("propValueOrig", "DECIMAL"), ("propValueDateOrig", "DATE"),
    ("propValuationTypeOrig", "INTEGER"), ("propAVMValuationConfidence", "DECIMAL"),
    ("propForeclosureValue", "DECIMAL"), ("propRegion1", "INTEGER"), ("propPostCode", "TEXT"),
    ("propFlagInsurance", "BOOLEAN"), ("propNewOld", "TEXT"), ("borrCreditScoreFromLender", "DECIMAL"),
    ("borrFlagLifeInsurance", "BOOLEAN"), ("borrDTI", "DECIMAL"), ("borrRegion1", "INTEGER"),
    ("borrRegion2", "INTEGER"), ("borrPostCode", "TEXT"), ("borrAge", "DECIMAL"), ("borrResident", "BOOLEAN"),
    ("borrNationality", "TEXT"), ("borrCCJValue_satisfied", "DECIMAL"), ("borrCCJValue_unsatisfied", "DECIMAL"),
    ("loanProductType", "TEXT"), ("loanFlagRTB", "BOOLEAN"), ("loanRTBPurchPrice", "DECIMAL"),
    ("loanRTBDiscountProtect", "DECIMAL"), ("loanRTBPurchDate", "DATE"), ("propAVMValue", "DECIMAL"),
    ("propAVMValuationDate", "DATE"), ("loanAdverseCreditType", "TEXT"), ("propAVMProvider", "TEXT"),
    ("propFlagBuilderDeposit", "BOOLEAN"), ("borrCCJNo_satisfied", "INTEGER"),
    ("borrCCJNo_unsatisfied", "INTEGER"), ("borrCCJYears", "DECIMAL"), ("borrCCJSatisfiedYears", "DECIMAL"),
    ("propConstructionYear", "INTEGER"), ("loanServicer", "TEXT"), ("loanPrimaryServicer", "TEXT"),
    ("loanSpecialServicer", "TEXT"), ("loanTeaserPeriodEndDate", "DATE"),
    ("loanDiscountDuringTeaserPeriod", "DECIMAL"),
]

# Each scenario's Value is its place in the data file's result list.
RUN_SCENARIOS = [("B", 1), ("BBB", 2), ("AAA", 3)]

# The calculated columns of each scenario's result file, one row per loan
# after the loan's row number.
OUTPUT = ["cOLTV", "cCLTVIndexed", "cDTIBorr", "cFoFAdjperLoan", "cLoanRR", "cLoanLoss"]


def build():
    from config_xml import lst

    assumptions = config_xml.Assumptions(SCEN)
    out = assumptions.out
    scalar, vector, by_scenario = assumptions.scalar, assumptions.vector, assumptions.by_scenario
    table, scen_table, spectrum_table = assumptions.table, assumptions.scen_table, assumptions.spectrum_table

    # Bands numbered from 1 in the order of their lower bounds.
    spectrum = config_xml.numbered_spectrum

    # Scalars
    for code, value in [("aEURIBOR", 0.0385), ("aEURIBORFLOOR", 0.0), ("aLoanIRMarginDef", 0.025),
                        ("aFirstChargeStablisedMargin", 0.03), ("aOrigTermDef", 300),
                        ("aBorrTotalNetIncomeMinLimit", 12000),
                        ("aBorrDTIMinLimit", 0.0), ("aBorrDTIMaxLimit", 1.5), ("aBorrDTIReplaceValue", 0.6),
                        ("aMaxOLTV", 1.5), ("aMaxCLTV", 1.5), ("aLoanPriorChargeAmtDef", 0.0), ("aFadvMaxLTV", 0.0),
                        ("aServicerCreditRatioFoF", 0.0), ("aServicerCreditRatioLS", 0.0),
                        ("aMortgageTypeBTLIRL", 1.3), ("aConstructionHit", 1.2), ("aIMHit", 1.1),
                        ("aOther1HitIRL", 1.0), ("aOther2HitIRL", 1.0), ("aOther3HitIRL", 1.0), ("aOther4HitIRL", 1.0),
                        ("aFTBHitIRL", 1.05), ("aAdverseInfoMissingHitIRL", 1.0), ("aCLTVAbove90Threshold", 0.9),
                        ("aMissingICRForBTL", 1.0), ("aMissingICRForNotBTL", 1.0), ("aICRCapForBTL", 3.0),
                        ("aMIAttachmentFloorDef", 0.0)]:
        scalar(code, "DECIMAL", value)
    scalar("aLoanTermOrigDef", "INTEGER", 300)
    # The share of a rise or a fall of the house-price index that the indexed
    # value takes: 0, so that the index does not move the value (what a
    # configuration without them would take, given so that -dlog has none to
    # name).
    for code in ["aIndexCreditAppreciation", "aIndexCreditDepreciation", "aIndexCreditAppreciationJHTest"]:
        scalar(code, "DECIMAL", 0.0)
    scalar("aDateRun", "DATE", "2024-06-30")
    scalar("aIndexStartDate", "DATE", "2015-01-01")
    scalar("aIndexEndDate", "DATE", "2024-03-31")
    scalar("aDrawnToMaxDrawAmt", "BOOLEAN", "FALSE")
    scalar("aGoodPerformanceAdjUse", "BOOLEAN", "TRUE")

    # Base frequency: OLTV band (1 to 5) by DTI class (1 to 4), stress by scenario.
    table("aDefaultTable", [(o, [(d, round(0.01 * o * (1 + 0.5 * (d - 1)), 4)) for d in range(1, 5)])
                            for o in range(1, 6)])
    by_scenario("aDefaultScen", [1.0, 1.8, 3.0])
    scen_table("aDefaultTableArrears", [(1, [0.25, 0.4, 0.6]), (2, [0.5, 0.7, 0.9]), (3, [1.0, 1.0, 1.0])])
    for code in ["aOther1Hit", "aOther2Hit", "aOther3Hit", "aOther4Hit", "aOther5Hit", "aFTBHit",
                 "aAdverseInfoMissingHit", "aDebtConsHit", "aRTBHit", "aPayHolidayHit"]:
        by_scenario(code, [1.0, 1.0, 1.0])
    # Base hit tables by class, filled from the Irish vectors after loading.
    for code in ["aUnderwriterHit", "aMortgageRepaymentType", "aBalloonRiskHit", "aCCJAmountHit", "aCCJTimingHit",
                 "aBOTimingHit", "aPriorMtgArrs1to6Hit", "aPriorMtgArrs7to12Hit"]:
        scen_table(code, [(c, [1.0, 1.0, 1.0]) for c in (1, 2, 3)])
    for code, values in [("aUnderwriterHitIRL", [1.0, 1.1, 1.25]), ("aMortgageRepaymentTypeIRL", [1.0, 1.15, 1.3]),
                         ("aBalloonRiskHitIRL", [1.0, 1.1, 1.3]), ("aCCJAmountHitIRL", [1.0, 1.3, 1.8]),
                         ("aCCJTimingHitIRL", [1.8, 1.4, 1.1]), ("aBOTimingHitIRL", [2.5, 1.8, 1.3]),
                         ("aPriorMtgArrs1to6HitIRL", [1.0, 1.2, 1.5]), ("aPriorMtgArrs7to12HitIRL", [1.0, 1.5, 2.0])]:
        vector(code, [(0, 0.0)] + list(zip((1, 2, 3), values)))
    vector("aMortgageTypeIRL", [(0, 1.0), (1, 1.2), (2, 1.5), (3, 1.1)])
    # Restructuring codes 1 to 12; 13 none; 14 "greater then 2 years".
    vector("aRestructureHit", [(c, 1.0 if c == 13 else (1.15 if c == 14 else 1.5)) for c in range(1, 15)])
    scen_table("aLoanPurposeHit", [(1, [1.0, 1.0, 1.0]), (2, [1.1, 1.1, 1.1]), (3, [1.2, 1.2, 1.2]),
                                   (4, [1.0, 1.0, 1.0])])
    vector("aGoodPerformanceAdj", [(1, 1.0), (2, 0.9), (3, 0.8)])
    # The base hits that the Irish deal leaves neutral, by code 0 to 10 (an empty
    # cell reads code 0): employment type (codes of lstEmplType), currency, pay
    # frequency, arrears, rate type, property purpose and seasoning.
    for code in ["aEmploymentTypeHit", "aFXHit", "aPayFreqHit", "aArrearHit", "aIRHit", "aPropertyPurposeHit",
                 "aSeasoningHit"]:
        scen_table(code, [(c, [1.0, 1.0, 1.0]) for c in range(0, 11)])
    for code in ["aPaymethodHit", "aPropValuerHit", "aAggressiveLendingHit"]:
        by_scenario(code, [1.0, 1.0, 1.0])
    # Jumbo classes by jumbo region: class 2 from an indexed value of 750,000.
    spectrum_table("aJRegions", [(r, [(0, 1), (750000, 2)]) for r in range(0, 5)])
    table("aEmplCertifHitIRL", [(1, [(1, 1.0), (2, 1.3), (3, 1.6)]), (2, [(1, 1.0), (2, 1.1), (3, 1.2)])])
    assumptions.matrix3d("aCertificationTypeHit", [(c, e, s, 1.0) for c in (1, 2) for e in range(1, 11) for s in SCEN])

    # Taxes by band: levy 0.5 %, 2 %, 4.5 % (bands from 0, 12012, 70044);
    # income tax 20 % and 40 % (single band 2 from 42000); insurance 4 % from 18304.
    vector("aTaxTableLevy", [(1, 0.005), (2, 0.02), (3, 0.045)])
    vector("aTaxTableCumulLevy", [(1, 0.0), (2, 9600), (3, 42000)])
    vector("aTaxTable", [(1, 0.2), (2, 0.4)])
    vector("aTaxTableCumulSingle", [(1, -3750), (2, 4650)])
    vector("aTaxTableCumulSelfEmp", [(1, -3750), (2, 4650)])
    vector("aTaxTableCumulJoint", [(1, 0.0), (2, 0.0)])
    vector("aNIEmplTable", [(1, 0.0), (2, 0.04)])
    vector("aNIEmplTableCumul", [(1, 0.0), (2, 0.0)])
    vector("aNISelfEmplTable", [(1, 0.0), (2, 0.04)])
    vector("aNISelfEmplTableCumul", [(1, 0.0), (2, 0.0)])

    # Property: regions 1 to 4, haircuts by originator (1, 2) and valuation type (1 to 3).
    vector("aRegionsToJRegions", [(r, r) for r in range(1, 5)])
    table("aPropertyHaircutOLTV", [(o, [(v, h) for v, h in zip((1, 2, 3), (0.0, 0.05, 0.1))]) for o in (1, 2)])
    table("aPropertyHaircutCLTV", [(o, [(v, h) for v, h in zip((1, 2, 3), (0.0, 0.03, 0.08))]) for o in (1, 2)])
    table("aPropertyHaircutOLTVIRL", [(1, [(1, 0.0)])])
    table("aPropertyHaircutCLTVIRL", [(1, [(1, 0.0)])])
    # House prices, quarter 1 (2015 Q1) to 37 (2024 Q1), by region.
    table("aIndexTable", [(q, [(r, round(100 * (1.015 + 0.002 * r) ** (q - 1), 2)) for r in range(1, 5)])
                          for q in range(1, 38)])
    scen_table("aMVDTable", [(r, [0.25 + 0.02 * r, 0.35 + 0.02 * r, 0.45 + 0.02 * r]) for r in range(1, 5)])
    scen_table("aJumboAdj", [(1, [1.0, 1.0, 1.0]), (2, [0.9, 0.85, 0.8])])

    # Foreclosure: surrender share, costs and months by scenario.
    by_scenario("aVolSurrender", [0.3, 0.25, 0.2])
    by_scenario("aForeclosureFixedLegal", [12000, 14000, 16000])
    by_scenario("aForeclosureFixedSurrender", [5000, 6000, 7000])
    by_scenario("aForeclosureVarLegal", [0.08, 0.09, 0.1])
    by_scenario("aForeclosureVarSurrender", [0.04, 0.05, 0.06])
    by_scenario("aForeclosureTimingLegal", [30, 36, 42])
    by_scenario("aForeclosureTimingSurrender", [12, 15, 18])

    spectra = [
        spectrum("lstOLTVClass", [0, 0.6, 0.8, 0.9, 1.0]),
        spectrum("lstDTIClass", [0, 0.25, 0.35, 0.45]),
        spectrum("lstICRClass", [0, 1.25, 1.5, 2.0]),
        spectrum("lstCurrentArrearsClass", [0, 3, 6]),
        spectrum("lstBOTimingClass", [0, 3, 6]),
        spectrum("lstCCJAmtClass", [0, 1, 5000]),
        spectrum("lstCCJTimingClass", [0, 2, 5]),
        spectrum("lstIOHitClass", [0, 5, 10]),
        spectrum("lstPriorArrsClass1to6Class", [0, 1, 3]),
        spectrum("lstPriorArrsClass7to12Class", [0, 1, 3]),
        spectrum("lstSeasoningGoodPerf", [0, 36, 60]),
        spectrum("lstSeasoning", [0, 12, 36, 60]),
        spectrum("lstIncomeTaxClassLevy", [0, 12012, 70044]),
        spectrum("lstIncomeTaxClassSingle", [0, 42000]),
        spectrum("lstIncomeNIEmplClass", [0, 18304]),
        spectrum("lstIncomeNISelfEmplClass", [0, 5000]),
    ]
    lists = [
        lst("lstStressScenarios", [(1, "B"), (2, "BBB"), (3, "AAA")]),
        lst("lstRestructureType", [(i, f"arrangement {i}") for i in range(1, 13)]
            + [(13, "none"), (14, "greater then 2 years")]),
        lst("lstRegion", [(1, "Dublin"), (2, "Leinster"), (3, "Munster"), (4, "Connacht-Ulster")]),
        lst("lstOriginator", [(1, "Bank A"), (2, "Bank B")]),
        # Employment codes as the certification hits expect them: 1 and 2
        # employees, 3 self-employed, 4 contractors (aEmplCertifHitIRL column 1
        # for codes 1 and 2, 3 for code 3, 2 for code 4). The income step reads
        # the item name, so "SELFEMPLOYED" is spelt exactly so.
        lst("lstEmplType", [(1, "EMPLOYEE"), (3, "SELFEMPLOYED"), (4, "CONTRACTOR")]),
        # The foreclosure-frequency steps read the item name "IO".
        lst("lstMortgageType", [(1, "REPAYMENT"), (2, "IO")]),
    ]

    # Pool figures for the deal result XML (Result_IrishExample_Deal.xml): the
    # figures every bundled example reports, under the same names and in the same
    # units (see config_xml.pool_reports). The Irish model carries each loan's
    # loss in cLoanLoss and has no per-loan loss severity, so the pool's loss
    # severity is the losses over the defaulting balance, as in every example.
    reports = config_xml.pool_reports([v for _, v in RUN_SCENARIOS])

    run_options = config_xml.run_options(
        "".join(config_xml.scenario(c, v) for c, v in RUN_SCENARIOS),
        config_xml.data_file("Pool_IrishExample.csv", config_xml.result_files([c for c, _ in RUN_SCENARIOS],
                                                                              "Result_IrishExample_{}.csv")),
        [config_xml.output_field(c) for c in OUTPUT], deal_file="Result_IrishExample_Deal.xml", run_mode=None,
        serialize=None, use_binary=None, shared_lines=config_xml.ONE_A_LINE)
    return config_xml.document("IRL", run_options, [config_xml.field(f) for f in FIELDS], lists + spectra, out, reports,
                               name="Ireland")


if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), build())
