/*
 * Checks two stages of the Norwegian assumption set: binding configuration elements to members,
 * and spreading the bound values into the base per-scenario tables. The loading tests build small
 * XML fragments as text and pass them through Loader. The derivation tests fill the members
 * directly with FullShape, change what the case is about and call SetDerivedAssumptions. Table
 * failures are compared by their whole message, so the wording and the cell it names are held as
 * firmly as the numbers.
 */
#include "models/nor/assumptions_nor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"

namespace {

using assumptions_test::Fragments;

// The value goes in as raw text without escaping. That lets a test give text that does not fit its
// data type, such as "x" for a decimal, but a value with markup characters would break the XML.
std::string Scalar(const std::string& code, const std::string& type, const std::string& value) {
    return "<Assumption><Code>" + code + "</Code><Datatype>" + type + "</Datatype><Value>" + value +
           "</Value></Assumption>";
}

// Indexes are written just as given, so a test can leave gaps or start above 0. std::to_string
// prints six decimals: 0.05 becomes "0.050000", and a value with more decimals would lose its tail
// before it is parsed.
std::string Vector(const std::string& code, const std::vector<std::pair<int, double>>& cells) {
    std::string xml = "<Assumption><Code>" + code + "</Code><Datatype>MATRIX1D</Datatype><Matrix1D>";
    for (const auto& [i, v] : cells)
        xml += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><Value>" + std::to_string(v) + "</Value></Cell>";
    return xml + "</Matrix1D></Assumption>";
}

// Each cell is ((IDX1, IDX2), value), written in the order given. The order matters to a test that
// looks at what was stored before a later cell was refused.
std::string Table(const std::string& code, const std::vector<std::pair<std::pair<int, int>, double>>& cells) {
    std::string xml = "<Assumption><Code>" + code + "</Code><Datatype>MATRIX2D</Datatype><Matrix2D>";
    for (const auto& [ij, v] : cells)
        xml += "<Cell><IDX1>" + std::to_string(ij.first) + "</IDX1><IDX2>" + std::to_string(ij.second) +
               "</IDX2><Value>" + std::to_string(v) + "</Value></Cell>";
    return xml + "</Matrix2D></Assumption>";
}

// The fragments member is declared before the set and so destroyed after it: whatever it holds
// outlives the set that was loaded from it.
struct Loader {
    void Load(const std::string& xml) { set.LoadAssumption(fragments.Parse(xml), false); }
    Fragments fragments;
    AssumptionsNOR set;
};

// A table of `rows` rows and `columns` columns, every cell `value`.
Matrix2D Filled(int rows, int columns, double value) {
    // Every row is its own copy, so a test can shorten or change one row afterwards without
    // touching the others.
    return Matrix2D(static_cast<std::size_t>(rows), std::vector<double>(static_cast<std::size_t>(columns), value));
}

// Every table the derivation reads or writes, at the shape it needs: hit
// classes 0 to 2, scenarios 0 to 6, haircut rows 0 and 1, certification and
// employment codes as the configuration indexes them.
void FullShape(AssumptionsNOR& a) {
    // Five rows give a last row index of 4, which the derivation test expects in indexTableLast_.
    a.aIndexTable = Filled(5, 2, 100.0);
    // The two classes carry different values, so a row filled from the wrong class shows up in a
    // comparison.
    for (std::vector<double>* v : {&a.aUnderwriterHitNOR, &a.aLoanPurposeHitNOR, &a.aMortgageRepaymentTypeNOR,
                                   &a.aBalloonRiskHitNOR, &a.aCCJAmountHitNOR, &a.aCCJTimingHitNOR,
                                   &a.aBOTimingHitNOR, &a.aPriorMtgArrs1to6HitNOR, &a.aPriorMtgArrs7to12HitNOR,
                                   &a.aArrearHitNOR})
        *v = {0.0, 1.1, 1.2};
    // The base tables start at 0.0, so a 1.1 or 1.2 found in them after the derivation can only
    // have come from the class tables.
    for (Matrix2D* t : {&a.aUnderwriterHit, &a.aLoanPurposeHit, &a.aMortgageRepaymentType, &a.aBalloonRiskHit,
                        &a.aCCJAmountHit, &a.aCCJTimingHit, &a.aBOTimingHit, &a.aPriorMtgArrs1to6Hit,
                        &a.aPriorMtgArrs7to12Hit, &a.aArrearHit})
        *t = Filled(3, 7, 0.0);
    // Columns 1 to 4 of these tables land in columns 3 to 6 of the base haircut tables. All eight
    // values differ, so a shifted column or swapped tables cannot pass unnoticed.
    a.aPropertyHaircutOLTVNOR = {{0, 0, 0, 0, 0}, {0, 0.11, 0.12, 0.13, 0.14}};
    a.aPropertyHaircutCLTVNOR = {{0, 0, 0, 0, 0}, {0, 0.21, 0.22, 0.23, 0.24}};
    // 0.5 and 0.6 occur in neither Norwegian table, which makes the columns the derivation leaves
    // alone recognisable.
    a.aPropertyHaircutOLTV = Filled(2, 7, 0.5);
    a.aPropertyHaircutCLTV = Filled(2, 7, 0.6);
    // Entries 1, 2 and 3 feed the debt consolidation, RTB and payment holiday hits in that order:
    // 1.3, 1.4 and 1.5.
    a.aMortgageTypeNOR = {0.0, 1.3, 1.4, 1.5};
    for (std::vector<double>* v : {&a.aDebtConsHit, &a.aRTBHit, &a.aPayHolidayHit}) *v = std::vector<double>(7, 0.0);
    // The two buy-to-let class tables differ by 1.0 in each entry from 1 on, so a single row of
    // aBTLHit tells which one was used.
    a.aMortgageTypeBTLNOR = {0.0, 1.6, 1.7, 1.8};
    a.aMortgageTypeBTLNORNonPrime = {0.0, 2.6, 2.7, 2.8};
    a.aBTLHit = Filled(4, 7, 0.0);
    // Rows are certification codes and columns are employment groups. Row 1 serves twice: it also
    // fills aEmploymentTypeHit.
    a.aEmplCertifHitNOR = {{0, 0, 0, 0}, {0, 0.95, 1.2, 1.1}, {0, 1.31, 1.32, 1.33}, {0, 1.41, 1.42, 1.43}};
    // Eleven rows hold the employment codes 0 to 10; code 10 is the highest the derivation writes.
    a.aEmploymentTypeHit = Filled(11, 7, 0.0);
    a.aCertificationTypeHit = Matrix3D(4, Filled(11, 7, 0.0));
    a.aPurchaseIDX = 1;
    // This index selects the row of aLoanPurposeHit that is overwritten for scenarios 1 to 6 after
    // the class hits are spread, so it must be a row of that table.
    a.aRemortgageIDX = 2;
    a.aTypeOfCollateral_PRIME = 1;
    a.aTypeOfCollateral_NCSUBPRIME = 4;
    a.aTypeOfCollateral = 1;
    // The end date lies between the start and the limit, so it stays as it is unless a test moves
    // one of the three.
    a.aIndexStartDate = Date("2015-01-01");
    a.aIndexEndDate = Date("2019-12-31");
    a.aIndexEndDateLimit = Date("2030-12-31");
    a.aDateRun = Date("2020-01-01");
}

// FAIL leaves only this helper, not the calling test, so a loop over cases goes on to the next
// one. An exception of another type is not caught here and fails the test through the framework.
void ExpectMatrixIndexFailure(AssumptionsNOR& a, const std::string& text) {
    try {
        a.SetDerivedAssumptions();
        FAIL() << "no failure, expected " << text;
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION MatrixIndex,Assumption: " + text);
    }
}

TEST(AssumptionsNOR, ScalarsAreBoundOnlyWithTheirDataType) {
    Loader l;
    l.Load(Scalar("aLIBOR", "DECIMAL", "0.02"));
    // An integer "aLIBOR" is not a Norwegian scalar: the decimal stays.
    l.Load(Scalar("aLIBOR", "INTEGER", "5"));
    // Had the integer element been bound, the value would now be 5.
    EXPECT_EQ(l.set.aLIBOR, 0.02);
    // This scalar belongs to the Norwegian set, while aRTBDefaultCurve19to30 is declared by the
    // base and bound by the country hooks, so both groups of scalars are covered.
    l.Load(Scalar("aFirstChargeStablisedMargin", "DECIMAL", "0.01"));
    l.Load(Scalar("aRTBDefaultCurve19to30", "DECIMAL", "0.3"));
    l.Load(Scalar("aFTBHitNOR", "DECIMAL", "x"));
    EXPECT_EQ(l.set.aFirstChargeStablisedMargin, 0.01);
    EXPECT_EQ(l.set.aRTBDefaultCurve19to30, 0.3);
    // Text that is not a number ends as 0.0 without an exception.
    EXPECT_EQ(l.set.aFTBHitNOR, 0.0);
    // Each expected value is the opposite of the one before, starting from the member's default of
    // false, so an element that was ignored would fail. This also shows that "Y" sets the flag to
    // false and does not just leave it. The last entry leaves true for the check below.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, bool>>{
             {"TRUE", true}, {"false", false}, {"True", true}, {"Y", false}, {"true", true}}) {
        l.Load(Scalar("aTestAVM", "BOOLEAN", text));
        EXPECT_EQ(l.set.aTestAVM, expected) << text;
    }
    // A flag given as a decimal is ignored.
    l.Load(Scalar("aTestAVM", "DECIMAL", "0"));
    EXPECT_TRUE(l.set.aTestAVM);
}

