#!/usr/bin/env python3
"""Writes config.xml, the bundled US example deal (model code 13, product
variant "_P"), and the external tables under tables/: every list, spectrum,
scalar, vector, table and map the US model reads, the run options of the six
rating scenarios AAA to B and the report section of the pool figures.
generate_tape.py imports FIELDS and the region data from here, so the tape
and the field definitions always share one column order."""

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

# Rating scenarios and their values (the columns of the stress tables; 7 is
# the base case).
RATINGS = [("AAA", 1), ("AA", 2), ("A", 3), ("BBB", 4), ("BB", 5), ("B", 6)]
SCEN = list(range(1, 8))

# States (value codes 1 to 10), Puerto Rico (11, excluded by the loan
# checks), with their share of the pool, median house prices before and
# from 2012, foreclosure type and months of a clean, a delinquent, a
# foreclosure and an REO timeline.
STATES = [
    # name, share, median <2012, median >=2012, judicial, CC, DCurrent, FC, REO, taxes
    ("CA", 0.22, 380000, 520000, "NJ", 20, 26, 12, 6, 0.0125),
    ("TX", 0.13, 150000, 230000, "NJ", 14, 20, 9, 5, 0.025),
    ("FL", 0.11, 180000, 260000, "J", 30, 38, 20, 8, 0.02),
    ("NY", 0.09, 300000, 380000, "J", 42, 50, 26, 9, 0.022),
    ("IL", 0.07, 190000, 230000, "J", 28, 34, 16, 7, 0.024),
    ("PA", 0.07, 160000, 200000, "J", 26, 32, 15, 7, 0.021),
    ("OH", 0.08, 120000, 150000, "J", 24, 30, 14, 6, 0.02),
    ("GA", 0.08, 150000, 210000, "NJ", 16, 22, 10, 5, 0.015),
    ("NC", 0.08, 150000, 220000, "NJ", 18, 24, 11, 5, 0.013),
    ("MI", 0.07, 120000, 160000, "NJ", 15, 21, 10, 5, 0.022),
    ("PR", 0.00, 100000, 110000, "J", 40, 48, 24, 9, 0.015),
]
STATE_CODES = {s[0]: i for i, s in enumerate(STATES, 1)}
# Postcodes of each state (the tape generator draws from these); the first
# of a state is in an MSA of the postcode tables.
POSTCODES = {
    "CA": ["94105", "90012", "92101", "95814", "93721"], "TX": ["77002", "75201", "78701", "78205"],
    "FL": ["33131", "32801", "33602", "32202"], "NY": ["10001", "11201", "14604", "12207"],
    "IL": ["60601", "61602", "62701"], "PA": ["19103", "15222", "17101"], "OH": ["43215", "44114", "45202"],
    "GA": ["30303", "31401", "30901"], "NC": ["28202", "27601", "27401"], "MI": ["48226", "49503", "48933"],
    "PR": ["00901"],
}
# MSAs (codes from 55; the report code is the code less 54) of some postcodes.
MSAS = {"94105": 55, "90012": 56, "77002": 57, "33131": 58, "10001": 59, "60601": 60, "19103": 61}
# Originators (lstMersID item names are their numbers) and aggregators.
ORIGINATORS = [
    # number, code, description, quality, reviewed
    (1001, 11, "Pacific Coast Lending", "A", "Y"), (1002, 12, "Lone Star Mortgage", "AA", "Y"),
    (1003, 13, "Sunshine Home Loans", "BA", "N"), (1004, 14, "Empire Funding", "A", "N"),
    (1005, 15, "Great Lakes Bank", "AA", "Y"), (1000024, 16, "Agency Seller A", "A", "Y"),
]
AGGREGATORS = [(2001, 21, "Harbor Aggregation", "AA", "Y"), (2002, 22, "Summit Conduit", "BA", "Y")]
MONTHS = [f"{y}{m:02d}" for y in range(2000, 2025) for m in range(1, 13)]  # codes 1 to 300
RUN_DATE = "2024-06-30"

