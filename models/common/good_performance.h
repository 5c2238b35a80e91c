#pragma once
// The good-performance adjustment of the foreclosure frequency: the parts
// the models' own conditions share.

class Assumptions;
class DataContainer;

// Whether the loan may take the adjustment at all: "aGoodPerformanceAdjUse"
// is set and the loan had no arrears in the last five years
// ("loanWorstArrearsLast5yAmt" given and not above 0).
bool PerformedWell(DataContainer& table, const Assumptions& assumptions, int row);

// "cGoodPerformanceAdj": the entry of "aGoodPerformanceAdj" for the band of
// "cRptSeasoning" in "lstSeasoningGoodPerf".
void SetGoodPerformanceAdj(DataContainer& table, const Assumptions& assumptions, int row);
