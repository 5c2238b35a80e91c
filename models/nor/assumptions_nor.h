#pragma once
// The assumption set of the Norwegian model: the base set plus the Norwegian
// scalars, the Norwegian hit tables (one value per class, the same in every
// rating scenario), the property haircut tables, the sub-prime arrears table
// and the band set "lstCCJTotalNumClass". After loading, SetDerivedAssumptions
// spreads the per-class values into the base per-scenario tables that the
// steps read.
//
// The derivation writes into base tables the configuration has sized: a base
// table too small for what a step writes, or a Norwegian table with fewer
// entries than the base table it fills has rows, stops loading with
// "ASSUMPTION MatrixIndex,Assumption: <base table> [i][j]" (the first cell
// that cannot be derived); a Norwegian table without an entry a step takes by
// its fixed index stops it with the Norwegian table's name and that index.

#include <string>
#include <vector>

#include "config/assumption_binding.h"

// Decimal scalars of the Norwegian set's own, in the order the value hook
// compares them.
#define LUMO_NOR_SCALARS(X)          \
    X(aFirstChargeStablisedMargin)   \
    X(aOrigTermDef)                  \
    X(aMissingICRForBTL)             \
    X(aMissingICRForNotBTL)          \
    X(aICRCapForBTL)                 \
    X(aOther1HitNOR)                 \
    X(aOther2HitNOR)                 \
    X(aOther3HitNOR)                 \
    X(aOther4HitNOR)                 \
    X(aFTBHitNOR)                    \
    X(aAdverseInfoMissingHitNOR)     \
    X(aArrsMonthsforDefaultNOR)      \
    X(aCLTVAbove90Threshold)

// Decimal scalars declared by the base (several countries read them) that
// only the country hooks bind.
#define LUMO_NOR_BASE_SCALARS(X) \
    X(aLIBOR)                    \
    X(aRTBDefaultCurve1to6)      \
    X(aRTBDefaultCurve7to18)     \
    X(aRTBDefaultCurve19to30)    \
    X(aRTBDefaultCurve31to42)

// One-dimensional tables ("Matrix1D").
#define LUMO_NOR_VECTORS(X)        \
    X(aUnderwriterHitNOR)          \
    X(aLoanPurposeHitNOR)          \
    X(aMortgageRepaymentTypeNOR)   \
    X(aBalloonRiskHitNOR)          \
    X(aCCJAmountHitNOR)            \
    X(aCCJTimingHitNOR)            \
    X(aBOTimingHitNOR)             \
    X(aPriorMtgArrs1to6HitNOR)     \
    X(aPriorMtgArrs7to12HitNOR)    \
    X(aArrearHitNOR)               \
    X(aMortgageTypeNOR)            \
    X(aMortgageTypeBTLNOR)         \
    X(aAVMAdj2)                    \
    X(aCCJTotalNumberHitNOR)       \
    X(aMortgageTypeBTLNORNonPrime)

// Two-dimensional tables ("Matrix2D").
#define LUMO_NOR_TABLES(X)      \
    X(aPropertyHaircutOLTV)     \
    X(aPropertyHaircutCLTV)     \
    X(aPropertyHaircutOLTVNOR)  \
    X(aPropertyHaircutCLTVNOR)  \
    X(aEmplCertifHitNOR)        \
    X(aDefaultTableArrearsSub)

class AssumptionsNOR : public BoundAssumptions<AssumptionsNOR, SpectrumCopies::kEvery> {
public:
    AssumptionsNOR();

    std::string GetMissingAssumptions() override;
    void SetDerivedAssumptions() override;

    // The Norwegian names, and the base's scalars the Norwegian hooks bind.
    // Tables are sized afresh for every element: a second element of a name
    // (a deal override) leaves 0.0 where it gives no cell.
    static const AssumptionBinder<AssumptionsNOR>& Binder();
    // What the Norwegian steps read of the assumptions
    // (assumption_list_nor.cpp).
    static const AssumptionList& List();

    // The employment group (1 to 3) of the employment type codes 1 to 10.
    static int EmploymentGroup(int employmentType);

#define LUMO_NOR_DECLARE_SCALAR(name) double name = 0.0;
    LUMO_NOR_SCALARS(LUMO_NOR_DECLARE_SCALAR)
#undef LUMO_NOR_DECLARE_SCALAR
    bool aTestAVM = false;
#define LUMO_NOR_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_NOR_VECTORS(LUMO_NOR_DECLARE_VECTOR)
#undef LUMO_NOR_DECLARE_VECTOR
#define LUMO_NOR_DECLARE_TABLE(name) Matrix2D name;
    LUMO_NOR_TABLES(LUMO_NOR_DECLARE_TABLE)
#undef LUMO_NOR_DECLARE_TABLE
    // Bands of the total number of county court judgements; null until the
    // configuration gives them.
    SpectrumClass* lstCCJTotalNumClass = nullptr;

};