TEST(AssumptionsNOR, ReportsReadTheNorwegianMembersByName) {
    Loader l;
    l.Load(Scalar("aFTBHitNOR", "DECIMAL", "1.25"));
    l.Load(Vector("aAVMAdj2", {{1, 0.05}}));
    l.set.SetSpectrum(l.fragments.Parse(assumptions_test::SpectrumXml("lstCCJTotalNumClass", {{0, 1}, {2, 2}})));
    const AssumptionMember ftb = l.set.FindAssumption("aFTBHitNOR");
    ASSERT_TRUE(std::holds_alternative<const double*>(ftb));
    // The lookup hands out a pointer to the member itself, so a report reads the current value.
    EXPECT_EQ(*std::get<const double*>(ftb), 1.25);
    EXPECT_EQ(std::get<const std::vector<double>*>(l.set.FindAssumption("aAVMAdj2")), &l.set.aAVMAdj2);
    ASSERT_NE(l.set.lstCCJTotalNumClass, nullptr);
    // The bands start at 0 and 2, so a total of 3 falls into the second, whose ID is 2.
    EXPECT_EQ(l.set.lstCCJTotalNumClass->GetBandID(3), 2);
    // The code names the Norwegian copy.
    EXPECT_EQ(&l.set.GetSpectrum("lstCCJTotalNumClass"), l.set.lstCCJTotalNumClass);
    EXPECT_EQ(std::get<const SpectrumClass*>(l.set.FindAssumption("lstCCJTotalNumClass")), l.set.lstCCJTotalNumClass);
    // Base names still answer.
    EXPECT_EQ(std::get<const std::vector<double>*>(l.set.FindAssumption("aFTBHit")), &l.set.aFTBHit);
}

