// What the Brazilian step reads of the assumptions, in the order of the
// model's configuration page: the values, the vectors by tape code, band and
// scenario value, the tables. Every table is read through its own text: one
// read past its end ends the run with "ASSUMPTION,<table>,Loan: <row>".

#include "config/assumption_list.h"
#include "engine/algo_country_base_reads.h"
#include "models/bra/assumptions_bra.h"
#include "models/common/common_step_reads.h"

// Each entry pairs an assumption's name with how it is indexed, what its absence does and, for
// some, the loans that read it. The two scalars are marked kHeld, every vector and table kEndsRun.
// The names are plain strings, so the compiler does not tie them to the members in
// assumptions_bra.h: renaming a member there means renaming its entry here too. Bands such as
// lstLTVClass appear only inside the index descriptions and have no entry of their own.
const AssumptionList& AssumptionsBRA::List() {
    // Built once, on the first call, and shared by all later ones; C++ makes that first
    // construction safe across threads. Some entries come in pairs of which a loan reads one:
    // region 1 takes aHPDMatrixRJandDFSce and other regions aHPDMatrixSPandOtherSce, while lender
    // type 2 takes aCprHomeBuildersSce and other types aCprBanksSce. A tape that holds both sorts
    // of loan therefore needs both tables. Mind the shifted index of aLtvFofFactor: a loan in DTI
    // class 3 reads IDX2 2.
    static const AssumptionList list{
        // ---- Values ----
        AssumptionSplice(algo_country_base_reads::LoanAge())
            .Note("aDateRun", "no Brazilian figure reads the loan's age"),
        {"aMortgagePayment2Income", "", WhenAbsent::kHeld, "a loan without income has a payment-to-income of 0"},
        {"aQsa", "", WhenAbsent::kHeld},
        // ---- Vectors by tape code or band ----
        {"aState2Region", "IDX1 value code of PropCountryState", WhenAbsent::kEndsRun},
        {"aOccupancyFactor", "IDX1 value code of loanOccupancyType", WhenAbsent::kEndsRun},
        {"aRegionFactor", "IDX1 region (cRegion)", WhenAbsent::kEndsRun},
        {"aLTVFactor", "IDX1 band of cOLTV_CLTV in lstLTVClass", WhenAbsent::kEndsRun,
         "read only for a loan seasoned more than 48 months"},
        {"aLoanTermMonthFactor", "IDX1 band of loanTermOrigDecim in lstLoanTermMonthClass", WhenAbsent::kEndsRun},
        {"aMapLoanMIProvider", "IDX1 value code of loanMIProvider", WhenAbsent::kEndsRun},
        {"aLenderFactor", "IDX1 value code of loanMIProvider", WhenAbsent::kEndsRun},
        {"aMapPrimaryServicerName", "IDX1 value code of loanPrimaryServicer", WhenAbsent::kEndsRun},
        {"aServicerFactor", "IDX1 value code of loanPrimaryServicer", WhenAbsent::kEndsRun},
        {"aCreditBureauRestClass", "IDX1 band of borrCreditBureau in lstCreditBureauRestClass", WhenAbsent::kEndsRun},
        {"aFiduciaryLienFactor", "IDX1 value code of FiduciaryLien", WhenAbsent::kEndsRun},
        {"aAmortFactor", "IDX1 value code of loanAmortizationType", WhenAbsent::kEndsRun},
        {"aDtiFactorSce", "IDX1 band of the DTI in lstDTIRangeClass", WhenAbsent::kEndsRun,
         "read only for a loan with a current balance"},
        // ---- Vectors by scenario value ----
        {"aFofMultipleSce", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aLumpyInstallmentPDs", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan with a lumpy instalment"},
        {"aHPDMatrixRJandDFSce", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a loan of region 1"},
        {"aHPDMatrixSPandOtherSce", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan of a region other than 1"},
        {"aForeclosureCostsSce", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan with a current balance"},
        // ---- Tables ----
        {"aDtiIGPMAdj", "IDX1 scenario value, IDX2 band of loanTermMaturityDecim in lstRemainTermGPMClass",
         WhenAbsent::kEndsRun, "read only for a loan of asset type 1 with a current balance"},
        {"aLtvFofFactor", "IDX1 band of cOLTV in lstLtvFoFClass, IDX2 DTI class less 1", WhenAbsent::kEndsRun},
        {"aLoanArrearSce", "IDX1 scenario value, IDX2 months in arrears (0 to 6)", WhenAbsent::kEndsRun},
        {"aPropertyValueIndexator", "IDX1 origination year's code in lstYearPropValueIndexator, IDX2 region (cRegion)",
         WhenAbsent::kEndsRun, "read only for a loan with a current balance"},
        {"aCprBanksSce", "IDX1 scenario value, IDX2 seasoning class and up to 3 more (at most 4)", WhenAbsent::kEndsRun,
         "read only for a loan with a current balance whose lender type is not 2"},
        {"aCprHomeBuildersSce", "IDX1 scenario value, IDX2 seasoning class and up to 3 more (at most 4)",
         WhenAbsent::kEndsRun, "read only for a loan with a current balance whose lender type is 2"},
    };
    // The reference stays valid until the program ends, because the list is a static of this
    // function.
    return list;
}
