#pragma once
// The result ids by which a report reaches a model's pool results through
// GetDealResult, GetDealResultComplete, GetDealResultText and
// GetDealResultTextAt. The report bindings (result_functor_algo_method.cpp)
// and the models' getters both use these names, so the two sides cannot drift
// apart. The values themselves are fixed: every report definition and every
// model agree on them, so an id is never renumbered or reused.
//
// Ids 9, 10, 24, 57 and 89 have no meaning.

namespace deal_result {

enum Id : int {
    // The rating-scenario figures of the Australian model; the EDW, UKP and
    // LTM families answer the ids of WAFF, WAMVD, WARR and WALS too.
    kWace = 0,
    kWaff = 1,
    kWamvd = 2,
    kWarr = 3,
    kWals = 4,

    // Australia.
    kAusWalsLmi = 5,
    kAusWalsEccLmi = 6,
    kAusWaceNcc = 7,
    kAusWaceEcc = 8,
    kAusWalsNcc = 11,
    kAusWalsEcc = 12,
    // WACE with mortgage insurance, one id per LMI scenario 0 to 5.
    kAusWaceLmi = 13,
    kAusWaceLmi1 = 14,
    kAusWaceLmi2 = 15,
    kAusWaceLmi3 = 16,
    kAusWaceLmi4 = 17,
    kAusWaceLmi5 = 18,
    kAusWarrLmi = 19,
    kAusWaceNccLmi = 20,
    kAusWaceEccLmi = 21,
    kAusWarrNccLmi = 22,
    kAusWarrEccLmi = 23,
    kAusLmiRecovery = 25,
    kAusLmiRecoveryEcc = 26,
    kAusGrossLoss = 27,
    kAusGrossLossEcc = 28,
    kAusStaffLoanScenarios = 29,  // a text
    kAusAmortisationProfile = 30,
    kAusConcGroupLoanLS = 31,
    kAusConcGroupLoanLSLmi = 32,
    kAusConcMinGrossLoss = 33,
    kAusConcMinGrossLossLmi = 34,
    kAusConcGroupLoanExpLoss = 35,
    kAusConcGroupLoanExpLossLmi = 36,
    kAusConcGroupLoanExpLossPerc = 37,
    kAusConcGroupLoanExpLossPercLmi = 38,
    kAusConcAvgExpLoss = 39,
    kAusConcAvgExpLossLmi = 40,
    kAusConcAvgExpLossPerc = 41,
    kAusConcAvgExpLossPercLmi = 42,
    kAusConcMaxConcentration = 43,
    kAusConcMaxConcentrationLmi = 44,
    kAusConcMaxConcentrationPerc = 45,
    kAusConcMaxConcentrationPercLmi = 46,
    kAusConcMinFloorAaa = 47,
    kAusConcMinFloorLmiAaa = 48,
    kAusConcMinFloorPercAaa = 49,
    kAusConcMinFloorPercLmiAaa = 50,
    // The AAA-floored WACE with mortgage insurance, LMI scenarios 0 to 5.
    kAusWaceLmiAaa0 = 51,
    kAusWaceLmiAaa1 = 52,
    kAusWaceLmiAaa2 = 53,
    kAusWaceLmiAaa3 = 54,
    kAusWaceLmiAaa4 = 55,
    kAusWaceLmiAaa5 = 56,

    // The Netherlands: the loans under the national mortgage guarantee (NHG).
    kNedNhgComplianceRatio = 58,
    kNedNhgRr = 59,
    // The recovery rate by year, rating scenarios AAA to B.
    kNedNhgRrVectorAaa = 60,
    kNedNhgRrVectorAa = 61,
    kNedNhgRrVectorA = 62,
    kNedNhgRrVectorBbb = 63,
    kNedNhgRrVectorBb = 64,
    kNedNhgRrVectorB = 65,
    kNedNhgLs = 66,
    kNedNhgFf = 67,
    kNedNhgCe = 68,

    // The United Kingdom.
    // The recovery rate by year, rating scenarios AAA to B, then expected.
    kUkVectorRrAaa = 69,
    kUkVectorRrAa = 70,
    kUkVectorRrA = 71,
    kUkVectorRrBbb = 72,
    kUkVectorRrBb = 73,
    kUkVectorRrB = 74,
    kUkVectorRrExp = 75,
    // The three interest-only maturity windows of the largest balance: their
    // balances, then their labels (texts).
    kUkIoTopConcentrationFirstVal = 76,
    kUkIoTopConcentrationSecondVal = 77,
    kUkIoTopConcentrationThirdVal = 78,
    kUkIoTopConcentrationFirstText = 79,
    kUkIoTopConcentrationSecondText = 80,
    kUkIoTopConcentrationThirdText = 81,
    kUkIoMaturityTopConcFF = 82,
    kUkGeoConcAdj = 83,
    kUkGeoConcHit = 84,

    // The EDW, UKP and LTM families. "Short" results are read at a scenario
    // value, the others at a position of the rating scale.
    kWaffPerforming = 85,
    kWaffArrear = 86,
    kWaffPerformingShort = 87,
    kWaffArrearShort = 88,
    kWaffShort = 90,
    kWamvdShort = 91,
    kWarrShort = 92,
    kWalsShort = 93,
    // By default time 1 to 5.
    kRecTimingOutDefaultTime1 = 94,
    kRecTimingOutDefaultTime2 = 95,
    kRecTimingOutDefaultTime3 = 96,
    kRecTimingOutDefaultTime4 = 97,
    kRecTimingOutDefaultTime5 = 98,
    kRemRecoveriesOutDefaultTime1 = 99,
    kRemRecoveriesOutDefaultTime2 = 100,
    kRemRecoveriesOutDefaultTime3 = 101,
    kRemRecoveriesOutDefaultTime4 = 102,
    kRemRecoveriesOutDefaultTime5 = 103,
    kEdwRrVec = 104,
    kEdwLsVec = 105,
    kEdwSimplWals = 106,
    kEdwSimplWarr = 107,
    kRemRecoveriesOutDefaultTotal = 108,
    // The interest-only maturity windows: their labels (texts, read by
    // entry) and their shares, over all loans and by loan status.
    kEdwIoTopConcentrationYears = 109,
    kEdwIoTopConcentrationDistr = 110,
    kEdwIoTopConcentrationDistrExclDef = 111,
    kEdwIoTopConcentrationDistrArrears = 112,
    kEdwIoTopConcentrationDistrDefault = 113,
    kEdwIoTopConcentrationDistrPerforming = 114,
    kEdwIoTopConcentrationYearsDefault = 115,
    kEdwIoTopConcentrationYearsExclDef = 116,
    kEdwIoTopConcentrationYearsArrears = 117,
    kEdwIoTopConcentrationYearsPerforming = 118,
    kAmortizationProfile = 119,
    kLoss = 120,  // the LTM family answers its WALGD here
    kLossShort = 121,
    kWaffConcentrationIO = 122,
    kFlooredWarr = 123,
    kFlooredLoss = 124,
    kWarrFront = 125,
    kWarrBack = 126,
    // The UKP family.
    kUkpFixedLoansPerc = 127,
    kUkpFloatingLoansPerc = 128,
    kUkpWaFixedRate = 129,
    kUkpWaFloatingRateRising = 130,
    kUkpWaFloatingRateSD = 131,
    kUkpRrVec = 132,
    kUkpLsVec = 133,
    kUkpWaffMax = 134,
};

}  // namespace deal_result
