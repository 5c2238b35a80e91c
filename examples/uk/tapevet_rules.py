"""The Tapevet configuration of the UK example tape (tapevet.xml): every
column of the tape, in the tape's order (FIELDS of make_config.py), with the
data type lumorun reads it as, the list that names its codes and the checks
an analyst sets before a tape goes into the model. make_config.py writes it
beside config.xml; edit this module and run make_config.py again rather
than editing the XML.

The rules follow what the UK model needs of a loan: identifiers and
balances present, dates that are dates and in order, codes that the
configuration's lists and tables know (originators 1 to 3, property types 1
to 7), ranges outside which a value is a data fault (errors) or worth a
look (warnings), and values no UK loan can have (errors): a rate or margin
above 1 where the tape holds fractions (a percent written as 3.38), an
original LTV above 125 %, a property valued below GBP 10,000. A loan whose
current balance is 0 or less, or "ND", is taken out of the normalised
tape."""

# The run date of the deal (aDateRun of config.xml): nothing happens after it.
RUN_DATE = "2024-06-30"
# Rates and margins are fractions on the tape (0.0261 for 2.61 %): above 1
# is a percent written in their place.
RATE_CEILING = 1
# No UK lender has lent more than 125 % of a property's value at origination.
MAX_ORIGINAL_LTV = 1.25
# No property of a UK pool is worth less than this (GBP): a smaller value is
# one written in thousands, or with digits missing.
PROPERTY_VALUE_FLOOR = 10000

# Display names of the columns the checks below name; the other columns are
# named by their code.
NAMES = {
    "rowNumber": "Tape row number", "loanID": "Loan identifier", "loanPartID": "Loan part",
    "borrowerID": "Borrower identifier", "propertyID": "Property identifier", "loanDateOrig": "Origination date",
    "loanMaturityDate": "Maturity date", "loanTermOrig": "Original term (months)",
    "loanTermMaturity": "Remaining term (months)", "loanBalOrig": "Original balance", "loanBalCurr": "Current balance",
    "loanPriorChargeAmt": "Prior charges", "loanMaxDrawableAmt": "Further drawable amount",
    "loanDenominationCurrency": "Currency", "loanPayFreq": "Payment frequency (months)",
    "loanMortgageType": "Repayment type", "loanPurposeType": "Loan purpose code", "loanFlagBTLUK": "Buy-to-let",
    "loanIRType": "Rate type", "loanIRIndex": "Reference rate", "loanIRMargin": "Margin", "loanCurrCoupon": "Coupon",
    "loanOriginator": "Originator", "loanArrsMonths": "Months in arrears", "dateLastArrears": "Last arrears date",
    "propPropertyType": "Property type code", "propPostCode": "Property postcode", "geoRegion": "Property region",
    "propValueOrig": "Original valuation", "propValueDateOrig": "Original valuation date",
    "propValueLatest": "Latest valuation", "propValueDateLatest": "Latest valuation date",
    "propValuationTypeLatest": "Latest valuation type", "propAVMValue": "AVM value",
    "propAVMValuationDate": "AVM date", "propAVMProvider": "AVM provider",
    "propAVMValuationConfidence": "AVM confidence", "propAVMProviderLatest": "Latest AVM provider",
    "propAVMValuationConfidLatest": "Latest AVM confidence", "borrPrimaryGrossIncome": "Primary gross income",
    "borrSecondaryGrossIncome": "Secondary gross income", "borrRentalIncome": "Rental income",
    "borrEmplType": "Employment type", "borrCertificationType": "Income certification",
}


def mandatory():
    return "<IsMandatory>TRUE</IsMandatory>"


def unique():
    return "<IsUnique>TRUE</IsUnique>"


def bound(kind, value):
    return f"<{kind}>{value}</{kind}>"


def compared(kind, *fields):
    return f"<{kind}>" + "".join(f"<FieldName>{f}</FieldName>" for f in fields) + f"</{kind}>"