# The tape columns in file order, with the data type each is read as and,
# for list columns, the list that decodes them.
FIELDS = [
    ("rowNumber", "INTEGER"), ("loanID", "TEXT"), ("borrowerID", "TEXT"), ("loanGroup", "TEXT"),
    ("loanUWSource", "INTEGER"), ("loanPriorChargeAmt", "DECIMAL"), ("propValueLatest", "DECIMAL"),
    ("propPurposeType", "INTEGER"), ("loanPrimaryServicerID", "INTEGER"), ("loanOriginatorID", "INTEGER"),
    ("loanLienPosition", "INTEGER"), ("loanHELOCFlag", "INTEGER"), ("loanPurposeType", "INTEGER"),
    ("paymentBeforeMod", "DECIMAL"), ("loanCashOutAmt", "DECIMAL"), ("borrAllTotalMthIncome", "DECIMAL"),
    ("loanDateOrigT", "TEXT"), ("loanBalOrig", "DECIMAL"), ("loanIREffectiveOrig", "DECIMAL"),
    ("loanTermAmortOrig", "INTEGER"), ("loanTermOrig", "INTEGER"), ("loanFirstPayDateT", "TEXT"),
    ("rw_Counterparty_Rtg", "TEXT"), ("rw_Tier", "TEXT"), ("priorCreditEvent", "TEXT"), ("feesAndPoints", "DECIMAL"),
    ("borrYrsHome", "DECIMAL"), ("loanOrigIntOnlyTerm", "INTEGER"), ("loanArrsNumPayments", "INTEGER"),
    ("loanBalCurr", "DECIMAL"), ("loanCurrCoupon", "DECIMAL"), ("loanPayInstallmentCurr", "DECIMAL"),
    ("loanIRMargin", "DECIMAL"), ("loanIniFixedRatePer", "INTEGER"), ("loanIRIndex", "TEXT"),
    ("loanIniIRCapUp", "DECIMAL"), ("loanIniIRCapDown", "DECIMAL"), ("loanSubseqIRResetPer", "INTEGER"),
    ("loanLifetimeMaxIRCap", "DECIMAL"), ("loanLifetimeMaxIRFloor", "DECIMAL"), ("loanNegAmortLim", "DECIMAL"),
    ("borrCurrOtherMthPmt", "DECIMAL"), ("borrCoWageMthIncome", "DECIMAL"), ("borrCoOtherMthIncome", "DECIMAL"),
    ("borrLenEmpl", "DECIMAL"), ("borrLenEmplCo", "DECIMAL"), ("borrPrimMostRecentFICO", "INTEGER"),
    ("borrMostRecent12MthPayHist", "TEXT"), ("borrMthsBankruptcy", "INTEGER"), ("loanMthsForeclosure", "INTEGER"),
    ("borrCertificationType", "INTEGER"), ("borrPrimEmploymentVerif", "INTEGER"), ("borrPrimAssetVerif", "INTEGER"),
    ("borrCoEmploymentVerif", "INTEGER"), ("borrCoAssetVerif", "INTEGER"), ("borrLiquidCashReserves", "DECIMAL"),
    ("borrDTI", "DECIMAL"), ("propRegion1", "LIST", "lstRegionIndex"), ("qmType", "LIST", "lstQM"),
    ("propPostCode", "TEXT"), ("propPropertyType", "INTEGER"), ("propValueOrig", "DECIMAL"),
    ("loanOCLTV", "DECIMAL"), ("loanOLTV", "DECIMAL"), ("borrDTIBe", "DECIMAL"), ("propValueDateLatestT", "TEXT"),
    ("borrMostRecentFICODtT", "TEXT"), ("borrPrimOrigFICOEquifax", "INTEGER"),
    ("borrPrimOrigFICOExperian", "INTEGER"), ("borrPrimOrigFICOTransUnion", "INTEGER"),
    ("borrFICOModelUsed", "TEXT"), ("borrCoMostRecentFICO", "INTEGER"), ("borrSecOrigFICOEquifax", "INTEGER"),
    ("borrSecOrigFICOExperian", "INTEGER"), ("borrSecOrigFICOTransUnion", "INTEGER"),
    ("loanQualificationPayment", "DECIMAL"), ("loanSixMonthAdvance", "INTEGER"), ("loanAdvanceTotal", "DECIMAL"),
    ("loanTimelineToDate", "DECIMAL"), ("loanPrepmtPenaltyTotTerm", "INTEGER"), ("loanPrepmtPenaltyType", "INTEGER"),
    ("loanSubseqIRUp", "DECIMAL"), ("propValuationTypeLatest", "INTEGER"), ("propValuationTypeOrig", "INTEGER"),
    ("loanMIProvider", "INTEGER"), ("loanMIPaidFlag", "INTEGER"), ("borrCoCertificationType", "INTEGER"),
    ("loanModifiEffectivePmtDtT", "TEXT"), ("borrQualifMethod", "INTEGER"), ("loanAmortisationMethod", "INTEGER"),
    ("propSalesPrice", "DECIMAL"), ("loanNumberModif", "INTEGER"), ("loanJuniorMortBal", "DECIMAL"),
    ("loanAggregatorRefills", "TEXT"), ("borrNumber", "INTEGER"), ("dueDilgenceResults", "TEXT"),
    ("monthsClean", "INTEGER"), ("fofCreditOverride", "DECIMAL"), ("loanMIPerc", "DECIMAL"),
    ("applicationDate", "TEXT"),
]
COLUMNS = [f[0] for f in FIELDS]

