// A loan whose frequency hits multiply to 0 ends the run naming, after the
// hit column that broke the product, the loan's tape cell the hit was read
// by, as the model's loan readers declare it: a hit a model's own step sets
// from a table of another name, a code a calculated column holds (the
// region a province leads to), a shared hit the model sets again after the
// shared product. And a region derived by one table's read is said once,
// by that read, not again by the tables read by the region.
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace lumorun_hit_product_cells {
namespace {

using e2e::ReadFile;

// The example of six loans with one cell of its tape's second line set.
void SetCell(e2e::ExampleDeal& deal, const std::string& column, const std::string& text) {
    for (const auto& entry : std::filesystem::directory_iterator(deal.Folder())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Pool_", 0) != 0 || !name.ends_with(".csv")) continue;
        std::vector<std::string> lines = e2e::SplitLines(ReadFile(entry.path()));
        std::vector<std::string> cells = e2e::SplitCells(lines.at(1));
        cells.at(deal.Column(column)) = text;
        lines[1] = e2e::JoinCells(cells);
        std::string joined;
        for (const std::string& line : lines) joined += line + "\n";
        e2e::WriteFile(entry.path(), joined);
        return;
    }
    FAIL() << "no tape in " << deal.Folder();
}

TEST(LumorunHitProductCells, AHitOfZeroNamesTheLoansCellItWasReadBy) {
    const std::string spain = "Error,CALC,cFoFHitTotal<=0,Loan: 1,tape row 2,loan ID ES0000002: the hit product is 0, ";
    const std::string dutch = "Error,CALC,cFoFHitTotal<=0,Loan: 1,tape row 2,loan ID NL0000002: the hit product is 0, ";
    const std::string german = "Error,CALC,cFoFHitTotal<=0,Loan: 1,tape row 2,loan ID DE0000001: the hit product is 0, ";
    const struct {
        std::string example, column, text, error;
    } cases[] = {
        // The Spanish table by underwriting source, a hit of the base's name.
        {"esp", "loanUWSource", "0",
         spain + "the factors of 0 or less or no number: cAggressiveLendingHit 0, the entry of aAggressiveLendingHit "
                 "at loanUWSource 0"},
        // The concentration hit, set again by the Spanish step after the
        // shared product, by the region the province leads to.
        {"esp", "propRegion1", "0",
         spain + "the model's own hits of 0 or less or no number: cGeoConcentrationHit 0, the entry of "
                 "aGeoConcentrationHit at propRegion1 0"},
        {"ned", "borrBKRCode", "0",
         dutch + "the model's own hits of 0 or less or no number: cBorrBKRHit 0, the entry of aBorrBKRHit at "
                 "borrBKRCode 0"},
        {"ned", "loanMortgageType", "",
         dutch + "the factors of 0 or less or no number: cMortgageTypeHit 0, the entry of aMortgageRepaymentType at "
                 "loanMortgageType empty (ID 0)"},
        // The property type's hit, read from aPropertyTypeHit.
        {"ger", "propPropertyType", "0",
         german + "the model's own hits of 0 or less or no number: cPropPropertyTypeHit 0, the entry of "
                  "aPropertyTypeHit at propPropertyType 0"},
        {"ger", "propPropertyType", "",
         german + "the model's own hits of 0 or less or no number: cPropPropertyTypeHit 0, the entry of "
                  "aPropertyTypeHit at propPropertyType empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.example + " " + c.column + " '" + c.text + "'");
        e2e::ExampleDeal deal(c.example, 6);
        SetCell(deal, c.column, c.text);
        deal.Run(false);
        EXPECT_EQ(deal.Outcome(), c.error);
    }
}

// The Irish index and decline regions are the one aRegionsToJRegions gives
// the loan's propRegion2: a region 0 is said by that read alone, once, not
// again by aMVDTable, which reads slot 0 by the region it gave.
TEST(LumorunHitProductCells, ARegionDerivedByATablesReadIsSaidOnceByThatRead) {
    e2e::ExampleDeal deal("irl", 6);
    SetCell(deal, "propRegion2", "0");
    const e2e::RunResult plain = deal.Run(false);
    EXPECT_TRUE(deal.Outcome().ends_with("OK")) << deal.Outcome();
    EXPECT_NE(plain.err.find("slot 0 of a table, which no Cell gives, read as 0 for loans whose code is 0: run with "
                             "-dlog true to list it\n"),
              std::string::npos)
        << plain.err;
    deal.Run(true);
    std::vector<std::string> slotZero;
    for (const std::string& text : e2e::WarningTexts(ReadFile(deal.Folder() / "log.csv")))
        if (text.find(" is a slot no Cell gives") != std::string::npos) slotZero.push_back(text);
    EXPECT_EQ(slotZero, std::vector<std::string>{
                            "IDX1 0 of aRegionsToJRegions is a slot no Cell gives; the loan's IDX1 is its region "
                            "(propRegion2), and the loan's code is 0: the slot reads 0: tape row 2"});
}

}  // namespace
}  // namespace lumorun_hit_product_cells
