/*
 * Runs Fill on a small country set that binds one value and one vector under the suffix TST. The
 * tests look at the cells written, at the name a too short vector is reported by, and at names
 * that are unknown or of the wrong kind. Each test that fills cells sizes the base hits first,
 * because Fill overwrites the cells that are there and keeps the shape.
 */
#include "models/common/country_hit_fill.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "config/assumption_binding.h"
#include "config/assumption_text.h"

namespace {

// A country set with a value and a vector of its own, suffix "TST".
class CountrySet : public BoundAssumptions<CountrySet> {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
    static const AssumptionBinder<CountrySet>& Binder() {
        // The bound names carry the suffix: Fill joins "aFTBHit" and "TST" and asks the set for
        // exactly that name. The kind given here decides whether the member is found as a value or
        // as a vector.
        static const AssumptionBinder<CountrySet> binder(
            {LUMO_BIND(CountrySet, Decimal, aFTBHitTST), LUMO_BIND(CountrySet, Vector, aUnderwriterHitTST)});
        return binder;
    }
    double aFTBHitTST = 0;
    std::vector<double> aUnderwriterHitTST;
};

TEST(CountryHitFill, EveryCellOfABaseHitTakesTheCountrysValueOfItsClass) {
    CountrySet set;
    set.aFTBHitTST = 1.25;
    set.aUnderwriterHitTST = {0.5, 1.5, 2.5};
    // The 9.0 cells are filler that no country value equals, so a cell the fill passed over would
    // show.
    set.aFTBHit = std::vector<double>(4, 9.0);
    set.aUnderwriterHit = Matrix2D(3, std::vector<double>(2, 9.0));
    country_hit_fill::Fill(set, "TST", {"aFTBHit"}, {"aUnderwriterHit"},
                           country_hit_fill::ShortVectorNames::kCountryVector);
    EXPECT_EQ(set.aFTBHit, std::vector<double>(4, 1.25));
    EXPECT_EQ(set.aUnderwriterHit, (Matrix2D{{0.5, 0.5}, {1.5, 1.5}, {2.5, 2.5}}));
}

TEST(CountryHitFill, AShortCountryVectorNamesTheVectorOrTheTableAsTheModelSays) {
    // Both rounds fail at the same cell; only the name in the text changes.
    for (const auto& [names, named] :
         {std::pair{country_hit_fill::ShortVectorNames::kCountryVector, "aUnderwriterHitTST"},
          std::pair{country_hit_fill::ShortVectorNames::kBaseTable, "aUnderwriterHit"}}) {
        CountrySet set;
        // Two entries for three rows: rows 0 and 1 find a value, row 2 does not, so the text names
        // cell [2][0].
        set.aUnderwriterHitTST = {0.5, 1.5};
        set.aUnderwriterHit = Matrix2D(3, std::vector<double>(2, 9.0));
        try {
            country_hit_fill::Fill(set, "TST", {}, {"aUnderwriterHit"}, names);
            ADD_FAILURE() << "a vector of 2 entries filled 3 rows";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), MatrixIndexErrorText(named, 2, 0));
        }
    }
}

TEST(CountryHitFill, ANameWithoutABaseHitOrACountryValueIsAFaultOfTheModel) {
    CountrySet set;
    using country_hit_fill::ShortVectorNames;
    EXPECT_THROW(country_hit_fill::Fill(set, "TST", {"aNoSuchHit"}, {}, ShortVectorNames::kBaseTable),
                 std::logic_error);
    // CountrySet binds no aOther1HitTST, so the country's side of the lookup has nothing to give.
    EXPECT_THROW(country_hit_fill::Fill(set, "TST", {"aOther1Hit"}, {}, ShortVectorNames::kBaseTable),
                 std::logic_error);
    // A base table given as a vector, and a vector given as a table.
    EXPECT_THROW(country_hit_fill::Fill(set, "TST", {"aUnderwriterHit"}, {}, ShortVectorNames::kBaseTable),
                 std::logic_error);
    EXPECT_THROW(country_hit_fill::Fill(set, "TST", {}, {"aFTBHit"}, ShortVectorNames::kBaseTable), std::logic_error);
}

}  // namespace