# The calculated columns of each scenario's result file, after the row number.
OUTPUT = ["cBorrPrimMostRecentFICO_F0", "cLoanOCLTV", "cARMHit", "cBaseZ", "cBaseFoF", "cFoF", "cMVD", "cBaseLS",
          "cLS", "cRemainingTimeline", "cOrigination", "cValidationMessage"]


# ---- What the US test deal writes in the same words ----

def option_lists(lst):
    """The product variants, the rating scenarios, the payment types, the
    credit events and the advancing caps; lst: the shared writer's list."""
    return [
        lst("lstRunType", [(1, "US_P"), (2, "US_NP"), (3, "US_AltA")]),
        lst("lstStressScenarios", [(v, c) for c, v in RATINGS]),
        lst("lstQualifyPaymentType", [(1, "Amortization Term"), (2, "Original Term")]),
        lst("lstCrtCreditEventType", [(1, "None"), (2, "Actual Loss"), (3, "Fixed Severity")]),
        lst("lstAdvancingCap", [(1, "Until Non-Recoverable"), (2, "12"), (3, "24")]),
    ]


def report_codes(assumptions):
    """The report codes of the valuations, loan purposes, underwriting
    sources and property types."""
    assumptions.vector("aRptAppraisal", [(1, 1), (2, 2), (3, 3)])
    assumptions.vector("aRptLoanPurposeType", [(c, c) for c in range(1, 11)])
    assumptions.vector("aRptLoanPurposeTypeMain", [(c, 1 if c in (6, 7, 10) else 2) for c in range(1, 11)])
    assumptions.vector("aRptUWSource", [(c, c) for c in range(1, 7)])
    assumptions.vector("aRptPropPropertyType", [(c, min(c, 5)) for c in range(1, 38)])


