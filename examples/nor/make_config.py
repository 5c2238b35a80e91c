#!/usr/bin/env python3
"""Writes the bundled Norwegian example deal: config.xml, with every list,
spectrum, scalar, vector and table that the Norwegian model (model code 11)
and the default steps it keeps read, at the shape its derivation needs, the
run options of six rating scenarios and the report section.

Regions 1 to 13 are Norwegian counties; region 14 is the region of a
postcode that "lstPostcode" does not hold, as the model has it.
generate_tape.py imports FIELDS and POSTCODES from here, so the tape, the
field definitions and the postcode list always agree."""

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

# The regions by their code: the row of aMVDTable and aRegionsToJRegions and
# the column of aIndexTable. 14 takes a postcode the list does not hold.
REGIONS = ["Oslo", "Akershus", "Vestland", "Trondelag", "Rogaland", "Innlandet", "Agder", "Nordland", "Troms",
           "Vestfold", "Ostfold", "Buskerud", "More og Romsdal", "Unknown"]
# Each region's yearly house-price growth from 2015 and its market value
# decline in AAA (half of it in B).
GROWTH = [0.055, 0.05, 0.04, 0.045, 0.02, 0.035, 0.035, 0.03, 0.03, 0.04, 0.04, 0.04, 0.03, 0.035]
DECLINE = [0.40, 0.38, 0.36, 0.36, 0.42, 0.34, 0.34, 0.35, 0.35, 0.36, 0.36, 0.36, 0.35, 0.42]
# Postcodes by region (the text before the first blank of propPostCode).
POSTCODES = {1: ["0150", "0252", "0368", "0484", "0560"], 2: ["1338", "1406", "2000"], 3: ["5003", "5145"],
             4: ["7010", "7030"], 5: ["4006", "4310"], 6: ["2317", "2609"], 7: ["4610", "4836"], 8: ["8006"],
             9: ["9008"], 10: ["3110"], 11: ["1607"], 12: ["3015"], 13: ["6002"]}
# The index quarters: 2015 Q1 (row 1) to 2024 Q4 (row 40).
INDEX_QUARTERS = 40

FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("propertyID", "TEXT"),
    ("loanDateOrig", "DATE"), ("loanMaturityDate", "DATE"), ("loanTermOrig", "INTEGER"),
    ("loanTermMaturity", "INTEGER"), ("loanBalOrig", "DECIMAL"), ("loanBalCurr", "DECIMAL"),
    ("loanBalOrigAdj", "DECIMAL"), ("loanBalCurrAdj", "DECIMAL"), ("loanPriorChargeAmt", "DECIMAL"),
    ("loanAssoLoanBalOrig", "DECIMAL"), ("loanAssoLoanBalCurr", "DECIMAL"),
    ("loanIsFlexible", "BOOLEAN"), ("loanMaxDrawableAmt", "DECIMAL"), ("loanPayFreq", "INTEGER"),
    ("loanPayInstallment", "DECIMAL"), ("loanMortgageType", "LIST", "lstMortgageType"),
    ("loanPurposeType", "LIST", "lstPurpose"), ("loanFlagBTL", "BOOLEAN"), ("loanFlagFTB", "BOOLEAN"),
    ("loanPayHoliday", "BOOLEAN"), ("loanIRType", "INTEGER"), ("loanIRMargin", "DECIMAL"),
    ("loanOriginator", "INTEGER"), ("loanICR", "DECIMAL"), ("loanArrsMonths", "DECIMAL"),
    ("loanMIProvider", "LIST", "lstMIProvider"), ("loanMIAttachmentFloor", "DECIMAL"), ("loanProductType", "TEXT"),
    ("loanCurrCoupon", "DECIMAL"), ("loanFlagDebtConsolidation", "BOOLEAN"), ("loanFlagRTB", "BOOLEAN"),
    ("loanRTBPurchPrice", "DECIMAL"), ("loanRTBDiscountProtect", "TEXT"), ("loanRTBPurchDate", "DATE"),
    ("loanOther1", "BOOLEAN"), ("loanOther2", "BOOLEAN"), ("loanOther3", "BOOLEAN"), ("loanOther4", "BOOLEAN"),
    ("loanOther5", "BOOLEAN"), ("loanTeaserPeriodEndDate", "DATE"), ("loanWorstArrearsLast5yAmt", "DECIMAL"),
    ("propValueOrig", "DECIMAL"), ("propValueLatest", "DECIMAL"), ("propValueDateLatest", "DATE"),
    ("propValuationTypeLatest", "LIST", "lstValuation"), ("propAVMValue", "DECIMAL"),
    ("propAVMValuationDate", "DATE"), ("propAVMValuationConfidence", "DECIMAL"), ("propAVMProvider", "INTEGER"),
    ("propRegion2", "INTEGER"), ("propPostCode", "TEXT"), ("propPurposeType", "INTEGER"),
    ("borrPrimaryGrossIncome", "DECIMAL"), ("borrSecondaryGrossIncome", "DECIMAL"), ("guarGrossIncome", "DECIMAL"),
    ("borrEmplType", "INTEGER"), ("borrCertificationType", "LIST", "lstCertification"), ("borrFlagBOIVA", "BOOLEAN"),
    ("borrBOIVAYearDischarged", "DECIMAL"), ("borrCCJValue_satisfied", "DECIMAL"),
    ("borrCCJValue_unsatisfied", "DECIMAL"), ("borrCCJNo_satisfied", "INTEGER"), ("borrCCJNo_unsatisfied", "INTEGER"),
    ("borrCCJYears", "DECIMAL"), ("borrCCJSatisfiedYears", "DECIMAL"), ("borrPriorMortgageArr_upto6M", "DECIMAL"),
    ("borrPriorMortgageArr_above6M", "DECIMAL"),
    # The Norwegian columns.
    ("propAVMValuationConfidLatest", "DECIMAL"), ("propAVMProviderLatest", "INTEGER"),
    ("borrPrimaryNetncome", "DECIMAL"), ("borrSecondaryNetIncome", "DECIMAL"),
]
COLUMNS = [f[0] for f in FIELDS]

