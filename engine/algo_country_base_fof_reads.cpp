// What the foreclosure-frequency steps of algo_country_base_fof.cpp read.

#include "config/assumption_list.h"
#include "engine/algo_country_base_reads.h"

namespace algo_country_base_reads {

// Describes the reads of one calculation step as data: table name, what the indexes select, what
// an absent table does and, where needed, a condition. The fragment is a function-local static, so
// it is built on the first call, once even with concurrent callers, and every later call returns a
// reference to the same const object. The other functions here follow the same pattern.
const AssumptionFragment& BaseFoF() {
    // Step, table and index texts are plain string literals, so the compiler does not notice when
    // they drift from the calculation. A renamed table or a swapped index has to be changed here
    // by hand.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcBaseFoF",
        {
            {"aDefaultTable", "IDX1 OLTV band (lstOLTVClass), IDX2 DTI class ({cDTIClass})", WhenAbsent::kEndsRun},
            {"aDefaultScen", "IDX1 scenario value", WhenAbsent::kEndsRun},
            {"aDefaultTableArrears",
             "IDX1 arrears band of {loanArrsMonths} (lstCurrentArrearsClass), IDX2 scenario value",
             WhenAbsent::kEndsRun, "read only for a loan in arrears"},
        });
    return fragment;
}

const AssumptionFragment& UnderwriterHit() {
    // The scenario is the last index of a keyed table. It moves up to IDX1 only where a table has
    // no other key, as with aDefaultScen above.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcUnderwriterHit",
        {
            {"aUnderwriterHit", "IDX1 originator (loanOriginator), IDX2 scenario value", WhenAbsent::kEndsRun},
        });
    return fragment;
}

const AssumptionFragment& EmploymentHit() {
    // The employment type changes place between the two tables: it is IDX2 in
    // aCertificationTypeHit, behind the certification type, but IDX1 in aEmploymentTypeHit.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcEmploymentHit",
        {
            {"aCertificationTypeHit",
             "IDX1 certification type (borrCertificationType), IDX2 employment type (borrEmplType), IDX3 scenario "
             "value",
             WhenAbsent::kEndsRun},
            {"aEmploymentTypeHit", "IDX1 employment type (borrEmplType), IDX2 scenario value", WhenAbsent::kEndsRun},
        });
    return fragment;
}

const AssumptionFragment& FXHit() {
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcFXHit",
        {
            {"aFXHit", "IDX1 currency (loanDenominationCurrency), IDX2 scenario value", WhenAbsent::kEndsRun},
        });
    return fragment;
}

const AssumptionFragment& LoanPurposeHit() {
    // The floor concerns the value found, not a missing table: a stored 0 or -0.2 counts as 1,
    // while 0.8 stays 0.8. An absent table still falls under kEndsRun.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcLoanPurposeHit",
        {
            {"aLoanPurposeHit", "IDX1 loan purpose (loanPurposeType), IDX2 scenario value", WhenAbsent::kEndsRun,
             "a hit of 0 or less counts as 1"},
        });
    return fragment;
}

const AssumptionFragment& MortgageTypeHit() {
    // This table's name lacks the Hit suffix of its neighbours, so a search by that suffix misses
    // it.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcMortgageTypeHit",
        {
            {"aMortgageRepaymentType", "IDX1 mortgage type (loanMortgageType), IDX2 scenario value",
             WhenAbsent::kEndsRun},
        });
    return fragment;
}

const AssumptionFragment& PayFreqHit() {
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcPayFreqHit",
        {
            {"aPayFreqHit", "IDX1 payment frequency (loanPayFreq), IDX2 scenario value", WhenAbsent::kEndsRun},
        });
    return fragment;
}

const AssumptionFragment& ArrearHit() {
    // The bands come from lstCurrentArrearsClass, which also selects the row of
    // aDefaultTableArrears in BaseFoF. Changing that list therefore moves loans between rows in
    // both tables.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcArrearHit",
        {
            {"aArrearHit", "IDX1 arrears band of loanArrsMonths (lstCurrentArrearsClass), IDX2 scenario value",
             WhenAbsent::kEndsRun},
        });
    return fragment;
}

