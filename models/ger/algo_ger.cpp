#include "models/ger/algo_ger.h"

#include <stdexcept>

#include "engine/algo_step_checks.h"
#include "models/common/program_lock.h"

AlgoGER::AlgoGER(AssumptionsGER* assumptions, AlgoStateGER* state)
    : AlgoCountryBase(assumptions, state), german_(assumptions), state_(state) {
    if (state == nullptr) throw std::runtime_error("The German model needs the German run state");
}

void AlgoGER::SetCountryDataContainer(DataContainer* table) {
    gerTable_ = dynamic_cast<DataContainerGER*>(table);
    if (table != nullptr && gerTable_ == nullptr)
        throw std::runtime_error("The German model needs the German loan table");
}

void AlgoGER::ResetState() {
    ProgramLock::Guard lock;
    State().Clear();
    pendingRows_.clear();
    commonBalance_ = 0.0;
    scheduledBalanceStale_ = false;
}

// The base steps that do not apply in Germany: the index factor is the
// table's (CalcPropIndex), the debt-to-income ratio the tape's or the default
// (CalcDTIClass), the jumbo hit is a foreclosure-frequency hit, and recovery
// and loss are the German recovery step's.
void AlgoGER::CalcIndexation(int /*row*/) {}
void AlgoGER::CalcDTIBorr(int /*row*/) {}
void AlgoGER::CalcFXHit(int /*row*/) {}
void AlgoGER::CalcArrearHit(int /*row*/) {}
void AlgoGER::CalcFTBHit(int /*row*/) {}
void AlgoGER::CalcJumboAdj(const LoanGroup& /*group*/) {}
void AlgoGER::CalcLoanRRAndLS(int /*row*/) {}