# The result columns after the row number: the frequency, the decline, the
# recovery rate and the loss first, then the steps' figures in their order.
OUTPUT = [
    "cFoFAdjperLoan", "cMVDAdj", "cLoanRR", "cLoanLoss",
    "cRegionIndex", "cRegionJumbo", "cEffectiveLoanIR", "cPriorChargeIR", "cTotalBalOrigLoan", "cOTM", "cWAIR",
    "cOTMAdj", "cMDI", "cTotalMDIBorr", "cPriBorrTax", "cSecBorrTax", "cNetPriBorrIncome", "cNetSecBorrIncome",
    "cDTIBorr", "cDTIClass", "cPropValueDateAdj", "cAVMHaircut1", "cAVMHaircut2", "cAVMHaircut3",
    "cFAdvValuationIndex", "cPropIndexOfValYear", "cPropValueLatestAdj", "cPropValueLatestOLTVAdj", "cIndexOrig",
    "cIndexClose", "cPropIndexCredit", "cIndexation", "cIndexedPropValue", "cOLTV", "cOLTVBand",
    "cLoanBalCurrExclPrior", "cLoanBalCurrPlusPrior", "cCLTVIndexed", "cBaseFoFPriorSS", "cBaseFoF",
    "cBaseFoFWithArrears", "cUnderwriterHit", "cBankrupcyOrderHit", "cBorrCCJNo_total", "cLegalCaseHit", "cRTM",
    "cIOHitClass", "cBalloonHit", "cEmploymentHit", "cCertificationHit", "ctmp_PurRemHit", "ctmp_PurposeHit",
    "cLoanPurposeHit", "cIRHit", "cPropPurposeTypeHit", "cFTBHit", "cPayHolidayHit", "cArrearHit",
    "cPriorMortgArrHit", "cOther1Hit", "cOther5Hit", "cGoodPerformanceAdj", "cFoFHitTotal", "cServicerCreditLS",
    "cBaseMVD", "cJumboAdj", "cWAJumboAdj", "cIndexedPropValuePostMVDAdj", "cLoanBalCurrPlusPriorFAdv",
    "cCarryTimeHorizon", "cCarryCostRate", "cLoanCarryCost", "cLoanForeclosureCost", "cLoanFAdvMax",
    "cLoanLossExposurePostRTB", "cLoanMICreditPR", "cLoanMILoanMaxCoverAmtAdj", "cAdjPropValueforRR",
    "cLoanLossWithServCredit",
]