TEST(AssumptionsNOR, AOneDimensionalTableWithAGapInItsIndexesRefusesItsLastCell) {
    // Indexes 1, 2, 3 and 5: four distinct indexes size it to 5 entries (0 to 4).
    Loader l;
    try {
        l.Load(Vector("aUnderwriterHitNOR", {{1, 1.1}, {2, 1.2}, {3, 1.3}, {5, 1.5}}));
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION MatrixIndex,Assumption: aUnderwriterHitNOR: no Cell gives IDX1 4:"
                                         " the table is sized by the 4 values of IDX1 it gives, and IDX1 5 falls outside it");
    }
    // A refused load is not rolled back: the three cells before the failing one stay, and entry 4,
    // which no cell gave, keeps 0.0.
    EXPECT_EQ(l.set.aUnderwriterHitNOR, (std::vector<double>{0.0, 1.1, 1.2, 1.3, 0.0}));
}

TEST(AssumptionsNOR, ATwoDimensionalCellOutsideItsTableIsRefused) {
    Loader l;
    // Rows 1 and 3 size two rows past row 0; columns 1 and 2 likewise.
    try {
        // The cells are written in order, so 0.9 and 1.2 are in the table before the cell in row 3
        // is refused.
        l.Load(Table("aEmplCertifHitNOR", {{{1, 1}, 0.9}, {{1, 2}, 1.2}, {{3, 2}, 1.3}}));
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION MatrixIndex,Assumption: aEmplCertifHitNOR: no Cell gives IDX1 2:"
                                         " the table is sized by the 2 values of IDX1 it gives, and IDX1 3 falls outside it");
    }
    EXPECT_EQ(l.set.aEmplCertifHitNOR[1][2], 1.2);
    // A second element of the name sizes the table afresh.
    l.Load(Table("aEmplCertifHitNOR", {{{1, 1}, 0.7}}));
    // One value of IDX1 and one of IDX2 make a table of two rows and two columns. Nothing of the
    // first element is left, and the earlier failure does not prevent the new load.
    EXPECT_EQ(l.set.aEmplCertifHitNOR, (Matrix2D{{0, 0}, {0, 0.7}}));
}

