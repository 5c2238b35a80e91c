// What the Brazilian step reads of the assumptions, in the order of the
// model's configuration page: the values, the vectors by tape code, band and
// scenario value, the tables. Every table is read through its own text: one
// read past its end ends the run with "ASSUMPTION,<table>,Loan: <row>".

#include "config/assumption_list.h"
#include "models/bra/assumptions_bra.h"

namespace {

constexpr std::string_view kScenario = "IDX1 scenario value";

}  // namespace

const AssumptionList& AssumptionsBRA::List() {
    using enum WhenAbsent;
    static const AssumptionList list{
        // ---- Values ----
        {.name = "aDateRun",
         .note = "read only by the base preparation, for its months since origination, which no Brazilian figure "
                 "reads"},
        {.name = "aMortgagePayment2Income", .note = "a loan without income has a payment-to-income of 0"},
        {.name = "aQsa"},
        // ---- Vectors by tape code or band ----
        {.name = "aState2Region", .indexes = "IDX1 value code of PropCountryState", .absent = kEndsRun},
        {.name = "aOccupancyFactor", .indexes = "IDX1 value code of loanOccupancyType", .absent = kEndsRun},
        {.name = "aRegionFactor", .indexes = "IDX1 region (cRegion)", .absent = kEndsRun},
        {.name = "aLTVFactor", .indexes = "IDX1 band of cOLTV_CLTV in lstLTVClass", .absent = kEndsRun,
         .note = "read only for a loan seasoned more than 48 months"},
        {.name = "aLoanTermMonthFactor", .indexes = "IDX1 band of loanTermOrigDecim in lstLoanTermMonthClass",
         .absent = kEndsRun},
        {.name = "aMapLoanMIProvider", .indexes = "IDX1 value code of loanMIProvider", .absent = kEndsRun},
        {.name = "aLenderFactor", .indexes = "IDX1 value code of loanMIProvider", .absent = kEndsRun},
        {.name = "aMapPrimaryServicerName", .indexes = "IDX1 value code of loanPrimaryServicer", .absent = kEndsRun},
        {.name = "aServicerFactor", .indexes = "IDX1 value code of loanPrimaryServicer", .absent = kEndsRun},
        {.name = "aCreditBureauRestClass", .indexes = "IDX1 band of borrCreditBureau in lstCreditBureauRestClass",
         .absent = kEndsRun},
        {.name = "aFiduciaryLienFactor", .indexes = "IDX1 value code of FiduciaryLien", .absent = kEndsRun},
        {.name = "aAmortFactor", .indexes = "IDX1 value code of loanAmortizationType", .absent = kEndsRun},
        {.name = "aDtiFactorSce", .indexes = "IDX1 band of the DTI in lstDTIRangeClass", .absent = kEndsRun,
         .note = "read only for a loan with a current balance"},
        // ---- Vectors by scenario value ----
        {.name = "aFofMultipleSce", .indexes = kScenario, .absent = kEndsRun},
        {.name = "aLumpyInstallmentPDs", .indexes = kScenario, .absent = kEndsRun,
         .note = "read only for a loan with a lumpy instalment"},
        {.name = "aHPDMatrixRJandDFSce", .indexes = kScenario, .absent = kEndsRun,
         .note = "read only for a loan of region 1"},
        {.name = "aHPDMatrixSPandOtherSce", .indexes = kScenario, .absent = kEndsRun,
         .note = "read only for a loan of a region other than 1"},
        {.name = "aForeclosureCostsSce", .indexes = kScenario, .absent = kEndsRun,
         .note = "read only for a loan with a current balance"},
        // ---- Tables ----
        {.name = "aDtiIGPMAdj",
         .indexes = "IDX1 scenario value, IDX2 band of loanTermMaturityDecim in lstRemainTermGPMClass",
         .absent = kEndsRun, .note = "read only for a loan of asset type 1 with a current balance"},
        {.name = "aLtvFofFactor", .indexes = "IDX1 band of cOLTV in lstLtvFoFClass, IDX2 DTI class less 1",
         .absent = kEndsRun},
        {.name = "aLoanArrearSce", .indexes = "IDX1 scenario value, IDX2 months in arrears (0 to 6)",
         .absent = kEndsRun},
        {.name = "aPropertyValueIndexator",
         .indexes = "IDX1 origination year's code in lstYearPropValueIndexator, IDX2 region (cRegion)",
         .absent = kEndsRun, .note = "read only for a loan with a current balance"},
        {.name = "aCprBanksSce", .indexes = "IDX1 scenario value, IDX2 seasoning class and up to 3 more (at most 4)",
         .absent = kEndsRun, .note = "read only for a loan with a current balance whose lender type is not 2"},
        {.name = "aCprHomeBuildersSce",
         .indexes = "IDX1 scenario value, IDX2 seasoning class and up to 3 more (at most 4)", .absent = kEndsRun,
         .note = "read only for a loan with a current balance whose lender type is 2"},
    };
    return list;
}