RUN_DATE = "2025-01-01"


def stressed(base, low=None):
    """One value per scenario: `base` in AAA falling with the stress to
    `low` (default 1) in B."""
    low = 1.0 if low is None else low
    return [round(low + (base - low) * s, 4) for s in STRESS]


def reports(w):
    """The pool figures every bundled example reports, under the same names
    and units, with the Norwegian columns (a loan's expected loss is its
    cLoanLoss, an amount that holds the frequency); w: the shared writer
    (config_xml)."""
    return w.pool_reports(SCEN)


def assumptions(config_xml):
    a = config_xml.Assumptions(SCEN)
    scalar, vector, table, by_scenario, scen_table, per_class = (a.scalar, a.vector, a.table, a.by_scenario,
                                                                 a.scen_table, a.from_one)

    def shape(code, rows, columns=SCEN):
        """A base table by class and scenario that the model fills: zeros at
        the shape its derivation writes."""
        table(code, [(r, [(s, 0) for s in columns]) for r in rows])

    # Preparation: the run date, the defaults of missing tape values, rates.
    scalar("aDateRun", "DATE", RUN_DATE)
    scalar("aPropRegionDef", "LIST", "Oslo", "lstRegion")
    scalar("aPropValueLatestDef", "DECIMAL", 3000000)
    scalar("aLoanIRMarginDef", "DECIMAL", 0.015)
    scalar("aLoanMortgageTypeDef", "LIST", "REPAYMENT", "lstMortgageType")
    scalar("aLoanDebtConsDef", "BOOLEAN", "FALSE")
    scalar("aLoanTermOrigDef", "INTEGER", 300)
    scalar("aLIBOR", "DECIMAL", 0.045)
    scalar("aFirstChargeStablisedMargin", "DECIMAL", 0.01)
    # Jumbo regions: 1 Oslo and Akershus, 2 the others.
    per_class("aRegionsToJRegions", [1, 1] + [2] * 12)
    scalar("aICRCapForBTL", "DECIMAL", 5)
    scalar("aMissingICRForBTL", "DECIMAL", 1.2)
    scalar("aMissingICRForNotBTL", "DECIMAL", 0)

    # Instalment, income tax and national insurance, debt-to-income.
    scalar("aOrigTermDef", "DECIMAL", 300)
    for code, value in [("aTaxPersonalAllowance", 100000), ("aTaxBasicRateThreshold", 200000),
                        ("aTaxHigherRateThreshold", 700000), ("aTaxStartingRate", 0.1), ("aTaxBasicRate", 0.22),
                        ("aTaxHigherRate", 0.35), ("aNIPrimaryThreshold", 1300), ("aNIAdditionalThreshold", 15000),
                        ("aUpEarningLimit", 16300), ("aNIRateBelowUpEarningLimit", 0.078),
                        ("aNIRateAboveUpEarningLimit", 0.02), ("aBorrDTIMinLimit", 0), ("aBorrDTIMaxLimit", 2),
                        ("aBorrTotalNetIncomeMinLimit", 50000), ("aBorrDTIReplaceValue", 0.5)]:
        scalar(code, "DECIMAL", value)

    # Property values: the automated valuations' haircuts, the valuation
    # defaults, the quarterly index, the originators' haircuts of the other
    # valuations.
    scalar("aIndexCredit50", "BOOLEAN", "TRUE")
    for code in ("aPropAVMValuationDateDef", "aPropValueDateLatestDef", "aLoanDateOrigDef"):
        scalar(code, "DATE", "2015-01-01")
    a.spectrum_table("aJRegions", [(1, [(0, 1), (8000000, 2)]), (2, [(0, 1), (5000000, 2)])])
    scalar("aAVMHaircut1", "DECIMAL", 0.02)
    per_class("aAVMAdj2", [0.03, 0.06])
    scalar("aMaxAVMHaircut", "DECIMAL", 0.15)
    a.spectrum_table("aAVMAdjOrig", [(p, [(0, 0.12), (0.7, 0.06), (0.85, 0.02)]) for p in (1, 2)])
    table("aIndexTable", [(q, [(r, round(100 * (1 + GROWTH[r - 1]) ** ((q - 1) / 4), 2)) for r in range(1, 15)])
                          for q in range(1, INDEX_QUARTERS + 1)])
    scalar("aIndexStartDate", "DATE", "2015-01-01")
    scalar("aIndexEndDate", "DATE", "2024-12-31")
    scalar("aIndexEndDateLimit", "DATE", "2025-12-31")
    # Valuation types 1 FULL and 2 AVM keep their columns; the model writes
    # columns 3 to 6 (INDEX, DESKTOP, DRIVEBY, OTHER) from the Norwegian
    # tables.
    for code in ("aPropertyHaircutCLTV", "aPropertyHaircutOLTV"):
        table(code, [(o, [(1, 0.02 * o), (2, 0.05), (3, 0), (4, 0), (5, 0), (6, 0)]) for o in (1, 2, 3)])
    for code in ("aPropertyHaircutCLTVNOR", "aPropertyHaircutOLTVNOR"):
        table(code, [(o, [(1, 0.1), (2, 0.08), (3, 0.06), (4, 0.15)]) for o in (1, 2, 3)])
    scalar("aIndexCreditAppreciation", "DECIMAL", 0.5)
    scalar("aIndexCreditDepreciation", "DECIMAL", 1.0)

    # Loan-to-value.
    scalar("aMaxOLTV", "DECIMAL", 1.5)
    scalar("aDrawnToMaxDrawAmt", "BOOLEAN", "TRUE")
    scalar("aLoanPriorChargeAmtDef", "DECIMAL", 0)
    scalar("aMaxCLTV", "DECIMAL", 1.5)

    # Base frequency: a mixed pool, whose loans take the prime tables for
    # the product PRIME and the sub-prime ones otherwise; buy-to-let its own.
    scalar("aTypeOfCollateral", "LIST", "MIXED", "lstCollateral")
    scalar("aTypeOfCollateral_PRIME", "LIST", "PRIME", "lstCollateral")
    scalar("aTypeOfCollateral_NCSUBPRIME", "LIST", "NCSUBPRIME", "lstCollateral")
    prime = [[0.004, 0.006, 0.009, 0.013], [0.006, 0.009, 0.013, 0.019], [0.009, 0.013, 0.019, 0.027],
             [0.013, 0.019, 0.027, 0.038], [0.019, 0.027, 0.038, 0.052], [0.027, 0.038, 0.052, 0.07]]
    for code, factor in (("aDefaultTable", 1.0), ("aDefaultTableBTL", 1.5), ("aDefaultTableSub", 2.5)):
        table(code, [(b, [(d, round(prime[b - 1][d - 1] * factor, 5)) for d in range(1, 5)]) for b in range(1, 7)])
    by_scenario("aDefaultScen", [4.0, 3.3, 2.6, 2.0, 1.5, 1.2])
    by_scenario("aDefaultScenBTL", [4.0, 3.3, 2.6, 2.0, 1.5, 1.2])
    by_scenario("aDefaultScenSub", [3.0, 2.6, 2.2, 1.8, 1.4, 1.1])
    scen_table("aDefaultTableArrears", [(1, stressed(0.3, 0.15)), (2, stressed(0.6, 0.4)), (3, stressed(0.9, 0.7))])
    scen_table("aDefaultTableArrearsSub", [(1, stressed(0.4, 0.2)), (2, stressed(0.7, 0.5)), (3, [1.0] * 6)])

    # Hits: one value per class in every scenario, spread by the model into
    # the base tables given here at their shape.
    shape("aUnderwriterHit", (1, 2, 3))
    per_class("aUnderwriterHitNOR", [1.0, 1.05, 1.15])
    shape("aBOTimingHit", (1, 2, 3))
    per_class("aBOTimingHitNOR", [2.5, 2.0, 1.4])
    per_class("aCCJTotalNumberHitNOR", [1.0, 1.3, 1.6])
    scalar("aCCJMaxHit", "DECIMAL", 2.0)
    shape("aCCJAmountHit", (1, 2, 3))
    per_class("aCCJAmountHitNOR", [1.0, 1.2, 1.5])
    shape("aCCJTimingHit", (1, 2, 3))
    per_class("aCCJTimingHitNOR", [1.4, 1.25, 1.1])
    shape("aBalloonRiskHit", (1, 2, 3, 4))
    per_class("aBalloonRiskHitNOR", [1.0, 1.5, 1.3, 1.1])
    shape("aEmploymentTypeHit", range(1, 11))
    a.matrix3d("aCertificationTypeHit", [(c, k, s, 0) for c in (1, 2, 3) for k in range(1, 11) for s in SCEN])
    table("aEmplCertifHitNOR", [(1, [(1, 1.0), (2, 0.9), (3, 1.2)]), (2, [(1, 1.3), (2, 1.2), (3, 1.5)]),
                                (3, [(1, 1.1), (2, 1.0), (3, 1.3)])])
    scalar("aPurchaseIDX", "INTEGER", 1)
    scalar("aRemortgageIDX", "INTEGER", 2)
    shape("aLoanPurposeHit", (1, 2))
    per_class("aLoanPurposeHitNOR", [1.0, 1.1])
    scalar("aDebtConsForRemHit", "BOOLEAN", "TRUE")
    scalar("aDebtConsForRemPerc", "DECIMAL", 0.5)
    shape("aBTLHit", (1, 2, 3))
    per_class("aMortgageTypeBTLNOR", [1.4, 1.6, 1.5])
    per_class("aMortgageTypeBTLNORNonPrime", [1.6, 1.8, 1.7])
    per_class("aMortgageTypeNOR", [1.2, 1.3, 1.25])
    for code in ("aDebtConsHit", "aRTBHit", "aPayHolidayHit", "aFTBHit", "aOther1Hit", "aOther2Hit", "aOther3Hit",
                 "aOther4Hit"):
        by_scenario(code, [0] * 6)
    shape("aMortgageRepaymentType", (1, 2))
    per_class("aMortgageRepaymentTypeNOR", [1.0, 1.0])
    scen_table("aPayFreqHit", [(1, [1.0] * 6)])
    shape("aArrearHit", (1, 2, 3))
    per_class("aArrearHitNOR", [1.0, 1.5, 2.0])
    scen_table("aIRHit", [(1, [1.0] * 6), (2, stressed(1.1))])
    scen_table("aPropertyPurposeHit", [(1, [1.0] * 6), (2, stressed(1.15)), (3, stressed(1.3))])
    shape("aPriorMtgArrs1to6Hit", (1, 2, 3))
    per_class("aPriorMtgArrs1to6HitNOR", [1.0, 1.3, 1.6])
    shape("aPriorMtgArrs7to12Hit", (1, 2, 3))
    per_class("aPriorMtgArrs7to12HitNOR", [1.0, 1.2, 1.4])
    scalar("aFTBHitNOR", "DECIMAL", 1.1)
    for code in ("aPaymethodHit", "aPropValuerHit", "aAggressiveLendingHit"):
        by_scenario(code, [1.0] * 6)
    scen_table("aSeasoningHit", [(b, [1.0] * 6) for b in (1, 2, 3)])
    scalar("aGoodPerformanceAdjUse", "BOOLEAN", "TRUE")
    per_class("aGoodPerformanceAdj", [1.0, 0.95, 0.9])
    for k, value in ((1, 1.1), (2, 1.2), (3, 1.0), (4, 1.0)):
        scalar(f"aOther{k}HitNOR", "DECIMAL", value)
    by_scenario("aOther5Hit", [1.05] * 6)
    scalar("aServicerCreditRatioFoF", "DECIMAL", 1)
    scalar("aServicerCreditRatioLS", "DECIMAL", 1)

    # Market value decline and jumbo adjustment; recovery.
    scen_table("aMVDTable", [(r, stressed(d, d * 0.5)) for r, d in enumerate(DECLINE, 1)])
    scen_table("aJumboAdj", [(1, [1.0] * 6), (2, stressed(0.85, 0.95))])
    scalar("acInsurerFinancStrengthRating", "LIST", "A", "lstRating")
    scen_table("aMIIFSRPercent", [(1, stressed(0.9, 0.95)), (2, stressed(0.75, 0.85))])
    by_scenario("aMonthsCarry", [18, 17, 16, 15, 14, 13])
    by_scenario("aMonthsCarryBTL", [24, 22, 20, 18, 16, 14])
    by_scenario("aForeclosureCostVariable", stressed(0.05, 0.03))
    by_scenario("aForeclosureCostFixed", [30000] * 6)
    scalar("aFadvMaxLTV", "DECIMAL", 0.9)
    # The insurers' rating by the ID of loanMIProvider (1 is None).
    per_class("aMIProviderRating", [0, 1, 2])
    scen_table("aMIORQPercent", [(1, stressed(0.85, 0.95)), (2, stressed(0.7, 0.85))])
    scalar("aMIGAttachmentCapPercentage", "DECIMAL", 0.8)
    scalar("aMIGMaxClaimAmtCoveredPercentage", "DECIMAL", 1)
    return a.out


