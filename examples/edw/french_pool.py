"""The facts of the EDW example pool that the configuration and the tape
generator share: the French regions with their population shares, the
departments of each region, the house-price path by region and the tape's
columns. Standalone, so that generate_tape.py runs wherever the folder is
copied."""

# The thirteen regions of metropolitan France with their population shares;
# region 14 ("Autre") leaves the area to the postcode. Each region is one
# geographic area of the concentration test.
REGIONS = [("Ile-de-France", 0.183), ("Auvergne-Rhone-Alpes", 0.121), ("Provence-Alpes-Cote d'Azur", 0.077),
           ("Occitanie", 0.089), ("Nouvelle-Aquitaine", 0.091), ("Hauts-de-France", 0.089), ("Grand Est", 0.083),
           ("Pays de la Loire", 0.058), ("Bretagne", 0.051), ("Normandie", 0.049), ("Bourgogne-Franche-Comte", 0.042),
           ("Centre-Val de Loire", 0.038), ("Corse", 0.005)]
AREAS = list(range(1, len(REGIONS) + 1))
# Departments (the first two characters of a postcode) by region.
DEPARTMENTS = {
    1: [75, 77, 78, 91, 92, 93, 94, 95], 2: [1, 3, 7, 15, 26, 38, 42, 43, 63, 69, 73, 74],
    3: [4, 5, 6, 13, 83, 84], 4: [9, 11, 12, 30, 31, 32, 34, 46, 48, 65, 66, 81, 82],
    5: [16, 17, 19, 23, 24, 33, 40, 47, 64, 79, 86, 87], 6: [2, 59, 60, 62, 80], 7: [8, 10, 51, 52, 54, 55, 57, 67, 68, 88],
    8: [44, 49, 53, 72, 85], 9: [22, 29, 35, 56], 10: [14, 27, 50, 61, 76], 11: [21, 25, 39, 58, 70, 71, 89, 90],
    12: [18, 28, 36, 37, 41, 45], 13: [20],
}
POSTCODES = sorted((d, r) for r, ds in DEPARTMENTS.items() for d in ds)

# House-price index by quarter from 2005 Q1 (row 1) to 2024 Q1 (row 77): the
# national path with a faster Paris region and slower rural regions.
QUARTERS = 77
REGION_GROWTH = [1.25, 1.05, 1.1, 1.0, 1.0, 0.85, 0.8, 0.95, 1.0, 0.9, 0.8, 0.85, 1.1]


def national(q):
    """The national index at quarter q (1 = 2005 Q1): growth to 2008, a dip in
    2009, flat 2011 to 2015, growth to 2022, a fall in 2023."""
    t = (q - 1) / 4.0  # years since 2005
    if t < 3.5:
        return 100 * (1 + 0.06 * t)
    if t < 4.5:
        return 121 - 8 * (t - 3.5)
    if t < 6:
        return 113 + 6 * (t - 4.5)
    if t < 11:
        return 122 - 0.8 * (t - 6)
    if t < 18:
        return 118 + 4.5 * (t - 11)
    return 149.5 - 4 * (t - 18)


def regional(q, region):
    return round(100 + (national(q) - 100) * REGION_GROWTH[region - 1], 2)


# The tape's columns, in order (generate_tape.py writes them so).
COLUMNS = [
    ("rowNumber", "INTEGER"), ("borrowerID", "TEXT"), ("iLoan_id", "TEXT"), ("iBorr_id", "TEXT"),
    ("iProperty_id", "TEXT"), ("iOriginator", "TEXT"), ("iOrigination_Channel", "INTEGER"),
    ("iProp_type", "LIST:lstPropertyType"), ("iPurpose", "INTEGER"), ("iOrig_bal", "DECIMAL"),
    ("iCurr_bal", "DECIMAL"), ("iMax_Bal", "DECIMAL"), ("iLoan_origination_date", "DATE"),
    ("iLoan_maturity_date", "DATE"), ("iPool_Cut_Off_Date", "DATE"), ("iOrig_val_amt", "DECIMAL"),
    ("iOrig_val_type", "INTEGER"), ("iOrig_val_date", "DATE"), ("iCurr_val_Amt", "DECIMAL"),
    ("iCurr_val_type", "INTEGER"), ("iCurr_val_date", "DATE"), ("iProp_postcode", "TEXT"),
    ("iGeo_region", "INTEGER"), ("iArrearsBalance", "DECIMAL"), ("iLast_arrears_date", "DATE"),
    ("iPmt_due", "DECIMAL"), ("iPrimary_inc", "DECIMAL"), ("iSecondary_inc", "DECIMAL"),
    ("iPrimary_Inc_Verif", "INTEGER"), ("iBorr_empl_status", "INTEGER"), ("iForeign_national", "INTEGER"),
    ("iOccupancy_type", "INTEGER"), ("iGross_rental_income", "DECIMAL"), ("iRestructure_arrangement", "INTEGER"),
    ("iPmt_freq", "INTEGER"), ("iPmt_type", "INTEGER"), ("iInt_rate_type", "INTEGER"),
    ("iCurr_int_rate", "DECIMAL"), ("iCurr_margin", "DECIMAL"), ("iFinal_margin", "DECIMAL"),
    ("iRev_margin1", "DECIMAL"), ("iRev_margin2", "DECIMAL"), ("iRev_margin3", "DECIMAL"),
    ("iInt_Rev_Date1", "DATE"), ("iPrior_balances", "DECIMAL"), ("iPari_passu", "DECIMAL"),
    ("iSubsidy", "INTEGER"), ("iSubsidy_received", "DECIMAL"), ("iBankruptcy_arrangment_flag", "INTEGER"),
    ("iLoan_other_1", "BOOLEAN"), ("iLoan_other_2", "BOOLEAN"), ("iLoan_other_3", "BOOLEAN"),
    ("iLoan_other_4", "BOOLEAN"), ("iLoan_other_5", "BOOLEAN"), ("iAccount_status", "INTEGER"),
    ("iMortgage_mandate", "DECIMAL"), ("iMortgage_inscription", "DECIMAL"), ("iBKR1To10_reg_date", "DATE"),
    ("iDefault_or_foreclosure", "DECIMAL"), ("iDefault_foreclosure_date", "DATE"), ("iSale_date", "DATE"),
    ("iSale_price_lower_limit", "DECIMAL"), ("iType_of_gurantee_provider", "INTEGER"),
    ("iGuarantee_provider", "TEXT"), ("iLast_county_court_judgements_year", "INTEGER"),
]
