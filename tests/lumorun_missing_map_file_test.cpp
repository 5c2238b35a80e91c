// A map read from an external file that is missing ends the run as a
// missing tape does, with "Cannot open file <path>": an empty map once let
// every loan miss its key and the run end OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/lumorun_aus_support.h"
#include "tests/lumorun_ger_support.h"

namespace {

namespace fs = std::filesystem;

// The German post code tables are maps of one key.
using GermanMaps = gere2e::GerRun;

TEST_F(GermanMaps, AMissingFileOfAMapOfOneKeyEndsTheRun) {
    for (const char* table : {"zip_hpi.csv", "zip_ppi.csv"}) {
        SCOPED_TRACE(table);
        fs::rename(dir / table, dir / "away.csv");
        ExpectOnlyError(Lumorun(), std::string("Cannot open file ./") + table);
        EXPECT_FALSE(fs::exists(dir / "result_AAA.csv"));
        EXPECT_FALSE(fs::exists(dir / "deal.xml"));
        fs::rename(dir / "away.csv", dir / table);
    }
    ExpectOk(Lumorun());
}

// The Australian house price index is a map of two keys (city and quarter),
// here read from "index_house.csv" instead of the configuration.
class AustralianIndexFile : public ause2e::AusRun {
protected:
    void SetUp() override {
        AusRun::SetUp();
        const std::string code = "<Code>aIndexTableAustraliaH</Code>";
        const std::size_t from = config.find("<Map2D>", config.find(code));
        const std::size_t to = config.find("</Map2D>", from);
        config.replace(from, to - from,
                       "<Map2D><CellDatatype>DECIMAL</CellDatatype>"
                       "<ExternalSource><File>index_house.csv</File></ExternalSource>");
        const std::string files = "<FilesPath>.</FilesPath>";
        config.replace(config.find(files), files.size(),
                       files + "<LargeAssumptionFilesPath>.</LargeAssumptionFilesPath>");
    }
};

TEST_F(AustralianIndexFile, AMissingFileOfAMapOfTwoKeysEndsTheRun) {
    ExpectOnlyError(Lumorun(), "Cannot open file ./index_house.csv");
    EXPECT_FALSE(fs::exists(dir / "result_AAA.csv"));

    // The same cells in the file give the results of the cells in the
    // configuration.
    e2e::WriteFile(dir / "index_house.csv",
                   "Perth,2015.06,100\nPerth,2020.03,110\nSydney,2015.06,100\nSydney,2016.01,104\n"
                   "Sydney,2018.03,112\nSydney,2020.03,95\nCanberra,2015.06,100\nCanberra,2020.03,120\n");
    ExpectOk(Lumorun());
    const std::string fromFile = Read("result_AAA.csv");
    config = e2e::ReadFile(ause2e::kFixtures + "config.xml");
    ExpectOk(Lumorun());
    EXPECT_EQ(fromFile, Read("result_AAA.csv"));
}

}  // namespace