// The third case fixes the order of the two bounds: the limit first pulls the end back to
// 2014-06-30, then the start lifts it to 2015-01-01. Applied the other way round, the result would
// lie before the start.
TEST(AssumptionsNOR, TheIndexEndDateIsHeldBetweenTheStartAndTheLimit) {
    const struct {
        const char* end;
        const char* limit;
        const char* expected;
    } cases[] = {
        {"2019-12-31", "2030-12-31", "2019-12-31"},  // within both
        {"2021-06-30", "2020-03-31", "2020-03-31"},  // after the limit
        {"2019-12-31", "2014-06-30", "2015-01-01"},  // a limit before the start
    };
    for (const auto& k : cases) {
        // A new set for each case, because the derivation overwrites aIndexEndDate in place.
        AssumptionsNOR a;
        FullShape(a);
        a.aIndexEndDate = Date(k.end);
        a.aIndexEndDateLimit = Date(k.limit);
        a.SetDerivedAssumptions();
        EXPECT_EQ(a.aIndexEndDate.GetDayNumber(), Date(k.expected).GetDayNumber()) << k.end << " " << k.limit;
        // Day, month and year follow the day number.
        EXPECT_EQ(a.aIndexEndDate.GetYear(), Date(k.expected).GetYear());
        EXPECT_EQ(a.aIndexEndDate.GetDay(), Date(k.expected).GetDay());
    }
}

TEST(AssumptionsNOR, TheDerivationSetsTheDatesAndSpreadsTheScalarsAndClassHits) {
    AssumptionsNOR a;
    FullShape(a);
    a.aOther3HitNOR = 1.03;
    a.aFTBHitNOR = 1.07;
    a.aArrsMonthsforDefaultNOR = 3;
    // FullShape leaves these three tables unsized, so they are sized here. aOther3Hit gets 4
    // entries and the others 7, to show that the fill follows the length each table already has.
    a.aFTBHit = std::vector<double>(7, 0.0);
    a.aOther3Hit = std::vector<double>(4, 0.0);
    a.aArrsMonthsforDefault = std::vector<double>(7, 0.0);
    a.SetDerivedAssumptions();
    // A fixed date that nothing in FullShape supplies, so the derivation itself must set it.
    EXPECT_EQ(a.minDateDay_, Date("1973-10-01").GetDayNumber());
    EXPECT_EQ(a.indexTableLast_, 4);
    EXPECT_EQ(a.aToday.GetDayNumber(), a.aDateRun.GetDayNumber());
    EXPECT_EQ(a.aFTBHit, std::vector<double>(7, 1.07));
    EXPECT_EQ(a.aOther3Hit, std::vector<double>(4, 1.03));
    EXPECT_EQ(a.aArrsMonthsforDefault, std::vector<double>(7, 3.0));
    EXPECT_EQ(a.aUnderwriterHit[2], std::vector<double>(7, 1.2));
    EXPECT_EQ(a.aArrearHit[1], std::vector<double>(7, 1.1));
    EXPECT_EQ(a.aDebtConsHit, std::vector<double>(7, 1.3));
    EXPECT_EQ(a.aRTBHit, std::vector<double>(7, 1.4));
    EXPECT_EQ(a.aPayHolidayHit, std::vector<double>(7, 1.5));
    // Haircut columns 3 to 6 come from the Norwegian tables; 0 to 2 stay.
    EXPECT_EQ(a.aPropertyHaircutOLTV[1], (std::vector<double>{0.5, 0.5, 0.5, 0.11, 0.12, 0.13, 0.14}));
    EXPECT_EQ(a.aPropertyHaircutCLTV[1], (std::vector<double>{0.6, 0.6, 0.6, 0.21, 0.22, 0.23, 0.24}));
    // Run twice (a logical-group run derives again): the same tables.
    const Matrix2D purpose = a.aLoanPurposeHit;
    // The remortgage row is the one that could drift, because it is filled with the class hit and
    // then partly overwritten.
    a.SetDerivedAssumptions();
    EXPECT_EQ(a.aLoanPurposeHit, purpose);
}

