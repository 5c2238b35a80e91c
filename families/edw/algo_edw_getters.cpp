// The result getters of the EDW family: the named ones and the pool results
// by result id.

#include "families/edw/algo_country_base_edw.h"

double AlgoCountryBaseEDW::getEDW_GeoConcentrationExposure() { return State().GeoConcentrationExposure_; }
double AlgoCountryBaseEDW::getEDW_MaxIOMaturityExposure3YPerc() { return State().MaxIOMaturityExposure3YPerc_; }
std::string AlgoCountryBaseEDW::getEDW_MaxIOMaturityExposurePeriod3Y() { return State().MaxIOMaturityExposurePeriod3Y_; }
double AlgoCountryBaseEDW::getEDW_finalPortfolioAdjFactor() { return State().PortfolioHitFactor_; }
std::string AlgoCountryBaseEDW::getEDW_MaxIOMaturityExposureYear(int) { return " "; }
std::string AlgoCountryBaseEDW::getEDW_MaxIOMaturityExposureYearPerc(int) { return " "; }
std::string AlgoCountryBaseEDW::getEDW_TestMaturityConcentration() { return State().TestMaturityConcentration_; }
double AlgoCountryBaseEDW::getEDW_appliedPaf() { return State().AppliedPaf_; }
double AlgoCountryBaseEDW::getEDW_calculatedPaf() { return State().CalculatedPaf_; }
double AlgoCountryBaseEDW::GetDealResult(int, int) { return 0.0; }
std::string AlgoCountryBaseEDW::GetDealResultTextAt(int, int) { return {}; }