def build():
    a = config_xml.Assumptions(SCEN)
    out = a.out
    scalar, vector, table = a.scalar, a.vector, a.table
    spectrum, lst = config_xml.spectrum, config_xml.lst
    n_states = len(STATES)
    by_state, rows, key_map = a.from_one, a.scen_table, a.map1d

    def external(code, dtype, cell_type, lines, dims=None):
        config_xml.write_lines(os.path.join(HERE, "tables", code + ".csv"), lines)
        a.external(code, dtype, cell_type, code + ".csv", dims)

    os.makedirs(os.path.join(HERE, "tables"), exist_ok=True)

    # ---- Product variant first: its names are read only after it ----
    scalar("aRunType", "LIST", "US_P", "lstRunType")

    # ---- Dates and switches ----
    scalar("aDateRun", "DATE", RUN_DATE)
    scalar("aIndexStartDate", "DATE", "2000-01-01")
    scalar("aIndexEndDate", "DATE", "2024-12-31")
    scalar("aIndexEndDateLimit", "DATE", "2024-06-30")
    for code in ("aCswRawIndexDateMin", "aRttIndexDateMin", "aUFAIndexDateMin"):
        scalar(code, "DATE", "2000-01-01")
    for code in ("aCswRawIndexDateMax", "aRttIndexDateMax", "aUFAIndexDateMax"):
        scalar(code, "DATE", "2024-06-30")
    scalar("aQualifyPaymentType", "LIST", "Amortization Term", "lstQualifyPaymentType")
    scalar("aCrtDealTermToMaturity", "DECIMAL", 360)
    scalar("aCrtCreditEventType", "LIST", "None", "lstCrtCreditEventType")
    scalar("aAdvancingCap", "LIST", "Until Non-Recoverable", "lstAdvancingCap")
    scalar("aAggregator", "LIST", "Harbor Aggregation", "lstMersDescription")
    for code, value in [("aPoolDiligenceExpectedPct", 0.8), ("aBackEndRatioIfMissing", 45),
                        ("aAdditionalBaseMVDStress", 0.0), ("aRptGeographicConcentrationOVRVal", 1.1),
                        ("aRptWAN", 2500), ("aFofCounterLimit", 0.5), ("aMinLoanCount", 100)]:
        scalar(code, "DECIMAL", value)
    for code, value in [("aPoolDueDiligence", "FALSE"), ("aRptGeographicConcentration", "TRUE"),
                        ("aRptGeographicConcentrationOVR", "FALSE"), ("aRptLoanConcentration", "TRUE"),
                        ("aQualifyPaymentBool", "FALSE"), ("aRptMVDSensitivity", "FALSE"),
                        ("aRunLoanExclusionRules", "TRUE"), ("aLegacyLoan", "FALSE"),
                        ("aIncludeUnpaidInterest", "FALSE"), ("aRptLogicalGroup", "FALSE")]:
        scalar(code, "BOOLEAN", value)

    # ---- Regression coefficients of the prime variant ----
    for code, value in [("aIntercept_P", 3.2), ("aFico_coeff_P", -0.0115), ("aDTICoeff_P", 0.018),
                        ("aPropertyValueCoeff_P", 0.15), ("aReserves_ratio_coeff_P", -0.6),
                        ("aRtt_cltv_coeff_P", 1.6), ("aUfa_composite_coeff_P", 0.35), ("aIntercept_dq_P", -0.8),
                        ("aIntercept_dq_dc_P", -1.6), ("aFof_coeff_dq_P", 0.45), ("aFof_coeff_dq_dc_P", 0.55),
                        ("aDq_60_coeff_P", 0.35), ("aDq_dc_mod_coeff_P", 0.15), ("aDq_sector_coeff_P", 0.2),
                        ("aDq_dc_payment_change_coeff_P", 0.5), ("aDq_dc_months_clean_coeff_P", -0.12),
                        ("aNoDocCoeff_P", 0.35), ("aBorrower_2_coeff_P", -0.12),
                        ("aBorrower_missing_coeff_P", 0.08), ("aNon_retail_coeff_P", 0.12),
                        ("aChannel_missing_coeff_P", 0.18), ("aDSAIntercept_P", 0.9),
                        ("aDSAprop_value_transform_coeff_P", -0.055), ("aDSAinvestor_P", 0.05),
                        ("aDefaultFico_P", 660), ("aDefaultFicoLegacy_P", 640), ("aDefaultFicoGSE_P", 700),
                        ("aDefaultFicoRPL_NPL_P", 580)]:
        scalar(code, "DECIMAL", value)

    # ---- Payment shock: prepayment rate and index rate by month, hit by
    # shock (tenths of a percent) ----
    vector("aARMInfoCPR", [(i, round(0.06 + 0.0004 * min(i, 60), 4)) for i in range(0, 121)])
    vector("aARMInfoBRate", [(i, round(4.2 + 0.8 * min(i, 24) / 24, 3)) for i in range(0, 121)])
    vector("aARMInfoShock", [(i, round(1 + 0.8 * i / 750, 4)) for i in range(0, 751)])

    # ---- Documentation ----
    vector("aDocIncomeVerif_P", [(1, 1), (2, 1), (3, 2), (4, 3)])
    vector("aDocAssetsVerif_P", [(1, 1), (2, 2), (3, 3)])
    table("aDocEmployVerif_P", [(v, [(b, min(3, v + (1 if b == 1 else 0))) for b in (1, 2, 3)]) for v in (1, 2, 3)])
    table("aDocMatrixFwkScore", [(c, [(k, float(c)) for k in (1, 2, 3, 4)]) for c in (1, 2, 3)])
    vector("aDocMatrixFwkWeight", [(1, 0.35), (2, 0.25), (3, 0.15), (4, 0.25)])

    # ---- Categories through their codes ----
    vector("aPropPropertyTypeToQuarnCode_P", [(c, 3 if c >= 36 else (2 if c in (3, 4) else 1)) for c in range(1, 38)])
    vector("aPropPropertyTypeCoeff_P", [(1, 0.0), (2, 0.12), (3, 0.2)])
    vector("aLoanPurposeTypeToQuarnCode_P", [(c, 1 if c in (6, 7, 10) else (3 if c in (8, 9) else 2))
                                             for c in range(1, 11)])
    vector("aLoanPurposeTypeCoeff_P", [(1, -0.08), (2, 0.0), (3, 0.18)])
    vector("aPropPurposeTypeToQuarnCode_P", [(1, 1), (2, 2), (3, 3), (4, 3), (5, 3)])
    vector("aPropPurposeTypeCoeff_P", [(1, 0.0), (2, 0.15), (3, 0.3)])
    vector("aOrigTermCoeff_P", [(1, -0.1), (2, 0.05), (3, 0.12)])

    # ---- Values by state ----
    table("aPropertyMedianPrices2D", [(v, list(zip(range(1, n_states + 1), [s[2 + v - 1] for s in STATES])))
                                      for v in (1, 2)])
    vector("aMVDSensitivity_P", [(i, 0.0) for i in range(0, 62)])
    by_state("aActualBTimelineCC_P", [s[5] for s in STATES])
    by_state("aActualBTimelineDCurrent_P", [s[6] for s in STATES])
    by_state("aActualBTimelineFC_P", [s[7] for s in STATES])
    by_state("aActualBTimelineREO_P", [s[8] for s in STATES])
    by_state("aFCType_P", [s[4] for s in STATES])
    by_state("aHCU_P", ["" for _ in STATES])
    by_state("aTaxesAndInsurance_P", [s[9] for s in STATES])
    vector("aCRA_P", [(1, 0.04), (2, 0.02), (3, 0.0)])

    # ---- Originators, aggregators, due diligence ----
    vector("aOrigIssuerAdj", [(1, -0.04), (2, 0.06), (3, -0.08)])
    vector("aOrigIssuerDDAdj", [(1, 0.02), (2, -0.04)])
    vector("aAggregatorQualityAdj", [(1, -0.06), (2, 0.0), (3, 0.08)])
    vector("aOrigVintageAdj", [(1, 0.1), (2, 0.0), (3, -0.03)])
    key_map("aMapOrigIssuerQuality", "TEXT", [(c, q) for _, c, _, q, _ in ORIGINATORS])
    key_map("aMapOrigIssuerAggregator", "TEXT", [(c, q) for _, c, _, q, _ in AGGREGATORS])
    external("aMapOrigIssuerQualityRev", "MAP1D", "TEXT", [f"{c},{r}" for _, c, _, _, r in ORIGINATORS])
    external("aMapOrigIssuerAggregatorRev", "MAP1D", "TEXT", [f"{c},{r}" for _, c, _, _, r in AGGREGATORS])
    # Keyed by the originator's item index in lstMersID (1 also for unknown ones).
    external("aMapOrigIssuerReservesHaircut", "MAP1D", "DECIMAL", [f"{i},{0.05 * (i % 3)}" for i in range(0, 9)])
    key_map("aRptMERS_ID2Names", "INTEGER", [(n, c) for n, c, _, _, _ in ORIGINATORS + AGGREGATORS])

    # ---- Regions of the postcodes ----
    external("aMapZipToCBSA", "MAP1D", "INTEGER", [f"{z},{m}" for z, m in MSAS.items()])
    external("aMapZipToGeo", "MAP1D", "INTEGER", [f"{z},{i}" for i, z in enumerate(MSAS, 1)])
    external("aMapZipToStateSF", "MAP1D", "TEXT",
             [f"{z},{s}_SF" for s, codes in POSTCODES.items() for z in codes])
    key_map("aMapStateToStateSF", "TEXT", [(s[0], f"{s[0]}_SF") for s in STATES])

    # ---- Index tables by two lists ----
    sf = [s[0] for s in STATES]

    def hpi(state_index, month):
        """A house-price index: 100 in January 2000, a rise to 2006, the fall
        to 2011 and the recovery since, steeper on the coasts."""
        year = int(month[:4]) + (int(month[4:]) - 1) / 12
        swing = 1.0 + 0.4 * (state_index % 3) / 2
        if year < 2006.5:
            level = 100 * (1 + 0.07 * swing) ** (year - 2000)
        elif year < 2011.5:
            level = 100 * (1 + 0.07 * swing) ** 6.5 * (1 - 0.06 * swing) ** (year - 2006.5)
        else:
            level = 100 * (1 + 0.07 * swing) ** 6.5 * (1 - 0.06 * swing) ** 5 * (1 + 0.055) ** (year - 2011.5)
        return round(level, 2)

    external("aCswRawIndex", "MATRIX2D", "DECIMAL",
             [f"[{hpi(i, m)}]" for m in MONTHS for i, _ in enumerate(sf)], ("lstIndexMonths", "lstCswRegions"))
    rtt_regions = [s[0] for s in STATES] + [f"MSA{m}" for m in MSAS.values()]
    external("aRttIndex", "MATRIX2D", "DECIMAL",
             [f"[{round(0.88 + 0.01 * (i % 10), 2)}]" for m in MONTHS for i, _ in enumerate(rtt_regions)],
             ("lstIndexMonths", "lstRttRegions"))
    ufa_zips = list(MSAS)
    external("aUfa_zip", "MATRIX2D", "DECIMAL",
             [f"[{round(1.0 + 0.02 * (i % 5) + (0.15 if '2008' <= m[:4] <= '2010' else 0), 3)}]"
              for i, _ in enumerate(ufa_zips) for m in MONTHS], ("lstUfaZips", "lstIndexMonths"))
    external("aUfa_state", "MATRIX2D", "DECIMAL",
             [f"[{round(0.95 + 0.02 * (i % 6) + (0.2 if '2008' <= m[:4] <= '2010' else 0), 3)}]"
              for i, _ in enumerate(STATES) for m in MONTHS], ("lstUfaStates", "lstIndexMonths"))

    # ---- Unemployment index by origination month, delinquency index ----
    key_map("aNRI_P", "DECIMAL", [(m, 1.15 if "2007" <= m[:4] <= "2009" else 1.0) for m in MONTHS])
    key_map("aFOFDQIdx_P", "DECIMAL", [("0", 1), ("1", 2), ("2", 3), ("3", 4), ("4", 4), ("5", 4), ("6", 4)])

    # ---- Stress tables (scenario columns 1 to 6, base case 7) ----
    rows("aFoFRatingStresses_P", [
        (1, [0.995, 0.99, 0.98, 0.95, 0.9, 0.85, 0.5]),   # NRI floor; small-pool quantile
        (2, [0.0] * 7),
        (3, [1.6, 1.45, 1.3, 1.2, 1.1, 1.05, 1.0]),       # default multiplier floor
        (4, [4.0] * 7),                                   # composite cap
        (5, [0.0] * 7),
        (6, [0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.0]),         # delinquent score shift
        (7, [0.0] * 7),
        (8, [0.6, 0.65, 0.72, 0.8, 0.86, 0.92, 1.0]),     # value stress factor
        (9, [180.0] * 7),                                 # stressed CLTV cap (percent)
        (10, [0.3] * 7),                                  # credit override factor
        (11, [12, 11, 10, 9, 8, 7, 5]),                   # CRT horizon (years)
        (12, [0.05] + [0.0] * 6),                         # geographic g0
        (13, [0.5] + [0.0] * 6),                          # geographic g1
    ])
    rows("aLSRatingStresses_P", [
        (1, [6, 9, 12, 15, 18, 21, 24]),                  # months of amortisation credit
        (2, [7000, 6500, 6000, 5500, 5000, 4500, 4000]),  # legal cost
        (3, [0.05] * 7),                                  # MI floor
        (4, [0.25, 0.2, 0.16, 0.12, 0.09, 0.07, 0.05]),   # severity floor
        (5, [0.95] * 7),                                  # MI cap
        (6, [0.06] * 7),                                  # commission
        (7, [0.03, 0.028, 0.026, 0.024, 0.022, 0.021, 0.02]),
        (8, [3] * 7),
        (9, [9, 8, 7, 6, 5, 4, 3]),
        (10, [0.0, 0.0, 0.0, 0.02, 0.04, 0.05, 0.1]),    # decline reduction (current)
        (11, [0.02] * 7),
        (12, [0.015] * 7),                                # carrying cost a year
    ])
    rows("aFoFRatingStressesDQMVDAdj_P", [(d, [0.012, 0.011, 0.01, 0.009, 0.008, 0.007, 0.006]) for d in (1, 2, 3, 4)])
    rows("aFoFRatingStressesDQUFACompFloor_P", [(1, [1.2, 1.1, 1.0, 0.9, 0.8, 0.7, 0.5])] +
         [(d, [1.4, 1.3, 1.2, 1.1, 1.0, 0.9, 0.6]) for d in (2, 3, 4)])
    table("aRWAdj", [(t, [(k, 0.05 * (t - 1)) for k in range(1, 23)]) for t in (1, 2, 3)])

    # ---- Mortgage insurance, report codes ----
    vector("aMIHaircut", [(1, 0.0), (2, 0.1), (3, 0.2)])
    vector("aVACoveragePerCent", [(1, 0.5), (2, 0.4), (3, 0.25)])
    vector("aVACoverageDollar", [(1, 22500), (2, 36000), (3, 144000)])
    vector("aMIRating", [(p, 1 if p < 20 else 2) for p in range(0, 40)])
    vector("aMIQALevel", [(p, 1) for p in range(0, 40)])
    rows("aMIIFSRPercent", [(1, [0.8, 0.85, 0.9, 0.95, 1.0, 1.0, 1.0]), (2, [0.6, 0.7, 0.8, 0.9, 0.95, 1.0, 1.0])])
    rows("aMIORQPercent", [(1, [0.95, 0.96, 0.97, 0.98, 0.99, 1.0, 1.0])])
    report_codes(a)

    lists = option_lists(lst) + [
        lst("lstRegionIndex", [(i, s[0]) for i, s in enumerate(STATES, 1)]),
        lst("lstRptRegionsStateAndMSAGeo", [(i, s[0]) for i, s in enumerate(STATES, 1)] +
            [(m, f"MSA{m}") for m in MSAS.values()]),
        lst("lstQM", [(1, "QM"), (2, "NQM"), (3, "HPQM"), (4, "SHQM")]),
        lst("lstSSComplete", [(i, r) for i, r in enumerate(["AAA", "AA+", "AA", "AA-", "A+", "A", "A-", "BBB+",
                                                             "BBB", "BBB-", "BB+", "BB", "BB-", "B+", "B", "B-"], 1)]),
        lst("lstMersID", [(c, str(n)) for n, c, _, _, _ in ORIGINATORS + AGGREGATORS]),
        lst("lstMersDescription", [(c, d) for _, c, d, _, _ in ORIGINATORS + AGGREGATORS]),
        lst("lstAggregatorQuality", [(1, "AA"), (2, "A"), (3, "BA")]),
        lst("lstOriginatorQuality", [(1, "A"), (2, "BA"), (3, "AA")]),
        lst("lstIndexMonths", list(zip(range(1, len(MONTHS) + 1), MONTHS))),
        lst("lstCswRegions", [(i, f"{s}_SF") for i, s in enumerate(sf, 1)]),
        lst("lstRttRegions", list(zip(range(1, len(rtt_regions) + 1), rtt_regions))),
        lst("lstUfaZips", list(zip(range(1, len(ufa_zips) + 1), ufa_zips))),
        lst("lstUfaStates", [(i, s[0]) for i, s in enumerate(STATES, 1)]),
    ]
    spectra = [
        spectrum("lstEmplLenClass", [(0, 1), (2, 2), (5, 3)]),
        spectrum("lstSLTVClassForCRA", [(0, 1), (80, 2), (100, 3)]),
        spectrum("lstLoanTermOrigClass", [(0, 1), (181, 2), (361, 3)]),
        spectrum("lstVintageClass", [(1900, 1), (2012, 2)]),
        spectrum("lstVintageClassUW", [(1900, 1), (2009, 2), (2016, 3)]),
        spectrum("lstExposure", [(0, 1), (45000, 2), (144000, 3)]),
        spectrum("lstMIHaircutClass", [(0, 1), (12, 2), (60, 3)]),
    ]

    run_options = config_xml.run_options(
        [config_xml.scenario(c, v) for c, v in RATINGS],
        [config_xml.data_file("Pool_USExample.csv", config_xml.result_files([c for c, _ in RATINGS],
                                                                            "Result_USExample_{}.csv"), block=True)],
        [config_xml.output_field(c) for c in OUTPUT], large_files_path="tables", deal_file="Result_USExample_Deal.xml",
        run_mode=None, serialize=None, use_binary=None, shared_lines=config_xml.ONE_A_LINE)
    return config_xml.document("US", run_options, [config_xml.field(f) for f in FIELDS], lists + spectra, out,
                               reports(config_xml), name="United States",
                               general=config_xml.general("50000", block=True),
                               comment="Written by make_config.py: the US example deal.")