def build():
    lst, spectrum = config_xml.lst, config_xml.spectrum
    lists = [
        lst("lstStressScenarios", list(zip(SCEN, RATINGS))),
        lst("lstRegion", list(enumerate(REGIONS, 1))),
        lst("lstPostcode", [(region, code) for region, codes in POSTCODES.items() for code in codes]),
        lst("lstCollateral", [(1, "PRIME"), (2, "NCSUBPRIME"), (3, "MIXED")]),
        lst("lstRating", [(1, "A"), (2, "BBB")]),
        lst("lstMortgageType", [(1, "REPAYMENT"), (2, "IO")]),
        lst("lstPurpose", [(1, "PURCHASE"), (2, "REMORTGAGE"), (3, "OTHER")]),
        lst("lstValuation", [(1, "FULL"), (2, "AVM"), (3, "INDEX"), (4, "DESKTOP"), (5, "DRIVEBY"), (6, "OTHER")]),
        lst("lstCertification", [(1, "VERIFIED"), (2, "SELF_CERTIFIED"), (3, "FASTTRACK")]),
        lst("lstMIProvider", [(1, "None"), (2, "Insurer A"), (3, "Insurer B")]),
    ]
    spectra = [
        spectrum("lstOLTVClass", [(0, 1), (0.6, 2), (0.7, 3), (0.8, 4), (0.9, 5), (1.0, 6)]),
        spectrum("lstDTIClass", [(0, 1), (0.2, 2), (0.3, 3), (0.4, 4)]),
        spectrum("lstICRClass", [(0, 4), (1.25, 3), (1.5, 2), (2.0, 1)]),
        spectrum("lstCurrentArrearsClass", [(0, 1), (1, 2), (3, 3)]),
        spectrum("lstSeasoning", [(-100000, 1), (36, 2), (120, 3)]),
        spectrum("lstIOHitClass", [(-100000, 1), (0, 2), (5, 3), (10, 4)]),
        spectrum("lstPriorArrsClass1to6Class", [(0, 1), (1, 2), (3, 3)]),
        spectrum("lstPriorArrsClass7to12Class", [(0, 1), (1, 2), (3, 3)]),
        spectrum("lstBOTimingClass", [(0, 1), (2, 2), (5, 3)]),
        spectrum("lstCCJTotalNumClass", [(0, 1), (1, 2), (3, 3)]),
        spectrum("lstCCJAmtClass", [(0, 1), (10000, 2), (50000, 3)]),
        spectrum("lstCCJTimingClass", [(0, 1), (1, 2), (3, 3)]),
        spectrum("lstSeasoningGoodPerf", [(0, 1), (36, 2), (60, 3)]),
    ]
    run_options = config_xml.run_options(
        "".join(config_xml.scenario(c, v) for v, c in zip(SCEN, RATINGS)),
        config_xml.data_file("Pool_NorwegianExample.csv",
                             config_xml.result_files(RATINGS, "Result_NorwegianExample_{}.csv")),
        [config_xml.output_field(c) for c in OUTPUT], deal_file="Result_NorwegianExample_Deal.xml",
        serialize=None, use_binary=None)
    return config_xml.document("NOR", run_options, [config_xml.field(f) for f in FIELDS], lists + spectra,
                               assumptions(config_xml), reports(config_xml), name="Norway",
                               general=config_xml.general("50000"),
                               comment="Written by make_config.py: the Norwegian example deal.")


if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), build())
