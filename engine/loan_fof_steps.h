#pragma once
// The foreclosure-frequency steps of one loan, in the order the run's
// frequency phase calls them: the base frequency, each hit, the hit product
// and the adjusted frequency. A model's unit tests run them through here, so
// they meet the steps in the run's order.

class AlgoCountryBaseSuper;

void RunLoanFoFSteps(AlgoCountryBaseSuper& algo, int row);