# ---- Reports: the pool figures of the deal result XML ----

def reports(w):
    """The pool figures; w: the shared writer (config_xml)."""
    scen = range(1, 7)
    top = range(1, 6)
    balance = w.var("loanBalCurr")
    loss = w.product("cLS", "cFoF", "loanBalCurr")

    def weighted(code, numerator, denominator, scenarios=scen, style=w.UNSET):
        return w.ratio_of_sums(code, numerator, denominator, scenarios, codes=("num", "den", "wa"), style=style)

    getter, amortset = w.getter_report, w.algo_operation_report

    return [
        w.sum_report("rLoanCount", w.var("cLoanCount"), style=w.VALUE_FIRST, calc_code="c"),
        w.sum_report("rPoolBalance", balance, style=w.VALUE_FIRST, calc_code="c"),
        # The report names of the other examples, so that the shared
        # examples/pool_figures.py prints them too.
        weighted("rWAOLTV", w.product("cLoanOLTV", "loanBalCurr"), balance, None, w.VALUE_FIRST),
        weighted("rWAFoF", w.product("cFoF", "loanBalCurr"), balance),
        weighted("rWALS", loss, w.product("cFoF", "loanBalCurr")),
        weighted("rExpectedLoss", loss, balance),
        w.sum_report("rExpectedLossAmount", loss, scen, style=w.VALUE_FIRST, calc_code="c"),
        getter("rEffectiveLoans", "getUS_rWAN"),
        getter("rGeoMultiple", "getUS_rGeoMultiple"),
        getter("rFoFSmallPool", "getUS_rFOFLoanConc", scen),
        getter("rFoFSmallPoolGeo", "getUS_rFOFLoanGeoConc", scen),
        getter("rLossSmallPool", "getUS_rELLoanConc", scen),
        getter("rLossMultipleToB", "getUS_rBLossMultiple", scen),
        getter("rFoFAdjustedTop", "getUS_rFOFAdjustedTop", scen),
        getter("rFoFSmallPoolBase", "getUS_rFOFLoanConcBase"),
        w.result("rReportedScenario", "TEXT", "FirstScenario",
                 [w.calc("c", "SCALARTOMATRIX1D", w.algo("getUS_rRptStressScenario"), trigger="")], cells=(1,),
                 cell_datatype="TEXT", style=w.VALUE_FIRST),
        getter("rTopOriginatorBalance", "getUS_rTopOrigAggrBalance", top),
        getter("rTopOriginatorLoans", "getUS_rTopOrigAggrLoanCnt", top),
        getter("rTopOriginatorHit", "getUS_rTopOrigAggrHit", top),
        # AMORTSET rows: the small-pool adjusted rate of each input rate,
        # stored under its key and read back by getWAFF_AM / getWARR_AM.
        amortset("rAmortSet1", "AMORTSET", "getWAFF_AM", "1", "0.02", "1", "0", "0.6"),
        amortset("rAmortSet2", "AMORTSET", "getWAFF_AM", "2", "0.05", "1", "0", "0.5"),
        amortset("rAmortSet3", "AMORTSET", "getWAFF_AM", "3", "0.1", "1", "0", "0.4"),
        getter("rAmortWAFF", "getWAFF_AM", (1, 2, 3)),
        getter("rAmortWARR", "getWARR_AM", (1, 2, 3)),
        amortset("rAmortSetCommon", "AMORTSETCOMMON", "getLossTotal", "0.03"),
        getter("rLossTotal", "getLossTotal"),
    ]


if __name__ == "__main__":
    config_xml.write(os.path.join(HERE, "config.xml"), build())