# Per column: (transformation rules, error rules, warning rules).
DATE_RULE = ["RuleDateDefaultNull"]
RULES = {
    "rowNumber": ([], [mandatory(), unique(), bound("MinInclusive", 1)], []),
    "loanID": ([], [mandatory(), unique()], []),
    "loanPartID": ([], [mandatory()], []),
    "borrowerID": ([], [mandatory()], []),
    "propertyID": ([], [mandatory()], []),
    "loanDateOrig": (DATE_RULE, [mandatory(), bound("MinInclusive", "1980-01-01"), bound("MaxInclusive", RUN_DATE),
                                 compared("IsGreaterEqualThan", "loanMaturityDate")], []),
    "loanMaturityDate": (DATE_RULE, [mandatory(), bound("MinExclusive", RUN_DATE)], []),
    "loanTermOrig": ([], [mandatory(), bound("MinInclusive", 12), bound("MaxInclusive", 600)], []),
    "loanTermMaturity": ([], [mandatory(), bound("MinInclusive", 0), compared("IsGreaterThan", "loanTermOrig")], []),
    "loanBalOrig": ([], [mandatory(), bound("MinExclusive", 0)], []),
    "loanBalCurr": (["RuleRemoveLoanIfLessEqualZero"], [mandatory(), bound("MinExclusive", 0)],
                    [compared("IsGreaterThan", "loanBalOrig")]),
    "loanPriorChargeAmt": ([], [bound("MinInclusive", 0)], []),
    "loanMaxDrawableAmt": ([], [bound("MinInclusive", 0)], []),
    "loanDenominationCurrency": ([], [mandatory()], ["<IsIn><ItemName>GBP</ItemName></IsIn>"]),
    "loanPayFreq": ([], [bound("MinInclusive", 1), bound("MaxInclusive", 12)], []),
    "loanMortgageType": ([], [mandatory()], []),
    "loanPurposeType": ([], [bound("MinInclusive", 1), bound("MaxInclusive", 3)], []),
    "loanFlagBTLUK": ([], [mandatory()], []),
    "loanIRType": ([], [mandatory()], []),
    "loanIRIndex": ([], [mandatory()], []),
    "loanIRMargin": ([], [bound("MinInclusive", -0.05), bound("MaxInclusive", RATE_CEILING)],
                     [bound("MaxInclusive", 0.06)]),
    "loanCurrCoupon": ([], [mandatory(), bound("MinInclusive", 0), bound("MaxInclusive", RATE_CEILING)],
                       [bound("MaxInclusive", 0.12)]),
    "loanOriginator": ([], [mandatory(), bound("MinInclusive", 1), bound("MaxInclusive", 3)], []),
    "loanArrsMonths": ([], [bound("MinInclusive", 0)], [bound("MaxInclusive", 12)]),
    "dateLastArrears": (DATE_RULE, [bound("MaxInclusive", RUN_DATE)], []),
    "propPropertyType": ([], [mandatory(), bound("MinInclusive", 1), bound("MaxInclusive", 7)], []),
    "propPostCode": ([], [], [compared("IfEmptyOneFieldIsSet", "geoRegion")]),
    "propValueOrig": ([], [mandatory(), bound("MinInclusive", PROPERTY_VALUE_FLOOR)], []),
    "propValueDateOrig": (DATE_RULE, [bound("MaxInclusive", RUN_DATE)], []),
    "propValueLatest": ([], [mandatory(), bound("MinInclusive", PROPERTY_VALUE_FLOOR)], []),
    "propValueDateLatest": (DATE_RULE, [bound("MaxInclusive", RUN_DATE)],
                            [compared("IsLessThan", "propValueDateOrig")]),
    "propValuationTypeLatest": ([], [mandatory()], []),
    "propAVMValue": ([], [bound("MinInclusive", PROPERTY_VALUE_FLOOR)], []),
    "propAVMValuationDate": (DATE_RULE, [bound("MaxInclusive", RUN_DATE)], []),
    "propAVMProvider": ([], [bound("MinInclusive", 1), bound("MaxInclusive", 3)], []),
    "propAVMValuationConfidence": ([], [bound("MinInclusive", 0), bound("MaxInclusive", 1)],
                                   [bound("MinInclusive", 0.7)]),
    "propAVMProviderLatest": ([], [bound("MinInclusive", 1), bound("MaxInclusive", 3)], []),
    "propAVMValuationConfidLatest": ([], [bound("MinInclusive", 0), bound("MaxInclusive", 1)],
                                     [bound("MinInclusive", 0.7)]),
    "borrPrimaryGrossIncome": ([], [bound("MinInclusive", 0)], [bound("MinInclusive", 5000)]),
    "borrSecondaryGrossIncome": ([], [bound("MinInclusive", 0)], []),
    "borrRentalIncome": ([], [bound("MinInclusive", 0)], []),
    "borrEmplType": ([], [], []),
    "borrCertificationType": ([], [], []),
    "borrCCJNo_satisfiedUK": ([], [bound("MinInclusive", 0)], []),
    "borrCCJNo_unsatisfiedUK": ([], [bound("MinInclusive", 0)], []),
    "borrPriorMortgageArr_upto6MUK": ([], [bound("MinInclusive", 0)], []),
    "borrPriorMortgageArr_above6MUK": ([], [bound("MinInclusive", 0)], []),
}

