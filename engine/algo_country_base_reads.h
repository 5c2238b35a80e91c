#pragma once
// What the shared steps of the base algorithm read of the assumptions, one
// fragment per step beside it (algo_country_base_*_reads.cpp): each model
// that runs a step splices its fragment into the model's list
// (config/assumption_list.h), so an assumption a base step reads is
// described once. Slots, in braces, name the column whose content the step
// leaves to the model: a model says what it puts there.

class AssumptionFragment;

namespace algo_country_base_reads {

// CalcLoanPre and CalcLoanTerm: the loan's age and remaining term.
const AssumptionFragment& LoanAge();

// CalcBaseFoF. Slot {cDTIClass}: what the model's DTI class is a band of.
const AssumptionFragment& BaseFoF();
// The hit steps, each its own.
const AssumptionFragment& UnderwriterHit();
const AssumptionFragment& EmploymentHit();
const AssumptionFragment& FXHit();
const AssumptionFragment& LoanPurposeHit();
const AssumptionFragment& MortgageTypeHit();
const AssumptionFragment& PayFreqHit();
const AssumptionFragment& ArrearHit();
const AssumptionFragment& IRHit();
const AssumptionFragment& PropPurposeTypeHit();
const AssumptionFragment& PriorMortgArrHitOfArrearsBands();
// CalcFlaggedOtherHits: a model that sets fewer than five flags splices
// only the hits of its flags.
const AssumptionFragment& FlaggedOtherHits();
const AssumptionFragment& FTBHit();
const AssumptionFragment& PaymethodHit();
const AssumptionFragment& SeasoningHit();
const AssumptionFragment& AggressiveLendingHit();
// CalcFoFAdjperLoan: the servicer credit's shares.
const AssumptionFragment& FoFAdjperLoan();

// CalcIndexation.
const AssumptionFragment& Indexation();

// CalcBaseMVD. Slot {cRegionMVD}: what the model's MVD region is.
const AssumptionFragment& BaseMVD();
// CalcJumboAdj. Slot {cRegionJumbo}: what the model's jumbo region is.
const AssumptionFragment& JumboAdj();

}  // namespace algo_country_base_reads