// Collateral code 2 matches neither configured code and still gets 1.6 and 1.8: the ordinary table
// is the default, not something reserved for prime collateral.
TEST(AssumptionsNOR, BuyToLetRowsComeFromTheNonPrimeTableOnlyForNonConformingSubPrimeCollateral) {
    const struct {
        int collateral;
        double row1, row3;
    } cases[] = {{4, 2.6, 2.8}, {1, 1.6, 1.8}, {2, 1.6, 1.8}};
    for (const auto& k : cases) {
        AssumptionsNOR a;
        FullShape(a);
        a.aTypeOfCollateral_PRIME = 1;
        a.aTypeOfCollateral_NCSUBPRIME = 4;
        a.aTypeOfCollateral = k.collateral;
        a.SetDerivedAssumptions();
        EXPECT_EQ(a.aBTLHit[1], std::vector<double>(7, k.row1)) << k.collateral;
        EXPECT_EQ(a.aBTLHit[3], std::vector<double>(7, k.row3)) << k.collateral;
        // Row 0 has no class behind it and keeps its configured value.
        EXPECT_EQ(a.aBTLHit[0], std::vector<double>(7, 0.0));
    }
}

TEST(AssumptionsNOR, EmploymentCodesTakeTheColumnOfTheirGroup) {
    AssumptionsNOR a;
    FullShape(a);
    a.SetDerivedAssumptions();
    // Codes 1 to 10 fall into the groups 1, 1, 3, 2, 3, 3, 3, 3, 3, 3.
    const int groups[] = {1, 1, 3, 2, 3, 3, 3, 3, 3, 3};
    for (int k = 1; k <= 10; ++k) {
        const int g = groups[k - 1];
        EXPECT_EQ(AssumptionsNOR::EmploymentGroup(k), g) << k;
        EXPECT_EQ(a.aEmploymentTypeHit[static_cast<std::size_t>(k)], std::vector<double>(7, a.aEmplCertifHitNOR[1][g]))
            << k;
        // The certification table is indexed by certification code, then employment code, then
        // scenario.
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(a.aCertificationTypeHit[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)],
                      std::vector<double>(7, a.aEmplCertifHitNOR[static_cast<std::size_t>(c)][g]))
                << c << " " << k;
    }
    // These two checks use plain numbers, independent of the groups array above. Code 4 is in
    // group 2, so row 1 gives 1.2; code 7 is in group 3, so certification 3 gives 1.43.
    EXPECT_EQ(a.aEmploymentTypeHit[4][0], 1.2);
    EXPECT_EQ(a.aCertificationTypeHit[3][7][6], 1.43);
    // Code 0 is left as configured.
    EXPECT_EQ(a.aEmploymentTypeHit[0], std::vector<double>(7, 0.0));
}

TEST(AssumptionsNOR, TheRemortgageRowOfScenariosOneToSixFollowsTheDebtConsolidationHit) {
    // aLoanPurposeHitNOR[2] = 1.2 fills row 2; the debt consolidation hit is 1.3.
    for (const bool debtConsForRem : {true, false}) {
        AssumptionsNOR a;
        FullShape(a);
        // Nine scenario columns, two more than usual, so that columns 7 and 8 show where the
        // overwriting ends.
        a.aLoanPurposeHit = Filled(3, 9, 0.0);
        a.aDebtConsForRemHit = debtConsForRem;
        a.aDebtConsForRemPerc = 0.5;
        // The hit starts at 0.0 here and becomes 1.3 only during the derivation, so it has to be
        // spread before the remortgage row is computed. Read too early, it would give (0 - 1) x
        // 0.5 + 1 = 0.5.
        a.aDebtConsHit = std::vector<double>(9, 0.0);
        a.SetDerivedAssumptions();
        // (1.3 - 1) x 0.5 + 1 = 1.15, or 1.0 without the switch.
        const double s16 = debtConsForRem ? (1.3 - 1) * 0.5 + 1 : 1.0;
        // The comparison is exact, so the expected value is computed by the formula; the literal
        // 1.15 need not be the same double.
        EXPECT_EQ(a.aLoanPurposeHit[2], (std::vector<double>{1.2, s16, s16, s16, s16, s16, s16, 1.2, 1.2}));
        EXPECT_EQ(a.aLoanPurposeHit[1], std::vector<double>(9, 1.1));
    }
}