# Columns the UK model reads that no rule checks, each with the reason, which
# tapevet.xml writes into the column's Field as a comment "Not checked: ...".
# Every other column the model reads has a rule, or a type whose values are
# checked against a set (a LIST, a BOOLEAN): tests/uk_tapevet_columns_test.py
# holds tapevet.xml to that.
NOT_CHECKED = {}

# The lists of the coded columns, as config.xml holds them.
LISTS = {
    "lstCurrency": ["GBP", "EUR"],
    "lstMortgageType": ["IO", "REPAY", "PART"],
    "lstYesNo": ["Y", "N"],
    "lstIRType": ["FIXED", "TRACKER", "SVR"],
    "lstIRIndex": ["FIXED", "SVR", "SONIA", "BBR"],
    "lstRegionIndex": None,  # the twelve regions and "INVALID POSTCODE", from make_config.py
    "lstValuationType": ["FULL", "REVALUATION", "DRIVEBY", "DESKTOP", "INDEXED", "AVM", "OTHER"],
    "lstEmploymentType": ["EMPLOYED", "SELFEMPLOYED", "RETIRED", "OTHER"],
    "lstCertificationType": ["VERIFIED", "SELFCERT", "FASTTRACK"],
}

# A loan needs an income, an employment type and a certification to get its
# affordability class: two of them missing is an error of the row.
INCOME_FIELDS = ["borrPrimaryGrossIncome", "borrEmplType", "borrCertificationType"]


def field(spec):
    """One field of FIELDS with its rules, on as few lines as it reads well."""
    code, datatype = spec[0], spec[1]
    head = f"<Code>{code}</Code><Name>{NAMES.get(code, code)}</Name>"
    if len(spec) > 2:
        head += f"<ListCode>{spec[2]}</ListCode>"
    head += f"<Datatype>{datatype}</Datatype>"
    transformations, errors, warnings = RULES.get(code, ([], [], []))
    parts = []
    if code in NOT_CHECKED:
        parts.append(f"<!-- Not checked: {NOT_CHECKED[code]} -->")
    if transformations:
        parts.append("<Transformation>" + "".join(f"<{r}>TRUE</{r}>" for r in transformations) + "</Transformation>")
    if errors:
        parts.append("<ValidationError>" + "".join(errors) + "</ValidationError>")
    if warnings:
        parts.append("<ValidationWarning>" + "".join(warnings) + "</ValidationWarning>")
    if not parts:
        return f"    <Field>{head}</Field>"
    return "    <Field>\n      " + head + "".join("\n      " + p for p in parts) + "\n    </Field>"


def document(fields, regions):
    """The whole configuration: fields as FIELDS of make_config.py, regions
    the names of the region list in the order of their IDs."""
    lists = []
    for code, names in LISTS.items():
        names = regions if names is None else names
        items = "".join(f"<Item><Name>{n}</Name><ID>{i}</ID></Item>" for i, n in enumerate(names, 1))
        lists.append(f"    <List><Code>{code}</Code><Items>{items}</Items></List>")
    rule_fields = "".join(f"<FieldRef>{f}</FieldRef>" for f in INCOME_FIELDS)
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- The checks of the UK example tape: tapevet tapevet.xml <tape.csv> <result.xml> <log.csv>",
        "     Every column of the tape, in the tape's order, so that the normalised tape comes out in the",
        "     order config.xml reads. make_config.py writes this file from tapevet_rules.py. -->",
        "<TapevetConfig>",
        "  <General><SampleSize>1</SampleSize><MaxDetailErrors>1000</MaxDetailErrors>"
        "<MaxDetailWarnings>1000</MaxDetailWarnings></General>",
        "  <Lists>",
        *lists,
        "  </Lists>",
        "  <FieldsAndBaseValidation>",
        *[field(spec) for spec in fields],
        "  </FieldsAndBaseValidation>",
        "  <AutoLists><FieldRef><Code>loanOriginator</Code></FieldRef></AutoLists>",
        "  <BusinessValidationErrors>",
        f"    <Rule><Code>BRFieldsMissing</Code><Fields>{rule_fields}</Fields>",
        "      <ValueParameters><Parameter><Code>MaxMissing</Code><Datatype>INTEGER</Datatype>"
        "<Value>1</Value></Parameter></ValueParameters></Rule>",
        "    <Rule><Code>BRMaxRatio</Code><Fields><FieldRef>loanBalOrig</FieldRef><FieldRef>propValueOrig</FieldRef>"
        "</Fields>",
        "      <ValueParameters><Parameter><Code>MaxRatio</Code><Datatype>DECIMAL</Datatype>"
        f"<Value>{MAX_ORIGINAL_LTV}</Value></Parameter></ValueParameters></Rule>",
        "  </BusinessValidationErrors>",
        "</TapevetConfig>",
        "",
    ])
