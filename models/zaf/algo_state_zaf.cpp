#include "models/zaf/algo_state_zaf.h"

AlgoStateZAF::AlgoStateZAF() : provinceLoanShare_(kProvinces, 0.0), provinceConcFactor_(kProvinces, 0.0) {}