// Each case breaks one thing in an otherwise complete set, and the text names the first cell that
// cannot be derived. One-dimensional tables report 0 as their second index, and the
// three-dimensional certification table reports its first two.
TEST(AssumptionsNOR, ADerivationThatWouldWritePastABaseTableStopsLoading) {
    const struct {
        const char* what;
        // A plain function pointer is enough, because the lambdas capture nothing.
        void (*breakIt)(AssumptionsNOR&);
        const char* text;
    } cases[] = {
        {"a class table with fewer entries than its base table has rows",
         [](AssumptionsNOR& a) { a.aCCJTimingHitNOR = {0.0, 1.1}; }, "aCCJTimingHit [2][0]"},
        {"a class table not configured", [](AssumptionsNOR& a) { a.aArrearHitNOR.clear(); }, "aArrearHit [0][0]"},
        {"a haircut table with fewer rows than the Norwegian one",
         [](AssumptionsNOR& a) { a.aPropertyHaircutCLTV.pop_back(); }, "aPropertyHaircutCLTV [1][3]"},
        {"a haircut table without column 6",
         [](AssumptionsNOR& a) { a.aPropertyHaircutOLTV[1].resize(6); }, "aPropertyHaircutOLTV [1][6]"},
        {"a Norwegian haircut row without column 4",
         [](AssumptionsNOR& a) { a.aPropertyHaircutOLTVNOR[1].resize(4); }, "aPropertyHaircutOLTVNOR [1][4]"},
        {"a mortgage type table without entry 3", [](AssumptionsNOR& a) { a.aMortgageTypeNOR.resize(3); },
         "aMortgageTypeNOR [3][0]"},
        {"a buy-to-let table without row 3", [](AssumptionsNOR& a) { a.aBTLHit.resize(3); }, "aBTLHit [3][0]"},
        {"a buy-to-let class table without entry 2", [](AssumptionsNOR& a) { a.aMortgageTypeBTLNOR.resize(2); },
         "aMortgageTypeBTLNOR [2][0]"},
        {"an employment table without code 10", [](AssumptionsNOR& a) { a.aEmploymentTypeHit.resize(10); },
         "aEmploymentTypeHit [10][0]"},
        {"a certification table without row 3", [](AssumptionsNOR& a) { a.aCertificationTypeHit.resize(3); },
         "aCertificationTypeHit [3][1]"},
        {"a certification row without code 10", [](AssumptionsNOR& a) { a.aCertificationTypeHit[2].resize(10); },
         "aCertificationTypeHit [2][10]"},
        {"an employment-certification table without group 3",
         [](AssumptionsNOR& a) { a.aEmplCertifHitNOR[2].resize(3); }, "aEmplCertifHitNOR [2][3]"},
        {"a purpose table without scenario 6",
         [](AssumptionsNOR& a) {
             // Six columns end at scenario 5. Spreading the class hits follows the table's width
             // and succeeds; only the remortgage step, which writes up to scenario 6, fails.
             a.aLoanPurposeHit = Filled(3, 6, 0.0);
         },
         "aLoanPurposeHit [2][6]"},
        {"a purpose table without the remortgage row", [](AssumptionsNOR& a) { a.aRemortgageIDX = 3; },
         "aLoanPurposeHit [3][1]"},
        {"a debt consolidation hit without scenario 6",
         [](AssumptionsNOR& a) {
             // The switch is on so that the remortgage row is computed from the debt consolidation
             // hit, whose six entries also end at scenario 5.
             a.aDebtConsForRemHit = true;
             a.aDebtConsHit.resize(6);
         },
         "aDebtConsHit [6][0]"},
    };
    for (const auto& k : cases) {
        // The helper reports failures at its own lines, so the trace is what tells which case
        // failed.
        SCOPED_TRACE(k.what);
        AssumptionsNOR a;
        FullShape(a);
        // The damage comes after FullShape, which assigns whole tables and would repair it.
        k.breakIt(a);
        ExpectMatrixIndexFailure(a, k.text);
    }
}

TEST(AssumptionsNOR, ATooShortClassTableEndsTheRunFromTheConfiguration) {
    // Loaded from the configuration, then derived as the run driver does.
    Loader l;
    FullShape(l.set);
    // Three values of IDX1 size the base table to rows 0 to 3, while the two cells of the
    // Norwegian table give it entries 0 to 2. Row 3 therefore has no class value, and its first
    // cell is the one named.
    l.Load(Table("aBOTimingHit", {{{1, 1}, 1.0}, {{2, 1}, 1.0}, {{3, 1}, 1.0}}));
    l.Load(Vector("aBOTimingHitNOR", {{1, 1.5}, {2, 1.25}}));
    ExpectMatrixIndexFailure(l.set, "aBOTimingHit [3][0]");
}

}  // namespace