const AssumptionFragment& IRHit() {
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcIRHit",
        {
            {"aIRHit", "IDX1 rate type (loanIRType), IDX2 scenario value", WhenAbsent::kEndsRun},
        });
    return fragment;
}

const AssumptionFragment& PropPurposeTypeHit() {
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcPropPurposeTypeHit",
        {
            {"aPropertyPurposeHit", "IDX1 property purpose (propPurposeType), IDX2 scenario value",
             WhenAbsent::kEndsRun},
        });
    return fragment;
}

const AssumptionFragment& PriorMortgArrHitOfArrearsBands() {
    // Arrears are split at 6 months, and each side has its own band list and table. By these texts
    // exactly 6 months belongs to the first table and 7 to the second.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcPriorMortgArrHitOfArrearsBands",
        {
            {"aPriorMtgArrs1to6Hit",
             "IDX1 band of the arrears up to 6 months (lstPriorArrsClass1to6Class), IDX2 scenario value",
             WhenAbsent::kEndsRun},
            {"aPriorMtgArrs7to12Hit",
             "IDX1 band of the arrears above 6 months (lstPriorArrsClass7to12Class), IDX2 scenario value",
             WhenAbsent::kEndsRun},
        });
    return fragment;
}

const AssumptionFragment& FlaggedOtherHits() {
    // The flag picks the table, so the scenario is the only index left. The conditions are
    // separate: a loan flagged both loanOther2 and loanOther5 reads two tables.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcFlaggedOtherHits",
        {
            {"aOther1Hit", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a loan flagged loanOther1"},
            {"aOther2Hit", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a loan flagged loanOther2"},
            {"aOther3Hit", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a loan flagged loanOther3"},
            {"aOther4Hit", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a loan flagged loanOther4"},
            {"aOther5Hit", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a loan flagged loanOther5"},
        });
    return fragment;
}

const AssumptionFragment& FTBHit() {
    // The payment holiday table belongs to this step as well, under its own flag, so a loan that
    // is not a first-time buyer can still cause a read here.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcFTBHit",
        {
            {"aFTBHit", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a first-time buyer (loanFlagFTB)"},
            {"aPayHolidayHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
             "read only for a loan with a payment holiday (loanPayHoliday)"},
        });
    return fragment;
}

const AssumptionFragment& PaymethodHit() {
    // aPropValuerHit is listed here because the payment method step reads it too; it has no
    // fragment of its own.
    static const AssumptionFragment fragment("AlgoCountryBase::CalcPaymethodHit",
                                             {
                                                 {"aPaymethodHit", "IDX1 scenario value", WhenAbsent::kEndsRun},
                                                 {"aPropValuerHit", "IDX1 scenario value", WhenAbsent::kEndsRun},
                                             });
    return fragment;
}

const AssumptionFragment& SeasoningHit() {
    // The band is looked up on a difference of two terms: an original term of 300 and a
    // loanTermMaturity of 240 give 60. This is not cRptSeasoning, which CalcLoanPre derives from
    // dates.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcSeasoningHit",
        {
            {"aSeasoningHit",
             "IDX1 seasoning band (lstSeasoning of loanTermOrig - loanTermMaturity), IDX2 scenario value",
             WhenAbsent::kEndsRun},
        });
    return fragment;
}

const AssumptionFragment& AggressiveLendingHit() {
    static const AssumptionFragment fragment("AlgoCountryBase::CalcAggressiveLendingHit",
                                             {
                                                 {"aAggressiveLendingHit", "IDX1 scenario value", WhenAbsent::kEndsRun},
                                             });
    return fragment;
}

const AssumptionFragment& FoFAdjperLoan() {
    // These entries use kHeld where the other fragments use kEndsRun, and each note names the
    // result that takes the whole servicer credit. The two ratios are separate entries, one for
    // the frequency side and one for cServicerCreditLS.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcFoFAdjperLoan",
        {
            {"aServicerCreditRatioFoF", "", WhenAbsent::kHeld,
             "cFoFAdjperLoanWithServCredit takes the whole servicer credit"},
            {"aServicerCreditRatioLS", "", WhenAbsent::kHeld, "cServicerCreditLS takes the whole servicer credit"},
        });
    return fragment;
}

}  // namespace algo_country_base_reads
